#pragma once
// What the ELSTER settings windows decide without widgets: the user's consent to the tax
// administration's data-protection notice, per-user settings written with a check that they
// arrived, and the PIN of a client's private security environment (PSE).
#include <QString>
#include <functional>

namespace data {
class Mandant;
}

namespace elster {

// The notice's lines, joined by CR.
QString DatenschutzhinweisText();
// True when the user has consented, now or earlier. Asks with OK and Cancel (Cancel preselected);
// OK stores "ElsterDatenschutzhinweis" = "-1" and the date and time in section "Window State";
// Cancel stores nothing. A consent that cannot be stored is reported and still counts for now.
bool ElsterDatenschutzBestaetigt();

// SaveSetting of the application key, read back: false (and a message naming the value) when the
// value did not arrive, so that a full disk or a read-only settings file is not passed over.
bool EinstellungGeprueftSpeichern(const QString& abschnitt, const QString& name, const QString& wert);
// The message for a setting that could not be stored.
QString EinstellungNichtGespeichertText(const QString& name);

// The client folder DatenPfad + "Mandant" + three digits, and its "PSE" folder.
QString MandantOrdner(const data::Mandant& m);
QString PseOrdner(const data::Mandant& m);

// The PIN of the client's PSE ("ElsterPSEPIN"). When none is stored (or the stored one cannot be
// decrypted here, which is reported) a new one is drawn from the system's random source and stored
// protected. Empty when it could not be stored (reported). The PIN is never shown.
QString ElsterPSEPIN(data::Mandant& m);
// The random source for new PINs (tests replace it to see a fixed PIN).
using PinQuelle = std::function<QString()>;
PinQuelle setzePinQuelle(PinQuelle q);

} // namespace elster

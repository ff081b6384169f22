#pragma once
// State and shared helpers of the ELSTER stand-in (not for callers outside src/plattform/eric).
#include "plattform/eric/Eric.h"

#include <QHash>
#include <QString>
#include <map>

namespace eric::intern {

struct Zertifikat {
    QString pfad;        // the .pfx/.p12 file (inside a PSE folder: its key file)
};

struct Zustand {
    QString programmPfad;
    QString datenPfad;
    bool initialisiert = false;
    int anmeldungen = 0;   // windows that called EricInitialisiere and have not ended yet
    QHash<QString, QString> einstellungen;
    std::map<Puffer, QByteArray> puffer;
    Puffer naechsterPuffer = 1;
    std::map<std::int32_t, Zertifikat> zertifikate;
    std::int32_t naechstesZertifikat = 1;
    Uebermittlung* uebermittlung = nullptr;
    QString letzteAusgangsDatei;
};

Zustand& zustand();

// Puts bytes into a buffer; false when the handle is not an open buffer.
bool pufferSetzen(Puffer p, const QByteArray& inhalt);
bool pufferGueltig(Puffer p);

// A folder below the data folder, created owner-only; empty when it cannot be made.
QString datenUnterordner(const QString& name);

// Writes bytes to a new file in `ordner` named `stamm` + ("_" + n) + `endung`, owner-only, through a
// temporary file and a hard link, so the file appears whole or not at all and an existing file is
// never replaced. Returns the path, empty on failure.
QString neueDateiAtomar(const QString& ordner, const QString& stamm, const QString& endung, const QByteArray& inhalt);

// XML text escaping for what the stand-in writes itself.
QByteArray xmlText(const QString& s);

} // namespace eric::intern

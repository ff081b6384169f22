#pragma once
// Small command cores that the fund, wage-type, bank and wage-group windows and the client window
// share: the failure message with its "Nr: " and "Beschreibung: " lines, a save that reports its
// failure, a delete that first says who still uses the record, and the letter search on a list.
#include "stammdaten/Datensatz.h"

#include "plattform/basis/Fehler.h"
#include "plattform/dao/Typen.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace data {
class Mandant;
}

namespace stammdaten {

// The message of a failed step: the step's text, one line break (two with leerzeile), "Nr: " with
// the error number, a line break and "Beschreibung: " with its text. Line breaks are "\r".
QString FehlerText(const QString& meldung, const basis::Fehler& f, bool leerzeile);

// Runs a write of the window's record. A failure shows "Fehler beim Speichern der Daten!" with number
// and description (information icon, the window caption as title) and gives false; nothing is then
// stored by the write itself (a pending Edit/AddNew of the recordset is cancelled).
bool SpeichernMitMeldung(const std::function<void()>& schreiben, const QString& titel,
                         dao::Recordset* offen = nullptr);

// A field of another table that uses a master record, with the word the delete question counts it by
// ("Mitarbeiter", "Abrechnungen").
struct Verwendung {
    FeldVerweis verweis;
    QString bezeichnung;
};

// How a master record is deleted.
struct LoeschArt {
    QString tabelle;                          // "Krankenkassen"
    QString schluesselFeld = QStringLiteral("Nr");
    std::vector<FeldVerweis> eigeneZeilen;    // rows that belong to the record and go with it
    std::vector<Verwendung> verwendungen;     // rows of other tables that refer to it
};

enum class LoeschErgebnis {
    Behalten,        // the user answered "Nein"; nothing changed
    Geloescht,       // the record and its own rows are gone
    Fehlgeschlagen,  // a statement failed; everything rolled back and the message shown
};

// The delete question of a master record: "Möchten Sie den Datensatz löschen?" when nothing refers
// to it, otherwise the counts of its users first (see LoeschFrage). Yes deletes the record and its
// own rows in one transaction; No keeps everything.
LoeschErgebnis DatensatzLoeschen(data::Mandant& m, const LoeschArt& art, const dao::Wert& nr, const QString& titel);
// Several marked records at once: one question over the counts of all of them, and on Yes one
// transaction for all; No keeps every one.
LoeschErgebnis DatensaetzeLoeschen(data::Mandant& m, const LoeschArt& art, const QList<dao::Wert>& nummern, const QString& titel);
// The delete itself, without question or counts (a new record given up): the records and their own
// rows in one transaction; a failure shows "Fehler beim Löschen des Datensatzes!" and gives false.
bool OhneFrageLoeschen(data::Mandant& m, const LoeschArt& art, const QList<dao::Wert>& nummern);
// The question text for the counts (pure): the plain question, or "Der Datensatz wird noch verwendet
// von:" with one line per kind of user ("2 Mitarbeiter") and "Möchten Sie den Datensatz trotzdem
// löschen?"; for several records the same in the plural with their number.
QString LoeschFrage(const std::vector<Verwendung>& verwendungen, const std::vector<long>& anzahlen, int datensaetze = 1);

// The text a user typed as a Jet LIKE pattern that matches exactly the texts beginning with it: the
// wildcard characters * ? # and the bracket [ stand for themselves, "*" is appended.
QString LikePraefix(const QString& text);

// A row of a choice list found by the letter search.
struct ListenTreffer {
    dao::Wert schluessel;   // the key (Nr)
    QString anzeige;        // the display column as stored
};

// The first row, in key order, whose display column begins with text, compared without regard to
// case; the text reaches the query as a bound, escaped pattern. Nothing for an empty text or no row.
std::optional<ListenTreffer> ErsterTreffer(dao::Database& db, const QString& tabelle, const QString& anzeigeFeld,
                                           const QString& text, const QString& schluesselFeld = QStringLiteral("Nr"));

} // namespace stammdaten

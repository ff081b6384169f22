#pragma once
// The month close: posts the month's unposted pay runs, marks every run of the month as handed to
// bookkeeping, stores the month's status letter and moves the client to the following month.
//
// All of it is one transaction of the client's workspace: the posting, the marks, the status setting
// and the client's month commit together or not at all. The program-wide values (MonatsStatus,
// AbrMonat, the month panel) change only after the commit. The hand-over to the bookkeeping program
// runs the same steps inside its own transaction, so that its bookings and the close also commit
// together.
#include <QString>
#include <functional>

namespace data {
class Mandant;
}

namespace abschluss {

// The status string of a year as stored: twelve letters, every month that is not "J" or "S" written
// as "N". A blank must never be stored: the settings are read trimmed, so "  S" would come back as
// "S" and lock January instead of March.
QString MonatsStatusNormiert(const QString& status);

// What a close leaves for the program once its transaction has committed.
struct AbschlussStand {
    QString monatsStatus;
    int neuerMonat = 0;   // the client's month afterwards (unchanged for December)
};

// The database steps of a close of `monat` in m.AbrJahr, inside the caller's open transaction.
// Returns -1 when the posting failed (Verbuchen has shown its message; so too for unposted runs of
// a year without wage-tax rules, which are never posted), else 0 and fills stand.
// Raises basis::Fehler when marking the runs, storing the status or the client's month fails.
int AbschlussSchreiben(data::Mandant& m, int monat, bool sperre, AbschlussStand& stand);
// After the commit: MonatsStatus, AbrMonat and the month panel.
void AbschlussUebernehmen(data::Mandant& m, const AbschlussStand& stand);

// "Beim Monatsabschluß des Lohnjournals ist ein Fehler aufgetreten!" with number and description.
QString AbschlussFehlerText(long nummer, const QString& beschreibung);

// The close alone, in a transaction of its own. Returns 1 done, 0 failed (message shown, nothing
// changed), -1 the posting failed (its message shown, nothing changed).
int MonatAbschliessen(data::Mandant& m, int monat, bool sperre);

// The confirmation question of the close button ("Bitte bestätigen Sie ...").
QString AbschlussFrage(const QString& monatsname, int jahr);

// Stores a client setting as one statement of the current transaction (raises on failure, unlike
// Mandant::EinstellungSchreiben, which reports and goes on).
void EinstellungImVorgang(data::Mandant& m, const QString& schluessel, const QString& wert);

namespace testhaken {
// Called before the status setting is stored; a basis::Fehler raised here fails the close there.
extern std::function<void()> vorStatusSchreiben;
} // namespace testhaken

} // namespace abschluss

#pragma once
// The social-insurance notification outside its window: the value determination of a single
// notification (the funds of the employee, the period and the sums of one fund), the check of the
// list's sort field and the switching off of the print marks after a list print.
#include "druck/SVMeldungWerte.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dao {
class Database;
class Workspace;
}

namespace auswertungen {

// The message for an employee whose master data and pay runs name no fund.
QString OhneKrankenkasseMeldung();

struct MeldeKasse {
    long nr = 0;
    QString suchname;
};

// The funds to choose from: the employee's own fund first (when it exists in the fund table), then
// the other funds of his pay runs of the year in fund-number order.
std::vector<MeldeKasse> MeldeKassenLesen(dao::Database& db, int abrJahr, std::int32_t personalNr, const QVariant& krankenkassenNr);

// From 2003 marginal ("109") and short-term ("110") employees are notified to the Minijob office
// whatever fund their pay runs carry.
bool OhneKasseGemeldet(const QString& personengruppe, int abrJahr);

// What the employee row gives the value determination.
struct MeldePerson {
    std::int32_t nr = 0;
    QString personengruppe;
    QVariant eintrittsdatum;
};

// The determined values: the period, the gross in six digits ("000000" when none) and the pension
// remuneration in six digits (empty when no sums were read).
struct Meldewerte {
    QDate von;
    QDate bis;
    QString brutto = QStringLiteral("000000");
    QString rentenEntgelt;
};

// The values for fund `kasse`; without a fund (a marginal or short-term employee from 2003) over
// every pay run of the year.
Meldewerte MeldewerteErmitteln(dao::Database& db, int abrJahr, bool lohnkontoOhneVortragswerte, const MeldePerson& p,
                               std::optional<long> kasse);

// Switching the determination on: the fund list, the values for its first fund (or without a fund
// where the rules allow it), the Gleitzone status, and whether the employee has no fund at all
// (the caller shows OhneKrankenkasseMeldung(); the values stay cleared).
struct Wertermittlung {
    std::vector<MeldeKasse> kassen;
    Meldewerte werte;
    int gleitzone = 0;
    bool ohneKasse = false;
};
Wertermittlung WertermittlungEinschalten(dao::Database& db, int abrJahr, bool lohnkontoOhneVortragswerte, const MeldePerson& p,
                                         const QVariant& krankenkassenNr);

// True when `feld` is a field of table Personal (the only names the list may be sorted by).
bool SortierfeldGueltig(dao::Database& db, const QString& feld);

// The notification reasons of the list and the mark each of them lists.
enum class Meldegrund { Anmeldung = 10, Abmeldung = 30, Jahresmeldung = 50 };
QString MeldeMarke(Meldegrund g);   // "Anmeldungdrucken", "Abmeldungdrucken"; empty for the annual one

// The employment kind of the list: every employee, the normally taxed ones, the flat-rate taxed ones.
enum class Beschaeftigung { Alle, Normal, Geringfuegig };
// The condition of the list: the mark of the reason (the active employees for the annual one) and
// the employment kind.
QString MeldeListenBedingung(Meldegrund g, Beschaeftigung b);
// The record source of the list, sorted by `sortfeld` of the employee list definition. A name that
// is no field of Personal never reaches the SQL: the list is then sorted by the employee number.
// In single mode the list holds every employee.
QString MeldeListenSQL(dao::Database& db, bool einzelModus, const QString& bedingung, const QString& sortfeld, bool absteigend);

// Switches off the mark of the reason for the employees `personalNr`, all in one transaction. On a
// failure nothing changes and "Fehler beim Speichern der Daten!" with the error is shown; false then.
bool MarkenZuruecksetzen(dao::Workspace& ws, dao::Database& db, Meldegrund g, const std::vector<QVariant>& personalNr);

// The reasons of a single notification in the order the reason list shows them: key number and text.
const std::vector<std::pair<int, QString>>& Abgabegruende();

// The special forms of a single notification besides the normal one.
enum class Sonderform { Normal, Kontrollmeldung, Sofortmeldung, Namensaenderung, StaatAenderung };
// The reason key a special form sets: none (0) for all but the check notification, which from 2003
// is a registration (10).
int SonderformGrund(Sonderform f, int abrJahr);

// What a single notification shows of the employee row before the user changes it. `feld` reads a
// field of the row (Null when absent).
struct MeldeFelder {
    QString beitragsgruppe;        // "SV-Schlüssel" and the care digit, as stored (the print maps the pension digit)
    QString taetigkeitsschluessel;
    int taetigkeitLaenge = 5;      // 5 before 2012 (keys A and B), 9 from 2012
    QString laenderschluessel;     // laid over "000"
    QString egGeburtsland;         // laid over "000"
    QString egVersicherungsNr;
    QString geburtsname;
    QString geburtsort;
    QDate geburtsdatum;            // invalid when the row holds no date
    bool maennlich = false;
};
MeldeFelder MeldefelderLesen(const std::function<QVariant(const QString&)>& feld, int abrJahr);

// A typed gross as the form takes it: its numeric value (text that is no number counts 0) in whole
// units, six digits at least ("1234.5" gives "001235").
QString BruttoNormieren(const QString& eingabe);

} // namespace auswertungen

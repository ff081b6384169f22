/*
 * Prints annual wage tax certificates through the shared print context: both entry points pick the
 * certificate report with berichtWaehlen, read rows of one status with bescheinigungen and hand
 * them to ausgeben, repeating while the print run sets ReportWiederholen.
 * ErledigteBescheinigungenDrucken prints confirmed rows (status 2), turning the marked list rows
 * into bookmarks by matching typed keys. LStBDruckvorschau builds documents through the caller's
 * callbacks, inserts them as temporary status 99 rows in one transaction, prints them and deletes
 * every status 99 row again, with a destructor guard for exceptions that escape a pass.
 */
#include "elster/LStBDruck.h"

#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "druck/SVMeldungWerte.h"
#include "plattform/basis/Fehler.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Database.h"
#include "plattform/dialoge/Dialoge.h"

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace elster {

namespace {


// The certificate rows of the payroll year with one status, with the employee's search name.
dao::Recordset bescheinigungen(data::Mandant& m, int status)
{
    // A dynaset, since the marked print reaches rows through bookmarks taken from this recordset;
    // the search name comes from a subquery on Personal.
    return m.MandantDB()->OpenRecordset(u"SELECT LStBescheinigung.*, (SELECT Suchname FROM Personal WHERE Personal.Nr = "
                                        u"LStBescheinigung.PersonalNr) AS Suchname FROM LStBescheinigung WHERE Year(Von) = ? AND "
                                        u"Status = ? ORDER BY PersonalNr, Von"_s,
                                        {m.AbrJahr, status}, dao::dbOpenDynaset, dao::dbReadOnly);
}

// The print context of a certificate print and the report choice of the payroll year's kind.
bool berichtWaehlen(data::Mandant& m)
{
    // Writes into the shared context that ReportdateiWaehlen and ReportDrucken read: one empty
    // data source, a fixed card project, no choice of report kind and no sorting.
    druck::DruckKontext& k = druck::kontext();
    k.DruckDatenquellen.assign(1, {});
    k.ReportArtWaehlbar = false;
    k.OhneSortierung = true;
    k.ReportArtVorgabe = bericht::LL_PROJECT_CARD;
    k.DruckXmlMeldung = true;
    // Starts as cancelled, so only a chooser that clears it leads to a print.
    bool abbruch = true;
    druck::ReportdateiWaehlen(m, LStBReportArt(m.AbrJahr), abbruch);
    return !abbruch;
}

void ausgeben(data::Mandant& m, bericht::Job& job, dao::Recordset& daten, bool nurMarkierte, const std::vector<dao::Bookmark>& lesezeichen,
              const druck::DruckFenster& fenster)
{
    druck::DruckKontext& k = druck::kontext();
    // The print run resets the context; whether the designer asks for another pass must survive it.
    const bool wiederholen = k.ReportWiederholen;
    // One empty print variable; kopien is a local copy of the context's count that the print run
    // receives.
    std::vector<druck::DruckVariable> variablen(1);
    int kopien = k.DruckKopien;
    druck::ReportDrucken(m, job, daten, k.ReportProjektTyp, nurMarkierte, lesezeichen, wiederholen, k.ReportDatei, k.AusgabeZiel, variablen,
                         kopien, fenster);
    k.ReportWiederholen = wiederholen;
}

void fehlerMelden(const QString& text, const basis::Fehler& f)
{
    // The error's number and description follow the text after two CRs, each on its own line.
    dialoge::MsgBox(text + u"\r\rNr: %1\rBeschreibung: %2"_s.arg(f.nummer()).arg(f.beschreibung()), dialoge::vbNurOK, QString());
}

QString zeileText(const LStBDruckSchluessel& s)
{
    // Example: employee 17 from 1 March 2023 gives "Personal-Nr. 17, Zeitraum ab 01.03.2023"; an
    // invalid date shows "?".
    return u"Personal-Nr. %1, Zeitraum ab %2"_s.arg(s.personalNr).arg(s.von.isValid() ? s.von.toString(u"dd.MM.yyyy"_s) : u"?"_s);
}

} // namespace

QString LStBReportArt(int abrJahr) { return u"ELStB"_s + QString::number(abrJahr); }

LStBDruckErgebnis ErledigteBescheinigungenDrucken(data::Mandant& m, int listenZeilen,
                                                  const std::function<std::vector<LStBDruckSchluessel>()>& markiert,
                                                  const druck::DruckFenster& fenster, bericht::Job* vorgabe)
{
    LStBDruckErgebnis ergebnis;
    druck::DruckKontext& k = druck::kontext();
    bericht::JobWahl wahl(vorgabe);
    do {
        // Cleared before each pass, so the loop repeats only when this pass's print run sets it
        // again.
        k.ReportWiederholen = false;
        if (listenZeilen <= 0) {
            dialoge::MsgBox(u"Es sind noch keine Verarbeitungsdaten vorhanden."_s, dialoge::vbNurOK, QString());
            return ergebnis;
        }
        dao::Recordset daten;
        try {
            daten = bescheinigungen(m, 2);
        } catch (const basis::Fehler& f) {
            fehlerMelden(u"Fehler beim Lesen der Lohnsteuerbescheinigungen!"_s, f);
            return ergebnis;
        }
        // Marked rows are found by comparing typed values, never by a criterion built from the
        // list's text; a row whose certificate is gone is named and left out rather than printed
        // as whatever record the search happened to stand on.
        const std::vector<LStBDruckSchluessel> zeilen = markiert ? markiert() : std::vector<LStBDruckSchluessel>{};
        // Index 0 holds an empty bookmark ahead of the found rows, so a size below 2 further down
        // means no marked row was found.
        std::vector<dao::Bookmark> lesezeichen(1);
        ergebnis.uebersprungen.clear();
        if (!zeilen.empty()) {
            // Keyed by employee and period start; emplace keeps the first bookmark when two rows
            // share a key.
            std::map<std::pair<qint64, QDate>, dao::Bookmark> gefunden;
            try {
                // Walks the whole recordset and leaves it at its end before the print.
                for (; !daten.Eof(); daten.MoveNext()) {
                    const std::pair<qint64, QDate> schluessel{daten[u"PersonalNr"_s].Value().toLongLong(),
                                                              druck::DatumAusWert(daten[u"Von"_s].Value())};
                    gefunden.emplace(schluessel, daten.GetBookmark());
                }
            } catch (const basis::Fehler& f) {
                fehlerMelden(u"Fehler beim Lesen der Lohnsteuerbescheinigungen!"_s, f);
                return ergebnis;
            }
            // Example: three marked rows, one without a confirmed certificate: two bookmarks
            // follow the placeholder, the third row goes to uebersprungen and is named in one
            // message, and the other two print.
            for (const LStBDruckSchluessel& z : zeilen) {
                const auto treffer = gefunden.find({z.personalNr, z.von});
                if (treffer == gefunden.end())
                    ergebnis.uebersprungen.push_back(z);
                else
                    lesezeichen.push_back(treffer->second);
            }
            if (!ergebnis.uebersprungen.empty()) {
                QStringList liste;
                for (const LStBDruckSchluessel& s : ergebnis.uebersprungen)
                    liste << zeileText(s);
                dialoge::MsgBox(u"Für folgende markierte Zeilen ist keine bestätigte Lohnsteuerbescheinigung mehr vorhanden; sie werden "
                                u"nicht gedruckt:\r\r"_s
                                    + liste.join(u'\r'),
                                dialoge::vbNurOK, QString());
            }
            // When every marked row is missing nothing prints and no report is even chosen.
            if (lesezeichen.size() < 2)
                return ergebnis;
        }
        if (!berichtWaehlen(m))
            return ergebnis;
        // With rows marked only the bookmarked rows print; with none, every row of the recordset.
        ausgeben(m, *wahl.job, daten, !zeilen.empty(), lesezeichen, fenster);
        ergebnis.gedruckt = true;
    } while (k.ReportWiederholen);
    // Reached only when the loop ends normally; the early returns above skip it.
    m.umgebung().Hilfe(QString());
    return ergebnis;
}

LStBVorschauErgebnis LStBDruckvorschau(data::Mandant& m, const LStBVorschauPruefen& pruefen, const LStBVorschauErzeugen& erzeugen,
                                       const druck::DruckFenster& fenster, bericht::Job* vorgabe)
{
    LStBVorschauErgebnis ergebnis;
    druck::DruckKontext& k = druck::kontext();
    bericht::JobWahl wahl(vorgabe);
    dao::Database& db = *m.MandantDB();
    // Every temporary row goes, of every year, whatever happened in between.
    const auto aufraeumen = [&] {
        try {
            db.Execute(u"DELETE * FROM LStBescheinigung WHERE Status = 99"_s, dao::dbFailOnError);
            return true;
        } catch (const basis::Fehler& f) {
            fehlerMelden(u"Die Daten der Druckvorschau konnten nicht gelöscht werden!"_s, f);
            return false;
        }
    };
    // Its destructor runs the cleanup unless erledigt was set, which covers exceptions other than
    // basis::Fehler leaving the pass after the inserts.
    struct Aufraeumer {
        const std::function<bool()> los;
        bool erledigt = false;
        ~Aufraeumer()
        {
            if (!erledigt)
                los();
        }
    };
    do {
        k.ReportWiederholen = false;
        // Reset on each pass, so every count and list in the result describes the last pass.
        ergebnis = {};
        const std::vector<LStBVorschauZeile> zeilen = pruefen ? pruefen() : std::vector<LStBVorschauZeile>{};
        ergebnis.geprueft = static_cast<int>(zeilen.size());
        // No passing row, or no check function, ends the command before anything is inserted, so
        // nothing needs cleaning and aufgeraeumt stays true.
        if (zeilen.empty())
            break;
        struct Fertig {
            const LStBVorschauZeile* zeile;
            QString meldung1;
            QString meldung2;
        };
        std::vector<Fertig> fertig;
        for (const LStBVorschauZeile& z : zeilen) {
            // Points into zeilen, which lives for the whole pass.
            Fertig f{&z, {}, {}};
            bool gebaut = false;
            try {
                // A missing builder, false, a basis::Fehler, or two empty parts all count as not
                // built; such a row goes to nichtErzeugt and never prints.
                gebaut = erzeugen && erzeugen(z.personalNr, z.von, z.bis, f.meldung1, f.meldung2);
            } catch (const basis::Fehler&) {
                gebaut = false;
            }
            if (gebaut && !(f.meldung1.isEmpty() && f.meldung2.isEmpty()))
                fertig.push_back(std::move(f));
            else
                ergebnis.nichtErzeugt.push_back(z);
        }
        if (fertig.empty())
            break;
        Aufraeumer wache{aufraeumen};
        try {
            // All inserts run in one transaction of the workspace; each row gets status 99 and
            // "Keine Übermittlung" as its transfer ticket.
            m.Arbeitsbereich().Transaktion([&] {
                for (const Fertig& f : fertig)
                    db.Execute(u"INSERT INTO LStBescheinigung (PersonalNr, Bundesland, Von, Bis, XMLMeldung1, XMLMeldung2, TransferTicket, "
                               u"Status) VALUES (?, ?, ?, ?, ?, ?, ?, 99)"_s,
                               {static_cast<qlonglong>(f.zeile->personalNr), f.zeile->bundesland, f.zeile->von, f.zeile->bis, f.meldung1,
                                f.meldung2, u"Keine Übermittlung"_s},
                               dao::dbFailOnError);
            });
            // Reads only the status 99 rows of the payroll year, though the cleanup removes those
            // of every year.
            dao::Recordset daten = bescheinigungen(m, 99);
            if (!berichtWaehlen(m)) {
                ergebnis.abgebrochen = true;
            } else {
                ausgeben(m, *wahl.job, daten, false, std::vector<dao::Bookmark>(1), fenster);
                // The count comes from what the print run recorded as printed, not from the
                // inserted rows.
                ergebnis.gedruckt = static_cast<int>(druck::LetzterDruck().gedruckteNr.size());
            }
        } catch (const basis::Fehler& f) {
            fehlerMelden(u"Fehler bei der Druckvorschau der Lohnsteuerbescheinigungen!"_s, f);
            // After a failure the loop must not repeat.
            k.ReportWiederholen = false;
        }
        // Marks the guard done before the explicit cleanup, so the rows are deleted once and the
        // outcome lands in aufgeraeumt.
        wache.erledigt = true;
        ergebnis.aufgeraeumt = aufraeumen();
        // A cancelled choice ends the loop only after the cleanup above.
        if (ergebnis.abgebrochen)
            break;
    } while (k.ReportWiederholen);
    m.umgebung().Hilfe(QString());
    return ergebnis;
}

} // namespace elster

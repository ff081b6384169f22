/*
 * Keeps the weekly hours pattern as per-client settings under the prefix "StundenAusfüllhilfe" and
 * turns it into new Stunden rows for one employee and month. Flags are stored as "1"/"0" and hours
 * as CStr text; loading reads them back with CDbl and defaults. StundenAusfuellen walks the days
 * of the month and filters each by the pattern, the fixed holidays and existing rows. It then adds
 * the rows through a table recordset inside one workspace transaction.
 */
#include "stammdaten/Stunden.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "stammdaten/StammBefehle.h"

namespace stammdaten {

namespace {

const QString Praefix = QStringLiteral("StundenAusfüllhilfe");

// Only "1" after trimming counts as on; every other stored text is off.
bool an(const QString& text) { return text.trimmed() == QStringLiteral("1"); }

// Text that CDbl rejects gives vorgabe, which every caller here passes as 0.
float zahl(const QString& text, float vorgabe)
{
    try {
        return static_cast<float>(basis::CDbl(text.trimmed()));
    } catch (const basis::Fehler&) {
        return vorgabe;
    }
}

QString zustand(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
QString zahlText(float f) { return basis::CStr(QVariant(f)); }

} // namespace

StundenMuster StundenMusterLaden(data::Mandant& m)
{
    StundenMuster s;
    // Keys are formed like "StundenAusfüllhilfeTag1" and "…Normalstunden1". The defaults make
    // Monday to Friday ticked with 8 normal hours, and Saturday and Sunday unticked with 0.
    for (int d = 1; d <= 7; ++d) {
        const auto i = static_cast<std::size_t>(d - 1);
        const QString n = QString::number(d);
        s.tag[i] = an(m.EinstellungLesen(Praefix + QStringLiteral("Tag") + n, d <= 5 ? QStringLiteral("1") : QStringLiteral("0")));
        s.normalstunden[i] = zahl(m.EinstellungLesen(Praefix + QStringLiteral("Normalstunden") + n,
                                                     d <= 5 ? QStringLiteral("8") : QStringLiteral("0")),
                                  0);
        s.ueberstunden[i] = zahl(m.EinstellungLesen(Praefix + QStringLiteral("Überstunden") + n, QStringLiteral("0")), 0);
    }
    s.bemerkung = an(m.EinstellungLesen(Praefix + QStringLiteral("Bemerkung"), QStringLiteral("0")));
    s.feiertageAuslassen = an(m.EinstellungLesen(Praefix + QStringLiteral("FeiertageAuslassen"), QStringLiteral("1")));
    s.vorhandeneUeberspringen = an(m.EinstellungLesen(Praefix + QStringLiteral("VorhandeneDatenüberspringen"), QStringLiteral("0")));
    return s;
}

void StundenMusterSpeichern(data::Mandant& m, const StundenMuster& s)
{
    for (int d = 1; d <= 7; ++d) {
        const auto i = static_cast<std::size_t>(d - 1);
        const QString n = QString::number(d);
        m.EinstellungSchreiben(Praefix + QStringLiteral("Tag") + n, zustand(s.tag[i]));
        m.EinstellungSchreiben(Praefix + QStringLiteral("Normalstunden") + n, zahlText(s.normalstunden[i]));
        m.EinstellungSchreiben(Praefix + QStringLiteral("Überstunden") + n, zahlText(s.ueberstunden[i]));
    }
    m.EinstellungSchreiben(Praefix + QStringLiteral("Bemerkung"), zustand(s.bemerkung));
    m.EinstellungSchreiben(Praefix + QStringLiteral("FeiertageAuslassen"), zustand(s.feiertageAuslassen));
    m.EinstellungSchreiben(Praefix + QStringLiteral("VorhandeneDatenüberspringen"), zustand(s.vorhandeneUeberspringen));
}

bool IstKeinFeiertag(const QDate& datum, int jahr)
{
    // The pairs are month and day. Dates are built in jahr, so a date from another year never
    // matches; for example, 3 October 2024 with jahr 2024 gives false.
    static const int feiertage[][2] = {{1, 1}, {5, 1}, {10, 3}, {12, 25}, {12, 26}};
    for (const auto& f : feiertage)
        if (datum == QDate(jahr, f[0], f[1]))
            return false;
    return true;
}

QString StundenKopfText(long personalNr, const QString& suchname, int jahr, const QString& monatsname)
{
    return QStringLiteral("Personal-Nr: ") + QString::number(personalNr) + QLatin1Char('\r') + suchname + QLatin1Char('\r') +
           QStringLiteral("Jahr: ") + QString::number(jahr) + QStringLiteral("   Monat: ") + monatsname;
}

int StundenAusfuellen(data::Mandant& m, long personalNr, int jahr, int monat, const StundenMuster& s)
{
    dao::Database* db = m.MandantDB();
    dao::Recordset tab;
    try {
        // A missing database is turned into a Fehler so it gets the same open-failure message and
        // returns -1.
        if (!db)
            throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Kein Mandant geöffnet"));
        tab = db->OpenRecordset(QStringLiteral("Stunden"), dao::dbOpenTable);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Öffnen der Stundentabelle!"), f, false), dialoge::vbNurOK);
        return -1;
    }
    const QDate erster(jahr, monat, 1);
    // An invalid month or year, such as month 13, writes nothing and returns 0.
    if (!erster.isValid())
        return 0;
    dao::Workspace& ws = m.Arbeitsbereich();
    int geschrieben = 0;
    try {
        ws.BeginTrans();
        try {
            // The loop ends once addDays leaves the month; for example, February 2024 gives 29
            // passes.
            for (QDate datum = erster; datum.month() == monat; datum = datum.addDays(1)) {
                // dayOfWeek 1..7 maps to the pattern index 0..6.
                const auto d = static_cast<std::size_t>(datum.dayOfWeek() - 1);   // Monday = 1
                // A ticked day whose normal and overtime hours are both 0 gets no row.
                if (!s.tag[d] || (s.normalstunden[d] == 0 && s.ueberstunden[d] == 0))
                    continue;
                if (s.feiertageAuslassen && !IstKeinFeiertag(datum, jahr))
                    continue;
                if (s.vorhandeneUeberspringen) {
                    // Any existing row for this employee and date, counted on the open connection,
                    // skips the day.
                    dao::Recordset vorhanden = db->OpenRecordset(
                        QStringLiteral("SELECT Count(*) FROM Stunden WHERE PersonalNr = ? AND Datum = ?"),
                        dao::Parameter{static_cast<qlonglong>(personalNr), datum}, dao::dbOpenSnapshot, dao::dbReadOnly);
                    if (vorhanden[0].alsLong() > 0)
                        continue;
                }
                tab.AddNew();
                tab["PersonalNr"] = static_cast<qlonglong>(personalNr);
                tab["Datum"] = datum;
                // Zero hours leave that field unset in the new row.
                if (s.normalstunden[d] != 0)
                    tab["Normalstunden"] = s.normalstunden[d];
                if (s.ueberstunden[d] != 0)
                    tab["Überstunden"] = s.ueberstunden[d];
                if (s.bemerkung)
                    tab["Bemerkung"] = QStringLiteral("Ausfüllhilfe");
                tab.Update();
                // The counter grows only after Update succeeded.
                ++geschrieben;
            }
            ws.CommitTrans();
        } catch (...) {
            try {
                // CancelUpdate clears an AddNew left pending by a failed Update. The rollback then
                // removes rows already added in this transaction, and the rethrown error reaches
                // the outer message.
                tab.CancelUpdate();
            } catch (const basis::Fehler&) {
            }
            try {
                ws.Rollback();
            } catch (const basis::Fehler&) {
            }
            throw;
        }
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Stundendaten!"), f, false), dialoge::vbNurOK);
        return -1;
    }
    // This can be 0 when every day was filtered out.
    return geschrieben;
}

} // namespace stammdaten

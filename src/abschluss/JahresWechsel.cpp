/*
 * Moves the client's payroll year by one inside a single workspace transaction. It posts the new
 * year's unposted runs when that year has wage-tax rules, carries leave forward on a forward step,
 * derives the first open month from the stored status and writes year and month to the client row.
 * m.AbrJahr is switched early, because the posting reads it, and is restored on failure.
 */
#include "abschluss/JahresWechsel.h"

#include "abrechnung/Verbuchen.h"
#include "data/Mandant.h"
#include "frame/Monat.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/dao/Zuruecksetzen.h"

using namespace Qt::StringLiterals;

namespace abschluss {

// Example: a filled status starting "JJSN" returns 4. A year in which no month has the letter N
// returns 1.
int ErsterOffenerMonat(const QString& gespeicherterStatus)
{
    const QString s = frame::MonatsStatusAuffuellen(gespeicherterStatus);
    for (int i = 0; i < 12; ++i)
        if (s.at(i) == QLatin1Char('N'))
            return i + 1;
    return 1;
}

QString JahresText(int jahr) { return u"Aktuelles Abrechnungsjahr: "_s + QString::number(jahr); }

namespace {

// Null fields count as 0 in the leave arithmetic.
double zahl(const dao::Field& f) { return f.istNull() ? 0.0 : f.alsDouble(); }

void urlaubUebertragen(data::Mandant& m, int neuesJahr)
{
    dao::Database& db = *m.MandantDB();
    // Only employees with remaining leave other than 0 in the previous year are read. The others
    // get no new-year row from here.
    dao::Recordset alt = db.OpenRecordset(u"SELECT * FROM Jahreswerte WHERE Jahr = ? AND [Urlaub Rest] <> 0"_s,
                                          dao::Parameter{neuesJahr - 1}, dao::dbOpenSnapshot, dao::dbReadOnly);
    if (alt.RecordCount() == 0)
        return;
    dao::Recordset& jw = *m.GlobaleRecordsets(data::Mandant::TabJahreswerte);
    for (alt.MoveFirst(); !alt.Eof(); alt.MoveNext()) {
        const dao::Wert nr = alt[u"PersonalNr"_s].Value();
        // Searches by employee and year. A missing row is created with those two keys; an existing
        // row is edited, so its entitlement and taken days stay.
        jw.Seek(u"="_s, nr, neuesJahr);
        if (jw.NoMatch()) {
            jw.AddNew();
            jw[u"PersonalNr"_s] = nr;
            jw[u"Jahr"_s] = neuesJahr;
        } else {
            jw.Edit();
        }
        try {
            jw[u"Resturlaub Vorjahr"_s] = alt[u"Urlaub Rest"_s].Value();
            // The remainder is recomputed from the carried value: 5 carried, 30 entitlement and 12
            // taken give 23.
            jw[u"Urlaub Rest"_s] = zahl(jw[u"Resturlaub Vorjahr"_s]) + zahl(jw[u"Urlaubsanspruch"_s]) - zahl(jw[u"Urlaub genommen"_s]);
            jw.Update();
        } catch (const basis::Fehler&) {
            // The pending edit is cancelled before rethrowing, so the year change's rollback finds
            // no open edit on the shared recordset.
            jw.CancelUpdate();
            throw;
        }
    }
}

} // namespace

bool JahresWechselSchritt(data::Mandant& m, int richtung)
{
    data::MandantUmgebung& u = m.umgebung();
    dao::Workspace& ws = m.Arbeitsbereich();
    // The depth taken before BeginTrans lets the failure path roll back to exactly where the
    // caller stood.
    const int tiefe = ws.TransaktionsTiefe();
    const int altesJahr = m.AbrJahr;
    const int neuesJahr = altesJahr + (richtung < 0 ? -1 : 1);
    int neuerMonat = 1;
    QString status;
    try {
        ws.BeginTrans();
        // The posting reads the payroll year of the client: it runs for the new one.
        m.AbrJahr = neuesJahr;
        u.Sanduhr(true);
        u.Hilfe(u"Nicht verbuchte Abrechnungen werden verbucht..."_s);
        bool fehler = false;
        // Runs of a year without wage-tax rules are not posted; the warning below says why.
        if (lohnsteuer::JahrAbrechenbar(neuesJahr)) {
            dao::Recordset offen = m.MandantDB()->OpenRecordset(u"SELECT * FROM Lohnjournal WHERE Abrechnungsjahr = ? AND Verbucht = FALSE"_s,
                                                                 dao::Parameter{neuesJahr}, dao::dbOpenDynaset);
            if (offen.RecordCount() > 0)
                abrechnung::Verbuchen(m, offen, false, {}, false, fehler);
        }
        u.Sanduhr(false);
        // A posting error only sets fehler: the step goes on and commits, and the message asks for
        // the year to be checked.
        if (fehler)
            dialoge::MsgBox(u"Bei der Verbuchung von noch nicht bereits verbuchten\rAbrechnungen ist ein Fehler entstanden!\r\r"
                            u"Es wird empfohlen, das Jahr "_s
                                + QString::number(neuesJahr) + u" zu überprüfen."_s,
                            dialoge::vbNurOK);
        if (richtung > 0) {
            u.Sanduhr(true);
            u.Hilfe(u"Urlaubs-Jahreswerte werden umgestellt..."_s);
            urlaubUebertragen(m, neuesJahr);
        }
        // The new year's status is read from the settings and filled. It is kept so that
        // MonatsStatus can take it after the commit.
        status = frame::MonatsStatusAuffuellen(m.EinstellungLesen(frame::MonatsStatusSchluessel(neuesJahr), QString()));
        neuerMonat = ErsterOffenerMonat(status);
        dao::Recordset& rs = *m.GlobaleRecordsets(data::Mandant::TabMandanten);
        rs.Edit();
        rs[u"Aktueller Abrechnungsmonat"_s] = neuerMonat;
        rs[u"Aktuelles Abrechnungsjahr"_s] = neuesJahr;
        rs.Update();
        ws.CommitTrans();
    } catch (const basis::Fehler& f) {
        dao::ZuruecksetzenAuf(ws, tiefe);
        try {
            // There may be no pending edit on the client row, so an error from cancelling is
            // ignored and the original failure is the one reported.
            m.GlobaleRecordsets(data::Mandant::TabMandanten)->CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        // Undoes the early switch, so the program stays in the old year.
        m.AbrJahr = altesJahr;
        u.Sanduhr(false);
        u.Hilfe(QString());
        dialoge::MsgBox(u"Beim Jahreswechsel ist ein Fehler aufgetreten! Das Abrechnungsjahr bleibt "_s + QString::number(altesJahr)
                            + u".\r\rNr: "_s + QString::number(f.nummer()) + u"\rBeschreibung: "_s + f.beschreibung(),
                        dialoge::vbNurOK, u.AnwendungsTitel());
        return false;
    }
    m.AbrJahr = neuesJahr;
    m.AbrMonat = neuerMonat;
    m.MonatsStatus = status;
    u.Sanduhr(false);
    u.Hilfe(QString());
    u.StatusPanel(2, frame::MonatsPanelText(m.AbrMonat, m.AbrJahr), QString());
    // This warning comes after the commit; the step still returns true.
    if (m.AbrJahr > lohnsteuer::LetztesLohnsteuerJahr)
        dialoge::MsgBox(u"Achtung!\rIm Programm sind die jahresabhängigen Sozialversicherungswerte wie Bemessungsgrenzen etc. und die "
                        u"gesetzlich festgelegten Lohnsteuertabellen nur bis einschließlich 2024 enthalten!\r\r"
                        u"Eine korrekte Erstellung von Abrechnungen ist daher in der Regel nicht mehr möglich! Bitte erkundigen Sie sich "
                        u"bei uns nach dem aktualisierten Update."_s,
                        dialoge::vbNurOK);
    return true;
}

} // namespace abschluss

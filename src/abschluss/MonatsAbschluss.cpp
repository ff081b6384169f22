/*
 * Closes a pay month inside a workspace transaction. AbschlussSchreiben does the database steps
 * and fills an AbschlussStand, the caller commits, and only then does AbschlussUebernehmen copy
 * the stand into the program-wide values. MonatAbschliessen wraps these three steps for the close
 * button. A caller that holds its own transaction calls AbschlussSchreiben before its commit and
 * AbschlussUebernehmen after it.
 */
#include "abschluss/MonatsAbschluss.h"

#include "abrechnung/Verbuchen.h"
#include "data/Mandant.h"
#include "frame/Monat.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/dao/Zuruecksetzen.h"

using namespace Qt::StringLiterals;

namespace abschluss {

namespace testhaken {
std::function<void()> vorStatusSchreiben;
}

QString MonatsStatusNormiert(const QString& status)
{
    QString s = frame::MonatsStatusAuffuellen(status);
    // Example: a filled status starting "JSx" becomes "JSN"; every letter other than J and S turns
    // into N.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s[i] != QLatin1Char('J') && s[i] != QLatin1Char('S'))
            s[i] = QLatin1Char('N');
    return s;
}

QString AbschlussFehlerText(long nummer, const QString& beschreibung)
{
    return u"Beim Monatsabschluß des Lohnjournals ist ein Fehler aufgetreten!\r\rNr: "_s + QString::number(nummer)
           + u"\rBeschreibung: "_s + beschreibung;
}

QString AbschlussFrage(const QString& monatsname, int jahr)
{
    return u"Bitte bestätigen Sie noch einmal den Monats-Abschluß von:\r\r"_s + monatsname + u" - "_s + QString::number(jahr)
           + u"\r\rDieser Monat kann anschließend nicht mehr verändert werden!\r\r"_s
           + u"Falls ein Export nach ZQ-Buch erfolgen soll, muß dieser\rvorher mit der Funktion Export erstellt worden sein,\r"_s
           + u"falls der Komplett-Abschluß eingestellt ist!\r\rAbschluß jetzt durchführen?"_s;
}

void EinstellungImVorgang(data::Mandant& m, const QString& schluessel, const QString& wert)
{
    dao::Database& db = *m.MandantDB();
    // Runs an update first and an insert only when no row changed, so the key ends up with a
    // single row. dbFailOnError makes a failing statement raise.
    const long n = db.Execute(u"UPDATE Einstellungen SET Wert = ? WHERE Einstellung = ?"_s, dao::Parameter{wert, schluessel},
                              dao::dbFailOnError);
    if (n == 0)
        db.Execute(u"INSERT INTO Einstellungen (Einstellung, Wert) VALUES (?, ?)"_s, dao::Parameter{schluessel, wert},
                   dao::dbFailOnError);
}

int AbschlussSchreiben(data::Mandant& m, int monat, bool sperre, AbschlussStand& stand)
{
    dao::Database& db = *m.MandantDB();
    {
        // The scope closes the recordset of open runs before the marking statement touches the
        // same table.
        dao::Recordset offen = db.OpenRecordset(
            u"SELECT * FROM Lohnjournal WHERE Abrechnungsjahr = ? AND Abrechnungsmonat = ? AND Verbucht = FALSE"_s,
            dao::Parameter{m.AbrJahr, monat}, dao::dbOpenDynaset);
        if (offen.RecordCount() > 0) {
            bool fehler = false;
            abrechnung::Verbuchen(m, offen, false, {}, false, fehler);
            // On a failed posting nothing is marked or stored; the caller rolls back what the
            // posting wrote.
            if (fehler)
                return -1;
        }
        offen.Close();
    }
    // Marks every run of the month, including the ones just posted.
    db.Execute(u"UPDATE Lohnjournal SET FiBuExport = TRUE WHERE Abrechnungsjahr = ? AND Abrechnungsmonat = ?"_s,
               dao::Parameter{m.AbrJahr, monat}, dao::dbFailOnError);

    // The status is built from the program's copy m.MonatsStatus. Closing March sets its third
    // letter to S with sperre and to J without it.
    QString status = MonatsStatusNormiert(m.MonatsStatus);
    status[monat - 1] = sperre ? QLatin1Char('S') : QLatin1Char('J');
    if (testhaken::vorStatusSchreiben)
        testhaken::vorStatusSchreiben();
    EinstellungImVorgang(m, frame::MonatsStatusSchluessel(m.AbrJahr), status);
    stand.monatsStatus = status;

    // For December the client's month is left alone, and neuerMonat keeps the current AbrMonat.
    stand.neuerMonat = m.AbrMonat;
    if (monat < 12) {
        dao::Recordset& rs = *m.GlobaleRecordsets(data::Mandant::TabMandanten);
        try {
            rs.Edit();
            rs[u"Aktueller Abrechnungsmonat"_s] = monat + 1;
            rs.Update();
        } catch (const basis::Fehler&) {
            // The original error is rethrown even when cancelling fails.
            try {
                rs.CancelUpdate();
            } catch (const basis::Fehler&) {
            }
            throw;
        }
        stand.neuerMonat = monat + 1;
    }
    return 0;
}

void AbschlussUebernehmen(data::Mandant& m, const AbschlussStand& stand)
{
    m.MonatsStatus = stand.monatsStatus;
    // The panel is redrawn only when the month actually moved.
    if (stand.neuerMonat != m.AbrMonat && stand.neuerMonat >= 1) {
        m.AbrMonat = stand.neuerMonat;
        m.umgebung().StatusPanel(2, frame::MonatsPanelText(m.AbrMonat, m.AbrJahr), QString());
    }
}

int MonatAbschliessen(data::Mandant& m, int monat, bool sperre)
{
    dao::Workspace& ws = m.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    AbschlussStand stand;
    try {
        ws.BeginTrans();
        if (AbschlussSchreiben(m, monat, sperre, stand) < 0) {
            // A failed posting is rolled back here and returns -1 with no further message, because
            // Verbuchen has already shown its own.
            ws.Rollback();
            return -1;
        }
        ws.CommitTrans();
    } catch (const basis::Fehler& f) {
        // Rolls back to the depth found on entry. The program-wide values were not touched yet, so
        // nothing else needs undoing.
        dao::ZuruecksetzenAuf(ws, tiefe);
        dialoge::MsgBox(AbschlussFehlerText(f.nummer(), f.beschreibung()), dialoge::vbNurOK, m.umgebung().AnwendungsTitel());
        return 0;
    }
    AbschlussUebernehmen(m, stand);
    return 1;
}

} // namespace abschluss

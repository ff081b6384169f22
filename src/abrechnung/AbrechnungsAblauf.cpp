/*
 * Runs the pay-run window's workflow for the chosen month: creating, changing, saving, cancelling,
 * recalculating, posting and deleting runs. Every step that writes opens a workspace transaction
 * after noting its depth, and on failure rolls back to that depth and shows a message instead of
 * throwing. A new run is marked in Einstellungen with "host:pid" until it is saved or cancelled,
 * and each opening of a month removes the unposted runs whose marking program no longer runs.
 * Saving, creating and recalculating commit each run together with its portal row and its posting.
 * The flags bearbeitung_, neuanlage_ and zeilenGeaendert_ record what the window is editing, and
 * the line edits recompute amounts through the run object a_.
 */
#include "abrechnung/AbrechnungsAblauf.h"
#include "abrechnung/Verbuchen.h"
#include "data/Mandant.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/dao/Zuruecksetzen.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <cerrno>
#include <cmath>
#include <csignal>

namespace abrechnung {

namespace {

const QString CR = QStringLiteral("\r");
const QString FensterTitel = QStringLiteral("Abrechnung bearbeiten");

// Gives the error number and its description as two lines separated by CR, the layout shared by
// every error message here.
QString fehlerZeilen(const basis::Fehler& f)
{
    return QStringLiteral("Nr: ") + QString::number(f.nummer()) + CR + QStringLiteral("Beschreibung: ") + f.beschreibung();
}

// A run of a year whose wage-tax rules the program does not hold is refused before anything is
// computed or written: it would come out with a wage tax of 0. The message says which years can be
// paid; it is shown once for the whole command.
bool jahrPruefen(int jahr)
{
    if (lohnsteuer::JahrAbrechenbar(jahr))
        return true;
    lohnsteuer::JahrOhneLohnsteuerMelden();
    return false;
}

// Called once for each employee that fails in AbrechnungenErzeugen, so a batch can show several of
// these messages.
void erzeugenFehler(const basis::Fehler& f)
{
    dialoge::MsgBox(QStringLiteral("Fehler beim Erzeugen der neuen Abrechnung!") + CR + CR + fehlerZeilen(f), dialoge::vbNurOK);
}

void speichernFehler(const basis::Fehler& f)
{
    dialoge::MsgBox(QStringLiteral("Fehler beim Speichern der Daten!") + CR + fehlerZeilen(f), dialoge::vbInformation, FensterTitel);
}

// Undoes every level above `tiefe` that a failure left open.
void zuruecksetzen(dao::Workspace& ws, int tiefe)
{
    dao::ZuruecksetzenAuf(ws, tiefe);
}

// The settings row that marks a run "Neu" stored and nobody has saved yet; its value names the
// program that is editing it ("host:pid").
const QString NeuSchluessel = QStringLiteral("AbrechnungNeu:");

QString eigenerBearbeiter()
{
    // A program on host "pc1" with pid 4711 gives "pc1:4711", the form that bearbeiterLebt takes
    // apart again.
    return QSysInfo::machineHostName() + QLatin1Char(':') + QString::number(QCoreApplication::applicationPid());
}

// Whether the program named by a mark ("host:pid") may still be editing its run: another machine's
// program cannot be asked, a process of this machine can.
bool bearbeiterLebt(const QString& wert)
{
    // The last colon separates host and pid, so a host name that itself contains colons still
    // splits correctly.
    const qsizetype p = wert.lastIndexOf(QLatin1Char(':'));
    // A value without a colon counts as dead (p < 0 returns false); a mark from another host
    // counts as alive, because its process cannot be checked from here.
    if (p < 0 || wert.left(p) != QSysInfo::machineHostName())
        return p >= 0;
    bool ok = false;
    const qint64 pid = wert.mid(p + 1).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    // This program's own mark counts as alive, so a run it is still editing is never swept while
    // it runs.
    if (pid == QCoreApplication::applicationPid())
        return true;
    // Signal 0 only checks that the process exists. EPERM means it exists but belongs to another
    // user, so it still counts as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void neuanlageMerken(dao::Database& db, std::int32_t lfd)
{
    // The old mark with the same key is deleted first, so a leftover row cannot leave two marks
    // for one run. Both statements throw into the caller's transaction.
    db.Execute(QStringLiteral("DELETE FROM Einstellungen WHERE Einstellung = ?"), dao::Parameter{NeuSchluessel + QString::number(lfd)},
               dao::dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES (?, ?)"),
               dao::Parameter{NeuSchluessel + QString::number(lfd), eigenerBearbeiter()}, dao::dbFailOnError);
}

void neuanlageVergessen(dao::Database& db, std::int32_t lfd)
{
    // Called inside the save and cancel transactions, so the mark disappears only if the run is
    // committed or deleted.
    db.Execute(QStringLiteral("DELETE FROM Einstellungen WHERE Einstellung = ?"), dao::Parameter{NeuSchluessel + QString::number(lfd)},
               dao::dbFailOnError);
}

} // namespace

// The deductions include the one-off payment taxes in SteuernEZ as well as the regular taxes and
// the four insurance contributions.
AnzeigeSummen AnzeigeSummenBerechnen(const Lohnjournal& j)
{
    AnzeigeSummen s;
    s.SteuernEZ = j.EZLSt + j.EZKiSt + j.EZSolZ;
    s.Abzuege = j.Lohnsteuer + j.Kirchensteuer + j.Solidaritaetszuschlag + j.Krankenversicherung + j.Rentenversicherung
                + j.Arbeitslosenversicherung + j.Pflegeversicherung + j.PauschaleSteuernANAbzug + s.SteuernEZ + j.Kammerbeitrag;
    s.MinijobPSV = j.MinijobKV + j.MinijobRV;
    s.MinijobPSt = j.MinijobPauschSteuer;
    return s;
}

// A whole calendar month counts as 30 days whatever its length. For example, 1 Feb to 29 Feb 2024
// gives 30. Otherwise the inclusive count of calendar days is used when the edited end lies before
// the month's end or the edited start lies after the 1st; 10 Mar to 20 Mar gives 11. In every
// other case it returns false and leaves svTage unchanged.
bool SVTageNachPeriode(const QDate& von, const QDate& bis, int jahr, int monat, bool bisFeld, int& svTage)
{
    const QDate erster(jahr, monat, 1);
    const QDate letzter = erster.addMonths(1).addDays(-1);
    if (von == erster && bis == letzter) {
        svTage = 30;
        return true;
    }
    if ((bisFeld && bis < letzter) || (!bisFeld && von.day() > 1)) {
        svTage = static_cast<int>(von.daysTo(bis)) + 1;
        return true;
    }
    return false;
}

// Suchname and the insurance number come from the joined Personal table; every other sort field is
// qualified with Lohnjournal.
QString SortierTabelle(const QString& sortFeld)
{
    if (sortFeld.isEmpty() || sortFeld == QLatin1String("Suchname") || sortFeld == QLatin1String("Sozialversicherungs-Nr"))
        return QStringLiteral("Personal");
    return QStringLiteral("Lohnjournal");
}

AbrechnungsAblauf::AbrechnungsAblauf(data::Mandant& m) : m_(m), a_(m)
{
    // The social-insurance object is linked before the month is chosen. The portal table exists
    // only when there is a client database.
    a_.setzeSozialversicherung(&sv_);
    if (dao::Database* db = m_.MandantDB())
        portal_ = std::make_unique<SVMeldeportalTabelle>(*db);
    a_.MonatWaehlen(m_.AbrMonat);
    VerwaisteNeuanlagenEntfernen();
}

AbrechnungsAblauf::~AbrechnungsAblauf() = default;

void AbrechnungsAblauf::MonatWaehlen(int monat)
{
    a_.MonatWaehlen(monat);
    VerwaisteNeuanlagenEntfernen();
}

// Reads every mark first and only then deletes, each orphan in its own transaction, so one failing
// entry does not stop the others. Returns the number of run rows removed.
int AbrechnungsAblauf::VerwaisteNeuanlagenEntfernen()
{
    dao::Database* db = m_.MandantDB();
    if (!db)
        return 0;
    QList<std::pair<QString, std::int32_t>> verwaist;
    try {
        // The '*' wildcard of LIKE matches every key that starts with the prefix, whatever run
        // number follows it.
        dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Einstellung, Wert FROM Einstellungen WHERE Einstellung LIKE ?"),
                                              dao::Parameter{NeuSchluessel + QLatin1Char('*')}, dao::dbOpenDynaset, dao::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString schluessel = rs.Fields(0).alsText();
            if (bearbeiterLebt(rs.Fields(1).alsText()))
                continue;
            // The run number is the text after the prefix; a suffix that is not a number gives 0.
            verwaist << std::make_pair(schluessel, static_cast<std::int32_t>(schluessel.mid(NeuSchluessel.size()).toLong()));
        }
    } catch (const basis::Fehler&) {
        return 0;   // an old client file without the table: nothing was marked there
    }
    int entfernt = 0;
    dao::Workspace& ws = m_.Arbeitsbereich();
    for (const auto& [schluessel, lfd] : verwaist) {
        // The depth is noted for each entry, so a failure rolls back only that entry's work.
        const int tiefe = ws.TransaktionsTiefe();
        try {
            ws.BeginTrans();
            // A run that was posted was saved after all; only the empty row of "Neu" goes.
            const dao::Parameter p{lfd};
            dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Verbucht FROM Lohnjournal WHERE LfdNr = ?"), p,
                                                  dao::dbOpenDynaset, dao::dbReadOnly);
            // When the run row is already gone, only the mark is deleted. The lines are deleted
            // before their journal row.
            if (!rs.Eof() && !rs.Fields(0).alsBool()) {
                // The reading recordset is closed before the rows it points at are deleted.
                rs.Close();
                db->Execute(QStringLiteral("DELETE FROM Lohnzeilen WHERE JournalLfdNr = ?"), p, dao::dbFailOnError);
                db->Execute(QStringLiteral("DELETE FROM Lohnjournal WHERE LfdNr = ?"), p, dao::dbFailOnError);
                ++entfernt;
            }
            // The mark goes in both cases: an orphaned mark whose run was posted (saved after all)
            // is removed as well.
            db->Execute(QStringLiteral("DELETE FROM Einstellungen WHERE Einstellung = ?"), dao::Parameter{schluessel}, dao::dbFailOnError);
            ws.CommitTrans();
        } catch (const basis::Fehler&) {
            // Tried again at the next opening; the run stays as it is.
            zuruecksetzen(ws, tiefe);
        }
    }
    return entfernt;
}

QString AbrechnungsAblauf::MonatsFilter() const
{
    // Year and month are written as literals into the condition. MonatsAbfrage builds on this
    // condition.
    return QStringLiteral("Abrechnungsjahr = %1 AND Abrechnungsmonat = %2").arg(m_.AbrJahr).arg(a_.GewaehlterMonat);
}

QString AbrechnungsAblauf::MonatsAbfrage(const QString& sortFeld, const QString& folge, const QString& suchSql) const
{
    // The sort field comes from a setting or a list of the recordset's field names; a name that would
    // leave its brackets falls back to the number of the employee.
    // A stored sort field may carry its table ("Lohnjournal.PersonalNr").
    QString feld = sortFeld.mid(sortFeld.lastIndexOf(QLatin1Char('.')) + 1);
    // "Lohnjournal.Brutto" becomes "Brutto". An empty name, or one containing a bracket, falls
    // back to PersonalNr.
    if (feld.isEmpty() || feld.contains(QLatin1Char('[')) || feld.contains(QLatin1Char(']')))
        feld = QStringLiteral("PersonalNr");
    // Only "DESC", in any case and with surrounding blanks, sorts descending; anything else,
    // including an empty text, sorts ascending.
    const QString richtung = folge.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC")
                                                                                                       : QStringLiteral(" ASC");
    QString bedingung = MonatsFilter();
    // The search text is added to the query as it stands, so unbalanced brackets, quotes or
    // comments are refused with a syntax error that the caller must handle.
    if (!suchSql.isEmpty() && !dao::BedingungAusgewogen(suchSql))
        throw basis::Fehler(dao::fehler::SyntaxAusdruck,
                            QStringLiteral("Syntaxfehler im Abfrageausdruck '%1': Klammern, Anführungszeichen oder Kommentare sind "
                                           "nicht geschlossen.")
                                .arg(suchSql));
    if (!suchSql.isEmpty())
        bedingung += QStringLiteral(" AND (") + suchSql + QLatin1Char(')');
    // For sort "Suchname" and order "desc" the query ends with "ORDER BY Personal.[Suchname]
    // DESC".
    return QStringLiteral("SELECT Lohnjournal.*, Personal.Suchname, Personal.[Sozialversicherungs-Nr] FROM Lohnjournal INNER JOIN "
                          "Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE ")
           + bedingung + QStringLiteral("  ORDER BY ") + SortierTabelle(feld) + QStringLiteral(".[") + feld + QStringLiteral("] ")
           + richtung;
}

QString AbrechnungsAblauf::OhneAbrechnungSql() const
{
    // Dateserial(year, month+1, 0) is day 0 of the next month, which is the last day of the chosen
    // month. For month 2 of 2024 that is 29 Feb, and for month 12 it is 31 Dec. The query lists
    // active employees who started by then and have no run in the month.
    return QStringLiteral("SELECT * FROM Personal WHERE Aktiv AND Datevalue(Eintrittsdatum) <= Dateserial(%1,%2,0) AND Nr NOT "
                          "IN(SELECT PersonalNr FROM Lohnjournal WHERE Abrechnungsjahr = %1 AND Abrechnungsmonat = %3) ORDER BY Nr")
        .arg(m_.AbrJahr)
        .arg(a_.GewaehlterMonat + 1)
        .arg(a_.GewaehlterMonat);
}

QList<std::int32_t> AbrechnungsAblauf::OhneAbrechnung()
{
    QList<std::int32_t> nrn;
    dao::Database* db = m_.MandantDB();
    if (!db)
        return nrn;
    // Without a client database the list is empty.
    dao::Recordset rs = db->OpenRecordset(OhneAbrechnungSql(), dao::Parameter{}, dao::dbOpenDynaset, dao::dbReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        nrn << static_cast<std::int32_t>(rs.Fields(QStringLiteral("Nr")).alsLong());
    return nrn;
}

bool AbrechnungsAblauf::zeileErzeugen(std::int32_t personalNr)
{
    // The run is prepared in memory first; Speichern writes it and assigns the LfdNr that the mark
    // then names.
    a_.NeuAnlegen(personalNr);
    dao::Workspace& ws = m_.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    try {
        // The row and its mark commit together: a row that nobody saves (the program ended in
        // between) is found by the mark and removed at the next opening of a month.
        ws.BeginTrans();
        a_.Speichern();
        neuanlageMerken(*m_.MandantDB(), a_.J.LfdNr);
        ws.CommitTrans();
    } catch (const basis::Fehler& f) {
        zuruecksetzen(ws, tiefe);
        // After a failure the run object is reset to an empty run, so the window does not show a
        // run that was never stored.
        a_.NeuAnlegen(0);
        erzeugenFehler(f);
        return false;
    }
    return true;
}

bool AbrechnungsAblauf::NeueAbrechnung(std::int32_t personalNr)
{
    // The year is checked before any row is written, so a refused year leaves the database
    // untouched.
    if (!jahrPruefen(m_.AbrJahr))
        return false;
    if (!zeileErzeugen(personalNr))
        return false;
    bearbeitung_ = true;
    neuanlage_ = true;
    zeilenGeaendert_ = false;
    // A new run loads the employee with -1 and inserts the fixed pay, whereas Aendern passes 0 and
    // sums the stored lines.
    a_.PersonalDatenLaden(-1);
    a_.FestbezuegeEinfuegen();
    return true;
}

bool AbrechnungsAblauf::Aendern(std::int32_t lfdNr)
{
    // A run that does not load, or whose stored year is refused, leaves the flags unchanged.
    if (!a_.Laden(lfdNr) || !jahrPruefen(a_.J.Abrechnungsjahr))
        return false;
    bearbeitung_ = true;
    neuanlage_ = false;
    zeilenGeaendert_ = false;
    a_.PersonalDatenLaden(0);
    a_.LohnzeilenSummieren();
    return true;
}

// Writes the portal row (only when the portal table is open) and then the run, inside a level of
// its own. Any exception rolls that level back and is thrown again to the caller.
void AbrechnungsAblauf::laufSchreiben()
{
    dao::Workspace& ws = m_.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    // BeginTrans lies outside the try block: if it throws, there is no level of its own to undo.
    ws.BeginTrans();
    try {
        if (portal_ && portal_->offen() && !portal_->SVMeldeportalSchreiben(a_))
            throw basis::Fehler(dao::fehler::Allgemein, QStringLiteral("Die Zeile des SV-Meldeportals wurde nicht gespeichert."));
        a_.Speichern();
        ws.CommitTrans();
    } catch (...) {
        zuruecksetzen(ws, tiefe);
        throw;
    }
}

bool AbrechnungsAblauf::Speichern()
{
    if (!jahrPruefen(a_.J.Abrechnungsjahr))
        return false;
    // The lines are summed before writing, so the stored totals match the lines.
    a_.LohnzeilenSummieren();
    dao::Workspace& ws = m_.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    // The run with its portal row and its posting commit together, so that the payroll account never
    // keeps the amounts of a run that has changed. Its posted mark is cleared with the run: when the
    // posting fails, the run stays unposted and the next posting brings the account up to date.
    try {
        // This outer level spans the run, its Verbucht reset, the removal of its mark and the
        // posting; laufSchreiben nests its own level inside it.
        ws.BeginTrans();
        laufSchreiben();
        dao::Database& db = *m_.MandantDB();
        db.Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = False WHERE LfdNr = ?"), dao::Parameter{a_.J.LfdNr},
                   dao::dbFailOnError);
        neuanlageVergessen(db, a_.J.LfdNr);
    } catch (const basis::Fehler& f) {
        zuruecksetzen(ws, tiefe);
        speichernFehler(f);
        return false;
    }
    const std::int32_t lfd = a_.J.LfdNr;
    // The result is not checked. A failed posting has already shown its message and leaves
    // Verbucht False, and that state commits with the run.
    Verbuchen({lfd});
    try {
        ws.CommitTrans();
    } catch (const basis::Fehler& f) {
        zuruecksetzen(ws, tiefe);
        speichernFehler(f);
        return false;
    }
    // The run is reloaded so the window shows the stored state, including what the posting set.
    a_.Laden(lfd);
    bearbeitung_ = false;
    neuanlage_ = false;
    zeilenGeaendert_ = false;
    return true;
}

void AbrechnungsAblauf::Abbrechen()
{
    const std::int32_t lfd = a_.J.LfdNr;
    // A new run is removed together with its lines and mark. If that fails, row and mark stay;
    // while this program runs its mark counts as alive, so a later opening of the month removes
    // the run.
    if (neuanlage_) {
        dao::Workspace& ws = m_.Arbeitsbereich();
        const int tiefe = ws.TransaktionsTiefe();
        try {
            ws.BeginTrans();
            dao::Database& db = *m_.MandantDB();
            db.Execute(QStringLiteral("DELETE FROM Lohnzeilen WHERE JournalLfdNr = ?"), dao::Parameter{lfd}, dao::dbFailOnError);
            db.Execute(QStringLiteral("DELETE FROM Lohnjournal WHERE LfdNr = ?"), dao::Parameter{lfd}, dao::dbFailOnError);
            neuanlageVergessen(db, lfd);
            ws.CommitTrans();
        } catch (const basis::Fehler& f) {
            zuruecksetzen(ws, tiefe);
            speichernFehler(f);
        }
        a_.NeuAnlegen(0);
    } else if (lfd != 0) {
        // A changed run drops its edits by reloading, is posted again from the stored row, and is
        // reloaded to show the posted state.
        a_.Laden(lfd);
        Verbuchen({lfd});
        a_.Laden(lfd);
    }
    bearbeitung_ = false;
    neuanlage_ = false;
    zeilenGeaendert_ = false;
}

QList<std::int32_t> AbrechnungsAblauf::AbrechnungenErzeugen(const QList<std::int32_t>& personalNrn)
{
    QList<std::int32_t> lfdNrn;
    // For a refused year the result has one 0 for each employee, and nothing is written.
    if (!personalNrn.isEmpty() && !jahrPruefen(m_.AbrJahr)) {
        lfdNrn.fill(0, personalNrn.size());
        return lfdNrn;
    }
    lfdNrn.reserve(personalNrn.size());
    dao::Workspace& ws = m_.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    bearbeitung_ = true;
    neuanlage_ = true;
    // One transaction for the whole creation, one level inside it for each run, so that a failing
    // employee leaves nothing behind and the others still commit together.
    ws.BeginTrans();
    for (std::int32_t nr : personalNrn) {
        // The inner level holds one employee's run. Speichern writes the row to obtain LfdNr;
        // after loading the employee, the fixed pay and social insurance, laufSchreiben writes it
        // again with its portal row.
        ws.BeginTrans();
        try {
            a_.NeuAnlegen(nr);
            a_.Speichern();
            a_.PersonalDatenLaden(-1);
            a_.FestbezuegeEinfuegen();
            sv_.SozialversicherungBerechnen(a_);
            laufSchreiben();
            ws.CommitTrans();
            lfdNrn << a_.J.LfdNr;
        } catch (const basis::Fehler& f) {
            // Undoes the failed employee's levels down to the outer one, so the runs already
            // created stay. None of these runs is marked, because nothing commits before the outer
            // commit.
            zuruecksetzen(ws, tiefe + 1);
            erzeugenFehler(f);
            // A 0 keeps each result at the same position as its employee in personalNrn.
            lfdNrn << 0;
        }
    }
    QList<std::int32_t> erzeugt;
    for (std::int32_t lfd : lfdNrn)
        if (lfd != 0)
            erzeugt << lfd;
    // Only the runs that were created are posted, in the order of the employees.
    Verbuchen(erzeugt);
    try {
        ws.CommitTrans();
    } catch (const basis::Fehler& f) {
        zuruecksetzen(ws, tiefe);
        speichernFehler(f);
        // A failed outer commit undoes every run, so every entry becomes 0.
        lfdNrn.fill(0);
    }
    // The run object and the flags are reset after the batch; zeilenGeaendert_ is left as it was.
    a_.NeuAnlegen(0);
    bearbeitung_ = false;
    neuanlage_ = false;
    return lfdNrn;
}

bool AbrechnungsAblauf::Verbuchen(const QList<std::int32_t>& lfdNrn, bool storno)
{
    // An empty list counts as a successful posting and reads nothing.
    if (lfdNrn.isEmpty())
        return true;
    dao::Database* db = m_.MandantDB();
    if (!db)
        return false;
    // Choosing the runs reads the database too; when that fails, the posting fails as the posting
    // itself reports it, and the callers roll back their level as for any failed posting.
    try {
        return verbuchenListe(*db, lfdNrn, storno);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(VerbuchenFehlerText(f.nummer(), f.beschreibung()), dialoge::vbNurOK, m_.umgebung().AnwendungsTitel());
        return false;
    }
}

bool AbrechnungsAblauf::verbuchenListe(dao::Database& db, const QList<std::int32_t>& lfdNrn, bool storno)
{
    bool fehler = false;
    // A single run is opened by its number and posted as the current row, without a list of
    // bookmarks.
    if (lfdNrn.size() == 1) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Lohnjournal WHERE LfdNr = ?"), dao::Parameter{lfdNrn[0]},
                                             dao::dbOpenDynaset);
        if (rs.Eof())
            return false;
        abrechnung::Verbuchen(m_, rs, true, {}, storno, fehler);
        return !fehler;
    }
    // The runs of the window's month; the posting walks the given runs in the given order.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM Lohnjournal WHERE Abrechnungsjahr = ? AND Abrechnungsmonat = ? ORDER BY PersonalNr"),
        dao::Parameter{m_.AbrJahr, a_.GewaehlterMonat}, dao::dbOpenDynaset);
    // Maps each run of the month to its bookmark. The field object is fetched once and reads the
    // current row at each step.
    QHash<std::int32_t, dao::Bookmark> marken;
    dao::Field lfdFeld = rs.Fields(QStringLiteral("LfdNr"));
    for (; !rs.Eof(); rs.MoveNext())
        marken.insert(static_cast<std::int32_t>(lfdFeld.alsLong()), rs.GetBookmark());
    // The list starts with an empty bookmark, so n runs found give n+1 entries; fewer than 2
    // entries means none of the given runs lies in this month.
    QList<dao::Bookmark> liste{dao::Bookmark()};
    // Runs of another month are skipped without a message. The order of lfdNrn is kept, not the
    // PersonalNr order of the recordset.
    for (std::int32_t lfd : lfdNrn) {
        const auto it = marken.constFind(lfd);
        if (it != marken.constEnd())
            liste << *it;
    }
    if (liste.size() < 2)
        return false;
    // Exactly one run found is posted as the current row, the same way as the single-run path.
    if (liste.size() == 2) {
        rs.SetBookmark(liste[1]);
        abrechnung::Verbuchen(m_, rs, true, {}, storno, fehler);
    } else {
        abrechnung::Verbuchen(m_, rs, false, liste, storno, fehler);
    }
    return !fehler;
}

void AbrechnungsAblauf::neuBerechnenGespeichert(std::int32_t lfdNr)
{
    // A run that does not load is skipped without a message; any exception from the later steps
    // goes to the caller.
    if (!a_.Laden(lfdNr))
        return;
    a_.PersonalDatenLaden(0);
    a_.LohnzeilenSummieren();
    sv_.SozialversicherungBerechnen(a_);
    laufSchreiben();
    // Unposted until the posting of the list writes the new amounts (see Speichern).
    m_.MandantDB()->Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = False WHERE LfdNr = ?"), dao::Parameter{lfdNr},
                            dao::dbFailOnError);
}

bool AbrechnungsAblauf::NeuBerechnenUndVerbuchen(const QList<std::int32_t>& lfdNrn)
{
    if (!lfdNrn.isEmpty() && !jahrPruefen(m_.AbrJahr))
        return false;
    dao::Workspace& ws = m_.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    // Editing is flagged during the recalculation and restored afterwards on both the success and
    // the failure path.
    const bool vorher = bearbeitung_;
    bearbeitung_ = true;
    ws.BeginTrans();
    for (std::int32_t lfd : lfdNrn) {
        try {
            neuBerechnenGespeichert(lfd);
        } catch (const basis::Fehler& f) {
            // Rolls back the levels the failed run left open but keeps the outer level, which
            // holds the other runs.
            zuruecksetzen(ws, tiefe + 1);
            speichernFehler(f);
        }
    }
    // Every given run is posted, including the ones whose recalculation failed. The result counts
    // only if the outer commit succeeds.
    const bool ok = Verbuchen(lfdNrn);
    try {
        ws.CommitTrans();
    } catch (const basis::Fehler& f) {
        zuruecksetzen(ws, tiefe);
        speichernFehler(f);
        bearbeitung_ = vorher;
        return false;
    }
    bearbeitung_ = vorher;
    return ok;
}

bool AbrechnungsAblauf::Loeschen(const QList<std::int32_t>& lfdNrn)
{
    if (lfdNrn.isEmpty())
        return true;
    dao::Database* mdb = m_.MandantDB();
    if (!mdb)
        return false;
    // Only runs of the window's month: the reversal walks that month, and a run of another month
    // (a closed one, say) must neither lose its row while its posting stays nor be deleted from here.
    {
        // Membership is checked before any transaction: one run outside the chosen month refuses
        // the whole list.
        QSet<std::int32_t> imMonat;
        dao::Recordset rs = mdb->OpenRecordset(QStringLiteral("SELECT LfdNr FROM Lohnjournal WHERE Abrechnungsjahr = ? AND Abrechnungsmonat = ?"),
                                               dao::Parameter{m_.AbrJahr, a_.GewaehlterMonat}, dao::dbOpenDynaset, dao::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            imMonat.insert(static_cast<std::int32_t>(rs.Fields(0).alsLong()));
        for (std::int32_t lfd : lfdNrn) {
            if (!imMonat.contains(lfd)) {
                dialoge::MsgBox(QStringLiteral("Es können nur Abrechnungen des gewählten Monats gelöscht werden."), dialoge::vbInformation,
                                FensterTitel);
                return false;
            }
        }
    }
    dao::Workspace& ws = m_.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    ws.BeginTrans();
    // A run whose reversal failed keeps its row: the payroll account must not keep the amounts of a
    // run that no longer exists.
    if (!Verbuchen(lfdNrn, true)) {
        zuruecksetzen(ws, tiefe);
        return false;
    }
    try {
        dao::Database& db = *m_.MandantDB();
        for (std::int32_t lfd : lfdNrn) {
            db.Execute(QStringLiteral("DELETE FROM Lohnzeilen WHERE JournalLfdNr = ?"), dao::Parameter{lfd}, dao::dbFailOnError);
            db.Execute(QStringLiteral("DELETE FROM Lohnjournal WHERE LfdNr = ?"), dao::Parameter{lfd}, dao::dbFailOnError);
        }
        ws.CommitTrans();
    } catch (const basis::Fehler& f) {
        zuruecksetzen(ws, tiefe);
        dialoge::MsgBox(QStringLiteral("Fehler beim Löschen der Daten!") + CR + fehlerZeilen(f), dialoge::vbInformation, FensterTitel);
        return false;
    }
    // If the run shown in the window was deleted, the window gets an empty run.
    if (lfdNrn.contains(a_.J.LfdNr))
        a_.NeuAnlegen(0);
    return true;
}

bool AbrechnungsAblauf::PeriodeGeaendert(bool bisFeld)
{
    Lohnjournal& j = a_.J;
    // Both period dates must be valid, or nothing is recalculated.
    if (!j.Von.isValid() || !j.Bis.isValid())
        return false;
    // svTage starts from the stored value and stays unchanged when SVTageNachPeriode returns
    // false.
    int svTage = j.SVTage;
    if (SVTageNachPeriode(j.Von, j.Bis, m_.AbrJahr, a_.GewaehlterMonat, bisFeld, svTage)) {
        j.SVTage = svTage;
        a_.NeuBerechnen = true;
    }
    // NeuBerechnen may already be set by earlier edits; in that case the tax days follow the SV
    // days even when the period did not change them.
    if (a_.NeuBerechnen) {
        j.SteuerTage = j.SVTage;
        NeuBerechnen();
    }
    return true;
}

void AbrechnungsAblauf::NeuBerechnen()
{
    // The working values are cleared first, so the summing starts from the lines alone.
    ArbeitswerteLeeren();
    a_.LohnzeilenSummieren();
}

int AbrechnungsAblauf::ZeileAnfuegen()
{
    Lohnzeile z;
    z.JournalLfdNr = a_.J.LfdNr;
    // The new line belongs to the current run, and its index is the last position in the list.
    a_.Lohnzeilen.push_back(z);
    zeilenGeaendert_ = true;
    return static_cast<int>(a_.Lohnzeilen.size()) - 1;
}

void AbrechnungsAblauf::ZeileLohnart(int zeile, std::optional<std::int32_t> lohnart)
{
    // An index outside the list is ignored, as in every line edit here.
    if (!zeileGueltig(zeile))
        return;
    a_.Lohnzeilen[static_cast<std::size_t>(zeile)].Lohnart = lohnart;
    a_.LohnartUebernehmen(zeile);
    zeilenGeaendert_ = true;
}

namespace {
void akkordProzent(Lohnzeile& z)
{
    // Zero hours clear the percentage, which also avoids dividing by zero.
    if (z.AkkordStunden == 0.0f) {
        z.AkkordProzent.reset();
        return;
    }
    // Quantity 600 with 8 hours gives 600 / 8 * 100 / 60 = 125, stored as 125.00 after rounding to
    // two decimals. A missing quantity counts as 0.
    const double p = z.Menge.value_or(0.0) / z.AkkordStunden * 100.0 / 60.0;
    z.AkkordProzent = std::round(p * 100.0) / 100.0;
}
} // namespace

void AbrechnungsAblauf::ZeileMenge(int zeile, std::optional<double> menge)
{
    if (!zeileGueltig(zeile))
        return;
    Lohnzeile& z = a_.Lohnzeilen[static_cast<std::size_t>(zeile)];
    // The amount is computed once with the old quantity (flag false) before the assignment, and
    // once with the new quantity (flag true) after it. The order matters because the first call
    // must see the value as it was before the change.
    a_.ZeilenBetragBerechnen(zeile, z.Menge, z.Faktor, false);
    z.Menge = menge;
    a_.ZeilenBetragBerechnen(zeile, z.Menge, z.Faktor, true);
    // Only lines with Kennzeichen 1 get the piece-work percentage recomputed.
    if (z.Kennzeichen.value_or(0) == 1)
        akkordProzent(z);
    zeilenGeaendert_ = true;
}

void AbrechnungsAblauf::ZeileFaktor(int zeile, std::optional<double> faktor)
{
    if (!zeileGueltig(zeile))
        return;
    Lohnzeile& z = a_.Lohnzeilen[static_cast<std::size_t>(zeile)];
    // Same old-then-new sequence as ZeileMenge, this time for the factor; the piece-work
    // percentage is not touched.
    a_.ZeilenBetragBerechnen(zeile, z.Menge, z.Faktor, false);
    z.Faktor = faktor;
    a_.ZeilenBetragBerechnen(zeile, z.Menge, z.Faktor, true);
    zeilenGeaendert_ = true;
}

void AbrechnungsAblauf::ZeileAkkordstunden(int zeile, float stunden)
{
    if (!zeileGueltig(zeile))
        return;
    Lohnzeile& z = a_.Lohnzeilen[static_cast<std::size_t>(zeile)];
    z.AkkordStunden = stunden;
    akkordProzent(z);
    zeilenGeaendert_ = true;
}

void AbrechnungsAblauf::ZeileText(int zeile, const QString& text)
{
    if (zeileGueltig(zeile)) {
        a_.Lohnzeilen[static_cast<std::size_t>(zeile)].Text = text;
        zeilenGeaendert_ = true;
    }
}

void AbrechnungsAblauf::ZeileEinheit(int zeile, const QString& einheit)
{
    if (zeileGueltig(zeile)) {
        a_.Lohnzeilen[static_cast<std::size_t>(zeile)].Einheit = einheit;
        zeilenGeaendert_ = true;
    }
}

void AbrechnungsAblauf::ZeileLoeschen(int zeile)
{
    if (!zeileGueltig(zeile))
        return;
    // The line is erased before the totals are summed again, so its amount no longer counts.
    a_.Lohnzeilen.erase(a_.Lohnzeilen.begin() + zeile);
    NeuBerechnen();
    zeilenGeaendert_ = true;
}

} // namespace abrechnung

/*
 * Implements the shared record commands: renumbering a record together with the rows that refer to
 * it, copying one record's values into another, and counting the rows that use a key. Renumbering
 * runs in a fixed order. DatensatzNrAendern turns the old key into a number with nummerVon,
 * confirms the row with vorhanden and prompts for the new number. It then checks the answer with
 * eingabeAlsNummer, the bound and a second vorhanden, and only then calls NrAendernAusfuehren for
 * the transaction. Every table and field name in the SQL passes through Bezeichner. DatensatzLesen
 * takes a snapshot that DatensatzUebernehmen later writes into a recordset in edit mode.
 */
#include "stammdaten/Datensatz.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "stammdaten/StammBefehle.h"

#include <QRegularExpression>
#include <optional>

namespace stammdaten {

namespace {

// Joins message paragraphs; two in a row leave a blank line between them.
const QString CR = QStringLiteral("\r");

// The number the user typed: digits only, with a sign at most ("2,5", "1e3" or "zwölf" are no
// number of a record). nullopt for anything else. A number beyond the 32-bit range is returned as
// it is, so that the bound check can refuse it with its message.
std::optional<double> eingabeAlsNummer(const QString& text)
{
    // Built once and reused. " +42 " is trimmed to "+42" and matches; "2,5" and "1e3" fail and
    // give nullopt.
    static const QRegularExpression ganz(QStringLiteral("^[-+]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!ganz.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Read as a double rather than a long, so "99999999999" still comes back as a number and
    // reaches the bound check instead of being read as no number.
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Null, invalid, Empty, or a value that CLng refuses with basis::Fehler all become 0, which
// DatensatzNrAendern treats as "no current record".
long nummerVon(const dao::Wert& w)
{
    try {
        if (w.isNull() || !w.isValid() || basis::IstLeer(w))
            return 0;
        return basis::CLng(w);
    } catch (const basis::Fehler&) {
        return 0;
    }
}

// Counts the rows of the record's own table whose key equals nr, with nr passed as a parameter. A
// failing query is not caught here; both callers catch basis::Fehler themselves.
bool vorhanden(dao::Database& db, const NrAendernArt& art, long nr)
{
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS Anzahl FROM %1 WHERE %2 = ?")
                                             .arg(Bezeichner(art.tabelle), Bezeichner(art.schluesselFeld)),
                                         dao::Parameter{static_cast<qlonglong>(nr)}, dao::dbOpenSnapshot, dao::dbReadOnly);
    return rs["Anzahl"].alsLong() > 0;
}

} // namespace

// "Fehlzeiten" becomes "[Fehlzeiten]". An empty or blank name, or one containing a bracket, is
// refused, because a bracket inside would end the quoted identifier early.
QString Bezeichner(const QString& name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
        throw basis::Fehler(dao::fehler::SyntaxAusdruck, QStringLiteral("Ungültiger Name: ") + name);
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Built on the first call only; the returned reference stays valid for the rest of the program.
const NrAendernArt& PersonalNrAendernArt()
{
    static const NrAendernArt art{
        QStringLiteral("Personal"),
        QStringLiteral("Nr"),
        {{QStringLiteral("Fehlzeiten"), QStringLiteral("PersonalNr")},
         {QStringLiteral("DurchschnittsSollwerte"), QStringLiteral("PersonalNr")}},
        QStringLiteral("Bitte geben Sie die neue Personal-Nr ein."),
        999999,
    };
    return art;
}

void NrAendernAusfuehren(data::Mandant& m, const NrAendernArt& art, long alteNr, long neueNr)
{
    // Raises instead of returning, because callers of this function learn of every failure only
    // through basis::Fehler.
    dao::Database* db = m.MandantDB();
    if (!db)
        throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Kein Mandant geöffnet"));
    // The order matches "SET %2 = ? WHERE %2 = ?", new number first. Example: old 17, new 42 gives
    // UPDATE [Personal] SET [Nr] = 42 WHERE [Nr] = 17.
    const dao::Parameter p{static_cast<qlonglong>(neueNr), static_cast<qlonglong>(alteNr)};
    dao::Workspace& ws = m.Arbeitsbereich();
    ws.BeginTrans();
    try {
        // The record's own key first: the tables linked to it by a relation follow it in the same
        // statement, and a hand-changed table never refers to a number that is not there yet.
        db->Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(Bezeichner(art.tabelle), Bezeichner(art.schluesselFeld)),
                    p, dao::dbFailOnError);
        // Each hand-changed field gets the same two parameters, in the listed order. dbFailOnError
        // makes a failing statement raise, so it reaches the rollback below.
        for (const FeldVerweis& v : art.abhaengige)
            db->Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(Bezeichner(v.tabelle), Bezeichner(v.feld)), p,
                        dao::dbFailOnError);
        ws.CommitTrans();
    } catch (...) {
        try {
            // A failing rollback is swallowed so that the statement's own error is the one
            // rethrown.
            ws.Rollback();
        } catch (const basis::Fehler&) {
        }
        throw;
    }
}

NrAendernErgebnis DatensatzNrAendern(data::Mandant& m, const NrAendernArt& art, const dao::Wert& alteNrWert, long* neueNr)
{
    dao::Database* db = m.MandantDB();
    const long alteNr = nummerVon(alteNrWert);
    // With no current record (an empty list) there is nothing to renumber.
    if (!db || alteNr < 1)
        return NrAendernErgebnis::Unveraendert;
    try {
        if (!vorhanden(*db, art, alteNr))
            return NrAendernErgebnis::Unveraendert;
    } catch (const basis::Fehler&) {
        // If the record's existence cannot be checked, nothing is asked and nothing changes.
        return NrAendernErgebnis::Unveraendert;
    }

    const std::optional<QString> antwort =
        dialoge::InputBox(art.eingabeText + CR + CR + QStringLiteral("Die damit verbundenen Daten werden auf die neue Nr geändert."),
                          QStringLiteral("Datensatz-Nr ändern"), QString::number(alteNr));
    // An absent answer (the prompt was cancelled) or a blank one changes nothing and shows no
    // message.
    if (!antwort || antwort->trimmed().isEmpty())
        return NrAendernErgebnis::Unveraendert;
    const std::optional<double> gelesen = eingabeAlsNummer(*antwort);
    if (!gelesen) {
        dialoge::MsgBox(QStringLiteral("Die neue Datensatz-Nr muß eine ganze Zahl sein!") + CR + CR + QStringLiteral("Ihre Eingabe: ") +
                            antwort->trimmed(),
                        dialoge::vbNurOK);
        return NrAendernErgebnis::Abgewiesen;
    }
    const double neu = *gelesen;
    // Typing the old number again is no error; nothing changes.
    if (neu == static_cast<double>(alteNr))
        return NrAendernErgebnis::Unveraendert;
    // The number field takes no more than its upper bound; a larger number would leave a record
    // that the window cannot show.
    if (neu < 1 || neu > static_cast<double>(art.hoechsteNr)) {
        dialoge::MsgBox(QStringLiteral("Die neue Datensatz-Nr muß zwischen 1 und ") + QString::number(art.hoechsteNr) +
                            QStringLiteral(" liegen!"),
                        dialoge::vbNurOK);
        return NrAendernErgebnis::Abgewiesen;
    }
    // This cast is exact, since the value is a whole number from 1 to hoechsteNr.
    const long nr = static_cast<long>(neu);

    bool schonDa = false;
    try {
        schonDa = vorhanden(*db, art, nr);
    } catch (const basis::Fehler&) {
        schonDa = false;   // the UPDATE of the key refuses a duplicate all the same
    }
    if (schonDa) {
        dialoge::MsgBox(QStringLiteral("Die neue Datensatz-Nr ist bereits vorhanden!") + CR + CR +
                            QStringLiteral("Bitte geben Sie eine noch nicht vorhandene Nr ein!"),
                        dialoge::vbNurOK);
        return NrAendernErgebnis::Abgewiesen;
    }

    data::MandantUmgebung& u = m.umgebung();
    // The hourglass and the help line stay on for the whole transaction. The hourglass is turned
    // off before an error message so the box does not appear under it, and both are reset on every
    // path below.
    u.Sanduhr(true);
    u.Hilfe(QStringLiteral("Daten werden geändert! Bitte warten..."));
    NrAendernErgebnis ergebnis = NrAendernErgebnis::Geaendert;
    try {
        NrAendernAusfuehren(m, art, alteNr, nr);
        // *neueNr is written only after a commit, so on failure the caller's value is untouched.
        if (neueNr)
            *neueNr = nr;
    } catch (const basis::Fehler& f) {
        u.Sanduhr(false);
        // By this point NrAendernAusfuehren has already rolled back, so the message reports a
        // state in which nothing changed.
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Ändern der verbundenen Daten!"), f, true), dialoge::vbNurOK);
        ergebnis = NrAendernErgebnis::Fehlgeschlagen;
    }
    u.Sanduhr(false);
    u.Hilfe(QString());
    return ergebnis;
}

DatensatzKopie DatensatzLesen(const dao::Recordset& quelle)
{
    DatensatzKopie k;
    dao::Fields felder;
    try {
        felder = quelle.Fields();
    } catch (const basis::Fehler&) {
        // If the field list or its count cannot be read, the result is an empty copy, which
        // DatensatzUebernehmen copies nothing from.
        return k;
    }
    int n = 0;
    try {
        n = felder.Count();
    } catch (const basis::Fehler&) {
        return k;
    }
    bool aktuell = false;
    try {
        // A current record needs at least one row and a position that is neither EOF nor BOF.
        // Without one, field names are still collected but every value stays Empty.
        aktuell = quelle.RecordCount() > 0 && !quelle.Eof() && !quelle.Bof();
    } catch (const basis::Fehler&) {
        aktuell = false;
    }
    for (int i = 0; i < n; ++i) {
        QString name;
        // Empty, not Null: Empty marks "do not copy", while a Null read from the record is copied
        // as Null.
        dao::Wert wert = basis::LeerWert();   // Empty: not copied
        try {
            const dao::Field f = felder[i];
            name = f.Name();
            if (aktuell)
                wert = f.Value();
        } catch (const basis::Fehler&) {
            wert = basis::LeerWert();
        }
        // Every field adds one entry, even one with an unreadable (empty) name, so felder and
        // werte stay aligned by index.
        k.felder << name;
        k.werte.push_back(wert);
    }
    return k;
}

QStringList DatensatzUebernehmen(const DatensatzKopie& kopie, dao::Recordset& ziel, const QStringList& ausgenommen)
{
    QStringList abgewiesen;
    dao::Fields felder = ziel.Fields();
    // Walks only as far as the shorter of the two lists.
    for (std::size_t i = 0; i < kopie.werte.size() && i < static_cast<std::size_t>(kopie.felder.size()); ++i) {
        const QString& name = kopie.felder[static_cast<qsizetype>(i)];
        const dao::Wert& wert = kopie.werte[i];
        // A case-insensitive match is used, so "nr" also excludes "Nr". An empty name or a field
        // the target lacks is skipped without being reported.
        if (name.isEmpty() || ausgenommen.contains(name, Qt::CaseInsensitive) || !felder.enthaelt(name))
            continue;
        // Empty values are skipped so the target keeps its own value; a Null is still written.
        if (basis::IstLeer(wert))
            continue;
        try {
            felder[name].SetValue(wert);
        } catch (const basis::Fehler&) {
            // A refused field is only collected, and the remaining fields are still copied.
            abgewiesen << name;
        }
    }
    return abgewiesen;
}

std::vector<VerweisAnzahl> VerweiseZaehlen(dao::Database& db, const std::vector<FeldVerweis>& verweise, const dao::Wert& schluessel)
{
    std::vector<VerweisAnzahl> zahlen;
    zahlen.reserve(verweise.size());
    for (const FeldVerweis& v : verweise) {
        // One query per reference, in the given order, with the key passed as a parameter. Errors
        // are not caught here.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Count(*) AS Anzahl FROM %1 WHERE %2 = ?").arg(Bezeichner(v.tabelle), Bezeichner(v.feld)),
            dao::Parameter{schluessel}, dao::dbOpenSnapshot, dao::dbReadOnly);
        zahlen.push_back({v, rs["Anzahl"].alsLong()});
    }
    return zahlen;
}

long VerweiseGesamt(const std::vector<VerweisAnzahl>& zahlen)
{
    // Example: counts 3, 0 and 2 give 5.
    long summe = 0;
    for (const VerweisAnzahl& z : zahlen)
        summe += z.anzahl;
    return summe;
}

} // namespace stammdaten

/*
 * Supports the health-insurance fund window. It builds the rate grid's hint text by payroll year
 * and the rate-row query, checks rate rows, and reads and writes a year's monthly refunds through
 * the primary-key index of KKErstattungen. It also checks the search name around saving, and
 * renumbers and deletes through the shared DatensatzNrAendern and DatensatzLoeschen helpers, which
 * take their table and column lists from KKNrAendernArt and KKLoeschArt. The check functions show
 * their own message and return false, so the window only has to stop. A basis::Fehler is mostly
 * caught and turned into a neutral result rather than passed on.
 */
#include "stammdaten/Krankenkasse.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

namespace stammdaten {

namespace {

const QString CR = QStringLiteral("\r");

// Null, invalid, not recognized as a date, or a conversion that throws all count as no date, so an
// unreadable cell is treated like an empty one.
std::optional<QDate> alsDatum(const QVariant& w)
{
    try {
        if (w.isNull() || !w.isValid() || !basis::IsDate(w))
            return std::nullopt;
        return basis::CDate(w).date();
    } catch (const basis::Fehler&) {
        return std::nullopt;
    }
}

} // namespace

QString KKHinweisText(int abrJahr)
{
    QString t = QStringLiteral("Hinweis: Die Beitragsspalten Normal, Erhöht u. Ermäßigt sind jeweils mit dem halben Prozentwert u. "
                               "ohne %-Zeichen anzugeben.");
    // Before 2009 only the two older notes are added. From 2009 the unified-rate note comes first,
    // then the 2015 and 2019 sentences are added cumulatively (2016 gets one, 2020 both), and the
    // warning about keeping old years always closes the text.
    if (abrJahr < 2009) {
        t += CR + CR +
             QStringLiteral("Achtung! Der ab Juli 2005 gültige Arbeitnehmer-Zusatzbeitrag von 0,9% ist gesetzlich vorgeschrieben und "
                            "daher nicht einzugeben, sondern wird stets zu dem eingegebenen %-Satz zusätzlich für den AN berechnet. "
                            "Bei 15,5% wären das 7,3% (15,5 - 0,9 geteilt durch 2) in der Spalte 'Normal'.") +
             CR + CR +
             QStringLiteral("Falls ab 2009 ein Beitragszuschlag erhoben wird, ist dieser ebenfalls nicht einzugeben, da die "
                            "Krankenkassen diesen direkt mit dem Arbeitnehmer abrechnen. Die Spalte 'Erhöht' bleibt ab 2009 leer, da "
                            "dieser wegfällt.");
        return t;
    }
    t += CR + CR +
         QStringLiteral("Achtung! Ab 2009 wird der einheitliche Beitragssatz von ZQ-Lohn (Version 12.5 oder höher) intern verwaltet. "
                        "Sie müssen daher ab 2009 nur die Sätze für die Umlagenversicherungen U1 und U2 eingeben. ");
    if (abrJahr >= 2015)
        t += QStringLiteral("Ab 2015 ist die Spalte 'Zusatz AN' einzugeben, wenn die KK einen individuellen Zusatzbeitrag für den "
                            "Arbeitnehmer verlangt.");
    if (abrJahr >= 2019)
        t += QStringLiteral(" Ab 2019 wird der Zusatzbeitrag wieder zu gleichen Teilen vom AG und AN getragen.");
    t += CR + CR +
         QStringLiteral("Die Werte für die zurückliegenden Jahre dürfen in keinem Fall gelöscht werden, da sonst die Dokumentation "
                        "lückenhaft wäre.");
    return t;
}

QString KKBeitragssaetzeQuelle(const QVariant& kkNr)
{
    // The number goes into the SQL text as an integer. An empty, blank, null or unconvertible
    // value becomes the literal Null, and "Nr = Null" matches no row, so an unsaved fund shows an
    // empty grid.
    QString nr = QStringLiteral("Null");
    try {
        if (!kkNr.isNull() && kkNr.isValid() && !kkNr.toString().trimmed().isEmpty())
            nr = QString::number(basis::CLng(kkNr));
    } catch (const basis::Fehler&) {
        nr = QStringLiteral("Null");
    }
    return QStringLiteral("SELECT * FROM KKBeitragssätze WHERE Nr = ") + nr + QStringLiteral(" ORDER BY Von DESC");
}

QString KKBeitragssatzPruefen(const QVariant& von, const QVariant& bis, int* spalte)
{
    const std::optional<QDate> v = alsDatum(von);
    if (!v) {
        if (spalte)
            *spalte = 0;
        return QStringLiteral("Das Von-Datum muß unbedingt angegeben werden! Bitte ergänzen Sie diese Spalte.");
    }
    const std::optional<QDate> b = alsDatum(bis);
    // A missing or unreadable Bis is accepted as an open-ended period; equal dates are refused,
    // e.g. Von 01.01.2020 and Bis 01.01.2020.
    if (b && *v >= *b)
        return QStringLiteral("Das Bis-Datum muß größer als das Von-Datum sein!");
    return {};
}

bool KKBeitragssatzPruefenMelden(const QVariant& von, const QVariant& bis, int* spalte)
{
    const QString m = KKBeitragssatzPruefen(von, bis, spalte);
    if (m.isEmpty())
        return true;
    dialoge::MsgBox(m, dialoge::vbNurOK);
    return false;
}

void KKBeitragssatzVorbereiten(dao::Recordset& zeile, long kkNr)
{
    zeile["Nr"] = kkNr;
}

std::array<std::optional<basis::Currency>, 12> KKErstattungenLaden(data::Mandant& m, long kkNr, int jahr)
{
    // Value-initialized, so every month starts as nullopt; that is also what is returned without a
    // database, and after a read failure the months already read are kept.
    std::array<std::optional<basis::Currency>, 12> betraege{};
    dao::Database* db = m.MandantDB();
    if (!db)
        return betraege;
    try {
        dao::Recordset rs = db->OpenRecordset(QStringLiteral("KKErstattungen"), dao::dbOpenTable);
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        for (int monat = 1; monat <= 12; ++monat) {
            // The index key is fund, year and month, so each month is one Seek and a missing row
            // leaves that month empty.
            rs.Seek(QStringLiteral("="), static_cast<qlonglong>(kkNr), jahr, monat);
            if (rs.NoMatch())
                continue;
            const basis::Currency b = rs["Erstattung"].alsCurrency();
            if (!b.istNull())
                betraege[static_cast<std::size_t>(monat - 1)] = b;
        }
    } catch (const basis::Fehler&) {
    }
    return betraege;
}

bool KKErstattungSpeichern(data::Mandant& m, long kkNr, int jahr, int monat, const QVariant& betrag)
{
    dao::Database* db = m.MandantDB();
    if (!db)
        return false;
    // Declared outside the try so the catch can cancel a pending AddNew or Edit before the message
    // is shown.
    dao::Recordset rs;
    try {
        rs = db->OpenRecordset(QStringLiteral("KKErstattungen"), dao::dbOpenTable);
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        rs.Seek(QStringLiteral("="), static_cast<qlonglong>(kkNr), jahr, monat);
        if (rs.NoMatch())
            rs.AddNew();
        else
            rs.Edit();
        // The key columns are written on Edit too, with the same values the Seek found; on AddNew
        // they form the new row's key.
        rs["KKNr"] = kkNr;
        rs["Jahr"] = jahr;
        rs["Monat"] = monat;
        // An amount arrives as Currency, a number or typed text; only Null or blank text means none.
        const bool leer = betrag.isNull() || !betrag.isValid()
                          || (betrag.typeId() == QMetaType::QString && betrag.toString().trimmed().isEmpty());
        if (leer)
            rs["Erstattung"] = dao::Wert();
        else
            rs["Erstattung"] = basis::CCur(betrag);
        rs.Update();
        return true;
    } catch (const basis::Fehler& f) {
        try {
            // The cancel has its own guard so a second failure does not suppress the message about
            // the first.
            if (rs.istGesetzt() && rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Erstattungsdaten!"), f, true), dialoge::vbNurOK);
        return false;
    }
}

bool KKSuchnameVorhanden(const QString& suchname)
{
    if (!suchname.trimmed().isEmpty())
        return true;
    dialoge::MsgBox(QStringLiteral("Der Suchname für die Krankenkasse fehlt noch!") + CR +
                        QStringLiteral("Beachten Sie bitte, daß ein eindeutiger Suchname eingetragen wird,") + CR +
                        QStringLiteral("doppelte Suchnamen sind nicht erlaubt."),
                    dialoge::vbNurOK);
    return false;
}

long KKSuchnameAnzahl(dao::Database& db, const QString& suchname)
{
    // The name is bound as a parameter, so quotes in it need no escaping.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS Anzahl FROM Krankenkassen WHERE Suchname = ?"),
                                         dao::Parameter{suchname}, dao::dbOpenSnapshot, dao::dbReadOnly);
    return rs["Anzahl"].alsLong();
}

bool KKSuchnameEindeutig(dao::Database& db, const QString& suchname)
{
    long n = 0;
    try {
        n = KKSuchnameAnzahl(db, suchname);
    } catch (const basis::Fehler&) {
        // A failed count is treated as unique, so a database error never blocks saving.
        n = 0;
    }
    // This runs after the write, so the saved fund itself is one hit: 1 means unique, and 2 or
    // more means a duplicate.
    if (n <= 1)
        return true;
    dialoge::MsgBox(QStringLiteral("Der Suchname für die Krankenkasse ist nicht eindeutig!") + CR +
                        QStringLiteral("Bitte geben Sie einen Suchnamen an, der noch nicht vorhanden ist."),
                    dialoge::vbNurOK);
    return false;
}

const NrAendernArt& KKNrAendernArt()
{
    // The rate and refund rows follow the key through their relations where the database has them;
    // the two statements keep them with their fund where it has not.
    static const NrAendernArt art{
        QStringLiteral("Krankenkassen"),
        QStringLiteral("Nr"),
        {{QStringLiteral("KKBeitragssätze"), QStringLiteral("Nr")},
         {QStringLiteral("KKErstattungen"), QStringLiteral("KKNr")},
         {QStringLiteral("Lohnjournal"), QStringLiteral("KrankenkassenNr")},
         {QStringLiteral("Lohnjournal"), QStringLiteral("UmlagenKKNr")},
         {QStringLiteral("Mandanten"), QStringLiteral("Krankenkassen-Nr")},
         {QStringLiteral("Personal"), QStringLiteral("Krankenkassen-Nr")},
         {QStringLiteral("Personal"), QStringLiteral("UmlagenKKNr")}},
        QStringLiteral("Bitte geben Sie die neue Krankenkassen-Nr ein."),
        999999,
    };
    return art;
}

NrAendernErgebnis KKNrAendern(data::Mandant& m, const QVariant& alteNr, long* neueNr)
{
    long neu = 0;
    const NrAendernErgebnis e = DatensatzNrAendern(m, KKNrAendernArt(), alteNr, &neu);
    if (e == NrAendernErgebnis::Geaendert) {
        try {
            // The open client keeps its levy fund number in memory, and the database update does
            // not reach that copy, so it is set here when it held the old number. If alteNr cannot
            // be converted, the copy stays as it was and the result is still Geaendert.
            if (m.FirmenKrankenkasseNr == basis::CLng(alteNr))
                m.FirmenKrankenkasseNr = neu;
        } catch (const basis::Fehler&) {
        }
        if (neueNr)
            *neueNr = neu;
    }
    return e;
}

const LoeschArt& KKLoeschArt()
{
    // The first list holds the rows deleted together with the fund. The second holds the usages
    // that are only counted for the question, each with the label shown beside its count.
    static const LoeschArt art{
        QStringLiteral("Krankenkassen"),
        QStringLiteral("Nr"),
        {{QStringLiteral("KKBeitragssätze"), QStringLiteral("Nr")}, {QStringLiteral("KKErstattungen"), QStringLiteral("KKNr")}},
        {{{QStringLiteral("Personal"), QStringLiteral("Krankenkassen-Nr")}, QStringLiteral("Mitarbeiter")},
         {{QStringLiteral("Personal"), QStringLiteral("UmlagenKKNr")}, QStringLiteral("Mitarbeiter (Umlagen)")},
         {{QStringLiteral("Lohnjournal"), QStringLiteral("KrankenkassenNr")}, QStringLiteral("Abrechnungen")},
         {{QStringLiteral("Lohnjournal"), QStringLiteral("UmlagenKKNr")}, QStringLiteral("Abrechnungen (Umlagen)")},
         {{QStringLiteral("Mandanten"), QStringLiteral("Krankenkassen-Nr")}, QStringLiteral("Mandant (Firmen-Krankenkasse)")}},
    };
    return art;
}

LoeschErgebnis KKLoeschen(data::Mandant& m, const QVariant& nr, const QString& titel)
{
    return DatensatzLoeschen(m, KKLoeschArt(), nr, titel);
}

} // namespace stammdaten

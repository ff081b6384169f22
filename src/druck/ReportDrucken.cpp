/*
 * Fills a report job from a recordset and prints it. Every report name is first declared with a
 * sample value; then, for each record, only the names the report uses get real values, and the
 * record, its sub-list and its related sources are printed. ReportDrucken wraps one Lauf, whose
 * ausfuehren runs the steps in order: definitions, start or designer, target and copies, optional
 * re-sort, the record loop once per program-made copy, and the end. The job flags of the shared
 * DruckKontext choose the special prints. Values reach the job as text: dates as OLE day numbers,
 * Booleans as T or F.
 */
#include "druck/ReportDrucken.h"

#include "druck/SVMeldungWerte.h"
#include "druck/XmlMeldung.h"

#include "data/Mandant.h"
#include "frame/Programm.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/OleDatum.h"
#include "plattform/bericht/Job.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <cmath>
#include <map>
#include <optional>

namespace druck {

namespace {

const QString Fehlerpraefix = QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!\r\r");
// The sample value every numeric name shows in the definition phase.
const QString Beispielzahl = QStringLiteral("12345");
// The outcome of the most recent run, cleared at each start and returned by LetzterDruck.
DruckErgebnis letzterDruck_;
// An empty date is passed as this value, which datumsZahl writes as " 1E+100".
constexpr double KeinDatum = 1e100;

// Whole numbers get no decimals and others six, with trailing zeros removed: 45000.5 gives "
// 45000.5", 45000 gives " 45000" and -1.25 gives "-1.25".
QString datumsZahl(double d)
{
    // A point as decimal mark and a leading blank for non-negative numbers, as the report reads it.
    QString t = d >= 1e99 ? QStringLiteral("1E+100") : QString::number(d, 'f', std::floor(d) == d ? 0 : 6);
    // Only a text with a decimal point is trimmed, so the zeros of a whole number such as 100
    // stay.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return d >= 0 ? QLatin1Char(' ') + t : t;
}

// The cast to float keeps a whole day number of this size exact.
QString heuteAlsZahl() { return datumsZahl(static_cast<float>(basis::OleAusDatum(QDate::currentDate()))); }

// The designer's sample: a text shows its own name, a number 12345, a date today and a Boolean T.
// Any other type gets an empty text.
QString beispiel(long typ, const QString& name)
{
    switch (typ) {
    case LL_TEXT: return name;
    case LL_NUMERIC: return Beispielzahl;
    case LL_DATE_OLE: return heuteAlsZahl();
    case LL_BOOLEAN: return QStringLiteral("T");
    default: return {};
    }
}

// The value for a used name with no row behind it: KeinDatum for dates, empty text for every other
// type.
QString leerWert(long typ) { return typ == LL_DATE_OLE ? datumsZahl(KeinDatum) : QString(); }

} // namespace

// A result of 0 means the field has no report type; every caller skips such fields. Long binaries
// become picture handles, which are passed by handle, not as text.
long BerichtTyp(dao::Typ t)
{
    switch (t) {
    case dao::Typ::Text:
    case dao::Typ::Memo: return LL_TEXT;
    case dao::Typ::Integer:
    case dao::Typ::Long:
    case dao::Typ::Currency:
    case dao::Typ::Single:
    case dao::Typ::Double: return LL_NUMERIC;
    case dao::Typ::Date: return LL_DATE_OLE;
    case dao::Typ::Boolean: return LL_BOOLEAN;
    case dao::Typ::LongBinary: return LL_DRAWING_HANDLE;
    default: return 0;
    }
}

// Numbers: Null or a blank string give empty text. Dates: Null gives KeinDatum, and a date or
// date-time gives its OLE day number. Booleans: a string that is already T or F is kept as it is.
QString WertText(const QVariant& wert, long typ)
{
    // A conversion error never escapes; it gives the type's empty value instead.
    try {
        switch (typ) {
        case LL_NUMERIC:
            if (wert.isNull() || (wert.typeId() == QMetaType::QString && wert.toString().trimmed().isEmpty()))
                return {};
            return basis::CStr(wert);
        case LL_DATE_OLE:
            if (wert.isNull())
                return datumsZahl(KeinDatum);
            if (wert.typeId() == QMetaType::QDate)
                return datumsZahl(basis::OleAusDatum(wert.toDate()));
            if (wert.typeId() == QMetaType::QDateTime)
                return datumsZahl(basis::OleAusDatumZeit(wert.toDateTime()));
            return datumsZahl(basis::DatumAlsZahl(wert));
        case LL_BOOLEAN:
            if (wert.typeId() == QMetaType::QString) {
                const QString t = wert.toString();
                // A string other than "T" or "F", such as "1", is converted through CBool.
                return t == QLatin1String("T") || t == QLatin1String("F") ? t : QString(basis::CBool(wert) ? "T" : "F");
            }
            // Null counts as false here, so a Boolean is never passed empty.
            return !wert.isNull() && basis::CBool(wert) ? QStringLiteral("T") : QStringLiteral("F");
        default: return wert.isNull() ? QString() : basis::CStr(wert);
        }
    } catch (const basis::Fehler&) {
        return typ == LL_DATE_OLE ? datumsZahl(KeinDatum) : QString();
    }
}

// Spells out the whole units digit by digit between stars. 123.45 gives "***Eins-Zwei-Drei***";
// Null or a value that cannot be converted gives "******".
QString BetragAlsText(const QVariant& auszahlungsbetrag)
{
    static const char* const worte[] = {"Null", "Eins", "Zwei", "Drei", "Vier", "Fünf", "Sechs", "Sieben", "Acht", "Neun"};
    QString ziffern;
    if (!auszahlungsbetrag.isNull()) {
        try {
            // Whole units toward zero: the cents never appear, also not for a negative amount.
            const basis::Currency c = auszahlungsbetrag.canConvert<basis::Currency>() && auszahlungsbetrag.userType() == qMetaTypeId<basis::Currency>()
                                          ? auszahlungsbetrag.value<basis::Currency>()
                                          : basis::CCur(auszahlungsbetrag);
            // Integer division of the raw value truncates toward zero, so the cents are dropped.
            ziffern = QString::number(c.roh() / basis::Currency::Skala);
            // An amount between -1 and 0, such as -0.75, prints as "***Null***". For -12.30 the
            // quotient "-12" already carries the minus, which turns into a plain dash:
            // "***-Eins-Zwei***".
            if (c.roh() < 0 && c.roh() > -basis::Currency::Skala)
                ziffern = QStringLiteral("0");
            else if (c.roh() < 0 && !ziffern.startsWith(QLatin1Char('-')))
                ziffern.prepend(QLatin1Char('-'));
        } catch (const basis::Fehler&) {
            ziffern.clear();
        }
    }
    QString t = QStringLiteral("***");
    // A non-digit adds no word but still gets a dash after it.
    for (qsizetype i = 0; i < ziffern.size(); ++i) {
        const QChar c = ziffern[i];
        if (c.isDigit())
            t += QString::fromUtf8(worte[c.digitValue()]);
        if (i + 1 < ziffern.size())
            t += QLatin1Char('-');
    }
    return t + QStringLiteral("***");
}

std::vector<DruckDatenquelle> AbrechnungDatenquellen()
{
    // Element 0 stays empty, as DruckDatenquellen expects. Personal is found by a seek on global
    // table 0 and both fund sources on table 2; the sources with Quelle -1 are derived sources,
    // chosen by name in abgeleiteteQuelle.
    return {{},
            {QStringLiteral("Personal"), QStringLiteral("PersonalNr"), 0, false},
            {QStringLiteral("Krankenkasse"), QStringLiteral("KrankenkassenNr"), 2, false},
            {QStringLiteral("KrankenkasseUmlagen"), QStringLiteral("UmlagenKKNr"), 2, false},
            {QStringLiteral("Bank"), QStringLiteral("BankNr"), -1, false},
            {QStringLiteral("Urlaubstage"), QStringLiteral("PersonalNr"), -1, false},
            {QStringLiteral("Lohnkonto"), QStringLiteral("PersonalNr"), -1, false},
            {QStringLiteral("SVMeldeportal"), QString(), -1, false}};
}

// Sums every payroll-account column except PersonalNr, Jahr and Monat, each with the suffix
// _Summe: columns A and B give "SELECT SUM([A]) AS [A_Summe], SUM([B]) AS [B_Summe] FROM
// Lohnkonto". Callers append their own WHERE clause.
QString LohnkontoSummenSql(data::Mandant& m)
{
    QStringList teile;
    const dao::Fields felder = m.GlobaleRecordsets(data::Mandant::TabLohnkonto)->Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const QString n = felder[i].Name();
        if (n == QLatin1String("PersonalNr") || n == QLatin1String("Jahr") || n == QLatin1String("Monat"))
            continue;
        teile << QStringLiteral("SUM([%1]) AS [%1_Summe]").arg(n);
    }
    return QStringLiteral("SELECT ") + teile.join(QStringLiteral(", ")) + QStringLiteral(" FROM Lohnkonto");
}

namespace {

// The state of one ReportDrucken call.
class Lauf {
public:
    // Binds the shared print context once; the run reads its job flags through k_ throughout.
    Lauf(data::Mandant& m, bericht::Job& job, const DruckFenster& fenster) : m_(m), job_(job), k_(kontext()), fenster_(fenster) {}

    void ausfuehren(dao::Recordset& Daten, int ProjektTyp, bool NurMarkierte, const std::vector<dao::Bookmark>& Lesezeichen,
                    bool Entwerfen, const QString& Projektdatei, int Ziel, std::vector<DruckVariable>& Variablen, int& Kopienzahl);

private:
    // Definition declares names with sample values before the job starts; Druck passes the real
    // values, only for the names the report uses.
    enum class Phase { Definition, Druck };

    // --- definitions (values by phase and mode) ---
    void definieren(const QString& name, const QString& wert, long typ, bool alsFeld)
    {
        // Field mode declares list fields, otherwise report variables; the two kinds of name are
        // separate in the job.
        if (alsFeld)
            job_.DefineFieldExt(name, wert, typ);
        else
            job_.DefineVariableExt(name, wert, typ);
    }
    bool benutzt(const QString& name, bool alsFeld) const
    {
        // Only the job's answer 1 counts as used.
        return (alsFeld ? job_.PrintIsFieldUsed(name) : job_.PrintIsVariableUsed(name)) == 1;
    }
    // A chosen year above 0 wins; otherwise the client's payroll year is used.
    int lohnkontoJahr() const { return k_.DruckLohnkontoJahr > 0 ? k_.DruckLohnkontoJahr : m_.AbrJahr; }
    // The client row's payroll year as the payroll account print shows it: the year printed.
    QString wertText(const dao::Field& f, long typ) const
    {
        // With DruckLohnkontoJahr 2022 and a row holding 2023, the report gets 2022. The name is
        // compared without regard to case.
        if (k_.DruckLohnkonto && k_.DruckLohnkontoJahr > 0 && f.Name().compare(QStringLiteral("Aktuelles Abrechnungsjahr"), Qt::CaseInsensitive) == 0)
            return WertText(k_.DruckLohnkontoJahr, typ);
        return WertText(f.Value(), typ);
    }
    long bildHandle()
    {
        // Made once per run, on first need: -1 means not yet asked and 0 means no picture.
        if (bildHandle_ < 0)
            bildHandle_ = fenster_.Bild.isNull() ? 0 : job_.BildHandle(fenster_.Bild);
        return bildHandle_;
    }
    void variablenDefinieren(const std::vector<DruckVariable>& v)
    {
        // Element 0 of the caller's list is skipped. A picture variable passes its number as a
        // handle; all others are converted to text by their type.
        for (std::size_t i = 1; i < v.size(); ++i) {
            if (v[i].Typ == LL_DRAWING_HANDLE)
                job_.DefineVariableExtHandle(v[i].Name, v[i].Wert.toLongLong(), v[i].Typ);
            else
                job_.DefineVariableExt(v[i].Name, WertText(v[i].Wert, v[i].Typ == LL_TEXT ? LL_TEXT : v[i].Typ), v[i].Typ);
        }
    }

    void mandantenUebergeben();
    void datensatzUebergeben();
    void berechneteVariablen();
    void datenquellenDefinieren();
    void datenquellenAktualisieren();
    bool datenquelleUebergeben(std::size_t nr, const DruckDatenquelle& q, dao::Recordset& rs, bool gefunden, bool tabelle);
    QString datenName(const dao::Field& f) const;
    struct BenutztesFeld {
        int index;
        QString name;
        long typ;
    };
    dao::Recordset abgeleiteteQuelle(const DruckDatenquelle& q, bool ankuendigen, bool& gefunden);
    void unterlisteUebergeben(bool gefunden, int monat);
    void tabellenspaltenUebergeben(int zeile);
    // Sets the begin, end and page variables that a record's sub-list reads.
    void zustandsVariablen(const QString& beginn, const QString& ende, int seite)
    {
        job_.DefineVariableExt(QStringLiteral("Allgemeines.AusgabeBeginn"), beginn, LL_BOOLEAN);
        job_.DefineVariableExt(QStringLiteral("Allgemeines.AusgabeEnde"), ende, LL_BOOLEAN);
        job_.DefineVariableExt(QStringLiteral("Allgemeines.Seite"), QString::number(seite), LL_NUMERIC);
    }
    void seiteSetzen() { job_.DefineVariableExt(QStringLiteral("Allgemeines.Seite"), QString::number(seite_), LL_NUMERIC); }

    dao::Recordset oeffnen(const QString& sql, const dao::Parameter& p = {})
    {
        // Every query of the run opens read-only on the client database; link values come in as
        // bound parameters.
        return m_.MandantDB()->OpenRecordset(sql, p, dao::dbOpenDynaset, dao::dbReadOnly);
    }
    static QVariant feldWert(dao::Recordset& rs, const QString& name)
    {
        // A missing column or a read error gives Null, so a record without the link field simply
        // finds nothing.
        try {
            return rs.Fields().enthaelt(name) ? rs[name].Value() : QVariant();
        } catch (const basis::Fehler&) {
            return {};
        }
    }

    // Prints the current sub-list row; -998 gives a new page with the page counter advanced.
    int zeileDrucken(bool seitenzaehler)
    {
        // While the job answers LL_WRN_REPEAT_DATA, a Print call is made and the same row is tried
        // again. Any other answer of Print ends the loop and is returned.
        int r = job_.PrintFields();
        while (r == bericht::LL_WRN_REPEAT_DATA) {
            if (seitenzaehler) {
                ++seite_;
                seiteSetzen();
            }
            r = job_.Print();
            if (r == bericht::LL_OK)
                r = job_.PrintFields();
        }
        return r;
    }
    int unterlisteAbschliessen()
    {
        // Closes the sub-list the same way as a row, but always counts the extra pages.
        int r = job_.PrintFieldsEnd();
        while (r == bericht::LL_WRN_REPEAT_DATA) {
            ++seite_;
            seiteSetzen();
            r = job_.Print();
            if (r == bericht::LL_OK)
                r = job_.PrintFieldsEnd();
        }
        return r;
    }
    int unterlisteDrucken();

    data::Mandant& m_;
    bericht::Job& job_;
    DruckKontext& k_;
    const DruckFenster& fenster_;
    // Decides in every helper whether names are declared with samples or passed with values.
    Phase phase_ = Phase::Definition;
    // True when each record is one list row, passed as fields; false when each record is passed as
    // variables, with a sub-list of its own where a flag asks for one.
    bool feldModus_ = false;
    // A clone of the caller's records, which the user's sort order may replace with a sorted
    // query.
    dao::Recordset klon_;
    // The current record's sub-list, or the query that announces its columns in the definition
    // phase.
    dao::Recordset unterliste_;
    long bildHandle_ = -1;
    // The types of the derived sources' names as announced, keyed by the full name.
    QHash<QString, long> angekuendigt_;
    // The data fields the report uses, collected on the first record of the print phase and reused
    // for all others.
    std::optional<std::vector<BenutztesFeld>> datenBenutzt_;
    // The used fields of each related source, keyed by the source's number.
    std::map<std::size_t, std::vector<BenutztesFeld>> quellenBenutzt_;
    std::optional<std::vector<BenutztesFeld>> unterBenutzt_;
    // The current record's page counter for its sub-list; reset to 1 for each record of pay slips
    // and single statements.
    int seite_ = 1;
    int gitterZeile_ = 0;
    // The caller's variable list, which the notification and certificate prints fill and read.
    std::vector<DruckVariable>* variablen_ = nullptr;
    void svMeldungUebergeben();
    // The index just before the first certificate slot in the variables, set in the definition
    // phase.
    std::size_t xmlBasis_ = 0;
    void xmlMeldungUebergeben();
};

// Passes every column of the client table's first row as a variable "Mandanten.<column>", leaving
// out pictures. An empty table gives empty values, and an error stops only the columns; the report
// date below is still passed.
void Lauf::mandantenUebergeben()
{
    try {
        dao::Recordset rs = m_.GlobaleRecordsets(data::Mandant::TabMandanten)->Clone();
        rs.MoveFirst();
        const dao::Fields felder = rs.Fields();
        for (int i = 0; i < felder.Count(); ++i) {
            const dao::Field f = felder[i];
            const long typ = BerichtTyp(f.Type());
            if (typ == 0 || typ == LL_DRAWING_HANDLE)
                continue;
            job_.DefineVariableExt(QStringLiteral("Mandanten.") + f.Name(), rs.Eof() ? leerWert(typ) : wertText(f, typ), typ);
        }
    } catch (const basis::Fehler&) {
    }
    // The program's ReportDatum wins over today when it is valid.
    const QDate datum = frame::programm().ReportDatum.isValid() ? frame::programm().ReportDatum : QDate::currentDate();
    job_.DefineVariableExt(QStringLiteral("Allgemeines.AusgabeReportDatum"),
                           datumsZahl(static_cast<float>(basis::OleAusDatum(datum))), LL_DATE_OLE);
}

// The name of a data field: "table.field" with FelderDefinieren (a computed column keeps its alias).
QString Lauf::datenName(const dao::Field& f) const
{
    // Example: a column Brutto from table Lohnjournal becomes "Lohnjournal.Brutto".
    QString name = f.Name();
    if (k_.FelderDefinieren) {
        const QString quelle = f.SourceTable().trimmed() + QLatin1Char('.') + f.SourceField().trimmed();
        // A computed column has neither source table nor source field, so the joined text is just
        // "." and the alias stays.
        if (quelle != QLatin1String("."))
            name = quelle;
    }
    return name;
}

// In the definition phase every passable column is declared with a sample, pictures with handle 0.
// In the print phase the current row's values go to the used names, followed by the computed,
// notification, certificate and related-source values.
void Lauf::datensatzUebergeben()
{
    const dao::Fields felder = klon_.Fields();
    if (phase_ == Phase::Definition) {
        for (int i = 0; i < felder.Count(); ++i) {
            try {
                const dao::Field f = felder[i];
                const long typ = BerichtTyp(f.Type());
                if (typ == 0)
                    continue;
                const QString name = datenName(f);
                if (typ == LL_DRAWING_HANDLE)
                    feldModus_ ? job_.DefineFieldExtHandle(name, 0, typ) : job_.DefineVariableExtHandle(name, 0, typ);
                else
                    definieren(name, beispiel(typ, name), typ, feldModus_);
            } catch (const basis::Fehler&) {
            }
        }
        // The certificate slots are created here, before any print-phase call reads xmlBasis_.
        xmlMeldungUebergeben();
        return;
    }
    // What the report uses does not change during the print: the used fields are asked for once.
    if (!datenBenutzt_) {
        datenBenutzt_.emplace();
        for (int i = 0; i < felder.Count(); ++i) {
            try {
                const dao::Field f = felder[i];
                const long typ = BerichtTyp(f.Type());
                const QString name = datenName(f);
                if (typ != 0 && benutzt(name, feldModus_))
                    datenBenutzt_->push_back({i, name, typ});
            } catch (const basis::Fehler&) {
            }
        }
    }
    // Before the first row or after the last one, each used name gets its empty value.
    const bool ohneZeile = klon_.Eof() || klon_.Bof();
    for (const BenutztesFeld& b : *datenBenutzt_) {
        try {
            if (b.typ == LL_DRAWING_HANDLE)
                feldModus_ ? job_.DefineFieldExtHandle(b.name, bildHandle(), b.typ) : job_.DefineVariableExtHandle(b.name, bildHandle(), b.typ);
            else
                definieren(b.name, ohneZeile ? leerWert(b.typ) : wertText(felder[b.index], b.typ), b.typ, feldModus_);
        } catch (const basis::Fehler&) {
        }
    }
    berechneteVariablen();
    svMeldungUebergeben();
    xmlMeldungUebergeben();
    // Only when a window added sources beyond the unused element 0.
    if (k_.DruckDatenquellen.size() > 1)
        datenquellenAktualisieren();
}

void Lauf::berechneteVariablen()
{
    // Only variable reports get these values, and only while printing.
    if (phase_ != Phase::Druck || feldModus_)
        return;
    if (k_.DruckZahlungBetragText && benutzt(QStringLiteral("Zahlung.BetragalsText"), false))
        job_.DefineVariableExt(QStringLiteral("Zahlung.BetragalsText"), BetragAlsText(feldWert(klon_, QStringLiteral("Auszahlungsbetrag"))),
                               LL_TEXT);
    // The fund statement: the statement lines and the short-time flag of the record's fund.
    if (k_.DruckKKAbrechnung && !k_.DruckKKEinzeln) {
        const long nr = feldWert(klon_, QStringLiteral("Nr")).toLongLong();
        for (std::size_t i = 1; i < k_.KKAbrechnungSummen.size(); ++i) {
            const KKSummenSatz& s = k_.KKAbrechnungSummen[i];
            if (s.KKNr != nr)
                continue;
            for (int z = 1; z <= 30; ++z)
                if (!s.Namen[z].isEmpty())
                    job_.DefineVariableExt(s.Namen[z], basis::CStr(s.Werte[z]), LL_NUMERIC);
            job_.DefineVariableExt(QStringLiteral("Allgemeines.Kurzarbeit"), s.Kurzarbeit ? QStringLiteral("T") : QStringLiteral("F"),
                                   LL_BOOLEAN);
        }
    }
}

// The notification form: each employee's period, keys and sums from his own data.
void Lauf::svMeldungUebergeben()
{
    // Needs the flag, the caller's variables and a current record.
    if (phase_ != Phase::Druck || !k_.DruckSVMeldung || !variablen_ || klon_.Eof() || klon_.Bof())
        return;
    SVMeldungUmgebung u;
    u.abrJahr = m_.AbrJahr;
    u.firmenKrankenkasseNr = m_.FirmenKrankenkasseNr;
    u.lohnkontoOhneVortragswerte = frame::programm().opt.LohnkontoOhneVortragswerte;
    const auto feld = [this](const QString& name) { return feldWert(klon_, name); };
    std::vector<DruckVariable>& v = *variablen_;
    // SVMeldungDatensatz fills the variables from the record's fields and returns the indices it
    // set; only those are passed to the job.
    for (std::size_t i : SVMeldungDatensatz(*m_.MandantDB(), u, feld, v))
        job_.DefineVariableExt(v[i].Name, WertText(v[i].Wert, v[i].Typ), v[i].Typ);
}

// The certificate print: the variables of the record's stored document, made anew for every
// record so that nothing of the previous certificate is printed with this one.
void Lauf::xmlMeldungUebergeben()
{
    if (!k_.DruckXmlMeldung || !variablen_)
        return;
    std::vector<DruckVariable>& v = *variablen_;
    // Only the definition phase creates the slots; the print phase reuses their position.
    if (phase_ == Phase::Definition)
        xmlBasis_ = XmlMeldungSlotsAnlegen(v);
    // Without a current row the evaluation gets an empty document.
    const bool zeile = klon_.istGesetzt() && !klon_.Eof() && !klon_.Bof();
    const QString dokument =
        zeile ? XmlMeldungText(feldWert(klon_, QStringLiteral("XMLMeldung1")), feldWert(klon_, QStringLiteral("XMLMeldung2"))) : QString();
    XmlMeldungAuswerten(dokument, m_.AbrJahr, v, xmlBasis_);
    // Slots that the evaluation left without a name are not passed.
    for (std::size_t k = 1; k <= XmlMeldungSlots; ++k)
        if (const DruckVariable& e = v[xmlBasis_ + k]; !e.Name.isEmpty())
            job_.DefineVariableExt(e.Name, WertText(e.Wert, e.Typ), e.Typ);
}

// The derived sources: announced with a query that matches no row, looked up per record by a
// query or seek of their own. Link values enter the SQL as bound parameters.
dao::Recordset Lauf::abgeleiteteQuelle(const DruckDatenquelle& q, bool ankuendigen, bool& gefunden)
{
    // An unset recordset means no query could be built, because the link value was missing;
    // datenquellenAktualisieren answers it with the announcement query, so the names get empty
    // values.
    gefunden = false;
    const QString& n = q.Name;
    const QVariant link = q.Feld.isEmpty() ? QVariant() : feldWert(klon_, q.Feld);
    const auto mitZeile = [&](dao::Recordset rs) {
        gefunden = !rs.Eof();
        return rs;
    };
    // The employee's account sums for the payroll year; on a pay slip only up to the slip's month,
    // as on Abrechnungsmonat 4, which sums months 0 to 4.
    if (n == QLatin1String("Lohnkonto")) {
        const QString sql = LohnkontoSummenSql(m_);
        if (ankuendigen)
            return oeffnen(sql + QStringLiteral(" WHERE PersonalNr = Null"));
        if (link.isNull())
            return {};
        if (k_.DruckAbrechnung)
            return mitZeile(oeffnen(sql + QStringLiteral(" WHERE PersonalNr = ? AND Jahr = ? AND Monat <= ?"),
                                    {link, m_.AbrJahr, feldWert(klon_, QStringLiteral("Abrechnungsmonat"))}));
        return mitZeile(oeffnen(sql + QStringLiteral(" WHERE PersonalNr = ? AND Jahr = ?"), {link, m_.AbrJahr}));
    }
    if (n == QLatin1String("Urlaubstage")) {
        if (ankuendigen)
            return m_.MandantDB()->OpenRecordset(QStringLiteral("Jahreswerte"), dao::dbOpenTable, dao::dbReadOnly);
        dao::Recordset rs = m_.GlobaleRecordsets(data::Mandant::TabJahreswerte)->Clone();
        // Without a link the clone is returned with gefunden false, so its names get empty values.
        if (link.isNull())
            return rs;
        // The seek on the primary key uses the employee and the payroll year together.
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        rs.Seek(QStringLiteral("="), link, m_.AbrJahr);
        gefunden = !rs.NoMatch();
        return rs;
    }
    // The employment period of the year and the last month with child benefit, both taken from the
    // pay runs.
    if (n == QLatin1String("LStKarte")) {
        if (ankuendigen)
            return oeffnen(QStringLiteral("SELECT Von AS BeschäftigtVon, Bis AS BeschäftigtBis, 0 AS LetzterKindergeldMonat "
                                          "FROM Lohnjournal WHERE PersonalNr = Null"));
        if (link.isNull())
            return {};
        return mitZeile(oeffnen(QStringLiteral("SELECT MIN(Von) AS BeschäftigtVon, MAX(Bis) AS BeschäftigtBis, "
                                               "(SELECT MAX(Abrechnungsmonat) FROM Lohnjournal WHERE Kindergeld > 0 AND PersonalNr = ? "
                                               "AND Abrechnungsjahr = ?) AS LetzterKindergeldMonat "
                                               "FROM Lohnjournal WHERE PersonalNr = ? AND Abrechnungsjahr = ?"),
                                {link, m_.AbrJahr, link, m_.AbrJahr}));
    }
    if (n == QLatin1String("Erstattungen")) {
        if (ankuendigen)
            return oeffnen(QStringLiteral("SELECT * FROM KKErstattungen WHERE KKNr = Null"));
        // The refunds of the record's fund for the payroll year and the month DruckKKMonat.
        const QVariant nr = feldWert(klon_, QStringLiteral("Nr"));
        if (nr.isNull())
            return {};
        return mitZeile(oeffnen(QStringLiteral("SELECT * FROM KKErstattungen WHERE KKNr = ? AND Jahr = ? AND Monat = ?"),
                                {nr, m_.AbrJahr, k_.DruckKKMonat}));
    }
    if (n == QLatin1String("Bank")) {
        if (ankuendigen)
            return oeffnen(QStringLiteral("SELECT * FROM Banken WHERE Nr = Null"));
        const QVariant nr = feldWert(klon_, QStringLiteral("PersonalNr"));
        // Only pay slips look up the employee's bank, through his Personal row.
        if (!k_.DruckAbrechnung || nr.isNull())
            return {};
        return mitZeile(oeffnen(QStringLiteral("SELECT * FROM Banken WHERE Nr = (SELECT BankNr FROM Personal WHERE Nr = ?)"), {nr}));
    }
    if (n == QLatin1String("SVMeldeportal")) {
        if (ankuendigen)
            return oeffnen(QStringLiteral("SELECT * FROM SVMeldeportal WHERE PersonalNr = Null"));
        const QVariant nr = feldWert(klon_, QStringLiteral("PersonalNr"));
        // Year and month come from the record itself, not from the client.
        const QVariant jahr = feldWert(klon_, QStringLiteral("Abrechnungsjahr"));
        const QVariant monat = feldWert(klon_, QStringLiteral("Abrechnungsmonat"));
        if (nr.isNull() || jahr.isNull() || monat.isNull())
            return {};
        return mitZeile(oeffnen(QStringLiteral("SELECT * FROM SVMeldeportal WHERE PersonalNr = ? AND Jahr = ? AND Monat = ?"),
                                {nr, jahr, monat}));
    }
    // A name no branch knows gives an unset recordset.
    return {};
}

// Passes the fields of one source; in the print phase only the used ones, empty when no row was
// found. Returns whether the report uses any of them.
// Passes the fields of one source; in the print phase only the used ones, empty when no row was
// found. Returns whether the report uses any of them.
bool Lauf::datenquelleUebergeben(std::size_t nr, const DruckDatenquelle& q, dao::Recordset& rs, bool gefunden, bool tabelle)
{
    // With no recordset nothing is passed. The print phase keeps the earlier answer; the
    // definition phase keeps the source.
    if (!rs.istGesetzt())
        return phase_ == Phase::Druck ? q.Benutzt : true;
    const dao::Fields felder = rs.Fields();
    const auto name = [&](const dao::Field& f) { return q.Name + QLatin1Char('.') + (tabelle ? f.SourceField() : f.Name()); };
    if (phase_ == Phase::Definition) {
        for (int i = 0; i < felder.Count(); ++i) {
            try {
                const dao::Field f = felder[i];
                const QString n = name(f);
                const long typ = BerichtTyp(f.Type());
                // A computed column (MIN(Von) AS ...) has no table type of its own: the query that
                // announces a derived source names the same column plainly, so its type holds.
                angekuendigt_[n] = typ;
                if (typ != 0 && typ != LL_DRAWING_HANDLE)
                    definieren(n, beispiel(typ, f.Name()), typ, feldModus_);
            } catch (const basis::Fehler&) {
            }
        }
        return true;
    }
    auto it = quellenBenutzt_.find(nr);
    if (it == quellenBenutzt_.end()) {
        std::vector<BenutztesFeld> b;
        for (int i = 0; i < felder.Count(); ++i) {
            try {
                const dao::Field f = felder[i];
                const QString n = name(f);
                long typ = BerichtTyp(f.Type());
                // For a derived source the announced type wins over the type of the computed
                // column.
                if (!tabelle)
                    typ = angekuendigt_.value(n, typ);
                if (benutzt(n, feldModus_))
                    b.push_back({i, n, typ});
            } catch (const basis::Fehler&) {
            }
        }
        // Cached by source number, so the used-name checks run only once per print.
        it = quellenBenutzt_.emplace(nr, std::move(b)).first;
    }
    for (const BenutztesFeld& b : it->second) {
        if (b.typ == 0 || b.typ == LL_DRAWING_HANDLE || b.index >= felder.Count())
            continue;   // counts as used, is not passed
        try {
            definieren(b.name, gefunden ? WertText(felder[b.index].Value(), b.typ) : leerWert(b.typ), b.typ, feldModus_);
        } catch (const basis::Fehler&) {
        }
    }
    // A source with no used names turns unused and is skipped for all later records.
    return !it->second.empty();
}

void Lauf::datenquellenDefinieren()
{
    // Every source starts as used. A global source announces its table's clone and a derived one
    // its query without rows; an error leaves the source used but undeclared.
    for (std::size_t i = 1; i < k_.DruckDatenquellen.size(); ++i) {
        DruckDatenquelle& q = k_.DruckDatenquellen[i];
        q.Benutzt = true;
        try {
            bool gefunden = false;
            dao::Recordset rs = q.Quelle >= 0 ? m_.GlobaleRecordsets(q.Quelle)->Clone() : abgeleiteteQuelle(q, true, gefunden);
            datenquelleUebergeben(i, q, rs, false, q.Quelle >= 0);
        } catch (const basis::Fehler&) {
        }
    }
}

void Lauf::datenquellenAktualisieren()
{
    for (std::size_t i = 1; i < k_.DruckDatenquellen.size(); ++i) {
        DruckDatenquelle& q = k_.DruckDatenquellen[i];
        if (!q.Benutzt)
            continue;
        bool gefunden = false;
        dao::Recordset rs;
        try {
            if (q.Quelle >= 0) {
                rs = m_.GlobaleRecordsets(q.Quelle)->Clone();
                QVariant schluessel;
                // With DruckSVMeldungOption the fund table is sought by DruckSVMeldungWert instead
                // of the record's link; a value below 1 gives no key and so no fund.
                if (k_.DruckSVMeldungOption && q.Quelle == data::Mandant::TabKrankenkassen)
                    schluessel = k_.DruckSVMeldungWert >= 1 ? QVariant(static_cast<qlonglong>(k_.DruckSVMeldungWert)) : QVariant();
                else
                    schluessel = feldWert(klon_, q.Feld);
                // A Null key leaves the clone unsought and gefunden false.
                if (!schluessel.isNull()) {
                    rs.SetIndex(QStringLiteral("PrimaryKey"));
                    rs.Seek(QStringLiteral("="), schluessel);
                    gefunden = !rs.NoMatch();
                }
            } else {
                rs = abgeleiteteQuelle(q, false, gefunden);
            }
        } catch (const basis::Fehler&) {
            gefunden = false;
        }
        if (!rs.istGesetzt()) {
            // No query could be built (an empty link): the source's used names get empty values,
            // never those of another record.
            try {
                bool egal = false;
                rs = q.Quelle >= 0 ? m_.GlobaleRecordsets(q.Quelle)->Clone() : abgeleiteteQuelle(q, true, egal);
            } catch (const basis::Fehler&) {
            }
            gefunden = false;
        }
        // The answer decides whether the next record still updates this source.
        q.Benutzt = datenquelleUebergeben(i, q, rs, gefunden, q.Quelle >= 0);
    }
}

void Lauf::unterlisteUebergeben(bool gefunden, int monat)
{
    if (unterliste_.istGesetzt()) {
        const dao::Fields felder = unterliste_.Fields();
        // On the payroll account print the names are "Lohnkonto.<column>" with the sums option and
        // "<table>.<column>" without it; every other sub-list uses table and source field.
        const auto name = [&](const dao::Field& f) {
            if (k_.DruckLohnkonto)
                return k_.DruckLohnkontoOption ? QStringLiteral("Lohnkonto.") + f.Name() : f.SourceTable() + QLatin1Char('.') + f.Name();
            return f.SourceTable() + QLatin1Char('.') + f.SourceField();
        };
        if (phase_ == Phase::Definition) {
            for (int i = 0; i < felder.Count(); ++i) {
                try {
                    const dao::Field f = felder[i];
                    const long typ = BerichtTyp(f.Type());
                    if (typ != 0 && typ != LL_DRAWING_HANDLE)
                        job_.DefineFieldExt(name(f), beispiel(typ, f.Name()), typ);
                } catch (const basis::Fehler&) {
                }
            }
        } else {
            if (!unterBenutzt_) {
                unterBenutzt_.emplace();
                for (int i = 0; i < felder.Count(); ++i) {
                    try {
                        const dao::Field f = felder[i];
                        const long typ = BerichtTyp(f.Type());
                        const QString n = name(f);
                        // Only used, passable columns are collected, once for the whole print.
                        if (typ != 0 && typ != LL_DRAWING_HANDLE && job_.PrintIsFieldUsed(n) == 1)
                            unterBenutzt_->push_back({i, n, typ});
                    } catch (const basis::Fehler&) {
                    }
                }
            }
            // Values are empty when the month had no row or the list is past its end.
            const bool zeile = gefunden && !unterliste_.Eof();
            for (const BenutztesFeld& b : *unterBenutzt_) {
                try {
                    job_.DefineFieldExt(b.name, zeile && b.index < felder.Count() ? WertText(felder[b.index].Value(), b.typ) : leerWert(b.typ), b.typ);
                } catch (const basis::Fehler&) {
                }
            }
        }
    }
    // The month columns of the payroll account: month 0 is the carry-forward "Vortrag", and 1 to
    // 12 are month names. The definition phase shows December.
    if (k_.DruckLohnkonto) {
        const bool def = phase_ == Phase::Definition;
        job_.DefineFieldExt(QStringLiteral("Lohnkonto.Ausgabe.MonatNr"), def ? QStringLiteral("12") : QString::number(monat), LL_NUMERIC);
        job_.DefineFieldExt(QStringLiteral("Lohnkonto.Ausgabe.MonatNameLang"),
                            def ? QStringLiteral("Dezember") : monat <= 0 ? QStringLiteral("Vortrag") : hilfen::Monatsname(monat, true), LL_TEXT);
        job_.DefineFieldExt(QStringLiteral("Lohnkonto.Ausgabe.MonatNameKurz"),
                            def ? QStringLiteral("Dez") : monat <= 0 ? QStringLiteral("Vor") : hilfen::Monatsname(monat, false), LL_TEXT);
    }
    // Declares the state variables for pay slips and single fund statements before the job starts.
    if (phase_ == Phase::Definition && (k_.DruckAbrechnung || k_.DruckKKEinzeln))
        zustandsVariablen(QStringLiteral("T"), QStringLiteral("F"), 1);
}

void Lauf::tabellenspaltenUebergeben(int zeile)
{
    // Maps the grid's column codes to report types; a column with any other code is left out.
    for (std::size_t c = 0; c < fenster_.Spalten.size(); ++c) {
        const auto& s = fenster_.Spalten[c];
        long typ = 0;
        switch (s.DataType) {
        case 8: typ = LL_TEXT; break;
        case 2: case 3: case 4: case 5: case 6: typ = LL_NUMERIC; break;
        case 7: typ = LL_DATE_OLE; break;
        case 11: typ = LL_BOOLEAN; break;
        default: continue;
        }
        const QString name = QStringLiteral("LStTabelle.") + s.Name;
        // Row -1 of the definition phase only declares samples.
        if (phase_ == Phase::Definition) {
            job_.DefineFieldExt(name, beispiel(typ, name), typ);
            continue;
        }
        // Without a cell callback each column gets its empty value.
        const QVariant w = fenster_.Zelle ? fenster_.Zelle(zeile, static_cast<int>(c)) : QVariant();
        job_.DefineFieldExt(name, WertText(w, typ), typ);
    }
}

// The record's sub-list (step 22.5), by the first flag that applies.
int Lauf::unterlisteDrucken()
{
    int r = bericht::LL_OK;
    // Pay slips print the run's wage lines and single statements the month's runs of the fund.
    // AusgabeBeginn turns F for the sub-list rows, and AusgabeEnde turns T only before the
    // closing.
    if (k_.DruckAbrechnung || k_.DruckKKEinzeln) {
        job_.DefineVariableExt(QStringLiteral("Allgemeines.AusgabeBeginn"), QStringLiteral("F"), LL_BOOLEAN);
        try {
            if (k_.DruckAbrechnung) {
                const QVariant lfd = feldWert(klon_, QStringLiteral("LfdNr"));
                // A record without LfdNr gets no wage lines but still closes its sub-list.
                unterliste_ = lfd.isNull() ? dao::Recordset()
                                           : oeffnen(QStringLiteral("SELECT * FROM Lohnzeilen WHERE JournalLfdNr = ? ORDER BY Zeile"), {lfd});
            } else {
                // The runs as the statement sums count them: a Null amount is 0, and the levies of
                // a run without a levy fund belong to the client's fund.
                const QVariant nr = feldWert(klon_, QStringLiteral("Nr"));
                // A run counts when it has no mini-job gross, or a zero one with a non-zero Brutto
                // SV plus KuGFiktivEntgelt. It belongs to the fund by KrankenkassenNr or by its
                // levies: a run with Umlage1 5 and no UmlagenKKNr goes to the fund whose Nr equals
                // FirmenKrankenkasseNr.
                unterliste_ = nr.isNull()
                                  ? dao::Recordset()
                                  : oeffnen(QStringLiteral("SELECT Lohnjournal.*, Personal.* FROM Lohnjournal INNER JOIN Personal ON "
                                                           "Lohnjournal.PersonalNr = Personal.Nr WHERE Abrechnungsjahr = ? AND "
                                                           "Abrechnungsmonat = ? AND IIf(IsNull([Minijob GesamtBrutto]), True, "
                                                           "[Minijob GesamtBrutto] = 0 And (IIf(IsNull([Brutto SV]), 0, [Brutto SV]) + "
                                                           "IIf(IsNull([KuGFiktivEntgelt]), 0, [KuGFiktivEntgelt])) <> 0) AND "
                                                           "(KrankenkassenNr = ? OR ((Lohnjournal.Umlage1 <> 0 OR Lohnjournal.Umlage2 <> 0) "
                                                           "AND IIf(IsNull(Lohnjournal.UmlagenKKNr) OR Lohnjournal.UmlagenKKNr < 1, ?, "
                                                           "Lohnjournal.UmlagenKKNr) = ?)) ORDER BY PersonalNr"),
                                            {m_.AbrJahr, k_.DruckKKMonat, nr, static_cast<qlonglong>(m_.FirmenKrankenkasseNr), nr});
            }
        } catch (const basis::Fehler&) {
            unterliste_ = {};
        }
        if (unterliste_.istGesetzt()) {
            // Each row is passed and printed with the page counter. A user abort returns at once,
            // and any other result stops the rows.
            while (!unterliste_.Eof() && r == bericht::LL_OK) {
                unterlisteUebergeben(true, 0);
                r = zeileDrucken(true);
                if (r == bericht::LL_ERR_USER_ABORTED)
                    return r;
                unterliste_.MoveNext();
            }
        }
        if (r != bericht::LL_OK)
            return r;
        job_.DefineVariableExt(QStringLiteral("Allgemeines.AusgabeEnde"), QStringLiteral("T"), LL_BOOLEAN);
        // The sub-list is closed, then the object states are reset so that the next record starts
        // anew; the reset's result is returned.
        r = unterlisteAbschliessen();
        if (r != bericht::LL_OK)
            return r;
        return job_.PrintResetObjectStates();
    }
    if (k_.DruckLohnkonto) {
        const QVariant nr = feldWert(klon_, QStringLiteral("Nr"));
        // Thirteen rows per employee: month 0 and months 1 to 12, each from a query for one row. A
        // month without a row prints empty values.
        for (int monat = 0; monat <= 12 && r == bericht::LL_OK; ++monat) {
            bool gefunden = false;
            try {
                // With the sums option the query covers every employee of that year and month, not
                // only the record's employee.
                if (k_.DruckLohnkontoOption)
                    unterliste_ = oeffnen(LohnkontoSummenSql(m_) + QStringLiteral(" WHERE Jahr = ? AND Monat = ?"), {lohnkontoJahr(), monat});
                else
                    unterliste_ = oeffnen(QStringLiteral("SELECT * FROM Lohnkonto WHERE PersonalNr = ? AND Jahr = ? AND Monat = ?"),
                                          {nr, lohnkontoJahr(), monat});
                gefunden = !unterliste_.Eof();
            } catch (const basis::Fehler&) {
                gefunden = false;
            }
            unterlisteUebergeben(gefunden, monat);
            r = zeileDrucken(false);
        }
        return r;
    }
    if (k_.DruckLStTabelle) {
        // Without a row-count callback the grid prints no rows.
        const int zeilen = fenster_.Zeilen ? fenster_.Zeilen() : 0;
        for (int z = 0; z < zeilen && r == bericht::LL_OK; ++z) {
            tabellenspaltenUebergeben(z);
            r = zeileDrucken(false);
        }
        return r;
    }
    return r;
}

void Lauf::ausfuehren(dao::Recordset& Daten, int ProjektTyp, bool NurMarkierte, const std::vector<dao::Bookmark>& Lesezeichen,
                      bool Entwerfen, const QString& Projektdatei, int Ziel, std::vector<DruckVariable>& Variablen, int& Kopienzahl)
{
    m_.umgebung().Hilfe(QStringLiteral("Ausgabe..."));
    // Lets the notification and certificate helpers read and fill the caller's variables.
    variablen_ = &Variablen;
    // Cleared first, so an early return leaves nothing of a previous run behind.
    letzterDruck_ = {};
    // A layout may show files of the report folder and the data folder (the PDF of a return).
    job_.erlaubeOrdner(k_.ReportPfad);
    job_.erlaubeOrdner(m_.DatenPfad);
    // A plain list report runs in field mode. With DruckAbrechnung each record is passed as
    // variables with its sub-list, and the payroll account and tax table prints pass their rows as
    // sub-list fields.
    feldModus_ = ProjektTyp == bericht::LL_PROJECT_LIST
                 && !(k_.DruckAbrechnung || k_.DruckLohnkonto || k_.DruckLStTabelle || (k_.DruckKKAbrechnung && k_.DruckKKEinzeln));
    int ziel = Ziel;
    bool gestartet = false;
    int ergebnis = bericht::LL_OK;
    // beendet is true only for a normal end in which neither the loop's result nor PrintEnd is
    // negative.
    const auto ende = [&](bool normal) {
        // Steps 28/30: end the job; show the preview of a finished job, delete that of an aborted one.
        if (gestartet) {
            const int e = job_.PrintEnd(0);
            letzterDruck_.beendet = normal && ergebnis >= 0 && e >= 0;
            letzterDruck_.ziel = ziel;
            if (normal && ziel == bericht::ZielVorschau && ergebnis >= 0 && e != bericht::LL_ERR_USER_ABORTED) {
                QCoreApplication::processEvents();
                job_.PreviewDisplay(Projektdatei, fenster_.Caption);
                job_.PreviewDeleteFiles(Projektdatei);
            } else if (ziel == bericht::ZielVorschau) {
                job_.PreviewDeleteFiles(Projektdatei);
            }
        }
        // Releases the records and the sub-list on every path.
        klon_ = {};
        unterliste_ = {};
    };

    QString pfad = Projektdatei;
    if (pfad.isEmpty()) {
        // With no file given, the file dialog starts in the report folder with a wildcard for the
        // extension the job reports for the project type.
        pfad = k_.ReportPfad + QStringLiteral("*.") + job_.GetOptionString(ProjektTyp == 1 ? 0 : ProjektTyp == 2 ? 6 : 3);
        if (job_.SelectFileDlgTitleEx(QStringLiteral("Reportdatei wählen [") + fenster_.Caption + QLatin1Char(']'), ProjektTyp + 0x8000, pfad)
            == bericht::LL_ERR_USER_ABORTED)
            return ende(false);
    }
    try {
        // If the clone fails, the run goes on with no records.
        klon_ = Daten.Clone();
    } catch (const basis::Fehler&) {
        klon_ = {};
    }
    // Each column that comes from a table is offered as a sort order under its own name; computed
    // columns are not.
    if (!k_.OhneSortierung && ProjektTyp == bericht::LL_PROJECT_LIST && klon_.istGesetzt()) {
        job_.DefineSortOrderStart();
        const dao::Fields felder = klon_.Fields();
        for (int i = 0; i < felder.Count(); ++i)
            if (!felder[i].SourceTable().trimmed().isEmpty())
                job_.DefineSortOrder(felder[i].Name(), felder[i].Name());
    }
    // Declaration order: client, caller's variables, related sources, then the first record's
    // columns, all before the job starts.
    job_.DefineFieldStart();
    job_.DefineVariableStart();
    mandantenUebergeben();
    variablenDefinieren(Variablen);
    datenquellenDefinieren();
    phase_ = Phase::Definition;
    if (klon_.istGesetzt()) {
        try {
            // Here the first row only gives the columns their types; the values passed are
            // samples.
            if (!klon_.Eof() || klon_.RecordCount() > 0)
                klon_.MoveFirst();
        } catch (const basis::Fehler&) {
        }
        datensatzUebergeben();
    }
    // Declares the sub-list's columns from a query that matches no row, or from the table itself
    // for the plain payroll account, with the samples of month 12.
    const auto ankuendigen = [&](const QString& sql) {
        try {
            unterliste_ = sql == QLatin1String("Lohnkonto") ? m_.MandantDB()->OpenRecordset(sql, dao::dbOpenTable, dao::dbReadOnly) : oeffnen(sql);
        } catch (const basis::Fehler&) {
            unterliste_ = {};
        }
        unterlisteUebergeben(false, 12);
    };
    if (k_.DruckLohnkonto)
        ankuendigen(k_.DruckLohnkontoOption ? LohnkontoSummenSql(m_) + QStringLiteral(" WHERE PersonalNr = Null") : QStringLiteral("Lohnkonto"));
    if (k_.DruckAbrechnung)
        ankuendigen(QStringLiteral("SELECT * FROM Lohnzeilen WHERE JournalLfdNr = Null ORDER BY Zeile"));
    if (k_.DruckKKEinzeln)
        ankuendigen(QStringLiteral("SELECT Lohnjournal.*, Personal.* FROM Lohnjournal INNER JOIN Personal ON "
                                   "Lohnjournal.PersonalNr = Personal.Nr WHERE Lohnjournal.PersonalNr = Null"));
    if (k_.DruckLStTabelle)
        tabellenspaltenUebergeben(-1);

    // Start and designer.
    int start = job_.PrintWithBoxStart(ProjektTyp, pfad, 0x800, 0, QStringLiteral("Reportausgabe"));
    gestartet = start == bericht::LL_OK;
    // The designer opens when the caller asks for it or when the project file is missing.
    if (Entwerfen || start == bericht::LL_ERR_NO_PROJECT) {
        job_.DefineLayout(fenster_.Caption, ProjektTyp, pfad);
        if (Entwerfen)
            return ende(false);
        // The job could not start on a missing file: start it again on what the designer made.
        start = job_.PrintWithBoxStart(ProjektTyp, pfad, 0x800, 0, QStringLiteral("Reportausgabe"));
        gestartet = start == bericht::LL_OK;
    }
    // A job that still did not start shows its error and ends the run.
    if (!gestartet) {
        ergebnis = start;
        dialoge::MsgBox(Fehlerpraefix + fehlerText(start), dialoge::vbNurOK, QString());
        return ende(false);
    }

    // Target and copies.
    const bool manuell = frame::programm().opt.DruckKopienManuell;
    // The program repeats copies only with the manual-copies option and only when the printer
    // cannot make them: three copies on such a printer give three passes of the record loop, while
    // a printer that can copy gets 0 here.
    int wiederholung = manuell ? Kopienzahl : 0;
    if (Ziel != 0) {
        ziel = Ziel;
        job_.PrintSetOption(bericht::LL_PRNOPT_TARGET, ziel);
        if (Kopienzahl > 1 && ziel == bericht::ZielDrucker) {
            job_.PrintSetOption(bericht::LL_PRNOPT_COPIES, Kopienzahl);
            if (job_.PrintGetOption(bericht::LL_PRNOPT_PRINTER_CANCOPY) == 0)
                job_.PrintSetOption(bericht::LL_PRNOPT_COPIES, 1);
            else
                wiederholung = 0;
        }
    } else {
        if (job_.PrintOptionsDialogTitle(QStringLiteral("Ausgabeeinstellungen"), QStringLiteral("Datenquelle: ") + fenster_.Caption)
            == bericht::LL_ERR_USER_ABORTED)
            return ende(false);
        // After the dialog the chosen target decides; for a printer the dialog's copy count is
        // written back to the caller's Kopienzahl.
        ziel = static_cast<int>(job_.PrintGetOption(bericht::LL_PRNOPT_TARGET));
        if (ziel == bericht::ZielDrucker) {
            Kopienzahl = static_cast<int>(job_.PrintGetOption(bericht::LL_PRNOPT_COPIES));
            job_.PrintSetOption(bericht::LL_PRNOPT_COPIES, Kopienzahl);
            if (job_.PrintGetOption(bericht::LL_PRNOPT_PRINTER_CANCOPY) == 0)
                job_.PrintSetOption(bericht::LL_PRNOPT_COPIES, 1);
            else
                wiederholung = 0;
        }
    }
    // Repetition is for the printer only.
    if (ziel != bericht::ZielDrucker || !manuell)
        wiederholung = 0;

    // The user's sort order: a sorted copy of the records, by a field name of the records only.
    if (!k_.OhneSortierung && ProjektTyp == bericht::LL_PROJECT_LIST && klon_.istGesetzt()) {
        // The sort must be exactly one column name of the records. Anything else, or a name with
        // ']', raises error 3265, which shows a message and ends the run.
        const QString sortierung = job_.PrintGetSortOrder().trimmed();
        if (!sortierung.isEmpty()) {
            try {
                if (!klon_.Fields().enthaelt(sortierung) || sortierung.contains(QLatin1Char(']')))
                    throw basis::Fehler(3265, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
                // A table is queried by its bracketed name and any other recordset by its Name in
                // parentheses, as a subquery.
                const QString quelle = klon_.Type() == dao::dbOpenTable ? QStringLiteral("[") + klon_.Name() + QLatin1Char(']')
                                                                        : QStringLiteral("(") + klon_.Name() + QLatin1Char(')');
                klon_ = oeffnen(QStringLiteral("SELECT * FROM %1 ORDER BY [%2]").arg(quelle, sortierung));
            } catch (const basis::Fehler& f) {
                dialoge::MsgBox(QStringLiteral("Fehler beim Neusortieren der Daten!\r\rNr: %1\rBeschreibung: %2").arg(f.nummer()).arg(f.beschreibung()),
                                dialoge::vbNurOK, QString());
                return ende(false);
            }
        }
    }

    // The record loop, once per copy the printer cannot make.
    const long letzteSeite = job_.PrintGetOption(bericht::LL_PRNOPT_LASTPAGE);
    for (int kopie = 1;; ++kopie) {
        long index = 1;
        long anzahl = 0;
        bool amEnde = !klon_.istGesetzt();
        try {
            if (NurMarkierte) {
                // Bookmark element 0 is unused, so the count is the list's size minus one.
                anzahl = static_cast<long>(Lesezeichen.size()) - 1;
                amEnde = anzahl < 1;
                if (!amEnde)
                    klon_.SetBookmark(Lesezeichen[1]);
            } else if (!amEnde) {
                // A RecordCount of 0 is checked by moving to the first row; otherwise MoveLast
                // makes RecordCount the full count before the loop goes back to the first row.
                amEnde = klon_.RecordCount() == 0 && (klon_.MoveFirst(), klon_.Eof());
                if (!amEnde) {
                    klon_.MoveLast();
                    anzahl = klon_.RecordCount();
                    klon_.MoveFirst();
                }
            }
        } catch (const basis::Fehler&) {
            amEnde = true;
        }
        gitterZeile_ = 0;
        phase_ = Phase::Druck;
        const QString boxText = QStringLiteral("Datenquelle: ") + fenster_.Caption + QStringLiteral("\r\rAnzahl Datensätze: ") + QString::number(anzahl);
        if (!amEnde && job_.PrintGetCurrentPage() <= letzteSeite) {
            // In field mode one Print is made before the first row, repeated while it answers
            // LL_WRN_REPEAT_DATA.
            if (feldModus_) {
                do
                    ergebnis = job_.Print();
                while (ergebnis == bericht::LL_WRN_REPEAT_DATA);
                if (ergebnis == bericht::LL_ERR_USER_ABORTED)
                    return ende(false);
            }
            // Stops at the end of the records, on any result other than LL_OK, or past the last
            // page.
            while (!amEnde && ergebnis == bericht::LL_OK && job_.PrintGetCurrentPage() <= letzteSeite) {
                if (k_.DruckAbrechnung || k_.DruckKKEinzeln) {
                    // Pay slips and single statements reset the sums @Summe01 to @Summe30 and the
                    // page counter for each record.
                    for (int s = 1; s <= 30; ++s)
                        job_.DefineSumVariable(QStringLiteral("@Summe%1").arg(s, 2, 10, QLatin1Char('0')), QStringLiteral("0"));
                    seite_ = 1;
                    zustandsVariablen(QStringLiteral("T"), QStringLiteral("F"), seite_);
                }
                datensatzUebergeben();
                // Percent of records done, rounded half to even: record 3 of 8 gives 37.5, shown
                // as 38. The max guards against a count of 0.
                ergebnis = job_.PrintSetBoxText(boxText, static_cast<int>(basis::RundeHalbGerade(index * 100.0 / std::max(1L, anzahl))));
                if (ergebnis == bericht::LL_ERR_USER_ABORTED)
                    return ende(false);
                do {
                    if (feldModus_) {
                        ergebnis = job_.PrintFields();
                        while (ergebnis == bericht::LL_WRN_REPEAT_DATA) {
                            ergebnis = job_.Print();
                            if (ergebnis == bericht::LL_OK)
                                ergebnis = job_.PrintFields();
                        }
                    } else {
                        ergebnis = job_.Print();
                    }
                } while (ergebnis == bericht::LL_WRN_REPEAT_DATA);
                if (ergebnis == bericht::LL_ERR_USER_ABORTED)
                    return ende(false);
                // The sub-list prints only after the record itself printed without error.
                if (ergebnis == bericht::LL_OK)
                    ergebnis = unterlisteDrucken();
                if (ergebnis == bericht::LL_ERR_USER_ABORTED)
                    return ende(false);
                if (ergebnis != bericht::LL_OK)
                    break;
                // The printed numbers are collected once, in the first copy.
                if (kopie == 1)
                    letzterDruck_.gedruckteNr.push_back(feldWert(klon_, QStringLiteral("Nr")));
                ++index;
                try {
                    if (!NurMarkierte) {
                        klon_.MoveNext();
                        amEnde = klon_.Eof();
                    } else if (index > anzahl) {
                        amEnde = true;
                    } else {
                        klon_.SetBookmark(Lesezeichen[static_cast<std::size_t>(index)]);
                    }
                } catch (const basis::Fehler&) {
                    amEnde = true;
                }
            }
            // Any negative result is reported, with the job's device error text where it has one.
            if (ergebnis < 0)
                dialoge::MsgBox(Fehlerpraefix + fehlerText(ergebnis, job_.geraeteFehlerText()), dialoge::vbNurOK, QString());
        }
        // End of the table.
        if (k_.DruckLohnkonto || k_.DruckLStTabelle || (k_.DruckKKAbrechnung && k_.DruckKKEinzeln))
            feldModus_ = true;
        // The funds' breakdown ends each fund's table with its fund (sums, then the page); ending it
        // once more would repeat the last fund's head and sums on a page of their own.
        const bool jedeKasseBeendet = k_.DruckKKAbrechnung && k_.DruckKKEinzeln && index > 1;
        if (feldModus_ && ergebnis >= 0 && !jedeKasseBeendet) {
            ergebnis = job_.PrintFieldsEnd();
            while (ergebnis == bericht::LL_WRN_REPEAT_DATA) {
                ergebnis = job_.Print();
                if (ergebnis == bericht::LL_OK)
                    ergebnis = job_.PrintFieldsEnd();
            }
        }
        if (ergebnis == bericht::LL_ERR_USER_ABORTED)
            return ende(false);
        // Another pass follows only while program-made copies remain.
        if (ziel == bericht::ZielDrucker && wiederholung > 1 && kopie < wiederholung) {
            // Field mode is switched back, so the next pass again passes the records as variables.
            if (k_.DruckLohnkonto || k_.DruckLStTabelle || (k_.DruckKKAbrechnung && k_.DruckKKEinzeln))
                feldModus_ = false;
            job_.PrintResetObjectStates();
            continue;
        }
        break;
    }
    ende(true);
}

} // namespace

const DruckErgebnis& LetzterDruck() { return letzterDruck_; }

// Turns a job error number into message text. -11 and -12 prefer the cause the job gives, and
// unknown numbers are named.
QString fehlerText(int ergebnis, const QString& ursache)
{
    // The device errors name their real cause where the job knows it (no printer, folder missing).
    if (!ursache.isEmpty() && (ergebnis == -11 || ergebnis == -12))
        return ursache;
    switch (ergebnis) {
    case -4:
        return QStringLiteral("Sie sollten den Report im Designer aufrufen und auf\reventuelle Fehler überprüfen. Eventuell enthält der\r"
                              "Report Felder aus einer anderen Datenquelle oder ähnliches.");
    case -11: return QStringLiteral("Der Drucker konnte nicht angesprochen werden.\rSie sollten die Druckersteuerung überprüfen.");
    case -12:
        return QStringLiteral("Eventuell ist der Druckspooler voll oder es ist ein\rPapierstau aufgetreten oder ein allgemeiner Druckerfehler.");
    case -21:
        return QStringLiteral("Der Listen-Report enthält kein Listenobjekt und kann daher nicht\rausgegeben werden. Bitte prüfen Sie den Report im "
                              "Report-Designer.");
    case -24: return QStringLiteral("Die Reportdatei ist defekt oder hat ein falsches Format.");
    default: return QStringLiteral("Der Fehler Nummer: %1 ist aufgetreten!").arg(ergebnis);
    }
}

// A raised error ends a started job and shows the error's number. The print context is reset and
// the help line cleared on every path.
void ReportDrucken(data::Mandant& m, bericht::Job& job, dao::Recordset& Daten, int ProjektTyp, bool NurMarkierte,
                   const std::vector<dao::Bookmark>& Lesezeichen, bool Entwerfen, const QString& Projektdatei, int Ziel,
                   std::vector<DruckVariable>& Variablen, int& Kopienzahl, const DruckFenster& Fenster)
{
    {
        // The inner scope destroys the Lauf before the context it refers to is reset.
        Lauf lauf(m, job, Fenster);
        try {
            lauf.ausfuehren(Daten, ProjektTyp, NurMarkierte, Lesezeichen, Entwerfen, Projektdatei, Ziel, Variablen, Kopienzahl);
        } catch (const basis::Fehler& f) {
            if (job.gestartet())
                job.PrintEnd(0);
            letzterDruck_.beendet = false;
            dialoge::MsgBox(Fehlerpraefix + QStringLiteral("Der Fehler Nummer: %1 ist aufgetreten!").arg(f.nummer()), dialoge::vbNurOK, QString());
        }
    }
    kontext().LaufBeenden();
    m.umgebung().Hilfe(QString());
}

} // namespace druck

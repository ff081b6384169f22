/*
 * Handles bank master data: it checks a bank code (BLZ) as typed, finds a bank by its name,
 * proposes the next bank number, and checks and saves a new bank. NeueBankSpeichern runs
 * NeueBankPruefen first, shows any failure in a message box and reports the field at fault, then
 * adds the row through the client's shared bank recordset. A result of 0 means nothing was saved.
 * A bank number that cannot be read counts as 0.
 */
#include "stammdaten/Bank.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

namespace stammdaten {

namespace {

bool nurZiffern(const QString& s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A value that is null, blank or not numeric, or one whose conversion throws, gives 0, which
// NeueBankPruefen then rejects as a missing number.
double nummerAlsZahl(const QVariant& w)
{
    try {
        if (w.isNull() || !w.isValid())
            return 0;
        const QString t = w.toString().trimmed();
        if (t.isEmpty() || !basis::IsNumeric(w))
            return 0;
        return basis::CDbl(w);
    } catch (const basis::Fehler&) {
        return 0;
    }
}

} // namespace

QString BLZPruefen(const QVariant& blz)
{
    const QString roh = blz.isNull() ? QString() : blz.toString();
    const QString t = roh.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Die BLZ fehlt noch! Bitte ergänzen");
    // The length is checked on the trimmed text but the digits on the raw text, so " 12345678"
    // passes the length check and then fails on its leading blank.
    if (t.size() < 8)
        return QStringLiteral("Die BLZ ist unvollständig! Bitte auf 8 Ziffern ergänzen");
    // Characters 1 to 8 as entered, blanks around them included.
    for (int i = 0; i < 8; ++i) {
        const QChar c = i < roh.size() ? roh[i] : QChar(QLatin1Char(' '));
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("Die BLZ muß aus den Ziffern 0 bis 9 bestehen! Bitte korrigieren");
    }
    return {};
}

std::optional<ListenTreffer> BankSuchen(dao::Database& db, const QString& text)
{
    return ErsterTreffer(db, QStringLiteral("Banken"), QStringLiteral("Bezeichnung"), text);
}

long NeueBankVorschlag(data::Mandant& m)
{
    try {
        // If the next number cannot be converted, 1 is proposed instead.
        return basis::CLng(m.NaechsteNr(data::Mandant::TabBanken));
    } catch (const basis::Fehler&) {
        return 1;
    }
}

std::optional<NeueBankFehler> NeueBankPruefen(data::Mandant& m, const NeueBankEingabe& e)
{
    const double nr = nummerAlsZahl(e.nummer);
    // Written as !(nr > 0) so that a NaN is rejected along with zero and negative numbers.
    if (!(nr > 0))
        return NeueBankFehler{QStringLiteral("Bitte erst eine Bank-Nr angeben!"), NeueBankFeld::Nummer};
    const QString blz = e.blz.trimmed();
    if (blz.size() != 8 || !nurZiffern(blz))
        return NeueBankFehler{QStringLiteral("Die Bankleitzahl muß aus 8 Ziffern bestehen! Bitte korrigieren"),
                              NeueBankFeld::Bankleitzahl};
    dao::Database* db = m.MandantDB();
    // Without a client database the duplicate checks are skipped and the input counts as valid.
    if (!db)
        return std::nullopt;
    auto vorhanden = [db](const char* feld, const QVariant& wert) {
        try {
            dao::Recordset rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS Anzahl FROM Banken WHERE [%1] = ?").arg(QLatin1String(feld)),
                                                  dao::Parameter{wert}, dao::dbOpenSnapshot, dao::dbReadOnly);
            return rs["Anzahl"].alsLong() > 0;
        } catch (const basis::Fehler&) {
            // The lambda checks the named column for a row with the same value; the column name is
            // put into the SQL text, so only fixed names are passed.
            return false;   // a code that cannot be looked up counts as unique
        }
    };
    // The number is compared after the same CLng conversion used when it is saved.
    if (vorhanden("Nr", static_cast<qlonglong>(basis::CLng(nr))))
        return NeueBankFehler{QStringLiteral("Die Bank-Nr ist schon vorhanden! Bitte korrigieren!"), NeueBankFeld::Nummer};
    if (vorhanden("BLZ", blz))
        return NeueBankFehler{QStringLiteral("Die Bankleitzahl ist schon vorhanden! Bitte korrigieren!"), NeueBankFeld::Bankleitzahl};
    return std::nullopt;
}

long NeueBankSpeichern(data::Mandant& m, const NeueBankEingabe& e, NeueBankFeld* fehlerFeld)
{
    if (const auto f = NeueBankPruefen(m, e)) {
        dialoge::MsgBox(f->meldung, dialoge::vbNurOK);
        if (fehlerFeld)
            *fehlerFeld = f->feld;
        return 0;
    }
    dao::Recordset* banken = m.GlobaleRecordsets(data::Mandant::TabBanken);
    // If there is no bank recordset, the result is 0 and no message is shown.
    if (!banken)
        return 0;
    const long nr = basis::CLng(nummerAlsZahl(e.nummer));
    try {
        banken->AddNew();
        (*banken)["Nr"] = nr;
        (*banken)["Bezeichnung"] = e.bezeichnung;
        // The dialog takes eight characters, so the checked code is what was typed.
        (*banken)["BLZ"] = e.blz.trimmed();
        // BankBIC is written only when the table has that column.
        if (banken->Fields().enthaelt(QStringLiteral("BankBIC")))
            (*banken)["BankBIC"] = e.bic;
        banken->Update();
    } catch (const basis::Fehler& f) {
        try {
            banken->CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        // The caller must keep its bank field: the result is 0.
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f, true), dialoge::vbNurOK);
        return 0;
    }
    return nr;
}

} // namespace stammdaten

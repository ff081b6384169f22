/*
 * Hands a list of payroll payments to a bank program's database, in SEPA or DTA layout. The
 * database at pfad is attached under the schema zqbank. The list is read into Zahlung values, with
 * the employee and bank rows looked up, and months already handed over are asked about. Only then
 * does one write transaction add a Zahlungen row and a Verwendungszweck row per payment and record
 * the hand-over in the client settings. The counts in ZahlungsErgebnis report what was read,
 * skipped and written.
 */
#include "abschluss/ZahlungsExport.h"

#include "abschluss/BuchExport.h"
#include "abschluss/MonatsAbschluss.h"
#include "data/Mandant.h"
#include "plattform/basis/Currency.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/dao/Zuruecksetzen.h"

#include <set>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace abschluss {

namespace testhaken {
// Called after each written payment with its number counted from 1. A basis::Fehler raised there
// aborts the run and rolls back every payment.
std::function<void(int)> nachZahlung;
}

using basis::Currency;

QString BankFeld(bool sepa) { return sepa ? u"ZQSEPADatenbank"_s : u"ZQDTADatenbank"_s; }
QString AbsenderSchluessel(bool sepa) { return sepa ? u"ZQSEPAAbsender:"_s : u"ZQDTAAbsender:"_s; }
QString TextschluesselSchluessel(bool sepa) { return sepa ? u"ZQSEPATextschlüssel:"_s : u"ZQDTATextschlüssel:"_s; }

// An error reading the client row yields an empty path, and so does an empty field. Any other
// stored path goes through FremdPfad.
QString BankDatenbank(data::Mandant& m, bool sepa)
{
    try {
        const QString p = (*m.GlobaleRecordsets(data::Mandant::TabMandanten))[BankFeld(sepa)].alsText();
        return p.isEmpty() ? QString() : FremdPfad(m, p);
    } catch (const basis::Fehler&) {
        return {};
    }
}

QString UebergabeMonatSchluessel(bool sepa, bool festabzug, int jahr, int monat)
{
    // Example: SEPA, net-pay list, March 2024 gives ZQSEPAÜbergabeNetto202403, with the month
    // padded to two digits.
    return (sepa ? u"ZQSEPAÜbergabe"_s : u"ZQDTAÜbergabe"_s) + (festabzug ? u"Festabzug"_s : u"Netto"_s) + QString::number(jahr)
           + u"%1"_s.arg(monat, 2, 10, QLatin1Char('0'));
}

QString LohnVerwendungszweck(int monat, int jahr)
{
    return u"Lohn Gehalt "_s + hilfen::Monatsname(monat, false) + u" "_s + QString::number(jahr);
}

namespace {

const QString Schema = u"zqbank"_s;

// A field of the list by its name; a join may name it with or without its table.
dao::Wert feld(const dao::Recordset& rs, const QString& name)
{
    // Example: Festabzug.BankNr is looked up as written and then as BankNr. When neither is
    // present, ElementNichtGefunden is raised.
    const dao::Fields f = rs.Fields();
    if (f.enthaelt(name))
        return f[name].Value();
    const QString kurz = name.section(QLatin1Char('.'), -1);
    if (f.enthaelt(kurz))
        return f[kurz].Value();
    throw basis::Fehler(dao::fehler::ElementNichtGefunden, u"Element in dieser Auflistung nicht gefunden (%1)."_s.arg(name));
}

QString text(const dao::Wert& w) { return w.isNull() ? QString() : w.toString(); }

struct Zahlung {
    QString konto;      // IBAN (SEPA) or account number (DTA), not yet cut
    QString inhaber;
    QString bank;
    // Whether the bank row has a description; Bank is written only when it does.
    bool bankDa = false;
    QString bic;        // BIC or bank code
    Currency betrag;
    QString zweck;
    int jahr = 0;       // the pay month the payment belongs to; 0 when the list does not tell
    int monat = 0;
};

// The pay month of a list row: the net-pay list names it, the fixed-deduction list names the wage
// line's pay run.
std::pair<int, int> abrechnungsmonat(dao::Database& db, const dao::Recordset& rs)
{
    const dao::Fields f = rs.Fields();
    // A list that has both fields supplies them directly, and a null in either gives 0, 0.
    // Otherwise the run is found through JournalLfdNr, and a missing number or run also gives 0,
    // 0. A payment with month 0 is never asked about or recorded per month.
    if (f.enthaelt(u"Abrechnungsjahr"_s) && f.enthaelt(u"Abrechnungsmonat"_s)) {
        const dao::Wert j = f[u"Abrechnungsjahr"_s].Value();
        const dao::Wert mo = f[u"Abrechnungsmonat"_s].Value();
        return j.isNull() || mo.isNull() ? std::pair{0, 0} : std::pair{j.toInt(), mo.toInt()};
    }
    if (!f.enthaelt(u"JournalLfdNr"_s) || f[u"JournalLfdNr"_s].Value().isNull())
        return {0, 0};
    dao::Recordset lauf = db.OpenRecordset(u"SELECT Abrechnungsjahr, Abrechnungsmonat FROM Lohnjournal WHERE LfdNr = ?"_s,
                                           dao::Parameter{f[u"JournalLfdNr"_s].Value()}, dao::dbOpenSnapshot, dao::dbReadOnly);
    if (lauf.Eof())
        return {0, 0};
    return {static_cast<int>(lauf.Fields(0).alsLong()), static_cast<int>(lauf.Fields(1).alsLong())};
}

bool tabelleHatFeld(dao::Database& db, const QString& tab, const QString& name)
{
    // WHERE 0 = 1 returns no rows, only the field list of the attached table.
    dao::Recordset rs = db.OpenRecordset(u"SELECT * FROM %1.%2 WHERE 0 = 1"_s.arg(Schema, tab), dao::dbOpenSnapshot, dao::dbReadOnly);
    return rs.Fields().enthaelt(name);
}

QString fehlerText(const QString& programm, long nr, const QString& beschreibung)
{
    return u"Beim Export nach "_s + programm + u" ist ein Fehler aufgetreten!\r\rFehler: "_s + QString::number(nr) + u"\rBeschreibung: "_s
           + beschreibung;
}

} // namespace

ZahlungsErgebnis ZahlungenExportieren(data::Mandant& m, const dao::Recordset& liste, const QString& pfad, bool sepa,
                                      const QString& bankProgrammName, const ZahlungsAngaben& a,
                                      const std::function<void(int prozent)>& fortschritt)
{
    ZahlungsErgebnis e;
    data::MandantUmgebung& u = m.umgebung();
    dao::Database& db = *m.MandantDB();
    dao::Workspace& ws = m.Arbeitsbereich();
    const int tiefe = ws.TransaktionsTiefe();
    bool angehaengt = false;
    // Reads the counters at the moment it is called, so each exit reports the counts reached so
    // far. The positive-amount part appears only when such rows were skipped.
    const auto status = [&] {
        return u"Zahlungen: "_s + QString::number(e.zahlungen) + u" Export: "_s + QString::number(e.exportiert) + u" Bank fehlt: "_s
               + QString::number(e.bankFehlt)
               + (e.nichtPositiv > 0 ? u" Ohne positiven Betrag: "_s + QString::number(e.nichtPositiv) : QString());
    };
    u.Sanduhr(true);
    u.Hilfe(u"Bitte warten! Export wird durchgeführt..."_s);
    try {
        // Tells the final cleanup whether a Detach is owed.
        db.Attach(pfad, Schema);
        angehaengt = true;
        bool faelligDa = tabelleHatFeld(db, u"Zahlungen"_s, u"Fällig"_s);
        if (!faelligDa) {
            // Not part of the run's transaction; a refused column only means no due date is written.
            try {
                db.Execute(u"ALTER TABLE %1.Zahlungen ADD COLUMN [Fällig] DATETIME"_s.arg(Schema));
                faelligDa = true;
            } catch (const basis::Fehler&) {
            }
        }
        const bool waehrungDa = tabelleHatFeld(db, u"Zahlungen"_s, u"Währung"_s);
        // With the Euro setting on, a table without Währung cannot take the payments, so the run
        // stops before any payment is read or written.
        if (!waehrungDa && m.EuroAktiv) {
            dialoge::MsgBox(u"Im ZQ-DTA-Programm ist noch keine Euro-Erweiterung enthalten!\rEin Export ist daher nicht möglich."_s,
                            dialoge::vbNurOK);
            db.Detach(Schema);
            u.Sanduhr(false);
            u.Hilfe(QString());
            return e;
        }
        const bool zweck1Da = tabelleHatFeld(db, u"Zahlungen"_s, u"Verwendungszweck1"_s);
        // The list's own Verwendungszweck field marks it as the fixed-deduction list; without that
        // field it is the net-pay list.
        const bool festabzug = liste.Fields().enthaelt(u"Verwendungszweck"_s);

        // The payments first, so that payments already handed over can be asked about before anything
        // is locked or written.
        std::vector<Zahlung> zahlungen;
        dao::Recordset rs = liste.Clone();
        dao::Recordset& personal = *m.GlobaleRecordsets(data::Mandant::TabPersonal);
        dao::Recordset& banken = *m.GlobaleRecordsets(data::Mandant::TabBanken);
        if (rs.RecordCount() > 0) {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                // Every list row is counted, including one whose employee is not found. Such a row
                // is skipped without a counter of its own.
                ++e.zahlungen;
                const dao::Wert nr = feld(rs, festabzug ? u"Lohnjournal.PersonalNr"_s : u"PersonalNr"_s);
                personal.Seek(u"="_s, nr);
                if (personal.NoMatch())
                    continue;
                Zahlung z;
                dao::Wert bankNr;
                // The fixed-deduction list brings its own payee account, holder and purpose. The
                // net-pay list takes account and holder from the employee row and builds the
                // purpose from the pay month.
                if (festabzug) {
                    bankNr = feld(rs, u"Festabzug.BankNr"_s);
                    z.konto = text(feld(rs, sepa ? u"Festabzug.BankIBAN"_s : u"Festabzug.Konto-Nr"_s));
                    z.inhaber = text(feld(rs, u"Festabzug.KontoInhaber"_s));
                    z.betrag = dao::alsCurrency(feld(rs, u"Betrag"_s));
                    z.zweck = text(feld(rs, u"Verwendungszweck"_s)).left(27);
                } else {
                    bankNr = personal[u"BankNr"_s].Value();
                    z.konto = personal[sepa ? u"BankIBAN"_s : u"Konto-Nr"_s].alsText();
                    z.inhaber = personal[u"KontoInhaber"_s].alsText();
                    z.betrag = dao::alsCurrency(feld(rs, u"Auszahlungsbetrag"_s));
                    z.zweck = LohnVerwendungszweck(feld(rs, u"Abrechnungsmonat"_s).toInt(), feld(rs, u"Abrechnungsjahr"_s).toInt());
                }
                banken.Seek(u"="_s, bankNr);
                if (banken.NoMatch()) {
                    ++e.bankFehlt;
                    continue;
                }
                // A payment of nothing, or a negative one, is no transfer.
                if (z.betrag <= Currency()) {
                    ++e.nichtPositiv;
                    continue;
                }
                const dao::Field bez = banken[u"Bezeichnung"_s];
                z.bankDa = !bez.istNull();
                // Cuts each value to the bank format. DTA keeps 27 characters of bank and holder,
                // 8 of the bank code and 10 of the account. SEPA keeps 50 and 70 characters and
                // leaves IBAN and BIC whole.
                z.bank = bez.alsText().left(sepa ? 50 : 27);
                z.bic = sepa ? banken[u"BankBIC"_s].alsText() : banken[u"BLZ"_s].alsText().left(8);
                z.konto = sepa ? z.konto : z.konto.left(10);
                z.inhaber = z.inhaber.left(sepa ? 70 : 27);
                std::tie(z.jahr, z.monat) = abrechnungsmonat(db, rs);
                zahlungen.push_back(z);
            }
        }

        // A month's list handed over before is asked about; the same payee, amount and purpose in
        // another month is the next instalment of a recurring payment, not a repetition.
        std::set<std::pair<int, int>> monate;
        for (const Zahlung& z : zahlungen)
            if (z.monat >= 1 && z.monat <= 12)
                monate.insert({z.jahr, z.monat});
        QStringList schonUebergeben;
        QDate zuletzt;
        for (const auto& [jahr, monat] : monate) {
            const QString bisher = m.EinstellungLesen(UebergabeMonatSchluessel(sepa, festabzug, jahr, monat));
            if (bisher.isEmpty())
                continue;
            schonUebergeben << hilfen::Monatsname(monat, true) + u" "_s + QString::number(jahr);
            // The last '|'-separated entry of a month's history is its latest hand-over:
            // "2024-03-28|2024-04-02" gives 2024-04-02. The newest date over all months is the one
            // shown.
            const QDate am = QDate::fromString(bisher.section(QLatin1Char('|'), -1), Qt::ISODate);
            if (am.isValid() && (!zuletzt.isValid() || am > zuletzt))
                zuletzt = am;
        }
        // Any answer but Yes returns before the write transaction. Nothing is written, and the
        // payments are counted but not exported.
        if (!schonUebergeben.isEmpty()
            && dialoge::MsgBox(u"Die Zahlungen dieser Liste für "_s + schonUebergeben.join(u", "_s) + u" wurden bereits"_s
                                   + (zuletzt.isValid() ? u" am "_s + zuletzt.toString(u"dd.MM.yyyy"_s) : QString()) + u" an "_s
                                   + bankProgrammName + u" übergeben.\r\rSollen die Zahlungen trotzdem noch einmal übergeben werden?"_s,
                               dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2, u.AnwendungsTitel())
                   != dialoge::vbJa) {
            db.Detach(Schema);
            u.Sanduhr(false);
            u.Hilfe(QString());
            e.status = status();
            return e;
        }

        // From here every write belongs to one transaction, so a failure leaves the bank database
        // and the settings without any of this run's payments.
        ws.BeginTransSchreibend();
        VerwaisteSuperJournaleEntfernen(db.Name());
        dao::Recordset zt = db.OpenRecordset(Schema + u".Zahlungen"_s, dao::dbOpenTable);
        dao::Recordset vt = db.OpenRecordset(Schema + u".Verwendungszweck"_s, dao::dbOpenTable);
        Currency summe;
        int i = 0;
        for (const Zahlung& z : zahlungen) {
            ++i;
            zt.AddNew();
            // The number of the new payment row is read before Update and links the purpose row
            // written next to it.
            const long nr = zt[u"ZahlungNr"_s].alsLong();
            if (sepa) {
                zt[u"IBAN"_s] = z.konto;
                zt[u"Name"_s] = z.inhaber;
            } else {
                zt[u"KontoNr"_s] = z.konto;
                zt[u"Name1"_s] = z.inhaber;
            }
            zt[u"ZahlungGesamt"_s] = z.betrag;
            if (z.bankDa)
                zt[u"Bank"_s] = z.bank;
            if (!z.bic.isEmpty())
                zt[sepa ? u"BIC"_s : u"BLZ"_s] = z.bic;
            zt[u"AbsenderNr"_s] = static_cast<long long>(a.absender);
            zt[u"Textschlüssel"_s] = a.textschluessel;
            zt[u"Art"_s] = u"G"_s;
            // Optional columns are written only when the attached table has them: due date,
            // currency flag and first purpose line.
            if (a.faellig.isValid() && faelligDa)
                zt[u"Fällig"_s] = a.faellig;
            if (waehrungDa && m.EuroAktiv)
                zt[u"Währung"_s] = true;
            if (zweck1Da)
                zt[u"Verwendungszweck1"_s] = z.zweck;
            zt.Update();
            vt.AddNew();
            vt[u"ZahlungNr"_s] = static_cast<long long>(nr);
            vt[u"ZahlungsBetrag"_s] = z.betrag;
            vt[u"Verwendungszweck"_s] = z.zweck;
            if (zweck1Da)
                vt[u"ZeilenNr"_s] = 1;
            vt.Update();
            summe += z.betrag;
            ++e.exportiert;
            if (testhaken::nachZahlung)
                testhaken::nachZahlung(i);
            if (fortschritt)
                fortschritt(static_cast<int>(i * 100 / static_cast<int>(zahlungen.size())));
        }
        zt.Close();
        vt.Close();
        // The record of this hand-over commits with its payments.
        const QString schluessel = (sepa ? u"ZQSEPAÜbergabe"_s : u"ZQDTAÜbergabe"_s);
        QString bisher = m.EinstellungLesen(schluessel);
        // Appends an entry of today's date, the exported count and the sum to the earlier entries,
        // separated by '|'.
        QString neu = (bisher.isEmpty() ? QString() : bisher + u"|"_s) + m.heute().toString(Qt::ISODate) + u";"_s
                      + QString::number(e.exportiert) + u";"_s + summe.text();
        // Drops the oldest entries from the front until the value fits 255 characters, always
        // keeping the newest entry.
        while (neu.size() > 255 && neu.contains(QLatin1Char('|')))
            neu = neu.mid(neu.indexOf(QLatin1Char('|')) + 1);
        EinstellungImVorgang(m, schluessel, neu);
        // Each pay month of the list gets today's date appended. These per-month entries are what
        // the repeat question reads next time.
        for (const auto& [jahr, monat] : monate) {
            const QString k = UebergabeMonatSchluessel(sepa, festabzug, jahr, monat);
            QString tage = m.EinstellungLesen(k);
            tage = (tage.isEmpty() ? QString() : tage + u"|"_s) + m.heute().toString(Qt::ISODate);
            while (tage.size() > 255 && tage.contains(QLatin1Char('|')))
                tage = tage.mid(tage.indexOf(QLatin1Char('|')) + 1);
            EinstellungImVorgang(m, k, tage);
        }
        ws.CommitTrans();
        e.geschrieben = true;
        e.status = status();
    } catch (const basis::Fehler& f) {
        // Rolls back everything written since the transaction began. exportiert is reset because
        // none of those rows remain.
        dao::ZuruecksetzenAuf(ws, tiefe);
        u.Sanduhr(false);
        u.Hilfe(QString());
        dialoge::MsgBox(fehlerText(bankProgrammName, f.nummer(), f.beschreibung()), dialoge::vbNurOK);
        e.exportiert = 0;
        e.status = status() + u" Fehler"_s;
    }
    // Detaches only when the attach succeeded, on both the success and the error path. An error
    // here is ignored, so the result still reaches the caller.
    if (angehaengt) {
        try {
            db.Detach(Schema);
        } catch (const basis::Fehler&) {
        }
    }
    // Reports 0 so that a progress display is reset after the run.
    if (fortschritt)
        fortschritt(0);
    u.Sanduhr(false);
    u.Hilfe(QString());
    return e;
}

} // namespace abschluss

#include "abschluss/ZahlungsExport.h"

#include "abschluss/BuchExport.h"
#include "abschluss/MonatsAbschluss.h"
#include "data/Mandant.h"
#include "plattform/basis/Currency.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace abschluss {

namespace testhaken {
std::function<void(int)> nachZahlung;
}

using basis::Currency;

QString BankFeld(bool sepa) { return sepa ? u"ZQSEPADatenbank"_s : u"ZQDTADatenbank"_s; }
QString AbsenderSchluessel(bool sepa) { return sepa ? u"ZQSEPAAbsender:"_s : u"ZQDTAAbsender:"_s; }
QString TextschluesselSchluessel(bool sepa) { return sepa ? u"ZQSEPATextschlüssel:"_s : u"ZQDTATextschlüssel:"_s; }

QString BankDatenbank(data::Mandant& m, bool sepa)
{
    try {
        const QString p = (*m.GlobaleRecordsets(data::Mandant::TabMandanten))[BankFeld(sepa)].alsText();
        return p.isEmpty() ? QString() : FremdPfad(m, p);
    } catch (const basis::Fehler&) {
        return {};
    }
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
    bool bankDa = false;
    QString bic;        // BIC or bank code
    Currency betrag;
    QString zweck;
};

bool tabelleHatFeld(dao::Database& db, const QString& tab, const QString& name)
{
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
    const auto status = [&] {
        return u"Zahlungen: "_s + QString::number(e.zahlungen) + u" Export: "_s + QString::number(e.exportiert) + u" Bank fehlt: "_s
               + QString::number(e.bankFehlt)
               + (e.nichtPositiv > 0 ? u" Ohne positiven Betrag: "_s + QString::number(e.nichtPositiv) : QString());
    };
    u.Sanduhr(true);
    u.Hilfe(u"Bitte warten! Export wird durchgeführt..."_s);
    try {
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
        if (!waehrungDa && m.EuroAktiv) {
            dialoge::MsgBox(u"Im ZQ-DTA-Programm ist noch keine Euro-Erweiterung enthalten!\rEin Export ist daher nicht möglich."_s,
                            dialoge::vbNurOK);
            db.Detach(Schema);
            u.Sanduhr(false);
            u.Hilfe(QString());
            return e;
        }
        const bool zweck1Da = tabelleHatFeld(db, u"Zahlungen"_s, u"Verwendungszweck1"_s);
        const bool festabzug = liste.Fields().enthaelt(u"Verwendungszweck"_s);

        // The payments first, so that payments already handed over can be asked about before anything
        // is locked or written.
        std::vector<Zahlung> zahlungen;
        dao::Recordset rs = liste.Clone();
        dao::Recordset& personal = *m.GlobaleRecordsets(data::Mandant::TabPersonal);
        dao::Recordset& banken = *m.GlobaleRecordsets(data::Mandant::TabBanken);
        if (rs.RecordCount() > 0) {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                ++e.zahlungen;
                const dao::Wert nr = feld(rs, festabzug ? u"Lohnjournal.PersonalNr"_s : u"PersonalNr"_s);
                personal.Seek(u"="_s, nr);
                if (personal.NoMatch())
                    continue;
                Zahlung z;
                dao::Wert bankNr;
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
                z.bank = bez.alsText().left(sepa ? 50 : 27);
                z.bic = sepa ? banken[u"BankBIC"_s].alsText() : banken[u"BLZ"_s].alsText().left(8);
                z.konto = sepa ? z.konto : z.konto.left(10);
                z.inhaber = z.inhaber.left(sepa ? 70 : 27);
                zahlungen.push_back(z);
            }
        }

        int doppelt = 0;
        for (const Zahlung& z : zahlungen) {
            dao::Recordset d = db.OpenRecordset(
                u"SELECT z.ZahlungNr FROM %1.Zahlungen AS z INNER JOIN %1.Verwendungszweck AS v ON v.ZahlungNr = z.ZahlungNr "
                u"WHERE z.[%2] = ? AND z.ZahlungGesamt = ? AND v.Verwendungszweck = ?"_s.arg(Schema, sepa ? u"IBAN"_s : u"KontoNr"_s),
                dao::Parameter{z.konto, QVariant::fromValue(z.betrag), z.zweck}, dao::dbOpenSnapshot, dao::dbReadOnly);
            if (d.RecordCount() > 0)
                ++doppelt;
        }
        if (doppelt > 0
            && dialoge::MsgBox(u"In der Datenbank von "_s + bankProgrammName + u" sind bereits "_s + QString::number(doppelt)
                                   + u" der Zahlungen mit gleichem Empfänger, Betrag und Verwendungszweck vorhanden.\r\r"
                                     u"Sollen die Zahlungen trotzdem noch einmal übergeben werden?"_s,
                               dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2, u.AnwendungsTitel())
                   != dialoge::vbJa) {
            db.Detach(Schema);
            u.Sanduhr(false);
            u.Hilfe(QString());
            e.status = status();
            return e;
        }

        ws.BeginTransSchreibend();
        dao::Recordset zt = db.OpenRecordset(Schema + u".Zahlungen"_s, dao::dbOpenTable);
        dao::Recordset vt = db.OpenRecordset(Schema + u".Verwendungszweck"_s, dao::dbOpenTable);
        Currency summe;
        int i = 0;
        for (const Zahlung& z : zahlungen) {
            ++i;
            zt.AddNew();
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
        QString neu = (bisher.isEmpty() ? QString() : bisher + u"|"_s) + m.heute().toString(Qt::ISODate) + u";"_s
                      + QString::number(e.exportiert) + u";"_s + summe.text();
        while (neu.size() > 255 && neu.contains(QLatin1Char('|')))
            neu = neu.mid(neu.indexOf(QLatin1Char('|')) + 1);
        EinstellungImVorgang(m, schluessel, neu);
        ws.CommitTrans();
        e.geschrieben = true;
        e.status = status();
    } catch (const basis::Fehler& f) {
        while (ws.TransaktionsTiefe() > tiefe) {
            try {
                ws.Rollback();
            } catch (const basis::Fehler&) {
                break;
            }
        }
        u.Sanduhr(false);
        u.Hilfe(QString());
        dialoge::MsgBox(fehlerText(bankProgrammName, f.nummer(), f.beschreibung()), dialoge::vbNurOK);
        e.exportiert = 0;
        e.status = status() + u" Fehler"_s;
    }
    if (angehaengt) {
        try {
            db.Detach(Schema);
        } catch (const basis::Fehler&) {
        }
    }
    if (fortschritt)
        fortschritt(0);
    u.Sanduhr(false);
    u.Hilfe(QString());
    return e;
}

} // namespace abschluss

/*
 * Prints the health insurance funds' statement or its breakdown, either for the funds of the list
 * or for the miners' fund. KKAbrechnungDrucken drives the print. It chooses a report file of the
 * kind KKDruckArt names and builds the variables with KKDruckVariablen. It then fills the shared
 * print context and opens the data: for the statement of the listed funds, it adds the per-fund
 * sums from KKDruckSummen, whose value names come from those variables, and it queries the funds
 * with KKDruckSql. The whole pass repeats while the context asks for it.
 */
#include "auswertungen/KKAbrechnungDruck.h"

#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "konstanten/Waehrung.h"
#include "plattform/basis/Fehler.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

namespace auswertungen {

using namespace Qt::StringLiterals;

namespace {

QString wahr(bool b) { return b ? u"T"_s : u"F"_s; }

// Amounts go to the report as classic locale-independent text, such as " 1234.5".
druck::DruckVariable zahl(const QString& name, Currency wert) { return {name, KlassischerZahlText(wert), druck::LL_NUMERIC}; }

// The amount shown in the field of a statement line.
Currency gezeigt(const KKDruckAuftrag& a, int zeile)
{
    if (!a.werte)
        return {};
    // The miners' fund always reads row 1, its only fund row. Otherwise the selected list entry is
    // used, and a selection below 0 falls back to row 0, the total of all funds. Rows past the
    // result and a missing result both show 0.
    const std::size_t r = a.knappschaft ? 1 : static_cast<std::size_t>(std::max(0, a.auswahl));
    if (r >= a.werte->Beitragswerte.size())
        return {};
    return a.werte->Beitragswerte[r][static_cast<std::size_t>(zeile)];
}

Currency minijobRV(const KKDruckAuftrag& a, int k) { return a.werte ? a.werte->MinijobRVWerte[static_cast<std::size_t>(k)] : Currency(); }

} // namespace

// The four kinds: "Beitragsnachweis", "KKAufteilung", "KnappschaftBeitragsnachweis",
// "KnappschaftAufteilung".
QString KKDruckArt(const KKDruckAuftrag& a)
{
    const QString vorne = a.knappschaft ? u"Knappschaft"_s : a.aufschluesselung ? u"KK"_s : QString();
    return vorne + (a.aufschluesselung ? u"Aufteilung"_s : u"Beitragsnachweis"_s);
}

std::vector<druck::DruckVariable> KKDruckVariablen(data::Mandant& m, const KKDruckAuftrag& a)
{
    // Entry 0 stays default and entry 1 holds the month text; the normal breakdown gets nothing
    // more.
    std::vector<druck::DruckVariable> v(2);
    v[1] = {u"Allgemeines.SelektionAllgemein"_s, a.monatsText, druck::LL_TEXT};
    if (!a.knappschaft && !a.aufschluesselung) {
        QVariant euroDatum;
        // A failing read of the euro date leaves it empty, and the print goes on.
        try {
            if (dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten))
                euroDatum = (*rs)[u"EuroDatum"_s].Value();
        } catch (const basis::Fehler&) {
        }
        v.push_back({u"Allgemeines.Kurzarbeit"_s, u"T"_s, druck::LL_BOOLEAN});
        v.push_back({u"Allgemeines.KorrekturMeldung"_s, wahr(a.korrektur), druck::LL_BOOLEAN});
        v.push_back({u"Allgemeines.EuroBetrag"_s, konstanten::EuroMonat(m.AbrJahr, a.monat, euroDatum), druck::LL_BOOLEAN});
        v.push_back({u"Allgemeines.Fälligkeit"_s, wahr(a.faelligkeit15), druck::LL_BOOLEAN});
        v.push_back({u"Allgemeines.Rechtskreis"_s, wahr(a.west), druck::LL_BOOLEAN});
        // The 22 line variables must start at index 7 (the two leading entries plus the five
        // above), because KKDruckSummen takes their names from index j + 6 for lines j = 1..22.
        for (int i = 0; i < Zeilenzahl; ++i)
            v.push_back(zahl(Beitragsvariable(a.anzeige[static_cast<std::size_t>(i)].text), gezeigt(a, i)));
    } else if (a.knappschaft && !a.aufschluesselung) {
        v.push_back({u"Allgemeines.Fälligkeit"_s, wahr(a.faelligkeit15), druck::LL_BOOLEAN});
        v.push_back({u"Allgemeines.Rechtskreis"_s, wahr(a.west), druck::LL_BOOLEAN});
        v.push_back(zahl(u"Beitragsnachweis.KV"_s, gezeigt(a, 17)));
        v.push_back(zahl(u"Beitragsnachweis.RVArbeiterVollerBeitrag"_s, minijobRV(a, 3)));
        v.push_back(zahl(u"Beitragsnachweis.RVAngestellteVollerBeitrag"_s, minijobRV(a, 4)));
        v.push_back(zahl(u"Beitragsnachweis.RVArbeiterGeringfügig"_s, minijobRV(a, 1)));
        v.push_back(zahl(u"Beitragsnachweis.RVAngestellteGeringfügig"_s, minijobRV(a, 2)));
        v.push_back(zahl(u"Beitragsnachweis.U1"_s, gezeigt(a, 10)));
        v.push_back(zahl(u"Beitragsnachweis.U2"_s, gezeigt(a, 11)));
        v.push_back(zahl(u"Beitragsnachweis.Pauschsteuer"_s, gezeigt(a, 13)));
        v.push_back(zahl(u"Beitragsnachweis.Gesamtsumme"_s, gezeigt(a, 13) + gezeigt(a, 12)));
        v.push_back(zahl(u"Beitragsnachweis.ErstattungLFZG"_s, gezeigt(a, 15)));
        v.push_back(zahl(u"Beitragsnachweis.Zahlungsbetrag"_s, gezeigt(a, 16)));
        // The insolvency levy variable exists only for payroll years after 2008.
        if (m.AbrJahr > 2008)
            v.push_back(zahl(u"Beitragsnachweis.Insolvenzgeldumlage"_s, gezeigt(a, 19)));
    } else if (a.knappschaft) {
        v.push_back(zahl(u"Beitragsnachweis.ErstattungLFZG"_s, gezeigt(a, 15)));
    }
    return v;
}

std::vector<druck::KKSummenSatz> KKDruckSummen(const KKDruckAuftrag& a, const std::vector<druck::DruckVariable>& variablen)
{
    // Entry 0 stays empty, and the fund entries follow it; without a result, only that entry is
    // returned.
    std::vector<druck::KKSummenSatz> s(1);
    if (!a.werte)
        return s;
    const auto satz = [&](int zeile) {
        druck::KKSummenSatz k;
        const std::size_t r = static_cast<std::size_t>(zeile);
        k.KKNr = r < a.kassen.size() ? a.kassen[r] : 0;
        k.Kurzarbeit = r < a.werte->KurzarbeitKasse.size() && a.werte->KurzarbeitKasse[r];
        for (int j = 1; j <= Zeilenzahl; ++j) {
            const std::size_t v = static_cast<std::size_t>(j + 6);
            if (r < a.werte->Beitragswerte.size())
                k.Werte[static_cast<std::size_t>(j)] = a.werte->Beitragswerte[r][static_cast<std::size_t>(j - 1)];
            if (v < variablen.size())
                k.Namen[static_cast<std::size_t>(j)] = variablen[v].Name;
        }
        return k;
    };
    // A selection of 0 or below gives one entry for each fund row 1..n-1, skipping the total row;
    // otherwise only the selected row is given.
    if (a.auswahl <= 0) {
        for (int i = 1; i < static_cast<int>(a.kassen.size()); ++i)
            s.push_back(satz(i));
    } else {
        s.push_back(satz(a.auswahl));
    }
    return s;
}

QString KKDruckSql(const KKDruckAuftrag& a)
{
    QStringList nummern;
    // The selection follows KKDruckSummen: for kassen {-1, 12, 40} with auswahl 0, the query ends
    // "Nr IN(12 ,40) ORDER BY Nr".
    if (a.auswahl <= 0) {
        for (std::size_t i = 1; i < a.kassen.size(); ++i)
            nummern << QString::number(a.kassen[i]);
    } else if (static_cast<std::size_t>(a.auswahl) < a.kassen.size()) {
        nummern << QString::number(a.kassen[static_cast<std::size_t>(a.auswahl)]);
    }
    return u"SELECT * FROM Krankenkassen WHERE Nr IN("_s + nummern.join(u" ,"_s) + u") ORDER BY Nr"_s;
}

bool KKAbrechnungDrucken(data::Mandant& m, bericht::Job& job, const KKDruckAuftrag& a)
{
    druck::DruckKontext& k = druck::kontext();
    bool gedruckt = false;
    druck::DruckFenster fenster;
    fenster.Caption = a.fensterTitel;
    do {
        k.ReportArtWaehlbar = false;
        // The breakdown prints as a list and the statement as a card; the user cannot change this
        // kind.
        k.ReportArtVorgabe = a.aufschluesselung ? bericht::LL_PROJECT_LIST : bericht::LL_PROJECT_CARD;
        bool abbruch = true;
        druck::ReportdateiWaehlen(m, KKDruckArt(a), abbruch);
        // On cancel, the result tells whether an earlier pass of the loop already printed.
        if (abbruch) {
            k.WahlAbgebrochen();
            return gedruckt;
        }
        // The variables are rebuilt on every pass, so a repeated print uses the current values
        // again.
        std::vector<druck::DruckVariable> variablen = KKDruckVariablen(m, a);
        k.OhneSortierung = true;
        k.FelderDefinieren = true;
        dao::Recordset daten;
        try {
            if (a.knappschaft && !a.aufschluesselung) {
                // The miners' fund statement prints from the client record; its numbers come only
                // from the variables.
                daten = *m.GlobaleRecordsets(data::Mandant::TabMandanten);
            } else if (a.knappschaft) {
                // The miners' breakdown lists the month's pay journal rows with a Minijob gross
                // other than 0, joined to personnel.
                daten = m.MandantDB()->OpenRecordset(u"SELECT * FROM Lohnjournal INNER JOIN Personal ON Lohnjournal.PersonalNr = Personal.Nr "
                                                     "WHERE [Minijob Gesamtbrutto] <> 0 AND Abrechnungsjahr = ? AND Abrechnungsmonat = ? "
                                                     "ORDER BY Personal.Nr"_s,
                                                     {static_cast<qlonglong>(m.AbrJahr), a.monat}, dao::dbOpenDynaset, dao::dbReadOnly);
            } else {
                // The fund print links each fund to its bank by BankNr; the breakdown also links
                // the refunds by KKNr and passes the month.
                k.DruckDatenquellen = {druck::DruckDatenquelle{}, {u"Bank"_s, u"BankNr"_s, data::Mandant::TabBanken}};
                if (a.aufschluesselung) {
                    k.DruckDatenquellen.push_back({u"Erstattungen"_s, u"KKNr"_s, -1});
                    k.DruckKKEinzeln = true;
                    k.DruckKKMonat = a.monat;
                } else {
                    k.KKAbrechnungSummen = KKDruckSummen(a, variablen);
                }
                k.DruckKKAbrechnung = true;
                daten = m.MandantDB()->OpenRecordset(KKDruckSql(a), dao::dbOpenDynaset, dao::dbReadOnly);
            }
        } catch (const basis::Fehler& f) {
            // A failing query ends the context's run, reports the error's number and description,
            // and stops the loop.
            k.LaufBeenden();
            dialoge::MsgBox((a.knappschaft ? u"Fehler beim Ermitteln der Knappschafts-Daten!"_s : u"Fehler beim Ermitteln der Krankenkassen-Daten!"_s)
                                + u"\r\rNr: "_s + QString::number(f.nummer()) + u"\rBeschreibung: "_s + f.beschreibung(),
                            dialoge::vbNurOK);
            return gedruckt;
        }
        int kopien = k.DruckKopien;
        const bool wiederholen = k.ReportWiederholen;
        // The copy count and the repeat flag are passed in and written back; the flag as the
        // report leaves it decides whether the loop runs again.
        druck::ReportDrucken(m, job, daten, k.ReportProjektTyp, false, {dao::Bookmark()}, wiederholen, k.ReportDatei, k.AusgabeZiel,
                             variablen, kopien, fenster);
        gedruckt = true;
        k.ReportWiederholen = wiederholen;
    } while (k.ReportWiederholen);
    return gedruckt;
}

} // namespace auswertungen

/*
 * Computes the monthly contribution statement for each health insurance fund from the pay journal,
 * together with the list of funds, the line texts and the text form of the miners' fund's refunds
 * of continued pay. KassenErmitteln gathers the funds that have values in a month.
 * BeitragswerteBerechnen reads the month's journal rows once, maps their columns by name into a
 * Lauf and lets Summen add each run to its fund's row; it then adds refunds, checks row 0 and
 * forms the totals. Row 0 of Beitragswerte is the grand total, and rows 1..n follow the kassen
 * vector, whose entry 0 is never searched. Zeilentexte and BeitragsAnzeige give the labels and
 * visibility by year; LfzgText and LfzgLesen write and read twelve monthly amounts as one text
 * separated by semicolons.
 */
#include "auswertungen/Beitragswerte.h"

#include "data/Mandant.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"

#include <cmath>

namespace auswertungen {

using namespace Qt::StringLiterals;

namespace {

QString fehlerZeilen(const basis::Fehler& f, const QString& trenner)
{
    // Appends the error's number and description after trenner, joined by '\r'.
    return trenner + u"Nr: "_s + QString::number(f.nummer()) + u"\rBeschreibung: "_s + f.beschreibung();
}

// Amounts go through BetragOderNull, so Null or values that do not convert count as 0.
Currency geld(const QVariant& w) { return BetragOderNull(w); }

long ganz(const QVariant& w)
{
    // Null and values that CLng rejects count as 0, so a run without a fund number maps to row 0
    // unless 0 is itself a listed fund.
    if (w.isNull())
        return 0;
    try {
        return basis::CLng(w);
    } catch (const basis::Fehler&) {
        return 0;
    }
}

// A key digit: "0".."9" give their value, a blank or any other character 0.
int ziffer(const QString& text, int stelle)
{
    // A position past the end of the text also counts as 0.
    if (stelle >= text.size())
        return 0;
    const QChar c = text.at(stelle);
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

// The fields the passes read, by their position in the month's result.
enum Feld {
    fKrankenkassenNr,
    fUmlagenKKNr,
    fSchluessel,
    fPV,
    fPauschalSchluessel,
    fMinijobPauschalschluessel,
    fKV,
    fKVAG,
    fZusatzAN,
    fZusatzAG,
    fZusatzFreiwilligAN,
    fFreiwilligKV,
    fPflege,
    fPflegeAG,
    fFreiwilligPV,
    fRV,
    fRVAG,
    fAV,
    fAVAG,
    fPauschalKV,
    fPauschalRV,
    fKurzarbeitergeld,
    fUmlage1,
    fUmlage2,
    fInsolvenz,
    fMinijobBrutto,
    fMinijobU1,
    fMinijobU2,
    fMinijobKV,
    fMinijobRV,
    fMinijobRVAufstockung,
    fMinijobPauschSteuer,
    fAnzahl
};

// Same order as Feld. Each name is matched against the recordset's columns without regard to case,
// and a name that is not found leaves its index at -1.
const char16_t* const feldNamen[fAnzahl] = {
    u"KrankenkassenNr", u"UmlagenKKNr", u"SV-Interner Schlüssel", u"PV", u"PauschalSchlüssel", u"Minijob Pauschalschlüssel",
    u"Krankenversicherung", u"KV AGAnteil", u"KVZusatzBetragAN", u"KVZusatzBetragAG", u"KVZusatzBetragFreiwilligAN",
    u"Gesamtbeitrag freiwillige KV", u"Pflegeversicherung", u"PflegeversicherungAGAnteil", u"Gesamtbeitrag freiwillige PV",
    u"Rentenversicherung", u"RV AGAnteil", u"Arbeitslosenversicherung", u"AV AGAnteil", u"Pauschal KV", u"Pauschal RV",
    u"Kurzarbeitergeld", u"Umlage1", u"Umlage2", u"Insolvenzgeldumlage", u"Minijob GesamtBrutto", u"Minijob U1Betrag",
    u"Minijob U2Betrag", u"Minijob KV", u"Minijob RV", u"Minijob RVAufstockung", u"Minijob PauschSteuer"};

// One pay run, read once.
struct Lauf {
    // A Lauf is built for each row inside the read callback and holds only references to that row
    // and to the shared index array.
    const dao::VorwaertsZeile& z;
    const std::array<int, fAnzahl>& index;
    // A column missing from the table reads as Null, an empty amount or an empty text, so it adds
    // nothing to any line.
    QVariant wert(Feld f) const { return index[f] < 0 ? QVariant() : z.Value(index[f]); }
    Currency betrag(Feld f) const { return index[f] < 0 || z.istNull(index[f]) ? Currency() : geld(z.Value(index[f])); }
    QString text(Feld f) const { return index[f] < 0 || z.istNull(index[f]) ? QString() : z.Value(index[f]).toString(); }
};

class Summen {
public:
    // Holds references to kassen and to the result, so both must outlive the Summen object.
    Summen(data::Mandant& m, const std::vector<long>& kassen, int n, Beitragsergebnis& e)
        : jahr_(m.AbrJahr), firma_(m.FirmenKrankenkasseNr), kassen_(kassen), n_(n), e_(e)
    {
    }

    // The first fund row of the number; 0 (the total) when the fund is not in the list.
    int zeile(long nr) const
    {
        // Searches rows 1..n only, which is just row 1 in the miners' mode; with duplicate numbers
        // the first row wins. Example: kassen {-1, 101, 205} gives row 2 for 205 and 0 for 300.
        for (int i = 1; i <= n_ && i < static_cast<int>(kassen_.size()); ++i)
            if (kassen_[static_cast<std::size_t>(i)] == nr)
                return i;
        return 0;
    }

    void normal(const Lauf& l)
    {
        const QString schluessel = (l.text(fSchluessel) + u"   "_s).left(3);
        const int h = ziffer(schluessel, 0);
        const int p = ziffer(schluessel, 1);
        const int a = ziffer(schluessel, 2);
        // A run whose fund is not listed adds to row 0, which is checked after the pass.
        const int kasse = zeile(ganz(l.wert(fKrankenkassenNr)));
        Zeilenwerte& w = e_.Beitragswerte[static_cast<std::size_t>(kasse)];
        const bool ab2015 = jahr_ >= 2015;

        // Health: from 2015 the employee's additional contribution is its own line 20, whatever the
        // health group.
        const Currency kv = l.betrag(fKV) + l.betrag(fKVAG);
        const Currency zusatzAN = l.betrag(fZusatzAN);
        switch (h) {
        case 1: w[0] += kv; if (ab2015) w[0] -= zusatzAN; break;
        case 2: w[1] += kv; if (ab2015) w[1] -= zusatzAN; break;
        case 3: w[2] += kv; if (ab2015) w[2] -= zusatzAN; break;
        case 5: w[13] += l.betrag(fFreiwilligKV); break;
        default: break;
        }
        switch (ganz(l.wert(fPV))) {
        case 0: w[3] += l.betrag(fPflege) + l.betrag(fPflegeAG); break;
        case 3: w[14] += l.betrag(fFreiwilligPV); break;
        default: break;
        }
        const Currency ag = l.betrag(fRVAG);
        const Currency rv = l.betrag(fRV) + ag;
        if (jahr_ <= 2004) {
            switch (p) {
            case 1: w[4] += rv; break;
            case 2: w[5] += rv; break;
            case 3: w[7] += ag; break;
            case 4: w[8] += ag; break;
            default: break;
            }
        } else if (p == 1 || p == 2) {
            w[4] += rv;
        } else if (p == 3 || p == 4) {
            w[7] += ag;
        }
        const Currency av = l.betrag(fAV) + l.betrag(fAVAG);
        if (a == 1)
            w[6] += av;
        else if (a == 2)
            w[9] += av;
        w[17] += l.betrag(fPauschalKV);
        const Currency pr = l.betrag(fPauschalRV);
        // The flat-rate pension is split only when it is positive, by the third digit of its own
        // key; with digit 0 or above 4 it adds to no line.
        if (pr > Currency()) {
            const int k = ziffer(l.text(fPauschalSchluessel), 2);
            if (jahr_ <= 2004) {
                switch (k) {
                case 1: w[18] += pr; break;
                case 2: w[19] += pr; break;
                case 3: w[4] += pr; break;
                case 4: w[5] += pr; break;
                default: break;
                }
            } else if (k == 1 || k == 2) {
                w[18] += pr;
            } else if (k == 3 || k == 4) {
                w[4] += pr;
            }
        }
        // Any nonzero short-time pay marks the run's fund row, which is row 0 when the fund is
        // unlisted.
        if (!l.betrag(fKurzarbeitergeld).istNull())
            e_.KurzarbeitKasse[static_cast<std::size_t>(kasse)] = true;

        // Levies go to the levy fund, the client's fund when the run names none; so does the
        // insolvency levy of a run with levies.
        int r = kasse;
        const Currency u1 = l.betrag(fUmlage1);
        const Currency u2 = l.betrag(fUmlage2);
        // Without levies, r stays the run's fund row, and the insolvency levy below goes there.
        // Example: with no levy fund named and the client's fund 205 in row 2, U1, U2 and the
        // insolvency levy go to row 2 even when the run's own fund is row 1.
        if (!u1.istNull() || !u2.istNull()) {
            long f = ganz(l.wert(fUmlagenKKNr));
            if (f < 1)
                f = firma_;
            r = zeile(f);
            Zeilenwerte& u = e_.Beitragswerte[static_cast<std::size_t>(r)];
            u[10] += u1;
            u[11] += u2;
        }
        if (jahr_ >= 2009 && l.betrag(fMinijobBrutto) <= Currency())
            e_.Beitragswerte[static_cast<std::size_t>(r)][19] += l.betrag(fInsolvenz);
        if (ab2015) {
            // The employer's additional contribution counts once, in line 20: before 2019 it arises
            // only from short-time work, and it is never part of "KV AGAnteil".
            w[20] += zusatzAN + l.betrag(fZusatzAG);
            w[21] += l.betrag(fZusatzFreiwilligAN);
        }
    }

    // Miners' pass: every run adds into row 1 whatever its fund, so row 0 only receives the total
    // later.
    void knappschaft(const Lauf& l)
    {
        Zeilenwerte& w = e_.Beitragswerte[1];
        w[10] += l.betrag(fMinijobU1);
        w[11] += l.betrag(fMinijobU2);
        w[17] += l.betrag(fMinijobKV);
        w[13] += l.betrag(fMinijobPauschSteuer);
        const int k = ziffer(l.text(fMinijobPauschalschluessel), 2);
        const Currency mrv = l.betrag(fMinijobRV) + l.betrag(fMinijobRVAufstockung);
        if (jahr_ <= 2004) {
            if (k == 1 || k == 3)
                w[18] += mrv;
            else if (k == 2 || k == 4)
                w[19] += mrv;
        } else if (k >= 1 && k <= 4) {
            w[18] += mrv;
        }
        if (k >= 0 && k <= 4)
            e_.MinijobRVWerte[static_cast<std::size_t>(k)] += mrv;
        // The counterpart of the normal pass's test: only runs with a positive minijob gross add
        // their insolvency levy here.
        if (jahr_ >= 2009 && l.betrag(fMinijobBrutto) > Currency())
            w[19] += l.betrag(fInsolvenz);
    }

private:
    int jahr_;
    long firma_;
    const std::vector<long>& kassen_;
    int n_;
    Beitragsergebnis& e_;
};

// A fund list entry, unless the fund is listed already: a fund shows once however many of the
// three queries find it.
void eintragen(std::vector<KassenEintrag>& liste, long nr, const QString& suchname)
{
    // Linear search by number; for a fund that two queries find, the name from the first one
    // stays.
    for (const KassenEintrag& e : liste)
        if (e.Nr == nr)
            return;
    liste.push_back({suchname, nr});
}

} // namespace

Currency BetragOderNull(const QVariant& w)
{
    // Currency values pass unchanged; Null and anything CCur rejects give 0.
    if (w.isNull())
        return {};
    if (w.userType() == qMetaTypeId<Currency>())
        return w.value<Currency>();
    try {
        return basis::CCur(w);
    } catch (const basis::Fehler&) {
        return {};
    }
}

std::vector<KassenEintrag> KassenErmitteln(data::Mandant& m, int monat)
{
    m.umgebung().Hilfe(u"Krankenkassen werden berechnet! Bitte warten..."_s);
    // Entry 0 is the all-funds choice with number -1, ahead of the funds in the order the queries
    // find them.
    std::vector<KassenEintrag> liste{{u"Alle Krankenkassen"_s, -1}};
    const QString praefix = u"Fehler beim Ermitteln der vorhandenen Krankenkassen"_s;
    const qlonglong jahr = m.AbrJahr;
    const qlonglong firma = m.FirmenKrankenkasseNr;
    struct Abfrage {
        QString sql;
        dao::Parameter parameter;
        QString meldung;
    };
    // A run counts for its fund as the sums count it: a Null amount is 0. The levies of a run that
    // names no levy fund go to the client's fund, so that fund is listed for them.
    const Abfrage abfragen[] = {
        {u"SELECT DISTINCT KrankenkassenNr AS KKNr, Krankenkassen.Suchname FROM Lohnjournal "
         "INNER JOIN Krankenkassen ON Lohnjournal.KrankenkassenNr = Krankenkassen.Nr "
         "WHERE Abrechnungsjahr = ? AND Abrechnungsmonat = ? AND IIf(IsNull([Minijob GesamtBrutto]), True, "
         "[Minijob GesamtBrutto] = 0 And (IIf(IsNull([Brutto SV]), 0, [Brutto SV]) + IIf(IsNull([KuGFiktivEntgelt]), 0, "
         "[KuGFiktivEntgelt])) <> 0) AND [SV-Interner Schlüssel] <> '000'"_s,
         {jahr, monat},
         u" mit Werten im Lohnjournal für den Abrechnungszeitraum!"_s},
        {u"SELECT DISTINCT U.KKNr, Krankenkassen.Suchname FROM (SELECT IIf(IsNull(UmlagenKKNr) OR UmlagenKKNr < 1, ?, "
         "UmlagenKKNr) AS KKNr FROM Lohnjournal WHERE Abrechnungsjahr = ? AND Abrechnungsmonat = ? "
         "AND (Umlage1 <> 0 OR Umlage2 <> 0)) AS U INNER JOIN Krankenkassen ON U.KKNr = Krankenkassen.Nr"_s,
         {firma, jahr, monat},
         u" mit Umlagen-Werten im Lohnjournal für den Abrechnungszeitraum!"_s},
        {u"SELECT DISTINCT KKNr, Krankenkassen.Suchname FROM KKErstattungen "
         "INNER JOIN Krankenkassen ON KKErstattungen.KKNr = Krankenkassen.Nr "
         "WHERE Jahr = ? AND Monat = ? AND Erstattung <> 0"_s,
         {jahr, monat},
         u" mit Erstattungswerten für den Abrechnungszeitraum!"_s},
    };
    // Each query runs on its own: a failing one shows its message and the others still add their
    // funds. Parameters bind to the ? marks in order, so the levy query passes the client's fund
    // first, for its IIf.
    for (const Abfrage& a : abfragen) {
        try {
            dao::Recordset rs = m.MandantDB()->OpenRecordset(a.sql, a.parameter, dao::dbOpenDynaset, dao::dbReadOnly);
            rs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
                // Column 0 is the fund number, column 1 its search name, empty when Null.
                const long nr = ganz(z.Value(0));
                eintragen(liste, nr, z.istNull(1) ? QString() : z.Value(1).toString());
            });
        } catch (const basis::Fehler& f) {
            dialoge::MsgBox(praefix + a.meldung + fehlerZeilen(f, u"\r\r"_s), dialoge::vbNurOK);
        }
    }
    // Reached after every query, failed ones included, so the waiting text is always cleared.
    m.umgebung().Hilfe(QString());
    return liste;
}

Beitragsergebnis BeitragswerteBerechnen(data::Mandant& m, int monat, const std::vector<long>& kassen, bool knappschaft,
                                        const QString& monatsText)
{
    m.umgebung().Hilfe(u"Werte werden berechnet! Bitte warten..."_s);
    Beitragsergebnis e;
    // The fund rows are kassen without its entry 0, or one row in the miners' mode; an empty
    // vector gives n 0, and only row 0 exists. Example: kassen {-1, 101, 205} gives n 2 and three
    // rows.
    const int n = knappschaft ? 1 : std::max(0, static_cast<int>(kassen.size()) - 1);
    e.Beitragswerte.assign(static_cast<std::size_t>(n) + 1, Zeilenwerte{});
    e.KurzarbeitKasse.assign(static_cast<std::size_t>(n) + 1, false);
    e.Ueberschrift = (knappschaft ? u"Bundesknappschaft-"_s : QString()) + u"Beitragsnachweis: "_s + monatsText;
    e.Caption = (knappschaft ? u"Bundesknappschaft"_s : u"Krankenkassen"_s) + u"-Abrechnung "_s + monatsText;

    Summen s(m, kassen, n, e);
    bool gelesen = false;
    try {
        dao::Recordset rs = m.MandantDB()->OpenRecordset(u"SELECT * FROM Lohnjournal WHERE Abrechnungsjahr = ? AND Abrechnungsmonat = ?"_s,
                                                         {static_cast<qlonglong>(m.AbrJahr), monat}, dao::dbOpenDynaset, dao::dbReadOnly);
        // Column positions are looked up once per call, not once per row; each Lauf then reads by
        // index.
        std::array<int, fAnzahl> index;
        const dao::Fields felder = rs.Fields();
        for (int f = 0; f < fAnzahl; ++f) {
            const QString name = QString::fromUtf16(feldNamen[f]);
            index[static_cast<std::size_t>(f)] = -1;
            for (int i = 0; i < felder.Count(); ++i)
                if (felder[i].Name().compare(name, Qt::CaseInsensitive) == 0) {
                    index[static_cast<std::size_t>(f)] = i;
                    break;
                }
        }
        rs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
            const Lauf l{z, index};
            knappschaft ? s.knappschaft(l) : s.normal(l);
        });
        gelesen = true;
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(u"Fehler bei der Wertermittlung für den Beitragsnachweis!"_s + fehlerZeilen(f, u"\r"_s), dialoge::vbNurOK);
    }
    // After a failed read, the zeroed result with its headings is returned, without refunds or
    // totals.
    if (!gelesen) {
        m.umgebung().Hilfe(QString());
        return e;
    }

    // Refunds of continued pay: the funds' from their master data, the miners' fund's from the
    // client setting of the year.
    if (knappschaft) {
        const QString text = m.EinstellungLesen(LfzgSchluessel(m.AbrJahr));
        if (!text.isEmpty() && monat >= 1 && monat <= 12)
            e.Beitragswerte[1][15] = LfzgLesen(text)[static_cast<std::size_t>(monat - 1)];
    } else if (n > 0) {
        try {
            dao::Recordset rs = m.MandantDB()->OpenRecordset(u"KKErstattungen"_s, dao::dbOpenTable, dao::dbReadOnly);
            rs.SetIndex(u"PrimaryKey"_s);
            for (int i = 1; i <= n; ++i) {
                rs.Seek(u"="_s, static_cast<qlonglong>(kassen[static_cast<std::size_t>(i)]), static_cast<qlonglong>(m.AbrJahr), monat);
                if (!rs.NoMatch())
                    e.Beitragswerte[static_cast<std::size_t>(i)][15] += geld(rs[u"Erstattung"_s].Value());
            }
        } catch (const basis::Fehler&) {
        }
    }

    // Row 0 must still be empty here, since anything in it came from a fund not in the list; a
    // single message covers all lines.
    for (const Currency& c : e.Beitragswerte[0])
        if (!c.istNull()) {
            dialoge::MsgBox(u"Fehler bei der Zuordnung der Krankenkassenwerte!"_s, dialoge::vbNurOK);
            break;
        }
    for (int r = 1; r <= n; ++r) {
        Zeilenwerte& w = e.Beitragswerte[static_cast<std::size_t>(r)];
        Currency summe;
        for (int i = 0; i <= 11; ++i)
            summe += w[static_cast<std::size_t>(i)];
        summe += w[17] + w[18] + w[19];
        if (m.AbrJahr >= 2015)
            summe += w[20];
        w[12] = summe;
        w[16] = w[12] + w[13] + w[14] - w[15];
        for (int i = 0; i < Zeilenzahl; ++i)
            e.Beitragswerte[0][static_cast<std::size_t>(i)] += w[static_cast<std::size_t>(i)];
    }
    m.umgebung().Hilfe(QString());
    return e;
}

std::array<QString, Zeilenzahl> Zeilentexte(int jahr)
{
    std::array<QString, Zeilenzahl> t = {u"Allgemeiner Beitrag"_s,     u"Erhöhter Beitrag"_s,        u"Ermäßigter Beitrag"_s,
                                         u"Pflegeversicherung"_s,      u"Rentenvers. Arbeiter"_s,    u"Rentenvers. Angestellte"_s,
                                         u"Arbeitslosenvers."_s,       u"Rentenvers. Arbeiter AG"_s, u"Rentenvers. Angestellte AG"_s,
                                         u"Arbeitslosenvers. AG"_s,    u"Umlage 1"_s,                u"Umlage 2"_s,
                                         u"Gesamtsumme"_s,             u"Freiw. Beitrag KV"_s,       u"Freiw. Beitrag PV"_s,
                                         u"abzügl. Erstattung LFZG"_s, u"Zahlung/Guthaben"_s,        u"Pauschal KV"_s,
                                         u"Pauschal RV Arbeiter"_s,    u"Pauschal RV Angestellte"_s, u"KV Zusatzbetrag AN"_s,
                                         u"KV Zusatzbetrag Freiwillig AN"_s};
    if (jahr > 2004) {
        t[4] = u"Rentenversicherung"_s;
        t[7] = u"Rentenversicherung AG"_s;
        t[18] = u"Pauschal RV"_s;
    }
    return t;
}

void BeitragsAnzeige(std::array<QString, Zeilenzahl>& zeilentexte, Anzeige& anzeige, int jahr, bool knappschaft)
{
    if (knappschaft) {
        for (int i = 0; i < Zeilenzahl; ++i) {
            Zeilenanzeige& a = anzeige[static_cast<std::size_t>(i)];
            switch (i) {
            case 10: case 11: case 12: case 15: case 16: case 17: case 18: break;
            case 13: a = {u"Einheitliche Pauschalsteuer"_s, true}; break;
            // The miners' fund's line 19 is its insolvency levy; the funds' label of the line stays as
            // it is, so that the next normal display (and the funds' print) names it as before.
            case 19: a.text = u"Insolvenzgeldumlage"_s; break;
            default: a = {QString(), false}; break;
            }
        }
        return;
    }
    for (int i = 0; i < Zeilenzahl; ++i) {
        bool sichtbar = true;
        if (jahr >= 2005) {
            switch (i) {
            case 1: sichtbar = jahr < 2015; break;
            case 5: case 8: sichtbar = false; break;
            case 19:
                sichtbar = jahr >= 2009;
                if (sichtbar)
                    zeilentexte[19] = u"Insolvenzgeldumlage"_s;
                break;
            case 20: sichtbar = jahr >= 2015; break;
            case 21:
                zeilentexte[21] = u"KV Zusatzbetrag Freiwillig AN"_s;
                sichtbar = false;
                break;
            default: break;
            }
        }
        QString text = zeilentexte[static_cast<std::size_t>(i)];
        if (i == 20 && jahr >= 2019)
            text += u"/AG"_s;
        anzeige[static_cast<std::size_t>(i)] = {text, sichtbar};
    }
}

QString Beitragsvariable(const QString& zeilentext)
{
    // Example: "Arbeitslosenvers. AG" gives "Beitragsnachweis.Arbeitslosenvers AG".
    QString t = zeilentext;
    hilfen::Ersetzen(t, u"."_s, QString());
    hilfen::Ersetzen(t, u"/AG"_s, QString());
    return u"Beitragsnachweis."_s + t;
}

QString LfzgSchluessel(int jahr) { return u"KnappschaftLFZG"_s + QString::number(jahr); }

QString KlassischerZahlText(Currency betrag)
{
    const std::int64_t roh = betrag.roh();
    // The magnitude is formed without negating roh itself, so even the smallest int64 value does
    // not overflow.
    const std::uint64_t b = roh < 0 ? static_cast<std::uint64_t>(-(roh + 1)) + 1 : static_cast<std::uint64_t>(roh);
    QString t = QString::number(b / Currency::Skala);
    // The remainder is padded to four digits and its trailing zeros cut, so a whole amount gets no
    // point; the sign is '-' or a leading blank.
    QString bruch = QString::number(b % Currency::Skala).rightJustified(4, u'0');
    while (bruch.endsWith(u'0'))
        bruch.chop(1);
    if (!bruch.isEmpty())
        t += u'.' + bruch;
    return (roh < 0 ? u"-"_s : u" "_s) + t;
}

Currency KlassischeZahl(const QString& text)
{
    try {
        const double d = basis::Val(text);
        // Non-finite values, magnitudes above 9e14 and conversion errors all give 0.
        if (!std::isfinite(d) || std::fabs(d) > 900000000000000.0)
            return {};
        return Currency::ausDouble(d);
    } catch (const basis::Fehler&) {
        return {};
    }
}

QString LfzgText(const std::array<Currency, 12>& betraege)
{
    QString t;
    for (const Currency& b : betraege) {
        // A zero month leaves its field empty, and every month is rounded to two places and closed
        // by ';', so the text always holds twelve separators.
        if (!b.istNull())
            t += KlassischerZahlText(lohnsteuer::Runden(b, 2));
        t += u';';
    }
    return t;
}

std::array<Currency, 12> LfzgLesen(const QString& text)
{
    // Empty or blank text gives twelve zero months. Each part goes through KlassischeZahl, so a
    // part that does not read gives 0, and months without a part stay 0.
    std::array<Currency, 12> b{};
    const QString t = text.trimmed();
    if (t.isEmpty())
        return b;
    QStringList teile;
    hilfen::Teilen(t, u";"_s, teile);
    for (int i = 1; i <= 12 && i < teile.size(); ++i)
        b[static_cast<std::size_t>(i - 1)] = KlassischeZahl(teile[i]);
    return b;
}

} // namespace auswertungen

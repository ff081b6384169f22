/*
 * Works out a month's booking list from the payroll tables and writes it into the client's
 * temporary table Buchungsliste. BuchungslisteBerechnen sums the fixed kinds (payout, employer
 * share, social insurance, taxes, levies, Minijob flat tax) over the month's Lohnjournal runs. It
 * also gathers the wage lines by account and cost centre, using accounts, texts and cost centres
 * read from the client row. Both queries take the month as a parameter pair.
 * BuchungslisteTabelleFuellen replaces the table contents in one transaction. The small text
 * helpers turn rows and totals into the strings shown for them.
 */
#include "abschluss/Buchungsliste.h"

#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"

#include <QHash>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace abschluss {

using basis::Currency;

// Lohnjournal columns that make up the employer's share; spalten() counts them both under AGAnteil
// and under GesamtSV.
const QStringList& AGAnteilFelder()
{
    static const QStringList f{u"KV AGAnteil"_s,  u"RV AGAnteil"_s, u"AV AGAnteil"_s, u"PflegeversicherungAGAnteil"_s,
                               u"Pauschal KV"_s,  u"Pauschal RV"_s, u"Minijob KV"_s,  u"Minijob RV"_s,
                               u"KVZusatzBetragAG"_s};
    return f;
}

const QStringList& Spaltennamen()
{
    static const QStringList s{u"Konto"_s, u"Soll"_s, u"Haben"_s, u"Buchungstext"_s, u"Kostenstelle"_s};
    return s;
}

// A zero amount gives an empty cell, not "0,00".
QString BetragText(Currency betrag) { return betrag.istNull() ? QString() : basis::CStr(betrag); }

// Whole cost centres are written without decimals, for example 4711.0 as "4711"; others get a
// decimal comma, for example 12.5 as "12,5".
QString KostenstelleText(float kostenstelle)
{
    const double d = kostenstelle;
    // The bound of 1e15 keeps the cast to qint64 in range; infinite, NaN or larger values take the
    // 'g' branch.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    // Seven significant digits, as a single-precision number is written.
    QString s = QString::number(d, 'g', 7);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QStringList ZellenTexte(const BuchungsZeile& z)
{
    return {z.Konto, BetragText(z.Soll), BetragText(z.Haben), z.Buchungstext, KostenstelleText(z.Kostenstelle)};
}

QString StatusText(const Buchungsliste& l)
{
    return l.ausgeglichen() ? u"Status: OK"_s : u"Status: Fehler (Summen-Differenz)"_s;
}

// Empties the table and refills it from l in one transaction, so after an error the old rows are
// still there.
void BuchungslisteTabelleFuellen(data::Mandant& m, const Buchungsliste& l)
{
    dao::Database& db = *m.MandantDB();
    dao::Workspace& ws = m.Arbeitsbereich();
    ws.BeginTrans();
    try {
        db.Execute(u"DELETE * FROM Buchungsliste"_s, dao::dbFailOnError);
        // Konto is cut to 10 and Buchungstext to 50 characters; zero amounts are stored as NULL,
        // matching the empty cells of BetragText.
        for (const BuchungsZeile& z : l.zeilen)
            db.Execute(u"INSERT INTO Buchungsliste (Konto, Soll, Haben, Buchungstext, Kostenstelle) VALUES (?, ?, ?, ?, ?)"_s,
                       dao::Parameter{z.Konto.left(10), z.Soll.istNull() ? QVariant() : QVariant::fromValue(z.Soll),
                                      z.Haben.istNull() ? QVariant() : QVariant::fromValue(z.Haben), z.Buchungstext.left(50), z.Kostenstelle},
                       dao::dbFailOnError);
        ws.CommitTrans();
    } catch (const basis::Fehler&) {
        // Only basis::Fehler is rolled back here; it is thrown on after the rollback.
        ws.Rollback();
        throw;
    }
}

// Lines are separated by carriage returns alone, and a double one leaves an empty line after the
// heading.
QString TabelleFehlerText(long nummer, const QString& beschreibung)
{
    return u"Die temporäre Buchungsliste konnte nicht gelöscht werden!\r\rNr: "_s + QString::number(nummer) + u"\rBeschreibung: "_s
           + beschreibung;
}

// Month name and year joined by a hyphen, the same form used in the payout text of
// BuchungslisteBerechnen.
QString Buchungsmonat(const QString& monatsname, int jahr) { return monatsname + u"-"_s + QString::number(jahr); }

namespace {

// The month totals of the fixed kinds, in the order of their rows.
enum Art { Auszahlung, AGAnteil, GesamtSV, SteuernGesamt, PauschalAG, PauschalAN, Umlagen, Minijob, AnzahlArten };

// The client's account, text and cost centre of one booking.
struct Ziel {
    QString konto;
    QString text;
    float kosten = 0;
};

struct Mandantenfelder {
    Ziel auszahlung, agAnteil, gesamtSV, steuern, pauschalAG, pauschalAN, umlagenSoll, umlagenHaben, bezug, abzug,
        minijobSoll, minijobHaben;
    // Kept apart from auszahlung.text so the payout booking text can always append it.
    QString auszahlungText;   // "FiBuText Auszahlung", also when empty
    bool minijobSeparat = false;
};

// A missing or unreadable field yields an empty text instead of an error, so a client row without
// a field still works.
QString textFeld(dao::Recordset& rs, const QString& name)
{
    try {
        return rs[name].alsText();
    } catch (const basis::Fehler&) {
        return {};
    }
}

// Like textFeld; a missing or unreadable cost centre counts as 0.
float kostenFeld(dao::Recordset& rs, const QString& name)
{
    try {
        return static_cast<float>(rs[name].alsDouble());
    } catch (const basis::Fehler&) {
        return 0;
    }
}

// Each part of a target can come from a different field suffix; Umlagen and MinijobPauschalsteuer
// share one text between their Soll and Haben accounts.
Ziel ziel(dao::Recordset& rs, const QString& art, const QString& textArt, const QString& kostenArt)
{
    return {textFeld(rs, u"FiBuKonto "_s + art), textFeld(rs, u"FiBuText "_s + textArt), kostenFeld(rs, u"FiBuKosten "_s + kostenArt)};
}

// Reads every FiBu target from the client row currently held in the global Mandanten recordset.
Mandantenfelder mandantenfelder(data::Mandant& m)
{
    Mandantenfelder f;
    dao::Recordset& rs = *m.GlobaleRecordsets(data::Mandant::TabMandanten);
    f.auszahlung = ziel(rs, u"Auszahlung"_s, u"Auszahlung"_s, u"Auszahlung"_s);
    f.auszahlungText = f.auszahlung.text;
    f.agAnteil = ziel(rs, u"AGAnteil SV"_s, u"AGAnteil SV"_s, u"AGAnteil SV"_s);
    f.gesamtSV = ziel(rs, u"Gesamt SV"_s, u"Gesamt SV"_s, u"Gesamt SV"_s);
    f.steuern = ziel(rs, u"Steuern Gesamt"_s, u"Steuern Gesamt"_s, u"Steuern Gesamt"_s);
    f.pauschalAG = ziel(rs, u"Steuern Pauschal AG"_s, u"Steuern Pauschal AG"_s, u"Steuern Pauschal AG"_s);
    f.pauschalAN = ziel(rs, u"Steuern Pauschal AN-Abzug"_s, u"Steuern Pauschal AN-Abzug"_s, u"Steuern Pauschal AN-Abzug"_s);
    f.umlagenSoll = ziel(rs, u"UmlagenSoll"_s, u"Umlagen"_s, u"UmlagenSoll"_s);
    f.umlagenHaben = ziel(rs, u"UmlagenHaben"_s, u"Umlagen"_s, u"UmlagenHaben"_s);
    f.bezug = ziel(rs, u"Lohnart Bezug"_s, u"Lohnart Bezug"_s, u"Lohnart Bezug"_s);
    f.abzug = ziel(rs, u"Lohnart Abzug"_s, u"Lohnart Abzug"_s, u"Lohnart Abzug"_s);
    f.minijobSoll = ziel(rs, u"MinijobPauschalsteuerSoll"_s, u"MinijobPauschalsteuer"_s, u"MinijobPauschalsteuerSoll"_s);
    f.minijobHaben = ziel(rs, u"MinijobPauschalsteuerHaben"_s, u"MinijobPauschalsteuer"_s, u"MinijobPauschalsteuerHaben"_s);
    // Blanks count: a text of blanks still asks for separate Minijob lines.
    try {
        // If the field is missing, minijobSeparat stays false and the Minijob tax is folded into
        // the flat-tax kinds.
        f.minijobSeparat = !rs[u"FiBuText MinijobPauschalsteuer"_s].alsText().isEmpty();
    } catch (const basis::Fehler&) {
    }
    return f;
}

// The Lohnjournal fields of each kind (the run's Minijob flat tax is placed apart).
struct Spalten {
    QStringList namen;
    std::array<std::vector<int>, AnzahlArten> art;   // column indexes per kind
    int minijobSteuer = -1;
};

// Builds the column list once: each name appears only once in namen, while a kind may point to a
// column shared with another kind.
Spalten spalten()
{
    Spalten s;
    const auto hinzu = [&](Art a, const QStringList& felder) {
        for (const QString& f : felder) {
            // A field already listed, such as "KV AGAnteil" for GesamtSV after AGAnteil, reuses
            // its index, so the SELECT names it once but it counts in both sums.
            int i = static_cast<int>(s.namen.indexOf(f));
            if (i < 0) {
                i = static_cast<int>(s.namen.size());
                s.namen << f;
            }
            s.art[a].push_back(i);
        }
    };
    hinzu(Auszahlung, {u"Auszahlungsbetrag"_s});
    hinzu(AGAnteil, AGAnteilFelder());
    hinzu(GesamtSV, AGAnteilFelder());
    hinzu(GesamtSV, {u"Krankenversicherung"_s, u"Rentenversicherung"_s, u"Arbeitslosenversicherung"_s, u"Pflegeversicherung"_s,
                     u"Pauschal RV-Aufstockung"_s, u"Minijob RVAufstockung"_s});
    const QStringList pauschal{u"Pauschale LSt"_s, u"Pauschale KiSt"_s, u"Pauschale SolZ"_s};
    hinzu(PauschalAG, pauschal);
    // The three flat taxes count both as employer flat tax and as part of the total taxes.
    hinzu(SteuernGesamt, pauschal);
    hinzu(SteuernGesamt, {u"Lohnsteuer"_s, u"Kirchensteuer"_s, u"Solidaritätszuschlag"_s, u"EZ LSt"_s, u"EZ KiSt"_s, u"EZ SolZ"_s,
                          u"Kammerbeitrag"_s});
    hinzu(PauschalAN, {u"Pauschale Steuern AN-Abzug"_s});
    hinzu(Umlagen, {u"Umlage1"_s, u"Umlage2"_s, u"Minijob U1Betrag"_s, u"Minijob U2Betrag"_s, u"Insolvenzgeldumlage"_s});
    // Minijob PauschSteuer goes last and belongs to no kind; the run loop adds it according to
    // minijobSeparat.
    s.minijobSteuer = static_cast<int>(s.namen.size());
    s.namen << u"Minijob PauschSteuer"_s;
    return s;
}

// Brackets each name for the SELECT, for example "[KV AGAnteil], [RV AGAnteil]", because names
// contain blanks and hyphens.
QString spaltenListe(const QStringList& namen)
{
    QStringList t;
    for (const QString& n : namen)
        t << u"[%1]"_s.arg(n);
    return t.join(u", "_s);
}

struct Eintrag {
    BuchungsZeile z;   // Soll and Haben hold the sums of each side, not yet netted
};

struct Schluessel {
    QString konto;
    float kosten;
    bool operator==(const Schluessel&) const = default;
};
size_t qHash(const Schluessel& s, size_t seed = 0) { return qHashMulti(seed, s.konto, s.kosten); }

} // namespace

// Returns the rows in a fixed order: kinds with a non-zero total first, then the netted wage
// entries. It ends with the sums of both sides.
Buchungsliste BuchungslisteBerechnen(data::Mandant& m, int jahr, int monat, const QString& monatsname)
{
    dao::Database& db = *m.MandantDB();
    const Mandantenfelder mf = mandantenfelder(m);
    // The column layout is constant, so it is built on the first call and shared by later ones.
    static const Spalten sp = spalten();

    std::array<Currency, AnzahlArten> summe{};
    {
        // The columns are selected in the order of sp.namen, so value index i matches the indexes
        // stored in sp.art.
        dao::Recordset runs = db.OpenRecordset(
            u"SELECT %1 FROM Lohnjournal WHERE Abrechnungsjahr = ? AND Abrechnungsmonat = ? ORDER BY PersonalNr, LfdNr"_s.arg(
                spaltenListe(sp.namen)),
            dao::Parameter{jahr, monat}, dao::dbOpenSnapshot, dao::dbReadOnly);
        // Reused for every run; each value is overwritten per row, with NULL stored as zero.
        std::vector<Currency> werte(static_cast<std::size_t>(sp.namen.size()));
        runs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
            for (int i = 0; i < z.Count(); ++i)
                werte[static_cast<std::size_t>(i)] = z.istNull(i) ? Currency() : dao::alsCurrency(z.Value(i));
            // A run's share of a kind is its own sum first, then added to the month.
            for (int a = 0; a < AnzahlArten; ++a) {
                Currency lauf;
                for (int i : sp.art[static_cast<std::size_t>(a)])
                    lauf += werte[static_cast<std::size_t>(i)];
                summe[static_cast<std::size_t>(a)] += lauf;
            }
            // With a separate Minijob text the tax gets its own kind; otherwise it increases both
            // PauschalAG and SteuernGesamt.
            const Currency mj = werte[static_cast<std::size_t>(sp.minijobSteuer)];
            if (mf.minijobSeparat) {
                summe[Minijob] += mj;
            } else {
                summe[PauschalAG] += mj;
                summe[SteuernGesamt] += mj;
            }
        });
    }

    // Wage lines: one entry per account and cost centre, in the order the pairs first occur.
    std::vector<Eintrag> eintraege;
    QHash<Schluessel, std::size_t> index;
    {
        // The LEFT JOIN keeps lines whose wage type is missing; for them la.Nr is NULL and the
        // client's default target is used.
        dao::Recordset zeilen = db.OpenRecordset(
            u"SELECT z.Betrag, z.Art, la.Nr, la.[FiBu-Konto], la.[FiBu-Kostenstelle], la.[FiBu-Buchungstext] "
            u"FROM (Lohnjournal AS j INNER JOIN Lohnzeilen AS z ON z.JournalLfdNr = j.LfdNr) "
            u"LEFT JOIN Lohnart AS la ON la.Nr = z.Lohnart "
            u"WHERE j.Abrechnungsjahr = ? AND j.Abrechnungsmonat = ? ORDER BY j.PersonalNr, j.LfdNr, z.Zeile"_s,
            dao::Parameter{jahr, monat}, dao::dbOpenSnapshot, dao::dbReadOnly);
        zeilen.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
            Currency betrag = z.istNull(0) ? Currency() : dao::alsCurrency(z.Value(0));
            // Art true marks an earning; NULL or false counts as a deduction.
            const bool bezug = !z.istNull(1) && z.Value(1).toBool();
            const Ziel& vorgabe = bezug ? mf.bezug : mf.abzug;
            // An earning of 100 goes to Soll and one of -30 to Haben; for a deduction the sides
            // are the other way round. The amount itself is then made positive.
            bool soll = bezug ? betrag >= Currency() : betrag < Currency();
            if (betrag < Currency())
                betrag = -betrag;
            QString konto = vorgabe.konto;
            QString text = vorgabe.text;
            float kosten = vorgabe.kosten;
            // A wage type's own account also brings its own cost centre (NULL as 0); an own text
            // replaces the default text independently of the account.
            if (!z.istNull(2)) {
                const QString eigenesKonto = z.istNull(3) ? QString() : z.Value(3).toString();
                if (!eigenesKonto.isEmpty()) {
                    konto = eigenesKonto;
                    kosten = z.istNull(4) ? 0.0f : z.Value(4).toFloat();
                }
                const QString eigenerText = z.istNull(5) ? QString() : z.Value(5).toString();
                if (!eigenerText.isEmpty())
                    text = eigenerText;
            }
            // Entries are keyed by exact account and cost centre, with the float compared as is;
            // the text stays that of the first line with this key.
            const Schluessel k{konto, kosten};
            auto it = index.constFind(k);
            std::size_t i;
            if (it == index.constEnd()) {
                i = eintraege.size();
                index.insert(k, i);
                eintraege.push_back({BuchungsZeile{konto, {}, {}, text, kosten}});
            } else {
                i = *it;
            }
            (soll ? eintraege[i].z.Soll : eintraege[i].z.Haben) += betrag;
        });
    }

    Buchungsliste l;
    // Adds one row carrying the target's account and cost centre, with the amount on one side
    // only.
    const auto zeile = [&](const Ziel& z, const QString& text, Currency betrag, bool soll) {
        BuchungsZeile r{z.konto, {}, {}, text, z.kosten};
        (soll ? r.Soll : r.Haben) = betrag;
        l.zeilen.push_back(r);
    };
    // A kind books its total on its own side; a negative total goes to the other side, made positive.
    const auto art = [&](const Ziel& z, const QString& text, Currency betrag, bool soll) {
        if (betrag > Currency())
            zeile(z, text, betrag, soll);
        else if (betrag < Currency())
            zeile(z, text, -betrag, !soll);
    };
    // The payout is booked on Haben, with the text "Lohn-Gehalt <month>-<year> " followed by the
    // client's payout text.
    art(mf.auszahlung, u"Lohn-Gehalt "_s + monatsname + u"-"_s + QString::number(jahr) + u" "_s + mf.auszahlungText,
        summe[Auszahlung], false);
    art(mf.agAnteil, mf.agAnteil.text, summe[AGAnteil], true);
    art(mf.gesamtSV, mf.gesamtSV.text, summe[GesamtSV], false);
    art(mf.steuern, mf.steuern.text, summe[SteuernGesamt], false);
    art(mf.pauschalAG, mf.pauschalAG.text, summe[PauschalAG], true);
    art(mf.pauschalAN, mf.pauschalAN.text, summe[PauschalAN], false);
    // Levies are booked with the same total on a Soll and a Haben account, so the two rows cancel
    // in the sums; Minijob is done likewise.
    art(mf.umlagenSoll, mf.umlagenSoll.text, summe[Umlagen], true);
    art(mf.umlagenHaben, mf.umlagenHaben.text, summe[Umlagen], false);
    if (mf.minijobSeparat) {
        art(mf.minijobSoll, mf.minijobSoll.text, summe[Minijob], true);
        art(mf.minijobHaben, mf.minijobHaben.text, summe[Minijob], false);
    }
    // Each entry is netted: Soll 100 and Haben 30 give one row with Soll 70. Entries whose sides
    // are equal are left out.
    for (const Eintrag& e : eintraege) {
        const Currency s = e.z.Soll;
        const Currency h = e.z.Haben;
        if (s == h)
            continue;
        BuchungsZeile r = e.z;
        r.Soll = s > h ? s - h : Currency();
        r.Haben = h > s ? h - s : Currency();
        l.zeilen.push_back(r);
    }
    // The sums cover every row pushed above, kinds and wage entries alike.
    for (const BuchungsZeile& r : l.zeilen) {
        l.summeSoll += r.Soll;
        l.summeHaben += r.Haben;
    }
    return l;
}

} // namespace abschluss

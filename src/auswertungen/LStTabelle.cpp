#include "auswertungen/LStTabelle.h"
#include "lohnsteuer/FruehereJahre.h"
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "plattform/basis/Format.h"
#include "plattform/hilfen/Texte.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace auswertungen {

// Newest year first, from 2024 down to 1996, 29 entries, so list index 0 is 2024;
// LStTabelleEinstellungLesen relies on this order for list indexes of older settings.
QStringList LStTabelleJahre()
{
    QStringList r;
    for (int j = LStTabelleLetztesJahr; j >= LStTabelleErstesJahr; --j)
        r << QString::number(j);
    return r;
}

QStringList LStTabelleArten() { return {u"Normal"_s, u"Rentner (ermäßigt)"_s, u"RV-frei (erhöht)"_s}; }
QStringList LStTabelleZeitraeume() { return {u"Jahr"_s, u"Monat"_s, u"Woche"_s, u"Tag"_s}; }

// Year 50, month 5, week 1, day 0.2 per row; any other code gives 0, so every row keeps the start
// amount.
float LStTabelleSchritt(int zeitraum)
{
    switch (zeitraum) {
    case 1: return 50.0f;
    case 2: return 5.0f;
    case 3: return 1.0f;
    case 4: return 0.2f;
    default: return 0.0f;
    }
}

// c[0] stays 0; with start 1 the counts are 0, 1, 1.5, 2, 2.5.
std::array<float, 5> LStTabelleKinderfreibetraege(float start)
{
    std::array<float, 5> c{};
    c[1] = start;
    for (std::size_t i = 2; i < c.size(); ++i)
        c[i] = c[i - 1] + 0.5f;
    return c;
}

lohnsteuer::LohnsteuerDaten LStTabelleDatensatz(const LStTabelleEingaben& e, Currency betrag, int klasse, float kinderfreibetrag)
{
    lohnsteuer::LohnsteuerDaten d;
    d.Jahr = static_cast<lohnsteuer::Integer>(e.jahr);
    d.Abrechnungsmonat = static_cast<lohnsteuer::Integer>(e.abrMonat);
    d.LZZ = static_cast<lohnsteuer::Integer>(e.zeitraum);
    d.R = 1;
    // The amount goes in times 100, e.g. 3000.00 becomes 300000; the results are divided by 100
    // again in LStTabelleBerechnen.
    d.RE4 = betrag * 100;
    d.STKL = static_cast<lohnsteuer::Integer>(klasse);
    d.ZKF = Currency::ausDouble(kinderfreibetrag);
    d.VBEZ = {};
    d.Freibetrag = {};
    const bool rentner = e.art == 1;
    const bool rvFrei = e.art == 2;
    // The flags take -1 for set and 0 for not set.
    d.ALTER1 = rentner ? -1 : 0;
    // Up to 2009 the flow charts read the flag of the shortened deduction for employees outside the
    // statutory pension insurance.
    d.GekuerzteVorsorgepauschale = rvFrei ? -1 : 0;
    // From 2010 the RV-free kind sets KRV 2 and PKV 1, and PVZ is 0 only in class II; before 2010
    // these fields keep the record's initial values.
    if (e.jahr >= 2010) {
        d.KRV = rvFrei ? 2 : 0;
        d.PKV = rvFrei ? 1 : 0;
        d.PVZ = klasse == 2 ? 0 : 1;
    }
    if (e.jahr >= 2015)
        d.KVZ = e.kvZusatz;
    return d;
}

QString LStTabelleTitel(const LStTabelleEingaben& e, bool euroAktiv)
{
    const QStringList arten = LStTabelleArten();
    const QStringList zeitraeume = LStTabelleZeitraeume();
    // QStringList::value gives an empty text for an index outside the list; the period code is
    // 1-based, hence the -1.
    return u"Lohnsteuertabelle %1 (%2 %3 ab %4 %5)"_s.arg(QString::number(e.jahr), arten.value(e.art), zeitraeume.value(e.zeitraum - 1),
                                                         basis::Format(e.startBetrag, u"###,###.00"_s), euroAktiv ? u"EUR"_s : u"DM"_s);
}

// --- model ------------------------------------------------------------------------------------------

LStTabelleModell::LStTabelleModell(QObject* eltern) : QAbstractTableModel(eltern)
{
    // Eight captions, one per group of gruppeVon; the five child-allowance captions are replaced
    // with their counts when the table is computed.
    gruppen_ = {u"Lohn"_s, u"St"_s, u"Lohn-"_s, u"KiFrB0"_s, u"KiFrB1"_s, u"KiFrB2"_s, u"KiFrB3"_s, u"KiFrB4"_s};
}

const QStringList& LStTabelleModell::spaltenNamen()
{
    static const QStringList n = {u"Gehalt"_s, u"Steuerklasse"_s, u"LSt"_s,   u"Solz0"_s, u"Kist0"_s, u"Solz1"_s, u"Kist1"_s,
                                  u"Solz2"_s,  u"Kist2"_s,        u"Solz3"_s, u"Kist3"_s, u"Solz4"_s, u"Kist4"_s};
    return n;
}

const QStringList& LStTabelleModell::spaltenTitel()
{
    static const QStringList t = {u"Gehalt"_s, u"Kl"_s,   u"Steuer"_s, u"SolZ"_s, u"KiSt"_s, u"SolZ"_s, u"KiSt"_s,
                                  u"SolZ"_s,   u"KiSt"_s, u"SolZ"_s,   u"KiSt"_s, u"SolZ"_s, u"KiSt"_s};
    return t;
}

// Columns 0 to 2 are their own groups; after that each SolZ/KiSt pair shares one, e.g. columns 3
// and 4 give group 3 and columns 11 and 12 give group 7.
int LStTabelleModell::gruppeVon(int spalte) { return spalte < 3 ? spalte : 3 + (spalte - 3) / 2; }

int LStTabelleModell::rowCount(const QModelIndex& eltern) const { return eltern.isValid() ? 0 : static_cast<int>(zeilen_.size()); }
int LStTabelleModell::columnCount(const QModelIndex& eltern) const { return eltern.isValid() ? 0 : Spalten; }

QString LStTabelleModell::zelle(int zeile, int spalte) const
{
    // An index outside the table gives an empty text instead of a failed access.
    if (zeile < 0 || zeile >= rowCount() || spalte < 0 || spalte >= Spalten)
        return {};
    return zeilen_[static_cast<std::size_t>(zeile)].zellen[static_cast<std::size_t>(spalte)];
}

QVariant LStTabelleModell::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid())
        return {};
    if (rolle == Qt::DisplayRole)
        return zelle(index.row(), index.column());
    if (rolle == Qt::TextAlignmentRole)
        // Top-aligned, so that the four lines of the child-allowance columns stand beside classes I to IV.
        return QVariant::fromValue((index.column() == 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignTop);
    return {};
}

QVariant LStTabelleModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    // Only horizontal display captions come from this model; everything else goes to the base
    // class.
    if (richtung != Qt::Horizontal || rolle != Qt::DisplayRole || abschnitt < 0 || abschnitt >= Spalten)
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    return spaltenTitel().at(abschnitt);
}

// --- computation ------------------------------------------------------------------------------------

void LStTabelleBerechnen(const LStTabelleEingaben& e, LStTabelleModell& modell)
{
    // The class column holds all six class names in one cell, matching the six lines of the wage
    // tax cells.
    static const QString klassen = u"I\nII\nIII\nIV\nV\nVI"_s;
    // The row count is kept within 0 to 99, and one row more is built, e.g. 10 gives 11 rows.
    const int n = std::clamp(e.folgezeilen, 0, 99);
    const std::array<float, 5> kfb = LStTabelleKinderfreibetraege(e.kinderfreibetrag);
    // The guard lives until the function returns, so the title below already sees the table's
    // currency.
    lohnsteuer::EuroAktivFuer euro(e.euro);
    lohnsteuer::MeldungNurEinmal meldung;
    const Currency schritt = Currency::ausDouble(LStTabelleSchritt(e.zeitraum));
    const double kist = static_cast<double>(e.satzKiSt);

    // The whole refill sits between begin and end of the reset, so attached views read the model
    // only in its finished state.
    modell.beginResetModel();
    modell.titel_ = LStTabelleTitel(e, lohnsteuer::EuroAktiv());
    for (std::size_t j = 0; j < kfb.size(); ++j)
        modell.gruppen_[3 + j] = u"Kinderfreibetrag: "_s + basis::Format(static_cast<double>(kfb[j]), u"0.0"_s);
    modell.zeilen_.assign(static_cast<std::size_t>(n) + 1, {});
    Currency a = e.startBetrag;
    for (auto& zeile : modell.zeilen_) {
        zeile.gehalt = a;
        zeile.zellen[0] = basis::Format(a, u"Standard"_s);
        zeile.zellen[1] = klassen;
        for (int k = 1; k <= 6; ++k) {
            for (std::size_t j = 0; j < kfb.size(); ++j) {
                lohnsteuer::LohnsteuerDaten d = LStTabelleDatensatz(e, a, k, kfb[j]);
                lohnsteuer::LohnsteuerBerechnen(d);
                // Negative results of the computation are shown as 0.
                const Currency lst = std::max(d.LSTLZZ, Currency{});
                const Currency solz = std::max(d.SOLZLZZ, Currency{});
                const Currency bk = std::max(d.BK, Currency{});
                const QString trenner = k > 1 ? u"\n"_s : QString();
                // The wage tax does not vary with the child allowance, so only the first count
                // writes column 2.
                if (j == 0)
                    zeile.zellen[2] += trenner + basis::Format(lst.geteilt(std::int64_t{100}), u"Standard"_s);
                // Count j writes columns 3 + 2j and 4 + 2j, e.g. j = 4 writes columns 11 and 12.
                zeile.zellen[3 + 2 * j] += trenner + basis::Format(solz.geteilt(std::int64_t{100}), u"Standard"_s);
                // The church tax is the assessment base BK times the rate, divided by 100 for the
                // percent and by 100 for the cents: BK 50000 at 9 gives 45.00.
                zeile.zellen[4 + 2 * j] += trenner + basis::Format(bk.alsDouble() * kist / 10000.0, u"Standard"_s);
                // Classes V and VI have no child allowances.
                if (k >= 5)
                    break;
            }
        }
        a += schritt;
    }
    modell.endResetModel();
}

// --- setting ----------------------------------------------------------------------------------------

LStTabelleEinstellung LStTabelleEinstellungLesen(const QString& text)
{
    QStringList teile;
    // Padded so that the parts up to index 7 can be read without a bounds check.
    hilfen::Teilen(text.trimmed().isEmpty() ? LStTabelleVorgabe : text, u";"_s, teile);
    while (teile.size() < 8)
        teile << QString();
    // A text that is no number or lies outside 0 to anzahl - 1 gives 0, e.g. "5" for the four
    // periods.
    const auto index = [](const QString& t, int anzahl) {
        bool ok = false;
        const int i = t.trimmed().toInt(&ok);
        return ok && i >= 0 && i < anzahl ? i : 0;
    };
    LStTabelleEinstellung e;
    e.betrag = teile[1];
    bool ok = false;
    // A number that is neither a year from 1996 to 2024 nor a list index from 0 to 28 leaves the
    // default 2024, e.g. "3" becomes 2021 and "1990" stays 2024.
    const int jahr = teile[2].trimmed().toInt(&ok);
    const int jahre = LStTabelleLetztesJahr - LStTabelleErstesJahr + 1;
    if (ok && jahr >= LStTabelleErstesJahr && jahr <= LStTabelleLetztesJahr)
        e.jahr = jahr;
    else if (ok && jahr >= 0 && jahr < jahre)
        e.jahr = LStTabelleLetztesJahr - jahr;   // a list index (0 = 2024) as older versions stored it
    e.art = index(teile[3], 3);
    e.zeitraum = index(teile[4], 4);
    e.kinderfreibetrag = teile[5].trimmed();
    e.folgezeilen = teile[6].trimmed();
    e.kvZusatz = teile[7].trimmed();
    return e;
}

QString LStTabelleEinstellungText(const LStTabelleEinstellung& e)
{
    // The year is always written as the year, never as a list index.
    return QStringList{e.betrag,           QString::number(e.jahr), QString::number(e.art), QString::number(e.zeitraum),
                       e.kinderfreibetrag, e.folgezeilen,          e.kvZusatz}
        .join(u';');
}

} // namespace auswertungen

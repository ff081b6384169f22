/*
 * Builds the client window's list of statutory values for a federal state. It supplies the state
 * names, maps a stored number to a list position and gives the column caption. Landeswerte
 * computes the year constants for year, month, state and levy exemption, then converts them into
 * the period's currency. It appends the rows in a fixed order, with some rows added only from
 * 2009, 2015 or 2020 on. Each value goes through one of three format strings: dates, amounts or
 * rates.
 */
#include "stammdaten/MandantLandeswerte.h"

#include "konstanten/JahresKonstanten.h"
#include "konstanten/Waehrung.h"
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"

namespace stammdaten {

namespace {

// This date format has a separate section for Null, so a missing date shows that section's text
// instead of a date.
const QString DatumsFormat = QStringLiteral("dd.mm.yyyy;;;\\o\\f\\f\\e\\n");
const QString GeldFormat = QStringLiteral("Standard");
// Rates show at least one integer digit, two or three decimals and a literal percent sign. For
// example, 9.3 shows two decimals and 0.475 shows three.
const QString SatzFormat = QStringLiteral("#0.00#\\%");

// An invalid QDate is passed as an empty Wert, so it takes the Null section of DatumsFormat.
QString datum(const QDate& d) { return basis::Format(d.isValid() ? basis::Wert(d) : basis::Wert(), DatumsFormat); }
QString geld(basis::Currency c) { return basis::Format(c, GeldFormat); }
// A rate is shown by its own decimal digits (0.475, not 0.4749999), as a Single shows them.
QString satz(konstanten::Satz s) { return basis::Format(basis::Wert(static_cast<float>(s.alsDouble())), SatzFormat); }

} // namespace

const QStringList& Bundeslaender()
{
    // The stored number is the position + 1, so this order must not change.
    static const QStringList l = {
        QStringLiteral("Baden-Württemberg"), QStringLiteral("Bayern"),      QStringLiteral("Berlin"),
        QStringLiteral("Brandenburg"),       QStringLiteral("Bremen"),      QStringLiteral("Hamburg"),
        QStringLiteral("Hessen"),            QStringLiteral("Mecklenburg-Vorpommern"),
        QStringLiteral("Niedersachsen"),     QStringLiteral("Nordrhein-Westfalen"),
        QStringLiteral("Rheinland-Pfalz"),   QStringLiteral("Saarland"),    QStringLiteral("Sachsen"),
        QStringLiteral("Sachsen-Anhalt"),    QStringLiteral("Schleswig-Holstein"),
        QStringLiteral("Thüringen"),         QStringLiteral("Berlin-Ost"),
    };
    return l;
}

int BundeslandPosition(const QVariant& gespeichert)
{
    double n = 0;
    try {
        // Null, invalid and non-numeric values leave n at 0, which maps to -1 below.
        if (!gespeichert.isNull() && gespeichert.isValid() && basis::IsNumeric(gespeichert))
            n = basis::CDbl(gespeichert);
    } catch (const basis::Fehler&) {
        n = 0;
    }
    // A number above 17, for example 20, selects position 0, the first state.
    if (n > Bundeslaender().size())
        return 0;
    // The cast truncates toward zero: 2.7 gives position 1, while 0.5 and any negative number give
    // -1.
    const int i = static_cast<int>(n);
    return i >= 1 ? i - 1 : -1;
}

QString LandeswerteSpaltentitel(int jahr)
{
    return QStringLiteral("Wert für das Jahr: ") + QString::number(jahr);
}

std::vector<Landeswert> Landeswerte(int jahr, int monat, int land, bool insolvenzgeldUmlageBefreit, const QDate& euroDatum)
{
    // k is local, so the currency conversion changes nothing outside this call.
    konstanten::JahresKonstanten k = konstanten::JahresParameter(jahr, monat, land, insolvenzgeldUmlageBefreit);
    konstanten::WaehrungAnwenden(k, jahr, konstanten::EuroPeriode(jahr, monat, euroDatum));
    const auto& mj = k.MinijobParameter;
    // Before 2015 the two health-insurance captions add " von 0,9%". From 2015 the average
    // surcharge has its own row instead.
    const QString bis2014 = jahr < 2015 ? QStringLiteral(" von 0,9%") : QString();

    std::vector<Landeswert> z;
    // 37 is the largest row count, reached from 2020 on.
    z.reserve(37);
    auto zeile = [&z](const QString& text, const QString& wert) { z.push_back({text, wert}); };
    zeile(QStringLiteral("Gültig Von"), datum(k.ParameterGueltigVon));
    zeile(QStringLiteral("Gültig Bis"), datum(k.ParameterGueltigBis));
    zeile(QStringLiteral("Bemessungsgrenze RV/AV"), geld(k.BemessungsgrenzeRVAV));
    zeile(QStringLiteral("Bemessungsgrenze KV/PV"), geld(k.BemessungsgrenzeKVPV));
    zeile(QStringLiteral("Geringverdienergrenze (Azubis)"), geld(k.Geringverdienergrenze));
    // From 2009 two health-insurance rows are added; with the insolvency-levy and church-tax
    // minimum rows further down, that makes four more.
    if (jahr >= 2009) {
        zeile(QStringLiteral("Krankenversicherung Normal (ohne AN-Zusatzbeitrag") + bis2014 + QLatin1Char(')'), satz(k.SatzKVNormal));
        zeile(QStringLiteral("Krankenversicherung Ermäßigt (ohne AN-Zusatzbeitrag") + bis2014 + QLatin1Char(')'),
              satz(k.SatzKVErmaessigt));
    }
    // From 2015 the average employee surcharge row adds one more.
    if (jahr >= 2015)
        zeile(QStringLiteral("Krankenversicherung durchschnittlicher Zusatzbeitrag AN"), satz(k.SatzKVZusatzDurchschnitt));
    zeile(QStringLiteral("Rentenversicherung"), satz(k.SatzRV));
    zeile(QStringLiteral("Arbeitslosenversicherung"), satz(k.SatzAV));
    zeile(QStringLiteral("Pflegeversicherung"), satz(k.SatzPV));
    zeile(QStringLiteral("Pflegeversicherung AG-Anteil"), satz(k.SatzPVAGAnteil));
    if (jahr >= 2009)
        zeile(QStringLiteral("Insolvenzgeldumlage"), satz(k.SatzInsolvenzgeldumlage));
    zeile(QStringLiteral("Pauschale Steuern Direktversicherung"), satz(k.PauschSteuerDirektversicherung));
    zeile(QStringLiteral("Pauschale Steuern Fahrgeld"), satz(k.PauschSteuerFahrgeld));
    zeile(QStringLiteral("Pauschale Steuern Mahlzeiten"), satz(k.PauschSteuerMahlzeiten));
    zeile(QStringLiteral("Pauschale LSt Aushilfen geringfügig Beschäftigte"), satz(k.PauschLStGeringfuegig));
    zeile(QStringLiteral("Pauschale LSt Aushilfen kurzfristig Beschäftigte"), satz(k.PauschLStKurzfristig));
    zeile(QStringLiteral("Pauschale LSt Aushilfen Land- u. Forstwirtschaft"), satz(k.PauschLStLandForst));
    zeile(QStringLiteral("Pauschale LSt Sachzuwendungen § 37b EStG"), satz(k.PauschLSt37b));
    // From 2020 two more rows are added, one for short-term foreign workers and one for the job
    // ticket.
    if (jahr >= 2020) {
        zeile(QStringLiteral("Pauschale LSt Aushilfen kurzfristig Beschäftigte (Ausland-AN)"), satz(k.PauschLStKurzfristigAusland));
        zeile(QStringLiteral("Pauschale Steuern Jobticket (ohne Anrechnung Entfernungspauschale)"), satz(k.PauschSteuerJobticket));
    }
    zeile(QStringLiteral("Kirchensteuer Normal"), satz(k.SatzKiStNormal));
    if (jahr >= 2009)
        zeile(QStringLiteral("Kirchensteuer Mindest-Monatsbetrag"), geld(k.KiStMindestMonatsbetrag));
    zeile(QStringLiteral("Kirchensteuer Pauschal Normal"), satz(k.SatzKiStPauschal));
    zeile(QStringLiteral("Kirchensteuer Pauschal Land- u. Forstwirtschaft"), satz(k.SatzKiStPauschalLandForst));
    zeile(QStringLiteral("Kirchensteuer Pauschal Aufteilung ev"), satz(k.KiStPauschalAnteilEv));
    zeile(QStringLiteral("Kirchensteuer Pauschal Aufteilung rk"), satz(k.KiStPauschalAnteilRk));
    // The Minijob rows come from the nested MinijobParameter and appear in every year.
    zeile(QStringLiteral("Minijob Gültig Von"), datum(mj.MinijobGueltigVon));
    zeile(QStringLiteral("Minijob Gültig Bis"), datum(mj.MinijobGueltigBis));
    zeile(QStringLiteral("Minijob Pauschal KV"), satz(mj.MinijobSatzKV));
    zeile(QStringLiteral("Minijob Pauschal RV"), satz(mj.MinijobSatzRV));
    zeile(QStringLiteral("Minijob Umlage 1"), satz(mj.MinijobSatzU1));
    zeile(QStringLiteral("Minijob Umlage 2"), satz(mj.MinijobSatzU2));
    zeile(QStringLiteral("Minijob Pauschal Lohnsteuer"), satz(mj.MinijobPauschalLSt));
    zeile(QStringLiteral("Minijob Niedriglohn von"), geld(mj.NiedriglohnVon));
    zeile(QStringLiteral("Minijob Niedriglohn bis"), geld(mj.NiedriglohnBis));
    return z;
}

} // namespace stammdaten

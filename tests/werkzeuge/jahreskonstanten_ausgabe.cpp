// Prints the year constants of one period, one "Name=Wert" line each, for comparing them with the
// published values: jahreskonstanten_ausgabe JAHR MONAT LAND
// Numbers with '.' and no grouping, dates as YYYY-MM-DD (empty for null), Booleans as 0 or 1;
// amounts as computed, before any euro conversion of the period.
#include "konstanten/JahresKonstanten.h"

#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace konstanten;

namespace {

// A single stream serves every zeile overload; it buffers output, which is why main flushes it
// before returning.
QTextStream aus(stdout);

void zeile(const char* name, const QString& wert) { aus << name << '=' << wert << '\n'; }

// A rate as the decimal it is: 0.975, 3.4, 20.
void zeile(const char* name, Satz wert)
{
    // A Satz holds a raw integer scaled by Satz::Skala. The integer part is the quotient, and the
    // remainder is written with at least four digits before its trailing zeros are chopped: a
    // remainder of 9750 becomes ".975", while a remainder of 0 adds no decimal point at all. The
    // sign is removed first and added back at the end so that the division and the padding work on
    // the magnitude.
    const std::int64_t r = wert.roh();
    const std::int64_t betrag = r < 0 ? -r : r;
    QString text = QString::number(betrag / Satz::Skala);
    if (const std::int64_t rest = betrag % Satz::Skala) {
        QString stellen = QStringLiteral("%1").arg(rest, 4, 10, QLatin1Char('0'));
        while (stellen.endsWith(QLatin1Char('0')))
            stellen.chop(1);
        text += QLatin1Char('.') + stellen;
    }
    zeile(name, r < 0 ? QLatin1Char('-') + text : text);
}

void zeile(const char* name, basis::Currency wert) { zeile(name, wert.text()); }

void zeile(const char* name, const QDate& wert)
{
    zeile(name, wert.isNull() ? QString() : wert.toString(QStringLiteral("yyyy-MM-dd")));
}

// Accepts only a string that is entirely a decimal number: "" and "12x" are rejected, because
// strtol then leaves ende at the start or before a non-null character.
bool zahl(const char* text, int& wert)
{
    char* ende = nullptr;
    const long l = std::strtol(text, &ende, 10);
    if (ende == text || *ende != '\0')
        return false;
    wert = static_cast<int>(l);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int jahr = 0, monat = 0, land = 0;
    // Month and state are range-checked here, but the year is passed on as given.
    if (argc != 4 || !zahl(argv[1], jahr) || !zahl(argv[2], monat) || !zahl(argv[3], land) || monat < 1
        || monat > 12 || land < 1 || land > 17) {
        std::fprintf(stderr, "Aufruf: jahreskonstanten_ausgabe JAHR MONAT LAND (MONAT 1 bis 12, LAND 1 bis 17)\n");
        return 2;
    }
    const JahresKonstanten k = JahresParameter(jahr, monat, land, false);

// The # operator turns the field name into the printed name, and the field's type selects the
// zeile overload, so each line reads "Field=value" in that type's format.
#define ZEILE(feld) zeile(#feld, k.feld)
    ZEILE(ParameterGueltigVon);
    ZEILE(ParameterGueltigBis);
    ZEILE(BemessungsgrenzeRVAV);
    ZEILE(BemessungsgrenzeKVPV);
    ZEILE(Geringverdienergrenze);
    ZEILE(SatzRV);
    ZEILE(SatzAV);
    ZEILE(SatzPV);
    ZEILE(SatzPVAGAnteil);
    ZEILE(PauschSteuerDirektversicherung);
    ZEILE(PauschSteuerFahrgeld);
    ZEILE(PauschSteuerMahlzeiten);
    ZEILE(PauschLStGeringfuegig);
    ZEILE(PauschLStKurzfristig);
    ZEILE(PauschLStLandForst);
    ZEILE(PauschLSt37b);
    ZEILE(SatzKiStNormal);
    ZEILE(SatzKiStPauschal);
    ZEILE(SatzKiStPauschalLandForst);
    ZEILE(KiStMindestMonatsbetrag);
    ZEILE(KiStPauschalAnteilEv);
    ZEILE(KiStPauschalAnteilRk);
    ZEILE(SolZSatz);
    ZEILE(RVMindestBemessungsgrundlage);
    ZEILE(PVKinderlosZuschlag);
    ZEILE(SatzKVZusatzDurchschnitt);
    ZEILE(SatzInsolvenzgeldumlage);
    ZEILE(SatzKVNormal);
    ZEILE(SatzKVErmaessigt);
    ZEILE(PauschSteuerJobticket);
    ZEILE(PauschLStKurzfristigAusland);
#undef ZEILE
#define ZEILE(feld) zeile(#feld, k.MinijobParameter.feld)
    ZEILE(MinijobGueltigVon);
    ZEILE(MinijobGueltigBis);
    ZEILE(MinijobSatzKV);
    ZEILE(MinijobSatzRV);
    ZEILE(MinijobPauschalLSt);
    ZEILE(MinijobSatzU1);
    ZEILE(MinijobSatzU2);
    ZEILE(GleitzoneFaktorF);
    ZEILE(NiedriglohnVon);
    ZEILE(NiedriglohnBis);
    ZEILE(GleitzoneFaktorFBisher);
#undef ZEILE
    // Each confession entry is printed under its index, e.g. "Konfessionen[0]=…", in list order.
    for (qsizetype i = 0; i < k.Konfessionen.size(); ++i)
        aus << "Konfessionen[" << i << "]=" << k.Konfessionen.at(i) << '\n';
    aus.flush();
    return 0;
}

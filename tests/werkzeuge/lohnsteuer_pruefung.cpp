// lohnsteuer_pruefung: runs every case of a file of wage-tax test vectors through
// LohnsteuerBerechnen and compares each output to the cent.
//
//   lohnsteuer_pruefung [file]      (default: tests/daten/lohnsteuer_pruefvektoren.txt)
//
// One case a line: "year;month;NAME=value;...;=>;OUTPUT=value;...", the names those of the official
// flow chart, amounts in cent. Every mismatch is printed with the case's inputs and the expected and
// actual outputs; cases of rule sets that are not built yet are counted as skipped. The last line
// reads "N passed, N failed"; the exit status is 0 only when nothing failed.
#include "lohnsteuer/LohnsteuerBerechnung.h"
#include "lohnsteuer/LohnsteuerJahre.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using lohnsteuer::LohnsteuerDaten;
using basis::Currency;

namespace {

std::vector<std::string> teile(const std::string& zeile, char trenner)
{
    std::vector<std::string> teile;
    std::string teil;
    std::istringstream s(zeile);
    while (std::getline(s, teil, trenner))
        teile.push_back(teil);
    return teile;
}

// A decimal text ("1.5", "-12", "0.857") as a Currency, exactly.
Currency dezimal(const std::string& text)
{
    std::int64_t ganz = 0, bruch = 0;
    int stellen = 0;
    bool negativ = false, punkt = false;
    for (char c : text) {
        if (c == '-')
            negativ = true;
        else if (c == '.')
            punkt = true;
        else if (c >= '0' && c <= '9') {
            if (!punkt)
                ganz = ganz * 10 + (c - '0');
            else if (stellen < 4) {
                bruch = bruch * 10 + (c - '0');
                ++stellen;
            }
        }
    }
    while (stellen < 4) {
        bruch *= 10;
        ++stellen;
    }
    const std::int64_t roh = ganz * Currency::Skala + bruch;
    return Currency::ausRoh(negativ ? -roh : roh);
}

std::string rohText(Currency c) { return c.text().toStdString(); }

// The rule set a year and month fall under, as the dispatcher chooses it.
std::string regelwerk(int jahr, int monat)
{
    std::string name = std::to_string(jahr);
    if ((jahr == 2011 || jahr == 2015 || jahr == 2024) && monat >= 12)
        name += " Dezember";
    if (jahr == 2023 && monat >= 7)
        name += " ab Juli";
    return name;
}

struct Zaehler {
    int bestanden = 0;
    int fehlgeschlagen = 0;
    int uebersprungen = 0;
};

// Fills one input of the record from a flow-chart name; false for a name the record does not model.
bool eingabe(LohnsteuerDaten& d, const std::string& name, const std::string& wert, int& af, double& f)
{
    const Currency c = dezimal(wert);
    const auto ganz = static_cast<lohnsteuer::Integer>(std::atoi(wert.c_str()));
    if (name == "LZZ") d.LZZ = ganz;
    else if (name == "RE4") d.RE4 = c;
    else if (name == "STKL") d.STKL = ganz;
    else if (name == "ZKF") d.ZKF = c;
    else if (name == "R") d.R = ganz;
    else if (name == "KRV") {
        d.KRV = ganz;
        // Up to 2009 the chart's KRV = 1 is the shortened provident-expenses deduction.
        if (d.Jahr >= 2006 && d.Jahr <= 2009 && ganz == 1)
            d.GekuerzteVorsorgepauschale = -1;
    }
    else if (name == "PKV") d.PKV = ganz;
    else if (name == "PKPV") d.PKPV = c;
    else if (name == "PVZ") d.PVZ = ganz;
    else if (name == "PVS") d.PVS = ganz;
    else if (name == "PVA") d.PVA = ganz;
    else if (name == "KVZ") d.KVZ = std::strtod(wert.c_str(), nullptr);
    else if (name == "af" || name == "AF") af = ganz; // the chart of 2010 writes them in capitals
    else if (name == "f" || name == "F") f = std::strtod(wert.c_str(), nullptr);
    else if (name == "ALTER1") d.ALTER1 = ganz;
    else if (name == "AJAHR") d.AJAHR = ganz;
    else if (name == "SONSTB") d.SONSTB = c;
    else if (name == "JRE4") d.JRE4 = c;
    else if (name == "JFREIB") d.JFREIB = c;
    else if (name == "JHINZU") d.JHINZU = c;
    else if (name == "LZZFREIB") d.Freibetrag = c;
    else if (name == "LZZHINZU" || name == "HINZUR") d.Hinzurechnungsbetrag = c;
    else if (name == "JRE4ENT") d.JRE4ENT = c;
    else if (name == "VBEZ") d.VBEZ = c;
    else return false;
    return true;
}

// The output of the record under a flow-chart name; nullptr for one the record has no field for.
const Currency* ausgabe(const LohnsteuerDaten& d, const std::string& name)
{
    static const std::map<std::string, Currency LohnsteuerDaten::*> felder = {
        {"LSTLZZ", &LohnsteuerDaten::LSTLZZ}, {"SOLZLZZ", &LohnsteuerDaten::SOLZLZZ},
        {"BK", &LohnsteuerDaten::BK},         {"STS", &LohnsteuerDaten::STS},
        {"SOLZS", &LohnsteuerDaten::SOLZS},   {"BKS", &LohnsteuerDaten::BKS},
        {"VKVLZZ", &LohnsteuerDaten::VKVLZZ}, {"VKVSONST", &LohnsteuerDaten::VKVSONST},
    };
    const auto it = felder.find(name);
    return it == felder.end() ? nullptr : &(d.*(it->second));
}

} // namespace

int main(int argc, char** argv)
{
    const std::string pfad = argc > 1 ? argv[1] : std::string(ZQ_LOHNSTEUER_VEKTOREN);
    std::ifstream datei(pfad);
    if (!datei) {
        std::cerr << "cannot read " << pfad << "\n";
        return 2;
    }

    std::map<std::string, Zaehler> jeRegelwerk;
    Zaehler gesamt;
    std::string zeile;
    int zeilenNr = 0;
    while (std::getline(datei, zeile)) {
        ++zeilenNr;
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.pop_back();
        if (zeile.empty() || zeile[0] == '#')
            continue;
        const auto felder = teile(zeile, ';');
        if (felder.size() < 3) {
            std::cerr << "line " << zeilenNr << ": not a test case\n";
            ++gesamt.fehlgeschlagen;
            continue;
        }
        LohnsteuerDaten d{};
        d.Jahr = static_cast<lohnsteuer::Integer>(std::atoi(felder[0].c_str()));
        d.Abrechnungsmonat = static_cast<lohnsteuer::Integer>(std::atoi(felder[1].c_str()));
        const std::string name = regelwerk(d.Jahr, d.Abrechnungsmonat);
        Zaehler& z = jeRegelwerk[name];
        if (!lohnsteuer::LohnsteuerJahrGebaut(d.Jahr, d.Abrechnungsmonat)) {
            ++z.uebersprungen;
            ++gesamt.uebersprungen;
            continue;
        }

        std::size_t i = 2;
        int af = 1;
        double f = 1.0;
        std::string eingabenText;
        bool unbekannt = false;
        for (; i < felder.size() && felder[i] != "=>"; ++i) {
            const auto gleich = felder[i].find('=');
            const std::string n = felder[i].substr(0, gleich);
            const std::string w = gleich == std::string::npos ? "" : felder[i].substr(gleich + 1);
            if (!eingabe(d, n, w, af, f)) {
                std::cerr << "line " << zeilenNr << ": input " << n << " is not modelled\n";
                unbekannt = true;
            }
            eingabenText += (eingabenText.empty() ? "" : " ") + felder[i];
        }
        // No factor method: the record's factor 0 counts as 1.
        d.f = af == 0 ? 0.0 : f;
        lohnsteuer::LohnsteuerBerechnen(d);

        std::string abweichungen;
        for (++i; i < felder.size(); ++i) {
            const auto gleich = felder[i].find('=');
            const std::string n = felder[i].substr(0, gleich);
            const Currency* ist = ausgabe(d, n);
            if (!ist)
                continue; // multi-year pay: the record has no field for it
            const Currency soll = dezimal(felder[i].substr(gleich + 1));
            if (*ist != soll)
                abweichungen += "    " + n + ": expected " + rohText(soll) + ", got " + rohText(*ist) + "\n";
        }
        if (abweichungen.empty() && !unbekannt) {
            ++z.bestanden;
            ++gesamt.bestanden;
        } else {
            ++z.fehlgeschlagen;
            ++gesamt.fehlgeschlagen;
            std::cout << "FAIL line " << zeilenNr << " (" << name << "): " << felder[0] << "/" << felder[1] << " "
                      << eingabenText << "\n"
                      << abweichungen;
        }
    }

    for (const auto& [name, z] : jeRegelwerk) {
        std::cout << name << ": " << z.bestanden << " passed, " << z.fehlgeschlagen << " failed";
        if (z.uebersprungen)
            std::cout << ", " << z.uebersprungen << " skipped (rule set not built yet)";
        std::cout << "\n";
    }
    if (gesamt.uebersprungen)
        std::cout << gesamt.uebersprungen << " skipped (rule sets not built yet)\n";
    std::cout << gesamt.bestanden << " passed, " << gesamt.fehlgeschlagen << " failed\n";
    return gesamt.fehlgeschlagen == 0 ? 0 : 1;
}

#pragma once
// The special-treatment codes of wage types (`Kennzeichen` 0 to 30): their list rows with the flat tax
// rates of the year, and what choosing a code does to the wage type's tax treatment and kind.
#include <QString>
#include <QStringList>

namespace konstanten {
struct JahresKonstanten;
}

namespace stammdaten {

inline constexpr int AnzahlSonderbehandlungen = 31;

// The 31 list rows "code;name" in code order; the flat-rate codes end with their rate of k and " %)"
// (code 25 with "%)").
QStringList SonderbehandlungsListe(const konstanten::JahresKonstanten& k);

// What a chosen code sets. lohnsteuerOption: the option position of `Lohnsteuerpflicht` to select
// (4 "Netto-Bezug/-Abzug", 3 "Steuerfrei"), -1 for unchanged. artOption: the option of `Art` (0
// "Bezug +", 1 "Abzug -") it requires, -1 for unchanged.
struct SonderbehandlungsWirkung {
    int lohnsteuerOption = -1;
    int artOption = -1;
};
SonderbehandlungsWirkung SonderbehandlungWirkung(int code);

// Applies the code to a wage type's stored values: the tax letter ("N", "F") first, then `Art`
// (True for "Bezug +", False for "Abzug -").
void SonderbehandlungAnwenden(int code, QString& lohnsteuerpflicht, bool& artBezug);

} // namespace stammdaten

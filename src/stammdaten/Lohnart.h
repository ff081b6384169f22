#pragma once
// The wage-type window's core: the values its option sets store, the caption of the Minijob option,
// the renumbering (fixed pay items, fixed deductions and wage lines follow) and the delete.
#include "stammdaten/Datensatz.h"
#include "stammdaten/StammBefehle.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace konstanten {
struct JahresKonstanten;
}
namespace data {
class Mandant;
}

namespace stammdaten {

// `Art`: option 0 "Bezug +" stores True (-1), option 1 "Abzug -" stores False (0).
inline constexpr int ArtBezug = 0;
inline constexpr int ArtAbzug = 1;

// `Lohnsteuerpflicht`: the letter each option position stores ("L", "P", "p", "F", "N", "S", "M");
// "P" and "p" are different values.
const QStringList& LohnsteuerBuchstaben();
// The option position of a stored letter (exact case), -1 for none.
int LohnsteuerOption(const QString& buchstabe);
// The options' captions; the last one with the year's Minijob flat tax rate: "Minijob Pauschsteuer (2 %)".
QStringList LohnsteuerOptionsTexte(const konstanten::JahresKonstanten& k);

// `Lohnzahlungszeitraum`: "Jahr" 1, "Monat" 2, "Woche" 3, "Tag" 4 (option position + 1).
const QStringList& ZahlungszeitraumTexte();

// A rate as the wage-type texts show it: the locale's number without trailing zeros ("2", "2,5").
QString SatzText(float satz);

// Renumbering: `Festabzug`, `Festbezug` and `Lohnzeilen` follow through their field `Lohnart`, in one
// transaction with the wage type's own key.
const NrAendernArt& LohnartNrAendernArt();
NrAendernErgebnis LohnartNrAendern(data::Mandant& m, const QVariant& alteNr, long* neueNr = nullptr);

// The delete: asks with the count of fixed pay items, fixed deductions and wage lines that use the
// wage type; Yes deletes the wage type.
const LoeschArt& LohnartLoeschArt();
LoeschErgebnis LohnartLoeschen(data::Mandant& m, const QVariant& nr, const QString& titel);

} // namespace stammdaten

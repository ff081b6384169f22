#pragma once
// The prints of the payroll account window and of its chart: the report choice, the data row and
// the print run, repeated while the designer asks for it.
#include "druck/DruckKontext.h"

#include <QImage>
#include <QString>

namespace data {
class Mandant;
}
namespace bericht {
class Job;
}

namespace auswertungen {

// The data row of an employee's account print: the employee whose number the text of the
// employee field names. The number is bound; a text that is no whole number raises basis::Fehler 13.
long LohnKontoPersonalNummer(const QString& personalText);

// "PersonalListeLohnkonto" for an employee account (personalText the employee field's text),
// "FirmenLohnkonto" for the firm. The rows printed are those of the year shown (jahr), handed to
// the print in memory: the client's payroll year and its row stay as they are. A data row that
// cannot be read shows "Fehler beim Ermitteln der Lohnkonto-Werte!" and prints nothing. Returns
// false when the user cancelled the report choice.
bool LohnKontoDrucken(data::Mandant& m, bool einzelkonto, const QString& personalText, int jahr, const druck::DruckFenster& fenster,
                      bericht::Job* job = nullptr);

// The chart print "Grafik": the client row with the picture variable "GeschäftsGrafik".
bool GrafikDrucken(data::Mandant& m, const QImage& bild, const druck::DruckFenster& fenster, bericht::Job* job = nullptr);

class LStTabelleModell;
// The wage tax table print "LohnsteuerTabelle": the client row, the table's lines from the model
// ("LStTabelle." + column name, the cell's lines), its title and the child-allowance start.
bool LStTabelleDrucken(data::Mandant& m, const LStTabelleModell& modell, double abKinderfreibetrag, const QString& caption,
                       bericht::Job* job = nullptr);

} // namespace auswertungen

#include "elster/LStBDruck.h"

namespace elster {

QString LStBReportArt(int abrJahr) { return QStringLiteral("ELStB") + QString::number(abrJahr); }

LStBDruckErgebnis ErledigteBescheinigungenDrucken(data::Mandant&, int, const std::function<std::vector<LStBDruckSchluessel>()>&,
                                                  const druck::DruckFenster&, bericht::Job*)
{
    return {};
}

LStBVorschauErgebnis LStBDruckvorschau(data::Mandant&, const LStBVorschauPruefen&, const LStBVorschauErzeugen&, const druck::DruckFenster&,
                                       bericht::Job*)
{
    return {};
}

} // namespace elster

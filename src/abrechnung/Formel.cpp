// The evaluation of a wage-type formula after its placeholders were replaced.
#include "abrechnung/Abrechnung.h"
#include "plattform/ausdruck/Ausdruck.h"

namespace abrechnung {

std::optional<double> Abrechnung::formelAuswerten(const QString& text)
{
    const ausdruck::Ergebnis e = ausdruck::Auswerten(text);
    if (e.fehlerNr() != 0)
        return std::nullopt;
    return e.wert;
}

} // namespace abrechnung

#include "elster/LStASenden.h"

namespace elster {

QString LStAPdfDatei(const QString&, const QString&, bool) { return {}; }
LStASendeErgebnis LStASenden(data::Mandant&, LStAVorgang&, bool) { return {}; }

} // namespace elster

#include "elster/LStADokument.h"

namespace elster {

QString FinanzamtNummer(const LStAAngaben&) { return {}; }
QString LStAZeitraumZiffern(int) { return {}; }
LStAPruefung AngabenPruefen(LStAAngaben&, bool) { return {}; }
QString DatenLieferantText(const LStAAngaben&, bool) { return {}; }
QString LStABetragText(std::int64_t) { return {}; }
QString LStADokument(const LStAAngaben&, auswertungen::LStAWertArray&, const QDate&) { return {}; }
std::int32_t LStADokumentPruefen(const QString&, int, QString*) { return 0; }

} // namespace elster

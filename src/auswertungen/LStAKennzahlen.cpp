#include "auswertungen/LStAKennzahlen.h"

namespace auswertungen {

KennzahlTabelle KennzahlZeilen(int, int) { return {}; }
KirchensteuerZeilen LStAKirchensteuerZeilen(int, int) { return {}; }
QString LStAZeitraumCode(int) { return {}; }
QString LStAZeitraumArt(int) { return {}; }
int LStAZeitraumAusListenIndex(int) { return 0; }
int LStAListenIndexAusZeitraum(int) { return -1; }
int LStAZeitraumNr(int) { return 0; }
QString LStAZeitraumEintrag(int, int) { return {}; }
QString LStOrdnungsangaben(int, int, const QString&, const QString&) { return {}; }
int LStAFormularNummer(int) { return 0; }
QString LStAFormularDatei(int) { return {}; }
std::vector<druck::DruckVariable> LStAnmeldungVariablen(const LStAnmeldungSummen&, const LStAVariablenEingaben&) { return {}; }
QString ElsterKennzahl::WertText() const { return {}; }
LStAElsterZahlen LStAElsterZahlenFuellen(const std::array<Currency, 36>&, long, int, const KennzahlTabelle&) { return {}; }

} // namespace auswertungen

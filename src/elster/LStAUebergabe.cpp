#include "elster/LStAUebergabe.h"

namespace elster {

QString LStAZeitraumText(int) { return {}; }
QString LStATitelzeile(int, int, bool) { return {}; }
QString LStAPdfBasisName(int, int, const QString&) { return {}; }
QString LStAMeldungsTitel(const QString&) { return {}; }
QList<FinanzamtEintrag> FinanzamtLaenderEinlesen(const QString&) { return {}; }
QList<FinanzamtEintrag> FinanzaemterEinlesen(const QString&) { return {}; }
QList<FinanzamtEintrag> FinanzamtLaenderHolen() { return {}; }
QList<FinanzamtEintrag> FinanzaemterHolen(const QString&) { return {}; }
int FinanzamtIndex(const QList<FinanzamtEintrag>&, const QString&) { return -1; }
ElsterAngabenEinstellungen ElsterAngabenLesen(data::Mandant&, const QList<FinanzamtEintrag>&) { return {}; }
void ElsterAngabenSchreiben(data::Mandant&, const ElsterAngabenEinstellungen&, bool) {}
QString LStAManuelleBearbeitungFrage() { return {}; }
QString LStAManuelleBearbeitungOhneBegruendung() { return {}; }
QString LStATestmodusFrage(bool) { return {}; }
QString LStAKeineBundeslaenderText() { return {}; }

} // namespace elster

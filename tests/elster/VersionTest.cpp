// Every place that names the program's version names the same one, in the form the place asks
// for: the title with the major version, the data headers and the ELSTER version list with major,
// minor and revision.
#include "elster/Anfragen.h"
#include "elster/ELStAM.h"
#include "elster/LStADokument.h"
#include "elster/LStAUebergabe.h"
#include "elster/LStBVersand.h"
#include "frame/Programm.h"
#include "plattform/basis/Version.h"
#include "plattform/eric/Eric.h"
#include "plattform/hilfen/Texte.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString produktVersion(const QString& xml) { return hilfen::TextZwischen(xml, u"<ProduktVersion>"_s, u"</ProduktVersion>"_s); }

// The product version of the program's own library in the stand-in's version list.
QString versionslisteEintrag()
{
    const eric::Puffer p = eric::EricRueckgabepufferErzeugen();
    EXPECT_EQ(eric::EricVersion(p), 0);
    const QString liste = QString::fromUtf8(eric::EricRueckgabepufferInhalt(p));
    eric::EricRueckgabepufferFreigeben(p);
    const QString eigene = hilfen::TextZwischen(liste, u"<Name>ZQ-Lohn"_s, u"</Bibliothek>"_s);
    return hilfen::TextZwischen(eigene, u"<Produktversion>"_s, u"</Produktversion>"_s);
}

TEST(Version, JederOrtNenntDieselbe)
{
    const QString voll = u"%1.%2.%3"_s.arg(basis::VersionHaupt).arg(basis::VersionNeben).arg(basis::VersionRevision);
    const QString titel = u"ZQ-Lohn %1"_s.arg(basis::VersionHaupt);

    elster::LStAAngaben a;
    a.Jahr = 2022;
    a.Zeitraum = 1;
    auswertungen::LStAWertArray werte;
    QString lstb;
    elster::LStBNutzdatenHeader(lstb, u"1"_s, u"BY"_s, u"Muster"_s);

    const struct {
        const char* ort;
        QString wert;
        QString erwartet;
    } faelle[] = {
        {"Programmtitel", frame::ProgrammTitel, titel},
        {"Meldungstitel der Lohnsteuer-Anmeldung", elster::LStAMeldungsTitel(u"Elster"_s), titel + u" / Elster"_s},
        {"ELSTER-Versionsliste", versionslisteEintrag(), voll},
        {"Datenheader der Lohnsteuer-Anmeldung", produktVersion(elster::LStADokument(a, werte, QDate(2022, 2, 10))), voll},
        {"Datenheader der ELStAM-Anfrage", produktVersion(elster::ELStAMDatenteil({}, elster::ELStAMArt::Anmeldung, {}, u"1"_s)), voll},
        {"Datenheader der Lohnsteuerbescheinigung", produktVersion(lstb), voll},
        {"Datenheader der Protokollabholung", produktVersion(elster::AbholungNutzdatenHeader(u"Muster"_s, u"1"_s)), voll},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(f.wert.toStdString(), f.erwartet.toStdString()) << f.ort;
}

} // namespace

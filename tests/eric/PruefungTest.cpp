// The check of the ELSTER stand-in names the line of a finding, also in a long document.
#include "plattform/eric/Eric.h"
#include "plattform/eric/Fehlercodes.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class EricPruefung : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        const QString daten = ordner() + u"/daten"_s;
        QDir().mkpath(daten + u"/ElsterSchemas"_s);
        eric::EricInitialisiere(ordner() + u"/programm"_s, daten);
        // A schema of the data folder takes the place of the program's own.
        QFile xsd(daten + u"/ElsterSchemas/LStA_2022.xsd"_s);
        ASSERT_TRUE(xsd.open(QIODevice::WriteOnly));
        xsd.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\"><xs:complexType>"
                  "<xs:sequence><xs:element name=\"b\" type=\"xs:int\" maxOccurs=\"unbounded\"/></xs:sequence>"
                  "</xs:complexType></xs:element></xs:schema>");
    }
    void TearDown() override
    {
        eric::EricBeende();
        TestMitDialogen::TearDown();
    }
    // The return buffer of a check of `xml`, and its code in `code`.
    QString pruefen(const QByteArray& xml, std::int32_t& code)
    {
        eric::Puffer rueck = eric::EricRueckgabepufferErzeugen(), antwort = eric::EricRueckgabepufferErzeugen();
        code = eric::EricBearbeiteVorgang(xml, u"LStA_2022"_s, eric::FlagPruefen, nullptr, nullptr, nullptr, rueck, antwort);
        const QString text = QString::fromUtf8(eric::EricRueckgabepufferInhalt(rueck));
        eric::EricRueckgabepufferFreigeben(rueck);
        eric::EricRueckgabepufferFreigeben(antwort);
        return text;
    }
};

// libxml2 keeps an element's line in 16 bits unless told otherwise: a fault beyond line 65535 must
// still be reported at its own line, whether the schema or the parser finds it.
TEST_F(EricPruefung, BefundNenntSeineZeileAuchNachZeile65535)
{
    const struct {
        const char* name;
        QByteArray fehler;
        std::int32_t code;
    } faelle[] = {
        {"Schema", "<b>x</b>\n</a>", eric::Plausibilitaetsfehler},
        {"Parser", "<b>1</c>\n</a>", eric::KeinXml},
    };
    for (const auto& f : faelle) {
        // Line 1 opens, lines 2 to 70001 are sound, line 70002 holds the fault.
        const QByteArray xml = "<a>\n" + QByteArray("<b>1</b>\n").repeated(70000) + f.fehler;
        std::int32_t code = 0;
        const QString text = pruefen(xml, code);
        EXPECT_EQ(code, f.code) << f.name;
        EXPECT_TRUE(text.contains(u"<Text>Zeile 70002: "_s)) << f.name << ": " << text.left(300).toStdString();
    }
}

} // namespace

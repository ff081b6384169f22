// Identification numbers, tax numbers, offices and error texts of the ELSTER stand-in.
#include "plattform/eric/Eric.h"
#include "plattform/eric/Fehlercodes.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class EricNummern : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        eric::EricInitialisiere(ordner() + u"/programm"_s, ordner() + u"/daten"_s);
        QDir().mkpath(ordner() + u"/daten"_s);
        puffer_ = eric::EricRueckgabepufferErzeugen();
    }
    void TearDown() override
    {
        eric::EricRueckgabepufferFreigeben(puffer_);
        eric::EricBeende();
        TestMitDialogen::TearDown();
    }
    QString inhalt() const { return QString::fromUtf8(eric::EricRueckgabepufferInhalt(puffer_)); }
    eric::Puffer puffer_ = 0;
};

TEST_F(EricNummern, Identifikationsnummer)
{
    struct Fall {
        const char* idNr;
        bool gueltig;
    } const faelle[] = {
        {"86095742719", true},  {"47036892816", true},  {"65929970489", true},
        {"12345678901", false},            // every digit once
        {"8609574271", false},             // ten digits
        {"8609574271A", false},            // a letter
        {"06095742719", false},            // first digit 0
        {"86095742718", false},            // wrong check digit
        {"11145678908", false},            // a digit three times in a row (check digit right)
        {"11415678906", true},             // three times, not in a row
        {"11234567890", true},             // twice, side by side
        {"11223456789", false},            // two digits twice
        {"", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(eric::EricPruefeIdentifikationsMerkmal(QString::fromLatin1(f.idNr)) == 0, f.gueltig) << f.idNr;
    EXPECT_GT(eric::EricPruefeIdentifikationsMerkmal(u"12345678901"_s), 0);
}

// One tax number per state in its printed form, and the 13-digit form accepted as it is.
TEST_F(EricNummern, SteuernummerJeLand)
{
    struct Fall {
        const char* land;
        const char* bufa;
        const char* stnr;
        const char* elster;   // empty: rejected with the code
        std::int32_t code;
    } const faelle[] = {
        {"91", "9181", "181/815/08155", "9181081508155", 0},   // Bayern
        {"28", "2893", "93815/08152", "2893081508152", 0},     // Baden-Württemberg
        {"11", "1121", "21/815/08150", "1121081508150", 0},    // Berlin
        {"30", "3048", "048/815/08155", "3048081508155", 0},   // Brandenburg
        {"24", "2475", "75 815 08152", "2475081508152", 0},    // Bremen
        {"22", "2202", "02/815/08156", "2202081508156", 0},    // Hamburg
        {"26", "2613", "013 815 08153", "2613081508153", 0},   // Hessen
        {"40", "4079", "079/815/08151", "4079081508151", 0},   // Mecklenburg-Vorpommern
        {"23", "2324", "24/815/08151", "2324081508151", 0},    // Niedersachsen
        {"51", "5133", "133/8150/8159", "5133081508159", 0},   // Nordrhein-Westfalen
        {"27", "2722", "22/815/0815/4", "2722081508154", 0},   // Rheinland-Pfalz
        {"10", "1010", "010/815/08182", "1010081508182", 0},   // Saarland
        {"32", "3201", "201/123/12340", "3201012312340", 0},   // Sachsen
        {"31", "3101", "101/815/08154", "3101081508154", 0},   // Sachsen-Anhalt
        {"21", "2129", "29 815 08158", "2129081508158", 0},    // Schleswig-Holstein
        {"41", "4151", "151/815/08156", "4151081508156", 0},   // Thüringen
        {"91", "9181", "9181081508155", "9181081508155", 0},   // already 13 digits
        {"91", "9181", "181/815/0815", "", eric::UngueltigeSteuernummer},     // a digit short
        {"91", "9182", "181/815/08155", "", eric::UngueltigeSteuernummer},    // other office
        {"91", "9181", "181-815-08155", "", eric::UngueltigeSteuernummer},    // foreign separator
        {"26", "2613", "113 815 08153", "", eric::UngueltigeSteuernummer},    // Hessen without leading 0
        {"99", "9981", "181/815/08155", "", eric::UnbekannteLandesnummer},
    };
    for (const Fall& f : faelle) {
        const std::int32_t r = eric::EricMakeElsterStnr(QString::fromUtf8(f.stnr), QString::fromLatin1(f.land),
                                                        QString::fromLatin1(f.bufa), puffer_);
        EXPECT_EQ(r, f.code) << f.stnr;
        if (r == 0) {
            EXPECT_EQ(inhalt(), QString::fromLatin1(f.elster)) << f.stnr;
        }
    }
}

TEST_F(EricNummern, LaenderUndFinanzaemter)
{
    ASSERT_EQ(eric::EricHoleFinanzamtLandNummern(puffer_), 0);
    EXPECT_TRUE(inhalt().contains(u"<FinanzamtLandNummer>91</FinanzamtLandNummer><Name>Bayern</Name>"_s));
    EXPECT_TRUE(inhalt().contains(u"<Name>Baden-Württemberg</Name>"_s));
    // Without a list every number of the prefix is offered.
    ASSERT_EQ(eric::EricHoleFinanzaemter(u"91"_s, puffer_), 0);
    EXPECT_EQ(inhalt().count(u"<Finanzamt>"_s), 100);
    EXPECT_TRUE(inhalt().contains(u"<BuFaNummer>9181</BuFaNummer>"_s));
    // With "Finanzaemter.csv" in the data folder only its offices of the prefix, names escaped.
    QFile f(ordner() + u"/daten/Finanzaemter.csv"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("9181;M\xc3\xbcnchen & Umland\n9203;Passau\nabc;kaputt\n2801;Stuttgart\n");
    f.close();
    ASSERT_EQ(eric::EricHoleFinanzaemter(u"91"_s, puffer_), 0);
    EXPECT_EQ(inhalt(), u"<EricHoleFinanzaemter><Finanzamt><BuFaNummer>9181</BuFaNummer><Name>München &amp; Umland</Name></Finanzamt></EricHoleFinanzaemter>"_s);
    EXPECT_EQ(eric::EricHoleFinanzaemter(u"99"_s, puffer_), eric::UnbekannteLandesnummer);
}

TEST_F(EricNummern, FehlertexteUndPuffer)
{
    ASSERT_EQ(eric::EricHoleFehlerText(eric::NichtUebermittelt, puffer_), 0);
    EXPECT_EQ(inhalt(), u"nicht übermittelt – im lokalen Ausgang abgelegt"_s);
    EXPECT_NE(eric::EricHoleFehlerText(123, puffer_), 0);
    EXPECT_EQ(eric::EricHoleFehlerText(0, 99999), eric::UngueltigerPuffer);
    const int vorher = eric::EricOffenePuffer();
    const eric::Puffer p = eric::EricRueckgabepufferErzeugen();
    EXPECT_EQ(eric::EricRueckgabepufferLaenge(p), 0);
    EXPECT_EQ(eric::EricRueckgabepufferFreigeben(p), 0);
    EXPECT_NE(eric::EricRueckgabepufferFreigeben(p), 0);
    EXPECT_EQ(eric::EricOffenePuffer(), vorher);
}

// Each ELSTER window starts the interface and ends it when it closes: a window that closes must not
// leave another open one without it; after the last one it is ended.
TEST_F(EricNummern, BereitBisDasLetzteFensterEndet)
{
    const auto kopf = [this] {
        return eric::EricCreateTH(QByteArrayLiteral("<DatenTeil/>"), u"ElsterAnmeldung"_s, u"LStA"_s, u"send-Auth"_s, QString(),
                                  eric::HerstellerID, QByteArrayLiteral("Test"), u"1.0"_s, QByteArray(), puffer_);
    };
    eric::EricInitialisiere(ordner() + u"/programm"_s, ordner() + u"/daten"_s);   // a second window
    eric::EricBeende();                                                             // closes again
    EXPECT_NE(kopf(), eric::NichtInitialisiert);
    eric::EricBeende();   // the first window closes too
    EXPECT_EQ(kopf(), eric::NichtInitialisiert);
    eric::EricInitialisiere(ordner() + u"/programm"_s, ordner() + u"/daten"_s);   // for TearDown
}

} // namespace

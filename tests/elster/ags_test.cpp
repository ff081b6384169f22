// The municipality key table: built from its CSV, looked up by post code and town (the residence
// state of the certificates) and searched by the first digits of a post code.
#include "elster/ETin.h"
#include "elster/PLZOrtAGS.h"
#include "plattform/basis/Fehler.h"
#include "testhilfe/TestUmgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class AGSTest : public testhilfe::TestMitDialogen {
protected:
    QString csv(const QByteArray& inhalt)
    {
        const QString pfad = ordner() + u"/ags.csv"_s;
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }
};

TEST_F(AGSTest, TabelleAusCsvSuchenUndBlaettern)
{
    const QString ziel = ordner() + u"/PLZ_ORT_AGS_Tabelle.MDB"_s;
    elster::PLZOrtAGSErzeugen(csv("PLZ;Ort;AGS\n80331;M\xc3\xbcnchen;09162000\n80333;M\xc3\xbcnchen;09162000\n"
                                  "90403;N\xc3\xbcrnberg;09564000\n12345;Ohne Schl\xc3\xbcssel;\n"),
                              ziel);
    const elster::PLZOrtAGSTabelle t(ziel);
    ASSERT_TRUE(t.offen());
    EXPECT_EQ(t.suchen(u"80331"_s, u"München"_s), std::optional<QString>(u"09162000"_s));
    EXPECT_EQ(t.suchen(u"12345"_s, u"Ohne Schlüssel"_s), std::optional<QString>(QString()));
    EXPECT_EQ(t.suchen(u"80331"_s, u"Köln"_s), std::nullopt);
    // Equal as the index compares: case ignored, umlauts included.
    EXPECT_EQ(t.suchen(u"80331"_s, u"MÜNCHEN"_s), std::optional<QString>(u"09162000"_s));

    struct Fall {
        QString eingabe;
        QStringList erwartet;
    };
    const QList<Fall> faelle = {
        {u"803"_s, {u"80331 München"_s, u"80333 München"_s}},
        {u"9"_s, {u"90403 Nürnberg"_s}},
        {u"80331"_s, {u"80331 München"_s}},
        {u"8' OR '1'='1"_s, {}},   // no digits only: nothing
        {u"803%"_s, {}},
        {QString(), {}},
        {u"123456"_s, {}},
    };
    for (const Fall& f : faelle) {
        QStringList ist;
        for (const auto& z : t.nachPLZ(f.eingabe))
            ist << z.PLZ + u' ' + z.Ort;
        EXPECT_EQ(ist, f.erwartet) << f.eingabe.toStdString();
    }
    EXPECT_EQ(t.nachPLZ(u"8"_s, 1).size(), 1);

    // The state of residence from post code and town when the key is not complete.
    EXPECT_EQ(elster::BundeslandAusAGS(u"90403 Nürnberg"_s, u"0956400"_s, t.suche()), u"BY"_s);
    EXPECT_EQ(elster::BundeslandAusAGS(u"90403 Fürth"_s, QString(), t.suche()), QString());

    // An unopened table finds nothing.
    const elster::PLZOrtAGSTabelle fehlt(ordner() + u"/fehlt.mdb"_s);
    EXPECT_FALSE(fehlt.offen());
    EXPECT_EQ(fehlt.suchen(u"80331"_s, u"München"_s), std::nullopt);
    EXPECT_TRUE(fehlt.nachPLZ(u"8"_s).isEmpty());
}

TEST_F(AGSTest, FehlerhafteCsvHinterlaesstKeineDatei)
{
    const QString ziel = ordner() + u"/x.mdb"_s;
    EXPECT_THROW(elster::PLZOrtAGSErzeugen(csv("PLZ;Ort;AGS\n80331;München\n"), ziel), basis::Fehler);
    EXPECT_FALSE(QFile::exists(ziel));
    EXPECT_EQ(QDir(ordner()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"ags.csv"_s});
}

TEST_F(AGSTest, DieGelieferteTabelleHaeltTestzeilen)
{
    // The file the build puts beside the program, from resources/plzortags.
    const elster::PLZOrtAGSTabelle t(elster::PLZOrtAGSTabelle::Pfad(QCoreApplication::applicationDirPath() + u"/.."_s));
    ASSERT_TRUE(t.offen());
    EXPECT_EQ(elster::BundeslandAusAGS(u"80331 München"_s, QString(), t.suche()), u"BY"_s);
    EXPECT_EQ(elster::BundeslandAusAGS(u"10115 Berlin"_s, QString(), t.suche()), u"BE"_s);
    EXPECT_EQ(elster::BundeslandAusAGS(u"24103 Kiel"_s, QString(), t.suche()), u"SH"_s);
}

} // namespace

// The sample client the program ships: kept in euro from the start, so that it opens without the
// conversion notice and takes runs of 2024; and its January run holds what the pay run computes from
// its master data, posted as the posting writes it.
#include "MandantFixture.h"

#include "abrechnung/AbrechnungsAblauf.h"

#include <QFile>

namespace {

class BeispielMandantTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        const QString programm = ordner() + QStringLiteral("/programm");
        QDir().mkpath(programm);
        QDir().mkpath(ordner() + QStringLiteral("/daten"));
        data::VorlageErzeugen(programm + QStringLiteral("/ZQLOHN.MDB"), true);
        m_.ProgrammPfad = programm;
        m_.DatenPfad = ordner() + QStringLiteral("/daten");
        m_.heute = [] { return QDate(2024, 3, 15); };
        dialoge_.antworte(dialoge::vbOK);   // "Der Beispiel-Mandant wurde angelegt!"
        ASSERT_TRUE(m_.MandantAnlegen(1, false));
        dialoge_.leeren();
    }
    void TearDown() override
    {
        if (m_.offen())
            m_.MandantSchliessen();
        TestMitDialogen::TearDown();
    }

    // Every column of the row, by name (Null, 0 and false alike as empty: the sample leaves them out).
    QMap<QString, QString> zeile(const QString& sql, const dao::Parameter& p)
    {
        QMap<QString, QString> w;
        dao::Recordset rs = m_.MandantDB()->OpenRecordset(sql, p, dao::dbOpenSnapshot, dao::dbReadOnly);
        if (rs.Eof())
            return w;
        const dao::Fields f = rs.Fields();
        for (int i = 0; i < f.Count(); ++i) {
            const dao::Wert v = f[i].Value();
            QString t = v.isNull() ? QString() : f[i].alsText();
            if (t == QLatin1String("0") || t == QLatin1String("false"))
                t.clear();
            w.insert(f[i].Name(), t);
        }
        return w;
    }

    abrechnungtest::Umgebung umgebung_;
    data::Mandant m_{&umgebung_};
};

TEST_F(BeispielMandantTest, InEuroUndDerJanuarIstGerechnetUndVerbucht)
{
    m_.MandantNr = 1;
    bool ok = false;
    m_.MandantOeffnen(ok);
    ASSERT_TRUE(ok);
    // No notice about the euro conversion: the client row carries its euro date.
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('\n')).toStdString();
    m_.WaehrungSetzen(2024, 1);
    EXPECT_TRUE(m_.EuroAktiv);

    m_.AbrJahr = 2024;
    m_.MonatsStatus = QString(12, QLatin1Char(' '));
    const QString lauf = QStringLiteral("SELECT * FROM Lohnjournal WHERE Abrechnungsjahr = 2024 AND Abrechnungsmonat = 1");
    const QString konto = QStringLiteral("SELECT * FROM Lohnkonto WHERE Jahr = 2024 AND Monat = 1");
    const QMap<QString, QString> laufVorher = zeile(lauf, {});
    const QMap<QString, QString> kontoVorher = zeile(konto, {});
    ASSERT_FALSE(laufVorher.isEmpty());
    EXPECT_EQ(laufVorher.value(QStringLiteral("Verbucht")), QStringLiteral("true"));
    EXPECT_FALSE(laufVorher.value(QStringLiteral("Lohnsteuer")).isEmpty());
    EXPECT_FALSE(laufVorher.value(QStringLiteral("Netto")).isEmpty());

    abrechnung::AbrechnungsAblauf ablauf(m_);
    ablauf.MonatWaehlen(1);
    ASSERT_TRUE(ablauf.NeuBerechnenUndVerbuchen({laufVorher.value(QStringLiteral("LfdNr")).toInt()}));
    const QMap<QString, QString> laufNachher = zeile(lauf, {});
    const QMap<QString, QString> kontoNachher = zeile(konto, {});
    // The fields the template has; those the schema upgrade adds (levies, codes of later years) are
    // filled when the run is computed in the client.
    dao::Database vorlage = dao::Database::Oeffnen(ordner() + QStringLiteral("/programm/ZQLOHN.MDB"), dao::Modus::NurLesen);
    const dao::Fields journalFelder = vorlage.TableDefs()[QStringLiteral("Lohnjournal")].Fields();
    const dao::Fields kontoFelder = vorlage.TableDefs()[QStringLiteral("Lohnkonto")].Fields();
    int verglichen = 0;
    for (auto it = laufNachher.cbegin(); it != laufNachher.cend(); ++it) {
        if (!journalFelder.enthaelt(it.key()))
            continue;
        ++verglichen;
        EXPECT_EQ(laufVorher.value(it.key()), it.value()) << "Lohnjournal " << it.key().toStdString();
    }
    for (auto it = kontoNachher.cbegin(); it != kontoNachher.cend(); ++it) {
        if (!kontoFelder.enthaelt(it.key()))
            continue;
        ++verglichen;
        EXPECT_EQ(kontoVorher.value(it.key()), it.value()) << "Lohnkonto " << it.key().toStdString();
    }
    EXPECT_GT(verglichen, 100);
    vorlage.Close();
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

} // namespace

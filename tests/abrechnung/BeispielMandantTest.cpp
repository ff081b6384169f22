// The sample client the program ships: kept in euro from the start, so that it opens without the
// conversion notice and takes runs of 2024; and its January run holds what the pay run computes from
// its master data, posted as the posting writes it.
#include "MandantFixture.h"

#include "abrechnung/AbrechnungsAblauf.h"

#include <QFile>

namespace {

class BeispielMandantTest : public abrechnungtest::BeispielMandantFixture {
protected:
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

    // Every column of the one row the query gives, by name; Null is told apart from 0 and from "".
    QMap<QString, QString> genau(const QString& sql)
    {
        QMap<QString, QString> w;
        dao::Recordset rs = m_.MandantDB()->OpenRecordset(sql, {}, dao::dbOpenSnapshot, dao::dbReadOnly);
        EXPECT_EQ(rs.RecordCount(), 1) << sql.toStdString();
        if (rs.Eof())
            return w;
        const dao::Fields f = rs.Fields();
        for (int i = 0; i < f.Count(); ++i) {
            const dao::Wert v = f[i].Value();
            w.insert(f[i].Name(), v.isNull() ? QStringLiteral("<Null>") : f[i].alsText());
        }
        return w;
    }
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

// The sample at its first open holds a January run and account row that the pay run and the
// posting would write in every column: a second sample client whose January was removed before its
// first open computes and posts January afresh, and both rows are compared column by column. Only
// the run's number LfdNr, given by the database, is left out.
TEST_F(BeispielMandantTest, JanuarNachDemErstenOeffnenWieVomLohnlaufGeschrieben)
{
    const QString lauf = QStringLiteral("SELECT * FROM Lohnjournal WHERE PersonalNr = 1 AND Abrechnungsjahr = 2024 AND Abrechnungsmonat = 1");
    const QString konto = QStringLiteral("SELECT * FROM Lohnkonto WHERE PersonalNr = 1 AND Jahr = 2024 AND Monat = 1");
    bool ok = false;
    m_.MandantNr = 1;
    m_.MandantOeffnen(ok);
    ASSERT_TRUE(ok);
    const QMap<QString, QString> beispielLauf = genau(lauf);
    const QMap<QString, QString> beispielKonto = genau(konto);
    m_.MandantSchliessen();

    dialoge_.antworte(dialoge::vbOK);   // "Der Beispiel-Mandant wurde angelegt!"
    ASSERT_TRUE(m_.MandantAnlegen(2, false));
    {
        dao::Database db = dao::Database::Oeffnen(data::Mandant::DateiPfad(m_.DatenPfad, 2), dao::Modus::Exklusiv);
        for (const char* t : {"Lohnzeilen", "Lohnjournal", "Lohnkonto"})
            db.Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)), {}, dao::dbFailOnError);
        db.Close();
    }
    m_.MandantNr = 2;
    m_.MandantOeffnen(ok);
    ASSERT_TRUE(ok);
    m_.MonatsStatus = QString(12, QLatin1Char(' '));
    abrechnung::AbrechnungsAblauf ablauf(m_);
    ablauf.MonatWaehlen(1);
    const QList<std::int32_t> neu = ablauf.AbrechnungenErzeugen({1});
    ASSERT_EQ(neu.size(), 1);
    ASSERT_NE(neu[0], 0);
    const QMap<QString, QString> gerechnetLauf = genau(lauf);
    const QMap<QString, QString> gerechnetKonto = genau(konto);

    ASSERT_FALSE(beispielLauf.isEmpty());
    ASSERT_FALSE(gerechnetKonto.isEmpty());
    EXPECT_EQ(beispielLauf.keys(), gerechnetLauf.keys());
    EXPECT_EQ(beispielKonto.keys(), gerechnetKonto.keys());
    for (auto it = gerechnetLauf.cbegin(); it != gerechnetLauf.cend(); ++it) {
        if (it.key() == u"LfdNr")
            continue;
        EXPECT_EQ(beispielLauf.value(it.key()), it.value()) << "Lohnjournal " << it.key().toStdString();
    }
    for (auto it = gerechnetKonto.cbegin(); it != gerechnetKonto.cend(); ++it)
        EXPECT_EQ(beispielKonto.value(it.key()), it.value()) << "Lohnkonto " << it.key().toStdString();
    EXPECT_EQ(gerechnetLauf.value(QStringLiteral("Insolvenzgeldumlage")), QStringLiteral("1.8"));
    EXPECT_TRUE(dialoge_.unerwartet().empty()) << dialoge_.texte().join(QLatin1Char('\n')).toStdString();
}

} // namespace

#include "konstanten/Waehrung.h"

#include <gtest/gtest.h>

using basis::Currency;
using namespace konstanten;

namespace {

// Stands in for the client row and the main window: a settable "EuroDatum", the statements run
// in a transaction and the texts of the status-bar panel.
class WaehrungMitMandant : public ::testing::Test {
protected:
    void SetUp() override
    {
        vorher_ = aktuell();
        auto& a = waehrungsAnbindung();
        a.EuroDatumLesen = [this] {
            if (!zeileVorhanden_)
                throw basis::Fehler(3021, QStringLiteral("Kein aktueller Datensatz."));
            return euroDatum_;
        };
        a.InTransaktionAusfuehren = [this](const QString& sql, const QVariantList& parameter) {
            if (updateScheitert_)
                throw basis::Fehler(3008, QStringLiteral("Die Tabelle ist gesperrt."));
            QStringList werte;
            for (const QVariant& v : parameter)
                werte << v.toString();
            sql_ << sql + QStringLiteral(" <- ") + werte.join(u',');
        };
        a.StatusleisteWaehrung = [this](const QString& text) { status_ << text; };
    }
    void TearDown() override
    {
        waehrungsAnbindung() = {};
        aktuellSetzen(vorher_);
    }

    QVariant euroDatum_;
    bool zeileVorhanden_ = true;
    bool updateScheitert_ = false;
    QStringList sql_;
    QStringList status_;
    JahresKonstanten vorher_;
};

Currency eur(double d) { return Currency::ausDouble(d); }

} // namespace

TEST_F(WaehrungMitMandant, EuroNachEuroDatumUndUmrechnungDerDMBetraege)
{
    struct Fall {
        QVariant euroDatum;
        int jahr, monat, land;
        bool euro;
        double rvav, gering, kvpv, rvMindest;
    };
    const Fall faelle[] = {
        {QDate(1997, 1, 1), 1998, 5, 10, false, 100800, 620, 75600, 300},
        {QDate(2001, 1, 1), 2001, 3, 10, true, 53378.87, 322.11, 40034.15, 153.39},
        {QDate(2001, 1, 1), 2000, 12, 10, false, 103200, 630, 77400, 300},
        {QStringLiteral("2001-01-01"), 2001, 1, 14, true, 44789.17, 322.11, 40034.15, 153.39},
        {QStringLiteral("01.01.1999"), 1999, 2, 4, true, 44175.62, 270.98, 33131.71, 153.39},
        {QStringLiteral("1999-01-01 00:00:00"), 1999, 1, 17, true, 44175.62, 270.98, 39113.83, 153.39},
        {QVariant(), 2001, 3, 10, false, 104400, 630, 78300, 300},
        {QString(), 2002, 1, 10, false, 54000, 325, 40500, 155},
        {QDate(1999, 1, 1), 2002, 1, 10, true, 54000, 325, 40500, 155},
        {QStringLiteral("kein Datum"), 2000, 6, 10, false, 103200, 630, 77400, 300},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.jahr) + "/" + std::to_string(f.monat) + " EuroDatum "
                     + f.euroDatum.toString().toStdString());
        euroDatum_ = f.euroDatum;
        sql_.clear();
        status_.clear();
        auto k = JahresParameter(f.jahr, f.monat, f.land, false);
        WaehrungSetzen(k, f.jahr, f.monat);
        const QString waehrung = f.euro ? QStringLiteral("EUR") : QStringLiteral("DM");
        EXPECT_EQ(k.EuroAktiv, f.euro);
        EXPECT_EQ(k.Waehrung, waehrung);
        EXPECT_EQ(k.BemessungsgrenzeRVAV, eur(f.rvav));
        EXPECT_EQ(k.Geringverdienergrenze, eur(f.gering));
        EXPECT_EQ(k.BemessungsgrenzeKVPV, eur(f.kvpv));
        EXPECT_EQ(k.RVMindestBemessungsgrundlage, eur(f.rvMindest));
        EXPECT_EQ(sql_, QStringList{QStringLiteral("UPDATE Mandanten SET Währung = ? <- ") + waehrung});
        EXPECT_EQ(status_, QStringList{waehrung});
    }
}

// Setting the constants of a converted period again, or applying the currency a second time,
// starts from the DM amounts: nothing is divided twice.
TEST_F(WaehrungMitMandant, WiederholtesSetzenTeiltNichtZweimal)
{
    euroDatum_ = QDate(2001, 1, 1);
    JahresParameterSetzen(2001, 3, 10, false, true);
    JahresParameterSetzen(2001, 3, 10, false, true);
    EXPECT_EQ(aktuell().BemessungsgrenzeRVAV, eur(53378.87));
    WaehrungSetzen(2001, 3);
    EXPECT_EQ(aktuell().BemessungsgrenzeRVAV, eur(53378.87));
    EXPECT_EQ(aktuell().Geringverdienergrenze, eur(322.11));

    // Back to a DM month of the same constants: the DM amounts return.
    WaehrungSetzen(2000, 12);
    EXPECT_FALSE(aktuell().EuroAktiv);
    EXPECT_EQ(aktuell().BemessungsgrenzeRVAV, eur(104400));
    EXPECT_EQ(status_.size(), 4);
}

// The pay-run window's month list: constants without the currency keep the DM amounts and the
// previous currency until the window sets the currency for its month itself.
TEST_F(WaehrungMitMandant, OhneWaehrungBleibenDMBetraegeBisZumEigenenAufruf)
{
    euroDatum_ = QDate(2001, 1, 1);
    JahresParameterSetzen(2001, 5, 10, false, true);
    ASSERT_TRUE(aktuell().EuroAktiv);
    sql_.clear();
    status_.clear();

    JahresParameterSetzen(2001, 2, 10, false, false);
    EXPECT_EQ(aktuell().Monat, 2);
    EXPECT_TRUE(aktuell().EuroAktiv);
    EXPECT_EQ(aktuell().Waehrung, QStringLiteral("EUR"));
    EXPECT_EQ(aktuell().BemessungsgrenzeRVAV, eur(104400));
    EXPECT_TRUE(sql_.isEmpty());
    EXPECT_TRUE(status_.isEmpty());

    WaehrungSetzen(2001, 2);
    EXPECT_EQ(aktuell().BemessungsgrenzeRVAV, eur(53378.87));
    EXPECT_EQ(status_, QStringList{QStringLiteral("EUR")});
}

TEST_F(WaehrungMitMandant, FehlerDerDatenbankWerdenUebergangen)
{
    // Without a readable client row nothing counts as converted.
    zeileVorhanden_ = false;
    auto k = JahresParameter(2001, 3, 10, false);
    WaehrungSetzen(k, 2001, 3);
    EXPECT_FALSE(k.EuroAktiv);
    EXPECT_EQ(k.BemessungsgrenzeRVAV, eur(104400));

    // A failed update leaves the row alone; the status bar still shows the currency.
    zeileVorhanden_ = true;
    euroDatum_ = QDate(2001, 1, 1);
    updateScheitert_ = true;
    status_.clear();
    EXPECT_NO_THROW(WaehrungSetzen(k, 2001, 3));
    EXPECT_TRUE(k.EuroAktiv);
    EXPECT_EQ(status_, QStringList{QStringLiteral("EUR")});

    // Without any hooks (no client open, no main window) the currency is still decided.
    waehrungsAnbindung() = {};
    EXPECT_NO_THROW(WaehrungSetzen(k, 2001, 3));
    EXPECT_FALSE(k.EuroAktiv);
    EXPECT_EQ(k.Waehrung, QStringLiteral("DM"));
}

TEST_F(WaehrungMitMandant, EuroMonat)
{
    struct Fall { QVariant euroDatum; int jahr, monat; const char* ergebnis; };
    const Fall faelle[] = {
        {QDate(2001, 1, 1), 2001, 1, "T"},  {QDate(2001, 1, 1), 2001, 12, "T"},
        {QDate(2001, 1, 1), 2005, 6, "T"},  {QDate(2001, 1, 1), 2000, 12, "F"},
        {QDate(2001, 1, 1), 2000, 1, "F"},  {QDate(2001, 1, 1), 2001, 13, "T"},
        {QDate(2001, 1, 1), 2000, 17, "F"}, {QVariant(), 2024, 1, "F"},
        {QString(), 2024, 1, "F"},          {QStringLiteral("01.01.1999"), 1999, 3, "T"},
        // A euro date within a year (never written by the program) counts from its month on.
        {QDate(2001, 7, 1), 2001, 6, "F"},  {QDate(2001, 7, 1), 2001, 7, "T"},
        {QDate(2001, 7, 1), 2002, 3, "T"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.jahr) + "/" + std::to_string(f.monat));
        EXPECT_EQ(EuroMonat(f.jahr, f.monat, f.euroDatum), QString::fromLatin1(f.ergebnis));
        euroDatum_ = f.euroDatum;
        EXPECT_EQ(EuroMonat(f.jahr, f.monat), QString::fromLatin1(f.ergebnis));
    }
    zeileVorhanden_ = false;
    EXPECT_EQ(EuroMonat(2005, 1), QStringLiteral("F"));
}

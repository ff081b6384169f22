// The ELStAM windows driven as a clerk would: the lists, sending into the outbox, the retrieval that
// cannot happen offline, and one employee's display.
#include "abrechnung/MandantFixture.h"
#include "elster/Elster.h"
#include "elster/fenster/ELStAMFenster.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class ELStAMFensterTest : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        vorherRegistry_ = registry::ordner();
        registry::setzeOrdner(ordner() + u"/config"_s);
        vorherOeffner_ = elster::setzeDateiOeffner([](const QString&) { return true; });
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), mandant().DatenPfad);
        mitarbeiter(1, {{"Identifikationsnummer", u"86095742719"_s}, {"Geburtsdatum", QDate(1980, 4, 2)}});
        db().Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Firma GmbH', [Steuer-Nr] = '9181081508155'"_s);
    }
    void TearDown() override
    {
        eric::EricBeende();
        elster::setzeDateiOeffner(vorherOeffner_);
        registry::setzeOrdner(vorherRegistry_);
        MandantFixture::TearDown();
    }
    QPushButton* knopf(QWidget& w, const QString& text)
    {
        for (auto* b : w.findChildren<QPushButton*>())
            if (b->text().remove(u'&') == text)
                return b;
        return nullptr;
    }
    QString vorherRegistry_;
    elster::DateiOeffner vorherOeffner_;
};

TEST_F(ELStAMFensterTest, AnmeldungSendenUndAbholen)
{
    elster::ELStAMNeueingabe e;
    e.PersonalNr = 1;
    e.ReferenzdatumAG = QDate(2024, 5, 1);
    e.Eintrittsdatum = QDate(2024, 5, 1);
    ASSERT_EQ(elster::ELStAMNeuEingeben(db(), e), QString());

    elster::fenster::ELStAMFenster w(mandant());
    EXPECT_EQ(w.windowTitle(), u"Elektronische Lohnsteuerkarten bearbeiten (ELStAM)"_s);
    EXPECT_EQ(w.tabs()->count(), 8);
    ASSERT_EQ(w.tabelle(0)->rowCount(), 1);
    EXPECT_EQ(w.tabelle(0)->item(0, 4)->text(), u"11;Anmeldung gespeichert nicht gesendet"_s);

    dialoge_.antworte(dialoge::vbOK);
    knopf(w, u"Senden"_s)->click();
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte().value(0).startsWith(u"Die Anmeldungen wurden nicht übermittelt: Das Dokument liegt im lokalen Ausgang."_s))
        << dialoge_.texte().value(0).toStdString();
    EXPECT_EQ(w.tabelle(0)->rowCount(), 1);   // still to send

    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    knopf(w, u"Listen abholen"_s)->click();
    EXPECT_TRUE(dialoge_.texte().value(0).startsWith(u"Das Abholen der ELStAM-Listen ist nicht möglich"_s));

    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbNein);
    knopf(w, u"Direkteingabe"_s)->click();
    EXPECT_EQ(dialoge_.texte().value(0), u"Möchten Sie die ELStAM-Daten direkt bearbeiten?"_s);
}

TEST_F(ELStAMFensterTest, AnzeigeNachGueltigAb)
{
    for (const auto& [st, ab] : {std::pair{34, QDate(2024, 2, 1)}, std::pair{31, QDate(2023, 1, 1)}, std::pair{11, QDate(2022, 1, 1)}}) {
        elster::ELStAMZeile z;
        z.PersonalNr = 1;
        z.Status = st;
        z.gueltigAb = ab;
        z.Steuerklasse = 1;
        ASSERT_EQ(elster::ELStAMDirektSpeichern(db(), z), QString());
    }
    elster::fenster::ELStAMAnzeige w(mandant(), u"Personal-Nr: 1"_s, 1);
    ASSERT_EQ(w.tabelle()->rowCount(), 2);
    EXPECT_EQ(w.tabelle()->item(0, 6)->text(), u"01.01.2023"_s);
    EXPECT_EQ(w.tabelle()->item(1, 6)->text(), u"01.02.2024"_s);
}

} // namespace

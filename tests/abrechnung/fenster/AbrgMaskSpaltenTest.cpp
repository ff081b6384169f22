// The pay-run window's lists show their values and captions whole: the sample client's January,
// chosen in the month list, in lists whose stored widths are narrower than what January shows.
#include "../MandantFixture.h"

#include "abrechnung/fenster/AbrgMask.h"
#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "plattform/steuerelemente/Gitter.h"
#include "testhilfe/StillerRahmen.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace {

class AbrgMaskSpalten : public abrechnungtest::BeispielMandantFixture {
protected:
    void SetUp() override
    {
        BeispielMandantFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_.MandantNr = 1;
        bool ok = false;
        m_.MandantOeffnen(ok);
        ASSERT_TRUE(ok);
        frame::programm().opt = frame::Optionen{};
        definitionenVorher_ = frame::ListenDefinitionen();
        frame::ListenZustand(m_, true);
        vorher_ = frame::rahmen();
        frame::setzeRahmen(&rahmen_);
    }
    void TearDown() override
    {
        fenster_.reset();
        frame::setzeRahmen(vorher_);
        frame::ListenDefinitionen() = definitionenVorher_;
        BeispielMandantFixture::TearDown();
    }

    // A cell's text is drawn whole when the column holds it with the style's margins and the grid line.
    static bool ganz(const steuerelemente::Gitter& g, int zeile, int spalte)
    {
        const int rand = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1) + 1;
        return g.fontMetrics().horizontalAdvance(g.modell()->anzeigeText(zeile, spalte)) + rand <= g.columnWidth(spalte);
    }
    static bool kopfGanz(const steuerelemente::Gitter& g, int spalte)
    {
        const QHeaderView* k = g.horizontalHeader();
        const int rand = 2 * k->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, k);
        return k->fontMetrics().horizontalAdvance(g.modell()->spalte(spalte).caption) + rand <= g.columnWidth(spalte);
    }

    testhilfe::StillerRahmen rahmen_;
    frame::Rahmen* vorher_ = nullptr;
    std::array<frame::ListenDefinition, frame::AnzahlListen + 1> definitionenVorher_;
    std::unique_ptr<abrechnung::fenster::AbrgMask> fenster_;
};

TEST_F(AbrgMaskSpalten, JanuarDesBeispielmandantenZeigtAuszahlungUndEintrittGanz)
{
    // Widths the client kept from an earlier session: a few characters each.
    for (int nr : {1, 6})
        for (auto& b : frame::ListenDefinitionVon(nr)->Spaltenbreiten)
            b = 600;
    m_.AbrMonat = 5;
    fenster_ = std::make_unique<abrechnung::fenster::AbrgMask>(m_);
    fenster_->resize(1100, 700);
    fenster_->show();
    QApplication::processEvents();

    QComboBox* monat = fenster_->monatsListe();
    monat->setCurrentIndex(0);
    emit monat->activated(0);
    QApplication::processEvents();

    const steuerelemente::Gitter& laeufe = *fenster_->laufListe();
    const int auszahlung = laeufe.modell()->spalteNachName(QStringLiteral("Auszahlungsbetrag"));
    ASSERT_GE(auszahlung, 0);
    ASSERT_GT(laeufe.modell()->zeilenAnzahl(), 0);
    for (int z = 0; z < laeufe.modell()->zeilenAnzahl(); ++z) {
        SCOPED_TRACE(laeufe.modell()->anzeigeText(z, auszahlung).toStdString());
        EXPECT_TRUE(laeufe.modell()->anzeigeText(z, auszahlung).contains(QLatin1Char('.')));   // "2.069,84"
        EXPECT_TRUE(ganz(laeufe, z, auszahlung));
    }
    EXPECT_TRUE(kopfGanz(laeufe, auszahlung));

    // "Eintrittsdatum" lies beyond the list's right edge: scrolled to, it shows whole.
    steuerelemente::Gitter& mitarbeiter = *fenster_->mitarbeiterListe();
    const int eintritt = mitarbeiter.modell()->spalteNachName(QStringLiteral("Eintrittsdatum"));
    ASSERT_GE(eintritt, 0);
    EXPECT_TRUE(kopfGanz(mitarbeiter, eintritt));
    mitarbeiter.horizontalScrollBar()->setValue(mitarbeiter.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GE(mitarbeiter.columnViewportPosition(eintritt), 0);
    EXPECT_LE(mitarbeiter.columnViewportPosition(eintritt) + mitarbeiter.columnWidth(eintritt), mitarbeiter.viewport()->width());
}

} // namespace

/*
 * Shows the plausibility-check dialog for the client's payroll year. A combo box picks the period,
 * panel 0 names the year, and three scrollable panels receive the results of AbrechnungenPruefen.
 * Prüfen runs the check synchronously, drives progress in panels 1 and 2 through a callback, then
 * sizes each result panel to its lines so its scroll area can scroll. Choosing another period
 * clears the results, and closing clears the help line. PrfgRegistrieren offers the dialog to the
 * window factory only while a client is open.
 */
#include "abrechnung/fenster/Prfg.h"
#include "abrechnung/Pruefung.h"
#include "data/Mandant.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/steuerelemente/Panels.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace abrechnung::fenster {

namespace {

// The check gives one line per finding, separated by CR as the old panels took them; QPainter
// breaks lines only at LF.
QString zeilen(QString t)
{
    // CRLF is replaced first so a pair becomes one LF, not two; lone CRs then become LF, e.g.
    // "a\r\nb\rc" turns into "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
} // namespace

Prfg::Prfg(data::Mandant& m, QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_(m)
{
    setObjectName(QStringLiteral("Prfg"));
    setWindowTitle(QStringLiteral("Abrechnungen prüfen"));
    setzeHilfekontext(395);
    setzePlatzSpeichern(false);
    setModal(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.5);

    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setFont(f);
    combo_->addItems(PruefungZeitraeume());
    // The combo's index is also the period that pruefen passes to AbrechnungenPruefen, so the list
    // order from PruefungZeitraeume must match what the check expects.
    combo_->setCurrentIndex(PruefungJahr);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new steuerelemente::BeschriftungsPanel(QString(), this);
        panels_[i]->setObjectName(QStringLiteral("VSElastic2_%1").arg(i));
        panels_[i]->setMinimumHeight(48);
    }
    // The result panels grow with their lines and scroll when a year has many findings.
    for (int i = 1; i < 4; ++i) {
        rollen_[i - 1] = new QScrollArea(this);
        rollen_[i - 1]->setWidgetResizable(true);
        rollen_[i - 1]->setFrameShape(QFrame::NoFrame);
        panels_[i]->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        rollen_[i - 1]->setWidget(panels_[i]);
        rollen_[i - 1]->setMinimumHeight(52);
    }
    panels_[0]->setzeText(PruefungJahrText(m_.AbrJahr));
    panels_[1]->setzeText(QStringLiteral("Einzelabrechnungen"));
    panels_[2]->setzeText(QStringLiteral("Lohnkonten-Verbuchung"));
    panels_[3]->setzeText(QStringLiteral("Krankenkassen-Beitragssätze"));
    pruefen_ = new QPushButton(QStringLiteral("Prüfen"), this);
    pruefen_->setObjectName(QStringLiteral("Pruefen"));
    pruefen_->setDefault(true);
    pruefen_->setFont(f);
    auto* abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("Abbruch"));
    abbruch->setFont(f);
    frame::HilfezeileSetzen(pruefen_, pruefen_->text() + QStringLiteral(" durchführen"));
    frame::HilfezeileSetzen(abbruch, QStringLiteral("Fenster schließen"));
    connect(pruefen_, &QPushButton::clicked, this, &Prfg::pruefen);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user choice, so changing the period empties the three result
    // panels and no old result stands beside the new period.
    connect(combo_, qOverload<int>(&QComboBox::activated), this, [this](int) {
        for (int i = 1; i < 4; ++i)
            panels_[i]->setzeText(QString());
    });

    auto* oben = new QGridLayout;
    oben->setColumnStretch(0, 1);
    oben->setColumnStretch(1, 3);
    oben->addWidget(combo_, 0, 1);
    oben->addWidget(panels_[0], 1, 0, 1, 2);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(pruefen_);
    knoepfe->addWidget(abbruch);
    knoepfe->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addLayout(oben);
    l->addWidget(rollen_[0], 1);
    l->addWidget(rollen_[1], 1);
    l->addWidget(rollen_[2], 1);
    l->addLayout(knoepfe);
    resize(600, 440);
}

Prfg::~Prfg() = default;

void Prfg::pruefen()
{
    // Without an open client database, the check does nothing and the panels keep their texts.
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    panels_[1]->setzeFortschritt(0);
    panels_[2]->setzeFortschritt(0);
    // Only panels 1 and 2 show progress. repaint paints immediately, because the check runs on the
    // GUI thread without returning to the event loop.
    const PruefungErgebnis e = AbrechnungenPruefen(*db, m_.AbrJahr, combo_->currentIndex(), [this](int panel, int prozent) {
        if (panel == 1 || panel == 2) {
            panels_[panel]->setzeFortschritt(prozent);
            panels_[panel]->repaint();
        }
    });
    // texte[0..2] belong to panels 1..3, hence the i - 1 below.
    const QString texte[] = {e.Einzelabrechnungen, e.LohnkontenVerbuchung, e.Beitragssaetze};
    for (int i = 1; i < 4; ++i) {
        const QString t = zeilen(texte[i - 1]);
        // The line count is the number of LFs plus one, so even an empty result counts as one
        // line; "a\nb\nc" gives 3.
        const auto anzahl = t.count(QLatin1Char('\n')) + 1;
        // Several findings are left-aligned as a list; a single line stays centred like the panel
        // titles.
        panels_[i]->setzeAusrichtung(anzahl > 1 ? Qt::AlignLeft : Qt::AlignCenter);
        panels_[i]->setzeText(t);
        // The minimum height grows with the lines so the scroll area scrolls instead of squeezing.
        // Example: 5 lines at 15 px spacing give 85 px; one line gives max(48, 25) = 48.
        panels_[i]->setMinimumHeight(std::max(48, static_cast<int>(anzahl) * panels_[i]->fontMetrics().lineSpacing() + 10));
        // A line wider than the window scrolls sideways instead of being cut off.
        int breite = 0;
        for (const QString& z : t.split(QLatin1Char('\n')))
            breite = std::max(breite, panels_[i]->fontMetrics().horizontalAdvance(z));
        // Only multi-line text gets a minimum width (the widest line plus 24 px); a single line
        // resets it to 0 so it never scrolls sideways.
        panels_[i]->setMinimumWidth(anzahl > 1 ? breite + 24 : 0);
    }
    // Progress is reset once the results are written.
    panels_[1]->setzeFortschritt(0);
    panels_[2]->setzeFortschritt(0);
}

void Prfg::done(int r)
{
    // done runs on every way of closing (reject, escape, or any accept), so the help line is
    // always cleared.
    frame::Hilfezeile(QString());
    Fensterbasis::done(r);
}

void PrfgRegistrieren()
{
    // While no client is open, no window is created; otherwise the dialog works on the current
    // client.
    frame::registriereFenster(QStringLiteral("Prfg"), [](const frame::FensterAufruf&, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return new Prfg(m, eltern);
    });
}

} // namespace abrechnung::fenster

/*
 * Shows a modal dialog for the current billing month and the month locks of a client. The
 * constructor fills a month combo box, the year label and twelve checkboxes from the client's
 * MonatsStatus. OK writes the checkboxes back through MonatsSperrenSpeichern and records the
 * chosen month. done resets that result for any close other than accept. The event filter shows a
 * help line for the focused control.
 */
#include "frame/fenster/MonatsDialog.h"
#include "data/Mandant.h"
#include "frame/Monat.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/hilfen/Texte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {
QString monatsname(int m) { return hilfen::Monatsname(m, true); }

} // namespace

MonatsDialog::MonatsDialog(data::Mandant& m, int monatsnr, QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_(m)
{
    setObjectName(QStringLiteral("MonWechsel"));
    setzeHilfekontext(HilfeMonat);
    setzePlatzSpeichern(false);
    setzeSchriftAnwenden(false);
    setWindowTitle(QStringLiteral("Abrechnungsmonat einstellen"));

    auto* rahmenAktuell = new QGroupBox(QStringLiteral("Aktueller Monat"), this);
    liste_ = new QComboBox(rahmenAktuell);
    liste_->setObjectName(QStringLiteral("Combo1"));
    liste_->setToolTip(QStringLiteral("Aktuellen Abrechnungsmonat einstellen"));
    for (int i = 1; i <= 12; ++i)
        liste_->addItem(monatsname(i));
    // A number outside 1..12 selects no entry, which leaves the current index at -1.
    liste_->setCurrentIndex(monatsnr >= 1 && monatsnr <= 12 ? monatsnr - 1 : -1);
    jahr_ = new QLabel(QStringLiteral("Abrechnungsjahr:") + QString::number(m.AbrJahr), rahmenAktuell);
    jahr_->setObjectName(QStringLiteral("Mh3dLabel1"));
    auto* la = new QHBoxLayout(rahmenAktuell);
    la->addWidget(liste_);
    la->addWidget(jahr_);

    auto* rahmenSperren = new QGroupBox(QStringLiteral("Abgeschlossene bzw. gesperrte Monate"), this);
    auto* gitter = new QGridLayout(rahmenSperren);
    // Each month's checkbox takes two flags: gesetzt sets the tick and aktiv decides whether it
    // can be changed.
    const MonatsKaestchenListe zustand = MonatsKaestchenAus(m.MonatsStatus);
    for (int i = 0; i < 12; ++i) {
        auto* k = new QCheckBox(monatsname(i + 1), rahmenSperren);
        k->setObjectName(QStringLiteral("Check1_%1").arg(i));
        k->setChecked(zustand[static_cast<std::size_t>(i)].gesetzt);
        k->setEnabled(zustand[static_cast<std::size_t>(i)].aktiv);
        k->installEventFilter(this);
        // Three rows by four columns, filled down each column: month 5 (i = 4) sits in row 1,
        // column 1.
        gitter->addWidget(k, i % 3, i / 3);
        kaestchen_[static_cast<std::size_t>(i)] = k;
    }
    liste_->installEventFilter(this);

    auto* okKnopf = new QPushButton(QStringLiteral("OK"), this);
    okKnopf->setObjectName(QStringLiteral("OK"));
    auto* abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("Abbruch"));
    okKnopf->installEventFilter(this);
    abbruch->installEventFilter(this);
    connect(okKnopf, &QPushButton::clicked, this, &MonatsDialog::ok);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(okKnopf);
    knoepfe->addWidget(abbruch);

    auto* l = new QVBoxLayout(this);
    l->addWidget(rahmenAktuell);
    l->addWidget(rahmenSperren);
    l->addLayout(knoepfe);
}

// Saves the lock state of all twelve boxes, disabled ones included. A combo box with no selection
// gives a new month of 0 (-1 + 1).
void MonatsDialog::ok()
{
    MonatsKaestchenListe k;
    for (int i = 0; i < 12; ++i)
        k[static_cast<std::size_t>(i)] = {kaestchen_[static_cast<std::size_t>(i)]->isChecked(), kaestchen_[static_cast<std::size_t>(i)]->isEnabled()};
    MonatsSperrenSpeichern(m_, k);
    neuerMonat_ = liste_->currentIndex() + 1;
    accept();
}

// Reject, and closing by any other route, report 0 as the month. The help line is cleared on every
// close.
void MonatsDialog::done(int r)
{
    if (r != QDialog::Accepted)
        neuerMonat_ = 0;
    Hilfezeile(QString());
    Fensterbasis::done(r);
}

// Sets the help line when a watched control gains the focus. The event itself is always passed on.
bool MonatsDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == liste_)
            Hilfezeile(QStringLiteral("Auswahl des aktuellen Monats"));
        else if (auto* k = qobject_cast<QCheckBox*>(o))
            Hilfezeile(k->text() + QStringLiteral(" sperren ein/aus"));
        else if (o->objectName() == QLatin1String("OK"))
            Hilfezeile(QStringLiteral("Monatseinstellungen bestätigen"));
        else if (o->objectName() == QLatin1String("Abbruch"))
            Hilfezeile(QStringLiteral("Fenster schließen"));
    }
    return Fensterbasis::eventFilter(o, e);
}

void MonatsDialog::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // Centred on the main window's frame when there is one; otherwise the position is left as it
    // is.
    if (QWidget* h = hauptfensterWidget()) {
        const QRect g = h->frameGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    liste_->setFocus();
}

// The result is read after exec returns, because done and ok set it.
int MonatWaehlen(data::Mandant& m, int monatsnr, QWidget* eltern)
{
    MonatsDialog d(m, monatsnr, eltern);
    d.exec();
    return d.NeuerMonat();
}

} // namespace frame

/*
 * Implements the modal date picker: a German-locale calendar starting on Monday, with OK and
 * Abbruch buttons. The buttons set abbruch_ before closing, so after exec DatumAbbruch tells the
 * caller which way the dialog was left. Esc and a double-click on a day go through the same
 * buttons.
 */
#include "frame/fenster/DatumKalender.h"

#include "plattform/basis/Konvertierung.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

DatumKalender::DatumKalender(QWidget* eltern) : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DatumKalender"));
    setWindowTitle(QStringLiteral("Datumseingabe"));
    setModal(true);
    // Enter chooses OK here, as the default button.
    setzeEnterAlsTab(false);
    // Without a close button in the window flags, the window can only be closed through the
    // buttons and Esc, all of which set abbruch_.
    kalender_ = new QCalendarWidget(this);
    kalender_->setLocale(QLocale(QLocale::German, QLocale::Germany));
    kalender_->setFirstDayOfWeek(Qt::Monday);
    kalender_->setGridVisible(true);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    abbruchKnopf_ = new QPushButton(QStringLiteral("Abbruch"), this);
    ok_->setDefault(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(abbruchKnopf_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kalender_);
    layout->addLayout(knoepfe);
    resize(237, 196);   // 3550 x 2940 twips
    connect(ok_, &QPushButton::clicked, this, [this] {
        abbruch_ = false;
        accept();
    });
    connect(abbruchKnopf_, &QPushButton::clicked, this, [this] {
        abbruch_ = true;
        reject();
    });
    // A double-click on a day confirms it.
    connect(kalender_, &QCalendarWidget::activated, ok_, &QPushButton::click);
}

// Going through the button sets abbruch_ exactly as a click does.
void DatumKalender::escape() { abbruchKnopf_->click(); }

void DatumKalender::DatumInit(const QString& titel, const basis::Wert& datum)
{
    setWindowTitle(QStringLiteral("Datumseingabe - ") + titel);
    QDate d;
    // A value that is null, not a date, or fails conversion leaves d invalid, and the calendar
    // then falls back to today.
    try {
        if (!datum.isNull() && basis::IsDate(datum))
            d = basis::CDate(datum).date();
    } catch (const basis::Fehler&) {
        d = QDate();
    }
    if (!d.isValid())
        d = QDate::currentDate();
    kalender_->setSelectedDate(d);
    // Also turns the displayed month to that date, not only the selection.
    kalender_->setCurrentPage(d.year(), d.month());
}

QDate DatumKalender::Datumswert() const
{
    const QDate d = kalender_->selectedDate();
    return d.isValid() ? d : QDate(1899, 12, 30);
}

} // namespace frame

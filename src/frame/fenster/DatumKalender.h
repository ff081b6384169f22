#pragma once
// The date picker "Datumseingabe" that a date field opens with F4: preset with the field's name and
// text (DatumInit), shown modally; OK or Enter confirms, Abbruch or Esc cancels (DatumAbbruch).
#include "plattform/basis/Wert.h"
#include "plattform/steuerelemente/Fensterbasis.h"

class QCalendarWidget;
class QPushButton;

namespace frame {

class DatumKalender : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit DatumKalender(QWidget* eltern = nullptr);

    // Caption "Datumseingabe - " + titel; the calendar on the date part of datum, or on today when
    // datum is no date.
    void DatumInit(const QString& titel, const basis::Wert& datum);
    bool DatumAbbruch() const { return abbruch_; }
    // The calendar's date; the zero date (30.12.1899) when it holds none.
    QDate Datumswert() const;

    QCalendarWidget* kalender() const { return kalender_; }
    QPushButton* okKnopf() const { return ok_; }
    QPushButton* abbruchKnopf() const { return abbruchKnopf_; }

protected:
    void escape() override;

private:
    QCalendarWidget* kalender_;
    QPushButton* ok_;
    QPushButton* abbruchKnopf_;
    bool abbruch_ = false;
};

} // namespace frame

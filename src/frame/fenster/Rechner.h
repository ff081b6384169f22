#pragma once
// The calculator "Rechner" (Shift+F2): an expression over several lines, its value shown as an
// amount after every key; "Übernehmen" types the value into the field that had the focus.
#include "plattform/steuerelemente/Fensterbasis.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace frame {

class Rechner : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit Rechner(QWidget* eltern = nullptr);

    // Whether the value may be taken over (set before showing).
    void setzeUebernahme(bool ja);

    QPlainTextEdit* ausdruck() const { return text_; }
    QLabel* wert() const { return wert_; }
    QPushButton* uebernehmenKnopf() const { return uebernehmen_; }
    QPushButton* neuKnopf() const { return neu_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void auswerten();
    QPlainTextEdit* text_;
    QLabel* wert_;
    QPushButton* uebernehmen_;
    QPushButton* neu_;
    QPushButton* abbruch_;
};

} // namespace frame

#pragma once
// The password prompt: one masked field of at most five characters, no buttons. The entry ends with
// Enter, or with any character key (Backspace and Esc included) pressed while the field already
// holds four or more characters; that key still takes effect.
#include "plattform/steuerelemente/Fensterbasis.h"

class QLineEdit;

namespace frame {

class PasswortFenster : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit PasswortFenster(int mandantNr, QWidget* eltern = nullptr);
    QString eingabe() const;
    QLineEdit* feld() const { return feld_; }

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    // Esc ends nothing by itself (see tasteVorschau).
    void escape() override {}
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* feld_;
    bool durchlass_ = false;
};

inline constexpr int HilfePasswort = 110;

// Shows the prompt modally over the main window and returns the typed text.
QString PasswortAbfragen(int mandantNr);

} // namespace frame

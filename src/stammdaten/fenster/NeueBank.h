#pragma once
// The new-bank dialog "Neue Bankverbindung": number (preset with the next free one), name, bank code
// and BIC. "Speichern" runs the four checks in their order and stores the bank; the caller reads the
// number afterwards: the stored bank's Nr, or 0 when nothing was stored (Abbruch, Esc, close box).
#include "plattform/steuerelemente/Fensterbasis.h"

class QPushButton;

namespace data {
class Mandant;
}
namespace steuerelemente {
class GanzzahlEingabe;
class TextEingabe;
} // namespace steuerelemente

namespace stammdaten::fenster {

class NeueBank : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit NeueBank(data::Mandant& m, QWidget* eltern = nullptr);

    // The number field's value as the caller reads it: > 0 the Nr of the bank added, 0 none.
    long nummer() const;

    steuerelemente::GanzzahlEingabe* nummerFeld() const { return nummer_; }   // MhIntInput1
    steuerelemente::TextEingabe* bezeichnung() const { return text_[0]; }     // Text1(0)
    steuerelemente::TextEingabe* bankleitzahl() const { return text_[1]; }    // Text1(1)
    steuerelemente::TextEingabe* bic() const { return text_[2]; }             // Text1(2)
    QPushButton* speichernKnopf() const { return speichern_; }                // Command1(1)
    QPushButton* abbruchKnopf() const { return abbruch_; }                    // Command1(0)

    void speichern();

    // Shows the dialog modally and gives its result; the caller's side of the protocol.
    static long zeigen(data::Mandant& m, QWidget* eltern);

protected:
    void done(int r) override;

private:
    data::Mandant& m_;
    steuerelemente::GanzzahlEingabe* nummer_;
    steuerelemente::TextEingabe* text_[3];
    QPushButton* speichern_;
    QPushButton* abbruch_;
};

} // namespace stammdaten::fenster

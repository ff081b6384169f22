#pragma once
// The ELSTER address dialog `PersonalElsterAdresse` ("Adressangaben für Elster aufbereiten"): the
// employee's three address lines above their nine parts. Editing a line splits it again at once,
// editing a part rebuilds its line (stammdaten/ElsterAdresse.h); the fields on the other side of the
// focused one are marked red. "Speichern" gives the three lines back to the employee window, which
// stores them with the record.
#include "plattform/steuerelemente/Fensterbasis.h"
#include "stammdaten/ElsterAdresse.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace stammdaten::fenster {

class PersonalElsterAdresse : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    // zeilen: the texts of "Adresse 1" to "Adresse 3"; groessen: their field sizes (the most a line
    // takes when typed).
    PersonalElsterAdresse(const std::array<QString, 3>& zeilen, const std::array<int, 3>& groessen, QWidget* eltern = nullptr);

    // Field i as the dialog numbers them: 0..2 the lines, 3..11 the parts (TDBText1(i)).
    QLineEdit* feld(int i) const { return felder_[static_cast<size_t>(i)]; }
    // The three lines as the dialog holds them now.
    std::array<QString, 3> zeilen() const;
    QPushButton* speichernKnopf() const { return speichern_; }   // Command1(1)
    QPushButton* abbruchKnopf() const { return abbruch_; }       // Command1(0)

    // The caller's side: shows the dialog modally; after "Speichern" zeilen holds the new lines and
    // the result is true, else zeilen is unchanged.
    static bool zeigen(QWidget* eltern, std::array<QString, 3>& zeilen, const std::array<int, 3>& groessen);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void geaendert(int index);
    void setzeText(int i, const QString& text);
    void markieren(int index);
    void alleUnmarkiert();

    std::array<QLineEdit*, 12> felder_{};
    QPushButton* speichern_;
    QPushButton* abbruch_;
    std::array<int, 3> groessen_{};
    bool aenderungAktiv_ = false;   // AenderungAktiv
};

} // namespace stammdaten::fenster

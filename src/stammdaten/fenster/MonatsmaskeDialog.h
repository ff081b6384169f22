#pragma once
// The month-mask dialog `ZeitraumEinstellen` ("Zeitraum einstellen"): the row's period as a note,
// twelve month switches, two buttons that turn all of them on or off, OK and Abbruch. The grids of
// fixed pay items and deductions open it from their button cell Zeitraum.
#include "plattform/steuerelemente/Fensterbasis.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace stammdaten::fenster {

class ZeitraumEinstellen : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit ZeitraumEinstellen(QWidget* eltern = nullptr);

    // Von and Bis as the row's cells show them, and the row's mask: the note and the switches.
    void DatenUebernahme(const QString& von, const QString& bis, const QString& zeitraum);
    // The result: twelve "J"/"N" after OK, empty after Abbruch (or before either was pressed).
    QString DatenRueckwert() const { return ergebnis_; }

    QLabel* hinweis() const { return hinweis_; }                  // Mh3dLabel1
    QCheckBox* monat(int m) const { return monate_[static_cast<size_t>(m - 1)]; }   // Mh3dCheck1(m - 1)
    QPushButton* abbruchKnopf() const { return knoepfe_[0]; }     // Command1(0)
    QPushButton* okKnopf() const { return knoepfe_[1]; }          // Command1(1)
    QPushButton* alleEinKnopf() const { return knoepfe_[2]; }     // Command1(2)
    QPushButton* alleAusKnopf() const { return knoepfe_[3]; }     // Command1(3)

    // The caller's side: shows the dialog modally; the new mask, or empty when cancelled.
    static QString zeigen(QWidget* eltern, const QString& von, const QString& bis, const QString& zeitraum);

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;

private:
    void alle(bool an);
    void ok();
    void abbruch();

    QLabel* hinweis_;
    std::array<QCheckBox*, 12> monate_{};
    std::array<QPushButton*, 4> knoepfe_{};
    QString ergebnis_;
};

} // namespace stammdaten::fenster

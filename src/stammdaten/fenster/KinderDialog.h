#pragma once
// The children's birth dates dialog `GeburtsdatenKinder` ("Nachgewiesene Geburtsdaten"): one row per
// child, oldest first, in an unbound grid; rows are added, changed and deleted there, each date
// checked when its row is taken over. "Speichern" gives the list back in the rows' order as the field
// `PVKinderGeburtsdaten` holds it (stammdaten/Kinder.h); more dates than the field holds are refused.
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QFont>

class QLabel;
class QPushButton;

namespace steuerelemente {
class Gitter;
}

namespace stammdaten::fenster {

class GeburtsdatenKinder : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    // feldGroesse: the size of the field `PVKinderGeburtsdaten` (250).
    explicit GeburtsdatenKinder(int feldGroesse = 250, QWidget* eltern = nullptr);

    // The font to use and the stored list (`daten`); call before showing.
    void daten(const QFont& schrift, const QString& liste);
    // The new list of the rows in their order, and whether "Speichern" was pressed.
    bool Rueckdaten(QString& liste) const;

    steuerelemente::Gitter* gitter() const { return gitter_; }   // SSDBGrid1
    QLabel* hinweis() const { return hinweis_; }
    QPushButton* speichernKnopf() const { return speichern_; }   // Command1(1)
    QPushButton* abbruchKnopf() const { return abbruch_; }       // Command1(0)

    // The caller's side: shows the dialog modally; after "Speichern" liste holds the new list and the
    // result is true, else liste is unchanged.
    static bool zeigen(QWidget* eltern, const QFont& schrift, int feldGroesse, QString& liste);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void escape() override;

private:
    void speichern();
    void breitenSetzen();
    QList<QDate> zeilenDaten() const;

    steuerelemente::Gitter* gitter_;
    QLabel* hinweis_;
    QPushButton* speichern_;
    QPushButton* abbruch_;
    int feldGroesse_;
    bool gespeichert_ = false;   // Gespeichert
    QString liste_;
};

} // namespace stammdaten::fenster

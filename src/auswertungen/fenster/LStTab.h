#pragma once
// "Lohnsteuertabelle": the wage tax table window. The choices (year, kind, pay period, currency,
// start amount, child-allowance start, rows, additional health contribution) are remembered per
// client in "LStTabelle:"; the table is computed by auswertungen/LStTabelle whenever one changes.
#include "auswertungen/LStTabelle.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QHeaderView>
#include <QTableView>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace data {
class Mandant;
}
namespace steuerelemente {
class RealEingabe;
}

namespace auswertungen::fenster {

// Two header lines: the group caption above the captions of its columns.
class GruppenKopf : public QHeaderView {
    Q_OBJECT
public:
    explicit GruppenKopf(const LStTabelleModell& modell, QWidget* eltern = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* maler, const QRect& rect, int abschnitt) const override;

private:
    const LStTabelleModell& modell_;
};

class LStTab : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    LStTab(data::Mandant& m, QWidget* eltern = nullptr);
    ~LStTab() override;

    const LStTabelleModell& modell() const { return modell_; }
    QTableView* gitter() const { return gitter_; }
    QLabel* gitterTitel() const { return gitterTitel_; }   // the caption bar above the grid
    QComboBox* liste(int i) const { return listen_[i]; }
    QRadioButton* option(int i) const { return optionen_[i]; }
    steuerelemente::RealEingabe* zahl(int i) const { return zahlen_[i]; }
    QPushButton* druckenKnopf() const { return drucken_; }
    QPushButton* schliessenKnopf() const { return schliessen_; }
    // Computes the table from the choices shown.
    void LStTabelleBerechnen();
    // The inputs of the computation as the controls hold them.
    LStTabelleEingaben eingaben() const;
    void drucken();

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int jahr() const;
    void jahrGewaehlt();
    void optionGeklickt(int i);
    void feldVerlassen(int i);
    void waehrungNachJahr(bool euroVorgabe);
    void groessenSetzen();

    data::Mandant& m_;
    LStTabelleModell modell_;
    QTableView* gitter_ = nullptr;
    QLabel* gitterTitel_ = nullptr;
    QComboBox* listen_[3]{};
    QRadioButton* optionen_[2]{};
    steuerelemente::RealEingabe* zahlen_[4]{};
    QPushButton* drucken_ = nullptr;
    QPushButton* schliessen_ = nullptr;
    bool aktiviert_ = false;
    bool geschlossen_ = false;
    Currency letzterBetrag_;
    float letzterKinderfreibetrag_ = 0;
    int letzteFolgezeilen_ = 10;
};

void LStTabRegistrieren();

} // namespace auswertungen::fenster

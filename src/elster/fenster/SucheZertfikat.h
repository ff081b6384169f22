#pragma once
// "Suchen nach einem Zertifikat": searches a drive for certificate files (or token libraries) and
// hands the chosen path back (RueckDatei). The search runs on the user-interface thread and lets
// the window's events through once per folder, so that Esc stops it; closing the window during a
// search stops the search first and closes when it has returned.
#include "elster/ZertifikatSuche.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace elster::fenster {

class SucheZertfikat : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit SucheZertfikat(QWidget* eltern = nullptr);
    ~SucheZertfikat() override;

    QString RueckDatei() const { return rueckDatei_; }

    // The drive list (the program fills it from Laufwerke(); tests give their own folders).
    void setzeLaufwerke(const QList<Laufwerk>& l);

    QComboBox* laufwerk() const { return laufwerk_; }
    QRadioButton* option(int i) const { return optionen_[i]; }
    QLineEdit* namensfeld() const { return name_; }
    QPushButton* startenKnopf() const { return starten_; }
    QPushButton* uebernehmenKnopf() const { return uebernehmen_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }
    QTableView* gitter() const { return gitter_; }
    QStandardItemModel* tabelle() const { return tabelle_; }
    QLabel* ueberschrift() const { return ueberschrift_; }
    bool sucht() const { return sucht_; }

    void sucheStarten();
    void uebernehmen();
    // Called once per folder before the window's events are let through (tests act mid-search).
    void setzeOrdnerBeobachter(std::function<void()> b) { beobachter_ = std::move(b); }

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override {}
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void zuruecksetzen();
    void steuerungFreigeben(bool frei);

    QComboBox* laufwerk_ = nullptr;
    QRadioButton* optionen_[2]{};
    QLineEdit* name_ = nullptr;
    QPushButton* starten_ = nullptr;
    QPushButton* uebernehmen_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    QTableView* gitter_ = nullptr;
    QStandardItemModel* tabelle_ = nullptr;
    QLabel* ueberschrift_ = nullptr;
    QList<Laufwerk> laufwerke_;
    QString rueckDatei_;
    bool sucht_ = false;
    bool weiter_ = false;
    bool zurueckgesetzt_ = false;
    int schliessenNachSuche_ = -1;
    std::function<void()> beobachter_;
};

} // namespace elster::fenster

#pragma once
// "Datensuche": the search dialog of the list windows, over the core frame::Datensuche. The three
// tabs are the three kinds of search; "OK <F9>" takes the visible tab's search, "Suche ausschalten"
// switches the list's search off, "Abbruch" and Esc leave everything as it was.
#include "frame/SuchStatus.h"
#include "frame/Suche.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace steuerelemente {
class Gitter;
}

namespace frame {

class datsuche : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit datsuche(QWidget* eltern = nullptr);

    // Sets the dialog up (the caller's suchinit) from the core prepared by the list search.
    void suchinit(Datensuche& kern);
    // The result once the dialog is closed (-2 when it was cancelled or closed by its title bar).
    SuchErgebnis ergebnis() const { return ergebnis_; }

    // The controls, for the tests.
    QTabWidget* tabs() const { return tabs_; }
    QComboBox* combo(int i) const { return combo_[i]; }
    QLineEdit* text1() const { return text1_; }
    QLineEdit* wert() const { return text20_; }
    QPlainTextEdit* bedingung() const { return text21_; }
    steuerelemente::Gitter* grenzen() const { return gitter_; }
    QPushButton* knopf(int i) const { return commask_[i]; }
    QPushButton* befehl(int i) const { return command1_[i]; }
    QRadioButton* oder() const { return oder_; }
    QCheckBox* nicht() const { return nicht_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;

private:
    void inKern();
    void ausKern();
    void knoepfePruefen();
    void ok();
    void ausschalten();
    void abbrechen();
    void hilfetexte();

    Datensuche* kern_ = nullptr;
    SuchErgebnis ergebnis_;
    QTabWidget* tabs_;
    QComboBox* combo_[4];
    QLineEdit* text1_;
    QLineEdit* text20_;
    QPlainTextEdit* text21_;
    steuerelemente::Gitter* gitter_;
    QPushButton* commask_[3];
    QPushButton* command1_[4];
    QRadioButton* und_;
    QRadioButton* oder_;
    QCheckBox* nicht_;
    QHash<QWidget*, QString> hilfe_;
    bool ausKernLaeuft_ = false;
};

// How the list windows open the dialog for ListeSuchen.
SuchDialogOeffnen SuchDialogFenster(QWidget* eltern);

} // namespace frame

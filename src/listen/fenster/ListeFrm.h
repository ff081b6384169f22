#pragma once
// "ListeFrm": the list window. One read-only grid over the list's data control, the selection panel
// ("Optionen": general and special selection, from and to of the key column, special list), the
// sort panel ("Sortierung/Reihenfolge": sort column, direction, selective print) and the toolbar
// (search, export, print, close). Everything a command does to the rows is done by listen::Liste;
// the window shows its state and passes the user's changes to it.
#include "listen/Liste.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace bericht {
class Job;
}
namespace frame {
class ExportDialog;
}
namespace steuerelemente {
class Gitter;
class SchluesselLeiste;
} // namespace steuerelemente

namespace listen::fenster {

class ListeFrm : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    // The window for the input `daten` (ZusatzJournal, Art) of the main window's list commands.
    ListeFrm(data::Mandant& m, int ZusatzJournal, int Art, QWidget* eltern = nullptr);
    ~ListeFrm() override;

    Liste& liste() { return *liste_; }
    // Runs a toolbar command by its key ("Suchen", "Export", "Drucken", "Schließen").
    void befehl(const QString& schluessel);

    // The controls, for the tests.
    steuerelemente::Gitter* gitter() const { return gitter_; }
    QLabel* gitterTitel() const { return gitterTitel_; }
    QComboBox* combo1() const { return combo1_; }
    QComboBox* combo2(int i) const { return combo2_[i]; }
    QComboBox* combo3() const { return combo3_; }
    QLineEdit* text1(int i) const { return text1_[i]; }
    QLabel* beschriftung(QWidget* steuerelement) const;
    QRadioButton* option1(int i) const { return option1_[i]; }
    QCheckBox* selektivdruck() const { return selektiv_; }
    steuerelemente::SchluesselLeiste* leiste() const { return leiste_; }

    // How the export dialog is shown (tests fill it in); returns when it is closed.
    using ExportDialogZeigen = std::function<void(frame::ExportDialog&)>;
    static void setzeExportDialogZeigen(ExportDialogZeigen f);

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aufbauen();
    void zeigen();
    void binden();
    void spaltenAufbauen();
    void zeileMarkieren();
    void kopfKlick(int spalte);
    void gitterZeichen(int& zeichen);
    void selektivdruckGeklickt(bool an);
    void exportieren();
    void drucken();
    void suchen();
    void fokusZurueck();
    void hilfe(const QString& text);

    data::Mandant& m_;
    std::unique_ptr<Liste> liste_;
    std::unique_ptr<bericht::Job> eigenerJob_;
    steuerelemente::Gitter* gitter_ = nullptr;
    QLabel* gitterTitel_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_[2] = {};
    QComboBox* combo3_ = nullptr;
    QLineEdit* text1_[2] = {};
    QRadioButton* option1_[2] = {};
    QCheckBox* selektiv_ = nullptr;
    QGroupBox* optionen_ = nullptr;
    QGroupBox* sortierung_ = nullptr;
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
    QHash<QWidget*, QLabel*> beschriftungen_;
    QString fokusWert_;
    QPointer<QWidget> fokus_;
    bool aktiviert_ = false;
};

// Registers the window with the frame under "ListeFrm".
void ListeFrmRegistrieren();

} // namespace listen::fenster

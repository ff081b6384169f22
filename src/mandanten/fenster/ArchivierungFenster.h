#pragma once
// "Archivierungsfunktion": hands one payroll year of the open client to a tax auditor, either as a
// reduced copy of the client database or as the file set of the digital payroll interface (DLS).
// The window only gathers the inputs (kept per user in the section "Archivierung") and starts the
// core functions of mandanten/Archivierung.h and mandanten/DLSExport.h.
#include <QDialog>
#include <array>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace data {
class Mandant;
}

namespace mandanten::fenster {

class Archivierung : public QDialog {
    Q_OBJECT
public:
    explicit Archivierung(data::Mandant& m, QWidget* eltern = nullptr);

    // For tests: the controls a clerk uses.
    QLineEdit* geschaeftsjahr() const { return jahr_; }
    QLabel* sicherungslaufwerk() const { return laufwerk_; }
    QTabWidget* tabs() const { return tabs_; }
    QRadioButton* option(int i) const { return optionen_[size_t(i)]; }
    QLineEdit* angabe(int i) const { return angaben_[size_t(i)]; }
    QPushButton* erstellen() const { return erstellen_; }
    QPushButton* schliessen() const { return schliessen_; }
    QPushButton* auswaehlen() const { return auswaehlen_; }
    QString bereitstellungsordner() const { return ordner_; }

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void laden();
    void speichern();
    void ordnerWaehlen();
    void dateienErstellen();
    int trennerbehandlung() const;

    data::Mandant& m_;
    QString ordner_;
    QLabel* laufwerk_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* jahr_ = nullptr;
    std::array<QRadioButton*, 3> optionen_{};
    std::array<QLineEdit*, 4> angaben_{};
    QPushButton* erstellen_ = nullptr;
    QPushButton* schliessen_ = nullptr;
    QPushButton* auswaehlen_ = nullptr;
    QLabel* text2_ = nullptr;
    QLabel* text6_ = nullptr;
    QLabel* text4_ = nullptr;
};

// Registers the window for the command of the main window.
void ArchivierungRegistrieren();

} // namespace mandanten::fenster

#pragma once
// The ELStAM windows: "mElsterELStAM" (the lists by status, new entries, deleting, marking errors
// read, sending one kind into the outbox, the direct entry "mELStAMDirektEingabe") and
// "mELStAMAnzeige" (one employee's confirmed rows). They bind to src/elster/ELStAM.h.
#include <QDialog>
#include <QFont>
#include <QList>
#include <cstdint>
#include <functional>

class QTabWidget;
class QTableWidget;
class QLabel;

namespace data {
class Mandant;
}

namespace frame {
class TabellenVorschau;
struct FensterAufruf;
}

namespace elster::fenster {

class ELStAMFenster : public QDialog {
public:
    explicit ELStAMFenster(data::Mandant& m, QWidget* eltern = nullptr);
    ~ELStAMFenster() override;
    // "daten": the program font for the controls and the payroll year, set before the window is shown.
    void daten(const QFont& schrift, int jahr);
    int jahr() const { return jahr_; }
    bool testmodus() const { return testmodus_; }
    void neuLaden();
    // The first activation: the certificate of the settings must open (else the message, the
    // certificate window once, and again), then the consent to the data-protection notice; the window
    // closes when either is refused. False when it closed.
    bool aktivieren();
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* tabelle(int i) const { return tabellen_.value(i); }

    void neueEingabe();
    void loeschen();
    // "Alle Löschen" of an error list: after the question every row of the list shown goes.
    void alleLoeschen();
    void gelesen();
    void senden();
    void abholen();
    void direktEingabe();
    // The print path with the report kind "ELStAM" and the current tab's caption after its "&n ".
    void drucken();
    QString berichtsArt() const;
    // "Tabellendruck durchführen" of the current list; tests pass the preview's user.
    void tabellendruck(const std::function<void(frame::TabellenVorschau&)>& bedienen = {});

protected:
    void showEvent(QShowEvent* e) override;
    // Ctrl+T switches between test and real processing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::int32_t aktuelleLfdNr() const;
    void titelSetzen();
    data::Mandant& m_;
    int jahr_ = 0;
    bool testmodus_ = false;
    bool aktiviert_ = false;
    std::int32_t zertifikat_ = 0;
    QTabWidget* tabs_ = nullptr;
    QList<QTableWidget*> tabellen_;
};

class ELStAMAnzeige : public QDialog {
public:
    // schrift: the font for the controls (name and size); an empty font keeps the program's.
    ELStAMAnzeige(data::Mandant& m, const QString& info, std::int32_t personalNr, QWidget* eltern = nullptr,
                  const QFont& schrift = QFont());
    QTableWidget* tabelle() const { return tabelle_; }
    // The print path with the report kind "ELStAMAngemeldet".
    void drucken();

private:
    data::Mandant& m_;
    std::int32_t personalNr_;
    QTableWidget* tabelle_ = nullptr;
};

// The display for a call with "daten" = (font, info text, personnel number); without the font
// ((info text, personnel number), as the employee window makes it) the program font is used.
// The ELStAM window for a call with "daten" = (font, payroll year), as the main window makes it.
ELStAMFenster* ELStAMFensterErzeugen(data::Mandant& m, const frame::FensterAufruf& a, QWidget* eltern = nullptr);
ELStAMAnzeige* ELStAMAnzeigeErzeugen(data::Mandant& m, const frame::FensterAufruf& a, QWidget* eltern = nullptr);

void ELStAMRegistrieren();

} // namespace elster::fenster

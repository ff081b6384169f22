#pragma once
// The ELStAM windows: "mElsterELStAM" (the lists by status, new entries, deleting, marking errors
// read, sending one kind into the outbox, the direct entry "mELStAMDirektEingabe") and
// "mELStAMAnzeige" (one employee's confirmed rows). They bind to src/elster/ELStAM.h.
#include <QDialog>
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
    void neuLaden();
    // The first activation: the certificate of the settings must open (else the message, the
    // certificate window once, and again), then the consent to the data-protection notice; the window
    // closes when either is refused. False when it closed.
    bool aktivieren();
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* tabelle(int i) const { return tabellen_.value(i); }

    void neueEingabe();
    void loeschen();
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

private:
    std::int32_t aktuelleLfdNr() const;
    data::Mandant& m_;
    bool aktiviert_ = false;
    std::int32_t zertifikat_ = 0;
    QTabWidget* tabs_ = nullptr;
    QList<QTableWidget*> tabellen_;
};

class ELStAMAnzeige : public QDialog {
public:
    ELStAMAnzeige(data::Mandant& m, const QString& info, std::int32_t personalNr, QWidget* eltern = nullptr);
    QTableWidget* tabelle() const { return tabelle_; }
    // The print path with the report kind "ELStAMAngemeldet".
    void drucken();

private:
    data::Mandant& m_;
    std::int32_t personalNr_;
    QTableWidget* tabelle_ = nullptr;
};

// The display for a call with "daten" = (info text, personnel number), as the employee window makes it.
ELStAMAnzeige* ELStAMAnzeigeErzeugen(data::Mandant& m, const frame::FensterAufruf& a, QWidget* eltern = nullptr);

void ELStAMRegistrieren();

} // namespace elster::fenster

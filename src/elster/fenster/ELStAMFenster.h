#pragma once
// The ELStAM windows: "mElsterELStAM" (the lists by status, new entries, deleting, marking errors
// read, sending one kind into the outbox, the direct entry "mELStAMDirektEingabe") and
// "mELStAMAnzeige" (one employee's confirmed rows). They bind to src/elster/ELStAM.h.
#include <QDialog>
#include <QList>
#include <cstdint>

class QTabWidget;
class QTableWidget;
class QLabel;

namespace data {
class Mandant;
}

namespace elster::fenster {

class ELStAMFenster : public QDialog {
public:
    explicit ELStAMFenster(data::Mandant& m, QWidget* eltern = nullptr);
    void neuLaden();
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* tabelle(int i) const { return tabellen_.value(i); }

    void neueEingabe();
    void loeschen();
    void gelesen();
    void senden();
    void abholen();
    void direktEingabe();

private:
    std::int32_t aktuelleLfdNr() const;
    data::Mandant& m_;
    QTabWidget* tabs_ = nullptr;
    QList<QTableWidget*> tabellen_;
};

class ELStAMAnzeige : public QDialog {
public:
    ELStAMAnzeige(data::Mandant& m, const QString& info, std::int32_t personalNr, QWidget* eltern = nullptr);
    QTableWidget* tabelle() const { return tabelle_; }

private:
    QTableWidget* tabelle_ = nullptr;
};

void ELStAMRegistrieren();

} // namespace elster::fenster

#pragma once
// "Elster-Versionsinformationen": the libraries of the ELSTER client with their product and file
// versions, in the order of the version answer, and the grid print.
#include "plattform/steuerelemente/Fensterbasis.h"

#include <functional>

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace frame {
class TabellenVorschau;
}

namespace elster::fenster {

class mElsterVersion : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit mElsterVersion(QWidget* eltern = nullptr);

    // The version XML of the library; fills the table (one row per <Bibliothek>).
    void DateinamenzurAnzeige(const QString& xml);

    QTableView* gitter() const { return gitter_; }
    QStandardItemModel* tabelle() const { return tabelle_; }
    QPushButton* druckenKnopf() const { return drucken_; }
    QPushButton* schliessenKnopf() const { return schliessen_; }
    // "Tabelle drucken"; tests pass what the user does in the preview.
    void tabelleDrucken(const std::function<void(frame::TabellenVorschau&)>& bedienen = {});

protected:
    // "Tabelle drucken" is the window's cancel button: Esc prints.
    void escape() override;

private:
    QTableView* gitter_ = nullptr;
    QStandardItemModel* tabelle_ = nullptr;
    QPushButton* drucken_ = nullptr;
    QPushButton* schliessen_ = nullptr;
};

// What the wage tax return's version button does: asks the library for its versions (the code goes
// to EricStatus) and shows the window modally over eltern.
void ElsterVersionZeigen(QWidget* eltern);

} // namespace elster::fenster

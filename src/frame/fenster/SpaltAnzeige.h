#pragma once
// "Anzeigespalten einstellen": the column chooser of the list grids. Left the fields of the list
// that are not shown, right the shown columns in their order; four arrow buttons move them across
// and up and down. "Speichern" writes the right list into the list definition (the window's own
// set or, with DatenArt, the list window's), keeping the widths by position.
#include "plattform/dao/Recordset.h"
#include "plattform/steuerelemente/Fensterbasis.h"

class QListWidget;
class QPushButton;
class QToolButton;

namespace frame {

class SpaltAnzeige : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit SpaltAnzeige(QWidget* eltern = nullptr);

    // Non-zero: the list window's column set.
    void setzeDatenArt(int art) { datenArt_ = art; }
    // Fills both lists from the recordset's fields and list nr's columns.
    void spaltenuebergabe(const dao::Recordset& datenquelle, int SuchlisteNr);
    // Fills both lists from the fields and a comma-separated column list; "Speichern" then writes nothing.
    void DatenFelder(const dao::Recordset& datenquelle, const QString& Feldliste);
    bool SpaltenAbbruch() const { return abbruch_; }

    QListWidget* verfuegbar() const { return liste_[0]; }
    QListWidget* anzeige() const { return liste_[1]; }
    QToolButton* befehl(int i) const { return befehl_[i]; }
    QPushButton* speichernKnopf() const { return speichern_; }
    QPushButton* abbruchKnopf() const { return abbrechen_; }

    // The buttons' actions.
    void hinzufuegen();
    void entfernen();
    void hoch();
    void runter();
    void speichern();

private:
    void felderFuellen(const dao::Recordset& rs);
    void anzeigen(const QStringList& namen);
    QListWidget* liste_[2];
    QToolButton* befehl_[4];
    QPushButton* speichern_;
    QPushButton* abbrechen_;
    int datenArt_ = 0;
    int nr_ = 0;
    bool frei_ = false;
    bool abbruch_ = true;
};

} // namespace frame

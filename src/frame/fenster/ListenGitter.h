#pragma once
// The list grid of the list and master-data windows: the bound grid with its columns from the list
// definition, zebra rows, sort by a column head in both directions, the letter search on typed keys
// and the context menu with the column chooser. A window creates one ListenGitterSteuerung over its
// grid and its data control and calls nothing else for these things.
#include "frame/ListenQuelle.h"
#include "frame/Listenspalten.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace data {
class Mandant;
}

namespace frame {

// Twips of the definitions and pixels of the grid, at the grid's resolution.
int TwipsInPixel(double twips, const QWidget* w);
double PixelInTwips(int pixel, const QWidget* w);
// A letter typed into a list's grid: the search starts at the grid's current row, and the grid goes
// to the row found (Buchstabensuche on the sort field spalte with the letters typed so far).
void BuchstabensucheImGitter(steuerelemente::Gitter& g, dao::Recordset& rs, QChar c, QString& buchstaben, const QString& spalte);

// The grid's columns from the chosen set of list nr (types from rs, else from the table in db).
std::vector<steuerelemente::GitterSpalte> GitterSpaltenVon(int ListenNr, bool Alle, const dao::Recordset* rs, dao::Database* db,
                                                           const QWidget* w);
// Binds the grid to rs with the columns of list nr and the zebra option.
void ListeSpaltenAufbauen(steuerelemente::Gitter& g, int ListenNr, bool Alle, const dao::Recordset& rs, dao::Database* db,
                          const dao::Recordset* typen = nullptr);
// The caption of a list column: its field without the table ("Lohnjournal.PersonalNr" shows as
// "PersonalNr"); the column's name keeps the whole field for sorting.
QString SpaltenKopf(const QString& feld);
// The width of a column that has none stored: its caption, a value of its kind and the first rows.
int StandardBreite(const steuerelemente::Gitter& g, int spalte);
// Formats a drop-down's columns with list nr's own widths and formats (see the core function).
void ListeGridGestalten(steuerelemente::DropDown& d, int ListenNr, const QWidget* w);
// The grid's current widths into the definition.
void SpaltenbreitenMerken(const steuerelemente::Gitter& g, int ListenNr, bool Alle);
// The widths of the visible columns as one client setting (Wert) under the key.
void SpaltenbreitenSpeichern(const steuerelemente::Gitter& g, const QString& schluessel, data::Mandant& m);

// The context menu's choice: 1 column chooser, 2 extended letter search, 4 cancel, 0 none. Tests
// replace how the menu is shown; by default it is the main window's shared popup at the mouse.
using ListenMenueZeigen = std::function<int(QWidget* fenster, const QStringList& texte, bool erweitert)>;
void setzeListenMenueZeigen(ListenMenueZeigen f);
inline const QStringList ListenMenueTexte = {QStringLiteral("Spaltenanzeige ändern"), QStringLiteral("Erweiterte Buchstabensuche"),
                                             QStringLiteral("-"), QStringLiteral("Abbruch")};
// The column chooser opened the same way (tests script it); true when it was saved.
using SpaltAnzeigeZeigen = std::function<bool(QWidget* fenster, const dao::Recordset& rs, int ListenNr, bool Alle)>;
void setzeSpaltAnzeigeZeigen(SpaltAnzeigeZeigen f);

// ListenMenue: the menu and what is chosen in it; after a saved column choice the grid is rebuilt
// and its widths recorded.
void ListenMenue(QWidget* fenster, int ListenNr, const dao::Recordset& rs, steuerelemente::Gitter* g, bool Alle, dao::Database* db);

class ListenGitterSteuerung : public QObject {
    Q_OBJECT
public:
    // quelle is the list's data control; Alle for the list window's column set.
    ListenGitterSteuerung(steuerelemente::Gitter* g, DatenQuelle* quelle, int ListenNr, bool Alle, dao::Database* db,
                          QObject* eltern = nullptr);

    // Reads the rows (quelle->Refresh) and builds the columns.
    void laden();
    // Binds the grid again to the data control's current recordset.
    void neuBinden();
    // Sorts by a field and direction (" ASC"/" DESC"); a fixed expression for the journal lists.
    void sortieren(const QString& feld, const QString& folge);
    void setzeSortierAusdruck(const QString& e) { sortierAusdruck_ = e; }
    // The window's own record source to fall back to after a failed sort.
    void setzeAlteQuelle(const QString& q) { alteQuelle_ = q; }
    // The letter search for one typed character.
    void buchstabe(QChar c);

    QString Buchstaben;
    int listenNr() const { return nr_; }

signals:
    // After a sort: the field and direction now in force (for the window's selector).
    void sortiert(const QString& feld, const QString& folge);

private:
    void kopfGeklickt(int spalte);
    void taste(int& zeichen);
    void menue(const QPoint& pos);
    void zeileZeigen();
    QPointer<steuerelemente::Gitter> g_;
    DatenQuelle* quelle_;
    int nr_;
    bool alle_;
    dao::Database* db_;
    QString sortierAusdruck_;
    QString alteQuelle_;
};

} // namespace frame

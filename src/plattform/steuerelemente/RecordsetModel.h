#pragma once
// RecordsetModel: the table model behind every grid of the program. Bound, it shows the rows of a
// dao::Recordset (its keyset: a row is read when the view asks for it, so a grid over thousands of
// rows opens at once); unbound, it holds rows the window adds as ";"-joined texts.
//
// A user's change of a cell goes into the edit buffer of its row; the row is written once, when it
// is left (or when the window calls zeileSchreiben), with the events the windows hang their
// bookings on: vorSpaltenUpdate/nachSpaltenUpdate per cell, vorUpdate/nachUpdate per row,
// vorLoeschen/nachLoeschen, and eingabeFehler for a text the column cannot take. A handler cancels
// through the bool& it is given. Messages go through the dialog service; no exception leaves the model.
#include "plattform/basis/Wert.h"
#include "plattform/dao/Dao.h"

#include <QAbstractTableModel>
#include <QHash>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace steuerelemente {

class DropDown;

// How a column's cells are shown and edited.
enum class SpaltenStil { Text, Kontrollkaestchen, DropDown, Knopf };

struct GitterSpalte {
    QString name;                   // by which the window's code finds the column
    QString caption;
    QString feld;                   // the bound data field; empty for an unbound column
    std::optional<dao::Typ> typ;    // value type; a bound column takes its field's type when not set
    QString format;                 // display format of basis::Format ("Standard", "##0.00\%", "-;+")
    Qt::Alignment ausrichtung = Qt::AlignLeft;
    SpaltenStil stil = SpaltenStil::Text;
    bool sichtbar = true;
    bool gesperrt = false;          // Locked: shown, not editable
    int maxLaenge = -1;             // -1: the declared size of a bound text field; 0: no limit
    int breite = -1;                // pixels; -1 leaves the view's width
    int position = -1;              // display position; -1 keeps the column order
    DropDown* dropDown = nullptr;   // the list attached to a DropDown column
};

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw value of a cell (with pending changes) under this role.
    static constexpr int WertRolle = Qt::UserRole + 1;

    explicit RecordsetModel(QObject* eltern = nullptr);

    // --- columns ---
    // Replaces the columns. Bound without columns given: one column per field of the recordset.
    void setzeSpalten(std::vector<GitterSpalte> spalten);
    const std::vector<GitterSpalte>& spalten() const { return spalten_; }
    const GitterSpalte& spalte(int i) const { return spalten_.at(static_cast<size_t>(i)); }
    // Changes a column's description (caption, locked, format, ...) and refreshes its cells.
    void aendereSpalte(int i, const std::function<void(GitterSpalte&)>& aenderung);
    int spalteNachName(const QString& name) const;   // by name, else by field; -1 when none
    dao::Typ typVon(int spalte) const;
    // The most characters a cell takes: the column's maxLaenge, else a bound text field's size; 0 no limit.
    int maxLaengeVon(int spalte) const;

    // --- binding ---
    // Bound mode over the recordset; its clones share its bookmarks. The model moves the recordset to
    // the grid's current row (positionieren), as the data control's recordset followed its grid.
    void binden(const dao::Recordset& rs);
    // Where a delete of several rows runs in one transaction.
    void setzeDatenbank(const dao::Database& db) { db_ = db; }
    bool gebunden() const { return rs_.istGesetzt(); }
    dao::Recordset recordset() const { return rs_; }
    // After the data control re-read its recordset: rows counted again, pending changes dropped.
    void neuLaden();

    // --- unbound mode ---
    void AddItem(const QString& zeile);   // values in column order, separated by ";"
    void RemoveItem(int zeile);
    void RemoveAll();

    // --- what the user may do ---
    void setzeErlaubt(bool hinzufuegen, bool aendern, bool loeschen);
    bool AllowAddNew() const { return hinzufuegen_; }
    bool AllowUpdate() const { return aendern_; }
    bool AllowDelete() const { return loeschen_; }

    // --- rows and values ---
    int zeilenAnzahl() const;                    // stored rows, without the empty new row
    bool istNeueZeile(int zeile) const { return hinzufuegen_ && zeile == zeilenAnzahl(); }
    basis::Wert wert(int zeile, int spalte) const;               // with pending changes
    basis::Wert gespeicherterWert(int zeile, int spalte) const;  // as stored
    QString anzeigeText(int zeile, int spalte) const;
    QString eingabeText(int zeile, int spalte) const;            // what an editor starts with
    // A value set by the program (a handler filling the row): into the row's buffer, no column events.
    void setzeWert(int zeile, int spalte, const basis::Wert& w);
    // An unbound column's value of a loaded row (zeileGeladen), not a change of the row.
    void setzeUngebunden(int zeile, int spalte, const basis::Wert& w);
    // The user's entry (text or, for a check box, a Boolean): converted to the column's type,
    // vorSpaltenUpdate may refuse it, then it goes into the buffer and nachSpaltenUpdate follows.
    bool spalteAendern(int zeile, int spalte, const basis::Wert& eingabe);

    // --- the changed row ---
    int geaenderteZeile() const { return pufferZeile_; }
    bool zeileGeaendert() const { return pufferZeile_ >= 0; }
    bool spalteGeaendert(int spalte) const { return puffer_.count(spalte) != 0; }
    // Writes the changed row: vorUpdate (may cancel), the write, nachUpdate. False when cancelled or
    // failed; then the row keeps its changes. A failed write changes nothing stored.
    bool zeileSchreiben();
    // Drops the pending changes of the row (Esc): the row shows what is stored.
    void zeileVerwerfen();
    // The failure of the last write or delete (none after a success).
    const std::optional<basis::Fehler>& letzterFehler() const { return fehler_; }

    // --- delete ---
    // Deletes the rows after vorLoeschen and, unless a handler suppressed it, the question.
    bool zeilenLoeschen(QList<int> zeilen);

    // --- positions ---
    dao::Bookmark bookmark(int zeile) const;   // empty for the new row; unbound: the row number
    int zeileVon(const dao::Bookmark& b) const;   // -1 when not found
    void positionieren(int zeile);

    // --- QAbstractTableModel ---
    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A text of the user read as a value of the type; an empty text is Null. Raises Fehler 13 for a
    // text that is no value of the type, 6 for one out of its range.
    static basis::Wert wertAusEingabe(dao::Typ typ, const QString& text);
    // A value shown in a cell: the format when there is one, else the program's text form.
    static QString anzeigeVon(const basis::Wert& w, dao::Typ typ, const QString& format);

signals:
    void spaltenInitialisieren();   // once per binding, before the rows are shown
    void zeileGeladen(int zeile);   // a row was read: fill unbound columns with setzeUngebunden
    void vorSpaltenUpdate(int spalte, const QVariant& alterWert, bool& abbrechen);
    void nachSpaltenUpdate(int spalte);
    void vorUpdate(bool& abbrechen);
    // After every write; with a failure letzterFehler() holds it and meldungZeigen starts true.
    void nachUpdate(bool& meldungZeigen);
    // A text the column cannot take; meldungZeigen false suppresses the grid's own message.
    void eingabeFehler(int spalte, long nummer, const QString& beschreibung, bool& meldungZeigen);
    void vorLoeschen(bool& abbrechen, bool& rueckfrageZeigen);
    void nachLoeschen();

private:
    struct Zeile {
        std::vector<basis::Wert> werte;
    };
    const Zeile& zeileLesen(int zeile) const;
    void felderAufloesen();
    void cacheLeeren() const { cache_.clear(); }
    void pufferLeeren(bool melden = true);   // false inside a reset of the rows
    void pufferZeileSetzen(int zeile);
    void zeileAnzeigen(int zeile);
    void meldeFehler(const QString& text, const basis::Fehler& f) const;
    bool spalteGebunden(int spalte) const;

    std::vector<GitterSpalte> spalten_;
    dao::Recordset rs_;                      // the data control's recordset
    mutable dao::Recordset lesen_;           // a clone the cells are read through
    std::optional<dao::Database> db_;
    std::vector<int> feldIndex_;             // per column: its field's position, -1 unbound
    std::vector<dao::Field> felder_;         // per column: the clone's field handle
    std::vector<dao::Typ> feldTyp_;
    std::vector<long> feldGroesse_;
    int anzahl_ = 0;                         // stored rows (bound: the keyset's count)
    std::vector<std::vector<basis::Wert>> ungebundeneZeilen_;
    mutable QHash<int, Zeile> cache_;
    mutable Zeile leer_;
    bool hinzufuegen_ = false, aendern_ = true, loeschen_ = false;
    bool initialisiert_ = false;

    int pufferZeile_ = -1;
    std::map<int, basis::Wert> puffer_;
    std::optional<basis::Fehler> fehler_;
};

} // namespace steuerelemente

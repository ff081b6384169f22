#pragma once
// The data control: one recordset opened from a record source text, the controls bound to its
// fields by data field, and the events a window hooks into. Moving to another row first asks the
// window (Validate, with the action and a save flag the handler may clear), then writes the changed
// bound controls into the row, moves, and loads the controls of the new row (Reposition). A failing
// write raises the Error event; the row is left unwritten and the controls keep what was typed.
//
// A control takes part either by implementing BindbaresFeld (our inputs, the code combo, the
// drop-down) or as one of the plain Qt kinds a Designer form holds (QLineEdit, QPlainTextEdit,
// QTextEdit, QCheckBox, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit, QLabel).
#include "plattform/dao/Dao.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace steuerelemente {

// What a data control needs of a control of ours.
class BindbaresFeld {
public:
    virtual ~BindbaresFeld() = default;
    // The value to write into the field (Null for an empty input where the field allows it).
    virtual dao::Wert feldWert() const = 0;
    // Shows the value of the field; a load is no change by the user.
    virtual void setzeFeldWert(const dao::Wert& w) = 0;
    // Learns the field's description once per binding (text size for MaxLength, type).
    virtual void feldBeschreibung(const dao::Field& f) { (void)f; }
};

// The actions of Validate, with the original's numbers.
enum DatenAktion : int {
    vbDataActionCancel = 0,
    vbDataActionMoveFirst = 1,
    vbDataActionMovePrevious = 2,
    vbDataActionMoveNext = 3,
    vbDataActionMoveLast = 4,
    vbDataActionAddNew = 5,
    vbDataActionUpdate = 6,
    vbDataActionDelete = 7,
    vbDataActionFind = 8,
    vbDataActionBookmark = 9,
    vbDataActionClose = 10,
    vbDataActionUnload = 11,
};

// Validate's arguments. Setting aktion to vbDataActionCancel stops the move (an unload cannot be
// stopped); clearing speichern drops the changes of the bound controls.
struct Validierung {
    int aktion = vbDataActionUpdate;
    bool speichern = false;
};

// The Error event's arguments: the failure, and whether the data control shows it (the default)
// or goes on without a message (antwort = vbDataErrContinue).
inline constexpr int vbDataErrContinue = 0;
inline constexpr int vbDataErrDisplay = 1;
struct DatenFehler {
    long nummer = 0;
    QString beschreibung;
    int antwort = vbDataErrDisplay;
};

class Datensteuerung : public QObject {
    Q_OBJECT
public:
    explicit Datensteuerung(QObject* eltern = nullptr);
    ~Datensteuerung() override;

    // --- source ---
    void SetDatabase(const dao::Database& db);
    dao::Database Database() const { return db_; }
    // A table name or a Jet SQL text; takes effect at the next Refresh.
    void SetRecordSource(const QString& quelle);
    QString RecordSource() const { return quelle_; }
    void SetRecordsetType(dao::RecordsetTyp typ) { typ_ = typ; }
    void SetReadOnly(bool ja) { nurLesen_ = ja; }
    bool ReadOnly() const { return nurLesen_; }
    // Opens the record source anew, moves to the first row and loads the controls (Reposition). A
    // source that cannot be opened raises the Error event and leaves no recordset.
    void Refresh();
    // The recordset the controls show; setting one (Set Data1.Recordset = rs) loads its current row.
    dao::Recordset& Recordset() { return rs_; }
    void SetRecordset(const dao::Recordset& rs);

    // --- bound controls ---
    // Binds a control to a field of the recordset (its "DataField" property is set as well).
    void binden(QWidget* steuerelement, const QString& datenfeld);
    void loesen(QWidget* steuerelement);
    // The bound controls in binding order, and the one bound to a field.
    QList<QWidget*> gebundeneSteuerelemente() const;
    QWidget* steuerelement(const QString& datenfeld) const;
    QString datenfeld(const QWidget* steuerelement) const;

    // Whether a bound control shows another value than it was loaded with (DataChanged).
    bool DataChanged() const;
    bool DataChanged(const QWidget* steuerelement) const;
    // Writes the bound controls into the current row (Edit/Update unless an AddNew or Edit is
    // pending, then only the values). No Validate. False when the write failed (Error event raised,
    // the row is unchanged).
    bool UpdateRecord();
    // Loads the bound controls from the current row again: what was typed is dropped.
    void UpdateControls();

    // --- moving through Validate ---
    // Each asks Validate with its action; false when the handler cancelled or a write failed.
    bool MoveFirst();
    bool MovePrevious();
    bool MoveNext();
    bool MoveLast();
    bool GeheZu(const dao::Bookmark& lesezeichen);
    // The window closes: Validate with vbDataActionUnload and the save flag; with the flag still
    // set the changed controls are written. Never refused.
    void entladen(bool speichern);
    // Writes the current row through Validate (vbDataActionUpdate); false when cancelled or failed.
    bool speichern();

signals:
    // The current row changed and the controls show it.
    void Reposition();
    // Before the current row is left or written; see Validierung.
    void Validate(steuerelemente::Validierung& v);
    // A read or write of the layer failed; see DatenFehler.
    void Error(steuerelemente::DatenFehler& f);

private:
    struct Bindung {
        QPointer<QWidget> steuerelement;
        QString datenfeld;
        dao::Wert geladen;
    };
    bool validieren(int aktion);
    bool bewegen(int aktion, const std::function<void()>& schritt);
    void fehler(long nummer, const QString& beschreibung);
    void laden(Bindung& b);

    dao::Database db_;
    dao::Recordset rs_;
    QString quelle_;
    dao::RecordsetTyp typ_ = dao::dbOpenDefault;
    bool nurLesen_ = false;
    std::vector<Bindung> bindungen_;
};

// The value a control shows, and showing one, for our controls and the plain Qt kinds; the window
// base and the data control share them. An empty text input gives Null.
dao::Wert steuerelementWert(const QWidget* steuerelement);
void steuerelementWertSetzen(QWidget* steuerelement, const dao::Wert& w);

} // namespace steuerelemente

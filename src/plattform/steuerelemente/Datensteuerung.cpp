/*
 * Implements the data control and the value exchange with bound widgets. steuerelementWert and
 * steuerelementWertSetzen read and show a value for a BindbaresFeld or a plain Qt kind, and each
 * Bindung keeps the value its control showed after loading, so DataChanged compares against that.
 * UpdateRecord converts each changed value to its field's type with fuerFeld and writes it through
 * Edit/Update. Every move runs the same order through bewegen: Validate, an optional write,
 * cancelling a pending edit, the move itself, reloading all controls, then Reposition.
 */
#include "plattform/steuerelemente/Datensteuerung.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/Wert.h"
#include "plattform/dialoge/Dialoge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace steuerelemente {

namespace {

// Two Nulls are equal and a Null never equals a set value; only when both are set does the
// QVariant comparison decide, so emptying a control that held "x" counts as a change, as does
// filling one that was Null.
bool gleich(const dao::Wert& a, const dao::Wert& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// Only a QString value can be blank, and one of spaces only, e.g. "  ", counts as blank too;
// numbers and dates never do.
bool istLeererText(const dao::Wert& w)
{
    return w.metaType().id() == QMetaType::QString && w.toString().trimmed().isEmpty();
}

// The control's value in the form the field keeps. A blank entry of a number or date field is Null;
// of a text field "" where the field allows it, else Null.
dao::Wert fuerFeld(const dao::Wert& w, const dao::Field& f)
{
    // Null passes through unchanged whatever the field type.
    if (w.isNull())
        return w;
    const dao::Typ typ = f.Type();
    // A blank text into a field that is not text becomes Null before any conversion is tried, e.g.
    // "" into a dbLong field.
    if (istLeererText(w) && typ != dao::dbText && typ != dao::dbMemo)
        return dao::Wert();
    switch (typ) {
    case dao::dbBoolean: return dao::Wert(basis::CBool(w));
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong: return dao::Wert(static_cast<int>(basis::CLng(w)));
    case dao::dbCurrency:
        // Money that arrives as text goes through Currency::ausText; any other kind goes through
        // CCur.
        if (w.metaType().id() == QMetaType::QString)
            return basis::alsWert(basis::Currency::ausText(w.toString()));
        return basis::alsWert(basis::CCur(w));
    case dao::dbSingle:
        if (w.metaType().id() == QMetaType::Float)
            return w;
        return dao::Wert(static_cast<float>(basis::CDbl(w)));
    case dao::dbDouble: return dao::Wert(basis::CDbl(w));
    case dao::dbDate:
        if (w.metaType().id() == QMetaType::QDate || w.metaType().id() == QMetaType::QDateTime)
            return w;
        return dao::Wert(basis::CDate(w));
    case dao::dbText:
    case dao::dbMemo: {
        const QString s = basis::CStr(w);
        if (s.isEmpty() && !f.AllowZeroLength())
            return dao::Wert();
        return dao::Wert(s);
    }
    // Any other field type gets the control's value as it is.
    default: return w;
    }
}

} // namespace

dao::Wert steuerelementWert(const QWidget* w)
{
    if (!w)
        return dao::Wert();
    // BindbaresFeld is tested before the plain kinds, so a control of ours that also derives from
    // QComboBox answers with feldWert rather than its current text.
    if (auto* b = dynamic_cast<const BindbaresFeld*>(w))
        return b->feldWert();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().isEmpty() ? dao::Wert() : dao::Wert(e->text());
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText().isEmpty() ? dao::Wert() : dao::Wert(e->toPlainText());
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText().isEmpty() ? dao::Wert() : dao::Wert(e->toPlainText());
    if (auto* c = qobject_cast<const QCheckBox*>(w))
        return dao::Wert(c->isChecked());
    if (auto* s = qobject_cast<const QSpinBox*>(w))
        return dao::Wert(s->value());
    if (auto* s = qobject_cast<const QDoubleSpinBox*>(w))
        return dao::Wert(s->value());
    if (auto* d = qobject_cast<const QDateEdit*>(w))
        return dao::Wert(d->date());
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText().isEmpty() ? dao::Wert() : dao::Wert(c->currentText());
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().isEmpty() ? dao::Wert() : dao::Wert(l->text());
    return dao::Wert();
}

void steuerelementWertSetzen(QWidget* w, const dao::Wert& v)
{
    if (!w)
        return;
    if (auto* b = dynamic_cast<BindbaresFeld*>(w))
        return b->setzeFeldWert(v);
    // A Null is shown as an empty text, an unchecked box, 0, or the date edit's minimum date.
    const QString text = v.isNull() ? QString() : basis::CStr(v);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        e->setPlainText(text);
    else if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(!v.isNull() && basis::CBool(v));
    else if (auto* s = qobject_cast<QSpinBox*>(w))
        s->setValue(v.isNull() ? 0 : basis::CLng(v));
    else if (auto* s = qobject_cast<QDoubleSpinBox*>(w))
        s->setValue(v.isNull() ? 0.0 : basis::CDbl(v));
    else if (auto* d = qobject_cast<QDateEdit*>(w))
        d->setDate(v.isNull() ? d->minimumDate() : basis::CDate(v).date());
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The combo selects the row whose text matches; otherwise an editable combo takes the text
        // as its edit text and a non-editable one shows no row.
        const int i = c->findText(text);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(-1);
    } else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
}

Datensteuerung::Datensteuerung(QObject* eltern) : QObject(eltern) {}
Datensteuerung::~Datensteuerung() = default;

void Datensteuerung::SetDatabase(const dao::Database& db) { db_ = db; }
void Datensteuerung::SetRecordSource(const QString& quelle) { quelle_ = quelle; }

void Datensteuerung::fehler(long nummer, const QString& beschreibung)
{
    // An Error handler may set antwort to vbDataErrContinue to suppress the message box; any other
    // answer shows the description.
    DatenFehler f{nummer, beschreibung, vbDataErrDisplay};
    emit Error(f);
    if (f.antwort != vbDataErrContinue)
        dialoge::MsgBox(beschreibung, dialoge::vbNurOK | dialoge::vbAusruf);
}

void Datensteuerung::Refresh()
{
    // The old recordset is dropped before opening. The reset in the catch also covers a MoveFirst
    // that throws after a successful open.
    rs_ = dao::Recordset();
    try {
        rs_ = db_.OpenRecordset(quelle_, typ_, nurLesen_ ? dao::dbReadOnly : dao::dbKeineOption);
        // MoveFirst is only called when there are rows; an empty source stays where opening left
        // it.
        if (rs_.RecordCount() > 0)
            rs_.MoveFirst();
    } catch (const basis::Fehler& f) {
        rs_ = dao::Recordset();
        fehler(f.nummer(), f.beschreibung());
    }
    // A field the new source lacks shows nothing; the description is taken afresh.
    for (Bindung& b : bindungen_) {
        // Only fields that the recordset has get a description; a binding to an absent field keeps
        // its earlier description, and laden shows nothing for it.
        if (auto* bf = dynamic_cast<BindbaresFeld*>(b.steuerelement.data()); bf && rs_.istGesetzt())
            if (rs_.Fields().enthaelt(b.datenfeld))
                bf->feldBeschreibung(rs_.Fields(b.datenfeld));
    }
    // The controls are reloaded even after a failed open, so they all show nothing.
    UpdateControls();
    emit Reposition();
}

void Datensteuerung::SetRecordset(const dao::Recordset& rs)
{
    // No move happens here: the controls show whatever row the given recordset is on.
    rs_ = rs;
    for (Bindung& b : bindungen_)
        if (auto* bf = dynamic_cast<BindbaresFeld*>(b.steuerelement.data()); bf && rs_.istGesetzt())
            if (rs_.Fields().enthaelt(b.datenfeld))
                bf->feldBeschreibung(rs_.Fields(b.datenfeld));
    UpdateControls();
    emit Reposition();
}

void Datensteuerung::binden(QWidget* w, const QString& datenfeld)
{
    if (!w)
        return;
    // A control that is bound again keeps only its new field; loesen also drops bindings whose
    // widget has been destroyed.
    loesen(w);
    w->setProperty("DataField", datenfeld);
    bindungen_.push_back(Bindung{w, datenfeld, dao::Wert()});
    Bindung& b = bindungen_.back();
    if (auto* bf = dynamic_cast<BindbaresFeld*>(w); bf && rs_.istGesetzt())
        if (rs_.Fields().enthaelt(datenfeld))
            bf->feldBeschreibung(rs_.Fields(datenfeld));
    // The control is loaded at once and its loaded value recorded, so a fresh binding does not
    // count as a change.
    laden(b);
}

void Datensteuerung::loesen(QWidget* w)
{
    std::erase_if(bindungen_, [w](const Bindung& b) { return b.steuerelement == w || b.steuerelement.isNull(); });
}

QList<QWidget*> Datensteuerung::gebundeneSteuerelemente() const
{
    QList<QWidget*> l;
    for (const Bindung& b : bindungen_)
        if (b.steuerelement)
            l << b.steuerelement.data();
    return l;
}

QWidget* Datensteuerung::steuerelement(const QString& datenfeld) const
{
    // Field names match case-insensitively, and the first matching binding wins.
    for (const Bindung& b : bindungen_)
        if (b.steuerelement && b.datenfeld.compare(datenfeld, Qt::CaseInsensitive) == 0)
            return b.steuerelement.data();
    return nullptr;
}

QString Datensteuerung::datenfeld(const QWidget* w) const
{
    for (const Bindung& b : bindungen_)
        if (b.steuerelement == w)
            return b.datenfeld;
    return QString();
}

bool Datensteuerung::DataChanged(const QWidget* w) const
{
    for (const Bindung& b : bindungen_)
        if (b.steuerelement == w)
            return !gleich(steuerelementWert(w), b.geladen);
    // A control that is not bound never counts as changed.
    return false;
}

bool Datensteuerung::DataChanged() const
{
    for (const Bindung& b : bindungen_)
        if (b.steuerelement && !gleich(steuerelementWert(b.steuerelement), b.geladen))
            return true;
    return false;
}

void Datensteuerung::laden(Bindung& b)
{
    if (!b.steuerelement)
        return;
    dao::Wert w;
    try {
        // Without a current row (no recordset, Eof, Bof) or without the field, w stays Null, and
        // the control is emptied.
        if (rs_.istGesetzt() && !rs_.Eof() && !rs_.Bof() && rs_.Fields().enthaelt(b.datenfeld))
            w = rs_.Fields(b.datenfeld).Value();
    } catch (const basis::Fehler&) {
        // no current row: the control shows nothing
    }
    // Signals are blocked while setting the value, so a load does not look like an edit by the
    // user.
    const QSignalBlocker sperre(b.steuerelement.data());
    steuerelementWertSetzen(b.steuerelement, w);
    // geladen is read back from the control rather than taken from the field, so comparisons use
    // the control's own form; e.g. a spin box loaded from Null reads 0, and later still reading 0
    // is no change.
    b.geladen = steuerelementWert(b.steuerelement);
}

void Datensteuerung::UpdateControls()
{
    for (Bindung& b : bindungen_)
        laden(b);
}

bool Datensteuerung::UpdateRecord()
{
    if (!rs_.istGesetzt())
        return false;
    bool selbstGeoeffnet = false;
    try {
        // With no edit pending and nothing changed, this succeeds without touching the row.
        // Otherwise it opens Edit itself and remembers that for the cancel.
        if (rs_.EditMode() == dao::dbEditNone) {
            if (!DataChanged())
                return true;
            rs_.Edit();
            selbstGeoeffnet = true;
        }
        for (const Bindung& b : bindungen_) {
            if (!b.steuerelement || !rs_.Fields().enthaelt(b.datenfeld))
                continue;
            const dao::Wert jetzt = steuerelementWert(b.steuerelement);
            // Unchanged controls are skipped, except during AddNew, where every bound field is
            // written into the new row.
            if (gleich(jetzt, b.geladen) && rs_.EditMode() != dao::dbEditAdd)
                continue;
            dao::Field f = rs_.Fields(b.datenfeld);
            f.SetValue(fuerFeld(jetzt, f));
        }
        rs_.Update();
    } catch (const basis::Fehler& f) {
        // Nothing of the row is written; the controls keep what was typed.
        if (selbstGeoeffnet) {
            // Only an Edit opened here is cancelled; an AddNew or Edit the caller left pending
            // stays open. A failure of the cancel is swallowed so that the original error is the
            // one reported.
            try {
                rs_.CancelUpdate();
            } catch (const basis::Fehler&) {
            }
        }
        fehler(f.nummer(), f.beschreibung());
        return false;
    }
    // After a successful write the loaded values are refreshed, so DataChanged is false until the
    // next edit.
    for (Bindung& b : bindungen_)
        if (b.steuerelement)
            b.geladen = steuerelementWert(b.steuerelement);
    return true;
}

bool Datensteuerung::validieren(int aktion)
{
    // The save flag starts as whether anything changed; the handler may clear it or change aktion.
    Validierung v{aktion, DataChanged()};
    emit Validate(v);
    // A cancel is honoured for every action except an unload.
    if (v.aktion == vbDataActionCancel && aktion != vbDataActionUnload)
        return false;
    // Writes when the flag is still set and there is a change or an Edit/AddNew is pending.
    if (v.speichern && (DataChanged() || (rs_.istGesetzt() && rs_.EditMode() != dao::dbEditNone)))
        return UpdateRecord();
    return true;
}

bool Datensteuerung::bewegen(int aktion, const std::function<void()>& schritt)
{
    if (!rs_.istGesetzt())
        return false;
    if (!validieren(aktion))
        return false;
    try {
        // A pending edit is cancelled before moving, so when the handler cleared speichern, the
        // typed values and any pending AddNew are dropped.
        if (rs_.EditMode() != dao::dbEditNone)
            rs_.CancelUpdate();
        schritt();
    } catch (const basis::Fehler& f) {
        // A failing move raises Error, but the controls are still reloaded, Reposition is emitted
        // and true is returned.
        fehler(f.nummer(), f.beschreibung());
    }
    UpdateControls();
    emit Reposition();
    return true;
}

bool Datensteuerung::MoveFirst()
{
    return bewegen(vbDataActionMoveFirst, [this] { rs_.MoveFirst(); });
}

bool Datensteuerung::MoveLast()
{
    return bewegen(vbDataActionMoveLast, [this] { rs_.MoveLast(); });
}

// Past the last row the control stays on the last, before the first on the first.
bool Datensteuerung::MoveNext()
{
    return bewegen(vbDataActionMoveNext, [this] {
        rs_.MoveNext();
        // Moving past the end reaches Eof, and MoveLast returns to a real row. With 3 rows and row
        // 3 current, MoveNext hits Eof and MoveLast goes back to row 3.
        if (rs_.Eof() && rs_.RecordCount() > 0)
            rs_.MoveLast();
    });
}

bool Datensteuerung::MovePrevious()
{
    return bewegen(vbDataActionMovePrevious, [this] {
        rs_.MovePrevious();
        // The mirror case: Bof after the first row leads back to the first row.
        if (rs_.Bof() && rs_.RecordCount() > 0)
            rs_.MoveFirst();
    });
}

bool Datensteuerung::GeheZu(const dao::Bookmark& lesezeichen)
{
    return bewegen(vbDataActionBookmark, [this, lesezeichen] { rs_.SetBookmark(lesezeichen); });
}

bool Datensteuerung::speichern()
{
    // Without a recordset this returns false and Validate is not raised.
    if (!rs_.istGesetzt())
        return false;
    return validieren(vbDataActionUpdate);
}

void Datensteuerung::entladen(bool speichern)
{
    Validierung v{vbDataActionUnload, speichern};
    emit Validate(v);
    // The aktion from the handler is ignored here. The result of UpdateRecord is dropped, since an
    // unload goes ahead in any case.
    if (rs_.istGesetzt() && v.speichern && (DataChanged() || rs_.EditMode() == dao::dbEditAdd))
        UpdateRecord();
}

} // namespace steuerelemente

/*
 * A combo box bound to a key field. The items come from a read-only snapshot; schluessel_ holds
 * each item's Nr in the same order as the texts, and wert_ keeps the key chosen last. neuLesen
 * fills both lists and restores the value, wert maps the current text back to a key, and setzeWert
 * maps a key to its row or shows the bare number. Key events drive letter completion through
 * ErsterTreffer, list opening and the F5 search list. zaehler_ counts hits since focus or a mouse
 * press and decides how much of the proposal stays unselected.
 */
#include "stammdaten/fenster/BankAuswahl.h"

#include "frame/Suchliste.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "plattform/basis/Konvertierung.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace stammdaten::fenster {

AuswahlArt BankAuswahlArt()
{
    AuswahlArt a;
    a.tabelle = QStringLiteral("Banken");
    a.anzeigeFeld = QStringLiteral("Bezeichnung");
    a.sql = QStringLiteral("SELECT * FROM Banken ORDER BY Nr");
    a.listenNr = 4;
    a.hilfetext = QStringLiteral("Bankverbindung auswählen Liste<F4> Suche<F5>");
    a.tooltip = QStringLiteral("Bankverbindung auswählen");
    return a;
}

BankAuswahl::BankAuswahl(dao::Database db, AuswahlArt art, QWidget* eltern)
    : QComboBox(eltern), db_(std::move(db)), art_(std::move(art))
{
    // With NoInsert, typed text never becomes an item; a key comes only from schluessel_ or from
    // wert_.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The field completes by its own letter search (first row by Nr), not by Qt's completer.
    setCompleter(nullptr);
    setToolTip(art_.tooltip);
    setMaxVisibleItems(12);
    neuLesen();
}

void BankAuswahl::neuLesen()
{
    // The value is taken before clear, because wert() needs the text and index that clear drops.
    // Signals are blocked while rebuilding, and the previous blocking state is restored
    // afterwards.
    const QVariant w = wert();
    const bool blockiert = blockSignals(true);
    clear();
    schluessel_.clear();
    try {
        liste_ = db_.OpenRecordset(art_.sql, dao::dbOpenSnapshot, dao::dbReadOnly);
        if (liste_.RecordCount() > 0) {
            // Iterates a clone, so the position of liste_, which the search list uses through
            // bookmarks, is not moved.
            dao::Recordset r = liste_.Clone();
            for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
                schluessel_ << r[QStringLiteral("Nr")].Value();
                addItem(basis::CStr(r[art_.anzeigeFeld].Value()));
            }
        }
    } catch (const basis::Fehler&) {
        // A list that cannot be read leaves the field empty; the record keeps its value.
    }
    blockSignals(blockiert);
    // A blank text (Null) falls back to wert_, so a kept number survives the reload.
    setzeWert(w.isNull() ? wert_ : w);
}

int BankAuswahl::zeileVon(const QVariant& nr) const
{
    // Keys are compared as long long, so a text key "12" matches the number 12.
    if (nr.isNull() || !nr.isValid())
        return -1;
    for (int i = 0; i < schluessel_.size(); ++i)
        if (schluessel_[i].toLongLong() == nr.toLongLong())
            return i;
    return -1;
}

// Resolution order: a blank text gives Null; then the current item if its text matches exactly;
// then any item matching without regard to case; otherwise wert_, which may be a number whose bank
// is gone.
QVariant BankAuswahl::wert() const
{
    const QString t = currentText();
    if (t.trimmed().isEmpty())
        return QVariant();
    const int i = currentIndex();
    if (i >= 0 && i < schluessel_.size() && itemText(i) == t)
        return schluessel_[i];
    for (int z = 0; z < schluessel_.size(); ++z)
        if (itemText(z).compare(t, Qt::CaseInsensitive) == 0)
            return schluessel_[z];
    return wert_;
}

// An unknown, non-null number is kept as wert_ and shown as text.
void BankAuswahl::setzeWert(const QVariant& nr)
{
    const int z = zeileVon(nr);
    wert_ = z >= 0 ? schluessel_[z] : QVariant();
    if (z >= 0) {
        setCurrentIndex(z);
        setEditText(itemText(z));
    } else {
        setCurrentIndex(-1);
        // A number without a row (a bank deleted meanwhile) is shown as the number, so it is not lost.
        setEditText(nr.isNull() || !nr.isValid() ? QString() : basis::CStr(nr));
        if (!nr.isNull() && nr.isValid())
            wert_ = nr;
    }
}

void BankAuswahl::buchstabensuche()
{
    const QString text = currentText();
    std::optional<ListenTreffer> t;
    try {
        t = ErsterTreffer(db_, art_.tabelle, art_.anzeigeFeld, text);
    } catch (const basis::Fehler&) {
        return;   // a search that cannot run leaves the field as typed
    }
    QLineEdit* e = lineEdit();
    // With no hit the counter resets and the whole typed text is selected, so the next letter
    // replaces it.
    if (!t) {
        zaehler_ = 0;
        e->setSelection(0, static_cast<int>(text.size()));
        return;
    }
    // Example: after three hits zaehler_ is 3. For "Sparkasse" (n=9) the selection starts at 3
    // with length 6, leaving "Spa" unselected.
    ++zaehler_;
    const int z = zeileVon(t->schluessel);
    if (z >= 0) {
        setCurrentIndex(z);
        wert_ = schluessel_[z];
    } else {
        // A hit missing from the loaded list still sets the key.
        wert_ = t->schluessel;
    }
    setEditText(t->anzeige);
    const int n = static_cast<int>(t->anzeige.size());
    e->setSelection(std::min(zaehler_, n), n - std::min(zaehler_, n));
}

void BankAuswahl::suchliste()
{
    std::optional<dao::Bookmark> b;
    // A supplied callback opens the dialog and a bookmark is taken only when it returns true;
    // otherwise a modal SuchlisteMaske is run and its bookmark is read after exec.
    if (suchlisteOeffnen) {
        frame::Suchliste s;
        s.SuchArt(&liste_, true, true, QString(), art_.listenNr, &db_);
        if (suchlisteOeffnen(s))
            b = s.SuchBookmark();
        s.entladen();
    } else {
        frame::SuchlisteMaske s(this);
        s.SuchArt(&liste_, true, true, QString(), art_.listenNr, &db_);
        s.exec();
        b = s.SuchBookmark();
    }
    if (b) {
        try {
            // Moves liste_ to the chosen row and takes its Nr; an error leaves the previous value.
            liste_.SetBookmark(*b);
            setzeWert(liste_[QStringLiteral("Nr")].Value());
            lineEdit()->selectAll();
        } catch (const basis::Fehler&) {
        }
    }
    setFocus();
}

void BankAuswahl::hidePopup()
{
    QComboBox::hidePopup();
    // CloseUp is emitted on every close, before the blank-field handling.
    emit CloseUp();
    // A blank field takes the highlighted row when its list closes.
    if (currentText().trimmed().isEmpty() && count() > 0) {
        const int z = view()->currentIndex().isValid() ? view()->currentIndex().row() : -1;
        if (z >= 0) {
            setCurrentIndex(z);
            wert_ = schluessel_.value(z);
        }
        lineEdit()->selectAll();
    }
}

void BankAuswahl::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        // Only a plain F5 opens the search list; with modifiers the key goes to QComboBox.
        if (e->modifiers() == Qt::NoModifier) {
            e->accept();
            suchliste();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down open the list (on release) instead of stepping through it.
        if (!(e->modifiers() & Qt::AltModifier)) {
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(e);
}

void BankAuswahl::keyReleaseEvent(QKeyEvent* e)
{
    QComboBox::keyReleaseEvent(e);
    // Runs after the base class has handled the key, so currentText already holds the letter. Ctrl
    // and Alt combinations start no search.
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        buchstabensuche();
    else if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && !view()->isVisible())
        showPopup();
    // Clearing the text also clears the key and the current index.
    if (currentText().trimmed().isEmpty()) {
        wert_ = QVariant();
        if (currentIndex() != -1)
            setCurrentIndex(-1);
    }
}

void BankAuswahl::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // Each new focus, like a mouse press, starts the letter count again.
    zaehler_ = 0;
    if (hilfe)
        hilfe(art_.hilfetext);
}

void BankAuswahl::mousePressEvent(QMouseEvent* e)
{
    zaehler_ = 0;
    QComboBox::mousePressEvent(e);
}

} // namespace stammdaten::fenster

/*
 * An editable combo box over rows of ';'-separated columns. zeilen_ holds the split rows, the
 * anzeige_ column is shown, and the wertSpalte_ column is the value. On editingFinished, typed
 * text that matches neither column of any row is rejected, the value from before typing is
 * restored and a message is shown. letzterWert_ follows accepted selections and setzeWert;
 * vorEingabe_ copies it at the first edit of each typing session.
 */
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"

#include <QCompleter>
#include <QLineEdit>

namespace steuerelemente {

CodeCombo::CodeCombo(QWidget* eltern) : QComboBox(eltern)
{
    setEditable(true);
    // NoInsert keeps typed text out of the items, so item i and zeilen_[i] stay aligned.
    setInsertPolicy(QComboBox::NoInsert);
    // Typing completes inline with the first row whose shown text begins with the letters typed.
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        // Only the first edit is remembered, so vorEingabe_ holds the value from before the whole
        // typing session.
        if (!vorEingabeGemerkt_) {
            vorEingabeGemerkt_ = true;
            vorEingabe_ = letzterWert_;
        }
    });
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { eingabePruefen(); });
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // A selection is remembered only when it fits the list.
        if (inListe())
            letzterWert_ = wert();
    });
}

bool CodeCombo::inListe() const
{
    const QString t = currentText();
    // Blank text counts as in the list, so clearing the field is accepted.
    if (t.trimmed().isEmpty())
        return true;
    for (const QStringList& z : zeilen_)
        if (z.value(anzeige_).compare(t, Qt::CaseInsensitive) == 0 || z.value(wertSpalte_).compare(t, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool CodeCombo::eingabePruefen()
{
    // A disabled box, one without a line edit, or unchanged text has nothing to check and counts
    // as accepted.
    if (!isEnabled() || !lineEdit() || !lineEdit()->isModified())
        return true;
    // Reset so that the next typing session captures its starting value again.
    vorEingabeGemerkt_ = false;
    if (inListe()) {
        lineEdit()->setModified(false);
        letzterWert_ = wert();
        return true;
    }
    const QString eingabe = currentText();
    // The value before goes back first, so that the message's own focus change finds nothing to check.
    setzeWert(vorEingabe_);
    // The field name for the message comes from the "Tag" property, or from "DataField" when Tag
    // is empty.
    QString feld = property("Tag").toString();
    if (feld.isEmpty())
        feld = property("DataField").toString();
    dialoge::MsgBox(QStringLiteral("Die Eingabe ist in der Liste nicht vorhanden!\r\rEingabefeld: ") + feld +
                        QStringLiteral("\rIhre Eingabe: ") + eingabe + QStringLiteral("\r\rBitte wählen Sie einen Eintrag aus der Liste."),
                    dialoge::vbNurOK | dialoge::vbAusruf);
    // Focus goes back to the box so the entry can be corrected.
    setFocus();
    return false;
}

void CodeCombo::zeileHinzufuegen(const QString& zeile)
{
    const QStringList teile = zeile.split(QLatin1Char(';'));
    zeilen_ << teile;
    // value() gives an empty text when the row has fewer columns than anzeige_.
    addItem(teile.value(anzeige_));
}

void CodeCombo::zeilenSetzen(const QStringList& zeilen)
{
    leeren();
    for (const QString& z : zeilen)
        zeileHinzufuegen(z);
    // After filling, no row is selected.
    setCurrentIndex(-1);
}

void CodeCombo::leeren()
{
    zeilen_.clear();
    clear();
}

QString CodeCombo::spalte(int zeile, int spalte) const
{
    if (zeile < 0 || zeile >= zeilen_.size())
        return QString();
    return zeilen_[zeile].value(spalte);
}

void CodeCombo::setzeAnzeigeSpalte(int s)
{
    // The value is restored after the texts change, so the selection follows the value and not the
    // shown text.
    const QVariant w = wert();
    anzeige_ = s;
    for (int i = 0; i < zeilen_.size(); ++i)
        setItemText(i, zeilen_[i].value(anzeige_));
    setzeWert(w);
}

QVariant CodeCombo::wert() const
{
    const QString t = currentText();
    if (t.trimmed().isEmpty())
        return QVariant();
    const int i = currentIndex();
    // When the current item's text matches exactly, its row is used without a search; otherwise
    // the shown column is searched without case, and unmatched text is returned as it stands.
    if (i >= 0 && i < zeilen_.size() && itemText(i) == t)
        return zeilen_[i].value(wertSpalte_);
    for (int z = 0; z < zeilen_.size(); ++z)
        if (zeilen_[z].value(anzeige_).compare(t, Qt::CaseInsensitive) == 0)
            return zeilen_[z].value(wertSpalte_);
    return t;
}

int CodeCombo::zeileVon(const QString& wert) const
{
    // The value column is compared without case, and the first matching row wins.
    for (int z = 0; z < zeilen_.size(); ++z)
        if (zeilen_[z].value(wertSpalte_).compare(wert, Qt::CaseInsensitive) == 0)
            return z;
    return -1;
}

void CodeCombo::setzeWert(const QVariant& w)
{
    letzterWert_ = w;
    vorEingabeGemerkt_ = false;
    // Null and empty text both clear the selection and the edit text.
    if (w.isNull() || basis::CStr(w).isEmpty()) {
        setCurrentIndex(-1);
        setEditText(QString());
        return;
    }
    const QString s = basis::CStr(w);
    const int z = zeileVon(s);
    if (z >= 0) {
        setCurrentIndex(z);
        setEditText(itemText(z));
    } else {
        setCurrentIndex(-1);
        // An unknown value stays visible as text with no row selected.
        setEditText(s);
    }
}

// The field binding uses the same value as wert() and setzeWert.
dao::Wert CodeCombo::feldWert() const { return wert(); }
void CodeCombo::setzeFeldWert(const dao::Wert& w) { setzeWert(w); }

void CodeCombo::hidePopup()
{
    QComboBox::hidePopup();
    // CloseUp is emitted after the list has closed.
    emit CloseUp();
}

} // namespace steuerelemente

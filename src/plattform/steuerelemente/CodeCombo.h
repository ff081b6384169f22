#pragma once
// The code combo: a list of rows "code;text[;digit]" of which the value column (the code) is
// stored, while the text shows the display column. Typing completes with the first row whose
// display text begins with what was typed (letter completion); a blank text stores Null. A typed
// text that is none of the rows is refused when the input is left or the record saved.
#include "plattform/steuerelemente/Datensteuerung.h"

#include <QComboBox>

namespace steuerelemente {

class CodeCombo : public QComboBox, public BindbaresFeld {
    Q_OBJECT
public:
    explicit CodeCombo(QWidget* eltern = nullptr);

    // Rows as "code;text[;digit]".
    void zeileHinzufuegen(const QString& zeile);
    void zeilenSetzen(const QStringList& zeilen);
    void leeren();
    int zeilen() const { return static_cast<int>(zeilen_.size()); }
    // Column spalte of row zeile ("" beyond the row's columns).
    QString spalte(int zeile, int spalte) const;

    // The column shown in the field (default 0) and the column stored (default 0).
    void setzeAnzeigeSpalte(int s);
    int anzeigeSpalte() const { return anzeige_; }
    void setzeWertSpalte(int s) { wertSpalte_ = s; }
    // The stored value: the value column of the chosen row; Null when the text is blank; the typed
    // text when it matches no row.
    QVariant wert() const;
    void setzeWert(const QVariant& w);
    // The row of a value, -1 when none.
    int zeileVon(const QString& wert) const;

    dao::Wert feldWert() const override;
    void setzeFeldWert(const dao::Wert& w) override;

    // Whether the text is blank or one of the rows (its shown text or its code).
    bool inListe() const;
    // A text the user typed that is none of the rows: the message naming the field ("Tag", else
    // "DataField") and the value before the entry back; false then. True for anything else.
    bool eingabePruefen();

    void hidePopup() override;

signals:
    // The list was closed (chosen or dismissed).
    void CloseUp();

private:
    QList<QStringList> zeilen_;
    QVariant letzterWert_;   // the value set or chosen last
    QVariant vorEingabe_;    // the value before the user began to type
    bool vorEingabeGemerkt_ = false;
    int anzeige_ = 0;
    int wertSpalte_ = 0;
};

} // namespace steuerelemente

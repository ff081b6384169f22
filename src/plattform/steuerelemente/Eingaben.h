#pragma once
// The bound input fields of the work windows: text, whole and real numbers, date, check box and
// option set. Each shows a field's value and gives back what it holds for the field's type; a value
// that was loaded and not touched goes back unchanged (so a Single, a Currency with four decimals or
// a date with a time never passes through its text).
//
// Number and date fields check a typed entry against their range when it is finished (leaving the
// field, Enter): an entry outside it emits bereichsFehler() and is otherwise kept, so that the
// window's answer (the range message, which puts the lower bound in) decides. Their properties "Min"/"Max",
// "MinReal"/"MaxReal" and "Value" are what the range message reads.
#include "plattform/steuerelemente/Datensteuerung.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class QButtonGroup;
class QRadioButton;

namespace steuerelemente {

// A single-line text field. Bound to a text field it takes MaxLength from the field's declared size;
// bound to a number or date it shows the value in its format (empty: the program's default).
// Control characters typed or pasted are dropped.
class TextEingabe : public QLineEdit, public BindbaresFeld {
    Q_OBJECT
public:
    explicit TextEingabe(QWidget* eltern = nullptr);
    void setzeFormat(const QString& format) { format_ = format; }
    QString format() const { return format_; }

    dao::Wert feldWert() const override;
    void setzeFeldWert(const dao::Wert& w) override;
    void feldBeschreibung(const dao::Field& f) override;

private:
    QString format_;
    dao::Typ typ_ = dao::dbText;
    dao::Wert geladen_;
    QString geladenText_;
};

// A multi-line text field for a memo.
class MemoEingabe : public QPlainTextEdit, public BindbaresFeld {
    Q_OBJECT
public:
    explicit MemoEingabe(QWidget* eltern = nullptr);
    dao::Wert feldWert() const override;
    void setzeFeldWert(const dao::Wert& w) override;

private:
    dao::Wert geladen_;
    QString geladenText_;
};

// A whole-number field ("Min", "Max", "Value"). Empty gives Null unless leerErlaubt is off, then 0;
// digits beyond what a number holds are outside the range.
class GanzzahlEingabe : public QLineEdit, public BindbaresFeld {
    Q_OBJECT
    Q_PROPERTY(qlonglong Min READ minimum WRITE setzeMinimum)
    Q_PROPERTY(qlonglong Max READ maximum WRITE setzeMaximum)
    Q_PROPERTY(QVariant Value READ wert WRITE setzeWert)
public:
    explicit GanzzahlEingabe(QWidget* eltern = nullptr);
    void setzeBereich(qlonglong min, qlonglong max);
    void setzeMinimum(qlonglong m) { min_ = m; }
    void setzeMaximum(qlonglong m) { max_ = m; }
    qlonglong minimum() const { return min_; }
    qlonglong maximum() const { return max_; }
    void setzeLeerErlaubt(bool ja) { leerErlaubt_ = ja; }
    // The number shown; Null when empty.
    QVariant wert() const;
    void setzeWert(const QVariant& w);
    // Whether the entry lies in the range (an empty entry does).
    bool imBereich() const;

    dao::Wert feldWert() const override;
    void setzeFeldWert(const dao::Wert& w) override;
    void feldBeschreibung(const dao::Field& f) override;

signals:
    void bereichsFehler();

private:
    void pruefen();
    qlonglong min_ = -2147483647LL - 1;
    qlonglong max_ = 2147483647LL;
    bool leerErlaubt_ = true;
    dao::Typ typ_ = dao::dbLong;
    dao::Wert geladen_;
    QString geladenText_;
};

// A real-number field ("MinReal", "MaxReal", "Value") with a number of decimals shown. Bound to a
// Currency field it reads the text as an exact amount, to a Single as float, else as double.
// Read-only, it only shows a number and groups the thousands ("1.195,80"); an input shows the
// plain form ("1195,80").
class RealEingabe : public QLineEdit, public BindbaresFeld {
    Q_OBJECT
    Q_PROPERTY(double MinReal READ minimum WRITE setzeMinimum)
    Q_PROPERTY(double MaxReal READ maximum WRITE setzeMaximum)
    Q_PROPERTY(QVariant Value READ wert WRITE setzeWert)
public:
    explicit RealEingabe(QWidget* eltern = nullptr);
    void setzeBereich(double min, double max);
    void setzeMinimum(double m) { min_ = m; }
    void setzeMaximum(double m) { max_ = m; }
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    void setzeNachkommastellen(int n) { stellen_ = n; }
    int nachkommastellen() const { return stellen_; }
    void setzeLeerErlaubt(bool ja) { leerErlaubt_ = ja; }
    // The number shown as double; Null when empty.
    QVariant wert() const;
    void setzeWert(const QVariant& w);
    bool imBereich() const;

    dao::Wert feldWert() const override;
    void setzeFeldWert(const dao::Wert& w) override;
    void feldBeschreibung(const dao::Field& f) override;

signals:
    void bereichsFehler();

private:
    void pruefen();
    QString alsText(const dao::Wert& w) const;
    // The text as a number reads it: without the dots of the grouped form.
    QString zahlText(bool gruppiert) const;
    double min_ = -1e15;
    double max_ = 1e15;
    int stellen_ = 2;
    bool leerErlaubt_ = true;
    dao::Typ typ_ = dao::dbDouble;
    dao::Wert geladen_;
    QString geladenText_;
};

// A date field, "dd.mm.yyyy", which may be empty (Null) where a blank is allowed. A two-digit year
// is read by the program's rule (00 to 29 as 20xx, 30 to 99 as 19xx). Its range ("MinDatum",
// "MaxDatum") is 1900 to 2100 and may be limited further, e.g. to a year or to one month of it.
class DatumEingabe : public QLineEdit, public BindbaresFeld {
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ wert WRITE setzeWert)
    Q_PROPERTY(QDate MinDatum READ von)
    Q_PROPERTY(QDate MaxDatum READ bis)
public:
    explicit DatumEingabe(QWidget* eltern = nullptr);
    void setzeBereich(const QDate& von, const QDate& bis);
    void begrenzeAufJahr(int jahr);
    void begrenzeAufMonat(int jahr, int monat);
    QDate von() const { return von_; }
    QDate bis() const { return bis_; }
    void setzeLeerErlaubt(bool ja) { leerErlaubt_ = ja; }
    bool leerErlaubt() const { return leerErlaubt_; }
    // The date shown, Null when the text is no date.
    QVariant wert() const;
    void setzeWert(const QVariant& w);
    bool istDatum() const;
    // The entry differs from what was loaded.
    bool geaendert() const;
    bool imBereich() const;

    dao::Wert feldWert() const override;
    void setzeFeldWert(const dao::Wert& w) override;

signals:
    void bereichsFehler();

private:
    void pruefen();
    QDate von_;
    QDate bis_;
    bool leerErlaubt_ = true;
    dao::Wert geladen_;
    QString geladenText_;
};

// A check box. Bound to a Boolean field it stores -1/0; to a number field 1/0 (2 grey when three
// states are on).
class Kontrollkaestchen : public QCheckBox, public BindbaresFeld {
    Q_OBJECT
public:
    explicit Kontrollkaestchen(const QString& text = QString(), QWidget* eltern = nullptr);
    dao::Wert feldWert() const override;
    void setzeFeldWert(const dao::Wert& w) override;
    void feldBeschreibung(const dao::Field& f) override;

private:
    dao::Typ typ_ = dao::dbBoolean;
};

// A set of options of which one is chosen; each option stores its own value (by default its index;
// -1/0, letters or any other value where the window says so). Nothing chosen gives Null.
class Optionsgruppe : public QGroupBox, public BindbaresFeld {
    Q_OBJECT
public:
    explicit Optionsgruppe(QWidget* eltern = nullptr);
    // Appends an option; an invalid wert stores its index.
    QRadioButton* optionHinzufuegen(const QString& text, const QVariant& wert = QVariant());
    int anzahl() const;
    QRadioButton* option(int i) const;
    // The index chosen, -1 for none.
    int gewaehlt() const;
    void waehlen(int i);

    dao::Wert feldWert() const override;
    void setzeFeldWert(const dao::Wert& w) override;

signals:
    void gewechselt(int index);

private:
    QButtonGroup* gruppe_;
    QList<QVariant> werte_;
};

} // namespace steuerelemente

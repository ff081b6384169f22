#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/Wert.h"
#include "plattform/basis/Zahlen.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace steuerelemente {

namespace {

QString anzeige(const dao::Wert& w, const QString& format)
{
    if (w.isNull())
        return QString();
    return format.isEmpty() ? basis::CStr(w) : basis::Format(w, format);
}

// "0.00" for two decimals, "0" for none: the number as the field shows it, without grouping;
// "#,##0.00" with the thousands grouped.
QString zahlenMuster(int stellen, bool gruppiert = false)
{
    const QString ganz = gruppiert ? QStringLiteral("#,##0") : QStringLiteral("0");
    return stellen > 0 ? ganz + QLatin1Char('.') + QString(stellen, QLatin1Char('0')) : ganz;
}

bool gleicheWerte(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (basis::IstZahl(a) && basis::IstZahl(b))
        return basis::CDbl(a) == basis::CDbl(b);
    return basis::CStr(a) == basis::CStr(b);
}

// Control characters (a NUL pasted with a name, a tab) never reach a stored text: they break the
// searches and lists that compare it. A memo keeps its line breaks and tabs.
QString ohneSteuerzeichen(const QString& t, bool zeilen)
{
    QString r;
    r.reserve(t.size());
    for (const QChar c : t) {
        const bool steuer = c.category() == QChar::Other_Control;
        if (!steuer || (zeilen && (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))))
            r += c;
    }
    return r;
}

// A date as typed: day, month and a year of four digits, or of two digits read by the program's
// rule (00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999). Blanks of the input mask are ignored.
QDate datumAusEingabe(QString t)
{
    t.remove(QLatin1Char(' '));
    static const QRegularExpression muster(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = muster.match(t);
    if (!m.hasMatch())
        return QDate();
    int jahr = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        jahr += jahr < 30 ? 2000 : 1900;
    return QDate(jahr, m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace

// ---------------------------------------------------------------------------------------------
TextEingabe::TextEingabe(QWidget* eltern) : QLineEdit(eltern)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString sauber = ohneSteuerzeichen(t, false);
        if (sauber != t) {
            const int pos = cursorPosition();
            setText(sauber);
            setCursorPosition(std::min(pos, static_cast<int>(sauber.size())));
        }
    });
}

dao::Wert TextEingabe::feldWert() const
{
    if (text() == geladenText_)
        return geladen_;
    return dao::Wert(ohneSteuerzeichen(text(), false));
}

void TextEingabe::setzeFeldWert(const dao::Wert& w)
{
    geladen_ = w;
    geladenText_ = anzeige(w, format_);
    setText(geladenText_);
    setCursorPosition(0);
}

void TextEingabe::feldBeschreibung(const dao::Field& f)
{
    typ_ = f.Type();
    if (typ_ == dao::dbText && f.Size() > 0)
        setMaxLength(static_cast<int>(f.Size()));
}

// ---------------------------------------------------------------------------------------------
MemoEingabe::MemoEingabe(QWidget* eltern) : QPlainTextEdit(eltern) { setTabChangesFocus(true); }

dao::Wert MemoEingabe::feldWert() const
{
    const QString t = toPlainText();
    if (t == geladenText_)
        return geladen_;
    return dao::Wert(ohneSteuerzeichen(t, true));
}

void MemoEingabe::setzeFeldWert(const dao::Wert& w)
{
    geladen_ = w;
    geladenText_ = w.isNull() ? QString() : w.toString();
    setPlainText(geladenText_);
}

// ---------------------------------------------------------------------------------------------
GanzzahlEingabe::GanzzahlEingabe(QWidget* eltern) : QLineEdit(eltern)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9]*$")), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &GanzzahlEingabe::pruefen);
}

void GanzzahlEingabe::setzeBereich(qlonglong min, qlonglong max)
{
    min_ = min;
    max_ = max;
}

QVariant GanzzahlEingabe::wert() const
{
    bool ok = false;
    const qlonglong z = text().trimmed().toLongLong(&ok);
    if (!ok)
        return leerErlaubt_ ? QVariant() : QVariant(0LL);
    return QVariant(z);
}

void GanzzahlEingabe::setzeWert(const QVariant& w)
{
    setText(w.isNull() ? QString() : QString::number(basis::CLng(w)));
}

bool GanzzahlEingabe::imBereich() const
{
    const QVariant w = wert();
    // Digits beyond what a number holds are outside every range, not an empty entry.
    if (w.isNull())
        return !text().contains(QRegularExpression(QStringLiteral("[0-9]")));
    return w.toLongLong() >= min_ && w.toLongLong() <= max_;
}

void GanzzahlEingabe::pruefen()
{
    // Only an entry of the user is checked (a loaded value is what it is), and only once.
    if (!isModified())
        return;
    setModified(false);
    if (!imBereich())
        emit bereichsFehler();
}

dao::Wert GanzzahlEingabe::feldWert() const
{
    if (text() == geladenText_)
        return geladen_;
    const QVariant w = wert();
    return w.isNull() ? dao::Wert() : dao::Wert(static_cast<int>(w.toLongLong()));
}

void GanzzahlEingabe::setzeFeldWert(const dao::Wert& w)
{
    geladen_ = w;
    setzeWert(w);
    geladenText_ = text();
}

void GanzzahlEingabe::feldBeschreibung(const dao::Field& f) { typ_ = f.Type(); }

// ---------------------------------------------------------------------------------------------
RealEingabe::RealEingabe(QWidget* eltern) : QLineEdit(eltern)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9.]*,?[0-9]*$")), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &RealEingabe::pruefen);
}

void RealEingabe::setzeBereich(double min, double max)
{
    min_ = min;
    max_ = max;
}

QString RealEingabe::zahlText(bool gruppiert) const
{
    // In the grouped form every dot groups thousands ("1.195" is one thousand one hundred ninety-five).
    return gruppiert ? text().remove(QLatin1Char('.')) : text();
}

QVariant RealEingabe::wert() const
{
    bool ok = false;
    const double d = basis::ZahlAusText(zahlText(isReadOnly()), &ok);
    if (!ok)
        return leerErlaubt_ ? QVariant() : QVariant(0.0);
    return QVariant(d);
}

QString RealEingabe::alsText(const dao::Wert& w) const
{
    if (w.isNull())
        return QString();
    // A field that only shows a number groups its thousands, as amounts are shown everywhere else; a
    // field the user types into keeps the plain form he types.
    return basis::Format(w, zahlenMuster(stellen_, isReadOnly()));
}

void RealEingabe::setzeWert(const QVariant& w) { setText(alsText(w)); }

bool RealEingabe::imBereich() const
{
    const QVariant w = wert();
    if (w.isNull())
        return true;
    return w.toDouble() >= min_ && w.toDouble() <= max_;
}

void RealEingabe::pruefen()
{
    // Only an entry of the user is checked (a loaded value is what it is), and only once.
    if (!isModified())
        return;
    setModified(false);
    if (!imBereich())
        emit bereichsFehler();
}

dao::Wert RealEingabe::feldWert() const
{
    // An untouched value goes back as it came: its text may show fewer decimals than it has.
    if (text() == geladenText_)
        return geladen_;
    if (text().trimmed().isEmpty())
        return leerErlaubt_ ? dao::Wert() : dao::Wert(0.0);
    try {
        const QString t = zahlText(isReadOnly());
        switch (typ_) {
        case dao::dbCurrency: return basis::alsWert(basis::Currency::ausText(t));
        case dao::dbSingle: return dao::Wert(static_cast<float>(basis::ZahlAusText(t)));
        default: return dao::Wert(basis::ZahlAusText(t));
        }
    } catch (const basis::Fehler&) {
        return dao::Wert(text());
    }
}

void RealEingabe::setzeFeldWert(const dao::Wert& w)
{
    geladen_ = w;
    setzeWert(w);
    geladenText_ = text();
}

void RealEingabe::feldBeschreibung(const dao::Field& f) { typ_ = f.Type(); }

// ---------------------------------------------------------------------------------------------
DatumEingabe::DatumEingabe(QWidget* eltern)
    : QLineEdit(eltern), von_(QDate(1900, 1, 1)), bis_(QDate(2100, 12, 31))
{
    // Day, month and four-digit year; an empty input shows only the separators.
    setInputMask(QStringLiteral("99.99.9999"));
    connect(this, &QLineEdit::editingFinished, this, &DatumEingabe::pruefen);
}

void DatumEingabe::setzeBereich(const QDate& von, const QDate& bis)
{
    // Never wider than the years the program works with.
    von_ = von.isValid() && von > QDate(1900, 1, 1) ? von : QDate(1900, 1, 1);
    bis_ = bis.isValid() && bis < QDate(2100, 12, 31) ? bis : QDate(2100, 12, 31);
}

void DatumEingabe::begrenzeAufJahr(int jahr) { setzeBereich(QDate(jahr, 1, 1), QDate(jahr, 12, 31)); }

void DatumEingabe::begrenzeAufMonat(int jahr, int monat)
{
    const QDate erster(jahr, monat, 1);
    setzeBereich(erster, erster.addMonths(1).addDays(-1));
}

QVariant DatumEingabe::wert() const
{
    const QDate d = datumAusEingabe(text());
    return d.isValid() ? QVariant(d) : QVariant();
}

void DatumEingabe::setzeWert(const QVariant& w)
{
    if (w.isNull() || !basis::IstDatum(w)) {
        setText(QString());
        return;
    }
    setText(basis::CDate(w).date().toString(QStringLiteral("dd.MM.yyyy")));
}

bool DatumEingabe::istDatum() const { return !wert().isNull(); }

bool DatumEingabe::geaendert() const { return text() != geladenText_; }

bool DatumEingabe::imBereich() const
{
    // A stored date left untouched is what it is (an open end "31.12.9999" of old data stays).
    if (!geladenText_.isEmpty() && text() == geladenText_)
        return true;
    const QVariant w = wert();
    if (w.isNull())
        return true;
    const QDate d = w.toDate();
    return (!von_.isValid() || d >= von_) && (!bis_.isValid() || d <= bis_);
}

void DatumEingabe::pruefen()
{
    // Only an entry of the user is checked (a loaded value is what it is), and only once.
    if (!isModified())
        return;
    setModified(false);
    // A two-digit year is shown as the year it was read as.
    const QVariant w = wert();
    if (!w.isNull()) {
        const QString voll = w.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        if (voll != text())
            setText(voll);
    }
    if (!imBereich())
        emit bereichsFehler();
}

dao::Wert DatumEingabe::feldWert() const
{
    if (text() == geladenText_)
        return geladen_;
    const QVariant w = wert();
    if (w.isNull())
        return dao::Wert();
    return w;
}

void DatumEingabe::setzeFeldWert(const dao::Wert& w)
{
    geladen_ = w;
    setzeWert(w);
    geladenText_ = text();
}

// ---------------------------------------------------------------------------------------------
Kontrollkaestchen::Kontrollkaestchen(const QString& text, QWidget* eltern) : QCheckBox(text, eltern) {}

dao::Wert Kontrollkaestchen::feldWert() const
{
    if (typ_ == dao::dbBoolean)
        return dao::Wert(isChecked());
    switch (checkState()) {
    case Qt::Checked: return dao::Wert(1);
    case Qt::PartiallyChecked: return dao::Wert(2);
    default: return dao::Wert(0);
    }
}

void Kontrollkaestchen::setzeFeldWert(const dao::Wert& w)
{
    if (w.isNull()) {
        setCheckState(Qt::Unchecked);
        return;
    }
    const double z = basis::CDbl(w);
    if (z == 2 && isTristate())
        setCheckState(Qt::PartiallyChecked);
    else
        setCheckState(z != 0 ? Qt::Checked : Qt::Unchecked);
}

void Kontrollkaestchen::feldBeschreibung(const dao::Field& f) { typ_ = f.Type(); }

// ---------------------------------------------------------------------------------------------
Optionsgruppe::Optionsgruppe(QWidget* eltern) : QGroupBox(eltern), gruppe_(new QButtonGroup(this))
{
    setLayout(new QVBoxLayout);
    connect(gruppe_, &QButtonGroup::idClicked, this, &Optionsgruppe::gewechselt);
}

QRadioButton* Optionsgruppe::optionHinzufuegen(const QString& text, const QVariant& wert)
{
    auto* r = new QRadioButton(text, this);
    const int i = static_cast<int>(werte_.size());
    werte_ << (wert.isValid() ? wert : QVariant(i));
    gruppe_->addButton(r, i);
    layout()->addWidget(r);
    return r;
}

int Optionsgruppe::anzahl() const { return static_cast<int>(werte_.size()); }
QRadioButton* Optionsgruppe::option(int i) const { return qobject_cast<QRadioButton*>(gruppe_->button(i)); }
int Optionsgruppe::gewaehlt() const { return gruppe_->checkedId(); }

void Optionsgruppe::waehlen(int i)
{
    if (QAbstractButton* b = gruppe_->button(i)) {
        b->setChecked(true);
        return;
    }
    // None chosen: an exclusive group cannot uncheck its button by itself.
    gruppe_->setExclusive(false);
    for (QAbstractButton* b : gruppe_->buttons())
        b->setChecked(false);
    gruppe_->setExclusive(true);
}

dao::Wert Optionsgruppe::feldWert() const
{
    const int i = gewaehlt();
    return i < 0 ? dao::Wert() : werte_[i];
}

void Optionsgruppe::setzeFeldWert(const dao::Wert& w)
{
    for (int i = 0; i < werte_.size(); ++i)
        if (gleicheWerte(werte_[i], w)) {
            waehlen(i);
            return;
        }
    waehlen(-1);
}

} // namespace steuerelemente

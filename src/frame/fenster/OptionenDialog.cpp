/*
 * Shows the general settings dialog with three tabs. The first holds option checkboxes loaded by
 * OptionenLaden, the second a table of area passwords edited through a masking delegate, and the
 * third each table of the client database with its record count. On OK the checkboxes and the
 * newly typed passwords go to OptionenUebernehmen, and the main window applies the options. Focus
 * changes show help texts on the main window, and closing clears them.
 */
#include "frame/fenster/OptionenDialog.h"
#include "data/Mandant.h"
#include "frame/Optionen.h"
#include "frame/Passwort.h"
#include "frame/Programm.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/HauptFenster.h"
#include "plattform/dialoge/Dialoge.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <algorithm>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace frame {

namespace {
// Holds the password typed in this dialog; the display role shows only asterisks.
constexpr int RolleKlartext = Qt::UserRole;
// True only once a password was typed in this dialog; only such cells are passed on by ok.
constexpr int RolleGeaendert = Qt::UserRole + 1;

// Edits a password cell masked, at most five characters; the cell shows one "*" per character and
// keeps the text itself apart from its display.
class PasswortDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(eltern);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(MaxPasswortLaenge);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // An unchanged cell opens with an empty editor, so an existing password is never loaded
        // into it.
        static_cast<QLineEdit*>(editor)->setText(index.data(RolleGeaendert).toBool() ? index.data(RolleKlartext).toString() : QString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString t = static_cast<QLineEdit*>(editor)->text();
        model->setData(index, t, RolleKlartext);
        model->setData(index, true, RolleGeaendert);
        // "abc" is shown as "***". The display length follows the typed text, which the editor
        // limits to MaxPasswortLaenge.
        model->setData(index, QString(t.size(), QLatin1Char('*')), Qt::DisplayRole);
    }
};

void hilfe(HauptFenster& h, const QString& t) { h.hilfe(t); }
} // namespace

OptionenDialog::OptionenDialog(data::Mandant& m, HauptFenster& haupt)
    : Fensterbasis(&haupt, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_(m), haupt_(haupt)
{
    setObjectName(QStringLiteral("OptAllg"));
    setzeHilfekontext(HilfeOptionen);
    setzePlatzSpeichern(false);
    setzeSchriftAnwenden(false);
    setWindowTitle(QStringLiteral("Allgemeine Einstellungen"));
    reiter_ = new QTabWidget(this);
    reiter_->setObjectName(QStringLiteral("VSIndexTab1"));
    reiter_->installEventFilter(this);

    auto* allgemein = new QWidget;
    auto* la = new QVBoxLayout(allgemein);
    // The toolbar and status bar states are taken from the main window so that their boxes match
    // what is shown.
    const OptionsKaestchen k = OptionenLaden(programm(), m, haupt.leisteSichtbar(), haupt.statusSichtbar());
    for (int i = 0; i < AnzahlOptionen; ++i) {
        auto* c = new QCheckBox(OptionsText(i), allgemein);
        c->setObjectName(QStringLiteral("Check1_%1").arg(i));
        c->setChecked(k[static_cast<std::size_t>(i)]);
        la->addWidget(c);
        kaestchen_[static_cast<std::size_t>(i)] = c;
    }
    auto* grundwerte = new QPushButton(QStringLiteral("Grundwerte Reportdruck (Standarddrucker)"), allgemein);
    grundwerte->setToolTip(QStringLiteral("Stellt für alle Reportausgaben eventuell vorhandene Druckerzuordnungen auf den Standarddrucker zurück"));
    connect(grundwerte, &QPushButton::clicked, this, &OptionenDialog::reportGrundwerte);
    la->addWidget(grundwerte);
    reiter_->addTab(allgemein, QStringLiteral("&1-Allgemeines"));

    passwoerter_ = new QTableWidget(AnzahlBereiche, 2, this);
    passwoerter_->setObjectName(QStringLiteral("SSDBGrid2"));
    passwoerter_->setHorizontalHeaderLabels({QStringLiteral("Menüfunktion"), QStringLiteral("Passwort")});
    passwoerter_->verticalHeader()->hide();
    passwoerter_->setItemDelegateForColumn(1, new PasswortDelegate(passwoerter_));
    const auto gesetzt = PasswoerterGesetzt(m);
    for (int i = 0; i < AnzahlBereiche; ++i) {
        auto* name = new QTableWidgetItem(BereichsName(i));
        // The area name cannot be edited; only column 1 uses the password delegate.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        passwoerter_->setItem(i, 0, name);
        // A set password shows PasswortPlatzhalter, not its text, and the cell starts as
        // unchanged.
        auto* pw = new QTableWidgetItem(gesetzt[static_cast<std::size_t>(i)] ? PasswortPlatzhalter : QString());
        pw->setData(RolleGeaendert, false);
        passwoerter_->setItem(i, 1, pw);
    }
    passwoerter_->installEventFilter(this);
    reiter_->addTab(passwoerter_, QStringLiteral("&2-Passwörter"));

    const auto tabellen = TabellenStatus(m);
    status_ = new QTableWidget(static_cast<int>(tabellen.size()), 2, this);
    status_->setObjectName(QStringLiteral("SSDBGrid1"));
    status_->setHorizontalHeaderLabels({QStringLiteral("Tabelle aus: ") + m.MandantDatei, QStringLiteral("Datenanzahl")});
    status_->verticalHeader()->hide();
    // The long path of the client file stays readable at both ends; the whole path is the tip.
    status_->horizontalHeader()->setTextElideMode(Qt::ElideMiddle);
    if (QTableWidgetItem* kopf = status_->horizontalHeaderItem(0))
        kopf->setToolTip(kopf->text());
    const QLocale de(QLocale::German, QLocale::Germany);
    for (int i = 0; i < static_cast<int>(tabellen.size()); ++i) {
        status_->setItem(i, 0, new QTableWidgetItem(tabellen[static_cast<std::size_t>(i)].first));
        // Counts use German grouping, so 12345 shows as "12.345".
        auto* n = new QTableWidgetItem(de.toString(static_cast<qlonglong>(tabellen[static_cast<std::size_t>(i)].second)));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        status_->setItem(i, 1, n);
    }
    status_->installEventFilter(this);
    reiter_->addTab(status_, QStringLiteral("&3-Status"));
    // The tabs not shown at first have no size of their own yet: the first column takes what the
    // second, sized to its caption and content, leaves.
    for (QTableWidget* t : {passwoerter_, status_}) {
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
        // At least 140 px, or the header's hint if that is wider.
        t->setColumnWidth(1, std::max(t->horizontalHeader()->sectionSizeHint(1), 140));
    }

    auto* anpassen = new QPushButton(QStringLiteral("Funktionsleiste anpassen"), this);
    auto* okKnopf = new QPushButton(QStringLiteral("OK"), this);
    okKnopf->setObjectName(QStringLiteral("OK"));
    okKnopf->setDefault(true);
    auto* abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    abbruch->setObjectName(QStringLiteral("Abbruch"));
    for (auto* b : {anpassen, okKnopf, abbruch})
        b->installEventFilter(this);
    connect(anpassen, &QPushButton::clicked, this, &OptionenDialog::leisteAnpassen);
    connect(okKnopf, &QPushButton::clicked, this, &OptionenDialog::ok);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(anpassen);
    knoepfe->addStretch();
    knoepfe->addWidget(okKnopf);
    knoepfe->addWidget(abbruch);
    auto* l = new QVBoxLayout(this);
    l->addWidget(reiter_);
    l->addLayout(knoepfe);
    // The help line is set when the dialog is built, before it is shown.
    hilfe(haupt_, windowTitle() + QStringLiteral(" bearbeiten"));
}

// Enters a password without the editor, cut to MaxPasswortLaenge, with the same roles and
// asterisks the delegate uses. bereich must be an existing row.
void OptionenDialog::passwortEingeben(int bereich, const QString& text)
{
    QTableWidgetItem* it = passwoerter_->item(bereich, 1);
    const QString t = text.left(MaxPasswortLaenge);
    it->setData(RolleKlartext, t);
    it->setData(RolleGeaendert, true);
    it->setText(QString(t.size(), QLatin1Char('*')));
}

void OptionenDialog::ok()
{
    // A cell being edited has committed when its editor lost the focus to the button.
    OptionsKaestchen k{};
    for (int i = 0; i < AnzahlOptionen; ++i)
        k[static_cast<std::size_t>(i)] = kaestchen_[static_cast<std::size_t>(i)]->isChecked();
    // Areas without a typed password stay empty optionals and are passed to OptionenUebernehmen
    // that way.
    std::array<std::optional<QString>, 39> neu;
    for (int i = 0; i < AnzahlBereiche; ++i) {
        const QTableWidgetItem* it = passwoerter_->item(i, 1);
        if (it && it->data(RolleGeaendert).toBool())
            neu[static_cast<std::size_t>(i)] = it->data(RolleKlartext).toString();
    }
    OptionenUebernehmen(programm(), m_, k, neu);
    haupt_.optionenAnwenden();
    accept();
}

void OptionenDialog::leisteAnpassen() { haupt_.leisteAnpassen(); }

// Reset only after the user answers yes to the question.
void OptionenDialog::reportGrundwerte()
{
    if (dialoge::MsgBox(ReportGrundwerteFrage, dialoge::vbJaNein | dialoge::vbFrage, ProgrammTitel) == dialoge::vbJa)
        ReportGrundwerte(m_.ProgrammPfad);
}

bool OptionenDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == reiter_)
            hilfe(haupt_, QStringLiteral("Auswahl der gewünschten Einstellungsseite"));
        else if (o == passwoerter_)
            hilfe(haupt_, QStringLiteral("Bearbeitung von Passwörtern"));
        else if (o == status_)
            hilfe(haupt_, QStringLiteral("Statusinformationen der aktuellen Mandanten-Datenbank"));
        else if (o->objectName() == QLatin1String("OK"))
            hilfe(haupt_, QStringLiteral("Speichern der aktuellen Einstellungen"));
        else if (o->objectName() == QLatin1String("Abbruch"))
            hilfe(haupt_, QStringLiteral("Abbruch ohne Speichern"));
        else if (auto* b = qobject_cast<QPushButton*>(o))
            hilfe(haupt_, b->text());
    }
    return Fensterbasis::eventFilter(o, e);
}

void OptionenDialog::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    const QRect g = haupt_.frameGeometry();
    // Centred across the main window, with the top at 30% of the spare height: a main window 800
    // px high and a dialog 400 px high puts the dialog 120 px below the main window's top.
    move(g.left() + (g.width() - width()) / 2, g.top() + static_cast<int>((g.height() - height()) * 0.3));
    reiter_->setFocus();
}

// The help line is cleared however the dialog closes.
void OptionenDialog::done(int r)
{
    hilfe(haupt_, QString());
    Fensterbasis::done(r);
}

} // namespace frame

/*
 * Builds the three-tab search dialog and moves state back and forth between its controls and a
 * frame::Datensuche core, which does the real work. suchinit binds the core, fills the bounds grid
 * and field lists, and calls ausKern to copy the core's values into the controls. Each query
 * command first calls inKern to copy the controls back into the core, lets the core act, and then
 * usually refreshes the controls with ausKern. The SuchErgebnis from the core's ok, ausschalten or
 * abbruch is kept in ergebnis_, which the callable from SuchDialogFenster returns after exec. Help
 * texts follow focus through a table from widget to text.
 */
#include "frame/fenster/Datsuche.h"

#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Symbole.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frame {

namespace {

// Creates a label in eltern whose mnemonic, the letter after "&" in text, moves focus to feld.
QLabel* beschriftung(const QString& text, QWidget* feld, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setBuddy(feld);
    return l;
}

} // namespace

datsuche::datsuche(QWidget* eltern) : Fensterbasis(eltern)
{
    setObjectName(QStringLiteral("datsuche"));
    setWindowTitle(QStringLiteral("Datensuche"));
    setWindowIcon(Bild2(QStringLiteral("Suchen")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 6430 x 5190 twips.
    resize(429, 346);
    // Enter is not left to the base class: tasteVorschau catches it and moves focus instead, and
    // every button has auto-default turned off.
    setzeEnterAlsTab(false);   // Enter is handled below: it moves on everywhere
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPointSizeF(9.5);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("VSIndexTab1"));

    // Tab 0: field search.
    auto* seite0 = new QWidget;
    // combo_[3] is tab 0's field list. Indices 0 to 2 belong to tab 2, so the array does not
    // follow tab order.
    combo_[3] = new QComboBox(seite0);
    text1_ = new QLineEdit(seite0);
    text1_->setFont(schrift);
    auto* erklaerung = new QLabel(QStringLiteral("Der Such-Text wird in Form einer Volltextsuche in eine Suchanfrage umgesetzt.\n\n"
                                                 "Die Groß-/Kleinschreibung ist hierbei ohne Bedeutung. Der Such-Text kann zudem an "
                                                 "jeder beliebigen Stelle im Suchfeld enthalten sein."),
                                  seite0);
    erklaerung->setWordWrap(true);
    erklaerung->setFrameShape(QFrame::StyledPanel);
    auto* f0 = new QFormLayout(seite0);
    f0->addRow(beschriftung(QStringLiteral("Such&feld"), combo_[3], seite0), combo_[3]);
    f0->addRow(beschriftung(QStringLiteral("Such-&Text"), text1_, seite0), text1_);
    f0->addRow(erklaerung);
    tabs_->addTab(seite0, QStringLiteral("&1-Feldsuche"));

    // Tab 1: bounds.
    auto* seite1 = new QWidget;
    // An unbound grid: its columns and rows are set up in suchinit, not here.
    gitter_ = new steuerelemente::Gitter(seite1);
    gitter_->setObjectName(QStringLiteral("SSDBGrid1"));
    auto* v1 = new QVBoxLayout(seite1);
    v1->addWidget(gitter_);
    tabs_->addTab(seite1, QStringLiteral("&2-Von/Bis-Suche"));

    // Tab 2: selection.
    auto* seite2 = new QWidget;
    // combo_[0] holds the field names, combo_[1] the relations from SuchRelationen and combo_[2]
    // the editable query name.
    for (int i = 0; i < 3; ++i) combo_[i] = new QComboBox(seite2);
    combo_[1]->addItems(SuchRelationen);
    combo_[2]->setEditable(true);
    text20_ = new QLineEdit(seite2);
    text21_ = new QPlainTextEdit(seite2);
    text21_->setFont(schrift);
    text21_->setTabChangesFocus(true);
    und_ = new QRadioButton(QStringLiteral("UND"), seite2);
    oder_ = new QRadioButton(QStringLiteral("ODER"), seite2);
    // UND is preset, so conditions are joined with AND unless ODER is chosen.
    und_->setChecked(true);
    nicht_ = new QCheckBox(QStringLiteral("NICHT"), seite2);
    const char* texte[4] = {"Speichern", "Löschen", "&Hinzufügen", "Abfrage &löschen"};
    for (int i = 0; i < 4; ++i) {
        command1_[i] = new QPushButton(QString::fromUtf8(texte[i]), seite2);
        // All four start disabled. knoepfePruefen enables Speichern, Hinzufügen and Abfrage
        // löschen from their texts, and ausKern decides on Löschen.
        command1_[i]->setEnabled(false);
        command1_[i]->setAutoDefault(false);
    }
    auto* g2 = new QGridLayout(seite2);
    g2->addWidget(beschriftung(QStringLiteral("Vorhandene Daten&felder"), combo_[0], seite2), 0, 0);
    g2->addWidget(beschriftung(QStringLiteral("&Relation"), combo_[1], seite2), 0, 1);
    g2->addWidget(beschriftung(QStringLiteral("Such-&Wert"), text20_, seite2), 0, 2);
    g2->addWidget(combo_[0], 1, 0);
    g2->addWidget(combo_[1], 1, 1);
    g2->addWidget(text20_, 1, 2);
    auto* verbinder = new QHBoxLayout;
    verbinder->addWidget(und_);
    verbinder->addWidget(oder_);
    verbinder->addWidget(nicht_);
    verbinder->addStretch();
    verbinder->addWidget(command1_[2]);
    g2->addLayout(verbinder, 2, 0, 1, 3);
    g2->addWidget(text21_, 3, 0, 1, 3);
    g2->addWidget(beschriftung(QStringLiteral("Abfragename"), combo_[2], seite2), 4, 0);
    g2->addWidget(combo_[2], 4, 1, 1, 2);
    auto* abfrage = new QHBoxLayout;
    abfrage->addWidget(command1_[0]);
    abfrage->addWidget(command1_[1]);
    abfrage->addWidget(command1_[3]);
    abfrage->addStretch();
    g2->addLayout(abfrage, 5, 0, 1, 3);
    tabs_->addTab(seite2, QStringLiteral("&3-Selektion"));

    // Buttons of every tab.
    const char* knoepfe[3] = {"Abbruch", "OK <F9>", "Suche &ausschalten"};
    auto* unten = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // Index order is 0 Abbruch, 1 OK, 2 Suche ausschalten. The row below lays them out the
        // other way round.
        commask_[i] = new QPushButton(QString::fromUtf8(knoepfe[i]), this);
        commask_[i]->setAutoDefault(false);
    }
    unten->addWidget(commask_[2]);
    unten->addStretch();
    unten->addWidget(commask_[1]);
    unten->addWidget(commask_[0]);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(tabs_);
    haupt->addLayout(unten);

    connect(commask_[1], &QPushButton::clicked, this, &datsuche::ok);
    connect(commask_[0], &QPushButton::clicked, this, &datsuche::abbrechen);
    connect(commask_[2], &QPushButton::clicked, this, &datsuche::ausschalten);
    // Hinzufügen: the controls are refreshed only when the core reports the condition as added.
    // Otherwise the user's input stays exactly as typed.
    connect(command1_[2], &QPushButton::clicked, this, [this] {
        inKern();
        if (kern_ && kern_->hinzufuegen()) ausKern();
    });
    // Speichern: with an empty query name the core is still asked to save, but focus then moves to
    // the name box and the controls are not refreshed.
    connect(command1_[0], &QPushButton::clicked, this, [this] {
        inKern();
        if (!kern_) return;
        if (kern_->abfragename.isEmpty()) {
            kern_->speichern();
            combo_[2]->setFocus();
            return;
        }
        kern_->speichern();
        ausKern();
    });
    // Löschen and Abfrage löschen always call ausKern. Without a core it returns at once.
    connect(command1_[1], &QPushButton::clicked, this, [this] {
        inKern();
        if (kern_) kern_->loeschen();
        ausKern();
    });
    connect(command1_[3], &QPushButton::clicked, this, [this] {
        inKern();
        if (kern_) kern_->leeren();
        ausKern();
    });
    // Choosing a stored query first saves all other input into the core, then loads the chosen
    // query and refreshes the controls. The handler does nothing without a core or while ausKern
    // is refilling the box.
    connect(combo_[2], qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (!kern_ || ausKernLaeuft_) return;
        inKern();
        kern_->abfragename = combo_[2]->itemText(i);
        kern_->abfrageWaehlen(kern_->abfragename);
        ausKern();
    });
    // Every edit of the value, the condition or the query name re-evaluates which query buttons
    // are enabled.
    connect(text20_, &QLineEdit::textChanged, this, &datsuche::knoepfePruefen);
    connect(text21_, &QPlainTextEdit::textChanged, this, &datsuche::knoepfePruefen);
    connect(combo_[2], &QComboBox::editTextChanged, this, &datsuche::knoepfePruefen);
    connect(gitter_->modell(), &steuerelemente::RecordsetModel::nachSpaltenUpdate, this, [this](int spalte) {
        // A date bound is shown in the short date form once it is taken.
        const int z = gitter_->aktuelleZeile();
        // Only the Von (1) and Bis (2) columns of the current row qualify, and only when that
        // row's hidden column 3 holds type 8.
        if (spalte < 1 || spalte > 2 || z < 0 || gitter_->modell()->wert(z, 3).toInt() != 8) return;
        try {
            const QString t = gitter_->modell()->wert(z, spalte).toString();
            // A text that does not convert throws basis::Fehler. The empty catch leaves the cell
            // as typed.
            const QDateTime d = basis::CDate(basis::Wert(t));
            gitter_->modell()->setzeUngebunden(z, spalte, d.date().toString(QStringLiteral("dd.MM.yyyy")));
        } catch (const basis::Fehler&) {
        }
    });
    // Must come last: the table keys on the controls created above.
    hilfetexte();
}

void datsuche::hilfetexte()
{
    // The keys are widget pointers. Focus moving to a widget not in the table leaves the help line
    // unchanged.
    hilfe_ = {
        {commask_[0], QStringLiteral("Ohne Änderung zurück")},
        {commask_[1], QStringLiteral("Suche durchführen")},
        {commask_[2], QStringLiteral("Suche ausschalten")},
        {tabs_, QStringLiteral("Suchart einstellen")},
        {combo_[0], QStringLiteral("Datenfeld auswählen")},
        {combo_[1], QStringLiteral("Such-Relation auswählen")},
        {combo_[2], QStringLiteral("Eine gespeicherte Abfrage wählen oder einen Namen für eine neue Abfrage eingeben")},
        {text1_, QStringLiteral("Eingabefeld Such-Text")},
        {text20_, QStringLiteral("Suchwert für das gewählte Datenfeld eingeben")},
        {text21_, QStringLiteral("Gesamte Suchabfrage bearbeiten")},
        {command1_[0], QStringLiteral("Speichert die Suchabfrage")},
        {command1_[1], QStringLiteral("Löscht die gespeicherte Suchabfrage")},
        {command1_[2], QStringLiteral("Fügt das Feld mit der Relation und dem Suchwert der Abfrage hinzu")},
        {command1_[3], QStringLiteral("Löscht die aktuelle Abfrage")},
    };
    // Connected to the application, so every focus change in the program arrives here while the
    // dialog lives. The lookup restricts the reaction to this dialog's widgets.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* neu) {
        const auto it = hilfe_.constFind(neu);
        if (it == hilfe_.constEnd()) return;
        if (Rahmen* r = rahmen()) r->hilfe(*it);
        // Selecting the whole text on entry lets typing replace the previous search text instead
        // of adding to it.
        if (neu == text1_) text1_->selectAll();
        if (neu == text20_) text20_->selectAll();
    });
}

void datsuche::suchinit(Datensuche& kern)
{
    kern_ = &kern;
    // Until ok, ausschalten or abbrechen runs, the result is the core's cancel result, which is
    // what a close by the title bar leaves behind.
    ergebnis_ = kern.abbruch();
    // Four text columns: the field name (read-only), Von, Bis, and a hidden type column that the
    // date formatting above reads.
    std::vector<steuerelemente::GitterSpalte> spalten(4);
    const char* titel[4] = {"Feldname", "Von", "Bis", "Feldtype"};
    for (int i = 0; i < 4; ++i) {
        spalten[static_cast<size_t>(i)].name = QString::fromLatin1(titel[i]);
        spalten[static_cast<size_t>(i)].caption = QString::fromLatin1(titel[i]);
        spalten[static_cast<size_t>(i)].typ = dao::Typ::Text;
        spalten[static_cast<size_t>(i)].maxLaenge = 0;
    }
    spalten[0].gesperrt = true;
    spalten[3].sichtbar = false;
    gitter_->ungebunden(spalten);
    gitter_->setzeZebra(!programm().opt.TabellenOhneZebramuster);
    gitter_->modell()->setzeErlaubt(false, true, false);
    // One grid row per core line, in the same order. inKern relies on this when it reads Von and
    // Bis back by index. The type is stored as text and read back with toInt.
    for (size_t z = 0; z < kern.zeilen.size(); ++z) {
        gitter_->modell()->AddItem(QString());
        const int zeile = static_cast<int>(z);
        gitter_->modell()->setzeUngebunden(zeile, 0, kern.zeilen[z].feld);
        gitter_->modell()->setzeUngebunden(zeile, 1, kern.zeilen[z].von);
        gitter_->modell()->setzeUngebunden(zeile, 2, kern.zeilen[z].bis);
        gitter_->modell()->setzeUngebunden(zeile, 3, QString::number(kern.zeilen[z].typ));
    }
    // Widths are shares of the viewport width, taking at least 380 px. With 380, the columns get
    // 178, 76 and 76 px.
    const int b = qMax(gitter_->viewport()->width(), 380);
    gitter_->setColumnWidth(0, static_cast<int>(b * 0.47));
    gitter_->setColumnWidth(1, static_cast<int>(b * 0.2));
    gitter_->setColumnWidth(2, static_cast<int>(b * 0.2));
    combo_[0]->clear();
    combo_[0]->addItems(kern.felder);
    combo_[3]->clear();
    combo_[3]->addItems(kern.felder);
    // The controls are filled before the tab is chosen and focus is placed, so the first visible
    // tab already shows the core's values.
    ausKern();
    tabs_->setCurrentIndex(kern.tab);
    tabs_->setFocus();
}

// Copies every control into the core, whichever tab is visible, so a switch of tab loses nothing.
void datsuche::inKern()
{
    if (!kern_) return;
    kern_->tab = tabs_->currentIndex();
    kern_->suchfeld = combo_[3]->currentText();
    kern_->suchtext = text1_->text();
    // Commits a cell still being edited, so its text reaches the model before Von and Bis are read
    // below.
    gitter_->editorUebernehmen();
    gitter_->Update();
    for (size_t z = 0; z < kern_->zeilen.size(); ++z) {
        kern_->zeilen[z].von = gitter_->modell()->wert(static_cast<int>(z), 1).toString();
        kern_->zeilen[z].bis = gitter_->modell()->wert(static_cast<int>(z), 2).toString();
    }
    kern_->selFeld = combo_[0]->currentText();
    kern_->relation = combo_[1]->currentText();
    kern_->selWert = text20_->text();
    kern_->oder = oder_->isChecked();
    kern_->nicht = nicht_->isChecked();
    kern_->bedingung = text21_->toPlainText();
    kern_->abfragename = combo_[2]->currentText();
}

void datsuche::ausKern()
{
    if (!kern_) return;
    ausKernLaeuft_ = true;
    // A text not found gives -1, and qMax turns that into the first entry. An unknown suchfeld
    // therefore selects the first field rather than nothing.
    combo_[3]->setCurrentIndex(qMax(0, combo_[3]->findText(kern_->suchfeld)));
    text1_->setText(kern_->suchtext);
    combo_[0]->setCurrentIndex(qMax(0, combo_[0]->findText(kern_->selFeld)));
    combo_[1]->setCurrentIndex(qMax(0, combo_[1]->findText(kern_->relation)));
    text20_->setText(kern_->selWert);
    // Replaced only when it differs, since setPlainText resets the cursor and the undo history.
    if (text21_->toPlainText() != kern_->bedingung) text21_->setPlainText(kern_->bedingung);
    combo_[2]->clear();
    combo_[2]->addItems(kern_->abfragen);
    // Index -1 and then the edit text, so the box shows the core's name even when it is not among
    // the stored queries.
    combo_[2]->setCurrentIndex(-1);
    combo_[2]->setEditText(kern_->abfragename);
    // The flag is cleared before the button check, so later activations of the query box are
    // handled again.
    ausKernLaeuft_ = false;
    knoepfePruefen();
    // Löschen needs both the core's permission and a name. knoepfePruefen alone can only switch it
    // off.
    command1_[1]->setEnabled(kern_->loeschenAktiv && !kern_->abfragename.isEmpty());
}

void datsuche::knoepfePruefen()
{
    // Each button depends on one text being non-empty: Hinzufügen on the value, Abfrage löschen on
    // the condition, Speichern on the query name.
    command1_[2]->setEnabled(!text20_->text().isEmpty());
    command1_[3]->setEnabled(!text21_->toPlainText().isEmpty());
    command1_[0]->setEnabled(!combo_[2]->currentText().isEmpty());
    if (combo_[2]->currentText().isEmpty()) command1_[1]->setEnabled(false);
}

void datsuche::ok()
{
    inKern();
    if (kern_) {
        // The core receives all controls just copied by inKern and evaluates the search of the tab
        // stored in it.
        const SuchErgebnis e = kern_->ok();
        // A bound that does not read keeps the dialog open on it.
        if (e.SuchArt == -2) return;
        ergebnis_ = e;
    }
    accept();
    QApplication::processEvents();
}

// No inKern here: switching the search off takes nothing from the controls.
void datsuche::ausschalten()
{
    if (kern_) ergebnis_ = kern_->ausschalten();
    accept();
}

void datsuche::abbrechen()
{
    // The cancel result replaces anything that was set before, then the dialog closes with reject.
    if (kern_) ergebnis_ = kern_->abbruch();
    reject();
}

void datsuche::escape() { abbrechen(); }

bool datsuche::tasteVorschau(QKeyEvent* e)
{
    // The keypad flag is masked off, so Enter and F9 on the number pad count as plain keys. Any
    // other modifier lets the key pass through.
    const auto mod = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_F9 && mod == Qt::NoModifier) {
        ok();
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mod == Qt::NoModifier) {
        // While a combo's popup list is open, Enter is left to the popup so that it picks the
        // entry.
        for (QComboBox* c : combo_)
            if (c->view() && c->view()->isVisible()) return false;
        // Enter never breaks a line and never presses a button here: it moves on.
        focusNextChild();
        return true;
    }
    return false;
}

void datsuche::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    // In the program font, with a few pixels to spare: with a substituted font the label's own
    // measure fell short and cut the last letter of "Such-Text".
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() && !l->wordWrap())
            l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(l->text()).remove(QLatin1Char('&'))) + 8);
}

// Returns a callable that builds a fresh dialog for each search, runs it modally and returns its
// result. The dialog lives only for that call. eltern is captured by value, so it must still exist
// whenever the callable runs.
SuchDialogOeffnen SuchDialogFenster(QWidget* eltern)
{
    return [eltern](Datensuche& kern) {
        datsuche d(eltern);
        d.suchinit(kern);
        d.exec();
        return d.ergebnis();
    };
}

} // namespace frame

/*
 * Shows health insurance fund notifications for employees on two tabs. One tab is a list filtered
 * by reason and employment type; the other is a form for a single notification of one employee.
 * listeAbfragen turns the combo and option choices into listenSQL_, and listeLesen loads it into
 * data1_. After every refresh, data1_ calls gebunden, which rebuilds the grid columns and the
 * employee drop-down. A change of grid row fills the form through felderFuellen, and option 6 adds
 * dates and gross from the payroll data. Most handlers wait for aktiviert_, which the first
 * showEvent sets, so PersonalNummer must be called before the window is shown.
 */
#include "auswertungen/fenster/KKMeldewesen.h"

#include "auswertungen/SVMeldungDruck.h"
#include "data/Mandant.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "frame/Listendefinition.h"
#include "frame/Listenspalten.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Datsuche.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "frame/fenster/Symbole.h"
#include "plattform/basis/Fehler.h"
#include "plattform/bericht/Job.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/Personal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace auswertungen::fenster {

using namespace Qt::StringLiterals;

namespace {

// The employee lists' definition, which this window shares with the other employee lists.
constexpr int PersonalListe = 1;

// Loads the list definitions first when none are loaded and the Mandant is open, then returns the
// employee list's definition. The result can still be null, and every caller checks for that
// before reading Sortierfolge or Sortierfeld.
frame::ListenDefinition* definition(data::Mandant& m)
{
    if (!frame::ListenDefinitionenGeladen() && m.offen())
        frame::ListenZustand(m, true);
    return frame::ListenDefinitionVon(PersonalListe);
}

// Builds a sunken panel label that only displays a value, such as Betriebs-Nr, name, SV-Nr or
// Pers-Grp. Callers widen some of these labels beyond the 90 pixel minimum.
QLabel* anzeigefeld(const QString& name, QWidget* eltern)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

// aufbauen must run first, because every later step here and in the lambdas uses widgets it
// creates (combo2_, optionen_, labels_).
KKMeldewesen::KKMeldewesen(data::Mandant& m, QWidget* eltern) : Fensterbasis(eltern), m_(m), data1_(m.MandantDB())
{
    setObjectName(u"KKMeldewesen"_s);
    setWindowTitle(u"Krankenkassen-Meldewesen"_s);
    setWindowIcon(frame::Bild1(u"Meldewesen"_s));
    setzeHilfekontext(430);
    aufbauen();
    // Hooked in before the first listeLesen below, so the very first refresh already builds the
    // grid columns and binds the employee drop-down.
    data1_.nachRefresh = [this] { gebunden(); };

    // Loading: the registrations first, in the order of the employee lists.
    {
        // Index 0 is the Anmeldung item, so the first query lists registrations.
        const QSignalBlocker sperre(combo2_);
        combo2_->setCurrentIndex(0);
    }
    listeAbfragen();
    const frame::ListenDefinition* d = definition(m_);
    // A stored descending order is mirrored in sortierfolge_ and in the "abstg." option;
    // comparison ignores case and surrounding blanks.
    if (d && d->Sortierfolge.trimmed().compare(u"DESC"_s, Qt::CaseInsensitive) == 0) {
        sortierfolge_ = u" DESC"_s;
        optionen_[1]->setChecked(true);
    }
    listeLesen();
    // The sort field box is filled from the recordset's own field names. The stored sort field is
    // then matched without its table prefix, so "Personal.Name" is looked up as "Name". If the
    // name is absent, findText gives -1 and the box shows no selection.
    if (dao::Recordset* rs = data1_.Recordset()) {
        const QSignalBlocker sperre(combo1_);
        combo1_->addItems(frame::FeldnamenFuellen(*rs));
        if (d)
            combo1_->setCurrentIndex(combo1_->findText(d->Sortierfeld.section(u'.', -1)));
    }
    try {
        // The Betriebs-Nr comes from the global Mandanten recordset; if the read fails, the label
        // simply stays empty.
        labels_[0]->setText((*m_.GlobaleRecordsets(data::Mandant::TabMandanten))[u"Betriebs-Nr"_s].alsText().trimmed());
    } catch (const basis::Fehler&) {
    }
    (m_.EuroAktiv ? optionen_[8] : optionen_[7])->setChecked(true);
    // The immediate notification was merged into the registration in 2003.
    optionen_[13]->setVisible(m_.AbrJahr < 2003);
}

// Clearing nachRefresh stops data1_ from calling gebunden into a window that is being torn down.
// The child loop detaches every child's signals and event filters from this object before the
// QObject base destroys the children.
KKMeldewesen::~KKMeldewesen()
{
    data1_.nachRefresh = nullptr;
    for (QObject* k : findChildren<QObject*>()) {
        k->disconnect(this);
        k->removeEventFilter(this);
    }
}

// Stores which reason to preselect (used in showEvent as key 10, 30 or 50) and the employee number
// to select.
void KKMeldewesen::PersonalNummer(int anmeldung, int abmeldung, int jahresmeldung, const QVariant& nr)
{
    anmeldung_ = anmeldung;
    abmeldung_ = abmeldung;
    jahresmeldung_ = jahresmeldung;
    vorgabeNr_ = nr;
    // A null number or -1 means list mode, and any other number means single mode. For example, nr
    // = 17 gives einzeln true; if the window is already in single mode, it returns here without
    // requerying.
    const bool einzeln = !(nr.isNull() || nr.toLongLong() == -1);
    if (einzeln == einzelModus_)
        return;
    einzelModus_ = einzeln;
    // Both F3 and F5 trigger this button in tasteVorschau; only its caption and tooltip change
    // with the mode.
    QAction* suchen = leiste_->knopf(u"Suchen"_s);
    suchen->setText(einzeln ? u"Suchen<F5>"_s : u"Suchen <F3>"_s);
    suchen->setToolTip(einzeln ? u"Suchliste aufrufen"_s : u"Suchmenü aufrufen"_s);
    // The single mode lists every employee.
    listeAbfragen();
    listeLesen();
}

// --- layout -------------------------------------------------------------------------------------------

QRadioButton* KKMeldewesen::optionErzeugen(int i, const QString& text, QWidget* eltern)
{
    // The index is both the slot in optionen_ and, in aufbauen, the button id inside its
    // QButtonGroup.
    auto* r = new QRadioButton(text, eltern);
    r->setObjectName(u"Option1_%1"_s.arg(i));
    optionen_[static_cast<std::size_t>(i)] = r;
    return r;
}

// laenge 0 leaves the field without a length limit and without a width cap. Fields 10 and 11 are
// made at least nine digits wide. For example, the gross field (i 11, laenge 6) gets the width of
// max(6, 9) + 2 = 11 zeros plus 16 pixels, while a country key (i 9, laenge 3) gets 5 zeros plus
// 16.
QLineEdit* KKMeldewesen::textErzeugen(int i, const QString& tag, int laenge, bool ziffern, QWidget* eltern)
{
    auto* t = new steuerelemente::TextEingabe(eltern);
    t->setObjectName(u"Text1_%1"_s.arg(i));
    if (laenge > 0) {
        t->setMaxLength(laenge);
        // A key field as wide as its characters; the gross also for a determined million.
        t->setMaximumWidth(t->fontMetrics().horizontalAdvance(QString(std::max(laenge, i == 11 || i == 10 ? 9 : 0) + 2, u'0')) + 16);
    }
    // Keys and amounts take digits and the point only; anything else is dropped as it is typed.
    if (ziffern)
        t->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), t));
    feldBinden({{}, t, {}, {}, {}, tag});
    // texte_ index i is the number the rest of the file uses to read and fill the field, such as
    // 11 for the gross.
    texte_[static_cast<std::size_t>(i)] = t;
    return t;
}

void KKMeldewesen::aufbauen()
{
    // Building both pages creates combo1_, combo2_, combo3_, grund_, personal_, gitter_ and all
    // options; the button groups, help lines and connections below depend on them.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"VSIndexTab1"_s);
    tabs_->addTab(listenSeite(), u"Selektiv-Meldung (Automatisch)"_s);
    tabs_->addTab(einzelSeite(), u"Einzel-Meldung (manuell)"_s);

    // The second argument of each button is the key that befehl dispatches on: "Suchen", "Drucken"
    // or "Schließen".
    leiste_ = new steuerelemente::SchluesselLeiste(u"Toolbar1"_s, this);
    leiste_->setObjectName(u"Toolbar1"_s);
    leiste_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    leiste_->knopfHinzufuegen(u"Suchen <F3>"_s, u"Suchen"_s, u"Suchen"_s, u"Suchmenü aufrufen"_s, frame::Bild2(u"Suchen"_s));
    leiste_->knopfHinzufuegen(u"&Drucken"_s, u"Drucken"_s, u"Drucken"_s, u"Druckausgabe"_s, frame::Bild2(u"Drucken"_s));
    leiste_->addSeparator();
    leiste_->knopfHinzufuegen(u"Schließen"_s, u"Schließen"_s, u"Schließen"_s, u"Arbeitsfenster schließen"_s, frame::Bild2(u"Schließen"_s));
    connect(leiste_, &steuerelemente::SchluesselLeiste::knopfGeklickt, this, &KKMeldewesen::befehl);

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 4);
    haupt->addWidget(tabs_, 1);
    haupt->addWidget(leiste_);

    // Each set of options chooses one.
    for (auto [von, bis] : {std::pair{0, 1}, {2, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 15}}) {
        // Each range forms one exclusive group: 0–1 sort order, 2–4 employment selection, 5–6
        // value determination, 7–8 currency, 9–10 sex, 11–15 notification form. Button ids equal
        // the optionen_ indices.
        auto* g = new QButtonGroup(this);
        for (int i = von; i <= bis; ++i)
            g->addButton(optionen_[static_cast<std::size_t>(i)], i);
    }
    // Defaults are ascending, all active employees, value determination off, male, and the normal
    // form. The constructor chooses DM or Euro afterwards from EuroAktiv.
    optionen_[0]->setChecked(true);
    optionen_[2]->setChecked(true);
    optionen_[5]->setChecked(true);
    optionen_[9]->setChecked(true);
    optionen_[11]->setChecked(true);

    // Each help text applies to every option in its index range, for example "Meldeform auswählen"
    // for options 11 to 15.
    const std::pair<std::pair<int, int>, QString> hilfen[] = {
        {{0, 1}, u"Sortierfolge auswählen"_s},          {{2, 4}, u"Selektion auf Personal auswählen"_s},
        {{5, 6}, u"Wertermittlung aus Lohndaten ein/ausschalten"_s}, {{7, 8}, u"Betrag in DM/Euro"_s},
        {{9, 10}, u"Geschlecht"_s},                       {{11, 15}, u"Meldeform auswählen"_s},
    };
    for (const auto& [bereich, text] : hilfen)
        for (int i = bereich.first; i <= bereich.second; ++i)
            frame::HilfezeileSetzen(optionen_[static_cast<std::size_t>(i)], text);
    frame::HilfezeileSetzen(combo1_, u"Sortierfeld auswählen"_s);
    frame::HilfezeileSetzen(combo2_, u"Grund der Abgabe auswählen"_s);
    frame::HilfezeileSetzen(combo3_, u"Krankenkasse für die Berechnung auswählen"_s);
    frame::HilfezeileSetzen(selektiv_, u"Selektivdruck ein/aus"_s);
    // The help text is built from the caption itself, giving "Nach Druck aktualisieren ein/aus".
    frame::HilfezeileSetzen(aktualisieren_, aktualisieren_->text() + u" ein/aus"_s);
    frame::HilfezeileSetzen(innereTabs_->tabBar(), u"Karteiseite umschalten"_s);
    frame::HilfezeileSetzen(grund_, grund_->property("Tag").toString() + u" eingeben oder auswählen per F4"_s);
    frame::HilfezeileSetzen(personal_, u"Auswahl der PersonalNr, Liste <F4> Suche <F5>"_s);

    // sortieren does nothing before the first show or while no sort field is chosen.
    connect(combo1_, &QComboBox::activated, this, [this] { sortieren(); });
    for (int i : {0, 1})
        connect(optionen_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            // The value keeps its leading space; listeAbfragen compares against exactly " DESC".
            sortierfolge_ = i == 0 ? u" ASC"_s : u" DESC"_s;
            sortieren();
        });
    // The SQL is always rebuilt, but the list is read again only after activation; before that,
    // the constructor does the first read itself.
    connect(combo2_, &QComboBox::activated, this, [this] {
        listeAbfragen();
        if (aktiviert_)
            listeLesen();
    });
    for (int i : {2, 3, 4})
        connect(optionen_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this] {
            if (!aktiviert_)
                return;
            listeAbfragen();
            listeLesen();
        });
    connect(selektiv_, &QCheckBox::clicked, this, &KKMeldewesen::selektivGeklickt);
    connect(optionen_[6], &QRadioButton::clicked, this, &KKMeldewesen::wertermittlungEin);
    connect(optionen_[5], &QRadioButton::clicked, this, &KKMeldewesen::wertermittlungAus);
    connect(combo3_, &QComboBox::activated, this, &KKMeldewesen::kasseGewaehlt);
    connect(grund_, &QComboBox::activated, this, &KKMeldewesen::grundGewaehlt);
    // Options 12 to 15 each stand for a special form; choosing one writes that form's reason key
    // for the billing year into grund_.
    const std::pair<int, Sonderform> formen[] = {{12, Sonderform::Kontrollmeldung}, {13, Sonderform::Sofortmeldung},
                                                 {14, Sonderform::Namensaenderung}, {15, Sonderform::StaatAenderung}};
    for (auto [i, form] : formen)
        connect(optionen_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, form = form] { sonderformGewaehlt(form); });
    // The gross is normalized when editing ends, and bruttoSetzen raises the length limit if the
    // normalized text is longer than six characters.
    connect(texte_[11], &QLineEdit::editingFinished, this, [this] { bruttoSetzen(BruttoNormieren(texte_[11]->text())); });
    for (steuerelemente::DatumEingabe* d : daten_)
        connect(d, &QLineEdit::editingFinished, this, [this, d] { datumVerlassen(d); });
    // Only a text that differs from personalAlt_ moves the grid, so choosing the employee already
    // shown does nothing.
    connect(personal_, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (personal_->currentText() != personalAlt_)
            personalGewaehlt();
    });

    connect(gitter_, &steuerelemente::Gitter::kopfKlick, this, &KKMeldewesen::kopfKlick);
    connect(gitter_, &steuerelemente::Gitter::tastenDruck, this, &KKMeldewesen::gitterZeichen);
    // A move within the same row (only the column changes) does not refill the form.
    connect(gitter_, &steuerelemente::Gitter::zeileSpalteGewechselt, this, [this](int alteZeile, int) {
        if (alteZeile != gitter_->aktuelleZeile())
            zeileGewechselt();
    });
    // Column widths are stored with the list definition only once the window has been shown.
    connect(gitter_, &steuerelemente::Gitter::spaltenbreiteGeaendert, this, [this](int, int, int) {
        if (aktiviert_)
            frame::SpaltenbreitenMerken(*gitter_, PersonalListe, false);
    });

    // An editable combo box receives keys and focus through its line edit, so the filter is
    // installed on both the box and its line edit. eventFilter handles focus and arrow keys for
    // both.
    for (QWidget* w : {static_cast<QWidget*>(personal_), static_cast<QWidget*>(grund_)}) {
        w->installEventFilter(this);
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    resize(980, 640);
}

QWidget* KKMeldewesen::listenSeite()
{
    auto* seite = new QWidget(this);
    gitter_ = new steuerelemente::Gitter(seite);
    gitter_->setObjectName(u"SSDBGrid1"_s);
    // The grid is read-only. It selects whole rows, one at a time, until Selektiv-Druck switches
    // it to extended selection.
    gitter_->modell()->setzeErlaubt(false, false, false);
    gitter_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter_->setSelectionMode(QAbstractItemView::SingleSelection);
    gitter_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);

    auto* sortierung = new QGroupBox(u"Sortierung/Reihenfolge"_s, seite);
    sortierung->setObjectName(u"VSElastic1_0"_s);
    auto* sg = new QGridLayout(sortierung);
    combo1_ = new QComboBox(sortierung);
    combo1_->setObjectName(u"Combo1"_s);
    combo1_->setToolTip(u"Sortierfeld einstellen"_s);
    combo1_->setMinimumWidth(180);
    sg->addWidget(combo1_, 0, 0, 1, 2);
    sg->addWidget(optionErzeugen(0, u"&aufstg."_s, sortierung), 1, 0);
    sg->addWidget(optionErzeugen(1, u"a&bstg."_s, sortierung), 1, 1);
    selektiv_ = new QCheckBox(u"&Selektiv-Druck"_s, sortierung);
    selektiv_->setObjectName(u"Selektivdruck"_s);
    selektiv_->setToolTip(u"Selektiv-Druck ein/ausschalten"_s);
    sg->addWidget(selektiv_, 2, 0, 1, 2);

    auto* grund = new QGroupBox(u"Grund der Abgabe"_s, seite);
    grund->setObjectName(u"VSElastic1_1"_s);
    auto* gg = new QGridLayout(grund);
    combo2_ = new QComboBox(grund);
    combo2_->setObjectName(u"Combo2"_s);
    combo2_->setToolTip(u"Grund der Abgabe"_s);
    // The item data is the Meldegrund value that listeAbfragen and drucken read back with
    // currentData().toInt().
    combo2_->addItem(u"Anmeldung"_s, static_cast<int>(Meldegrund::Anmeldung));
    combo2_->addItem(u"Abmeldung"_s, static_cast<int>(Meldegrund::Abmeldung));
    combo2_->addItem(u"Jahresmeldung"_s, static_cast<int>(Meldegrund::Jahresmeldung));
    gg->addWidget(combo2_, 0, 0);
    // Checked by default; its state is passed to SVListeDrucken as d.aktualisieren, and a print
    // that reports updates makes drucken requery the list.
    aktualisieren_ = new QCheckBox(u"Nach Druck aktualisieren"_s, grund);
    aktualisieren_->setObjectName(u"Mh3dCheck1_0"_s);
    aktualisieren_->setChecked(true);
    gg->addWidget(aktualisieren_, 0, 1);
    gg->addWidget(optionErzeugen(2, u"Alle aktiven &Mitarbeiter"_s, grund), 1, 0);
    gg->addWidget(optionErzeugen(3, u"&Normal Beschäftigte"_s, grund), 1, 1);
    gg->addWidget(optionErzeugen(4, u"&Geringfügig Beschäftigte"_s, grund), 2, 1);

    auto* unten = new QHBoxLayout;
    unten->addWidget(sortierung);
    unten->addWidget(grund, 1);
    auto* l = new QVBoxLayout(seite);
    l->addWidget(gitter_, 1);
    l->addLayout(unten);
    return seite;
}

QWidget* KKMeldewesen::einzelSeite()
{
    auto* seite = new QWidget(this);

    // The employee box lists the employees as the list shows them; its value is the number.
    personalListe_ = new steuerelemente::DropDown(this);
    personalListe_->setzeDatenFeld(u"Nr"_s);
    personalListe_->setzeZebra(!frame::programm().opt.TabellenOhneZebramuster);
    personal_ = personalListe_->editorErzeugen(seite);
    personal_->setObjectName(u"Personal"_s);
    personal_->setProperty("Tag", u"PersonalNr"_s);
    personal_->setFrame(true);
    personal_->setMinimumWidth(110);
    labels_[1] = anzeigefeld(u"Mh3dLabel1_1"_s, seite);
    labels_[1]->setMinimumWidth(240);
    labels_[2] = anzeigefeld(u"Mh3dLabel1_2"_s, seite);
    labels_[2]->setMinimumWidth(130);
    auto* kopf = new QHBoxLayout;
    auto* pnr = new QLabel(u"Personal-Nr:"_s, seite);
    pnr->setBuddy(personal_);
    kopf->addWidget(pnr);
    kopf->addWidget(personal_);
    kopf->addWidget(labels_[1], 1);
    kopf->addWidget(new QLabel(u"SV-Nr:"_s, seite));
    kopf->addWidget(labels_[2]);

    // The reason and the special forms.
    auto* grund = new QGroupBox(u"Grund der Abgabe"_s, seite);
    grund->setObjectName(u"VSElastic1_2"_s);
    auto* gg = new QGridLayout(grund);
    optionErzeugen(11, u"&Normal -->"_s, grund)->setToolTip(u"Meldeform anhand der rechten Auswahlliste"_s);
    // The value column is column 1, the key number, so grundSchluessel reads the key and not the
    // text.
    grund_ = new steuerelemente::CodeCombo(grund);
    grund_->setObjectName(u"SSDBCombo1"_s);
    grund_->setProperty("Tag", u"Abgabegrund"_s);
    grund_->setToolTip(u"Grund der Abgabe wählen"_s);
    grund_->setzeWertSpalte(1);
    // Its list shows the reason and its key number in two columns.
    auto* gruende = new QStandardItemModel(0, 2, grund_);
    gruende->setHorizontalHeaderLabels({u"Abgabegrund"_s, u"Schlüsselzahl"_s});
    grund_->setModel(gruende);
    auto* ansicht = new QTableView(grund_);
    ansicht->setSelectionBehavior(QAbstractItemView::SelectRows);
    ansicht->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ansicht->verticalHeader()->hide();
    ansicht->horizontalHeader()->setStretchLastSection(true);
    grund_->setView(ansicht);
    // Each row is the reason text, a semicolon and its key; a reason with key 10 becomes
    // "<text>;10".
    QStringList zeilen;
    for (const auto& [schluessel, text] : Abgabegruende())
        zeilen << text + u';' + QString::number(schluessel);
    grund_->zeilenSetzen(zeilen);
    // The model's second column is filled from each row's key column, so the popup list shows the
    // key beside the reason.
    for (int z = 0; z < gruende->rowCount(); ++z)
        gruende->setItem(z, 1, new QStandardItem(grund_->spalte(z, 1)));
    grund_->setMinimumWidth(420);
    gg->addWidget(optionen_[11], 0, 0);
    gg->addWidget(grund_, 0, 1, 1, 4);
    gg->addWidget(optionErzeugen(12, u"&Kontrollmeldung"_s, grund), 1, 1);
    gg->addWidget(optionErzeugen(13, u"&Sofortmeldung"_s, grund), 1, 2);
    gg->addWidget(optionErzeugen(14, u"Namensänderung"_s, grund), 1, 3);
    gg->addWidget(optionErzeugen(15, u"Änderung Staat"_s, grund), 1, 4);
    gg->setColumnStretch(4, 1);

    // The employment period.
    auto* zeit = new QGroupBox(u"Beschäftigungszeit"_s, seite);
    zeit->setObjectName(u"VSElastic1_3"_s);
    auto* zg = new QGridLayout(zeit);
    const std::pair<QString, QString> datumsfelder[] = {
        {u"Von"_s, u"Beschäftigt von"_s}, {u"Bis"_s, u"Beschäftigt bis"_s}, {u"Geburtsdatum"_s, QString()}};
    // Dates 0 and 1 (Von, Bis) live in the period box. Date 2, the birth date, is created on the
    // page and moved into the "Keine Versicherungsnummer" box further down.
    for (int i = 0; i < 3; ++i) {
        auto* d = new steuerelemente::DatumEingabe(i < 2 ? zeit : seite);
        d->setObjectName(u"MhDateInput1_%1"_s.arg(i));
        d->setToolTip(datumsfelder[i].second);
        d->setMinimumWidth(100);
        d->setMaximumWidth(130);
        feldBinden({{}, d, {}, {}, {}, datumsfelder[i].first});
        daten_[static_cast<std::size_t>(i)] = d;
    }
    // labels_[0] shows the Betriebs-Nr that the constructor reads once from the Mandanten table.
    labels_[0] = anzeigefeld(u"Mh3dLabel1_0"_s, zeit);
    labels_[0]->setProperty("Tag", u"Betriebs-Nr"_s);
    labels_[3] = anzeigefeld(u"Mh3dLabel1_3"_s, zeit);
    labels_[3]->setProperty("Tag", u"Pers-Grp"_s);
    zg->addWidget(new QLabel(u"Von:"_s, zeit), 0, 0);
    zg->addWidget(daten_[0], 0, 1);
    zg->addWidget(new QLabel(u"Bis:"_s, zeit), 1, 0);
    zg->addWidget(daten_[1], 1, 1);
    zg->addWidget(new QLabel(u"Betriebs-Nr:"_s, zeit), 0, 2);
    zg->addWidget(labels_[0], 0, 3);
    zg->addWidget(new QLabel(u"Pers-Grp:"_s, zeit), 1, 2);
    zg->addWidget(labels_[3], 1, 3);

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(grund, 1);
    mitte->addWidget(zeit);

    innereTabs_ = new QTabWidget(seite);
    innereTabs_->setObjectName(u"VideoSoftIndexTab1"_s);

    // "SV-Pflichtig": value determination, group, keys and gross.
    auto* pflichtig = new QWidget(innereTabs_);
    auto* pg = new QGridLayout(pflichtig);
    auto* wert = new QGroupBox(u"Wertermittlung aus Lohndaten/Krankenkasse"_s, pflichtig);
    auto* wg = new QHBoxLayout(wert);
    wg->addWidget(optionErzeugen(5, u"Aus"_s, wert));
    wg->addWidget(optionErzeugen(6, u"Ein"_s, wert));
    // Filled by wertermittlungEin with the funds found for the employee; each item's data is the
    // fund number that kasseGewaehlt and einzelMeldung read.
    combo3_ = new QComboBox(wert);
    combo3_->setObjectName(u"Combo3"_s);
    combo3_->setProperty("Tag", u"Wertermittlung für diese Krankenkasse"_s);
    combo3_->setToolTip(u"Wertermittlung für diese Krankenkasse"_s);
    combo3_->setMinimumWidth(220);
    wg->addWidget(combo3_, 1);
    auto* gruppe = new QGroupBox(u"Beitragsgruppe"_s, pflichtig);
    auto* gl = new QHBoxLayout(gruppe);
    // Field numbers and lengths: 8 contribution group (4), 10 activity key (5), 9 country key (3),
    // 11 gross (6).
    gl->addWidget(textErzeugen(8, u"Beitragsgruppe"_s, 4, true, gruppe));
    gl->addStretch();
    auto* schluessel = new QGroupBox(u"Tätigkeit / Länderschlüssel"_s, pflichtig);
    auto* sl = new QHBoxLayout(schluessel);
    sl->addWidget(textErzeugen(10, u"Tätigkeitsschlüssel"_s, 5, true, schluessel));
    sl->addWidget(textErzeugen(9, u"Länderschlüssel"_s, 3, true, schluessel));
    sl->addStretch();
    auto* brutto = new QGroupBox(u"Beitragspflichtiges Bruttoentgelt"_s, pflichtig);
    auto* bg = new QGridLayout(brutto);
    bg->addWidget(textErzeugen(11, u"Beitragspflichtiges Bruttoentgelt"_s, 6, true, brutto), 0, 0);
    bg->addWidget(optionErzeugen(7, u"DM"_s, brutto), 0, 1);
    bg->addWidget(optionErzeugen(8, u"Euro"_s, brutto), 0, 2);
    // Index 0 to 2 is the gliding-zone choice; wertermittlungEin clamps the determined value into
    // this range, and einzelMeldung passes the index on.
    combo4_ = new QComboBox(brutto);
    combo4_->setObjectName(u"Combo4"_s);
    combo4_->setToolTip(u"Gleitzonenwerte im beitragspflichtigen Entgelt"_s);
    combo4_->addItem(u"keine Gleitzonen-Entgelte"_s, 0);
    combo4_->addItem(u"nur Gleitzonen-Entgelte"_s, 1);
    combo4_->addItem(u"Gleitzonen- + normale Entgelte"_s, 2);
    bg->addWidget(combo4_, 1, 0, 1, 4);
    bg->setColumnStretch(3, 1);
    pg->addWidget(wert, 0, 0, 1, 2);
    pg->addWidget(gruppe, 1, 0);
    pg->addWidget(schluessel, 1, 1);
    pg->addWidget(brutto, 2, 0, 1, 2);
    pg->setRowStretch(3, 1);
    innereTabs_->addTab(pflichtig, u"SV-&Pflichtig"_s);

    // "Änderung Name/Staat".
    auto* aenderung = new QWidget(innereTabs_);
    auto* ag = new QVBoxLayout(aenderung);
    auto* name = new QGroupBox(u"Bisheriger Name / Vorname"_s, aenderung);
    auto* ng = new QGridLayout(name);
    ng->addWidget(new QLabel(u"Name:"_s, name), 0, 0);
    ng->addWidget(textErzeugen(0, u"Bisheriger Name"_s, 0, false, name), 0, 1);
    ng->addWidget(new QLabel(u"Vorname:"_s, name), 1, 0);
    ng->addWidget(textErzeugen(1, u"Bisheriger Vorname"_s, 0, false, name), 1, 1);
    auto* staat = new QGroupBox(u"Neuer Länderschlüssel"_s, aenderung);
    auto* stl = new QHBoxLayout(staat);
    stl->addWidget(textErzeugen(3, u"Neuer Länderschlüssel"_s, 3, true, staat));
    stl->addStretch();
    ag->addWidget(name);
    ag->addWidget(staat);
    ag->addStretch();
    innereTabs_->addTab(aenderung, u"Änderung Na&me/Staat"_s);

    // "Ohne SV-Nr/EG": the birth data without an insurance number and the first employment from abroad.
    auto* ohne = new QWidget(innereTabs_);
    auto* og = new QVBoxLayout(ohne);
    auto* keine = new QGroupBox(u"Keine Versicherungsnummer angegeben"_s, ohne);
    auto* kg = new QGridLayout(keine);
    // The birth date is moved into this box before being placed in its layout.
    daten_[2]->setParent(keine);
    kg->addWidget(new QLabel(u"Geburtsname:"_s, keine), 0, 0);
    kg->addWidget(textErzeugen(4, u"Geburtsname"_s, 0, false, keine), 0, 1);
    kg->addWidget(new QLabel(u"Geburtsort:"_s, keine), 1, 0);
    kg->addWidget(textErzeugen(2, u"Geburtsort"_s, 0, false, keine), 1, 1);
    kg->addWidget(new QLabel(u"Geburtsdatum:"_s, keine), 2, 0);
    kg->addWidget(daten_[2], 2, 1);
    kg->addWidget(optionErzeugen(9, u"männlich"_s, keine), 0, 2);
    kg->addWidget(optionErzeugen(10, u"weiblich"_s, keine), 1, 2);
    kg->addWidget(new QLabel(u"Länderschlüssel:"_s, keine), 2, 2);
    kg->addWidget(textErzeugen(7, u"Länderschlüssel"_s, 3, true, keine), 2, 3);
    kg->setColumnStretch(1, 1);
    auto* eg = new QGroupBox(u"Erstmalige Beschäftigung EG-Ausland: Länderschlüssel / SV-Nummer"_s, ohne);
    auto* egl = new QHBoxLayout(eg);
    egl->addWidget(textErzeugen(5, u"Länderschlüssel Geburtsland"_s, 3, true, eg));
    egl->addWidget(textErzeugen(6, u"SV-Nr des Staatsangehörigkeitslandes"_s, 0, false, eg), 1);
    og->addWidget(keine);
    og->addWidget(eg);
    og->addStretch();
    innereTabs_->addTab(ohne, u"&Ohne SV-Nr/EG"_s);

    auto* l = new QVBoxLayout(seite);
    l->addLayout(kopf);
    l->addLayout(mitte);
    l->addWidget(innereTabs_, 1);
    return seite;
}

// Passes the text to the frame's help line and does nothing when no frame exists.
void KKMeldewesen::hilfe(const QString& text) const
{
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(text);
}

// --- the list -----------------------------------------------------------------------------------------

void KKMeldewesen::listeAbfragen()
{
    // The employment type comes from options 3 and 4, with "all active employees" as the fallback
    // when neither is checked.
    const auto grund = static_cast<Meldegrund>(combo2_->currentData().toInt());
    const Beschaeftigung art = optionen_[3]->isChecked()   ? Beschaeftigung::Normal
                               : optionen_[4]->isChecked() ? Beschaeftigung::Geringfuegig
                                                           : Beschaeftigung::Alle;
    listenBedingung_ = MeldeListenBedingung(grund, art);
    const frame::ListenDefinition* d = definition(m_);
    // The sort field is passed without its table prefix, and as empty when no list definition
    // exists.
    const QString feld = d ? d->Sortierfeld.section(u'.', -1) : QString();
    // Without a database, listenSQL_ keeps its previous value.
    if (dao::Database* db = m_.MandantDB())
        listenSQL_ = MeldeListenSQL(*db, einzelModus_, listenBedingung_, feld, sortierfolge_ == u" DESC"_s);
}

void KKMeldewesen::listeLesen()
{
    // On a failed first refresh, the code falls back to the full Personal table. If that also
    // fails, the error is swallowed and the grid keeps whatever data1_ holds.
    data1_.setzeRecordSource(listenSQL_);
    try {
        data1_.Refresh();
    } catch (const basis::Fehler&) {
        // The list that cannot be read shows the whole employee table.
        data1_.setzeRecordSource(u"SELECT * FROM Personal"_s);
        try {
            data1_.Refresh();
        } catch (const basis::Fehler&) {
        }
    }
}

// Runs after every refresh of data1_. It rebuilds the grid columns from the list definition and
// rebinds the employee drop-down to the new recordset. It then reapplies the selection mode so it
// matches the Selektiv-Druck box, and moves to the first row if there is one.
void KKMeldewesen::gebunden()
{
    dao::Recordset* rs = data1_.Recordset();
    if (!rs)
        return;
    frame::ListeSpaltenAufbauen(*gitter_, PersonalListe, false, *rs, m_.MandantDB(), rs);
    personalListe_->binden(*rs, frame::GitterSpaltenVon(PersonalListe, false, rs, m_.MandantDB(), this));
    gitter_->setSelectionMode(selektiv_->isChecked() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (gitter_->modell()->zeilenAnzahl() > 0)
        gitter_->gehe(0);
}

// ListeSortieren re-sorts data1_ by the chosen field and order; suchbuchstaben_ is handed over as
// well.
void KKMeldewesen::sortieren()
{
    if (!aktiviert_ || combo1_->currentText().isEmpty())
        return;
    frame::ListeSortieren(data1_, PersonalListe, suchbuchstaben_, combo1_->currentText(), sortierfolge_, listenSQL_, QString());
    // The list's own source follows the new order, so that a later search keeps it.
    listeAbfragen();
}

// A header click on a field other than the current sort field selects that field in combo1_ and
// sorts with the current order, but only if the field is listed there. A click on the current
// field toggles the order: when sorted ascending by Name, a click on Name checks "abstg." and
// sorts " DESC".
void KKMeldewesen::kopfKlick(int spalte)
{
    if (!aktiviert_ || spalte < 0 || spalte >= gitter_->modell()->columnCount())
        return;
    const QString feld = gitter_->modell()->spalte(spalte).name.section(u'.', -1);
    if (feld != combo1_->currentText()) {
        const int i = combo1_->findText(feld);
        if (i < 0)
            return;
        combo1_->setCurrentIndex(i);
        sortieren();
        return;
    }
    const bool aufsteigend = optionen_[0]->isChecked();
    optionen_[aufsteigend ? 1 : 0]->setChecked(true);
    sortierfolge_ = aufsteigend ? u" DESC"_s : u" ASC"_s;
    sortieren();
}

// Only characters 32 to 255 are handled, and only after activation. From here on, the character is
// consumed (set to 0) even when no search follows, so typed letters never reach the grid.
void KKMeldewesen::gitterZeichen(int& zeichen)
{
    if (zeichen < 32 || zeichen > 255 || !aktiviert_)
        return;
    const QChar c(zeichen);
    zeichen = 0;
    dao::Recordset* rs = data1_.Recordset();
    // With the selective print the typed letters would move the marks.
    if (selektiv_->isChecked() || !rs || combo1_->currentText().isEmpty())
        return;
    frame::BuchstabensucheImGitter(*gitter_, *rs, c, suchbuchstaben_, combo1_->currentText());
}

// Switching Selektiv-Druck on marks the current row as the first selection. Switching it off goes
// through zeileMarkieren, which selects only the current row.
void KKMeldewesen::selektivGeklickt(bool an)
{
    gitter_->setSelectionMode(an ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    gitter_->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (an && gitter_->aktuelleZeile() >= 0)
        gitter_->selectRow(gitter_->aktuelleZeile());
    else
        zeileMarkieren();
}

// In selective mode, the user's marks are left untouched.
void KKMeldewesen::zeileMarkieren()
{
    if (selektiv_->isChecked())
        return;
    const int z = gitter_->aktuelleZeile();
    if (z >= 0)
        gitter_->selectRow(z);
}

// Positions the shared recordset on the grid's current row and returns it. It returns null when
// there is no recordset or current row, when the row is out of range, or when positioning throws.
// Because it moves the recordset's cursor, field reads must come right after it, as feld does.
dao::Recordset* KKMeldewesen::aktuelleZeile()
{
    dao::Recordset* rs = data1_.Recordset();
    const int z = gitter_->aktuelleZeile();
    if (!rs || z < 0 || z >= gitter_->modell()->zeilenAnzahl())
        return nullptr;
    try {
        gitter_->modell()->positionieren(z);
    } catch (const basis::Fehler&) {
        return nullptr;
    }
    return rs;
}

// Returns a null QVariant when there is no current row, when the recordset lacks the field, or
// when reading fails.
QVariant KKMeldewesen::feld(const QString& name)
{
    dao::Recordset* rs = aktuelleZeile();
    try {
        if (rs && rs->Fields().enthaelt(name))
            return (*rs)[name].Value();
    } catch (const basis::Fehler&) {
    }
    return {};
}

// A linear scan that repositions the recordset on every row and compares its Nr. It returns -1 for
// a null number, no match or an error, and it leaves the recordset on the last row it examined.
int KKMeldewesen::zeileVonNr(const QVariant& nr)
{
    dao::Recordset* rs = data1_.Recordset();
    if (!rs || nr.isNull())
        return -1;
    const qlonglong gesucht = nr.toLongLong();
    for (int z = 0; z < gitter_->modell()->zeilenAnzahl(); ++z) {
        try {
            gitter_->modell()->positionieren(z);
            if ((*rs)[u"Nr"_s].Value().toLongLong() == gesucht)
                return z;
        } catch (const basis::Fehler&) {
            return -1;
        }
    }
    return -1;
}

// --- the notification of the current employee ------------------------------------------------------------

void KKMeldewesen::zeileGewechselt()
{
    if (!aktiviert_ || gitter_->aktuelleZeile() < 0)
        return;
    zeileMarkieren();
    felderFuellen();
}

// Fills the header labels and every form field from the current row. personalAlt_ is set to the
// shown number so that a later focus-out does not treat it as a new entry.
void KKMeldewesen::felderFuellen()
{
    if (!aktuelleZeile())
        return;
    const QString nr = feld(u"Nr"_s).toString();
    personal_->setEditText(nr);
    if (personal_->lineEdit())
        personal_->lineEdit()->selectAll();
    personalAlt_ = nr;
    const auto text = [this](const QString& name) {
        const QVariant w = feld(name);
        return w.isNull() ? QString() : w.toString();
    };
    labels_[1]->setText(text(u"Suchname"_s));
    labels_[2]->setText(text(u"Sozialversicherungs-Nr"_s));
    labels_[3]->setText(text(u"Personengruppe"_s));

    const MeldeFelder f = MeldefelderLesen([this](const QString& name) { return feld(name); }, m_.AbrJahr);
    texte_[8]->setText(f.beitragsgruppe);
    // The length limit is set before the text, because QLineEdit::setText cuts text to the current
    // maxLength.
    texte_[10]->setMaxLength(f.taetigkeitLaenge);
    texte_[10]->setText(f.taetigkeitsschluessel);
    // The same country key fills both the SV field (9) and the field in the "Ohne SV-Nr" box (7).
    texte_[9]->setText(f.laenderschluessel);
    texte_[7]->setText(f.laenderschluessel);
    texte_[2]->setText(f.geburtsort);
    texte_[4]->setText(f.geburtsname);
    texte_[5]->setText(f.egGeburtsland);
    texte_[6]->setText(f.egVersicherungsNr);
    daten_[2]->setzeWert(f.geburtsdatum.isValid() ? QVariant(f.geburtsdatum) : QVariant());
    (f.maennlich ? optionen_[9] : optionen_[10])->setChecked(true);
    // With value determination on, dates, gross and funds are recalculated for the newly shown
    // employee.
    if (optionen_[6]->isChecked())
        wertermittlungEin();
}

// Moves the grid to the employee whose number was typed or picked. A blank or unknown number
// restores the last shown number instead.
void KKMeldewesen::personalGewaehlt()
{
    const QString t = personal_->currentText().trimmed();
    if (t.isEmpty()) {
        // A blank box keeps the employee shown.
        personal_->setEditText(personalAlt_);
        return;
    }
    const int z = zeileVonNr(t);
    if (z < 0) {
        personal_->setEditText(personalAlt_);
        return;
    }
    gitter_->gehe(z);
    personalAlt_ = personal_->currentText();
}

// Returns the numeric key of the chosen reason, or 0 when none is chosen or the value is not a
// number.
int KKMeldewesen::grundSchluessel() const
{
    const QVariant w = grund_->wert();
    bool ok = false;
    const int g = w.toString().toInt(&ok);
    return ok ? g : 0;
}

// Choosing a reason with a key selects the "Normal" form; the button group then clears any special
// form.
void KKMeldewesen::grundGewaehlt()
{
    if (grundSchluessel() > 0 && !optionen_[11]->isChecked())
        optionen_[11]->setChecked(true);
}

void KKMeldewesen::sonderformGewaehlt(Sonderform f)
{
    grund_->setzeWert(QString::number(SonderformGrund(f, m_.AbrJahr)));
}

// Sets the gross text; the limit is at least 6 characters, and a longer text such as "1234567"
// raises it to 7 so that setText keeps every digit.
void KKMeldewesen::bruttoSetzen(const QString& text)
{
    // Six digits are typed; a determined million keeps all its digits.
    texte_[11]->setMaxLength(std::max<int>(6, static_cast<int>(text.size())));
    texte_[11]->setText(text);
}

// On leaving a date field, a text without digits or a valid date is accepted. Its text, or empty
// for a blank field, is remembered as the value to restore. Any other text, such as "12.13", is
// passed to DatumVerlassen and then replaced by the last accepted text.
void KKMeldewesen::datumVerlassen(steuerelemente::DatumEingabe* d)
{
    const QString t = d->text();
    bool ziffern = false;
    for (QChar c : t)
        ziffern = ziffern || c.isDigit();
    if (!ziffern || d->istDatum()) {
        datumVorher_[d] = d->istDatum() ? t : QString();
        return;
    }
    stammdaten::DatumVerlassen(QVariant(t), d->property("Tag").toString(), false);
    d->setText(datumVorher_.value(d));
}

// --- the value determination ------------------------------------------------------------------------

MeldePerson KKMeldewesen::person()
{
    // Collects number, person group and entry date of the current row for the value determination
    // calls.
    MeldePerson p;
    p.nr = static_cast<std::int32_t>(feld(u"Nr"_s).toLongLong());
    const QVariant g = feld(u"Personengruppe"_s);
    p.personengruppe = g.isNull() ? QString() : g.toString();
    p.eintrittsdatum = feld(u"Eintrittsdatum"_s);
    return p;
}

// An empty Meldewerte clears both dates. The accepted date texts in datumVorher_ are updated too,
// so that a later invalid entry falls back to these values.
void KKMeldewesen::werteZeigen(const Meldewerte& w)
{
    daten_[0]->setzeWert(w.von.isValid() ? QVariant(w.von) : QVariant());
    daten_[1]->setzeWert(w.bis.isValid() ? QVariant(w.bis) : QVariant());
    datumVorher_[daten_[0]] = daten_[0]->istDatum() ? daten_[0]->text() : QString();
    datumVorher_[daten_[1]] = daten_[1]->istDatum() ? daten_[1]->text() : QString();
    bruttoSetzen(w.brutto);
    rentenEntgelt_ = w.rentenEntgelt;
}

// Runs only after activation and with a current row. It first clears the values and the fund list.
// It then asks WertermittlungEinschalten for the employee's funds, values and gliding-zone choice,
// starting from the employee's own Krankenkassen-Nr.
void KKMeldewesen::wertermittlungEin()
{
    if (!aktiviert_ || !aktuelleZeile())
        return;
    dao::Database* db = m_.MandantDB();
    if (!db)
        return;
    combo4_->setCurrentIndex(0);
    werteZeigen({});
    {
        const QSignalBlocker sperre(combo3_);
        combo3_->clear();
    }
    const Wertermittlung e = WertermittlungEinschalten(*db, m_.AbrJahr, frame::programm().opt.LohnkontoOhneVortragswerte, person(),
                                                       feld(u"Krankenkassen-Nr"_s));
    {
        const QSignalBlocker sperre(combo3_);
        // The first fund found is preselected; with no funds, the box shows no selection.
        for (const MeldeKasse& k : e.kassen)
            combo3_->addItem(k.suchname, static_cast<qlonglong>(k.nr));
        combo3_->setEnabled(true);
        combo3_->setCurrentIndex(e.kassen.empty() ? -1 : 0);
    }
    if (e.ohneKasse)
        dialoge::MsgBox(OhneKrankenkasseMeldung(), dialoge::vbNurOK, windowTitle());
    else
        werteZeigen(e.werte);
    // The determined gliding-zone choice is clamped to the three items, so 5 becomes 2 and -1
    // becomes 0.
    combo4_->setCurrentIndex(std::clamp(e.gleitzone, 0, 2));
}

// Switching value determination off empties both dates, sets the gross to six zeros and chooses
// "keine Gleitzonen-Entgelte".
void KKMeldewesen::wertermittlungAus()
{
    daten_[0]->setzeWert(QVariant());
    daten_[1]->setzeWert(QVariant());
    bruttoSetzen(u"000000"_s);
    combo4_->setCurrentIndex(0);
}

// The values are always cleared first. New values are determined for the chosen fund only when
// option 6 is on, a fund is chosen, a database exists and a current row is present.
void KKMeldewesen::kasseGewaehlt(int index)
{
    werteZeigen({});
    dao::Database* db = m_.MandantDB();
    if (!optionen_[6]->isChecked() || index < 0 || !db || !aktuelleZeile())
        return;
    werteZeigen(MeldewerteErmitteln(*db, m_.AbrJahr, frame::programm().opt.LohnkontoOhneVortragswerte, person(),
                                    static_cast<long>(combo3_->itemData(index).toLongLong())));
}

// --- toolbar ------------------------------------------------------------------------------------------

void KKMeldewesen::befehl(const QString& schluessel)
{
    // Dispatches the toolbar key; unknown keys are ignored.
    if (schluessel == u"Schließen"_s)
        close();
    else if (schluessel == u"Suchen"_s)
        suchen();
    else if (schluessel == u"Drucken"_s)
        drucken();
}

void KKMeldewesen::suchen()
{
    // The focused widget is remembered so fokusZurueck can return the focus after the dialog.
    fokus_ = QApplication::focusWidget();
    dao::Recordset* rs = data1_.Recordset();
    if (!rs)
        return;
    // In single mode, the search list dialog returns a bookmark, and the grid moves to that
    // bookmark's row when it is still listed. In list mode, ListeSuchen works on data1_ and the
    // list SQL, and the list is re-sorted when SuchArt comes back as -1.
    if (einzelModus_) {
        std::optional<dao::Bookmark> b;
        {
            // The dialog lives in its own block so it is destroyed before the grid moves.
            frame::SuchlisteMaske d(this);
            d.SuchArt(rs, true, true, QString(), PersonalListe, m_.MandantDB());
            d.exec();
            b = d.SuchBookmark();
        }
        if (b) {
            const int z = gitter_->modell()->zeileVon(*b);
            if (z >= 0)
                gitter_->gehe(z);
        }
    } else {
        frame::ListeSuchen(suche_, data1_, listenSQL_, suchSchalter_, listenBedingung_, windowTitle(), &m_,
                           frame::SuchDialogFenster(this));
        if (suche_.SuchArt == -1)
            sortieren();
    }
    fokusZurueck();
}

SVEinzelMeldung KKMeldewesen::einzelMeldung()
{
    // Gathers the form into one notification. Invalid dates become null QDates, a missing
    // gliding-zone choice counts as 0, and a missing fund counts as 0.
    SVEinzelMeldung e;
    e.personalNr = static_cast<std::int32_t>(feld(u"Nr"_s).toLongLong());
    e.sozialversicherungsNr = labels_[2]->text();
    e.grund = grundSchluessel();
    const auto datum = [](steuerelemente::DatumEingabe* d) { return d->istDatum() ? d->wert().toDate() : QDate(); };
    e.von = datum(daten_[0]);
    e.bis = datum(daten_[1]);
    e.geburtsdatum = datum(daten_[2]);
    e.kontrollmeldung = optionen_[12]->isChecked();
    e.sofortmeldung = optionen_[13]->isChecked();
    e.namensaenderung = optionen_[14]->isChecked();
    e.staatAenderung = optionen_[15]->isChecked();
    e.euro = optionen_[8]->isChecked();
    e.maennlich = optionen_[9]->isChecked();
    e.weiblich = optionen_[10]->isChecked();
    e.beitragsgruppe = texte_[8]->text();
    e.taetigkeitsschluessel = texte_[10]->text();
    e.laenderschluessel = texte_[9]->text();
    e.bruttoentgelt = texte_[11]->text();
    e.bisherigerName = texte_[0]->text();
    e.bisherigerVorname = texte_[1]->text();
    e.geburtsname = texte_[4]->text();
    e.geburtsort = texte_[2]->text();
    e.laenderschluesselOhneSVNr = texte_[7]->text();
    e.laenderschluesselGeburtsland = texte_[5]->text();
    e.svNrEG = texte_[6]->text();
    e.laenderschluesselNeu = texte_[3]->text();
    e.gleitzone = std::max(0, combo4_->currentIndex());
    e.rentenEntgelt = rentenEntgelt_;
    e.kasse = combo3_->currentIndex() < 0 ? 0 : static_cast<long>(combo3_->currentData().toLongLong());
    return e;
}

void KKMeldewesen::drucken()
{
    // The program's print job is used when one exists. Otherwise the window creates its own job
    // once and keeps it for later prints.
    fokus_ = QApplication::focusWidget();
    bericht::Job* job = bericht::programmJob();
    if (!job) {
        if (!eigenerJob_)
            eigenerJob_ = std::make_unique<bericht::Job>();
        job = eigenerJob_.get();
    }
    druck::DruckKontext& k = druck::kontext();
    druck::DruckFenster fenster;
    fenster.Caption = windowTitle();
    bool aktualisiert = false;
    // Each pass chooses the report file first, and cancelling ends the loop. Tab 0 prints the list
    // notification for all rows, or only the marked rows when Selektiv-Druck is on. Tab 1 prints
    // the single notification of the current row.
    do {
        k.ReportArtWaehlbar = false;
        k.ReportArtVorgabe = bericht::LL_PROJECT_CARD;
        bool abbruch = true;
        druck::ReportdateiWaehlen(m_, u"KKMeldeformular"_s, abbruch);
        if (abbruch) {
            k.WahlAbgebrochen();
            break;
        }
        dao::Recordset* rs = data1_.Recordset();
        if (!rs) {
            k.LaufBeenden();
            break;
        }
        // The repeat flag read after choosing the report is written back after printing, so a
        // change made during printing does not decide whether the loop repeats.
        const bool entwerfen = k.ReportWiederholen;
        if (tabs_->currentIndex() == 0) {
            SVListenDruck d;
            d.grund = static_cast<Meldegrund>(combo2_->currentData().toInt());
            d.euro = m_.EuroAktiv;
            d.aktualisieren = aktualisieren_->isChecked();
            d.ziel = k.AusgabeZiel;
            d.projektdatei = k.ReportDatei;
            d.entwerfen = entwerfen;
            if (selektiv_->isChecked())
                for (const dao::Bookmark& b : gitter_->SelBookmarks())
                    d.markiert.push_back(b);
            // The call stands before "||" so it always runs; aktualisiert collects whether any
            // pass updated employees.
            aktualisiert = SVListeDrucken(m_, *job, *rs, d, fenster) || aktualisiert;
        } else {
            const SVEinzelMeldung e = einzelMeldung();
            // This also positions the recordset on the current row that SVEinzelDrucken then
            // reads.
            if (!aktuelleZeile()) {
                k.LaufBeenden();
                break;
            }
            SVEinzelDrucken(m_, *job, *rs, e, k.AusgabeZiel, k.ReportDatei, fenster, entwerfen);
        }
        k.ReportWiederholen = entwerfen;
    } while (k.ReportWiederholen);
    if (aktualisiert) {
        // The employees whose marks were switched off leave the list.
        listeAbfragen();
        listeLesen();
    }
    hilfe(QString());
    fokusZurueck();
}

// Returns the focus to the remembered widget only if it still belongs to this window.
void KKMeldewesen::fokusZurueck()
{
    if (fokus_ && isAncestorOf(fokus_))
        fokus_->setFocus();
}

// --- keys, activation, closing --------------------------------------------------------------------------

bool KKMeldewesen::tasteVorschau(QKeyEvent* e)
{
    // Only Shift, Ctrl and Alt are compared, so other modifiers such as keypad do not change which
    // key matches.
    const int k = e->key();
    const Qt::KeyboardModifiers mod = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Shift+F2 opens the calculator and then returns the focus to the widget that had it before.
    if (k == Qt::Key_F2 && mod == Qt::ShiftModifier) {
        QPointer<QWidget> vorher = QApplication::focusWidget();
        {
            frame::Rechner r(this);
            r.setzeUebernahme(true);
            r.exec();
        }
        if (vorher)
            vorher->setFocus();
        return true;
    }
    if ((k == Qt::Key_F3 || k == Qt::Key_F5) && mod == Qt::NoModifier) {
        befehl(u"Suchen"_s);
        return true;
    }
    if (k == Qt::Key_D && mod == Qt::ControlModifier) {
        befehl(u"Drucken"_s);
        return true;
    }
    // Ctrl+R refreshes only on the list tab but is consumed on both tabs.
    if (k == Qt::Key_R && mod == Qt::ControlModifier) {
        if (tabs_->currentIndex() == 0) {
            try {
                data1_.Refresh();
            } catch (const basis::Fehler&) {
            }
        }
        return true;
    }
    // F4 in a date field of this window opens the calendar. An accepted date becomes the new text
    // to restore in datumVerlassen. F4 anywhere else goes to the base class.
    if (k == Qt::Key_F4 && mod == Qt::NoModifier) {
        auto* d = qobject_cast<steuerelemente::DatumEingabe*>(QApplication::focusWidget());
        if (!d || !isAncestorOf(d))
            return Fensterbasis::tasteVorschau(e);
        frame::DatumKalender kalender(this);
        kalender.DatumInit(d->property("Tag").toString(), d->text());
        kalender.exec();
        if (!kalender.DatumAbbruch()) {
            d->setzeWert(kalender.Datumswert());
            datumVorher_[d] = d->text();
        }
        d->setFocus();
        return true;
    }
    if (k == Qt::Key_Escape) {
        // An open list of the employee or reason box closes first.
        if (personal_->view()->isVisible() || grund_->view()->isVisible())
            return false;
        befehl(u"Schließen"_s);
        return true;
    }
    return Fensterbasis::tasteVorschau(e);
}

// Escape routed by the base class closes the window like the toolbar button.
void KKMeldewesen::escape() { befehl(u"Schließen"_s); }

// Does its setup only at the first show. The tab font steps work like this: a 9 point program font
// gives 12 point tab captions, and 13 points gives 18.
void KKMeldewesen::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    if (aktiviert_)
        return;
    if (frame::programm().opt.VariableSchriften) {
        // The tab captions grow with the program font in steps; below 6 points they stay.
        const double s = tabs_->font().pointSizeF();
        const int groesse = s >= 12 ? 18 : s >= 10 ? 14 : s >= 8 ? 12 : s >= 6 ? 8 : 0;
        if (groesse > 0)
            for (QTabWidget* t : {tabs_, innereTabs_}) {
                QFont f = t->tabBar()->font();
                f.setPointSize(groesse);
                t->tabBar()->setFont(f);
            }
    }
    // The reason column takes four fifths of the window's width.
    if (auto* ansicht = qobject_cast<QTableView*>(grund_->view())) {
        // For a window 1000 pixels wide, the reason column gets 800 pixels, and the popup is made
        // wide enough for the key column as well.
        const int breite = width() * 4 / 5;
        ansicht->setColumnWidth(0, breite);
        ansicht->setMinimumWidth(breite + ansicht->fontMetrics().horizontalAdvance(u"Schlüsselzahl"_s) + 64);
    }
    // Only the tab of the current mode can be used, and it is shown.
    tabs_->setTabEnabled(0, !einzelModus_);
    tabs_->setTabEnabled(1, einzelModus_);
    tabs_->setCurrentIndex(einzelModus_ ? 1 : 0);
    if (einzelModus_) {
        // Anmeldung wins over Abmeldung, and Abmeldung over Jahresmeldung; without any of these
        // flags, the reason box is left as it is.
        const int grund = anmeldung_ ? 10 : abmeldung_ ? 30 : jahresmeldung_ ? 50 : 0;
        if (grund > 0)
            grund_->setzeWert(QString::number(grund));
        const int z = zeileVonNr(vorgabeNr_);
        if (z >= 0)
            gitter_->gehe(z);
        // setChecked emits no clicked signal. Value determination therefore runs through
        // felderFuellen below, which needs aktiviert_ to be set first.
        optionen_[6]->setChecked(true);
    }
    aktiviert_ = true;
    zeileMarkieren();
    felderFuellen();
    if (einzelModus_)
        personal_->setFocus();
    else
        gitter_->setFocus();
}

// The help line is cleared only once, at the first accepted close.
void KKMeldewesen::closeEvent(QCloseEvent* e)
{
    Fensterbasis::closeEvent(e);
    if (e->isAccepted() && !geschlossen_) {
        geschlossen_ = true;
        hilfe(QString());
    }
}

bool KKMeldewesen::eventFilter(QObject* o, QEvent* e)
{
    // On focus-in, a non-blank employee text is remembered. On focus-out (skipped while the popup
    // is open, since the popup takes the focus), a blank box gets back the last or the preset
    // number, and a changed number moves the grid.
    const bool personalBox = o == personal_ || o == personal_->lineEdit();
    if (e->type() == QEvent::FocusIn && personalBox) {
        if (!personal_->currentText().trimmed().isEmpty())
            personalAlt_ = personal_->currentText();
    } else if (e->type() == QEvent::FocusOut && personalBox && aktiviert_ && !personal_->view()->isVisible()) {
        const QString t = personal_->currentText();
        if (t.trimmed().isEmpty())
            personal_->setEditText(personalAlt_.isEmpty() ? vorgabeNr_.toString() : personalAlt_);
        else if (t != personalAlt_)
            personalGewaehlt();
    } else if (e->type() == QEvent::KeyRelease) {
        // Releasing Up or Down in the employee or reason box opens its list when it is closed and
        // the box is enabled.
        auto* k = static_cast<QKeyEvent*>(e);
        QComboBox* box = personalBox ? personal_ : (o == grund_ || o == grund_->lineEdit()) ? grund_ : nullptr;
        if (box && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && !box->view()->isVisible() && box->isEnabled())
            box->showPopup();
    }
    // Every event is passed on to the base class, including those handled above.
    return Fensterbasis::eventFilter(o, e);
}

KKMeldewesen* KKMeldewesenErzeugen(data::Mandant& m, const frame::FensterAufruf& aufruf, QWidget* eltern)
{
    auto* f = new KKMeldewesen(m, eltern);
    // The "PersonalNummer" input is applied only with exactly four values: the three reason flags
    // and the employee number.
    const QVariantList p = aufruf.eingaben.value(u"PersonalNummer"_s).toList();
    if (p.size() == 4)
        f->PersonalNummer(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3]);
    return f;
}

void KKMeldewesenRegistrieren()
{
    // No window is created while no Mandant is open.
    frame::registriereFenster(u"KKMeldewesen"_s, [](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
        data::Mandant& m = data::aktuellerMandant();
        if (!m.offen())
            return nullptr;
        return KKMeldewesenErzeugen(m, a, eltern);
    });
}

} // namespace auswertungen::fenster

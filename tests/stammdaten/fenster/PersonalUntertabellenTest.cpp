// The employee's sub-tables as the employee window hosts them: the rows of the shown employee and
// year, every grid edited and stored with its keys and defaults, the averages written by month, the
// month mask, the hours month and the fill dialog, the keys of the grids, the messages, the widths.
#include "PersonalUntertabellenTesthilfe.h"
#include "stammdaten/StammFixture.h"

#include "frame/fenster/ListenGitter.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/fenster/PersonalUntertabellen.h"
#include "stammdaten/fenster/StundenFuellenDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

using stammdaten::Untertabelle;
using stammdaten::fenster::PersonalUntertabellen;
using steuerelemente::Gitter;

namespace {

class UntertabellenTest : public stammtest::StammFixture {
protected:
    void SetUp() override
    {
        StammFixture::SetUp();
        m_.BetriebsNrUVTraeger = QStringLiteral("15087927");
        mitarbeiter(1, {{"Suchname", QStringLiteral("Muster, Max")}});
        mitarbeiter(2);
        lohnart(10, "L", true);
        lohnart(20, "L", false);
        einfuegen("Banken", {{"Nr", 1}, {"Bezeichnung", QStringLiteral("Sparkasse")}, {"BLZ", QStringLiteral("50050000")}});
    }
    void TearDown() override
    {
        fenster_.reset();
        StammFixture::TearDown();
    }

    // The sub-tables in a window of their own, employee 1 of 2024 shown in May.
    PersonalUntertabellen& oeffnen(bool bearbeiten = true, long nr = 1)
    {
        fenster_ = std::make_unique<QWidget>();
        fenster_->setWindowTitle(QStringLiteral("Personaldaten"));
        auto* reiter = new QTabWidget(fenster_.get());
        (new QVBoxLayout(fenster_.get()))->addWidget(reiter);
        u_ = new PersonalUntertabellen(m_, fenster_.get());
        u_->seitenEinfuegen(reiter);
        u_->suchname = [] { return QStringLiteral("Muster, Max"); };
        u_->setzeMonat(5);
        u_->laden(nr, 2024);
        fenster_->resize(900, 600);
        fenster_->show();
        untertest::warten();
        u_->setzeBereit(true);
        u_->bearbeitungSetzen(bearbeiten);
        return *u_;
    }
    Gitter* g(Untertabelle t) const { return u_->gitter(t); }
    int spalte(Untertabelle t, const char* name) const { return g(t)->modell()->spalteNachName(QString::fromUtf8(name)); }
    // What the clerk enters into a cell (a text as typed, or a tick).
    bool zelle(Untertabelle t, int z, const char* name, const QVariant& w) { return g(t)->modell()->spalteAendern(z, spalte(t, name), w); }
    QString text(Untertabelle t, int z, const char* name) const { return g(t)->modell()->anzeigeText(z, spalte(t, name)); }
    int zeilen(Untertabelle t) const { return g(t)->modell()->zeilenAnzahl(); }
    // The captions of the visible columns as the grid shows them.
    QStringList kopf(Untertabelle t) const
    {
        QStringList l;
        QHeaderView* h = g(t)->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                l << g(t)->modell()->spalte(h->logicalIndex(v)).caption;
        return l;
    }

    std::unique_ptr<QWidget> fenster_;
    PersonalUntertabellen* u_ = nullptr;
};

TEST_F(UntertabellenTest, LadenZeigtDieZeilenDesMitarbeitersImJahr)
{
    einfuegen("Festbezug", {{"PersonalNr", 1}, {"Lohnart", 10}, {"Menge", 1.0}, {"Zeitraum", QStringLiteral("JJJJJJJJJJJJ")}});
    einfuegen("Festbezug", {{"PersonalNr", 2}, {"Lohnart", 10}});
    einfuegen("Festabzug", {{"PersonalNr", 1}, {"Lohnart", 99}});
    einfuegen("Fehlzeiten", {{"PersonalNr", 1}, {"Von", QDate(2023, 3, 1)}, {"Bis", QDate(2023, 3, 2)}});
    einfuegen("Fehlzeiten", {{"PersonalNr", 1}, {"Von", QDate(2024, 3, 1)}, {"Bis", QDate(2024, 3, 2)}});
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 5, 6)}, {"Normalstunden", 8.0f}});
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 6, 3)}, {"Normalstunden", 6.0f}});
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 6, 4)}, {"Normalstunden", 6.0f}});
    einfuegen("Unfallversicherung", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Arbeitsentgelt", 31000.0f}});
    einfuegen("Unfallversicherung", {{"PersonalNr", 1}, {"Jahr", 2023}});
    einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 3}, {"SollStunden", 160.5}, {"SollTage", 0}, {"SV-Tage", 30}});

    PersonalUntertabellen& u = oeffnen(false);
    EXPECT_EQ(zeilen(Untertabelle::Festbezug), 1);
    EXPECT_EQ(text(Untertabelle::Festbezug, 0, "Bezeichnung"), QStringLiteral("Lohnart 10"));
    EXPECT_EQ(text(Untertabelle::Festabzug, 0, "Bezeichnung"), QString());   // the wage type is gone
    EXPECT_EQ(text(Untertabelle::Fehlzeiten, 0, "Von"), QStringLiteral("01.03.2024"));   // newest first
    EXPECT_EQ(zeilen(Untertabelle::Stunden), 1);
    EXPECT_EQ(zeilen(Untertabelle::Unfallversicherung), 1);
    EXPECT_EQ(text(Untertabelle::Unfallversicherung, 0, "Arbeitsentgelt"), QStringLiteral("31.000"));
    // The averages: twelve months, a stored 0 empty.
    ASSERT_EQ(zeilen(Untertabelle::Durchschnitt), 12);
    EXPECT_EQ(text(Untertabelle::Durchschnitt, 2, "Monat"), QStringLiteral("März"));
    EXPECT_EQ(text(Untertabelle::Durchschnitt, 2, "Soll-Stunden"), QStringLiteral("160,50"));
    EXPECT_EQ(text(Untertabelle::Durchschnitt, 2, "Soll-Tage").trimmed(), QString());
    EXPECT_EQ(text(Untertabelle::Durchschnitt, 2, "SV-Tage"), QStringLiteral("30"));
    EXPECT_EQ(text(Untertabelle::Durchschnitt, 3, "Soll-Stunden").trimmed(), QString());

    EXPECT_EQ(kopf(Untertabelle::Festabzug),
              (QStringList{"Lohnart", "Text", "Menge", "Von", "Bis", "Zeitraum", "BankNr", "IBAN", "Kontoinhaber", "Verwendungszweck",
                           "Konto-Nr", "IBANKonvertierHinweis", "IBANKonvertierNr"}));
    EXPECT_EQ(kopf(Untertabelle::Unfallversicherung),
              (QStringList{"Gefahrtarifstelle", "Arbeitsentgelt", "Arbeitsstunden", "Betriebs-Nr UV-Träger"}));
    EXPECT_EQ(kopf(Untertabelle::Stunden), (QStringList{"Datum", "Normalstunden", "Überstunden", "Bemerkung"}));

    // Before the window's first showing has ended a month change does nothing; afterwards another
    // month shows its hours, and the month stays when another employee is shown.
    u.setzeBereit(false);
    u.monatsListe()->setCurrentIndex(5);
    EXPECT_EQ(zeilen(Untertabelle::Stunden), 1);
    u.setzeBereit(true);
    u.monatsListe()->setCurrentIndex(4);
    u.monatsListe()->setCurrentIndex(5);
    EXPECT_EQ(zeilen(Untertabelle::Stunden), 2);
    u.laden(2, 2024);
    EXPECT_EQ(u.monat(), 6);
    EXPECT_EQ(zeilen(Untertabelle::Festbezug), 1);
    EXPECT_EQ(zeilen(Untertabelle::Stunden), 0);
    // No employee: no rows, twelve empty months.
    u.laden(0, 2024);
    for (Untertabelle t : {Untertabelle::Festbezug, Untertabelle::Festabzug, Untertabelle::Fehlzeiten, Untertabelle::Stunden,
                           Untertabelle::Unfallversicherung})
        EXPECT_EQ(zeilen(t), 0);
    EXPECT_EQ(zeilen(Untertabelle::Durchschnitt), 12);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// Grids on hidden pages are read when their page is shown: the clerk then sees the employee moved
// to, also after several moves, never the one shown when the page was last open. Looked at on the
// grid widgets themselves, as the screen shows them.
TEST_F(UntertabellenTest, VerdeckteSeiteZeigtBeimOeffnenDenAktuellenMitarbeiter)
{
    for (int nr : {1, 2}) {
        einfuegen("Fehlzeiten", {{"PersonalNr", nr}, {"Von", QDate(2024, nr, 1)}, {"Bis", QDate(2024, nr, 2)}});
        einfuegen("DurchschnittsSollwerte", {{"PersonalNr", nr}, {"Jahr", 2024}, {"Monat", 1}, {"SollStunden", 100.0 * nr}});
    }
    oeffnen(false);
    auto* reiter = fenster_->findChild<QTabWidget*>();
    auto roh = [this](Untertabelle t) {
        return fenster_->findChild<Gitter*>(QStringLiteral("SSDBGrid2_%1").arg(static_cast<int>(t)));
    };
    const struct {
        PersonalUntertabellen::Seite seite;
        Untertabelle t;
        int spalte;
        const char* erwartet[2];
    } faelle[] = {
        {PersonalUntertabellen::Fehlzeit, Untertabelle::Fehlzeiten, -1, {"01.01.2024", "01.02.2024"}},
        {PersonalUntertabellen::DurchschnittUV, Untertabelle::Durchschnitt, 1, {"100,00", "200,00"}},
    };
    for (long nr : {2L, 1L, 2L}) {
        reiter->setCurrentIndex(PersonalUntertabellen::BezugAbzug);
        u_->laden(nr, 2024);
        for (const auto& f : faelle) {
            SCOPED_TRACE(static_cast<int>(f.t));
            reiter->setCurrentWidget(u_->seite(f.seite));
            Gitter* gr = roh(f.t);
            ASSERT_TRUE(gr && gr->isVisible());
            const int sp = f.spalte >= 0 ? f.spalte : gr->modell()->spalteNachName(QStringLiteral("Von"));
            EXPECT_EQ(gr->modell()->anzeigeText(0, sp), QString::fromUtf8(f.erwartet[nr - 1])) << "Mitarbeiter " << nr;
        }
    }
}

TEST_F(UntertabellenTest, NeueZeilenBekommenSchluesselUndVorgaben)
{
    struct Fall {
        Untertabelle t;
        std::vector<std::pair<const char*, QVariant>> zellen;
        const char* pruefung;   // counts the stored row with its keys and defaults
    };
    const Fall faelle[] = {
        {Untertabelle::Festbezug, {{"Lohnart", 10}, {"Menge", QStringLiteral("2,5")}},
         "SELECT Count(*) FROM Festbezug WHERE PersonalNr = 1 AND Lohnart = 10 AND Menge = 2.5 AND Zeitraum = 'NNNNNNNNNNNN'"},
        {Untertabelle::Festabzug, {{"Lohnart", 20}, {"Zeitraum", QStringLiteral("   ")}, {"BankNr", 1}, {"Kontoinhaber", QStringLiteral("Max")}},
         "SELECT Count(*) FROM Festabzug WHERE PersonalNr = 1 AND Lohnart = 20 AND BankNr = 1 AND Zeitraum = 'NNNNNNNNNNNN'"},
        {Untertabelle::Fehlzeiten, {{"Von", QStringLiteral("01.12.2024")}, {"Bis", QStringLiteral("05.01.2025")}, {"Unterbrechung", true}},
         "SELECT Count(*) FROM Fehlzeiten WHERE PersonalNr = 1 AND Unterbrechung = True"},
        {Untertabelle::Stunden, {{"Datum", QStringLiteral("06.05.2024")}, {"Normalstunden", QStringLiteral("7,5")}},
         "SELECT Count(*) FROM Stunden WHERE PersonalNr = 1 AND Datum = #05-06-2024# AND Normalstunden = 7.5"},
        {Untertabelle::Unfallversicherung, {{"Gefahrtarifstelle", QStringLiteral("12")}},
         "SELECT Count(*) FROM Unfallversicherung WHERE PersonalNr = 1 AND Jahr = 2024 AND "
         "BetriebsNrUnfallversicherungsträger = '15087927'"},
    };
    oeffnen();
    std::vector<long> unterbrechungen;
    int jahreswerte = 0;
    QObject::connect(u_, &PersonalUntertabellen::unterbrechungenGezaehlt, [&](long n) { unterbrechungen.push_back(n); });
    QObject::connect(u_, &PersonalUntertabellen::jahreswerteGeaendert, [&] { ++jahreswerte; });
    for (const Fall& f : faelle) {
        SCOPED_TRACE(static_cast<int>(f.t));
        const int neu = zeilen(f.t);
        for (const auto& [name, w] : f.zellen)
            ASSERT_TRUE(zelle(f.t, neu, name, w)) << name;
        EXPECT_TRUE(u_->ungespeichert());
        ASSERT_TRUE(u_->speichern());
        EXPECT_FALSE(u_->ungespeichert());
        EXPECT_EQ(anzahl(QString::fromUtf8(f.pruefung)), 1);
        EXPECT_EQ(zeilen(f.t), neu + 1);
    }
    EXPECT_EQ(unterbrechungen, std::vector<long>{1});
    EXPECT_EQ(jahreswerte, 1);
    EXPECT_TRUE(dialoge_.gezeigt().empty());

    // A changed row keeps its own operator number; a dropped change leaves the row as stored.
    ASSERT_TRUE(zelle(Untertabelle::Unfallversicherung, 0, "BetriebsNrUnfallversicherungsträger", QStringLiteral("99999999")));
    ASSERT_TRUE(u_->speichern());
    ASSERT_TRUE(zelle(Untertabelle::Stunden, 0, "Normalstunden", QStringLiteral("1")));
    u_->abbrechen();
    EXPECT_FALSE(u_->ungespeichert());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Unfallversicherung WHERE BetriebsNrUnfallversicherungsträger = '99999999'")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden WHERE Normalstunden = 7.5")), 1);
}

TEST_F(UntertabellenTest, DurchschnittswerteJeMonat)
{
    PersonalUntertabellen& u = oeffnen();
    const QString sql = QStringLiteral("SELECT Count(*) FROM DurchschnittsSollwerte WHERE PersonalNr = 1 AND Jahr = 2024 AND Monat = 3");
    // The averages take changes only: no new row, no delete.
    EXPECT_EQ(g(Untertabelle::Durchschnitt)->model()->rowCount(), 12);
    ASSERT_TRUE(zelle(Untertabelle::Durchschnitt, 2, "Soll-Stunden", QStringLiteral("150")));
    ASSERT_TRUE(u.speichern());
    EXPECT_EQ(anzahl(sql + QStringLiteral(" AND SollStunden = 150 AND SollTage IS NULL")), 1);
    ASSERT_TRUE(zelle(Untertabelle::Durchschnitt, 2, "Soll-Tage", QStringLiteral("21")));
    ASSERT_TRUE(u.speichern());
    EXPECT_EQ(anzahl(sql), 1);
    EXPECT_EQ(anzahl(sql + QStringLiteral(" AND SollStunden = 150 AND SollTage = 21")), 1);
    u.laden(1, 2024);
    EXPECT_EQ(text(Untertabelle::Durchschnitt, 2, "Soll-Tage"), QStringLiteral("21,00"));
    // Loading wrote nothing back.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM DurchschnittsSollwerte")), 1);
}

TEST_F(UntertabellenTest, MonatsmaskeUeberDenKnopf)
{
    einfuegen("Festbezug", {{"PersonalNr", 1}, {"Lohnart", 10}, {"Von", QDate(2024, 1, 1)}, {"Zeitraum", QStringLiteral("JJJJJJJJJJJJ")}});
    PersonalUntertabellen& u = oeffnen();
    QStringList uebergeben;
    QString antwort = QStringLiteral("NJNNNNNNNNNN");
    u.monatsmaskeOeffnen = [&](const QString& von, const QString& bis, const QString& maske) {
        uebergeben = {von, bis, maske};
        return antwort;
    };
    const int z = spalte(Untertabelle::Festbezug, "Zeitraum");
    g(Untertabelle::Festbezug)->knopfMelden(0, z);
    EXPECT_EQ(uebergeben, (QStringList{QStringLiteral("01.01.2024"), QString(), QStringLiteral("JJJJJJJJJJJJ")}));
    ASSERT_TRUE(u.speichern());
    EXPECT_EQ(wert(QStringLiteral("SELECT Zeitraum FROM Festbezug")).toString(), QStringLiteral("NJNNNNNNNNNN"));
    // Cancelled: the mask stays and nothing is pending.
    antwort.clear();
    g(Untertabelle::Festbezug)->knopfMelden(0, z);
    EXPECT_FALSE(u.ungespeichert());
    EXPECT_EQ(text(Untertabelle::Festbezug, 0, "Zeitraum"), QStringLiteral("NJNNNNNNNNNN"));
}

TEST_F(UntertabellenTest, Fehlermeldungen)
{
    // A text the column cannot take: the cell's message, and the clerk corrects it.
    oeffnen();
    Gitter* fb = g(Untertabelle::Festbezug);
    const QModelIndex menge = fb->modell()->index(0, spalte(Untertabelle::Festbezug, "Menge"));
    fb->setFocus();
    fb->setCurrentIndex(menge);
    fb->edit(menge);
    auto* editor = qobject_cast<QLineEdit*>(fb->delegat()->offenerEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("zwei"));
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(fb->editorUebernehmen());
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler in Spalte: Menge\rText: zwei\rFehler-Nr: 13\rBeschreibung: ")));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Personaldaten"));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbInformation);
    fb->CancelUpdate();

    // A row the database refuses (the employee is gone): the store's message, the row stays.
    u_->laden(99, 2024);
    ASSERT_TRUE(zelle(Untertabelle::Stunden, 0, "Datum", QStringLiteral("06.05.2024")));
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(u_->speichern());
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(QStringLiteral("Fehler beim Speichern der Daten!\rNr: ")));
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.contains(QStringLiteral("\rBeschreibung: ")));
    EXPECT_TRUE(u_->ungespeichert());
    // Nor is it lost by choosing another month: the list stays on the month the grid shows.
    dialoge_.antworte(dialoge::vbOK);
    u_->monatsListe()->setCurrentIndex(5);
    EXPECT_EQ(dialoge_.gezeigt().size(), 3u);
    EXPECT_EQ(u_->monat(), 5);
    EXPECT_TRUE(u_->ungespeichert());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden")), 0);
}

TEST_F(UntertabellenTest, TastenDerGitter)
{
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 5, 6)}, {"Normalstunden", 8.0f}, {"Bemerkung", QStringLiteral("Büro")}});
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 5, 7)}, {"Normalstunden", 4.0f}});
    PersonalUntertabellen& u = oeffnen();
    Gitter* st = g(Untertabelle::Stunden);
    QWidget* seite = u.seite(PersonalUntertabellen::StundenSeite);
    qobject_cast<QTabWidget*>(seite->parentWidget()->parentWidget())->setCurrentWidget(seite);
    untertest::warten();
    st->setFocus();

    // The help line names the column while editing.
    stamm_.hilfe.clear();
    st->gehe(1, spalte(Untertabelle::Stunden, "Normalstunden"));
    EXPECT_EQ(stamm_.hilfe.value(stamm_.hilfe.size() - 1), QStringLiteral("Eingabespalte: Normalstunden"));

    // F6 takes the value of the row above and moves on.
    untertest::taste(st, Qt::Key_F6);
    EXPECT_EQ(text(Untertabelle::Stunden, 1, "Normalstunden"), QStringLiteral("8"));
    EXPECT_EQ(st->aktuelleSpalte(), spalte(Untertabelle::Stunden, "Überstunden"));

    // F4 in a date column opens the date picker; a cancelled picker and another column change nothing.
    QDate gewaehlt(2024, 5, 8);
    QString titel;
    u.datumOeffnen = [&](const QString& t, const QVariant&) {
        titel = t;
        return gewaehlt;
    };
    untertest::taste(st, Qt::Key_F4);
    EXPECT_TRUE(titel.isEmpty());
    st->gehe(1, spalte(Untertabelle::Stunden, "Datum"));
    untertest::taste(st, Qt::Key_F4);
    EXPECT_EQ(titel, QStringLiteral("Datum"));
    EXPECT_EQ(text(Untertabelle::Stunden, 1, "Datum"), QStringLiteral("08.05.2024"));
    gewaehlt = QDate();
    untertest::taste(st, Qt::Key_F4);
    EXPECT_EQ(text(Untertabelle::Stunden, 1, "Datum"), QStringLiteral("08.05.2024"));
    ASSERT_TRUE(u.speichern());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden WHERE Datum = #05-08-2024# AND Normalstunden = 8")), 1);

    // Delete marks the row first, the second press deletes it without a question.
    st->gehe(0, spalte(Untertabelle::Stunden, "Datum"));
    untertest::taste(st, Qt::Key_Delete);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden")), 2);
    EXPECT_TRUE(st->selectionModel()->isRowSelected(0, QModelIndex()));
    untertest::taste(st, Qt::Key_Delete);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden")), 1);
    EXPECT_EQ(zeilen(Untertabelle::Stunden), 1);

    // Esc drops the row's change.
    st->gehe(0, spalte(Untertabelle::Stunden, "Bemerkung"));
    ASSERT_TRUE(zelle(Untertabelle::Stunden, 0, "Bemerkung", QStringLiteral("weg")));
    untertest::taste(st, Qt::Key_Escape);
    EXPECT_FALSE(u.ungespeichert());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(UntertabellenTest, AusfuellhilfeFuelltDenGezeigtenMonat)
{
    einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 5, 6)}, {"Normalstunden", 2.0f}});
    PersonalUntertabellen& u = oeffnen(false);
    EXPECT_FALSE(u.ausfuellhilfe()->isEnabled());
    u.bearbeitungSetzen(true);
    EXPECT_TRUE(u.ausfuellhilfe()->isEnabled());
    QString kopf;
    u.stundenFuellenOeffnen = [&](long nr, const QString& suchname, int jahr, int monat, const QString& monatsname) {
        stammdaten::fenster::StundenAusfuellhilfe d(m_);
        d.DatenUebernahme(nr, suchname, jahr, monat, monatsname);
        kopf = d.kopf()->text();
        d.vorhandeneUeberspringen()->setChecked(true);
        d.speichern();
    };
    u.ausfuellhilfe()->click();
    EXPECT_EQ(kopf, QStringLiteral("Personal-Nr: 1\nMuster, Max\nJahr: 2024   Monat: Mai"));
    // May 2024: 22 working days without 1 May, one of them already filled.
    EXPECT_EQ(zeilen(Untertabelle::Stunden), 22);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT Count(*) FROM Stunden WHERE Datum = #05-06-2024#")), 1);
}

TEST_F(UntertabellenTest, GespeicherteUndGeaenderteSpaltenbreiten)
{
    m_.EinstellungSchreiben(stammdaten::FestbezugBreitenSchluessel, QStringLiteral("1200;800,5;;"));
    // Each window instance sets its grids up once, with the stored widths by the columns as shown.
    auto neu = [this] {
        fenster_ = std::make_unique<QWidget>();
        u_ = new PersonalUntertabellen(m_, fenster_.get());
        u_->laden(1, 2024);
        return g(Untertabelle::Festbezug);
    };
    Gitter* fb = neu();
    QHeaderView* h = fb->horizontalHeader();
    EXPECT_EQ(fb->columnWidth(h->logicalIndex(0)), frame::TwipsInPixel(1200, fb));
    EXPECT_EQ(fb->columnWidth(h->logicalIndex(1)), frame::TwipsInPixel(800, fb));
    EXPECT_TRUE(fb->isColumnHidden(spalte(Untertabelle::Festbezug, "PersonalNr")));
    // Showing another employee keeps the widths.
    u_->laden(2, 2024);
    EXPECT_EQ(fb->columnWidth(h->logicalIndex(0)), frame::TwipsInPixel(1200, fb));

    // Unchanged widths are not written back; a column the user resized writes them all when the
    // window closes.
    fenster_->close();
    fenster_.reset();
    EXPECT_EQ(m_.EinstellungLesen(stammdaten::FestbezugBreitenSchluessel), QStringLiteral("1200;800,5;;"));
    fb = neu();
    h = fb->horizontalHeader();
    h->resizeSection(h->logicalIndex(2), frame::TwipsInPixel(1800, fb));
    fenster_->close();
    fenster_.reset();
    const QStringList teile = m_.EinstellungLesen(stammdaten::FestbezugBreitenSchluessel).split(QLatin1Char(';'));
    ASSERT_GE(teile.size(), 7);
    EXPECT_EQ(teile[0].toInt(), 1200);
    EXPECT_EQ(teile[2].toInt(), 1800);
    EXPECT_TRUE(teile.back().isEmpty());   // every width followed by ";"
}

} // namespace

// What the pay-run window tells the clerk: the search dialog's fields of the run list, the euro
// notice of a client kept in DM, the help line of each list, option and number field, the wage-line
// columns that follow the pane, and every line of the check's result.
#include "../MandantFixture.h"

#include "abrechnung/AbrechnungsAblauf.h"
#include "abrechnung/fenster/AbrgMask.h"
#include "abrechnung/fenster/AbrgVerbuchen.h"
#include "abrechnung/fenster/Prfg.h"
#include "frame/Programm.h"
#include "frame/Listendefinition.h"
#include "frame/Rahmen.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/Datsuche.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/Panels.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "testhilfe/StillerRahmen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

using abrechnung::fenster::AbrgMask;
using abrechnungtest::geld;

namespace {

// The help line as the main window shows it.
class HilfeRahmen : public testhilfe::StillerRahmen {
public:
    QString zeile;
    // Stores each help text with every '&' removed, so accelerator markers in labels never reach
    // the compared text; the getter hands back the stored line.
    void hilfe(const QString& text) override { zeile = QString(text).remove(QLatin1Char('&')); }
    QString hilfe() const override { return zeile; }
};

// Delivers a FocusIn event synchronously through sendEvent, so the widget's focus handling sets
// the help line before the check, without moving the application's real keyboard focus.
void fokus(QWidget* w)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// Client in pay month 5 with euro on, one fund, one wage type and one active employee; the main
// frame is swapped for HilfeRahmen so help-line texts can be read back.
class AbrgMaskAnzeige : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        // Every test starts from default program options.
        frame::programm().opt = frame::Optionen{};
        m_.AbrMonat = 5;
        // One status character per month, twelve in all.
        m_.MonatsStatus = QString(12, QLatin1Char('N'));
        m_.EuroAktiv = true;
        // Fund 3 exists because employee 1 refers to it through "Krankenkassen-Nr" 3 below.
        kasse(3);
        lohnart(1, "L", true, 0, QStringLiteral("{Monatslohn}"));
        mitarbeiter(1, {{"Aktiv", true}, {"Eintrittsdatum", QDate(2020, 1, 1)}, {"Monatslohn", geld(3000)}, {"Steuerklasse", 1},
                        {"Krankenkassen-Nr", 3}, {"SV-Interner Schlüssel", QStringLiteral("111")}, {"Geburtsdatum", QDate(1980, 3, 15)}});
        // The previous frame is kept so TearDown can put it back after the window is gone.
        vorher_ = frame::rahmen();
        frame::setzeRahmen(&rahmen_);
    }
    void TearDown() override
    {
        // The window is destroyed before the previous frame returns, so it never outlives the
        // frame it was opened with.
        fenster_.reset();
        frame::setzeRahmen(vorher_);
        MandantFixture::TearDown();
    }
    AbrgMask& oeffnen()
    {
        fenster_ = std::make_unique<AbrgMask>(m_);
        fenster_->resize(1100, 700);
        fenster_->show();
        // Runs pending show and layout events, so sizes and widgets are settled before a test
        // reads them.
        QApplication::processEvents();
        return *fenster_;
    }
    AbrgMask& f() { return *fenster_; }

    HilfeRahmen rahmen_;
    frame::Rahmen* vorher_ = nullptr;
    std::unique_ptr<AbrgMask> fenster_;
};

TEST_F(AbrgMaskAnzeige, SucheBietetDieFelderDerLaufListe)
{
    oeffnen();
    QStringList felder;
    // The timer fires inside the modal dialog's event loop, because triggering "Suchen" blocks
    // until the dialog closes; it reads the field names of combo 3 and clicks button 0, and closes
    // any other modal widget so the test cannot hang.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<frame::datsuche*>(w)) {
            for (int i = 0; i < d->combo(3)->count(); ++i)
                felder << d->combo(3)->itemText(i);
            d->knopf(0)->click();
        } else if (w) {
            w->close();
        }
    });
    f().leiste()->knopf(QStringLiteral("Suchen"))->trigger();
    EXPECT_TRUE(felder.contains(QStringLiteral("PersonalNr"))) << felder.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(felder.contains(QStringLiteral("Auszahlungsbetrag"))) << felder.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(AbrgMaskAnzeige, EuroHinweisBeiDmMandantSchliesstDasFenster)
{
    // A client still kept in DM gets the euro notice on opening; the notice is answered with OK,
    // and the window then closes itself.
    m_.EuroAktiv = false;
    dialoge_.antworte(dialoge::vbOK);
    oeffnen();
    QApplication::processEvents();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Achtung! Euro-Umstellung ist notwendig!")));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("ZQ-Lohn Euro-Hinweis"));
    EXPECT_FALSE(f().isVisible());
}

TEST_F(AbrgMaskAnzeige, HilfezeileDerListenKnoepfeUndFelder)
{
    oeffnen();
    struct Fall {
        QWidget* feld;
        QString text;
    };
    // Option buttons 0–1 share the ordering text, 2–4 the print/delete text and 5–7 the new-runs
    // text.
    const QString reihenfolge = QStringLiteral("Reihenfolge auswählen");
    const QString drucken = QStringLiteral("Bearbeitungsmethode für Drucken/Löschen auswählen");
    const QString neu = QStringLiteral("Bearbeitungsmethode für Neue Abrechnungen auswählen");
    const std::vector<Fall> faelle = {
        {f().laufListe(), QStringLiteral("Blättern in den Abrechnungen Ändern<ENTER> Neu<F9>")},
        {f().mitarbeiterListe(), QStringLiteral("Blättern in den Mitarbeitern ohne Abrechnung Neue Abrechnung<F9>")},
        {f().modusKnopf(0), reihenfolge}, {f().modusKnopf(1), reihenfolge}, {f().modusKnopf(2), drucken},
        {f().modusKnopf(3), drucken},     {f().modusKnopf(4), drucken},     {f().modusKnopf(5), neu},
        {f().modusKnopf(6), neu},         {f().modusKnopf(7), neu},
        {f().monatsListe(), QStringLiteral("Abrechnungsmonat auswählen")},
        {f().findChild<QComboBox*>(QStringLiteral("Combo1")), QStringLiteral("Sortierfeld auswählen")},
        {f().findChild<QWidget*>(QStringLiteral("SV-Tage")), QStringLiteral("Eingabefeld SV-Tage")},
        {f().findChild<QWidget*>(QStringLiteral("Steuer-Tage")), QStringLiteral("Eingabefeld Steuer-Tage")},
        {f().findChild<QWidget*>(QStringLiteral("Urlaub genommen")), QStringLiteral("Eingabefeld Urlaub")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text.toStdString());
        ASSERT_NE(fall.feld, nullptr);
        // Clearing first means a text left by the previous widget cannot pass the check.
        rahmen_.zeile.clear();
        fokus(fall.feld);
        EXPECT_EQ(rahmen_.zeile, fall.text);
    }

    // The posting dialog's buttons and options.
    abrechnung::fenster::AbrgVerbuchen d(&f());
    const std::vector<Fall> verbuchen = {
        {d.findChild<QPushButton*>(QStringLiteral("OK")), QStringLiteral("Aktion durchführen")},
        {d.findChild<QPushButton*>(QStringLiteral("Abbruch")), QStringLiteral("Fenster schließen")},
        {d.option1(0), QStringLiteral("Welche Abrechnungen sollen bearbeitet werden?")},
        {d.option2(1), QStringLiteral("Welche Aktion soll durchgeführt werden?")},
    };
    for (const Fall& fall : verbuchen) {
        SCOPED_TRACE(fall.text.toStdString());
        ASSERT_NE(fall.feld, nullptr);
        rahmen_.zeile.clear();
        fokus(fall.feld);
        EXPECT_EQ(rahmen_.zeile, fall.text);
    }
}

TEST_F(AbrgMaskAnzeige, LohnzeilenspaltenFolgenDemBereich)
{
    // An empty stored width list makes the window derive the wage-line columns from the pane
    // width.
    m_.EinstellungSchreiben(QStringLiteral("LohnzeilenColBreite:"), QString());
    oeffnen();
    f().reiter()->setCurrentIndex(1);
    QApplication::processEvents();
    steuerelemente::Gitter* g = f().zeilenGitter();
    auto breite = [g](const char* name) { return g->columnWidth(g->modell()->spalteNachName(QString::fromUtf8(name))); };
    // One unit is the viewport width over 9 columns, or 11 when piecework is shown; e.g. a 990 px
    // viewport with 11 gives u = 90, so Text 225, Lohnart 90, Betrag 90, Menge 81.
    const double u = g->viewport()->width() / (m_.AkkordAusblenden ? 9.0 : 11.0);
    EXPECT_EQ(breite("Text"), static_cast<int>(2.5 * u));
    EXPECT_EQ(breite("Lohnart"), static_cast<int>(u));
    EXPECT_EQ(breite("Betrag"), static_cast<int>(u));
    EXPECT_EQ(breite("Menge"), static_cast<int>(0.9 * u));
    // Wider pane, wider columns.
    const int vorher = breite("Text");
    f().resize(1500, 700);
    QApplication::processEvents();
    EXPECT_GT(breite("Text"), vorher);
    // A width the user sets ends the scaling.
    g->horizontalHeader()->resizeSection(g->modell()->spalteNachName(QStringLiteral("Text")), 123);
    f().resize(1200, 700);
    QApplication::processEvents();
    EXPECT_EQ(breite("Text"), 123);
}

TEST_F(AbrgMaskAnzeige, LohnartenlisteNachIhrerListendefinition)
{
    // The wage types' list definition gives the drop-down of the wage lines its widths.
    frame::ListenDefinition* d = frame::ListenDefinitionVon(2);
    ASSERT_NE(d, nullptr);
    const frame::ListenDefinition vorher = *d;
    // Widths are in twips (1440 per inch) and are converted to pixels for the grid's screen by
    // TwipsInPixel.
    d->Spaltenbreiten = {1440, 2880};
    oeffnen();
    steuerelemente::Gitter* g = f().zeilenGitter();
    steuerelemente::DropDown* dd = g->modell()->spalte(g->modell()->spalteNachName(QStringLiteral("Lohnart"))).dropDown;
    ASSERT_NE(dd, nullptr);
    ASSERT_GE(dd->modell()->columnCount(), 2);
    EXPECT_EQ(dd->modell()->spalte(0).breite, frame::TwipsInPixel(1440, g));
    EXPECT_EQ(dd->modell()->spalte(1).breite, frame::TwipsInPixel(2880, g));
    // The window is destroyed before the definition is restored, so nothing still refers to the
    // altered widths.
    fenster_.reset();
    *d = vorher;
}

TEST_F(AbrgMaskAnzeige, PruefungZeigtAlleZeilen)
{
    // A run whose lines do not add up: the heading, then the line naming it.
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 1}, {"Brutto Gesamt", geld(100)},
                              {"Brutto LSt", geld(100)}, {"Verbucht", true}});
    abrechnung::fenster::Prfg p(m_);
    p.show();
    p.pruefenKnopf()->click();
    // Panel 1 lists the count of runs checked, then one line for each faulty run.
    const QString text = p.panel(1)->text();
    EXPECT_EQ(text, QStringLiteral("Einzelabrechnungen: 1\nAbrg für Personal-Nr: 1  Monat: 1    Status:  Fehler"));
    // The panel is tall enough for both lines and sits in a scroll area for longer results.
    EXPECT_GE(p.panel(1)->minimumHeight(), 2 * p.panel(1)->fontMetrics().lineSpacing());
    QWidget* w = p.panel(1)->parentWidget();
    // Walks up the parent chain to the nearest QScrollArea; it ends at null if there is none.
    while (w && !qobject_cast<QScrollArea*>(w))
        w = w->parentWidget();
    EXPECT_NE(w, nullptr);
}

// A run the pay run computed while the employee's fund had no rates (its additional rate and the
// levies counted 0): the check's third panel names it with employee, month and fund.
TEST_F(AbrgMaskAnzeige, PruefungNenntAbrechnungOhneBeitragssaetze)
{
    abrechnung::AbrechnungsAblauf ablauf(m_);
    ablauf.MonatWaehlen(5);
    // QList::value returns 0 for an empty list, so both "no run created" and a zero first entry
    // fail here.
    ASSERT_NE(ablauf.AbrechnungenErzeugen({1}).value(0), 0);
    abrechnung::fenster::Prfg p(m_);
    // Before a check runs, panel 3 shows only its heading.
    EXPECT_EQ(p.panel(3)->text(), QStringLiteral("Krankenkassen-Beitragssätze"));
    p.show();
    // Entry 4 of the period selector must be chosen for this run to fall inside the check.
    p.zeitraum()->setCurrentIndex(4);
    p.pruefenKnopf()->click();
    EXPECT_EQ(p.panel(1)->text(), QStringLiteral("Einzelabrechnungen: 1    Status:  OK"));
    EXPECT_EQ(p.panel(2)->text(), QStringLiteral("Lohnkonten-Verbuchung:     Status:  OK"));
    EXPECT_EQ(p.panel(3)->text(), QStringLiteral("Krankenkassen-Beitragssätze: 1    Status:  Fehler\n"
                                                 "Ohne gültige Beitragssätze der Krankenkasse gerechnet:\n"
                                                 "Abrg für Personal-Nr: 1 (Person 1)  Mai 2024  Krankenkasse: 3 (Kasse 3), Zusatzbeitrag als 0 %"));
    // Three result lines need at least three line spacings of height.
    EXPECT_GE(p.panel(3)->minimumHeight(), 3 * p.panel(3)->fontMetrics().lineSpacing());
    // Activating the period entry again, as a user pick would, clears the previous result from
    // panel 3.
    emit p.zeitraum()->activated(4);
    EXPECT_TRUE(p.panel(3)->text().isEmpty());
    // On failure, the texts of all dialogs shown are printed.
    EXPECT_TRUE(dialoge_.unerwartet().empty()) << dialoge_.texte().join(QLatin1Char('\n')).toStdString();
}

} // namespace

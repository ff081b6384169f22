// The pay-run window driven as a payroll clerk does: choose a month, create a run for an employee
// who entered mid-month, type wage lines, save, cancel, correct a closed month, create the runs of
// all employees, post with recalculation, print payslips; the check window; and the print tool.
#include "../MandantFixture.h"

#include "abrechnung/fenster/AbrgMask.h"
#include "abrechnung/fenster/AbrgVerbuchen.h"
#include "abrechnung/fenster/KorrekturModusAbfrage.h"
#include "abrechnung/fenster/Prfg.h"
#include "abschluss/fenster/ZQDTAExport.h"
#include "auswertungen/fenster/KKAbrg.h"
#include "auswertungen/fenster/LStAnm.h"
#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/fenster/Datsuche.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/Formhilfen.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/Delegat.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/Panels.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>

using abrechnung::fenster::AbrgMask;
using abrechnungtest::geld;
using basis::Currency;

namespace {

void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}

// Answers the next modal window once it is shown.
void imDialog(std::function<void(QWidget*)> f)
{
    QTimer::singleShot(0, [f] {
        QWidget* w = QApplication::activeModalWidget();
        if (w)
            f(w);
    });
}

// The entries of the next context menu shown (separators left out); the menu is closed unchosen.
void imMenue(QStringList* texte)
{
    QTimer::singleShot(0, [texte] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    *texte << a->text();
            m->close();
        }
    });
}

// A right click on w, as the mouse gives it.
void rechtsklick(QWidget* w)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &e);
}

struct PdfLeser : bericht::Oberflaeche {
    QStringList texte;
    void vorschau(const QString& pdf, const QString&) override
    {
        QPdfDocument d;
        if (d.load(pdf) != QPdfDocument::Error::None)
            return;
        QString t;
        for (int i = 0; i < d.pageCount(); ++i)
            t += d.getAllText(i).text() + QLatin1Char('\n');
        texte << t;
    }
};

class AbrgMaskTest : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        frame::programm().opt = frame::Optionen{};
        m_.AbrMonat = 5;
        m_.MonatsStatus = QString(12, QLatin1Char('N'));
        db().Execute(QStringLiteral("UPDATE Mandanten SET Suchname = 'Bäckerei Korn GmbH', [Adresse 1] = 'Bäckerei Korn GmbH'"));
        kasse(3);
        einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2024, 1, 1)}, {"Normal", 14.6f}, {"KVZusatzProzentAN", 1.7},
                                       {"Umlage 1", 1.6f}, {"Umlage 2", 0.44f}});
        lohnart(1, "L", true, 0, QStringLiteral("{Monatslohn}"));
        lohnart(2, "L", true, 0, QStringLiteral("15"));
        angestellter(1, QDate(2020, 1, 1), 3000);
        angestellter(2, QDate(2024, 5, 16), 2500);   // entered in the middle of May
    }
    void TearDown() override
    {
        fenster_.reset();
        druck::setzeDruckLLDialog({});
        bericht::setzeProgrammJob(nullptr);
        MandantFixture::TearDown();
    }

    void angestellter(int nr, const QDate& eintritt, double lohn)
    {
        mitarbeiter(nr, {{"Aktiv", true}, {"Eintrittsdatum", eintritt}, {"Monatslohn", geld(lohn)}, {"Steuerklasse", 1},
                         {"Krankenkassen-Nr", 3}, {"SV-Interner Schlüssel", QStringLiteral("111")},
                         {"Geburtsdatum", QDate(1980, 3, 15)}});
        einfuegen("Festbezug", {{"PersonalNr", nr}, {"Lohnart", 1}, {"Menge", 1.0}, {"Zeitraum", QString(12, QLatin1Char('J'))}});
    }

    AbrgMask& oeffnen()
    {
        fenster_ = std::make_unique<AbrgMask>(m_);
        fenster_->show();
        return *fenster_;
    }
    AbrgMask& f() { return *fenster_; }

    // The row of the employee in the list without a run, chosen as the clerk clicks it.
    void mitarbeiterWaehlen(int nr)
    {
        steuerelemente::Gitter* g = f().mitarbeiterListe();
        for (int i = 0; i < g->modell()->zeilenAnzahl(); ++i)
            if (g->modell()->wert(i, g->modell()->spalteNachName(QStringLiteral("Nr"))).toInt() == nr) {
                g->gehe(i, 0);
                g->selectRow(i);
                return;
            }
        FAIL() << "Mitarbeiter " << nr << " fehlt";
    }
    void laufWaehlen(int personalNr)
    {
        steuerelemente::Gitter* g = f().laufListe();
        const int sp = g->modell()->spalteNachName(QStringLiteral("PersonalNr"));
        for (int i = 0; i < g->modell()->zeilenAnzahl(); ++i)
            if (g->modell()->wert(i, sp).toInt() == personalNr) {
                g->gehe(i, 0);
                g->clearSelection();
                g->selectRow(i);
                return;
            }
        FAIL() << "Abrechnung " << personalNr << " fehlt";
    }

    // A cell of the wage-line grid typed as a user does: cell, F2, text, Enter.
    void eingeben(int zeile, const char* spalte, const QString& text)
    {
        steuerelemente::Gitter* g = f().zeilenGitter();
        ASSERT_TRUE(g->gehe(zeile, g->modell()->spalteNachName(QString::fromUtf8(spalte))));
        taste(g, Qt::Key_F2);
        QWidget* editor = g->delegat()->offenerEditor();
        ASSERT_NE(editor, nullptr);
        if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit())
            editor = box->lineEdit();
        if (auto* zeile = qobject_cast<QLineEdit*>(editor)) {
            zeile->selectAll();
            zeile->insert(text);
        }
        taste(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }

    QString anzeige(const char* name) { return f().anzeige(QString::fromUtf8(name))->text(); }
    QAction* knopf(const char* s) { return f().leiste()->knopf(QString::fromUtf8(s)); }
    long anzahl(const QString& sql, const dao::Parameter& p = {})
    {
        return db().OpenRecordset(sql, p, dao::dbOpenDynaset, dao::dbReadOnly).Fields(0).alsLong();
    }
    Currency kontoBrutto(int nr)
    {
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT [Gesamt-Brutto] FROM Lohnkonto WHERE PersonalNr = ? AND Jahr = 2024 AND Monat = 5"), dao::Parameter{nr},
            dao::dbOpenDynaset, dao::dbReadOnly);
        return rs.Eof() || rs.Fields(0).istNull() ? Currency() : rs.Fields(0).Value().value<Currency>();
    }

    std::unique_ptr<AbrgMask> fenster_;
};

TEST_F(AbrgMaskTest, MonatWaehlenZeigtLaeufeUndMitarbeiterOhneAbrechnung)
{
    oeffnen();
    EXPECT_EQ(f().windowTitle(), QStringLiteral("Abrechnung bearbeiten"));
    EXPECT_EQ(f().monatsListe()->currentText(), QStringLiteral("Mai"));
    EXPECT_EQ(f().laufTitel()->text(), QStringLiteral("Abrechnungen: Mai/2024  Suche: aus"));
    EXPECT_EQ(f().reiter()->tabText(0), QStringLiteral("&1-Monatsübersicht Mai/2024"));
    EXPECT_EQ(f().mitarbeiterListe()->modell()->zeilenAnzahl(), 2);
    EXPECT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 0);
    EXPECT_TRUE(knopf("Neu")->isEnabled());
    EXPECT_FALSE(knopf("Ändern")->isEnabled());

    // April: employee 2 had not entered yet. A locked month: no creation.
    m_.MonatsStatus[3] = QLatin1Char('S');
    f().monatWaehlen(4);
    EXPECT_EQ(f().mitarbeiterListe()->modell()->zeilenAnzahl(), 1);
    EXPECT_FALSE(knopf("Neu")->isEnabled());
    EXPECT_FALSE(f().modusKnopf(7)->isEnabled());
}

// Create a run for the mid-month entrant, type a wage line, see the totals follow, save.
TEST_F(AbrgMaskTest, NeueAbrechnungMitLohnzeileErfassenUndSpeichern)
{
    oeffnen();
    mitarbeiterWaehlen(2);
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    ASSERT_TRUE(f().ablauf().Bearbeitung());
    EXPECT_EQ(f().reiter()->currentIndex(), 1);
    EXPECT_EQ(f().modusText()->text(), QStringLiteral("Neueingabe"));
    EXPECT_EQ(knopf("Neu")->text(), QStringLiteral("Speichern<F9>"));
    EXPECT_EQ(knopf("Schließen")->text(), QStringLiteral("Abbruch<ESC>"));
    EXPECT_FALSE(knopf("Ändern")->isVisible());
    EXPECT_EQ(f().vonFeld()->text(), QStringLiteral("16.05.2024"));
    EXPECT_EQ(anzeige("Brutto Gesamt"), QStringLiteral("1.333,33"));
    const QString nettoVorher = anzeige("Netto");

    // A new line: wage type 2 from the drop-down, 12 hours at 15.
    eingeben(1, "Lohnart", QStringLiteral("2"));
    eingeben(1, "Menge", QStringLiteral("12"));
    steuerelemente::RecordsetModel* md = f().zeilenGitter()->modell();
    EXPECT_EQ(md->anzeigeText(1, md->spalteNachName(QStringLiteral("Text"))), QStringLiteral("Lohnart 2"));
    EXPECT_EQ(md->anzeigeText(1, md->spalteNachName(QStringLiteral("Betrag"))), QStringLiteral("180,00"));
    EXPECT_EQ(anzeige("Brutto Gesamt"), QStringLiteral("1.513,33"));
    EXPECT_NE(anzeige("Netto"), nettoVorher);
    EXPECT_EQ(anzeige("Brutto SV"), QStringLiteral("1.513,33"));

    taste(f().zeilenGitter(), Qt::Key_F9);
    EXPECT_FALSE(f().ablauf().Bearbeitung());
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 1);
    EXPECT_EQ(f().mitarbeiterListe()->modell()->zeilenAnzahl(), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM SVMeldeportal WHERE PersonalNr = 2 AND Monat = 5")), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE Verbucht = True")), 1);
    EXPECT_EQ(kontoBrutto(2), Currency::ausDouble(1513.33));
    EXPECT_EQ(knopf("Neu")->text(), QStringLiteral("Neu<F9>"));
}

TEST_F(AbrgMaskTest, AbbruchEinerNeuenUndEinerGeaendertenAbrechnung)
{
    oeffnen();
    // A new run cancelled with Esc: its row is gone, the overview is shown again.
    mitarbeiterWaehlen(1);
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    ASSERT_TRUE(f().ablauf().Bearbeitung());
    taste(f().zeilenGitter(), Qt::Key_Escape);
    EXPECT_FALSE(f().ablauf().Bearbeitung());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal")), 0);
    EXPECT_EQ(f().reiter()->currentIndex(), 0);

    // A saved run changed and cancelled: lines restored, posted again.
    mitarbeiterWaehlen(1);
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    taste(f().zeilenGitter(), Qt::Key_F9);
    db().Execute(QStringLiteral("DELETE FROM Lohnkonto"));
    laufWaehlen(1);
    taste(f().laufListe(), Qt::Key_Return);
    ASSERT_TRUE(f().ablauf().Bearbeitung());
    EXPECT_EQ(f().modusText()->text(), QStringLiteral("Ändern"));
    eingeben(0, "Menge", QStringLiteral("2"));
    EXPECT_EQ(anzeige("Brutto Gesamt"), QStringLiteral("6.000,00"));
    taste(f().zeilenGitter(), Qt::Key_Escape);
    EXPECT_FALSE(f().ablauf().Bearbeitung());
    EXPECT_EQ(anzeige("Brutto Gesamt"), QStringLiteral("3.000,00"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen WHERE Menge = 1")), 1);
    EXPECT_EQ(kontoBrutto(1), Currency::ausDouble(3000));
}

// Runs of a closed month: correction as change (long end message) and as deletion (reversal).
TEST_F(AbrgMaskTest, KorrekturModusAlsAenderungUndAlsLoeschung)
{
    oeffnen();
    f().modusKnopf(7)->click();
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    ASSERT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 2);
    m_.MonatsStatus[4] = QLatin1Char('J');
    f().monatWaehlen(5);
    EXPECT_FALSE(knopf("Ändern")->isEnabled());

    // Two runs selected: only the single mode.
    f().modusKnopf(4)->click();
    dialoge_.antworte(dialoge::vbOK);
    taste(f().laufListe(), Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Der Korrektur-Modus ist nur im Einzel-Modus aufrufbar.")});
    dialoge_.leeren();
    f().modusKnopf(2)->click();

    laufWaehlen(1);
    imDialog([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("OK"))->click(); });
    taste(f().laufListe(), Qt::Key_K, Qt::AltModifier);
    ASSERT_TRUE(f().ablauf().Bearbeitung());
    EXPECT_EQ(f().windowTitle(), QStringLiteral("Abrechnung bearbeiten Korrektur-Modus"));
    eingeben(0, "Menge", QStringLiteral("2"));
    dialoge_.antworte(dialoge::vbOK);
    taste(f().zeilenGitter(), Qt::Key_F9);
    ASSERT_EQ(dialoge_.texte().size(), 1u);
    EXPECT_EQ(dialoge_.texte()[0],
              QStringLiteral("Der Korrektur-Modus wird jetzt wieder ausgeschaltet!\r\rBei einer Änderung von Werten sollte eine "
                             "berichtigte Lohnsteueranmeldung\rund ein berichtigter Krankenkassen-Beitragsnachweis ausgedruckt werden."));
    EXPECT_EQ(f().windowTitle(), QStringLiteral("Abrechnung bearbeiten"));
    EXPECT_EQ(kontoBrutto(1), Currency::ausDouble(6000));

    dialoge_.leeren();
    laufWaehlen(2);
    imDialog([](QWidget* w) {
        auto* d = qobject_cast<abrechnung::fenster::KorrekturModusAbfrage*>(w);
        d->alsLoeschung()->setChecked(true);
        w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    dialoge_.antworte(dialoge::vbJa);
    taste(f().laufListe(), Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(dialoge_.texte().size(), 1u);
    EXPECT_EQ(dialoge_.texte()[0], QStringLiteral("Möchten Sie diese Abrechnung(en) wirklich löschen?"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE PersonalNr = 2")), 0);
    EXPECT_EQ(kontoBrutto(2), Currency());
    EXPECT_FALSE(knopf("Löschen")->isEnabled());
}

// "Alle": the runs of every employee without a run; then posting with recalculation.
TEST_F(AbrgMaskTest, AlleErstellenUndMitNeuberechnungVerbuchen)
{
    oeffnen();
    f().modusKnopf(7)->click();
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    EXPECT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 2);
    EXPECT_EQ(f().mitarbeiterListe()->modell()->zeilenAnzahl(), 0);
    EXPECT_FALSE(knopf("Neu")->isEnabled());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE Verbucht = True")), 2);

    // The salary changes; the posting dialog recalculates all marked runs.
    db().Execute(QStringLiteral("UPDATE Lohnzeilen SET Faktor = 3300, Betrag = 3300 WHERE Faktor = 3000"));
    f().modusKnopf(4)->click();
    imDialog([](QWidget* w) {
        auto* d = qobject_cast<abrechnung::fenster::AbrgVerbuchen*>(w);
        EXPECT_FALSE(d->option1(0)->isEnabled()) << "two runs marked";
        d->option2(1)->setChecked(true);
        w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    taste(f().laufListe(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(kontoBrutto(1), Currency::ausDouble(3300));
    EXPECT_TRUE(dialoge_.gezeigt().empty());

    // The check of the year finds runs and accounts in agreement; another period clears it.
    abrechnung::fenster::Prfg p(m_);
    EXPECT_EQ(p.panel(0)->text(), QStringLiteral("Geprüft wird das aktuelle Abrechnungsjahr:  2024"));
    EXPECT_EQ(p.zeitraum()->currentText(), QStringLiteral("Jahr"));
    p.pruefenKnopf()->click();
    EXPECT_EQ(p.panel(1)->text(), QStringLiteral("Einzelabrechnungen: 2    Status:  OK"));
    EXPECT_EQ(p.panel(2)->text(), QStringLiteral("Lohnkonten-Verbuchung:     Status:  OK"));
    p.zeitraum()->setCurrentIndex(4);
    emit p.zeitraum()->activated(4);
    EXPECT_TRUE(p.panel(1)->text().isEmpty());
    EXPECT_TRUE(p.panel(2)->text().isEmpty());
}

// The fund statement and the wage tax return open beside the pay-run window show the month as a
// window opened afresh shows it, after runs are created, posted with recalculation and deleted there.
TEST_F(AbrgMaskTest, OffeneAuswertungenFolgenDenAbrechnungen)
{
    auto kkWerte = [](auswertungen::fenster::KKAbrg& k) {
        QStringList t;
        for (int i = 0; i < auswertungen::Zeilenzahl; ++i)
            t << k.zeile(i)->text();
        return t;
    };
    auto lstaWerte = [](auswertungen::fenster::LStAnm& l) {
        QStringList t;
        for (int i = 0; i < 8; ++i)
            t << l.feld(i)->text();
        return t;
    };
    auto frischKK = [&] {
        auswertungen::fenster::KKAbrg k(m_);
        k.show();
        return kkWerte(k);
    };
    auto frischLStA = [&] {
        auswertungen::fenster::LStAnm l(m_);
        l.show();
        return lstaWerte(l);
    };
    oeffnen();
    auswertungen::fenster::KKAbrg kk(m_);
    kk.show();
    auswertungen::fenster::LStAnm lsta(m_);
    lsta.show();
    const QStringList kkLeer = kkWerte(kk);
    const QStringList lstaLeer = lstaWerte(lsta);

    f().modusKnopf(7)->click();
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    ASSERT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 2);
    EXPECT_NE(kkWerte(kk), kkLeer);
    EXPECT_EQ(kkWerte(kk), frischKK());
    EXPECT_NE(lstaWerte(lsta), lstaLeer);
    EXPECT_EQ(lstaWerte(lsta), frischLStA());

    db().Execute(QStringLiteral("UPDATE Lohnzeilen SET Faktor = 3300, Betrag = 3300 WHERE Faktor = 3000"));
    const QStringList kkVorher = kkWerte(kk);
    f().modusKnopf(4)->click();
    imDialog([](QWidget* w) {
        qobject_cast<abrechnung::fenster::AbrgVerbuchen*>(w)->option2(1)->setChecked(true);
        w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    taste(f().laufListe(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(kkWerte(kk), kkVorher);
    EXPECT_EQ(kkWerte(kk), frischKK());
    EXPECT_EQ(lstaWerte(lsta), frischLStA());

    f().modusKnopf(2)->click();
    laufWaehlen(2);
    dialoge_.antworte(dialoge::vbJa);
    knopf("Löschen")->trigger();
    ASSERT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE PersonalNr = 2")), 0);
    EXPECT_EQ(kkWerte(kk), frischKK());
    EXPECT_EQ(lstaWerte(lsta), frischLStA());
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

// "Jahr + 1" into 2025, for which the program holds no wage-tax rules, then "Neu" (F9) and again F9,
// which saves a run in edit, and the runs of all employees: each command says once which years can
// be paid; no run of 2025 is computed, stored or posted.
TEST_F(AbrgMaskTest, NachJahreswechselOhneLohnsteuerregelnEntstehtKeineAbrechnung)
{
    {
        abschluss::fenster::JahresWechsel w(m_);
        w.show();
        dialoge_.antworte(dialoge::vbOK);   // the warning after 2024 stays
        w.vorKnopf()->click();
        w.schliessenKnopf()->click();
    }
    ASSERT_EQ(m_.AbrJahr, 2025);
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(QStringLiteral("Achtung!\rIm Programm sind die jahresabhängigen")));
    m_.umgebung().JahresParameterSetzen(m_, true);   // as the main window does after the dialog
    dialoge_.leeren();

    const QString meldung = QStringLiteral(
        "Im Programm sind die Lohnsteuertabellen nur\rfür die Jahre 1996 bis 2024 hinterlegt!\r\r"
        "Für die Jahre 2025 und höher werden bei Verfügbarkeit\rbzw. Bekanntgabe durch den Gesetzgeber durch uns\r"
        "Anpassungen vorgenommen, die in einem Update\rverfügbar sein werden.");
    oeffnen();
    EXPECT_EQ(f().monatsListe()->currentText(), QStringLiteral("Januar"));
    mitarbeiterWaehlen(1);
    ASSERT_TRUE(knopf("Neu")->isEnabled());
    for (int i = 0; i < 2; ++i) {
        dialoge_.antworte(dialoge::vbOK);
        taste(f().mitarbeiterListe(), Qt::Key_F9);
        EXPECT_FALSE(f().ablauf().Bearbeitung());
    }
    f().modusKnopf(7)->click();
    dialoge_.antworte(dialoge::vbOK);
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    EXPECT_EQ(dialoge_.texte(), (QStringList{meldung, meldung, meldung}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE Abrechnungsjahr = 2025")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto WHERE Jahr = 2025")), 0);
    EXPECT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 0);
    EXPECT_EQ(f().mitarbeiterListe()->modell()->zeilenAnzahl(), 2);
}

// A database that fails in the middle of a command: the command ends with the database's message,
// the window stays and the next command works.
TEST_F(AbrgMaskTest, DatenbankfehlerBeendetNurDenBefehl)
{
    oeffnen();
    f().modusKnopf(7)->click();
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    f().modusKnopf(5)->click();
    laufWaehlen(1);
    db().Execute(QStringLiteral("ALTER TABLE Lohnzeilen RENAME TO LohnzeilenWeg"));
    dialoge_.antworte(dialoge::vbOK);
    taste(f().laufListe(), Qt::Key_Return);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    const QString text = dialoge_.gezeigt()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Der Befehl konnte nicht ausgeführt werden!\r\rNr: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\rBeschreibung: "))) << text.toStdString();
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Abrechnung bearbeiten"));
    EXPECT_FALSE(f().ablauf().Bearbeitung());
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(m_.Arbeitsbereich().TransaktionsTiefe(), 0);

    dialoge_.leeren();
    db().Execute(QStringLiteral("ALTER TABLE LohnzeilenWeg RENAME TO Lohnzeilen"));
    laufWaehlen(1);
    taste(f().laufListe(), Qt::Key_Return);
    EXPECT_TRUE(f().ablauf().Bearbeitung());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(AbrgMaskTest, LohnabrechnungDruckenZeigtDenNettobetrag)
{
    oeffnen();
    f().modusKnopf(7)->click();
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    druck::kontext() = druck::DruckKontext{};
    druck::kontext().ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
    druck::setzeDruckLLDialog([](druck::DruckLL& d) {
        d.abbruch = false;
        d.knopf = 1;
        d.ziel = 0;
        for (size_t i = 0; i < d.eintraege.size(); ++i)
            if (d.eintraege[i].datei.compare(QStringLiteral("Abrechnung.LST"), Qt::CaseInsensitive) == 0)
                d.ausgewaehlt = static_cast<int>(i);
    });
    PdfLeser leser;
    bericht::Job job;
    job.setzeOberflaeche(&leser);
    bericht::setzeProgrammJob(&job);
    laufWaehlen(1);
    const QString netto = f().anzeige(QStringLiteral("Netto"))->text();
    taste(f().laufListe(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(leser.texte.size(), 1);
    EXPECT_TRUE(leser.texte[0].contains(netto)) << netto.toStdString() << "\n" << leser.texte[0].toStdString();
    EXPECT_TRUE(leser.texte[0].contains(QStringLiteral("Person 1")));
    EXPECT_FALSE(leser.texte[0].contains(QStringLiteral("Person 2")));
}

// F5 in the list of employees without a run: the chosen employee becomes current and selected;
// cancelled, the selection stays.
TEST_F(AbrgMaskTest, SuchlisteWaehltMitarbeiterFuerNeueAbrechnung)
{
    oeffnen();
    mitarbeiterWaehlen(1);
    QApplication::setActiveWindow(&f());
    f().mitarbeiterListe()->setFocus();
    imDialog([](QWidget* w) {
        auto* d = qobject_cast<frame::SuchlisteMaske*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Mitarbeiter suchen für neue Abrechnung"));
        d->gitter()->gehe(1, 0);
        taste(d->gitter(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    });
    taste(f().mitarbeiterListe(), Qt::Key_F5);
    EXPECT_EQ(f().mitarbeiterListe()->aktuelleZeile(), 1);
    EXPECT_EQ(f().mitarbeiterListe()->markierteZeilen(), QList<int>{1});
}

// The view-mode context menu in a closed month: the commands that change runs are disabled, the
// search entries are not; switching the search off keeps the caption ending "aus".
TEST_F(AbrgMaskTest, KontextmenueImAbgeschlossenenMonat)
{
    m_.MonatsStatus[4] = QLatin1Char('J');
    oeffnen();
    QList<bool> aktiv;
    const QStringList texte = f().kontextMenueEintraege(&aktiv);
    ASSERT_EQ(texte.size(), 9);
    EXPECT_EQ(texte[6], QStringLiteral("Abrechnung löschen"));
    EXPECT_EQ(aktiv, (QList<bool>{false, false, true, true, true, true, false, false, false}));
    f().kontextMenueWahl(5);
    EXPECT_EQ(f().laufTitel()->text(), QStringLiteral("Abrechnungen: Mai/2024  Suche: aus"));
}

// Column widths changed by the user are stored at closing and applied at the next opening.
TEST_F(AbrgMaskTest, LohnzeilenbreitenWerdenGespeichert)
{
    oeffnen();
    steuerelemente::Gitter* g = f().zeilenGitter();
    const int text = g->modell()->spalteNachName(QStringLiteral("Text"));
    g->horizontalHeader()->resizeSection(text, 301);
    f().close();
    EXPECT_FALSE(m_.EinstellungLesen(QStringLiteral("LohnzeilenColBreite:")).isEmpty());
    oeffnen();
    EXPECT_NEAR(f().zeilenGitter()->columnWidth(text), 301, 1);
}

// Shift+F2 opens the calculator; its value can be taken over into a field of the run and into the
// wage-line grid, not into the month list. The focus comes back to where it was.
TEST_F(AbrgMaskTest, RechnerUebernimmtInGebundeneFelder)
{
    oeffnen();
    QApplication::setActiveWindow(&f());
    struct Fall {
        const char* name;
        bool bearbeitung;
        std::function<QWidget*()> feld;
        bool uebernahme;
    };
    const Fall faelle[] = {
        {"Monatsliste", false, [this] { return static_cast<QWidget*>(f().monatsListe()); }, false},
        {"Urlaub", true, [this] { return static_cast<QWidget*>(f().findChild<QLineEdit*>(QStringLiteral("Urlaub genommen"))); }, true},
        {"Lohnzeilen", true, [this] { return static_cast<QWidget*>(f().zeilenGitter()); }, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.bearbeitung && !f().ablauf().Bearbeitung()) {
            mitarbeiterWaehlen(1);
            taste(f().mitarbeiterListe(), Qt::Key_F9);
            ASSERT_TRUE(f().ablauf().Bearbeitung());
        }
        QWidget* w = fall.feld();
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(&f());
        w->setFocus();
        bool gesehen = false;
        bool uebernahme = false;
        imDialog([&](QWidget* d) {
            auto* r = qobject_cast<frame::Rechner*>(d);
            ASSERT_NE(r, nullptr);
            gesehen = true;
            uebernahme = r->uebernehmenKnopf()->isEnabled();
            r->abbruchKnopf()->click();
        });
        taste(w, Qt::Key_F2, Qt::ShiftModifier);
        EXPECT_TRUE(gesehen);
        EXPECT_EQ(uebernahme, fall.uebernahme);
        EXPECT_EQ(f().focusWidget(), w);
    }

    // The value typed into the holiday field: 5/2 gives 2,50, the field keeps one decimal.
    auto* urlaub = f().findChild<steuerelemente::RealEingabe*>(QStringLiteral("Urlaub genommen"));
    QApplication::setActiveWindow(&f());
    urlaub->setFocus();
    urlaub->clear();
    imDialog([](QWidget* d) {
        auto* r = static_cast<frame::Rechner*>(d);
        r->ausdruck()->setFocus();
        for (QChar c : QStringLiteral("5/2"))
            taste(r->ausdruck(), 0, Qt::NoModifier, QString(c));
        EXPECT_EQ(r->wert()->text(), QStringLiteral("2,50"));
        r->uebernehmenKnopf()->click();
    });
    taste(urlaub, Qt::Key_F2, Qt::ShiftModifier);
    QApplication::setActiveWindow(&f());   // as the window manager gives the window back
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), urlaub);
    EXPECT_DOUBLE_EQ(urlaub->wert().toDouble(), 2.5);

    // F2 alone opens nothing.
    bool geoeffnet = false;
    imDialog([&](QWidget* d) {
        geoeffnet = true;
        static_cast<QDialog*>(d)->reject();
    });
    taste(urlaub, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(geoeffnet);
}

// F4 in a period date field: the date picker titled with the field, its date into the field, and on
// leaving the SV days follow; cancelled, the field keeps its date.
TEST_F(AbrgMaskTest, DatumKalenderInDenPeriodenfeldern)
{
    oeffnen();
    QApplication::setActiveWindow(&f());
    mitarbeiterWaehlen(1);
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    ASSERT_TRUE(f().ablauf().Bearbeitung());
    steuerelemente::DatumEingabe* von = f().vonFeld();
    von->setFocus();

    imDialog([](QWidget* w) {
        auto* k = qobject_cast<frame::DatumKalender*>(w);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->windowTitle(), QStringLiteral("Datumseingabe - Von"));
        EXPECT_EQ(k->kalender()->selectedDate(), QDate(2024, 5, 1));
        k->kalender()->setSelectedDate(QDate(2024, 5, 20));
        k->abbruchKnopf()->click();
    });
    taste(von, Qt::Key_F4);
    EXPECT_EQ(von->text(), QStringLiteral("01.05.2024"));
    EXPECT_EQ(f().focusWidget(), von);
    QApplication::setActiveWindow(&f());   // as the window manager gives the window back

    imDialog([](QWidget* w) {
        auto* k = static_cast<frame::DatumKalender*>(w);
        k->kalender()->setSelectedDate(QDate(2024, 5, 15));
        k->okKnopf()->click();
    });
    taste(von, Qt::Key_F4);
    EXPECT_EQ(von->text(), QStringLiteral("15.05.2024"));
    EXPECT_EQ(f().focusWidget(), von);
    QApplication::setActiveWindow(&f());
    f().bisFeld()->setFocus();
    EXPECT_EQ(f().findChild<QLineEdit*>(QStringLiteral("SV-Tage"))->text(), QStringLiteral("17"));

    // The Bis field's picker carries its own name.
    QString titel;
    imDialog([&](QWidget* w) {
        titel = w->windowTitle();
        static_cast<frame::DatumKalender*>(w)->abbruchKnopf()->click();
    });
    taste(f().bisFeld(), Qt::Key_F4);
    EXPECT_EQ(titel, QStringLiteral("Datumseingabe - Bis"));
}

// The run list's column widths and the left pane's width live in list definition 6 and are applied
// at the next opening; a stored pane width outside a fifth to four fifths (bounds excluded) gives half.
TEST_F(AbrgMaskTest, BreitenDerLaufListeUndDesLinkenBereichs)
{
    frame::ListenDefinition* d = frame::ListenDefinitionVon(6);
    ASSERT_NE(d, nullptr);
    const frame::ListenDefinition vorher = *d;
    oeffnen();
    QApplication::processEvents();
    ASSERT_GT(f().laufListe()->modell()->columnCount(), 1);
    f().laufListe()->horizontalHeader()->resizeSection(1, 140);
    EXPECT_EQ(d->Spaltenbreiten.at(1), static_cast<std::int16_t>(frame::PixelInTwips(140, f().laufListe())));

    // The splitter moved by the mouse: the new width of the left side is stored.
    QSplitter* t = f().teiler();
    const int ganz = t->width();
    QWidget* griff = t->handle(1);
    const QPoint start = griff->rect().center();
    auto maus = [griff](QEvent::Type art, const QPoint& p, Qt::MouseButtons knoepfe) {
        QMouseEvent e(art, p, griff->mapToGlobal(p), Qt::LeftButton, knoepfe, Qt::NoModifier);
        QApplication::sendEvent(griff, &e);
    };
    maus(QEvent::MouseButtonPress, start, Qt::LeftButton);
    maus(QEvent::MouseMove, start - QPoint(ganz / 5, 0), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, start - QPoint(ganz / 5, 0), Qt::NoButton);
    const int links = t->sizes().at(0);
    EXPECT_NEAR(d->SuchlistenBreite, frame::PixelInTwips(links, t), 1);
    const float w = static_cast<float>(frame::PixelInTwips(ganz, t));
    f().close();

    oeffnen();
    QApplication::processEvents();
    EXPECT_EQ(f().laufListe()->columnWidth(1), 140);
    EXPECT_EQ(f().teiler()->sizes().at(0), links);

    struct Fall {
        float anteil;
        bool gespeichert;
    };
    for (const Fall fall : {Fall{0, false}, Fall{0.2f, false}, Fall{0.6f, true}, Fall{0.8f, false}}) {
        SCOPED_TRACE(fall.anteil);
        d->SuchlistenBreite = fall.anteil * w;
        fenster_.reset();
        oeffnen();
        QApplication::processEvents();
        const int erwartet = fall.gespeichert ? frame::TwipsInPixel(d->SuchlistenBreite, f().teiler()) : ganz / 2;
        EXPECT_EQ(f().teiler()->sizes().at(0), erwartet);
    }
    fenster_.reset();
    *d = vorher;
}

// A right click on the panes, the tab strip and the toolbar opens the window's menu; the run list
// has its own list menu (list definition 6), the employee list that of list 1.
TEST_F(AbrgMaskTest, KontextmenueAufDenBereichen)
{
    oeffnen();
    const QStringList ansicht = {QStringLiteral("Drucken"),
                                 QStringLiteral("Verbuchen"),
                                 QStringLiteral("Suchmenü aufrufen"),
                                 QStringLiteral("Suche ausschalten"),
                                 QStringLiteral("Abrechnung löschen"),
                                 QStringLiteral("Neue Abrechnung erstellen"),
                                 QStringLiteral("Abrechnung ändern")};
    QGroupBox* monat = nullptr;
    for (QGroupBox* g : f().findChildren<QGroupBox*>())
        if (g->title() == QStringLiteral("Abrechnungsmonat"))
            monat = g;
    ASSERT_NE(monat, nullptr);
    for (QWidget* w : {static_cast<QWidget*>(monat), static_cast<QWidget*>(f().laufTitel()), static_cast<QWidget*>(f().reiter()->tabBar()),
                       static_cast<QWidget*>(f().leiste())}) {
        SCOPED_TRACE(w->metaObject()->className());
        QStringList texte;
        imMenue(&texte);
        rechtsklick(w);
        EXPECT_EQ(texte, ansicht);
    }

    // In edit mode the pane of the single run offers saving and cancelling.
    mitarbeiterWaehlen(1);
    taste(f().mitarbeiterListe(), Qt::Key_F9);
    ASSERT_TRUE(f().ablauf().Bearbeitung());
    QStringList texte;
    imMenue(&texte);
    rechtsklick(f().modusText());
    EXPECT_EQ(texte, (QStringList{QStringLiteral("Datensatz speichern"), QStringLiteral("Eingabe abbrechen ohne speichern"),
                                  QStringLiteral("Zurück")}));
    taste(f().zeilenGitter(), Qt::Key_Escape);
    ASSERT_FALSE(f().ablauf().Bearbeitung());

    QList<int> listen;
    frame::setzeListenMenueZeigen([&](QWidget*, const QStringList&, bool) {
        listen << 0;
        return 0;
    });
    rechtsklick(f().laufListe()->viewport());
    rechtsklick(f().mitarbeiterListe()->viewport());
    frame::setzeListenMenueZeigen({});
    EXPECT_EQ(listen.size(), 2);
}

// The program font reaches the window; the tab captions are a quarter larger.
TEST_F(AbrgMaskTest, ProgrammschriftUndGroessereReiter)
{
    steuerelemente::Fensterdienste* vorher = steuerelemente::setzeFensterdienste(nullptr);
    frame::FensterdiensteEinrichten();
    frame::programm().opt.VariableSchriften = true;
    frame::programm().ProgrammSchrift.groesse = 10;
    oeffnen();
    EXPECT_DOUBLE_EQ(f().reiter()->tabBar()->font().pointSizeF(), 12.5);
    EXPECT_DOUBLE_EQ(f().monatsListe()->font().pointSizeF(), 10);
    fenster_.reset();
    steuerelemente::setzeFensterdienste(vorher);
}

// The search of the run list reads only and only the window's month, within a time limit: a
// selection that closes the parentheses around it, a function that is not for reading, and a
// condition that would run for ever are refused with the search's message, and the list stays as
// it was. "Löschen" then deletes only what the list of the month shows.
TEST_F(AbrgMaskTest, SucheBleibtImMonatLiestNurUndIstZeitlichBegrenzt)
{
    oeffnen();
    f().ablauf().MonatWaehlen(4);
    f().ablauf().AbrechnungenErzeugen({1});
    f().monatWaehlen(5);
    f().ablauf().AbrechnungenErzeugen({1, 2});
    f().monatWaehlen(5);
    ASSERT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 2);
    dao::Database::LeseGrenzenSetzen(300, qint64(256) << 20);
    struct Fall {
        const char* bedingung;
        const char* beschreibung;
    } faelle[] = {
        {"1=1)) OR ((1=1", "Klammern"},
        {"fts3_tokenizer('simple') IS NOT NULL", "fts3_tokenizer"},
        {"(SELECT COUNT(*) FROM pragma_table_info('Lohnjournal')) > 0", "die Abfrage darf nur lesen"},
        {"EXISTS (WITH RECURSIVE z(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM z) SELECT n FROM z WHERE n < 0)", "WITH RECURSIVE"},
        {"(SELECT COUNT(*) FROM Lohnart a, Lohnart b, Lohnart c, Lohnart d, Lohnart e, Lohnart g, Lohnart h, Lohnart i, "
         "Lohnart j, Lohnart k, Lohnart l, Lohnart n, Lohnart o, Lohnart p, Lohnart q, Lohnart r, Lohnart s, Lohnart t, "
         "Lohnart u, Lohnart v, Lohnart w, Lohnart x, Lohnart y, Lohnart z, Lohnart aa, Lohnart ab, Lohnart ac, "
         "Lohnart ad, Lohnart ae, Lohnart af, Lohnart ag, Lohnart ah, Lohnart ai, Lohnart aj) > 0",
         "länger als 0,3 Sekunden"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.bedingung);
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        imDialog([&](QWidget* w) {
            auto* d = qobject_cast<frame::datsuche*>(w);
            ASSERT_NE(d, nullptr);
            d->tabs()->setCurrentIndex(2);
            d->bedingung()->setPlainText(QString::fromUtf8(fall.bedingung));
            d->knopf(1)->click();
        });
        QElapsedTimer uhr;
        uhr.start();
        knopf("Suchen")->trigger();
        EXPECT_LT(uhr.elapsed(), 5000);
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Übersetzen der Abfrage")));
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.contains(QString::fromUtf8(fall.beschreibung)))
            << dialoge_.gezeigt()[0].text.toStdString();
        EXPECT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 2);
        EXPECT_EQ(f().laufTitel()->text(), QStringLiteral("Abrechnungen: Mai/2024  Suche: aus"));
    }
    dao::Database::LeseGrenzenSetzen(3000, qint64(256) << 20);
    // A sound selection narrows the month's list.
    imDialog([](QWidget* w) {
        auto* d = qobject_cast<frame::datsuche*>(w);
        ASSERT_NE(d, nullptr);
        d->tabs()->setCurrentIndex(2);
        d->bedingung()->setPlainText(QStringLiteral("Lohnjournal.PersonalNr = 1 OR Lohnjournal.PersonalNr = 3"));
        d->knopf(1)->click();
    });
    knopf("Suchen")->trigger();
    EXPECT_EQ(f().laufListe()->modell()->zeilenAnzahl(), 1);
    EXPECT_EQ(f().laufTitel()->text(), QStringLiteral("Abrechnungen: Mai/2024  Suche: ein"));
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

// Closing the window while a day or holiday field has the focus and was changed: the field reports
// its end of editing while the window is taken apart, and must no longer reach the run (the sanitizer
// build sees the use of the destroyed sequence object).
TEST_F(AbrgMaskTest, SchliessenMitFokusInTagesfeldern)
{
    for (const char* name : {"SV-Tage", "Steuer-Tage", "Urlaub genommen"}) {
        SCOPED_TRACE(name);
        oeffnen();
        QApplication::setActiveWindow(&f());
        mitarbeiterWaehlen(1);
        taste(f().mitarbeiterListe(), Qt::Key_F9);
        ASSERT_TRUE(f().ablauf().Bearbeitung());
        QList<QLineEdit*> felder = f().findChildren<QLineEdit*>(QString::fromUtf8(name));
        ASSERT_FALSE(felder.isEmpty());
        QLineEdit* feld = felder.first();
        feld->setFocus();
        feld->selectAll();
        feld->insert(QStringLiteral("12"));
        EXPECT_TRUE(feld->isModified());
        fenster_.reset();
        // The run "Neu" stored stays (this program still runs); the next round starts without it.
        db().Execute(QStringLiteral("DELETE FROM Lohnjournal"));
        db().Execute(QStringLiteral("DELETE FROM Einstellungen WHERE Einstellung LIKE 'AbrechnungNeu:*'"));
    }
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

// The tool on a copy of the shipped template: the sample client is kept in euro, so March 2024 is
// computed and printed (a client in DM cannot take runs of 2024).
TEST_F(AbrgMaskTest, WerkzeugAufDerVorlageRechnetDenMaerz)
{
    const QString daten = ordner() + QStringLiteral("/vorlagenkopie");
    QDir().mkpath(daten);
    data::VorlageErzeugen(daten + QLatin1Char('/') + data::Mandant::DateiName(5), true);
    const QString pdf = ordner() + QStringLiteral("/maerz.pdf");
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lohnabrechnung_drucken"),
            {daten, QStringLiteral("5"), QStringLiteral("2024"), QStringLiteral("3"), pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("1 Abrechnungen, 1 Seiten"));
}

// The test tool on the fixture client: the runs of May created, posted and printed.
TEST_F(AbrgMaskTest, WerkzeugLohnabrechnungDrucken)
{
    m_.MandantSchliessen();
    const QString pdf = ordner() + QStringLiteral("/mai.pdf");
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lohnabrechnung_drucken"),
            {m_.DatenPfad, QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("5"), pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("2 Abrechnungen, 2 Seiten"));
    QPdfDocument d;
    ASSERT_EQ(d.load(pdf), QPdfDocument::Error::None);
    const QString seite1 = d.getAllText(0).text();
    EXPECT_TRUE(seite1.contains(QStringLiteral("Person 1")));
    EXPECT_TRUE(seite1.contains(QStringLiteral("3.000,00")));
    EXPECT_TRUE(d.getAllText(1).text().contains(QStringLiteral("1.333,33")));

    // An unknown client: a message and a non-zero exit.
    QProcess q;
    q.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lohnabrechnung_drucken"),
            {m_.DatenPfad, QStringLiteral("9"), QStringLiteral("2024"), QStringLiteral("5"), pdf});
    ASSERT_TRUE(q.waitForFinished(60000));
    EXPECT_NE(q.exitCode(), 0);
    bool ok = false;
    m_.MandantOeffnen(ok);
}

} // namespace

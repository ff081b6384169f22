// The notification window as the clerk uses it: the list of pending registrations sorted, printed
// selectively to the printer and updated; the single notification opened from the employee window,
// its reasons and special forms, the input rules and the keys.
#include "auswertungen/fenster/KKMeldewesen.h"
#include "druck/DruckFixture.h"
#include "frame/Listendefinition.h"
#include "frame/Rahmen.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/Rechner.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "plattform/steuerelemente/CodeCombo.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"
#include "stammdaten/fenster/PersonalFenster.h"
#include "testhilfe/StillerRahmen.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using auswertungen::fenster::KKMeldewesen;

void warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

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
        if (QWidget* w = QApplication::activeModalWidget())
            f(w);
    });
}

// The printer of the tests: a PDF file; unreachable, the print path reports it.
struct DateiDrucker : bericht::Oberflaeche {
    QString datei;
    bool erreichbar = true;
    std::unique_ptr<QPagedPaintDevice> drucker(const QString&, int, bool& kannKopien) override
    {
        kannKopien = false;
        if (!erreichbar)
            return nullptr;
        return std::make_unique<QPdfWriter>(datei);
    }
};

const QString Frage = QStringLiteral("Möchen Sie die Personaldaten aktualisieren?\r\r(Die Eigenschaften An- bzw. Abmeldung drucken werden "
                                     "dabei ausgeschaltet)");

// A recording frame: the employee window's command is kept, not opened.
using AufrufRahmen = testhilfe::StillerRahmen;

class KKMeldewesenTest : public drucktest::DruckFixture {
protected:
    void SetUp() override
    {
        DruckFixture::SetUp();
        frame::ListenZustand(m_, true);
        m_.EuroAktiv = true;
        // 1 (the fixture's Schäfer, fund 7, run of May), 2 and 3 pending registration, 4 without fund.
        db().Execute(QStringLiteral("UPDATE Personal SET Anmeldungdrucken = True, [SV-Schlüssel] = '111', Pflegeversicherung = 0, "
                                    "[Länderschlüssel] = '4', TätigkeitsschlüsselNeu = '123456789', Personengruppe = '101'"),
                     dao::dbFailOnError);
        db().Execute(QStringLiteral("UPDATE Lohnkonto SET [RVAV-Brutto] = ? WHERE PersonalNr = 1 AND Monat = 5"), {abrechnungtest::geld(1234.60)},
                     dao::dbFailOnError);
        mitarbeiter(2, {{"Suchname", QStringLiteral("Adler, Eva")}, {"Adresse 1", QStringLiteral("Eva Adler")}, {"Anmeldungdrucken", true},
                        {"Krankenkassen-Nr", 7}, {"Eintrittsdatum", QDate(2024, 3, 1)}, {"Personengruppe", QStringLiteral("101")}});
        mitarbeiter(3, {{"Suchname", QStringLiteral("Brandt, Uwe")}, {"Adresse 1", QStringLiteral("Uwe Brandt")}, {"Anmeldungdrucken", true},
                        {"Abmeldungdrucken", true}, {"Krankenkassen-Nr", 7}});
        mitarbeiter(4, {{"Suchname", QStringLiteral("Dorn, Kai")}, {"Personengruppe", QStringLiteral("101")},
                        {"Geburtsname", QStringLiteral("Lenz")}, {"Geburtsort", QStringLiteral("Bremen")},
                        {"Geburtsdatum", QDate(1990, 7, 4)}, {"Geschlecht", true}});
        drucker_.datei = ordner() + QStringLiteral("/drucker.pdf");
        pdf_ = drucker_.datei;
        job_.setzeOberflaeche(&drucker_);
        bericht::setzeProgrammJob(&job_);
        druck::setzeDruckLLDialog([this](druck::DruckLL& d) {
            arten_ << d.art;
            d.abbruch = wahlAbbrechen_;
            d.knopf = 1;
            d.ziel = 1;   // the printer
        });
    }
    void TearDown() override
    {
        f_.reset();
        druck::setzeDruckLLDialog({});
        bericht::setzeProgrammJob(nullptr);
        job_.setzeOberflaeche(nullptr);
        frame::setzeRahmen(nullptr);
        DruckFixture::TearDown();
    }

    KKMeldewesen& oeffnen(int anm, int abm, int jahr, const QVariant& nr)
    {
        f_.reset(new KKMeldewesen(m_));
        f_->PersonalNummer(anm, abm, jahr, nr);
        f_->show();
        warten();
        QApplication::setActiveWindow(f_.get());
        return *f_;
    }
    KKMeldewesen& f() { return *f_; }

    // The "Nr" of the list's rows, top to bottom.
    QStringList listenNr()
    {
        QStringList r;
        auto* mo = f().gitter()->modell();
        for (int z = 0; z < mo->zeilenAnzahl(); ++z)
            r << mo->data(mo->index(z, 0)).toString();
        return r;
    }
    QString marken()
    {
        QString s;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Anmeldungdrucken, Abmeldungdrucken FROM Personal ORDER BY Nr"));
        for (; !rs.Eof(); rs.MoveNext())
            s += QString(rs[0].Value().toBool() ? "A" : "-") + QString(rs[1].Value().toBool() ? "B " : "- ");
        return s.trimmed();
    }
    QString seitenText() { return seiten().join(QLatin1Char('\n')); }
    void drucken()
    {
        QFile::remove(drucker_.datei);
        f().leiste()->knopf(QStringLiteral("Drucken"))->trigger();
        warten();
    }
    void tippen(QWidget* w, const QString& text)
    {
        w->setFocus();
        for (QChar c : text)
            taste(w, 0, Qt::NoModifier, QString(c));
    }

    DateiDrucker drucker_;
    QStringList arten_;
    bool wahlAbbrechen_ = false;
    std::unique_ptr<KKMeldewesen> f_;
};

// The list of registrations: sorted by a column head, the marked rows printed to the printer, Yes
// switches off the marks of exactly those, and they leave the list.
TEST_F(KKMeldewesenTest, ListeDruckenUndAktualisieren)
{
    oeffnen(0, 0, 0, -1);
    EXPECT_FALSE(f().einzelModus());
    EXPECT_TRUE(f().karteien()->isTabEnabled(0));
    EXPECT_FALSE(f().karteien()->isTabEnabled(1));
    EXPECT_EQ(f().karteien()->currentIndex(), 0);
    EXPECT_EQ(f().grundListe()->currentText(), QStringLiteral("Anmeldung"));
    EXPECT_EQ(f().leiste()->knopf(QStringLiteral("Suchen"))->text(), QStringLiteral("Suchen <F3>"));
    EXPECT_EQ(listenNr(), (QStringList{"1", "2", "3"}));

    // The head of "Suchname" sorts by it, a second click turns the order; the definition keeps it.
    emit f().gitter()->kopfKlick(1);
    EXPECT_EQ(f().sortierfeld()->currentText(), QStringLiteral("Suchname"));
    EXPECT_EQ(listenNr(), (QStringList{"2", "3", "1"}));
    emit f().gitter()->kopfKlick(1);
    EXPECT_TRUE(f().option(1)->isChecked());
    EXPECT_EQ(listenNr(), (QStringList{"1", "3", "2"}));
    EXPECT_EQ(frame::ListenDefinitionVon(1)->Sortierfolge, QStringLiteral(" DESC"));
    emit f().gitter()->kopfKlick(1);
    EXPECT_EQ(listenNr(), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(frame::ListenDefinitionVon(1)->Sortierfeld, QStringLiteral("Suchname"));

    // Letters typed in the list look up the sort field; not while the selective print is on.
    f().gitter()->setFocus();
    taste(f().gitter(), Qt::Key_S, Qt::NoModifier, QStringLiteral("S"));
    EXPECT_EQ(f().gitter()->aktuelleZeile(), 2);
    f().selektivdruck()->click();
    taste(f().gitter(), Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    EXPECT_EQ(f().gitter()->aktuelleZeile(), 2);
    f().selektivdruck()->click();

    // A column's new width goes into the employee list definition.
    f().gitter()->horizontalHeader()->resizeSection(1, 210);
    EXPECT_EQ(frame::ListenDefinitionVon(1)->Spaltenbreiten.at(1),
              static_cast<std::int16_t>(std::lround(frame::PixelInTwips(210, f().gitter()))));

    // The deregistrations list the other mark.
    f().grundListe()->setCurrentIndex(1);
    emit f().grundListe()->activated(1);
    EXPECT_EQ(listenNr(), QStringList{"3"});
    f().grundListe()->setCurrentIndex(0);
    emit f().grundListe()->activated(0);

    // Selective print of Adler and Schäfer.
    f().selektivdruck()->click();
    f().gitter()->clearSelection();
    for (int z : {0, 2})
        f().gitter()->selectionModel()->select(f().gitter()->modell()->index(z, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialoge_.antworte(dialoge::vbJa);
    drucken();
    EXPECT_EQ(arten_, QStringList{"KKMeldeformular"});
    EXPECT_EQ(dialoge_.texte(), QStringList{Frage});
    EXPECT_TRUE(dialoge_.unerwartet().empty());
    const QStringList s = seiten();
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(s[0].contains(QStringLiteral("Eva Adler")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("Jörg Schäfer")));
    EXPECT_EQ(marken(), QStringLiteral("-- -- AB --"));
    EXPECT_EQ(listenNr(), QStringList{"3"});
}

// Nothing reached paper, or the update is switched off: no question, no mark changes.
TEST_F(KKMeldewesenTest, OhneGedrucktesFormularKeineAktualisierung)
{
    struct Fall {
        const char* name;
        bool druckerDa;
        bool aktualisieren;
    };
    for (const Fall& fall : {Fall{"Drucker nicht erreichbar", false, true}, Fall{"Nach Druck aktualisieren aus", true, false}}) {
        SCOPED_TRACE(fall.name);
        oeffnen(0, 0, 0, -1);
        drucker_.erreichbar = fall.druckerDa;
        if (f().nachDruckAktualisieren()->isChecked() != fall.aktualisieren)
            f().nachDruckAktualisieren()->click();
        dialoge_.leeren();
        if (!fall.druckerDa)
            dialoge_.antworte(dialoge::vbOK);   // the print path reports the missing printer
        drucken();
        EXPECT_FALSE(dialoge_.texte().contains(Frage));
        EXPECT_TRUE(dialoge_.unerwartet().empty());
        EXPECT_EQ(marken(), QStringLiteral("A- A- AB --"));
        EXPECT_EQ(listenNr(), (QStringList{"1", "2", "3"}));
    }
    // A cancelled report choice prints nothing.
    wahlAbbrechen_ = true;
    drucker_.erreichbar = true;
    drucken();
    EXPECT_FALSE(QFile::exists(drucker_.datei));
}

// Opened from the employee window for a pending deregistration: single mode, reason 30, the values
// from the pay run of May, the fund chosen; printed; then the special forms.
TEST_F(KKMeldewesenTest, EinzelmeldungAusDemPersonalfenster)
{
    db().Execute(QStringLiteral("UPDATE Personal SET Anmeldungdrucken = False, Abmeldungdrucken = True WHERE Nr = 1"), dao::dbFailOnError);
    kasse(8);
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 6}, {"Von", QDate(2024, 6, 1)},
                              {"Bis", QDate(2024, 6, 30)}, {"KrankenkassenNr", 8}});
    AufrufRahmen rahmen;
    frame::setzeRahmen(&rahmen);
    {
        stammdaten::fenster::PersonalFenster p(m_);
        p.show();
        warten();
        p.werkzeugleiste()->knopf(QStringLiteral("Meldewesen"))->trigger();
    }
    frame::setzeRahmen(nullptr);
    ASSERT_EQ(rahmen.aufrufe.size(), 1u);
    EXPECT_EQ(rahmen.aufrufe[0].name, QStringLiteral("KKMeldewesen"));
    f_.reset(auswertungen::fenster::KKMeldewesenErzeugen(m_, rahmen.aufrufe[0]));
    f_->show();
    warten();
    QApplication::setActiveWindow(f_.get());

    EXPECT_TRUE(f().einzelModus());
    EXPECT_FALSE(f().karteien()->isTabEnabled(0));
    EXPECT_EQ(f().karteien()->currentIndex(), 1);
    EXPECT_EQ(f().leiste()->knopf(QStringLiteral("Suchen"))->text(), QStringLiteral("Suchen<F5>"));
    EXPECT_EQ(f().abgabegrund()->currentText(), QStringLiteral("Abmeldung wegen Ende einer Beschäftigung"));
    EXPECT_EQ(f().grundSchluessel(), 30);
    // The reason list: 22 reasons with their key numbers beside them.
    auto* gruende = f().abgabegrund()->model();
    ASSERT_EQ(gruende->rowCount(), 22);
    EXPECT_EQ(gruende->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Schlüsselzahl"));
    EXPECT_EQ(gruende->index(21, 0).data().toString(), QStringLiteral("Entgeltmeldung zum rechtlichen Ende der Beschäftigung"));
    EXPECT_EQ(gruende->index(21, 1).data().toString(), QStringLiteral("72"));
    EXPECT_TRUE(f().option(6)->isChecked());
    EXPECT_FALSE(f().option(13)->isVisible());   // no immediate notification since 2003
    EXPECT_TRUE(f().option(8)->isChecked());

    // The fields from the employee row.
    EXPECT_EQ(f().personal()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f().anzeige(1)->text(), QStringLiteral("Schäfer, Jörg"));
    EXPECT_EQ(f().anzeige(2)->text(), QStringLiteral("12150380S123"));
    EXPECT_EQ(f().anzeige(0)->text(), QStringLiteral("12345678"));
    EXPECT_EQ(f().anzeige(3)->text(), QStringLiteral("101"));
    EXPECT_EQ(f().text(8)->text(), QStringLiteral("1111"));
    EXPECT_EQ(f().text(10)->text(), QStringLiteral("123456789"));
    EXPECT_EQ(f().text(9)->text(), QStringLiteral("400"));
    // The values of the run of May for the employee's fund.
    EXPECT_EQ(f().kassen()->currentText(), QStringLiteral("Kasse 7"));
    EXPECT_EQ(f().datum(0)->text(), QStringLiteral("01.05.2024"));
    EXPECT_EQ(f().datum(1)->text(), QStringLiteral("31.05.2024"));
    EXPECT_EQ(f().text(11)->text(), QStringLiteral("001235"));
    EXPECT_EQ(f().rentenEntgelt(), QStringLiteral("001235"));

    dialoge_.leeren();
    drucken();
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    QString t = seitenText();
    EXPECT_TRUE(t.contains(QStringLiteral("Kasse 7")));
    EXPECT_TRUE(t.contains(QStringLiteral("Jörg Schäfer")));
    EXPECT_TRUE(t.contains(QStringLiteral("001235")));
    EXPECT_TRUE(t.contains(QStringLiteral("31.05.2024")));

    // Another fund of the year's runs: its period, and its data on the form.
    ASSERT_EQ(f().kassen()->count(), 2);
    EXPECT_EQ(f().kassen()->itemText(1), QStringLiteral("Kasse 8"));
    f().kassen()->setCurrentIndex(1);
    emit f().kassen()->activated(1);
    EXPECT_EQ(f().datum(0)->text(), QStringLiteral("01.06.2024"));
    EXPECT_EQ(f().datum(1)->text(), QStringLiteral("30.06.2024"));
    drucken();
    t = seitenText();
    EXPECT_TRUE(t.contains(QStringLiteral("Kasse 8")));
    EXPECT_FALSE(t.contains(QStringLiteral("Kasse 7")));

    // The special forms set the reason: the check notification is a registration from 2003, the
    // others have none; a reason chosen again goes back to the normal form.
    f().option(12)->click();
    EXPECT_EQ(f().grundSchluessel(), 10);
    EXPECT_EQ(f().abgabegrund()->currentText(), QStringLiteral("Anmeldung wegen Beginn einer Beschäftigung"));
    f().option(14)->click();
    EXPECT_EQ(f().grundSchluessel(), 0);
    EXPECT_EQ(f().abgabegrund()->currentText(), QStringLiteral("Ohne normalen Abgabegrund"));
    // "Namensänderung" prints no dates, keys or gross.
    f().text(0)->setText(QStringLiteral("Vogel"));
    drucken();
    t = seitenText();
    EXPECT_TRUE(t.contains(QStringLiteral("Vogel")));
    EXPECT_FALSE(t.contains(QStringLiteral("001235")));
    EXPECT_FALSE(t.contains(QStringLiteral("01.05.2024")));
    EXPECT_FALSE(t.contains(QStringLiteral("1111")));

    const int dreissig = f().abgabegrund()->zeileVon(QStringLiteral("30"));
    f().abgabegrund()->setCurrentIndex(dreissig);
    emit f().abgabegrund()->activated(dreissig);
    EXPECT_TRUE(f().option(11)->isChecked());

    // Switching the determination off clears dates and gross, the pension base stays.
    f().kassen()->setCurrentIndex(0);
    emit f().kassen()->activated(0);
    ASSERT_EQ(f().rentenEntgelt(), QStringLiteral("001235"));
    f().option(5)->click();
    EXPECT_EQ(f().datum(0)->wert(), QVariant());
    EXPECT_EQ(f().text(11)->text(), QStringLiteral("000000"));
    EXPECT_EQ(f().rentenEntgelt(), QStringLiteral("001235"));
}

// What the clerk types: letters never reach key and amount fields, the gross becomes six digits,
// an impossible date is refused, a search without a choice changes nothing, and an employee without
// any fund gets the message with cleared values.
TEST_F(KKMeldewesenTest, EingabeRegeln)
{
    oeffnen(0, 1, 0, 1);
    for (int i : {3, 5, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(i);
        f().text(i)->clear();
        tippen(f().text(i), QStringLiteral("1a2-b"));
        EXPECT_EQ(f().text(i)->text(), QStringLiteral("12"));
    }
    f().text(11)->clear();
    tippen(f().text(11), QStringLiteral("1234.5"));
    f().text(10)->setFocus();
    EXPECT_EQ(f().text(11)->text(), QStringLiteral("001235"));
    f().text(0)->setFocus();
    tippen(f().text(0), QStringLiteral("Müller-Lüdenscheidt"));
    EXPECT_EQ(f().text(0)->text(), QStringLiteral("Müller-Lüdenscheidt"));

    // 31 February is no date: the message and the date before.
    f().datum(0)->selectAll();
    tippen(f().datum(0), QStringLiteral("31022024"));
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    f().text(10)->setFocus();
    EXPECT_EQ(dialoge_.texte(),
              QStringList{QStringLiteral("Sie haben kein gültiges Datum eingegeben!\rEingabefeld: Von\r\rDie Eingabe wird zurückgesetzt.")});
    EXPECT_EQ(f().datum(0)->text(), QStringLiteral("01.05.2024"));

    // The search list closed without a choice leaves the employee.
    imDialog([](QWidget* w) {
        auto* d = qobject_cast<frame::SuchlisteMaske*>(w);
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    taste(f().text(10), Qt::Key_F5);
    EXPECT_EQ(f().personal()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f().anzeige(1)->text(), QStringLiteral("Schäfer, Jörg"));

    // Choosing Dorn in the search list: no fund anywhere, the message, nothing of Schäfer's values.
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    imDialog([](QWidget* w) {
        auto* d = static_cast<frame::SuchlisteMaske*>(w);
        d->gitter()->gehe(3, 0);
        taste(d->gitter(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    });
    taste(f().text(10), Qt::Key_F5);
    EXPECT_EQ(f().personal()->currentText(), QStringLiteral("4"));
    EXPECT_EQ(dialoge_.texte(), QStringList{auswertungen::OhneKrankenkasseMeldung()});
    EXPECT_EQ(f().kassen()->count(), 0);
    EXPECT_EQ(f().datum(0)->wert(), QVariant());
    EXPECT_EQ(f().datum(1)->wert(), QVariant());
    EXPECT_EQ(f().text(11)->text(), QStringLiteral("000000"));
    EXPECT_EQ(f().rentenEntgelt(), QString());
    // Birth data of an employee without insurance number.
    EXPECT_EQ(f().text(4)->text(), QStringLiteral("Lenz"));
    EXPECT_EQ(f().text(2)->text(), QStringLiteral("Bremen"));
    EXPECT_EQ(f().datum(2)->text(), QStringLiteral("04.07.1990"));
    EXPECT_TRUE(f().option(9)->isChecked());

    // Another employee typed into the employee box.
    QApplication::setActiveWindow(&f());   // as the window manager gives the window back
    f().personal()->setFocus();
    f().personal()->setEditText(QStringLiteral("2"));
    f().text(10)->setFocus();
    EXPECT_EQ(f().anzeige(1)->text(), QStringLiteral("Adler, Eva"));
    // Entered in March without runs: Von is the entry date, no Bis, no gross.
    EXPECT_EQ(f().datum(0)->text(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(f().datum(1)->wert(), QVariant());
}

// The window's keys.
TEST_F(KKMeldewesenTest, Tasten)
{
    oeffnen(0, 0, 1, 1);
    EXPECT_EQ(f().grundSchluessel(), 50);

    // F4 in a date field: the date picker titled with the field; its date taken unless cancelled.
    f().datum(0)->setFocus();
    imDialog([](QWidget* w) {
        auto* k = qobject_cast<frame::DatumKalender*>(w);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->windowTitle(), QStringLiteral("Datumseingabe - Von"));
        k->kalender()->setSelectedDate(QDate(2024, 2, 15));
        k->okKnopf()->click();
    });
    taste(f().datum(0), Qt::Key_F4);
    EXPECT_EQ(f().datum(0)->text(), QStringLiteral("15.02.2024"));
    QApplication::setActiveWindow(&f());
    EXPECT_EQ(QApplication::focusWidget(), f().datum(0));

    // Shift+F2: the calculator that can take its value.
    QApplication::setActiveWindow(&f());
    bool rechner = false;
    imDialog([&](QWidget* w) {
        auto* r = qobject_cast<frame::Rechner*>(w);
        ASSERT_NE(r, nullptr);
        rechner = r->uebernehmenKnopf()->isEnabled();
        r->abbruchKnopf()->click();
    });
    taste(f().text(11), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_TRUE(rechner);

    // Ctrl+D: the report choice of the notification form (cancelled here).
    wahlAbbrechen_ = true;
    QApplication::setActiveWindow(&f());
    taste(f().text(11), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(arten_, QStringList{"KKMeldeformular"});

    // F3 or F5 open the search list in single mode.
    for (int k : {Qt::Key_F3, Qt::Key_F5}) {
        QString klasse;
        imDialog([&](QWidget* w) {
            klasse = QString::fromUtf8(w->metaObject()->className());
            static_cast<QDialog*>(w)->reject();
        });
        taste(f().text(11), k);
        EXPECT_EQ(klasse, QStringLiteral("frame::SuchlisteMaske"));
    }

    // Esc closes.
    QApplication::setActiveWindow(&f());
    taste(f().text(11), Qt::Key_Escape);
    warten();
    EXPECT_FALSE(f().isVisible());

    // In list mode Ctrl+R reads the list again, F3 opens the list search.
    oeffnen(0, 0, 0, -1);
    mitarbeiter(5, {{"Anmeldungdrucken", true}});
    EXPECT_EQ(listenNr(), (QStringList{"1", "2", "3"}));
    taste(f().gitter(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(listenNr(), (QStringList{"1", "2", "3", "5"}));
    QString klasse;
    imDialog([&](QWidget* w) {
        klasse = QString::fromUtf8(w->metaObject()->className());
        static_cast<QDialog*>(w)->reject();
    });
    taste(f().gitter(), Qt::Key_F3);
    EXPECT_EQ(klasse, QStringLiteral("frame::datsuche"));
    EXPECT_EQ(listenNr(), (QStringList{"1", "2", "3", "5"}));
}

// The help line of the controls that are no input fields.
TEST_F(KKMeldewesenTest, Hilfezeilen)
{
    AufrufRahmen rahmen;
    frame::setzeRahmen(&rahmen);
    oeffnen(0, 1, 0, 1);
    const std::pair<QWidget*, QString> faelle[] = {
        {f().kassen(), QStringLiteral("Krankenkasse für die Berechnung auswählen")},
        {f().option(6), QStringLiteral("Wertermittlung aus Lohndaten ein/ausschalten")},
        {f().option(8), QStringLiteral("Betrag in DM/Euro")},
        {f().option(14), QStringLiteral("Meldeform auswählen")},
        {f().abgabegrund(), QStringLiteral("Abgabegrund eingeben oder auswählen per F4")},
        {f().personal(), QStringLiteral("Auswahl der PersonalNr, Liste <F4> Suche <F5>")},
        {f().innereKarteien(), QStringLiteral("Karteiseite umschalten")},
    };
    for (const auto& [w, text] : faelle) {
        SCOPED_TRACE(text.toStdString());
        f().leiste()->setFocus();
        rahmen.hilfezeile.clear();
        w->setFocus();
        EXPECT_EQ(rahmen.hilfezeile, text);
    }
    f().close();
    EXPECT_EQ(rahmen.hilfezeile, QString());
    f_.reset();
    frame::setzeRahmen(nullptr);
}

} // namespace

// The month close window, the bookkeeping hand-over dialog, the booking accounts with the database
// dialog and the year change, driven as a clerk drives them.
#include "abschluss/AbschlussFixture.h"

#include "abschluss/BuchExport.h"
#include "abschluss/MonatsAbschluss.h"
#include "abschluss/ZahlungsExport.h"
#include "abschluss/fenster/FiBuKonten.h"
#include "abschluss/fenster/MonAbschluss.h"
#include "abschluss/fenster/ZQDTAExport.h"
#include "auswertungen/fenster/DruckAufnahme.h"
#include "frame/Monat.h"
#include "frame/Programm.h"
#include "frame/fenster/DatumKalender.h"
#include "frame/fenster/ExportDialog.h"
#include "testhilfe/StillerRahmen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QCalendarWidget>

using namespace abschlusstest;
using abschluss::fenster::MonAbschluss;

namespace {

// Fixture that opens the month-close window on March of the golden month with no month closed yet.
// TearDown resets the static hooks that tests install for dialogs, chart choice and the database
// dialog, because those hooks outlive any window.
class AbschlussFenster : public AbschlussFixture {
protected:
    void SetUp() override
    {
        AbschlussFixture::SetUp();
        m_.AbrMonat = 3;
        // Twelve blanks mean no month has a close status yet, so March is open for export and for
        // closing.
        m_.MonatsStatus = QString(12, QLatin1Char(' '));
        goldenerMonat();
    }
    void TearDown() override
    {
        MonAbschluss::setzeDialogZeigen({});
        abschluss::fenster::FiBuKonten::setzeChartWahl({});
        abschluss::fenster::FiBuKonten::setzeDatenbankZeigen({});
        AbschlussFixture::TearDown();
    }
    // Shows the window and processes pending events, so the month is loaded and the grid filled
    // before the test reads them.
    std::unique_ptr<MonAbschluss> fenster()
    {
        auto f = std::make_unique<MonAbschluss>(m_);
        f->show();
        QApplication::processEvents();
            return f;
    }
    // Reads a grid cell as its display text, which is German-formatted, for example '480,50'.
    static QString zelle(QTableView* g, int zeile, int spalte) { return g->model()->index(zeile, spalte).data().toString(); }
};

TEST_F(AbschlussFenster, ZeigtDenMonatUndExportiertAlsDatei)
{
    auto f = fenster();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Monatsabschluß / Buchungsliste"));
    EXPECT_EQ(f->titel()->text(), QStringLiteral("Abschluß-Monat: März - 2024"));
    EXPECT_EQ(f->monatsAuswahl()->currentText(), QStringLiteral("März"));
    EXPECT_EQ(f->status()->text(), QStringLiteral("Status: OK"));
    // Soll side: 480,50 + 10 + 15 + 25 + 10,40 + 3.500 + 150 = 4.190,90. The haben side 2.420 +
    // 811 + 337 + 25 + 10,40 + 587,50 gives the same sum, hence status OK.
    EXPECT_EQ(f->sollFeld()->text(), QStringLiteral("4.190,90"));
    EXPECT_EQ(f->habenFeld()->text(), QStringLiteral("4.190,90"));
    ASSERT_EQ(f->gitter()->model()->rowCount(), 13);
    EXPECT_EQ(zelle(f->gitter(), 1, 0), QStringLiteral("4130"));
    EXPECT_EQ(zelle(f->gitter(), 1, 1), QStringLiteral("480,50"));
    EXPECT_EQ(zelle(f->gitter(), 1, 4), QStringLiteral("1"));
    // Cost centre 0 is shown as an empty cell, although the text export writes it as 0.
    EXPECT_EQ(zelle(f->gitter(), 0, 4), QString());
    // Without a ZQBuchDatenbank setting the ZQ-Buch target stays disabled; in the hand-over test,
    // setting it enables and selects that target.
    EXPECT_FALSE(f->zuBuch()->isEnabled());
    EXPECT_TRUE(f->alsDatei()->isChecked());
    EXPECT_TRUE(f->alsSperre()->isChecked());
    EXPECT_TRUE(f->exportKnopf()->isEnabled());
    EXPECT_TRUE(f->druckKnopf()->isEnabled());

    // A name with a folder is refused; a plain one lands in the data folder.
    QString name = QStringLiteral("../Buchung.TXT");
    // Replaces the export dialog with a hook that enters the name and presses OK. It captures name
    // by reference, so the second click uses the changed value.
    MonAbschluss::setzeDialogZeigen([&](QDialog& d) {
        auto& e = dynamic_cast<frame::ExportDialog&>(d);
        e.nameFeld()->setText(name);
        e.okKnopf()->click();
        return int(QDialog::Accepted);
    });
    // The refusal message must be acknowledged. Only that one message appears, and no file is
    // written outside the folder.
    dialoge_.antworte(dialoge::vbOK);
    f->exportKnopf()->click();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Der Dateiname „../Buchung.TXT“ ist nicht zulässig!")));
    EXPECT_FALSE(QFile::exists(ordner() + QStringLiteral("/Buchung.TXT")));
    name = QStringLiteral("Buchung.TXT");
    f->exportKnopf()->click();
    // An accepted plain name lands in the client's data folder.
    QFile datei(m_.DatenPfad + QStringLiteral("/Buchung.TXT"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(datei.readAll().startsWith("Konto;Soll;Haben;Buchungstext;Kostenstelle\r\n1740;;2420;"));

    // Another month: no runs, nothing to print or export.
    f->monatsAuswahl()->setCurrentIndex(5);
    emit f->monatsAuswahl()->activated(5);
    EXPECT_EQ(f->titel()->text(), QStringLiteral("Abschluß-Monat: Juni - 2024"));
    EXPECT_EQ(f->gitter()->model()->rowCount(), 0);
    EXPECT_FALSE(f->druckKnopf()->isEnabled());
    EXPECT_FALSE(f->exportKnopf()->isEnabled());
    // Closing stays possible even for a month without any pay runs.
    EXPECT_TRUE(f->abschlussKnopf()->isEnabled());
}

// The printed list names its month.
TEST_F(AbschlussFenster, DruckNenntDenMonat)
{
    // Captures whatever is printed while it is in scope; arten lists the report kinds that were
    // printed.
    auswertungstest::DruckAufnahme leser;
    auto f = fenster();
    f->druckKnopf()->click();
    EXPECT_EQ(leser.arten, QStringList{QStringLiteral("Buchungsliste")});
    EXPECT_TRUE(leser.text.contains(QStringLiteral("Buchungsliste März-2024"))) << leser.text.toStdString();
    EXPECT_TRUE(leser.text.contains(QStringLiteral("4.190,90")));
}

// The help line of every control, and the grid's rows in one colour when the option says so.
TEST_F(AbschlussFenster, HilfezeilenUndZebramuster)
{
    // The quiet frame collects the help line that each control sets when it gains focus.
    testhilfe::StillerRahmen rahmen;
    frame::setzeRahmen(&rahmen);
    auto f = fenster();
    // Focus changes only take effect in the active window, so the window is activated before the
    // focus loop.
    f->activateWindow();
    QApplication::processEvents();
    // Enabled by hand so it can take focus and report its help line.
    f->zuBuch()->setEnabled(true);
    const std::pair<QWidget*, const char*> faelle[] = {
        {f->gitter(), "Ermittelte Buchungszeilen"},
        {f->monatsAuswahl(), "Auswahl des abzuschliessenden Monats"},
        {f->abbruchKnopf(), "Fenster schließen"},
        {f->druckKnopf(), "Buchungsliste ausdrucken"},
        {f->exportKnopf(), "Export (Datei oder ZQ-Buch) durchführen"},
        {f->abschlussKnopf(), "Monatsabschluß durchführen"},
        {f->alsDatei(), "Exportziel einstellen"},
        {f->zuBuch(), "Exportziel einstellen"},
        {f->alsSperre(), "Abschlußform einstellen"},
        {f->komplett(), "Abschlußform einstellen"},
    };
    for (const auto& [w, text] : faelle) {
        SCOPED_TRACE(text);
        // Focus moves to the title first, so each control gets a fresh focus-in even if it already
        // had focus.
        f->titel()->setFocus();
        rahmen.hilfezeile.clear();
        w->setFocus();
        EXPECT_EQ(rahmen.hilfezeile, QString::fromUtf8(text));
    }
    // The window is destroyed before the frame is unset, so it never reports to a frame that is
    // gone.
    f->close();
    f.reset();
    frame::setzeRahmen(nullptr);

    // This is a program-wide option, so its previous value is restored after the loop.
    bool& ohne = frame::programm().opt.TabellenOhneZebramuster;
    const bool vorher = ohne;
    for (bool option : {false, true}) {
        ohne = option;
        EXPECT_EQ(fenster()->gitter()->alternatingRowColors(), !option) << option;
    }
    ohne = vorher;
}

TEST_F(AbschlussFenster, AbschlussMitFrageUndGespeicherterForm)
{
    auto f = fenster();
    // Chooses the complete close form, which is saved below as 1.
    f->komplett()->setChecked(true);
    // The first click is answered No: the window stays open and the month status is untouched.
    dialoge_.antworte(dialoge::vbNein);
    f->abschlussKnopf()->click();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("ZQ-Lohn Monatsabschluß"));
    EXPECT_EQ(dialoge_.gezeigt()[0].text, abschluss::AbschlussFrage(QStringLiteral("März"), 2024));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(m_.MonatsStatus, QString(12, QLatin1Char(' ')));

    dialoge_.antworte(dialoge::vbJa);
    f->abschlussKnopf()->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    // With the complete form, March's position gets J and every other month N. The ZQ-Buch
    // hand-over below closes March in the locked form instead and writes S. The pay month then
    // moves on to April.
    EXPECT_EQ(m_.EinstellungLesen(frame::MonatsStatusSchluessel(2024)), QStringLiteral("NNJNNNNNNNNN"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("MonatsabschlußForm")), QStringLiteral("1"));
    EXPECT_EQ(m_.AbrMonat, 4);

    // Opened again on March: completely closed, so only printing is left; the close form is kept.
    m_.AbrMonat = 3;
    auto g = fenster();
    // The saved close form is restored when the window opens.
    EXPECT_TRUE(g->komplett()->isChecked());
    EXPECT_FALSE(g->exportKnopf()->isEnabled());
    EXPECT_FALSE(g->abschlussKnopf()->isEnabled());
    EXPECT_TRUE(g->druckKnopf()->isEnabled());
}

TEST_F(AbschlussFenster, UebergabeNachZQBuch)
{
    const QString buch = m_.DatenPfad + QStringLiteral("/ZQBU001.MDB");
    // Creates the bookkeeping database, with euro as its currency, in the client's data folder.
    fremddatenbank(QStringLiteral("buch"), buch, {"--waehrung=EUR"});
    m_.EuroAktiv = true;
    m_.Waehrung = QStringLiteral("EUR");
    // Stored as the original program stored it; the data folder stands for its folder.
    mandantFeld("ZQBuchDatenbank", QStringLiteral("C:\\RIZEVIR\\ZQBU001.MDB"));
    auto f = fenster();
    EXPECT_TRUE(f->zuBuch()->isEnabled());
    EXPECT_TRUE(f->zuBuch()->isChecked());

    bool abbrechen = true;
    // The hook checks the prefilled values: the date is the last day of the pay month and the
    // document number is LG003 for March. It then cancels or exports according to abbrechen, and
    // its return value is the dialog result the window acts on.
    MonAbschluss::setzeDialogZeigen([&](QDialog& d) {
        auto& e = dynamic_cast<abschluss::fenster::ZQBuExport&>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Export nach ZQ-Buch für Windows"));
        EXPECT_EQ(e.datumFeld()->date(), QDate(2024, 3, 31));
        EXPECT_EQ(e.belegNrFeld()->text(), QStringLiteral("LG003"));
        EXPECT_EQ(e.hinweis()->text(),
                  QStringLiteral("Hinweis: Die Buchungsliste wird als Splittbuchung in ZQ-Buch verbucht. Gleichzeitig wird der Monat "
                                 "abgeschlossen und für die weitere Bearbeitung gesperrt.\nDatenbank ZQ-Buch: C:\\RIZEVIR\\ZQBU001.MDB"));
        e.identNrFeld()->setText(QStringLiteral("7"));
        (abbrechen ? e.abbruchKnopf() : e.exportKnopf())->click();
        return e.result();
    });
    // A cancel leaves the window open and writes nothing to Journal.
    f->exportKnopf()->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(sqlite(buch, QStringLiteral("SELECT count(*) FROM Journal")), QStringLiteral("0"));

    abbrechen = false;
    f->exportKnopf()->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    // One journal entry with the typed ident 7 and gross 2420, the amount of the first booking
    // line. The split bookings number 13, one for each line of the grid.
    EXPECT_EQ(sqlite(buch, QStringLiteral("SELECT LfdNr, Identnummer, Brutto FROM Journal")), QStringLiteral("1|7|2420"));
    EXPECT_EQ(sqlite(buch, QStringLiteral("SELECT count(*) FROM Splittbuchungen")), QStringLiteral("13"));
    // The hand-over also closes March, here in the locked form S.
    EXPECT_EQ(m_.EinstellungLesen(frame::MonatsStatusSchluessel(2024)), QStringLiteral("NNSNNNNNNNNN"));
}

TEST_F(AbschlussFenster, FiBuKontenSchreibenNurGeaenderteFelder)
{
    // The Auszahlung text is cleared, so only the default chart can fill it. The Lohnart text is
    // custom and must survive the default.
    mandantFeld("FiBuText Auszahlung", QVariant());
    mandantFeld("FiBuText Lohnart Bezug", QStringLiteral("Eigener Text"));
    const QString buch = m_.DatenPfad + QStringLiteral("/ZQBU001.MDB");
    fremddatenbank(QStringLiteral("buch"), buch);
    abschluss::fenster::FiBuKonten f(m_);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("FiBu-Konten für Buchungs-Schnittstelle"));

    // Chart choice 0 leaves the empty field empty. Choice 2 fills the chart's accounts and texts
    // but keeps any text that is already set.
    abschluss::fenster::FiBuKonten::setzeChartWahl([](QWidget*) { return 0; });
    f.vorgabeKnopf()->click();
    EXPECT_EQ(f.feld(QStringLiteral("FiBuText Auszahlung"))->text(), QString());
    abschluss::fenster::FiBuKonten::setzeChartWahl([](QWidget*) { return 2; });
    f.vorgabeKnopf()->click();
    EXPECT_EQ(f.feld(QStringLiteral("FiBuText Auszahlung"))->text(), QStringLiteral("Auszahlungsbetrag"));
    EXPECT_EQ(f.feld(QStringLiteral("FiBuText Lohnart Bezug"))->text(), QStringLiteral("Eigener Text"));
    EXPECT_EQ(f.feld(QStringLiteral("FiBuKonto AGAnteil SV"))->text(), QStringLiteral("6110"));
    EXPECT_EQ(f.feld(QStringLiteral("FiBuKonto UmlagenHaben"))->text(), QStringLiteral("3740"));
    EXPECT_EQ(f.feld(QStringLiteral("FiBuKonto MinijobPauschalsteuerSoll"))->text(), QStringLiteral("4198"));
    EXPECT_EQ(f.feld(QStringLiteral("FiBuText MinijobPauschalsteuer"))->text(), QStringLiteral("Minijob"));
    EXPECT_EQ(f.datenbankFeld()->text(), QStringLiteral("C:\\RIZEVIR\\ZQBU001.MDB"));

    // Another path chosen in the database dialog meanwhile survives the window's close.
    const QString anderer = ordner() + QStringLiteral("/zqbu002.mdb");
    fremddatenbank(QStringLiteral("buch"), anderer);
    // The hook chooses the folder, selects its only file and confirms. The dialog shows the path
    // in upper case, yet the field keeps the file's own spelling.
    abschluss::fenster::FiBuKonten::setzeDatenbankZeigen([&](abschluss::fenster::ZQDatenBank& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Datenbanken für ZQ-Programme einstellen"));
        d.ordnerWaehlen(0, ordner());
        ASSERT_EQ(d.dateiListe(0)->count(), 1);
        d.dateiListe(0)->setCurrentRow(0);
        EXPECT_EQ(d.einstellung(0)->text(), QStringLiteral("aktuelle Einstellung: ") + (ordner() + QStringLiteral("/ZQBU002.MDB")).toUpper());
        d.okKnopf()->click();
    });
    f.datenbankKnopf()->click();
    EXPECT_EQ(f.datenbankFeld()->text(), ordner() + QStringLiteral("/zqbu002.mdb"));
    f.feld(QStringLiteral("FiBuKosten AGAnteil SV"))->setText(QStringLiteral("12"));
    // Closing writes to the Mandanten record. The new path and cost centre are stored, while the
    // chart's account and the custom text keep their values.
    f.schliessenKnopf()->click();
    dao::Recordset& rs = *m_.GlobaleRecordsets(data::Mandant::TabMandanten);
    EXPECT_EQ(rs["ZQBuchDatenbank"].alsText(), ordner() + QStringLiteral("/zqbu002.mdb"));
    EXPECT_EQ(rs["FiBuKonto AGAnteil SV"].alsText(), QStringLiteral("6110"));
    EXPECT_EQ(rs["FiBuKosten AGAnteil SV"].alsDouble(), 12.0);
    EXPECT_EQ(rs["FiBuText Lohnart Bezug"].alsText(), QStringLiteral("Eigener Text"));
}

TEST_F(AbschlussFenster, ZahlungenNachZQDTA)
{
    einfuegen("Banken", {{"Nr", 4}, {"Bezeichnung", QStringLiteral("Sparkasse")}, {"BLZ", QStringLiteral("37050198")}});
    db().Execute(QStringLiteral("UPDATE Personal SET BankNr = 4, [Konto-Nr] = '123', Kontoinhaber = 'Jürgen' WHERE Nr = 1"), dao::dbFailOnError);
    dao::Recordset liste = db().OpenRecordset(
        QStringLiteral("SELECT PersonalNr, Auszahlungsbetrag, Abrechnungsmonat, Abrechnungsjahr FROM Lohnjournal WHERE PersonalNr = 1 AND Abrechnungsmonat = 3"),
        dao::dbOpenDynaset, dao::dbReadOnly);
    {
        // Without a ZQDTADatenbank setting, the window shows a prompt and keeps export disabled;
        // the text key defaults to 53000.
        abschluss::fenster::ZQDTAExport f(m_, liste);
        f.show();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Export nach ZQ-DTA für Windows"));
        EXPECT_EQ(f.datenbankStand()->text(), QStringLiteral("fehlt noch, bitte 'Datenbank einstellen' durchführen"));
        EXPECT_FALSE(f.exportKnopf()->isEnabled());
        EXPECT_EQ(f.textschluesselFeld()->text(), QStringLiteral("53000"));
        f.abbruchKnopf()->click();
    }
    const QString bank = m_.DatenPfad + QStringLiteral("/ZQDTA.MDB");
    fremddatenbank(QStringLiteral("dta"), bank);
    mandantFeld("ZQDTADatenbank", bank);
    abschluss::fenster::ZQDTAExport f(m_, liste);
    f.show();
    EXPECT_EQ(f.datenbankStand()->text(), QStringLiteral("aktuelle Einstellung: ") + bank);
    // Sender 12 goes into AbsenderNr of the payment. It is also stored in the settings on closing,
    // together with the text key.
    f.absenderFeld()->setValue(12);
    f.exportKnopf()->click();
    EXPECT_EQ(f.status()->text(), QStringLiteral("Zahlungen: 1 Export: 1 Bank fehlt: 0"));
    // After a successful export the button is disabled, so the list cannot be handed over twice
    // from the same window.
    EXPECT_FALSE(f.exportKnopf()->isEnabled());
    EXPECT_EQ(sqlite(bank, QStringLiteral("SELECT KontoNr, Name1, ZahlungGesamt, AbsenderNr FROM Zahlungen")), QStringLiteral("123|Jürgen|2000|12"));
    f.abbruchKnopf()->click();
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("ZQDTAAbsender:")), QStringLiteral("12"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("ZQDTATextschlüssel:")), QStringLiteral("53000"));
}

TEST_F(AbschlussFenster, FaelligkeitsterminWieGetippt)
{
    einfuegen("Banken", {{"Nr", 4}, {"Bezeichnung", QStringLiteral("Sparkasse")}, {"BLZ", QStringLiteral("37050198")}});
    db().Execute(QStringLiteral("UPDATE Personal SET BankNr = 4, [Konto-Nr] = '123', Kontoinhaber = 'Jürgen' WHERE Nr = 1"), dao::dbFailOnError);
    dao::Recordset liste = db().OpenRecordset(
        QStringLiteral("SELECT PersonalNr, Auszahlungsbetrag, Abrechnungsmonat, Abrechnungsjahr FROM Lohnjournal WHERE PersonalNr = 1 AND Abrechnungsmonat = 3"),
        dao::dbOpenDynaset, dao::dbReadOnly);
    // The German forms of a date as a clerk types them; what does not read is refused with the date
    // message and nothing is handed over.
    struct Fall {
        // Six digits are read as day, month and two-digit year, and 30 lands in 1930. An empty
        // field gives a NULL due date. An impossible day, or too few digits, is refused.
        QString getippt;
        QString faellig;   // empty: refused
    } faelle[] = {{QStringLiteral("29.03.2024"), QStringLiteral("2024-03-29")},
                  {QStringLiteral("290324"), QStringLiteral("2024-03-29")},
                  {QStringLiteral("010430"), QStringLiteral("1930-04-01")},
                  {QString(), QStringLiteral("NULL")},
                  {QStringLiteral("31.02.2024"), QString()},
                  {QStringLiteral("2903"), QString()}};
    int n = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.getippt.toStdString());
        // Each case gets its own bank file, so every count starts from zero.
        const QString bank = m_.DatenPfad + QStringLiteral("/ZQDTA%1.MDB").arg(++n);
        fremddatenbank(QStringLiteral("dta"), bank);
        mandantFeld("ZQDTADatenbank", bank);
        m_.EinstellungSchreiben(abschluss::UebergabeMonatSchluessel(false, false, 2024, 3), QString());   // each case a first hand-over
        dialoge_.leeren();
        abschluss::fenster::ZQDTAExport f(m_, liste);
        f.show();
        f.faelligFeld()->setFocus();
        // Typing starts at the very beginning of the field.
        f.faelligFeld()->setCursorPosition(0);
        for (const QChar c : fall.getippt) {
            // Each character is sent as a press and a release, with the key code and text a
            // keyboard would send; only digits and the dot occur in the cases.
            const int key = c == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_0 + c.digitValue();
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent e(t, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(f.faelligFeld(), &e);
            }
        }
        // A refused date brings a message that has to be acknowledged.
        if (fall.faellig.isEmpty())
            dialoge_.antworte(dialoge::vbOK);
        f.exportKnopf()->click();
        if (fall.faellig.isEmpty()) {
            ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
            EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Bitte ein gültiges Datum eingeben"));
            EXPECT_EQ(sqlite(bank, QStringLiteral("SELECT count(*) FROM Zahlungen")), QStringLiteral("0"));
            EXPECT_TRUE(f.exportKnopf()->isEnabled());
        } else {
            EXPECT_TRUE(dialoge_.gezeigt().empty());
            // quote() returns NULL bare and text in apostrophes, so the expected value is wrapped
            // in apostrophes unless it is NULL.
            EXPECT_EQ(sqlite(bank, QStringLiteral("SELECT quote(Fällig) FROM Zahlungen")),
                      fall.faellig == QStringLiteral("NULL") ? fall.faellig : QLatin1Char('\'') + fall.faellig + QLatin1Char('\''));
        }
        f.abbruchKnopf()->click();
    }

    // F4 in the empty field: the date picker opens on the pay month, in German; its choice is taken.
    mandantFeld("ZQDTADatenbank", m_.DatenPfad + QStringLiteral("/ZQDTA1.MDB"));
    abschluss::fenster::ZQDTAExport f(m_, liste);
    f.show();
    QString titel;
    std::pair<int, int> seite;
    QString monatsname;
    // The date picker opens modally inside the F4 handling, so a zero-delay timer reaches it from
    // the nested event loop. The timer reads the picker, chooses 27 March and confirms; any other
    // modal window is closed so the test cannot hang.
    QTimer::singleShot(0, [&] {
        if (auto* k = qobject_cast<frame::DatumKalender*>(QApplication::activeModalWidget())) {
            titel = k->windowTitle();
            seite = {k->kalender()->yearShown(), k->kalender()->monthShown()};
            // monthName(3) in the calendar's own locale checks that the picker speaks German.
            monatsname = k->kalender()->locale().monthName(3);
            k->kalender()->setSelectedDate(QDate(2024, 3, 27));
            k->okKnopf()->click();
        } else if (QWidget* w = QApplication::activeModalWidget()) {
            w->close();
        }
    });
    f.faelligFeld()->setFocus();
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(f.faelligFeld(), &f4);
    EXPECT_EQ(titel, QStringLiteral("Datumseingabe - Fälligkeitstermin"));
    // The picker opens on the pay year and on March, the pay month.
    EXPECT_EQ(seite, std::make_pair(m_.AbrJahr, 3));
    EXPECT_EQ(monatsname, QStringLiteral("März"));
    EXPECT_EQ(f.faelligFeld()->text(), QStringLiteral("27.03.2024"));
    f.abbruchKnopf()->click();
}

TEST_F(AbschlussFenster, Jahreswechsel)
{
    abschluss::fenster::JahresWechsel f(m_);
    f.show();
    EXPECT_EQ(f.jahr()->text(), QStringLiteral("Aktuelles Abrechnungsjahr: 2024"));
    dialoge_.antworte(dialoge::vbOK);   // the warning after 2024
    // Moving forward makes 2025 the pay year. Going back restores 2024 and sets the pay month to
    // 1.
    f.vorKnopf()->click();
    EXPECT_EQ(f.jahr()->text(), QStringLiteral("Aktuelles Abrechnungsjahr: 2025"));
    EXPECT_EQ(m_.AbrJahr, 2025);
    f.zurueckKnopf()->click();
    EXPECT_EQ(m_.AbrJahr, 2024);
    EXPECT_EQ(m_.AbrMonat, 1);
}

} // namespace

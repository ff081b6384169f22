// The list window driven as a clerk drives it: every kind and special list opened over the fixture
// client and compared with SQL, selections through the combos and the from/to fields, sorting by
// column heads, keys, the selective print, stored widths, and export and print through the toolbar.
#include "listen/ListenFixture.h"

#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "frame/Programm.h"
#include "frame/fenster/ExportDialog.h"
#include "listen/ListenArten.h"
#include "listen/ListenDruck.h"
#include "listen/fenster/ListeFrm.h"
#include "plattform/bericht/Job.h"
#include "plattform/steuerelemente/Gitter.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

// Lets googletest print QString and QStringList values in failure messages, with list items joined
// by " | ".
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace listentest {
namespace {

using listen::fenster::ListeFrm;

// Sends press then release straight to the widget through sendEvent, so the handlers have run when
// this returns. text carries the typed letter for letter search.
void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}

// setCurrentIndex alone does not emit activated, which Qt sends only on user choice, so the signal
// is emitted by hand to run the window's selection code.
void waehlen(QComboBox* c, int i)
{
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Replaces the report preview: it loads the produced PDF and appends each page's text plus a
// newline. A PDF that fails to load leaves text empty, so the print test's contains check fails.
struct PdfLeser : bericht::Oberflaeche {
    QString text;
    void vorschau(const QString& pdf, const QString&) override
    {
        QPdfDocument d;
        if (d.load(pdf) == QPdfDocument::Error::None)
            for (int i = 0; i < d.pageCount(); ++i)
                text += d.getAllText(i).text() + QLatin1Char('\n');
    }
};

class Fenster : public ListenFixture {
protected:
    // Clears the three hooks before the base teardown, because the tests' lambdas capture locals
    // by reference that end with the test.
    void TearDown() override
    {
        ListeFrm::setzeExportDialogZeigen({});
        druck::setzeDruckLLDialog({});
        listen::setzeZahlungsUebergabe({});
        ListenFixture::TearDown();
    }
    std::unique_ptr<ListeFrm> fenster(int art, int zusatz = 0)
    {
        // ListeFrm takes zusatz before art.
        auto f = std::make_unique<ListeFrm>(m_, zusatz, art);
        // A fixed size gives the per-cent column widths a known base.
        f->resize(1000, 600);
        f->show();
        // Showing and processing events lets layout and visibility settle before the test reads
        // them.
        QApplication::processEvents();
        return f;
    }
    // The grid's shown texts of one column by caption.
    static QStringList gezeigt(ListeFrm& f, const QString& caption)
    {
        steuerelemente::RecordsetModel* m = f.gitter()->modell();
        int spalte = -1;
        for (int i = 0; i < m->columnCount(); ++i)
            if (m->spalte(i).caption == caption)
                spalte = i;
        QStringList r;
        // A missing caption returns a marker list, so the failure names the caption.
        if (spalte < 0)
            return {QStringLiteral("<keine Spalte ") + caption + QLatin1Char('>')};
        for (int z = 0; z < m->zeilenAnzahl(); ++z)
            r << m->anzeigeText(z, spalte);
        return r;
    }
    static QStringList koepfe(ListeFrm& f)
    {
        QStringList r;
        for (const auto& s : f.gitter()->modell()->spalten())
            r << s.caption;
        return r;
    }
};

TEST_F(Fenster, JedeArtZeigtDieZeilenIhrerAbfrage)
{
    struct Fall {
        int art, zusatz;
        const char* titel;
        const char* spalte;
        const char* sql;
        // Each entry is QString::number of a bool: "1" visible, "0" hidden.
        QStringList sichtbar;   // combo2(0), combo2(1), combo3
    };
    const Fall faelle[] = {
        {1, 0, "Personal-Liste", "Suchname", "SELECT Suchname FROM Personal ORDER BY Nr", {"1", "0", "1"}},
        {2, 0, "Lohnart-Liste", "Nr", "SELECT Nr FROM Lohnart ORDER BY Nr", {"1", "1", "0"}},
        {3, 0, "Krankenkassen-Liste", "Suchname", "SELECT Suchname FROM Krankenkassen ORDER BY Nr", {"1", "0", "1"}},
        {4, 0, "Banken-Liste", "Bezeichnung", "SELECT Bezeichnung FROM Banken ORDER BY Nr", {"1", "0", "0"}},
        {5, 0, "Lohngruppe-Liste", "Stundenlohn", "SELECT Stundenlohn FROM Lohngruppe ORDER BY Nr", {"1", "0", "0"}},
        {7, 0, "Lohnjournal-Liste Mai", "Auszahlungsbetrag",
         "SELECT Auszahlungsbetrag FROM Lohnjournal WHERE Abrechnungsjahr = 2024 AND Abrechnungsmonat = 5 ORDER BY PersonalNr", {"1", "0", "0"}},
        {7, -1, "Zahlungs-Liste Mai", "Auszahlungsbetrag",
         "SELECT Auszahlungsbetrag FROM Lohnjournal INNER JOIN Personal ON PersonalNr = Personal.Nr WHERE Abrechnungsjahr = 2024 AND "
         "Abrechnungsmonat = 5 AND Auszahlungsbetrag > 0 ORDER BY Zahlungsart, PersonalNr",
         {"1", "1", "0"}},
        {8, 0, "Festabzugszahlungs-Liste Mai", "Verwendungszweck", "SELECT Verwendungszweck FROM Festabzug ORDER BY Verwendungszweck",
         {"1", "1", "0"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel);
        // The journal lists show the amount among their columns, the fixed deductions their purpose.
        if (f.art == 7)
            frame::ListenDefinitionVon(7)->ListenSpalten = QStringList{"PersonalNr", "Suchname", "Auszahlungsbetrag"};
        if (f.art == 8)
            frame::ListenDefinitionVon(8)->ListenSpalten = QStringList{"Lohnjournal.PersonalNr", "Festabzug.Kontoinhaber", "Verwendungszweck"};
        auto w = fenster(f.art, f.zusatz);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(f.titel));
        EXPECT_EQ(w->gitterTitel()->text(), QString::fromUtf8(f.titel) + QStringLiteral("  Suche: aus"));
        const QStringList erwartet = sql(QString::fromUtf8(f.sql), QString::fromUtf8(f.spalte));
        EXPECT_EQ(w->gitter()->modell()->zeilenAnzahl(), erwartet.size());
        // Cells as the grid shows them: amounts with grouping and two decimals.
        QStringList zellen = gezeigt(*w, QString::fromUtf8(f.spalte));
        // Amounts are compared as numbers: "1.000,50" loses its dots to become "1000,50",
        // Currency::ausText parses that, and QString::number gives "1000.5". The SQL texts go
        // through the same parse, so both sides meet.
        if (f.art == 5 || f.art == 7)
            for (QString& z : zellen)
                z = QString::number(basis::Currency::ausText(z.remove(QLatin1Char('.'))).alsDouble());
        QStringList sqlWerte = erwartet;
        if (f.art == 5 || f.art == 7)
            for (QString& z : sqlWerte)
                z = QString::number(basis::Currency::ausText(z).alsDouble());
        // Both fixed deductions belong to one pay run: their order among themselves is not fixed.
        if (f.art == 8)
            zellen.sort();
        EXPECT_EQ(zellen, sqlWerte);
        // isVisibleTo asks about visibility within the window, not whether the window itself is on
        // screen.
        EXPECT_EQ((QStringList{QString::number(w->combo2(0)->isVisibleTo(w.get())), QString::number(w->combo2(1)->isVisibleTo(w.get())),
                               QString::number(w->combo3()->isVisibleTo(w.get()))}),
                  f.sichtbar);
        EXPECT_EQ(w->beschriftung(w->text1(0))->text(), w->liste().Text1Beschriftung[0]);
        EXPECT_TRUE(w->liste().FensterBereit);
    }
}

TEST_F(Fenster, SonderlistenBauenIhreFestenSpalten)
{
    struct Fall {
        int art, eintrag;
        int spalten;
        const char* kopf;    // caption of a column checked by value
        QStringList werte;
    };
    const Fall faelle[] = {
        {1, 1, 9, "Lohnart.Suchname", {"Lohnart 100", "Lohnart 300", "Lohnart 200"}},
        {1, 2, 12, "Kontoinhaber", {"Vermieter Groß", "Sparverein Eintracht"}},
        {1, 3, 6, "Datum", {"06.05.2024", "07.05.2024"}},
        {1, 4, 6, "Fehlzeiten.Bemerkung", {"Kur"}},
        {1, 5, 7, "Soll-Stunden", {"168,00"}},
        {1, 6, 6, "Arbeitsentgelt", {"38.000", "21.000"}},
        {3, 1, 10, "Normal", {"14,60 %", "14,60 %", "14,60 %"}},
        {3, 2, 5, "Erstattung", {"80,00"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.art << "/" << f.eintrag);
        auto w = fenster(f.art);
        // The combo3 entry picks the special list; index 0 is the definition's own list.
        waehlen(w->combo3(), f.eintrag);
        EXPECT_EQ(w->gitter()->modell()->columnCount(), f.spalten);
        EXPECT_EQ(gezeigt(*w, QString::fromUtf8(f.kopf)), f.werte);
        EXPECT_FALSE(w->combo1()->isEnabled());
        EXPECT_TRUE(w->windowTitle().startsWith(f.art == 1 ? QStringLiteral("Personal-Sonderliste ") : QStringLiteral("Krankenkassen-Sonderliste ")));
        // Widths by per cent of the grid's width.
        const std::vector<listen::SonderSpalte> s = listen::SonderSpalten(f.art, f.eintrag);
        // Expected width is grid width / 100 × per cent, truncated to int. For example, a grid 900
        // wide and 12.5 per cent give 112.5, so 112.
        EXPECT_EQ(w->gitter()->columnWidth(0), static_cast<int>(static_cast<float>(w->gitter()->width() / 100.0 * s[0].prozent)));
    }
    // The hazard tariff position shows first; "Keine" rebuilds the definition's columns.
    auto w = fenster(1);
    // Entry 6 is the accident insurance list; its third column is moved to the front.
    waehlen(w->combo3(), 6);
    EXPECT_EQ(w->gitter()->horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(w->option1(0)->isEnabled(), true);
    waehlen(w->combo3(), 0);
    EXPECT_EQ(koepfe(*w), frame::ListenDefinitionVon(1)->ListenSpalten);
    EXPECT_TRUE(w->combo1()->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Personal-Liste"));
    auto k = fenster(3);
    waehlen(k->combo3(), 1);
    // The fund special list disables both sort-direction options.
    EXPECT_FALSE(k->option1(0)->isEnabled());
    EXPECT_FALSE(k->option1(1)->isEnabled());
}

TEST_F(Fenster, SelektionUeberCombosUndVonBisFelder)
{
    auto w = fenster(2);
    // The combos narrow the wage types to those with Art and Sozialversicherungspflicht both
    // nonzero.
    waehlen(w->combo2(0), 1);
    waehlen(w->combo2(1), 1);
    EXPECT_EQ(gezeigt(*w, QStringLiteral("Nr")), sql(QStringLiteral("SELECT Nr FROM Lohnart WHERE Art <> 0 AND Sozialversicherungspflicht <> 0 ORDER BY Nr"),
                                                     QStringLiteral("Nr")));

    auto p = fenster(1);
    // The window is made active so setFocus delivers the focus-out events that apply the from/to
    // fields.
    p->activateWindow();
    QApplication::setActiveWindow(p.get());
    p->text1(0)->setFocus();
    p->text1(0)->setText(QStringLiteral("2"));
    p->text1(1)->setFocus();
    // With only a lower bound of 2, the rows are 2, 3, 15 and 25, compared as numbers, not text.
    EXPECT_EQ(gezeigt(*p, QStringLiteral("Nr")), (QStringList{"2", "3", "15", "25"}));
    p->text1(1)->setText(QStringLiteral("15"));
    p->combo2(0)->setFocus();
    EXPECT_EQ(gezeigt(*p, QStringLiteral("Nr")), (QStringList{"2", "3", "15"}));
    // Leaving a field unchanged does not read the list again.
    const QString vorher = p->liste().Data1.RecordSource();
    // The trailing space is a marker: it survives only if leaving the unchanged field does not
    // rebuild the record source.
    p->liste().Data1.setzeRecordSource(vorher + QStringLiteral(" "));
    p->text1(0)->setFocus();
    p->combo2(0)->setFocus();
    EXPECT_EQ(p->liste().Data1.RecordSource(), vorher + QStringLiteral(" "));
    // A letter: the message, then the list without selection.
    dialoge_.antworte(dialoge::vbOK);
    p->text1(0)->setFocus();
    p->text1(0)->setText(QStringLiteral("x"));
    p->combo2(0)->setFocus();
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler bei der Datenselektion")));
    // After the message, all five employees show again.
    EXPECT_EQ(p->gitter()->modell()->zeilenAnzahl(), 5);
}

TEST_F(Fenster, KopfklickSortiertInBeideRichtungen)
{
    auto w = fenster(1);
    // indexOf returns qsizetype, so the cast keeps int for the header signal.
    const int suchname = static_cast<int>(koepfe(*w).indexOf(QStringLiteral("Suchname")));
    const int nr = static_cast<int>(koepfe(*w).indexOf(QStringLiteral("Nr")));
    ASSERT_GE(suchname, 0);
    const QStringList auf = sql(QStringLiteral("SELECT Suchname FROM Personal ORDER BY Suchname"), QStringLiteral("Suchname"));
    emit w->gitter()->horizontalHeader()->sectionClicked(suchname);
    EXPECT_EQ(w->combo1()->currentText(), QStringLiteral("Suchname"));
    EXPECT_EQ(gezeigt(*w, QStringLiteral("Suchname")), auf);
    // A second click on the same head reverses the order and checks the descending option.
    emit w->gitter()->horizontalHeader()->sectionClicked(suchname);
    QStringList ab = auf;
    std::reverse(ab.begin(), ab.end());
    EXPECT_EQ(gezeigt(*w, QStringLiteral("Suchname")), ab);
    EXPECT_TRUE(w->option1(1)->isChecked());
    // Another column keeps the direction.
    emit w->gitter()->horizontalHeader()->sectionClicked(nr);
    // Descending and numeric: 25 before 15 before 3.
    EXPECT_EQ(gezeigt(*w, QStringLiteral("Nr")), (QStringList{"25", "15", "3", "2", "1"}));
    EXPECT_EQ(frame::ListenDefinitionVon(1)->Sortierfeld, QStringLiteral("Nr"));
    // The direction is stored with a leading space, ready to append to ORDER BY.
    EXPECT_EQ(frame::ListenDefinitionVon(1)->Sortierfolge, QStringLiteral(" DESC"));
    // F8 goes to the next column.
    taste(w->gitter(), Qt::Key_F8);
    // After the Nr sort, F8 moves combo1 to the entry after Nr.
    EXPECT_EQ(w->combo1()->currentIndex(), w->combo1()->findText(QStringLiteral("Nr")) + 1);
    // No head sorts while a special list is shown.
    waehlen(w->combo3(), 4);
    const QString quelle = w->liste().Data1.RecordSource();
    emit w->gitter()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(w->liste().Data1.RecordSource(), quelle);
}

TEST_F(Fenster, TastenBuchstabensucheUndSelektivdruck)
{
    auto w = fenster(1);
    // The list is sorted by Suchname first, so the letter "w" finds "Weiß, Björn".
    emit w->gitter()->horizontalHeader()->sectionClicked(static_cast<int>(koepfe(*w).indexOf(QStringLiteral("Suchname"))));
    w->gitter()->setFocus();
    taste(w->gitter(), Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
    const int suchname = static_cast<int>(koepfe(*w).indexOf(QStringLiteral("Suchname")));
    EXPECT_EQ(w->gitter()->modell()->anzeigeText(w->gitter()->aktuelleZeile(), suchname), QStringLiteral("Weiß, Björn"));

    // Selective print: letters no longer move, marks stay, and the print gets the marked rows.
    w->selektivdruck()->click();
    EXPECT_EQ(w->gitter()->selectionMode(), QAbstractItemView::ExtendedSelection);
    const int vorher = w->gitter()->aktuelleZeile();
    // In selective print mode, a letter must not move the current row.
    taste(w->gitter(), Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    EXPECT_EQ(w->gitter()->aktuelleZeile(), vorher);
    w->gitter()->selectionModel()->select(w->gitter()->modell()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Selecting row 0 adds to the already marked current row, which makes two bookmarks.
    EXPECT_EQ(w->gitter()->SelBookmarks().size(), 2);
    w->selektivdruck()->click();
    EXPECT_EQ(w->gitter()->selectionMode(), QAbstractItemView::SingleSelection);

    // Esc closes the window.
    taste(w->gitter(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Fenster, SpaltenbreiteGiltFuerDasNaechsteFenster)
{
    {
        auto w = fenster(4);
        w->gitter()->setColumnWidth(1, 222);
    }
    const std::int16_t twips = frame::ListenDefinitionVon(4)->ListenSpaltenbreiten[1];
    // 222 pixels at 96 dpi is 222 × 1440 / 96 = 3330 twips, with a tolerance of 16.
    EXPECT_NEAR(twips, 222 * 1440.0 / 96, 16);
    auto n = fenster(4);
    // The next window turns the twips back into about 222 pixels.
    EXPECT_NEAR(n->gitter()->columnWidth(1), 222, 2);
}

TEST_F(Fenster, ExportSchreibtDieGezeigtenZeilen)
{
    const QString datei = ordner() + QStringLiteral("/liste.csv");
    QString vorgabe;
    // The hook records the proposed file name, then sets the file, "|" as separator and quoting,
    // and confirms.
    ListeFrm::setzeExportDialogZeigen([&](frame::ExportDialog& d) {
        vorgabe = d.nameFeld()->text();
        d.nameFeld()->setText(datei);
        d.trennerAuswahl()->setEditText(QStringLiteral("|"));
        d.anfuehrungKasten()->setChecked(true);
        d.okKnopf()->click();
    });
    // The sort field is set before opening, so the file lists by name.
    frame::ListenDefinitionVon(1)->Sortierfeld = QStringLiteral("Suchname");
    auto w = fenster(1);
    // Entry 1 of the first combo leaves only the active employees, and inactive employee 2 is
    // missing from the expected lines.
    waehlen(w->combo2(0), 1);
    w->leiste()->knopf(QStringLiteral("Export"))->trigger();
    EXPECT_EQ(vorgabe, QDir(m_.DatenPfad).absoluteFilePath(QStringLiteral("Export.TXT")));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // python3's CSV reader is the independent check of the file; scripts/abhaengigkeiten.sh installs it.
    ASSERT_FALSE(python.isEmpty()) << "python3 fehlt (scripts/abhaengigkeiten.sh)";
    QProcess p;
    // The script reads the file as cp1252 and prints fields 0, 1 and 8 of each row, header
    // included.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                    "    for z in csv.reader(f, delimiter='|', quotechar='\"'):\n"
                                    "        print(z[0] + '/' + z[1] + '/' + z[8])\n"),
                     datei});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Active employees by name; the one with quotation marks stands in apostrophes and is read as written.
    EXPECT_EQ(zeilen, (QStringList{"Nr/Suchname/Aktiv", "1/Müller, Jürgen/Wahr", "3/'O'Brien \"Bob\"'/Wahr", "15/Weiß, Björn/Wahr",
                                   "25/Zander/Wahr"}));
}

TEST_F(Fenster, ExportInDerZahlungslisteMitDtaUebergibtDieZahlungen)
{
    int uebergeben = -1;
    // The handover hook records how many rows the payment list passes on.
    listen::setzeZahlungsUebergabe([&](QWidget*, const dao::Recordset& rs) { uebergeben = static_cast<int>(rs.RecordCount()); });
    bool dialog = false;
    ListeFrm::setzeExportDialogZeigen([&](frame::ExportDialog& d) {
        dialog = true;
        d.abbruchKnopf()->click();
    });
    auto w = fenster(7, -1);
    // With entry 4 of the second combo, export hands the payments over without the export dialog;
    // entry 1 opens the dialog instead, and the hook cancels it.
    waehlen(w->combo2(1), 4);
    w->leiste()->knopf(QStringLiteral("Export"))->trigger();
    // One row remains at entry 4.
    EXPECT_EQ(uebergeben, 1);
    EXPECT_FALSE(dialog);
    waehlen(w->combo2(1), 1);
    w->leiste()->knopf(QStringLiteral("Export"))->trigger();
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(Fenster, DruckenGibtDieZeilenDerListe)
{
    // Print state is reset, and reports are taken from the installed ones with a fixed report
    // date.
    druck::kontext() = druck::DruckKontext{};
    druck::kontext().ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
    frame::programm().ReportDatum = QDate(2024, 5, 31);
    PdfLeser leser;
    bericht::Job job;
    // The preview goes to PdfLeser, so the printed text can be searched.
    job.setzeOberflaeche(&leser);
    bericht::setzeProgrammJob(&job);
    QStringList arten;
    // The print dialog hook records the report kind and confirms with the given button, target and
    // choice.
    druck::setzeDruckLLDialog([&](druck::DruckLL& d) {
        arten << d.art;
        d.abbruch = false;
        d.knopf = 1;
        d.ziel = 0;
        d.ausgewaehlt = 0;
    });
    auto w = fenster(1);
    waehlen(w->combo2(0), 2);
    // Ctrl+D on the grid prints the list.
    taste(w->gitter(), Qt::Key_D, Qt::ControlModifier);
    // The global job is cleared before the local job ends.
    bericht::setzeProgrammJob(nullptr);
    EXPECT_EQ(arten, QStringList{QStringLiteral("PersonalListe")});
    EXPECT_TRUE(leser.text.contains(QStringLiteral("Schäfer, Anna")));
    EXPECT_FALSE(leser.text.contains(QStringLiteral("Zander")));
}

} // namespace
} // namespace listentest

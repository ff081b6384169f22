// The list grid in a window: columns from the definition, sorting by the column heads, the letter
// search on typed keys, the context menu and the column chooser; the grid print's preview.
#include "frame/ListenFixture.h"
#include "frame/ListenQuelle.h"
#include "frame/Programm.h"
#include "frame/TabellenDruck.h"
#include "frame/fenster/ListenGitter.h"
#include "frame/fenster/SpaltAnzeige.h"
#include "frame/fenster/TabellenDruckFenster.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPdfDocument>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTableView>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// Press and release are sent through sendEvent, so the grid has handled the key before this
// returns.
void taste(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

// The item texts, in the order they appear in the list.
QStringList texte(const QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

class ListenFenster : public listentest::MitListe {
protected:
    // The options are set here because programm() is shared by every test. Both features then
    // start off: the extended letter search and the plain table (so the rows alternate colours).
    void SetUp() override
    {
        MitListe::SetUp();
        programm().opt.ErweiterteBuchstabensuche = false;
        programm().opt.TabellenOhneZebramuster = false;
        quelle_ = std::make_unique<frame::ListenAbfrage>(&db(), QStringLiteral("SELECT * FROM Personal ORDER BY Personal.[Nr] ASC"));
        gitter_ = new steuerelemente::Gitter(&fenster_);
        fenster_.resize(700, 400);
        gitter_->resize(700, 400);
        // List number 1: the tests read and change ListenDefinitionen()[1] through this
        // controller. The controller is parented to fenster_ and deleted with it.
        steuerung_ = new frame::ListenGitterSteuerung(gitter_, quelle_.get(), 1, false, &db(), &fenster_);
        steuerung_->laden();
        fenster_.show();
    }
    void TearDown() override
    {
        // Empty hooks put back the real context menu and column chooser for the tests that follow.
        frame::setzeListenMenueZeigen({});
        frame::setzeSpaltAnzeigeZeigen({});
        MitListe::TearDown();
    }
    frame::Programm& programm() { return frame::programm(); }
    // The column 1 text (Suchname) of the grid's current row.
    QString aktuell() { return gitter_->modell()->anzeigeText(gitter_->aktuelleZeile(), 1); }
    QStringList spalteImGitter(int s)
    {
        QStringList r;
        for (int z = 0; z < gitter_->modell()->zeilenAnzahl(); ++z) r << gitter_->modell()->anzeigeText(z, s);
        return r;
    }
    QStringList captions()
    {
        QStringList r;
        for (int i = 0; i < gitter_->modell()->columnCount(); ++i) r << gitter_->modell()->headerData(i, Qt::Horizontal).toString();
        return r;
    }

    QWidget fenster_;
    std::unique_ptr<frame::ListenAbfrage> quelle_;
    steuerelemente::Gitter* gitter_ = nullptr;
    frame::ListenGitterSteuerung* steuerung_ = nullptr;
};

TEST_F(ListenFenster, SpaltenSortierungUndBuchstabensuche)
{
    EXPECT_EQ(captions(), (QStringList{"Nr", "Suchname", "Adresse 3", "Geburtsdatum", "Eintrittsdatum"}));
    EXPECT_EQ(gitter_->modell()->zeilenAnzahl(), 8);
    EXPECT_TRUE(gitter_->alternatingRowColors());
    // The birth date column shows dates as dd.MM.yyyy.
    EXPECT_EQ(gitter_->modell()->anzeigeText(0, 3), QStringLiteral("01.01.1980"));
    EXPECT_FALSE(gitter_->modell()->flags(gitter_->modell()->index(0, 1)) & Qt::ItemIsEditable);

    // Widths of the definition in twips: 1440 twips are one inch.
    frame::ListenDefinitionen()[1].Spaltenbreiten = {1440, 2880, 0, 0, 0};
    steuerung_->neuBinden();
    EXPECT_EQ(gitter_->columnWidth(0), gitter_->logicalDpiX());
    EXPECT_EQ(gitter_->columnWidth(1), 2 * gitter_->logicalDpiX());

    // A click on a head sorts by that column; a second click turns the direction.
    emit gitter_->kopfKlick(1);
    // Ascending by Suchname, the name beginning with a digit comes first.
    EXPECT_EQ(spalteImGitter(1).first(), QStringLiteral("50*Rabatt"));
    EXPECT_EQ(frame::ListenDefinitionen()[1].Sortierfeld, QStringLiteral("Suchname"));
    EXPECT_EQ(frame::ListenDefinitionen()[1].Sortierfolge, QStringLiteral(" ASC"));
    emit gitter_->kopfKlick(1);
    EXPECT_EQ(spalteImGitter(1).first(), QStringLiteral("Schmidt"));
    EXPECT_EQ(frame::ListenDefinitionen()[1].Sortierfolge, QStringLiteral(" DESC"));
    emit gitter_->kopfKlick(2);   // another column: in the direction in force
    // Column 2 is sorted descending, the direction left by the second click on column 1.
    EXPECT_EQ(spalteImGitter(2).first(), QStringLiteral("Köln"));
    emit gitter_->kopfKlick(1);
    // The first click on column 1 keeps the descending direction from column 2; the second turns
    // it to ascending. The full list shows the names with "Mü" sorting between "Me" and "O".
    emit gitter_->kopfKlick(1);
    EXPECT_EQ(spalteImGitter(1), (QStringList{"50*Rabatt", "Maier", "Mayer", "Meier", "Mülheim", "Müller", "O'Neil", "Schmidt"}));
    // The widths stay with the columns after a sort.
    EXPECT_EQ(gitter_->columnWidth(1), 2 * gitter_->logicalDpiX());

    // Typed letters: M, M, M walks through the names beginning with M.
    gitter_->setFocus();
    QStringList gefunden;
    for (int i = 0; i < 3; ++i) {
        taste(gitter_, Qt::Key_M, QStringLiteral("m"));
        gefunden << aktuell();
    }
    EXPECT_EQ(gefunden, (QStringList{"Maier", "Mayer", "Meier"}));
    // No name starts with Q, so the current row stays on Meier.
    taste(gitter_, Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(aktuell(), QStringLiteral("Meier"));
    // Extended: a prefix.
    programm().opt.ErweiterteBuchstabensuche = true;
    taste(gitter_, Qt::Key_M, QStringLiteral("M"));
    taste(gitter_, Qt::Key_Udiaeresis, QStringLiteral("ü"));
    taste(gitter_, Qt::Key_L, QStringLiteral("l"));
    EXPECT_EQ(aktuell(), QStringLiteral("Mülheim"));
}

TEST_F(ListenFenster, KontextmenueUndSpaltenwahl)
{
    // Item 2 switches the extended letter search; the menu shows its state.
    std::vector<bool> gezeigtMitHaken;
    int wahl = 2;
    // Stands in for the menu. It records whether the extended search was shown ticked and answers
    // with the item in wahl.
    frame::setzeListenMenueZeigen([&](QWidget*, const QStringList& t, bool erweitert) {
        EXPECT_EQ(t, frame::ListenMenueTexte);
        gezeigtMitHaken.push_back(erweitert);
        return wahl;
    });
    emit gitter_->customContextMenuRequested(QPoint(10, 10));
    emit gitter_->customContextMenuRequested(QPoint(10, 10));
    // Each choice of item 2 switches the option. The first menu shows it off and the second on,
    // and the two switches leave it off.
    EXPECT_EQ(gezeigtMitHaken, (std::vector<bool>{false, true}));
    EXPECT_FALSE(programm().opt.ErweiterteBuchstabensuche);

    // Item 1: the column chooser, driven as a user would; "Speichern" rebuilds the grid.
    wahl = 1;
    // Stands in for the column chooser. The buttons the two column-chooser tests press act as
    // follows: 0 takes the selected available field, 1 puts the selected shown column back, 2
    // moves it up and 3 moves it down.
    frame::setzeSpaltAnzeigeZeigen([](QWidget* f, const dao::Recordset& rs, int nr, bool alle) {
        frame::SpaltAnzeige d(f);
        if (alle) d.setzeDatenArt(1);
        d.spaltenuebergabe(rs, nr);
        EXPECT_EQ(texte(d.anzeige()), (QStringList{"Nr", "Suchname", "Adresse 3", "Geburtsdatum", "Eintrittsdatum"}));
        EXPECT_FALSE(texte(d.verfuegbar()).contains(QStringLiteral("Nr")));
        d.show();
        d.anzeige()->setCurrentRow(2);                 // "Adresse 3" to the top
        // "Adresse 3" goes up twice, from row 2 to row 0, giving Adresse 3, Nr, Suchname,
        // Geburtsdatum, Eintrittsdatum.
        d.befehl(2)->click();
        d.befehl(2)->click();
        d.anzeige()->setCurrentRow(4);                 // "Eintrittsdatum" out
        d.befehl(1)->click();
        d.verfuegbar()->setCurrentRow(d.verfuegbar()->count() - 1);
        EXPECT_EQ(d.verfuegbar()->currentItem()->text(), QStringLiteral("Eintrittsdatum"));
        d.verfuegbar()->setCurrentRow(texte(d.verfuegbar()).indexOf(QStringLiteral("Aktiv")));
        // Aktiv is appended at the end of the shown columns, in the place Eintrittsdatum left.
        d.befehl(0)->click();
        d.speichernKnopf()->click();
        return !d.SpaltenAbbruch();
    });
    // These widths are set before the chooser runs, so the test can check that they follow the
    // positions and not the fields.
    frame::ListenDefinitionen()[1].Spaltenbreiten = {1440, 2880, 720, 0, 0};
    steuerung_->neuBinden();
    emit gitter_->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(frame::ListenDefinitionen()[1].Spalten, (QStringList{"Adresse 3", "Nr", "Suchname", "Geburtsdatum", "Aktiv"}));
    EXPECT_EQ(captions(), frame::ListenDefinitionen()[1].Spalten);
    // Widths stay with the positions; afterwards the grid's own widths are recorded.
    EXPECT_EQ(gitter_->columnWidth(0), gitter_->logicalDpiX());
    EXPECT_EQ(frame::ListenDefinitionen()[1].Spaltenbreiten.size(), 5u);
    EXPECT_EQ(frame::ListenDefinitionen()[1].Spaltenbreiten[0], 1440);
    // The Boolean field Aktiv is shown as a check box column.
    EXPECT_EQ(gitter_->modell()->spalte(4).stil, steuerelemente::SpaltenStil::Kontrollkaestchen);
    // The list window's set is untouched.
    EXPECT_EQ(frame::ListenDefinitionen()[1].ListenSpalten.size(), 6);

    // Cancelled: nothing changes.
    const frame::ListenDefinition vorher = frame::ListenDefinitionen()[1];
    frame::setzeSpaltAnzeigeZeigen([](QWidget* f, const dao::Recordset& rs, int nr, bool) {
        frame::SpaltAnzeige d(f);
        d.spaltenuebergabe(rs, nr);
        d.show();
        d.anzeige()->setCurrentRow(0);
        d.befehl(1)->click();
        // Escape cancels the chooser, so the column removed just before is not saved.
        taste(d.anzeige(), Qt::Key_Escape);
        return !d.SpaltenAbbruch();
    });
    emit gitter_->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(frame::ListenDefinitionen()[1], vorher);
}

TEST_F(ListenFenster, SpaltenwahlKnoepfe)
{
    dao::Recordset rs = db().OpenRecordsetNurLesen(QStringLiteral("SELECT Nr, Suchname, [Adresse 3], Aktiv FROM Personal"));
    // A column the recordset does not have still shows on the right. The left list holds only the
    // recordset's fields that are not shown.
    frame::ListenDefinitionen()[4].ListenSpalten = QStringList{"Suchname", "Gibtsnicht"};
    frame::SpaltAnzeige d;
    d.setzeDatenArt(1);
    d.spaltenuebergabe(rs, 4);
    EXPECT_EQ(texte(d.verfuegbar()), (QStringList{"Nr", "Adresse 3", "Aktiv"}));
    EXPECT_EQ(texte(d.anzeige()), (QStringList{"Suchname", "Gibtsnicht"}));
    // Nothing selected: every button does nothing.
    for (int i = 0; i < 4; ++i) d.befehl(i)->click();
    EXPECT_EQ(texte(d.anzeige()), (QStringList{"Suchname", "Gibtsnicht"}));
    // Up on the first, down on the last: nothing.
    d.anzeige()->setCurrentRow(0);
    d.befehl(2)->click();
    d.anzeige()->setCurrentRow(1);
    d.befehl(3)->click();
    EXPECT_EQ(texte(d.anzeige()), (QStringList{"Suchname", "Gibtsnicht"}));
    // Moving the middle entry selects its neighbour below; the last leaves none selected.
    d.verfuegbar()->setCurrentRow(1);
    // Moving "Adresse 3" from row 1 selects "Aktiv", which has moved up into row 1. Moving
    // "Aktiv", the last entry, leaves nothing selected.
    d.befehl(0)->click();
    EXPECT_EQ(d.verfuegbar()->currentItem()->text(), QStringLiteral("Aktiv"));
    d.befehl(0)->click();
    EXPECT_EQ(d.verfuegbar()->selectedItems().size(), 0);
    // A field moved back goes to the end of the left list.
    d.anzeige()->setCurrentRow(0);
    d.befehl(1)->click();
    EXPECT_EQ(texte(d.verfuegbar()), (QStringList{"Nr", "Suchname"}));
    // An empty right list is not saved.
    while (d.anzeige()->count() > 0) {
        d.anzeige()->setCurrentRow(0);
        d.befehl(1)->click();
    }
    // With the right list empty, Speichern keeps the abort flag set and saves nothing. Once Nr is
    // added back, the save goes through.
    d.speichernKnopf()->click();
    EXPECT_TRUE(d.SpaltenAbbruch());
    d.verfuegbar()->setCurrentRow(0);
    d.befehl(0)->click();
    d.speichernKnopf()->click();
    EXPECT_FALSE(d.SpaltenAbbruch());
    EXPECT_EQ(frame::ListenDefinitionen()[4].ListenSpalten, QStringList{"Nr"});
    // One width is stored for each column saved.
    EXPECT_EQ(frame::ListenDefinitionen()[4].ListenSpaltenbreiten.size(), 1u);
    EXPECT_EQ(frame::ListenDefinitionen()[4].Spalten.size(), 4);   // the own set untouched
}

TEST_F(ListenFenster, TabellendruckVorschauUndSeitenaufbau)
{
    programm().ReportDatum = QDate(2024, 3, 25);
    frame::TabellenDruckEinrichten(gitter_, QStringLiteral("Elster-Versionsinformationen"), [](frame::TabellenVorschau& v) {
        QStringList aktionen;
        for (QAction* a : v.leiste()->actions())
            if (!a->isSeparator()) aktionen << a->text();
        EXPECT_EQ(aktionen, (QStringList{"Drucken", "Aktuelle Seite", "Vergrößern", "Verkleinern", "an Fenstergröße anpassen",
                                         "an Tabellengröße anpassen", "auf aktuelle Größe anpassen", "Erste Seite", "Vorherige Seite",
                                         "Nächste Seite", "Letzte Seite", "Seitenumbruch stoppen", "Einlesen", "Speichern unter",
                                         "Seite einrichten", "Schließen"}));
        v.show();
        v.vorschau()->updatePreview();
        // The eight rows fit on one page.
        EXPECT_EQ(v.vorschau()->pageCount(), 1);
        // What the page set-up dialog would change.
        v.drucker().setPageOrientation(QPageLayout::Landscape);
        v.drucker().setPageMargins(QMarginsF(15, 12, 10, 20), QPageLayout::Millimeter);
    });
    // The stored layout follows the margins set in the preview, in tenths of a millimetre, then
    // the orientation and the paper. Left 15 mm gives 150, right 10 mm gives 100, top 12 mm gives
    // 120 and bottom 20 mm gives 200; 1 is Landscape; the paper is A4.
    EXPECT_EQ(frame::SeitenaufbauGespeichert(), QStringLiteral("150;100;120;200;1;A4"));
    // The next print starts with it.
    frame::TabellenDruckEinrichten(gitter_, QStringLiteral("x"), [](frame::TabellenVorschau& v) {
        // The next preview starts with the layout stored by the previous one.
        EXPECT_EQ(v.drucker().pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_NEAR(v.drucker().pageLayout().margins(QPageLayout::Millimeter).left(), 15, 0.01);
    });

    // The printed page: header with title, date and page, the rows, the footer.
    const QString pdf = ordner() + QStringLiteral("/liste.pdf");
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    frame::TabellenDruckMalen(p, *gitter_, QStringLiteral("Elster-Versionsinformationen"), QDate(2024, 3, 25));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test fails, rather than skips, when the tool is not installed.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext fehlt (poppler-utils, scripts/abhaengigkeiten.sh)";
    QProcess text;
    // The -layout option keeps each printed line together, so header parts such as the date and
    // "Seite:1" can be matched as one text.
    text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString inhalt = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(inhalt.contains(QStringLiteral("Elster-Versionsinformationen"))) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains(QStringLiteral("25.03.2024 Seite:1"))) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains(QStringLiteral("Seite 1 von 1"))) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains(QStringLiteral("O'Neil"))) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains(QStringLiteral("Suchname"))) << inhalt.toStdString();
}

// The preview's own commands on a grid of several pages: the current page alone, the pages ending
// with the one shown, the preview saved as a file and read in again.
TEST_F(ListenFenster, TabellendruckAktuelleSeiteUmbruchSpeichernUndEinlesen)
{
    // 300 rows are enough for several pages. The ASSERT_GE below only requires four.
    QStandardItemModel modell(300, 2);
    for (int r = 0; r < 300; ++r) {
        modell.setItem(r, 0, new QStandardItem(QStringLiteral("Zeile %1").arg(r + 1)));
        modell.setItem(r, 1, new QStandardItem(QStringLiteral("Wert %1").arg(r + 1)));
    }
    QTableView tabelle;
    tabelle.setModel(&modell);
    // The text of each page. A file that cannot be loaded gives an empty list.
    const auto pdfSeiten = [](const QString& pfad) {
        QPdfDocument d;
        QStringList seiten;
        if (d.load(pfad) == QPdfDocument::Error::None)
            for (int i = 0; i < d.pageCount(); ++i) seiten << d.getAllText(i).text();
        return seiten;
    };
    const QString gespeichert = ordner() + QStringLiteral("/tabelle.pdf");
    int alle = 0;
    frame::TabellenDruckEinrichten(&tabelle, QStringLiteral("Lange Liste"), [&](frame::TabellenVorschau& v) {
        v.show();
        v.vorschau()->updatePreview();
        alle = v.vorschau()->pageCount();
        ASSERT_GE(alle, 4);
        v.vorschau()->setCurrentPage(2);

        // "Aktuelle Seite" prints page 2 only; the preview keeps all pages.
        const QString gedruckt = ordner() + QStringLiteral("/seite.pdf");
        v.drucker().setOutputFormat(QPrinter::PdfFormat);
        v.drucker().setOutputFileName(gedruckt);
        int dialoge = 0;
        // Replaces the print dialog: counts each call and always answers as if the user confirmed.
        v.druckDialogZeigen = [&](QPrinter&) { return ++dialoge > 0; };
        v.aktion(QStringLiteral("Aktuelle Seite"))->trigger();
        EXPECT_EQ(dialoge, 1);
        const QStringList seite = pdfSeiten(gedruckt);
        ASSERT_EQ(seite.size(), 1);
        // The page printed alone still says "Seite 2 von" the full page count.
        EXPECT_TRUE(seite[0].contains(QStringLiteral("Seite 2 von %1").arg(alle))) << seite[0].toStdString();
        v.vorschau()->updatePreview();
        EXPECT_EQ(v.vorschau()->pageCount(), alle);

        // "Seitenumbruch stoppen": the pages end with the one shown; off again, all are back.
        v.aktion(QStringLiteral("Seitenumbruch stoppen"))->trigger();
        // With the page break stopped, the pages end at the page shown, so page 2 gives a count of
        // 2.
        EXPECT_EQ(v.vorschau()->pageCount(), 2);
        // The answer to the file name question of "Speichern unter", so the two pages are saved
        // there.
        dialoge_.antworteText(gespeichert);
        v.aktion(QStringLiteral("Speichern unter"))->trigger();
        v.aktion(QStringLiteral("Seitenumbruch stoppen"))->trigger();
        EXPECT_EQ(v.vorschau()->pageCount(), alle);
    });
    const QStringList seiten = pdfSeiten(gespeichert);
    ASSERT_EQ(seiten.size(), 2);
    EXPECT_TRUE(seiten[1].contains(QStringLiteral("Zeile")) && seiten[1].contains(QStringLiteral("Seite 2 von 2"))) << seiten[1].toStdString();
    // The saved file is not readable by the group or by others.
    EXPECT_EQ(QFileInfo(gespeichert).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // Read in again, the saved pages take the place of the grid's; a file that is no saved table is
    // refused, a cancelled choice changes nothing.
    const QString kaputt = ordner() + QStringLiteral("/kaputt.pdf");
    QFile f(kaputt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A PDF header with nothing behind it, which the preview must refuse as a saved table.
    f.write("%PDF-1.4 nichts weiter");
    f.close();
    frame::TabellenDruckEinrichten(&tabelle, QStringLiteral("Lange Liste"), [&](frame::TabellenVorschau& v) {
        v.show();
        // An empty answer is a cancelled file choice.
        dialoge_.antworteText(QString());
        v.aktion(QStringLiteral("Einlesen"))->trigger();
        EXPECT_FALSE(v.eingelesen());
        dialoge_.antworteText(kaputt);
        // Acknowledges the refusal message shown for the broken file.
        dialoge_.antworte(dialoge::vbOK);
        v.aktion(QStringLiteral("Einlesen"))->trigger();
        EXPECT_FALSE(v.eingelesen());
        dialoge_.antworteText(gespeichert);
        v.aktion(QStringLiteral("Einlesen"))->trigger();
        EXPECT_TRUE(v.eingelesen());
        EXPECT_EQ(v.vorschau()->pageCount(), 2);
    });
    // The five dialogs are, in order: the save question, the cancelled choice, the choice of the
    // broken file, its refusal message (index 3), and the choice of the saved file.
    ASSERT_EQ(dialoge_.gezeigt().size(), 5u);
    EXPECT_EQ(dialoge_.gezeigt()[3].text, QStringLiteral("Die Datei „%1“ enthält keine gespeicherte Tabelle!").arg(kaputt));
}

} // namespace

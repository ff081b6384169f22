// The report choice window, the PDF viewer and the designer, driven as a clerk would.
#include "druck/DruckFixture.h"
#include "druck/fenster/DruckLLDialog.h"
#include "druck/fenster/PDFAnzeige.h"
#include "plattform/bericht/fenster/Designer.h"

#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

namespace drucktest {
namespace {

// A key as the clerk types it, to the widget that has the focus.
void taste(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // A press and its release are both sent through sendEvent, which delivers synchronously, so
    // the widget has handled a complete keystroke before the next statement runs.
    QKeyEvent druck(QEvent::KeyPress, key, m);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, m);
    QApplication::sendEvent(w, &los);
}
// Shows and activates the window, then processes pending events so that showing, layout and focus
// have taken effect before the test inspects or drives the widget.
void zeigen(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::processEvents();
}

// Each test gets its own Reports folder under the fixture's directory. The folder holds three
// installed reports plus a second billing report with its companion files, and it is set as the
// report path of the print context.
class DruckFenster : public DruckFixture {
protected:
    void SetUp() override
    {
        DruckFixture::SetUp();
        reports_ = ordner() + QStringLiteral("/Reports/");
        QDir().mkpath(reports_);
        // Because ReportPfad points here, the choices below list files from this folder and return
        // paths under reports_.
        druck::kontext().ReportPfad = reports_;
        for (const char* n : {"Abrechnung.LST", "PersonalListe.LST", "PersonalListeKartei.CRD"})
            QFile::copy(druck::InstallierteBerichte() + QLatin1Char('/') + QString::fromUtf8(n), reports_ + QString::fromUtf8(n));
        // Abrechnung2.LST carries only a description section; its text "Lohnzettel kurz" is
        // expected in the list entry.
        datei(QStringLiteral("Abrechnung2.LST"), "[Description]\nText=Lohnzettel kurz\n");
        // The three companion files share the base name: the list shows "[Laser]" for Abrechnung2
        // from their DeviceName line, and deleting the report must remove all of them.
        for (const char* n : {"Abrechnung2.LSP", "Abrechnung2.LSV", "Abrechnung2.~LST"})
            datei(QString::fromUtf8(n), "DeviceName=\"Laser\"\n");
    }
    void TearDown() override
    {
        // Clears the dialog hook installed by waehlen, so no choice after this fixture opens the
        // test window.
        druck::setzeDruckLLDialog({});
        DruckFixture::TearDown();
    }
    // Writes a file into the Reports folder; the open and write results are not checked, so a
    // failure shows only in later expectations.
    void datei(const QString& name, const QByteArray& inhalt)
    {
        QFile f(reports_ + name);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
    }
    // The choice with the window: what the test does in it runs while it is shown.
    bool waehlen(const QString& art, const std::function<void(druck::fenster::DruckLLDialog&)>& bedienen)
    {
        // The hook receives the choice object and builds the real dialog on it; bedienen runs
        // while the dialog is shown, so everything the test does happens inside
        // ReportdateiWaehlen.
        druck::setzeDruckLLDialog([&](druck::DruckLL& wahl) {
            druck::fenster::DruckLLDialog d(wahl);
            zeigen(d);
            bedienen(d);
            // If bedienen left the window open, closing it here takes the cancel path; accepting
            // with a button or Return has already hidden it.
            if (d.isVisible())
                d.close();   // the window frame
            // The picture is taken after closing; the first test only checks that it is not empty.
            bild_ = d.grab();
        });
        bool abbruch = false;
        // abbruch comes back true when the choice was cancelled, so waehlen returns true only for
        // an accepted choice.
        druck::ReportdateiWaehlen(m_, art, abbruch);
        return !abbruch;
    }
    QString reports_;
    QPixmap bild_;
};

TEST_F(DruckFenster, ListetVorbelegtUndMerktJeMandantUndArt)
{
    // Presetting VorgabeRPTAbrechnung to Abrechnung2.LST is why the window opens with row 1
    // selected.
    m_.EinstellungSchreiben(QStringLiteral("VorgabeRPTAbrechnung"), QStringLiteral("Abrechnung2.LST"));
    ASSERT_TRUE(waehlen(QStringLiteral("Abrechnung"), [](druck::fenster::DruckLLDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Druckausgabe"));
        // Only the two .LST files of the kind are listed, not the PersonalListe reports or the
        // companions of Abrechnung2; each entry is name, " : ", description and printer in
        // brackets, with Standarddrucker when none is set.
        ASSERT_EQ(d.liste()->count(), 2);
        EXPECT_EQ(d.liste()->item(0)->text(), QStringLiteral("Abrechnung.LST : Verdienstabrechnung [Standarddrucker]"));
        EXPECT_EQ(d.liste()->item(1)->text(), QStringLiteral("Abrechnung2.LST : Lohnzettel kurz [Laser]"));
        EXPECT_EQ(d.liste()->currentRow(), 1);
        EXPECT_TRUE(d.art(0)->isChecked());
        // The second output kind is expected to arrive as AusgabeZiel 1, and the spin box value as
        // DruckKopien 2.
        d.art(1)->click();
        d.kopien()->setValue(2);
        d.liste()->setFocus();
        // Up moves from row 1 to row 0 and Return accepts, so the chosen file is Abrechnung.LST,
        // not the preset.
        taste(d.liste(), Qt::Key_Up);
        taste(d.liste(), Qt::Key_Return);
    }));
    EXPECT_EQ(druck::kontext().ReportDatei, reports_ + QStringLiteral("Abrechnung.LST"));
    EXPECT_EQ(druck::kontext().AusgabeZiel, 1);
    EXPECT_EQ(druck::kontext().DruckKopien, 2);
    EXPECT_FALSE(bild_.isNull());

    // The next choice of the kind starts where this one ended; another kind has its own.
    ASSERT_TRUE(waehlen(QStringLiteral("Abrechnung"), [](druck::fenster::DruckLLDialog& d) {
        EXPECT_EQ(d.liste()->currentRow(), 0);
        EXPECT_TRUE(d.art(1)->isChecked());
        EXPECT_EQ(d.kopien()->value(), 2);
        // Accepting without changes, after the checks show that row, kind and copies were
        // remembered from the first choice.
        d.knopf(1)->click();
    }));
    // With ReportArtWaehlbar set, the kind selector reportTyp is expected to be visible, and the
    // PersonalListe prefix lists both the .LST and the .CRD report.
    druck::kontext().ReportArtWaehlbar = true;
    ASSERT_TRUE(waehlen(QStringLiteral("PersonalListe"), [](druck::fenster::DruckLLDialog& d) {
        EXPECT_EQ(d.liste()->count(), 2);   // the list and the card of the longer kind
        EXPECT_TRUE(d.art(0)->isChecked());
        EXPECT_TRUE(d.reportTyp(0)->isVisible());
        d.knopf(1)->click();
    }));
    // An empty bedienen leaves the window open, so waehlen closes it through the frame, which
    // counts as a cancel and yields false.
    EXPECT_FALSE(waehlen(QStringLiteral("Abrechnung"), [](druck::fenster::DruckLLDialog&) {}));
}

TEST_F(DruckFenster, EntfLoeschtBerichtMitBegleitdateien)
{
    // Deleting asks for confirmation; answering yes in advance lets the Delete key go through
    // without a real message box.
    dialoge_.antworte(dialoge::vbJa);
    ASSERT_TRUE(waehlen(QStringLiteral("Abrechnung"), [](druck::fenster::DruckLLDialog& d) {
        d.liste()->setCurrentRow(1);
        d.liste()->setFocus();
        // Delete removes the current entry from the list at once and selects row 0, the only one
        // left.
        taste(d.liste(), Qt::Key_Delete);
        EXPECT_EQ(d.liste()->count(), 1);
        EXPECT_EQ(d.liste()->currentRow(), 0);
        d.knopf(1)->click();
    }));
    // The report and all three companion files with the same base name must be gone from the
    // folder.
    for (const char* n : {"Abrechnung2.LST", "Abrechnung2.LSP", "Abrechnung2.LSV", "Abrechnung2.~LST"})
        EXPECT_FALSE(QFileInfo::exists(reports_ + QString::fromUtf8(n))) << n;
    // The question names the full path of the report after two \r separators.
    EXPECT_EQ(dialoge_.gezeigt().at(0).text, QStringLiteral("Möchten Sie diese Reportdatei löschen?\r\r") + reports_ + QStringLiteral("Abrechnung2.LST"));
    // Accepting after the deletion picks the remaining Abrechnung.LST.
    EXPECT_EQ(druck::kontext().ReportDatei, reports_ + QStringLiteral("Abrechnung.LST"));
}

TEST_F(DruckFenster, NeuerBerichtEntstehtImDesigner)
{
    ASSERT_TRUE(waehlen(QStringLiteral("Abrechnung"), [](druck::fenster::DruckLLDialog& d) {
        // knopf(3) is labelled "Neuer Report"; clicking it ends the choice with a fresh file name.
        EXPECT_EQ(d.knopf(3)->text(), QStringLiteral("Neuer Report"));
        d.knopf(3)->click();
    }));
    // Abrechnung.LST and Abrechnung2.LST exist, so the new name gets the free number 1:
    // Abrechnung1.LST.
    const QString neu = reports_ + QStringLiteral("Abrechnung1.LST");
    EXPECT_EQ(druck::kontext().ReportDatei, neu);
    // ReportWiederholen is set and the file does not exist yet: the choice only reserves the name,
    // and the designer below creates the file.
    EXPECT_TRUE(druck::kontext().ReportWiederholen);
    EXPECT_FALSE(QFileInfo::exists(neu));

    // The call carries title, project kind, file, and variable and field maps that are filled
    // next; the variable holds its own name as value, the field the sample 12345.
    bericht::DesignerAufruf aufruf{QStringLiteral("Abrechnung bearbeiten"), bericht::LL_PROJECT_LIST, neu, {}, {}};
    aufruf.variablen[QStringLiteral("Personal.Suchname")] = {QStringLiteral("Personal.Suchname"), bericht::LL_TEXT};
    aufruf.felder[QStringLiteral("Lohnzeilen.Betrag")] = {QStringLiteral("12345"), bericht::LL_NUMERIC};
    bericht::fenster::Designer d(aufruf);
    // Constructing the designer already writes the file, before it is shown or saved.
    EXPECT_TRUE(QFileInfo::exists(neu));
    zeigen(d);
    // The second top-level node of the name tree holds the field, and column 2 shows its sample
    // value.
    EXPECT_EQ(d.namen()->topLevelItem(1)->child(0)->text(2), QStringLiteral("12345"));
    d.editor()->setPlainText(QStringLiteral("[Description]\nText=Mein Lohnzettel\n[Text:Name]\nPosition=20,20,100,8\nInhalt=Name: {Personal.Suchname}\n"
                                            "[Tabelle:T]\nPosition=20,40,170,100\nSpalten=170\nDaten1=>{Lohnzeilen.Betrag:geld}\n"));
    // Parses the editor text and renders it; with valid text the message reports the report as in
    // order and the preview has one page.
    d.vorschauAktualisieren();
    EXPECT_EQ(d.meldung()->text(), QStringLiteral("Bericht ist in Ordnung."));
    ASSERT_EQ(d.vorschau()->pageCount(), 1);
    // The :geld format turns the sample 12345 into 12.345,00, with a dot for thousands and two
    // decimals after a comma.
    EXPECT_TRUE(d.vorschau()->getAllText(0).text().contains(QStringLiteral("12.345,00")));
    d.findChild<QPushButton*>(QStringLiteral("Speichern"))->click();
    EXPECT_EQ(druck::ReportBeschreibung(neu), QStringLiteral("Mein Lohnzettel"));
    // Saving also leaves Abrechnung1.~LST beside the report, the same companion pattern that the
    // delete test removes.
    EXPECT_TRUE(QFileInfo::exists(reports_ + QStringLiteral("Abrechnung1.~LST")));

    // An opening brace without a closing one makes the preview report an error instead of
    // rendering.
    d.editor()->setPlainText(QStringLiteral("[Description]\nText=x\n[Text:A]\nInhalt={offen\n"));
    d.vorschauAktualisieren();
    EXPECT_TRUE(d.meldung()->text().startsWith(QStringLiteral("Fehler im Bericht: ")));
    // Answering no to the question on closing discards the broken text, so the saved description
    // stays "Mein Lohnzettel".
    dialoge_.antworte(dialoge::vbNein);
    d.findChild<QPushButton*>(QStringLiteral("Schliessen"))->click();
    EXPECT_EQ(druck::ReportBeschreibung(neu), QStringLiteral("Mein Lohnzettel"));
}

TEST_F(DruckFenster, AnzeigeDrucktAusstehendOhneDialogUndDanachMitDialog)
{
    // Prints a billing run; the viewer below loads pdf_ and expects one page.
    abrechnungDrucken(journal());
    int gedruckt = 0;
    int dialoge = 0;
    druck::fenster::PDFAnzeige a;
    // The viewer asks this factory for one printer per copy; each printer writes druck1.pdf,
    // druck2.pdf and so on, and gedruckt counts them.
    a.druckerErzeugen = [&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(ordner() + QStringLiteral("/druck%1.pdf").arg(++gedruckt));
        return p;
    };
    // Takes the place of the print dialog: it counts its calls and always confirms.
    a.druckDialog = [&](QPrinter&) {
        ++dialoge;
        return true;
    };
    a.DateinamezurAnzeige(pdf_);
    // With false and 3 the viewer prints three copies as soon as it is shown, without the dialog,
    // as the counts below check.
    a.DateiDruckOptionen(false, 3);
    zeigen(a);
    EXPECT_EQ(a.windowTitle(), QStringLiteral("PDF-Anzeige"));
    EXPECT_EQ(a.dokument()->pageCount(), 1);
    EXPECT_EQ(gedruckt, 3);
    EXPECT_EQ(dialoge, 0);
    QPdfDocument kopie;
    // The last copy must itself load as a PDF with the same single page.
    ASSERT_EQ(kopie.load(ordner() + QStringLiteral("/druck3.pdf")), QPdfDocument::Error::None);
    EXPECT_EQ(kopie.pageCount(), 1);

    // Printing by button goes through the dialog once and adds one more copy, 4 in all.
    a.knopf(1)->click();
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(gedruckt, 4);

    // Esc asks for another return; cancelling keeps the file.
    dialoge_.antworteText(QString());
    taste(a.knopf(1), Qt::Key_Escape);
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(a.datei(), pdf_);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Lohnsteueranmeldung auswählen"));
    // The title argument carries the file filter in the form description|pattern.
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Lohnsteueranmeldungen (LStA*.Pdf)|LStA*.Pdf"));
}

} // namespace
} // namespace drucktest

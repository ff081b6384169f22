// A PDF file printed through a report of the kind "PDFAusgabeLL".
#include "druck/DruckFixture.h"
#include "druck/PdfAusgabe.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace drucktest {
namespace {

// Test fixture for the PDF output print: its printer surface writes into a PDF file and records
// the requested copy count, and the report-choice dialog is replaced by a hook that counts its
// calls and cancels.
class PdfAusgabe : public DruckFixture {
protected:
    // The print surface handed to job_; because it writes a PDF to datei, the printed pages can be
    // counted afterwards.
    struct Drucker : bericht::Oberflaeche {
        QString datei;
        int kopien = 0;
        std::unique_ptr<QPagedPaintDevice> drucker(const QString&, int k, bool& kann) override
        {
            // Reports that copies are possible and stores the requested count, so a test can
            // compare it with the copies it asked for.
            kann = true;
            kopien = k;
            return std::make_unique<QPdfWriter>(datei);
        }
        bool druckerKannKopien(const QString&) override { return true; }
    } drucker_;

    void SetUp() override
    {
        DruckFixture::SetUp();
        const QString reports = ordner() + QStringLiteral("/Reports/");
        QDir().mkpath(reports);
        // Copies only the installed PDFAusgabeLL1.LST into the test's own report folder; a preset
        // naming any other file finds nothing there.
        QFile::copy(druck::InstallierteBerichte() + QStringLiteral("/PDFAusgabeLL1.LST"), reports + QStringLiteral("PDFAusgabeLL1.LST"));
        druck::kontext().ReportPfad = reports;
        drucker_.datei = ordner() + QStringLiteral("/drucker.pdf");
        // TearDown sets this back to nullptr because drucker_ is destroyed with the fixture.
        job_.setzeOberflaeche(&drucker_);
        quelle_ = ordner() + QStringLiteral("/LStA_2024_05.pdf");
        // Writes a three-page source PDF: newPage runs only for i = 2 and 3, so there are 3 pages.
        // The painter and writer end with SetUp's scope, which finishes the file.
        QPdfWriter w(quelle_);
        QPainter p(&w);
        for (int i = 1; i <= 3; ++i) {
            if (i > 1)
                w.newPage();
            p.drawText(200, 200, QStringLiteral("Anmeldung Seite %1").arg(i));
        }
        // Each call counts and cancels, so a test sees whether the choice dialog came up and that
        // nothing is printed after it.
        druck::setzeDruckLLDialog([this](druck::DruckLL& d) {
            ++dialogGezeigt_;
            d.abbruch = true;
        });
    }
    void TearDown() override
    {
        // Cleared so the hook, which captures this, is not called after the fixture is gone.
        druck::setzeDruckLLDialog({});
        job_.setzeOberflaeche(nullptr);
        DruckFixture::TearDown();
    }
    // Gives 0 when the file is missing or cannot be loaded, so a cancelled run counts as no pages.
    int seitenImDrucker() const
    {
        QPdfDocument d;
        return d.load(drucker_.datei) == QPdfDocument::Error::None ? d.pageCount() : 0;
    }
    QString quelle_;
    int dialogGezeigt_ = 0;
};

TEST_F(PdfAusgabe, MitVorgabeberichtDirektZumDrucker)
{
    // With a preset report, no dialog request and 2 copies, printing goes straight to the printer:
    // all 3 source pages, 2 copies, and the source path passed as a variable.
    m_.EinstellungSchreiben(QStringLiteral("VorgabeRPTPDFAusgabeLL"), QStringLiteral("PDFAusgabeLL1.LST"));
    druck::PdfAusgabeDrucken(m_, job_, quelle_, fenster_, false, 2);
    EXPECT_EQ(dialogGezeigt_, 0);
    EXPECT_EQ(seitenImDrucker(), 3);
    EXPECT_EQ(drucker_.kopien, 2);
    EXPECT_EQ(job_.variablen().at(QStringLiteral("Allgemeines.PDFAusgabeDatei")).text, quelle_);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(PdfAusgabe, OhneVorgabeOderMitDialogErstDieAuswahl)
{
    struct Fall {
        const char* vorgabe;
        bool dialog;
        int kopien;
    } const faelle[] = {{"PDFAusgabeLL1.LST", false, 0}, {"PDFAusgabeLL1.LST", true, 2}, {"", false, 2}, {"PDFAusgabeLL9.LST", false, 2}};
    for (const Fall& f : faelle) {
        // Reset per case so the count of 1 belongs to this case alone.
        dialogGezeigt_ = 0;
        m_.EinstellungSchreiben(QStringLiteral("VorgabeRPTPDFAusgabeLL"), QString::fromUtf8(f.vorgabe));
        druck::PdfAusgabeDrucken(m_, job_, quelle_, fenster_, f.dialog, f.kopien);
        EXPECT_EQ(dialogGezeigt_, 1) << f.vorgabe << f.dialog << f.kopien;
        // The hook cancels, so no printer file comes into being in any case.
        EXPECT_EQ(seitenImDrucker(), 0);
    }
}

} // namespace
} // namespace drucktest

// The print run: targets and copies, abort, preview, marked records, errors and the reset of the
// print context on every path.
#include "druck/DruckFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>

namespace drucktest {
namespace {

// The window layer as a test sees it: a "printer" that writes a PDF file, a preview that notes
// its file, an options dialog and a progress box that answer as told.
struct Oberflaeche : bericht::Oberflaeche {
    QString druckerDatei;
    bool kannKopien = false;
    int gedruckteKopien = 0;
    QStringList vorschauen;
    bool vorschauDateiDa = false;
    // boxText aborts once the reported percentage reaches this value; the default of 1000 lies
    // above any percentage up to 100, so no run is aborted then.
    int abbrechenBei = 1000;
    std::function<bool(bericht::DruckOptionen&)> optionen;
    // The fake printer reports through k whether it makes copies itself, records the copies asked
    // for and writes every page into druckerDatei.
    std::unique_ptr<QPagedPaintDevice> drucker(const QString&, int kopien, bool& k) override
    {
        k = kannKopien;
        gedruckteKopien = kopien;
        return std::make_unique<QPdfWriter>(druckerDatei);
    }
    bool druckerKannKopien(const QString&) override { return kannKopien; }
    QFileDevice::Permissions vorschauRechte, ordnerRechte;
    // Existence and permissions are read during the call because the preview file is deleted once
    // the preview returns.
    void vorschau(const QString& pdf, const QString&) override
    {
        vorschauen << pdf;
        vorschauDateiDa = QFileInfo::exists(pdf);
        vorschauRechte = QFileInfo(pdf).permissions();
        ordnerRechte = QFileInfo(QFileInfo(pdf).absolutePath()).permissions();
    }
    bool boxText(const QString&, int prozent) override { return prozent >= abbrechenBei; }
    // With no callback set, the dialog counts as cancelled.
    bool optionenDialog(const QString&, const QString&, bericht::DruckOptionen& o) override { return optionen ? optionen(o) : false; }
};

class Lauf : public DruckFixture {
protected:
    void SetUp() override
    {
        DruckFixture::SetUp();
        oberflaeche_.druckerDatei = ordner() + QStringLiteral("/drucker.pdf");
        // The job keeps a pointer to oberflaeche_.
        job_.setzeOberflaeche(&oberflaeche_);
        mitarbeiter(2, {{"Suchname", QStringLiteral("Zweite, Zoe")}, {"Adresse 1", QStringLiteral("Zoe Zweite")}});
        // A second employee with a May run gives journal() two records, hence two pages per copy.
        lauf(2, 5, geld(1000), geld(800));
    }
    void TearDown() override
    {
        // The pointer is cleared before the base fixture tears down, since oberflaeche_ is
        // destroyed before the base class's job_.
        job_.setzeOberflaeche(nullptr);
        DruckFixture::TearDown();
    }
    // A payslip run with the target and copies given.
    void drucken(int ziel, int& kopien, const QString& datei = QStringLiteral("Abrechnung.LST"), bool nurMarkierte = false,
                 const std::vector<dao::Bookmark>& lesezeichen = {dao::Bookmark()}, dao::Recordset daten = {})
    {
        druck::DruckKontext& k = druck::kontext();
        k.FelderDefinieren = true;
        k.OhneSortierung = true;
        k.DruckAbrechnung = true;
        k.DruckDatenquellen = druck::AbrechnungDatenquellen();
        std::vector<druck::DruckVariable> v(1);
        // Without data the default May journal of both employees is printed.
        if (!daten.istGesetzt())
            daten = journal();
        // A path with a slash is used as given; a bare name is looked up in the installed layouts.
        druck::ReportDrucken(m_, job_, daten, bericht::LL_PROJECT_LIST, nurMarkierte, lesezeichen, false,
                             datei.contains(QLatin1Char('/')) ? datei : k.ReportPfad + datei, ziel, v, kopien, fenster_);
    }
    static int seitenVon(const QString& pdf)
    {
        QPdfDocument d;
        // An unreadable file counts as zero pages.
        return d.load(pdf) == QPdfDocument::Error::None ? d.pageCount() : 0;
    }
    static void kontextIstZurueckgesetzt()
    {
        const druck::DruckKontext& k = druck::kontext();
        // Every path through ReportDrucken must leave these flags cleared and the source lists at
        // one entry each.
        EXPECT_FALSE(k.DruckAbrechnung || k.FelderDefinieren || k.OhneSortierung || k.DruckLohnkonto || k.DruckZahlungBetragText);
        EXPECT_EQ(k.DruckDatenquellen.size(), 1u);
        EXPECT_EQ(k.KKAbrechnungSummen.size(), 1u);
    }
    Oberflaeche oberflaeche_;
};

TEST_F(Lauf, KopienDieDerDruckerNichtKannWerdenWiederholt)
{
    struct Fall {
        bool manuell;
        bool kannKopien;
        int seiten;
        int optionKopien;
    } const faelle[] = {{true, false, 6, 1}, {false, false, 2, 1}, {true, true, 2, 3}};
    for (const Fall& f : faelle) {
        frame::programm().opt.DruckKopienManuell = f.manuell;
        oberflaeche_.kannKopien = f.kannKopien;
        int kopien = 3;
        drucken(bericht::ZielDrucker, kopien);
        EXPECT_EQ(seitenVon(oberflaeche_.druckerDatei), f.seiten) << f.manuell << f.kannKopien;
        EXPECT_EQ(oberflaeche_.gedruckteKopien, f.optionKopien) << f.manuell << f.kannKopien;
        kontextIstZurueckgesetzt();
    }
}

// Payslips in a preview: a file only its user can read, created anew (never through a link laid at
// a name someone could guess) in a folder only its user can enter, and gone once the preview
// closes. Leftovers of a program run that ended without cleaning up go at the next start.
TEST_F(Lauf, VorschauZeigtDieDateiUndLoeschtSieDanach)
{
    // Group and other bits; the preview file and its folder must have none of them.
    const QFileDevice::Permissions andere = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A link where the old fixed names lay, pointing into a folder of the "attacker".
    const QString fremd = ordner() + QStringLiteral("/fremd.pdf");
    // Links at the process's possible preview names point at fremd, which must never come into
    // being.
    for (int n = 1; n <= 3; ++n)
        QFile::link(fremd, QDir(QDir::tempPath()).filePath(QStringLiteral("zqlohn-vorschau-%1-%2.pdf").arg(QCoreApplication::applicationPid()).arg(n)));
    // What a run that was killed left.
    const QString rest = QDir(QDir::tempPath()).filePath(QStringLiteral("zqlohn-vorschau-2147483000-AbCdEf"));
    // A folder in the leftover naming scheme with a PDF inside, which the start-up cleanup must
    // delete.
    QDir().mkpath(rest);
    QFile(rest + QStringLiteral("/vorschau-x.pdf")).open(QIODevice::WriteOnly);
    bericht::VorschauresteEntfernen();   // as at the start of the program
    EXPECT_FALSE(QFileInfo::exists(rest));

    int kopien = 1;
    drucken(bericht::ZielVorschau, kopien);
    ASSERT_EQ(oberflaeche_.vorschauen.size(), 1);
    EXPECT_TRUE(oberflaeche_.vorschauDateiDa);
    EXPECT_EQ(oberflaeche_.vorschauRechte & andere, QFileDevice::Permissions());
    EXPECT_EQ(oberflaeche_.ordnerRechte & andere, QFileDevice::Permissions());
    // The preview lies in its own subfolder, never directly in the temp folder.
    EXPECT_NE(QFileInfo(oberflaeche_.vorschauen[0]).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(fremd));
    // Once the preview call returns, its file is gone.
    EXPECT_FALSE(QFileInfo::exists(oberflaeche_.vorschauen[0]));
    // The planted links are removed so they outlive neither the test nor the process.
    for (int n = 1; n <= 3; ++n)
        QFile::remove(QDir(QDir::tempPath()).filePath(QStringLiteral("zqlohn-vorschau-%1-%2.pdf").arg(QCoreApplication::applicationPid()).arg(n)));
    kontextIstZurueckgesetzt();
}

TEST_F(Lauf, AbbruchImFortschrittsfensterOhneMeldungUndVorschau)
{
    // With two records the progress hits 100 % at the second; the abort must end without a message
    // or preview.
    oberflaeche_.abbrechenBei = 100;   // the second of two records
    int kopien = 1;
    drucken(bericht::ZielVorschau, kopien);
    EXPECT_TRUE(oberflaeche_.vorschauen.isEmpty());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    kontextIstZurueckgesetzt();
}

TEST_F(Lauf, MarkierteDatensaetzeInIhrerReihenfolge)
{
    dao::Recordset daten = journal();
    daten.MoveFirst();
    const dao::Bookmark erster = daten.GetBookmark();
    daten.MoveNext();
    const dao::Bookmark zweiter = daten.GetBookmark();
    int kopien = 1;
    // Marked mode prints the bookmarked records in list order after the leading empty bookmark, so
    // the second employee comes first.
    drucken(bericht::ZielPdfDatei, kopien, QStringLiteral("Abrechnung.LST"), true, {dao::Bookmark(), zweiter, erster}, daten);
    const QStringList s = seiten();
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(s[0].contains(QStringLiteral("Zoe Zweite")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("Jörg Schäfer")));
}

TEST_F(Lauf, FehlerDesBerichtsWerdenGemeldet)
{
    const QString kaputt = ordner() + QStringLiteral("/Kaputt.LST");
    QFile f(kaputt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A layout whose formula brace is never closed.
    f.write("[Description]\nText=x\n[Text:A]\nInhalt={offen\n");
    f.close();
    dialoge_.antworte(dialoge::vbOK);
    int kopien = 1;
    drucken(bericht::ZielPdfDatei, kopien, kaputt);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    // The message separates its lines with carriage returns.
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!\r\rDie Reportdatei ist defekt oder hat ein falsches Format."));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbNurOK);
    kontextIstZurueckgesetzt();

    // A missing file opens the designer, which creates it; the print then runs on it.
    dialoge_.leeren();
    const QString neu = ordner() + QStringLiteral("/Neu.LST");
    drucken(bericht::ZielPdfDatei, kopien, neu);
    EXPECT_TRUE(QFileInfo::exists(neu));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_GE(seiten().size(), 1);

    // A number without its own text, such as −77, gets the generic message with the number in it.
    for (const auto& [nr, text] : {std::pair{-11, "Der Drucker konnte nicht angesprochen werden.\rSie sollten die Druckersteuerung überprüfen."},
                                   std::pair{-77, "Der Fehler Nummer: -77 ist aufgetreten!"}})
        EXPECT_EQ(druck::fehlerText(nr), QString::fromUtf8(text));
}

TEST_F(Lauf, OptionenDialogWaehltZielUndSortierung)
{
    // The callback checks that Suchname is offered as a sort, picks PDF output and that sort, and
    // accepts.
    oberflaeche_.optionen = [this](bericht::DruckOptionen& o) {
        EXPECT_TRUE(o.sortierungen.contains(QStringLiteral("Suchname")));
        o.ziel = bericht::ZielPdfDatei;
        o.pdfDatei = pdf_;
        o.sortierung = static_cast<int>(o.sortierungen.indexOf(QStringLiteral("Suchname")));
        return true;
    };
    druck::DruckKontext& k = druck::kontext();
    k.FelderDefinieren = true;
    std::vector<druck::DruckVariable> v(1);
    int kopien = 1;
    dao::Recordset personal = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Nr"), dao::dbOpenDynaset, dao::dbReadOnly);
    // Target 0 leaves the choice of target to the options dialog.
    druck::ReportDrucken(m_, job_, personal, bericht::LL_PROJECT_LIST, false, {dao::Bookmark()}, false,
                         k.ReportPfad + QStringLiteral("PersonalListe.LST"), 0, v, kopien, fenster_);
    const QString t = seiten().join(QLatin1Char('\n'));
    EXPECT_LT(t.indexOf(QStringLiteral("Schäfer, Jörg")), t.indexOf(QStringLiteral("Zweite, Zoe")));
    // Without this check a missing name, with indexOf −1, would pass the order check above.
    EXPECT_GT(t.indexOf(QStringLiteral("Schäfer, Jörg")), 0);

    // Cancelling the dialog prints nothing and says nothing.
    QFile::remove(pdf_);
    oberflaeche_.optionen = nullptr;
    personal = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal"), dao::dbOpenDynaset, dao::dbReadOnly);
    druck::ReportDrucken(m_, job_, personal, bericht::LL_PROJECT_LIST, false, {dao::Bookmark()}, false,
                         k.ReportPfad + QStringLiteral("PersonalListe.LST"), 0, v, kopien, fenster_);
    EXPECT_FALSE(QFileInfo::exists(pdf_));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(Lauf, LeereDatenEndenDieTabelleUndZeigenDieVorschau)
{
    druck::DruckKontext& k = druck::kontext();
    k.FelderDefinieren = true;
    std::vector<druck::DruckVariable> v(1);
    int kopien = 1;
    // LfdNr < 0 matches no row, so the list has no records.
    dao::Recordset leer = db().OpenRecordset(QStringLiteral("SELECT * FROM Lohnjournal WHERE LfdNr < 0"), dao::dbOpenDynaset, dao::dbReadOnly);
    druck::ReportDrucken(m_, job_, leer, bericht::LL_PROJECT_LIST, false, {dao::Bookmark()}, false,
                         k.ReportPfad + QStringLiteral("LohnjournalListe.LST"), bericht::ZielVorschau, v, kopien, fenster_);
    // Even with no records the table is ended and the preview shown.
    ASSERT_EQ(oberflaeche_.vorschauen.size(), 1);
    EXPECT_TRUE(oberflaeche_.vorschauDateiDa);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

} // namespace
} // namespace drucktest

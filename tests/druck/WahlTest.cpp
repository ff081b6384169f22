// The report choice: which files a kind lists, what is preselected and remembered per client and
// kind, new reports, deleting a report with its companion files.
#include "druck/DruckFixture.h"

#include <QFile>
#include <QFileInfo>

namespace drucktest {
namespace {

// Fixture for the report choice: five report files in a fresh report folder, and a dialog hook
// that records the DruckLL it was offered and then applies antwort_.
class Wahl : public DruckFixture {
protected:
    void SetUp() override
    {
        DruckFixture::SetUp();
        ordner_ = ordner() + QStringLiteral("/Reports/");
        QDir().mkpath(ordner_);
        druck::kontext().ReportPfad = ordner_;
        // A plain list report and one with a BOM, a UTF-8 ü and a printer file naming two
        // printers. There is also a card whose description "? (default)" is listed as "ohne
        // Beschreibung", and a list of another kind, PersonalListe.
        datei(QStringLiteral("Abrechnung.LST"), "[Description]\nText=Lohnzettel\n");
        datei(QStringLiteral("Abrechnung2.LST"), "\xEF\xBB\xBF[Description]\nText=Lohnzettel mit Jahressummen \xC3\xBC\n");
        datei(QStringLiteral("Abrechnung2.LSP"), "[Printer]\nDeviceName=\"Laser 1\"\nDeviceName=\"Laser 2\"\n");
        datei(QStringLiteral("AbrechnungKurz.CRD"), "[Description]\nText=? (default)\n");
        datei(QStringLiteral("PersonalListe.LST"), "[Description]\nText=Personal\n");
        druck::setzeDruckLLDialog([this](druck::DruckLL& d) {
            // Copied before antwort_ changes d, so gezeigt_ holds what the dialog was offered, not
            // the answer.
            gezeigt_ = d;
            antwort_(d);
        });
    }
    void TearDown() override
    {
        druck::setzeDruckLLDialog({});
        DruckFixture::TearDown();
    }
    void datei(const QString& name, const QByteArray& inhalt)
    {
        QFile f(ordner_ + name);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
    }
    // True unless the choice ended in a cancel.
    bool waehlen(const QString& art = QStringLiteral("Abrechnung"))
    {
        bool abbruch = false;
        druck::ReportdateiWaehlen(m_, art, abbruch);
        return !abbruch;
    }
    // Builds an answer that confirms with button k, target and copies. The default eintrag of -2
    // leaves the preselected entry unchanged.
    static std::function<void(druck::DruckLL&)> knopf(int k, int ziel = 0, int kopien = 1, int eintrag = -2)
    {
        return [=](druck::DruckLL& d) {
            d.abbruch = false;
            d.knopf = k;
            d.ziel = ziel;
            d.kopien = kopien;
            if (eintrag > -2)
                d.ausgewaehlt = eintrag;
        };
    }

    QString ordner_;
    druck::DruckLL gezeigt_;
    // Default answer: button 1, target 0, one copy.
    std::function<void(druck::DruckLL&)> antwort_ = knopf(1);
};

TEST_F(Wahl, ListetDieDateienDerArtMitBeschreibungUndDrucker)
{
    // With only list reports of the kind, the two Abrechnung .LST files are offered. A file
    // without a .LSP shows [Standarddrucker].
    druck::kontext().ReportArtWaehlbar = false;
    druck::kontext().ReportArtVorgabe = bericht::LL_PROJECT_LIST;
    ASSERT_TRUE(waehlen());
    ASSERT_EQ(gezeigt_.eintraege.size(), 2u);
    EXPECT_EQ(gezeigt_.eintraege[0].text, QStringLiteral("Abrechnung.LST : Lohnzettel [Standarddrucker]"));
    EXPECT_EQ(gezeigt_.eintraege[1].text, QStringLiteral("Abrechnung2.LST : Lohnzettel mit Jahressummen ü [Laser 1, Laser 2]"));
    EXPECT_EQ(gezeigt_.ausgewaehlt, 0);
    EXPECT_EQ(druck::kontext().ReportDatei, ordner_ + QStringLiteral("Abrechnung.LST"));
    EXPECT_EQ(druck::kontext().ReportProjektTyp, bericht::LL_PROJECT_LIST);
    EXPECT_EQ(druck::kontext().AusgabeZiel, 2);
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("VorgabeRPTAbrechnung")), QStringLiteral("Abrechnung.LST"));
    // The stored settings are target then copies: "0,1" means target 0 and 1 copy (compare "1,3"
    // below).
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("VorgabeRPTEinstellungenAbrechnung")), QStringLiteral("0,1"));

    druck::kontext().ReportArtWaehlbar = true;
    // When the kind may be chosen, the card report is offered as well, third in the list.
    ASSERT_TRUE(waehlen());
    ASSERT_EQ(gezeigt_.eintraege.size(), 3u);
    EXPECT_EQ(gezeigt_.eintraege[2].text, QStringLiteral("AbrechnungKurz.CRD : ohne Beschreibung [Standarddrucker]"));
}

TEST_F(Wahl, MerktBerichtZielUndKopienJeArt)
{
    // The stored name in lower case still selects Abrechnung2.LST, at index 1. After the choice it
    // is stored in the file's own spelling.
    m_.EinstellungSchreiben(QStringLiteral("VorgabeRPTAbrechnung"), QStringLiteral("abrechnung2.lst"));
    m_.EinstellungSchreiben(QStringLiteral("VorgabeRPTEinstellungenAbrechnung"), QStringLiteral("1,3"));
    // This answer leaves target and copies untouched, so the preselected 1 and 3 are taken over.
    antwort_ = [](druck::DruckLL& d) {
        d.abbruch = false;
        d.knopf = 1;
    };
    ASSERT_TRUE(waehlen());
    EXPECT_EQ(gezeigt_.ausgewaehlt, 1);
    EXPECT_EQ(gezeigt_.ziel, 1);
    EXPECT_EQ(gezeigt_.kopien, 3);
    EXPECT_EQ(druck::kontext().AusgabeZiel, 1);
    EXPECT_EQ(druck::kontext().DruckKopien, 3);
    EXPECT_EQ(druck::kontext().ReportDatei, ordner_ + QStringLiteral("Abrechnung2.LST"));

    // Another kind keeps its own choice.
    ASSERT_TRUE(waehlen(QStringLiteral("PersonalListe")));
    EXPECT_EQ(gezeigt_.ziel, 0);
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("VorgabeRPTAbrechnung")), QStringLiteral("Abrechnung2.LST"));

    // With the option on, the stored printer target is not preselected, but a choice is stored.
    frame::programm().opt.DruckZielNichtSpeichern = true;
    antwort_ = knopf(1, 0, 1);
    ASSERT_TRUE(waehlen());
    EXPECT_EQ(gezeigt_.ziel, 0);
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("VorgabeRPTEinstellungenAbrechnung")), QStringLiteral("0,1"));

    // "Einstellungen abfragen" leaves the stored settings alone.
    antwort_ = knopf(1, 2, 5);
    ASSERT_TRUE(waehlen());
    EXPECT_EQ(druck::kontext().AusgabeZiel, 0);
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("VorgabeRPTEinstellungenAbrechnung")), QStringLiteral("0,1"));
}

TEST_F(Wahl, AbbruchSetztDieVorherGesetztenSchalterZurueck)
{
    druck::kontext().OhneSortierung = true;
    druck::kontext().DruckXmlMeldung = true;
    druck::kontext().DruckDatenquellen.resize(3);
    // The answer leaves d as offered, which the run treats as a cancel. The switches set before
    // are cleared, the sources shrink to one entry and no action or repeat stays set.
    antwort_ = [](druck::DruckLL&) {};   // closed through the window frame
    EXPECT_FALSE(waehlen());
    EXPECT_FALSE(druck::kontext().OhneSortierung);
    EXPECT_FALSE(druck::kontext().DruckXmlMeldung);
    EXPECT_EQ(druck::kontext().DruckDatenquellen.size(), 1u);
    EXPECT_EQ(druck::kontext().ReportAktion, 0);
    EXPECT_FALSE(druck::kontext().ReportWiederholen);
}

TEST_F(Wahl, NeuerBerichtBekommtDieErsteFreieNummer)
{
    druck::kontext().ReportArtWaehlbar = true;
    // Button 3 makes a new report. For a card the first free number is 1, giving Abrechnung1.CRD
    // with action 3 and the repeat flag set.
    antwort_ = [](druck::DruckLL& d) {
        d.abbruch = false;
        d.knopf = 3;
        d.neuerTyp = bericht::LL_PROJECT_CARD;
    };
    ASSERT_TRUE(waehlen());
    EXPECT_EQ(druck::kontext().ReportDatei, ordner_ + QStringLiteral("Abrechnung1.CRD"));
    EXPECT_EQ(druck::kontext().ReportProjektTyp, bericht::LL_PROJECT_CARD);
    EXPECT_TRUE(druck::kontext().ReportWiederholen);
    EXPECT_EQ(druck::kontext().ReportAktion, 3);

    // The designer path of the run creates the file; the next new list report gets number 3.
    druck::kontext().ReportArtWaehlbar = false;
    // Abrechnung1.LST and Abrechnung2.LST now exist, so the first free number for a new list
    // report is 3.
    datei(QStringLiteral("Abrechnung1.LST"), "[Description]\nText=x\n");
    antwort_ = knopf(3);
    ASSERT_TRUE(waehlen());
    EXPECT_EQ(druck::kontext().ReportDatei, ordner_ + QStringLiteral("Abrechnung3.LST"));

    // The designer creates the file when it is missing.
    dao::Recordset daten = journal();
    std::vector<druck::DruckVariable> v(1);
    int kopien = 1;
    // With the flag after the bookmark list set to true, the run must create the missing
    // Abrechnung3.LST without showing a message.
    druck::ReportDrucken(m_, job_, daten, bericht::LL_PROJECT_LIST, false, {dao::Bookmark()}, true, druck::kontext().ReportDatei, 2, v,
                         kopien, fenster_);
    EXPECT_TRUE(QFileInfo::exists(ordner_ + QStringLiteral("Abrechnung3.LST")));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(Wahl, LoeschenEntferntBerichtUndBegleitdateien)
{
    // Companion files sharing the report's base name; all of them must go along with the report.
    for (const char* n : {"Abrechnung.LSV", "Abrechnung.LSP", "Abrechnung.~LST"})
        datei(QString::fromUtf8(n), "x");
    const QString pfad = ordner_ + QStringLiteral("Abrechnung.LST");
    // Answering No keeps everything and returns false. The second dialog shown is the question for
    // the Yes run, with the path after two carriage returns.
    dialoge_.antworte(dialoge::vbNein);
    EXPECT_FALSE(druck::ReportdateiLoeschen(pfad));
    EXPECT_TRUE(QFileInfo::exists(pfad));
    dialoge_.antworte(dialoge::vbJa);
    EXPECT_TRUE(druck::ReportdateiLoeschen(pfad));
    for (const char* n : {"Abrechnung.LST", "Abrechnung.LSV", "Abrechnung.LSP", "Abrechnung.~LST"})
        EXPECT_FALSE(QFileInfo::exists(ordner_ + QString::fromUtf8(n))) << n;
    // Another report's printer file is left alone.
    EXPECT_TRUE(QFileInfo::exists(ordner_ + QStringLiteral("Abrechnung2.LSP")));
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_EQ(dialoge_.gezeigt()[1].text, QStringLiteral("Möchten Sie diese Reportdatei löschen?\r\r") + pfad);
    EXPECT_EQ(dialoge_.gezeigt()[1].titel, QStringLiteral("Reportdatei löschen"));
    // Cleared so the indexes below count only the next dialogs.
    dialoge_.leeren();

    // Removing the printer assignment asks once (Yes), deletes the .LSP, then shows an OK notice.
    // A second call finds no .LSP and returns false.
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_TRUE(druck::DruckerzuordnungLoeschen(ordner_ + QStringLiteral("Abrechnung2.LST")));
    EXPECT_FALSE(QFileInfo::exists(ordner_ + QStringLiteral("Abrechnung2.LSP")));
    EXPECT_EQ(dialoge_.texte().value(1), QStringLiteral("Die Druckeranzeige im Drucken-Dialog wird beim nächsten Aufruf aktualisiert."));
    EXPECT_FALSE(druck::DruckerzuordnungLoeschen(ordner_ + QStringLiteral("Abrechnung2.LST")));
}

TEST_F(Wahl, Utf8KennungUndDruckernamen)
{
    const struct {
        QByteArray anfang;
        bool utf8;
    } faelle[] = {{"\xEF\xBB\xBF[D", true}, {"\xBF\x54\x65", true}, {"\xBF\x5B\x4C", true}, {"\xBF\x5B\x46", true},
                  {"[De", false},       {"\xEF\xBB", false}};
    for (const auto& f : faelle) {
        datei(QStringLiteral("u.LST"), f.anfang);
        EXPECT_EQ(druck::DateiIstUtf8(ordner_ + QStringLiteral("u.LST")), f.utf8) << f.anfang.toHex().toStdString();
    }
    // A missing file counts as not UTF-8.
    EXPECT_FALSE(druck::DateiIstUtf8(ordner_ + QStringLiteral("fehlt.LST")));
    // All DeviceName entries of the .LSP are joined by ", " inside brackets after a leading space.
    // Without a .LSP the result is [Standarddrucker].
    EXPECT_EQ(druck::ReportDruckerErmitteln(ordner_ + QStringLiteral("Abrechnung2.LST")), QStringLiteral(" [Laser 1, Laser 2]"));
    EXPECT_EQ(druck::ReportDruckerErmitteln(ordner_ + QStringLiteral("Abrechnung.LST")), QStringLiteral(" [Standarddrucker]"));
}

TEST_F(Wahl, BerichtsordnerWirdEinmalAusDenVorlagenGefuellt)
{
    const QString daten = ordner() + QStringLiteral("/daten2");
    QDir().mkpath(daten);
    // The first call copies the templates and gives writable files. The second call does not copy
    // again, so a file deleted in between stays missing.
    const QString o = druck::ReportOrdnerEinrichten(daten, druck::InstallierteBerichte());
    EXPECT_TRUE(QFileInfo(o + QStringLiteral("Abrechnung.LST")).isWritable());
    QFile::remove(o + QStringLiteral("Abrechnung.LST"));
    druck::ReportOrdnerEinrichten(daten, druck::InstallierteBerichte());
    EXPECT_FALSE(QFileInfo::exists(o + QStringLiteral("Abrechnung.LST")));
}

} // namespace
} // namespace drucktest

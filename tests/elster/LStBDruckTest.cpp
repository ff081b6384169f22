// Printing certificates from their stored documents: the confirmed certificates of the payroll
// year (all, or those of the marked rows, a vanished row named and skipped), and the preview of
// unsent certificates, which never leaves a temporary row behind.
#include "druck/DruckFixture.h"
#include "druck/ElstbFixture.h"

#include "druck/XmlMeldung.h"
#include "elster/LStB.h"
#include "elster/LStBDruck.h"

#include <utility>

namespace {

using elster::LStBDruckSchluessel;
using elster::LStBVorschauZeile;

// Fixture whose print job writes into a PDF text reader, so printed pages can be checked as text.
// A dialog hook stands in for the print dialog: it records each requested report kind in arten_
// and cancels whenever abbrechen_ is set. Personnel rows 2 and 3 are added with search names.
class LStBDruck : public drucktest::DruckFixture {
protected:
    void SetUp() override
    {
        DruckFixture::SetUp();
        // With the reader as the job's surface, every printed page lands in leser_.texte, which
        // gedruckteNamen reads.
        job_.setzeOberflaeche(&leser_);
        // Unless a test installs its own hook, each print dialog answers with button 1, target 0
        // and selection 0. It cancels only when abbrechen_ is set, and it appends the report kind
        // it was asked for to arten_.
        druck::setzeDruckLLDialog([this](druck::DruckLL& d) {
            arten_ << d.art;
            d.abbruch = abbrechen_;
            d.knopf = 1;
            d.ziel = 0;   // preview
            d.ausgewaehlt = 0;
        });
        mitarbeiter(2, {{"Suchname", QStringLiteral("Kurz, Karla")}});
        mitarbeiter(3, {{"Suchname", QStringLiteral("Lang, Lutz")}});
    }
    void TearDown() override
    {
        // Clears the hook, because the installed lambda captures this fixture and must not outlive
        // it.
        druck::setzeDruckLLDialog({});
        DruckFixture::TearDown();
    }
    // Builds the certificate data for person nr, which must be 1 to 3; entry 0 is only a
    // placeholder so that nr indexes the table directly. The id number is "1000000000" followed by
    // nr, so person 2 gets 10000000002, the value the designer test expects.
    static elstbtest::Bescheinigung person(int nr, int jahr = 2024)
    {
        static const char* const namen[][2] = {{"", ""}, {"Schäfer", "Jörg"}, {"Kurz", "Karla"}, {"Lang", "Lutz"}};
        elstbtest::Bescheinigung b;
        b.jahr = jahr;
        b.name = QString::fromUtf8(namen[nr][0]);
        b.vorname = QString::fromUtf8(namen[nr][1]);
        b.idnr = QStringLiteral("1000000000%1").arg(nr);
        return b;
    }
    // Stores a certificate row from von to the end of the same year, with the given status and the
    // person's whole document in XMLMeldung1. XMLMeldung2 is left empty, so reading back must cope
    // with a single part.
    void zeile(int nr, const QDate& von, int status)
    {
        einfuegen("LStBescheinigung", {{"PersonalNr", nr}, {"Von", von}, {"Bis", QDate(von.year(), 12, 31)}, {"Status", status},
                                       {"XMLMeldung1", elstbtest::ElstbDokument(person(nr, von.year()))}, {"XMLMeldung2", QString()}});
    }
    // The condition is appended unchanged after WHERE, so callers pass only fixed literals such as
    // "Status = 99".
    long anzahl(const QString& bedingung)
    {
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM LStBescheinigung WHERE ") + bedingung);
        return rs[QStringLiteral("n")].alsLong();
    }
    // The names on the printed pages, in page order.
    QStringList gedruckteNamen() const
    {
        // Splits each captured text at form feeds, skipping empty pieces, and records every known
        // name found on a page in the fixed order of the list. A page holding two names would
        // therefore yield both.
        QStringList namen;
        for (const QString& t : leser_.texte)
            for (const QString& seite : t.split(QLatin1Char('\f'), Qt::SkipEmptyParts))
                for (const char* n : {"Jörg Schäfer", "Karla Kurz", "Lutz Lang"})
                    if (seite.contains(QString::fromUtf8(n)))
                        namen << QString::fromUtf8(n);
        return namen;
    }

    elstbtest::PdfTextLeser leser_;
    QStringList arten_;
    // Read by the dialog hook; a test sets it for each case to simulate cancelling the selection.
    bool abbrechen_ = false;
};

TEST_F(LStBDruck, BestaetigteBescheinigungenNachMarkierung)
{
    // Only status 2 rows of the payroll year qualify, so of these five rows three are printable:
    // person 1 once and person 2 for both periods. Person 3's status 1 row and 2023 row are never
    // printed.
    zeile(1, QDate(2024, 1, 1), 2);
    zeile(2, QDate(2024, 1, 1), 2);
    zeile(2, QDate(2024, 7, 1), 2);
    zeile(3, QDate(2024, 1, 1), 1);   // sent, not confirmed
    zeile(3, QDate(2023, 1, 1), 2);   // another year
    // The \r\r ends the heading; each missing marked row then follows as one line naming its
    // personnel number and start date.
    const QString fehlt = QStringLiteral("Für folgende markierte Zeilen ist keine bestätigte Lohnsteuerbescheinigung mehr vorhanden; sie "
                                         "werden nicht gedruckt:\r\r");
    struct Fall {
        const char* was;
        std::vector<LStBDruckSchluessel> markiert;
        QStringList gedruckt;
        QString meldung;
    };
    // Marking person 2's July period before the January one still prints two Karla pages. Marking
    // person 3, who has no confirmed row in the year, names that row in the message and prints
    // only person 1. Marking only number 9 prints nothing at all.
    const std::vector<Fall> faelle = {
        {"keine Markierung: alle bestätigten des Jahres", {}, {"Jörg Schäfer", "Karla Kurz", "Karla Kurz"}, {}},
        {"zwei Zeiträume eines Mitarbeiters", {{2, QDate(2024, 7, 1)}, {2, QDate(2024, 1, 1)}}, {"Karla Kurz", "Karla Kurz"}, {}},
        {"verschwundene Zeile wird übersprungen",
         {{3, QDate(2024, 1, 1)}, {1, QDate(2024, 1, 1)}},
         {"Jörg Schäfer"},
         fehlt + QStringLiteral("Personal-Nr. 3, Zeitraum ab 01.01.2024")},
        {"keine Zeile bleibt: nichts gedruckt", {{9, QDate(2024, 1, 1)}}, {}, fehlt + QStringLiteral("Personal-Nr. 9, Zeitraum ab 01.01.2024")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Captured pages, report kinds and dialogs are reset per case, so each expectation sees
        // only its own run.
        leser_.texte.clear();
        arten_.clear();
        dialoge_.leeren();
        // An OK answer is queued only where a message is expected, so an unexpected message shows
        // up in dialoge_.texte.
        if (!f.meldung.isEmpty())
            dialoge_.antworte(dialoge::vbOK);
        const elster::LStBDruckErgebnis e =
            elster::ErledigteBescheinigungenDrucken(m_, 4, [&] { return f.markiert; }, fenster_, &job_);
        EXPECT_EQ(gedruckteNamen(), f.gedruckt);
        EXPECT_EQ(dialoge_.texte(), f.meldung.isEmpty() ? QStringList() : QStringList{f.meldung});
        // The report kind is named by the year, and it is asked for only when at least one page is
        // printed; with nothing left to print, no print dialog appears.
        EXPECT_EQ(arten_, f.gedruckt.isEmpty() ? QStringList() : QStringList{QStringLiteral("ELStB2024")});
        EXPECT_EQ(e.gedruckt, !f.gedruckt.isEmpty());
        // The XML flag in the print context must be off again after the run, whatever was printed.
        EXPECT_FALSE(druck::kontext().DruckXmlMeldung);
    }
}

TEST_F(LStBDruck, LeereListe)
{
    dialoge_.antworte(dialoge::vbOK);
    // With 0 as the second argument and no marks callback, the call only reports that no
    // processing data exist and never opens a report.
    elster::ErledigteBescheinigungenDrucken(m_, 0, {}, fenster_, &job_);
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Es sind noch keine Verarbeitungsdaten vorhanden.")});
    EXPECT_TRUE(arten_.isEmpty());
}

TEST_F(LStBDruck, VorschauLaesstKeineVorlaeufigenZeilen)
{
    // This confirmed row must survive the preview: the status 2 count is checked to stay at 1 in
    // every case.
    zeile(1, QDate(2024, 1, 1), 2);
    // All three checked rows become temporary rows during the preview (three status 99 rows), yet
    // the 2023 one prints no page; only the 2024 report kind is requested.
    const std::vector<LStBVorschauZeile> geprueft = {{2, QStringLiteral("04"), QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                                     {3, QStringLiteral("04"), QDate(2024, 1, 1), QDate(2024, 6, 30)},
                                                     {2, QStringLiteral("04"), QDate(2023, 1, 1), QDate(2023, 12, 31)}};
    struct Fall {
        const char* was;
        bool abbrechen;
        bool lutzScheitert;
        QStringList gedruckt;
    };
    const std::vector<Fall> faelle = {
        {"alle gebaut", false, false, {"Karla Kurz", "Lutz Lang"}},
        {"ein Dokument scheitert", false, true, {"Karla Kurz"}},
        {"Auswahl abgebrochen", true, false, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        leser_.texte.clear();
        arten_.clear();
        abbrechen_ = f.abbrechen;
        long waehrendDesDrucks = -1;
        // Runs while the preview is open and counts the temporary rows at that moment. It stays -1
        // when the selection is cancelled and no preview opens.
        leser_.beiVorschau = [&] { waehrendDesDrucks = anzahl(QStringLiteral("Status = 99")); };
        // Splits each document after 100 characters into the two message fields, so printing must
        // join both parts. For personnel 3 it reports failure when the case asks for it.
        const auto erzeugen = [&](long nr, const QDate& von, const QDate&, QString& m1, QString& m2) {
            if (nr == 3 && f.lutzScheitert)
                return false;
            const QString d = elstbtest::ElstbDokument(person(static_cast<int>(nr), von.year()));
            m1 = d.left(100);
            m2 = d.mid(100);
            return true;
        };
        const elster::LStBVorschauErgebnis e = elster::LStBDruckvorschau(m_, [&] { return geprueft; }, erzeugen, fenster_, &job_);
        EXPECT_EQ(gedruckteNamen(), f.gedruckt);
        // The report kind is asked for even in the cancel case, because cancelling happens inside
        // that dialog.
        EXPECT_EQ(arten_, QStringList{QStringLiteral("ELStB2024")});
        EXPECT_EQ(e.geprueft, 3);
        EXPECT_EQ(e.gedruckt, f.gedruckt.size());
        EXPECT_EQ(e.abgebrochen, f.abbrechen);
        EXPECT_EQ(e.nichtErzeugt.size(), f.lutzScheitert ? 1u : 0u);
        EXPECT_TRUE(e.aufgeraeumt);
        // Three temporary rows when all documents are built, two when the one for person 3 fails,
        // -1 when the preview never opened.
        EXPECT_EQ(waehrendDesDrucks, f.abbrechen ? -1 : f.lutzScheitert ? 2 : 3);
        // Whether finished, partly failed or cancelled, no temporary row remains, and the
        // confirmed row from before is untouched.
        EXPECT_EQ(anzahl(QStringLiteral("Status = 99")), 0);
        EXPECT_EQ(anzahl(QStringLiteral("Status = 2")), 1);
        EXPECT_TRUE(dialoge_.texte().isEmpty());
    }
}

// The report changed in the designer: checked, built and printed once more, and the designer was
// shown the certificate variables of the first temporary row.
TEST_F(LStBDruck, VorschauNachDemDesignerNeu)
{
    // std::exchange returns 2 for the first dialog and then leaves 1, so the first round opens the
    // designer and the second prints.
    int knopf = 2;
    druck::setzeDruckLLDialog([&](druck::DruckLL& d) {
        d.abbruch = false;
        d.knopf = std::exchange(knopf, 1);
        d.ziel = 0;
        d.ausgewaehlt = 0;
    });
    // Counting calls shows that the rows are checked again after the designer round: once per
    // dialog round, two in all.
    int pruefungen = 0;
    const auto pruefen = [&] {
        ++pruefungen;
        return std::vector<LStBVorschauZeile>{{2, QStringLiteral("04"), QDate(2024, 1, 1), QDate(2024, 12, 31)}};
    };
    // The whole document goes into the first field and the second stays empty.
    const auto erzeugen = [](long nr, const QDate& von, const QDate&, QString& m1, QString&) {
        m1 = elstbtest::ElstbDokument(person(static_cast<int>(nr), von.year()));
        return true;
    };
    const elster::LStBVorschauErgebnis e = elster::LStBDruckvorschau(m_, pruefen, erzeugen, fenster_, &job_);
    EXPECT_EQ(pruefungen, 2);
    EXPECT_EQ(e.gedruckt, 1);
    EXPECT_EQ(gedruckteNamen(), QStringList{QStringLiteral("Karla Kurz")});
    // Exactly one designer session, fed with the variables of Karla's row, the first and only
    // temporary row.
    ASSERT_EQ(leser_.entwuerfe.size(), 1u);
    EXPECT_EQ(leser_.entwuerfe[0].variablen[QStringLiteral("LStB.Name")].text, QStringLiteral("Kurz"));
    EXPECT_EQ(leser_.entwuerfe[0].variablen[QStringLiteral("LStB.IdNr")].text, QStringLiteral("10000000002"));
    EXPECT_EQ(anzahl(QStringLiteral("Status = 99")), 0);
}

TEST_F(LStBDruck, VorschauOhneGepruefteZeileDrucktNichts)
{
    // With no checked row there is nothing to build, so the call returns early and no report
    // dialog is opened.
    const elster::LStBVorschauErgebnis e = elster::LStBDruckvorschau(
        m_, [] { return std::vector<LStBVorschauZeile>{}; }, [](long, const QDate&, const QDate&, QString&, QString&) { return true; }, fenster_,
        &job_);
    EXPECT_EQ(e.geprueft, 0);
    EXPECT_TRUE(arten_.isEmpty());
}

// The document the certificate builder writes reads back into the variables and prints through
// the layout of its year.
TEST_F(LStBDruck, DokumentDesErzeugersWirdGedruckt)
{
    // Fills personnel 1 with the name, id number and municipality key that the builder reads and
    // the printed page must show.
    db().Execute(QStringLiteral("UPDATE Personal SET [Adresse 1] = 'Schäfer, Jörg', Identifikationsnummer = '86095742719', "
                                "[Amtlicher Gemeindeschlüssel] = '04011000' WHERE Nr = 1"),
                 dao::dbFailOnError);
    // The ampersand and angle brackets in the name must survive XML escaping and come back
    // unchanged on the page.
    elster::LStBArbeitgeber ag;
    ag.Name = QStringLiteral("Korn & Söhne <GmbH>");
    ag.Strasse = QStringLiteral("Mühlenweg");
    ag.HausNr = QStringLiteral("3");
    ag.PLZ = QStringLiteral("28195");
    ag.Ort = QStringLiteral("Bremen");
    ag.FANr = QStringLiteral("2457");
    ag.FAName = QStringLiteral("Bremen-Mitte");
    ag.SteuerNr = QStringLiteral("60/123/45678");
    for (int jahr : {2010, 2024}) {
        SCOPED_TRACE(jahr);
        m_.AbrJahr = jahr;
        leser_.texte.clear();
        // Two months of 3000.25 gross and 412.33 tax each, so the certificate must show the sums
        // 6.000,50 and 824,66.
        for (int monat = 1; monat <= 2; ++monat)
            einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", jahr}, {"Abrechnungsmonat", monat}, {"Von", QDate(jahr, monat, 1)},
                                      {"Bis", QDate(jahr, monat, 1).addMonths(1).addDays(-1)}, {"Brutto LSt", abrechnungtest::geld(3000.25)},
                                      {"Lohnsteuer", abrechnungtest::geld(412.33)}, {"Steuerklasse", 3}});
        // From 2012 the tax attributes come from the confirmed ELStAM history.
        einfuegen("ELStAM", {{"PersonalNr", 1}, {"Status", 31}, {"gueltigAb", QDate(jahr, 1, 1)}, {"Steuerklasse", 3}});
        // Keeps both joined message parts so that the document can be parsed again below, outside
        // the print path.
        QString meldung;
        const auto erzeugen = [&](long nr, const QDate& von, const QDate& bis, QString& m1, QString& m2) {
            QString xml;
            const elster::LStBXmlErgebnis r =
                elster::LStBXmlErzeugen(xml, db(), {static_cast<std::int32_t>(nr), von, bis, jahr, ag, {}});
            m1 = r.Meldung1;
            m2 = r.Meldung2;
            meldung = m1 + m2;
            return r.Ok;
        };
        // The period ends on the last day of February: 29 - (jahr % 4 != 0) gives 29 for 2024 and
        // 28 for 2010.
        const elster::LStBVorschauErgebnis e = elster::LStBDruckvorschau(
            m_, [&] { return std::vector<LStBVorschauZeile>{{1, QStringLiteral("04"), QDate(jahr, 1, 1), QDate(jahr, 2, 29 - (jahr % 4 != 0))}}; },
            erzeugen, fenster_, &job_);
        ASSERT_EQ(e.gedruckt, 1);
        const QString t = leser_.texte.join(QLatin1Char('\f'));
        for (const QString& erwartet : {QStringLiteral("Jörg Schäfer"), QStringLiteral("86095742719"),
                                        QStringLiteral("01.01.%1 - %2.02.%1").arg(jahr).arg(29 - (jahr % 4 != 0)), QStringLiteral("6.000,50"),
                                        QStringLiteral("824,66"), QStringLiteral("Korn & Söhne <GmbH>"), QStringLiteral("Keine Übermittlung")})
            EXPECT_TRUE(t.contains(erwartet)) << erwartet.toStdString() << "\n" << t.toStdString();

        // One slot exists before the call; XmlMeldungSlotsAnlegen appends the message slots and
        // returns the index of the first, so the fields below are read relative to basis.
        std::vector<druck::DruckVariable> v(1);
        const std::size_t basis = druck::XmlMeldungSlotsAnlegen(v);
        druck::XmlMeldungAuswerten(meldung, jahr, v, basis);
        const QString merkmal = v[basis + 27].Wert.toString();
        EXPECT_TRUE(merkmal.contains(QStringLiteral("Steuerklasse: 3"))) << merkmal.toStdString();
        // This slot holds "A" only for years up to 2009, so it must be empty for both 2010 and
        // 2024.
        EXPECT_EQ(v[basis + 5].Wert.toString(), jahr <= 2009 ? QStringLiteral("A") : QString());
        // Must equal the municipality key written to personnel 1 at the top of this test.
        EXPECT_EQ(v[basis + 7].Wert.toString(), QStringLiteral("04011000"));
    }
}

} // namespace

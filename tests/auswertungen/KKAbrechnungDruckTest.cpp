// The prints of the fund statement read back from the PDF: every fund of "Alle Krankenkassen" on
// its own page with its own amounts and short-time flag, the breakdown's sums per fund, and the
// statement of the Minijob central office with the insolvency levy from 2009.
#include "druck/DruckFixture.h"

#include "auswertungen/KKAbrechnungDruck.h"
#include "plattform/basis/Format.h"

#include <QPdfDocument>

namespace {

using abrechnungtest::geld;
using auswertungen::Currency;

// Replaces the report's preview surface. When a print asks for a preview it loads the written PDF
// and appends each page's text to seiten, so the tests can search the printed text page by page.
// If the PDF fails to load, nothing is appended.
struct PdfLeser : bericht::Oberflaeche {
    QStringList seiten;
    void vorschau(const QString& pdf, const QString&) override
    {
        QPdfDocument d;
        if (d.load(pdf) == QPdfDocument::Error::None)
            for (int i = 0; i < d.pageCount(); ++i)
                seiten << d.getAllText(i).text();
    }
};

// Formats an amount with the pattern "#,##0.00" so that a computed value can be looked up in the
// page text.
QString betrag(Currency c) { return basis::Format(c, QStringLiteral("#,##0.00")); }

class KKDruck : public drucktest::DruckFixture {
protected:
    void SetUp() override
    {
        DruckFixture::SetUp();
        job_.setzeOberflaeche(&leser_);
        // Each time a print dialog would open, this hook records the report kind in arten_ and
        // answers as a confirmed dialog (no abort, button 1) with target 0. The report is
        // therefore written to PDF and handed to leser_ without a user.
        druck::setzeDruckLLDialog([this](druck::DruckLL& d) {
            arten_ << d.art;
            d.abbruch = false;
            d.knopf = 1;
            d.ziel = 0;   // preview
        });
        // Only fund 7 gets a bank and an account here; the first test checks that only its page
        // prints those lines.
        db().Execute(QStringLiteral("UPDATE Krankenkassen SET Suchname = 'AOK Bremen', BankNr = 4, [Konto-Nr] = '7654321' WHERE Nr = 7"), dao::dbFailOnError);
        // Without a WHERE clause this sets every Lohnjournal row present at this point, which
        // means the fixture's own run(s), before the runs below are added.
        db().Execute(QStringLiteral("UPDATE Lohnjournal SET [Brutto SV] = 3456.78, [SV-Interner Schlüssel] = '111', [KV AGAnteil] = 255.5, "
                                    "[RV AGAnteil] = 321.48, [AV AGAnteil] = 44.94, PV = 0, [PflegeversicherungAGAnteil] = 44.3"),
                     dao::dbFailOnError);
        // Fund 8 becomes the insured fund of employee 2, and fund 9 receives that run's levies
        // through UmlagenKKNr.
        einfuegen("Krankenkassen", {{"Nr", 8}, {"Suchname", QStringLiteral("TK Nord")}});
        einfuegen("Krankenkassen", {{"Nr", 9}, {"Suchname", QStringLiteral("IKK Umlage")}});
        mitarbeiter(2, {{"Suchname", QStringLiteral("Kurz, Karla")}, {"Krankenkassen-Nr", 8}});
        // Karla's run has short-time pay, so TK Nord's page shows "Kurzarbeit: Ja". Its levies are
        // 19.2 + 5.76 + 0.72 = 25.68, which the first test looks for on fund 9's page.
        einfuegen("Lohnjournal", {{"PersonalNr", 2}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 5}, {"KrankenkassenNr", 8},
                                  {"SV-Interner Schlüssel", QStringLiteral("111")}, {"Brutto SV", geld(1200)}, {"Krankenversicherung", geld(98.4)},
                                  {"KV AGAnteil", geld(87.6)}, {"Kurzarbeitergeld", geld(350)}, {"UmlagenKKNr", 9}, {"Umlage1", geld(19.2)},
                                  {"Umlage2", geld(5.76)}, {"Insolvenzgeldumlage", geld(0.72)}});
        // A refund of 40 for fund 8 in May 2024; it should appear on TK Nord's page as a set-off.
        einfuegen("KKErstattungen", {{"KKNr", 8}, {"Jahr", 2024}, {"Monat", 5}, {"Erstattung", geld(40)}});
    }
    void TearDown() override
    {
        // Clears the dialog hook so that it cannot outlive this fixture.
        druck::setzeDruckLLDialog({});
        DruckFixture::TearDown();
    }

    // The window's state of May for the kind chosen.
    auswertungen::KKDruckAuftrag auftrag(bool aufschluesselung, bool knappschaft = false)
    {
        // Builds the order as the window would for May. The funds come from KassenErmitteln, and
        // the values are computed into werte_. a.werte points at werte_, so the order is valid
        // only while the fixture lives, and each call replaces the values of the previous one.
        auswertungen::KKDruckAuftrag a;
        a.aufschluesselung = aufschluesselung;
        a.knappschaft = knappschaft;
        a.monat = 5;
        a.monatsText = QStringLiteral("Mai %1").arg(m_.AbrJahr);
        for (const auto& e : auswertungen::KassenErmitteln(m_, 5))
            a.kassen.push_back(e.Nr);
        werte_ = auswertungen::BeitragswerteBerechnen(m_, 5, a.kassen, knappschaft, a.monatsText);
        auto texte = auswertungen::Zeilentexte(m_.AbrJahr);
        auswertungen::BeitragsAnzeige(texte, a.anzeige, m_.AbrJahr, false);
        // For the Minijob statement the display texts are filled a second time with the
        // Knappschaft flag set.
        if (knappschaft)
            auswertungen::BeitragsAnzeige(texte, a.anzeige, m_.AbrJahr, true);
        a.werte = &werte_;
        a.fensterTitel = werte_.Caption;
        return a;
    }
    // Returns the position of kasse in a.kassen, which is also its row in werte_.Beitragswerte. A
    // fund not in the list yields a.kassen.size(), an index out of range.
    std::size_t zeile(const auswertungen::KKDruckAuftrag& a, long kasse) const
    {
        return static_cast<std::size_t>(std::find(a.kassen.begin(), a.kassen.end(), kasse) - a.kassen.begin());
    }

    // Collects the page texts of every preview for the whole test; tests that print more than once
    // clear it first.
    PdfLeser leser_;
    // Every report kind asked for, in order, across all prints of a test.
    QStringList arten_;
    auswertungen::Beitragsergebnis werte_;
};

TEST_F(KKDruck, AlleKassenJeSeiteMitIhrenBetraegen)
{
    const auswertungen::KKDruckAuftrag a = auftrag(false);
    // The order holds four entries, but the SQL names funds 7, 8 and 9 and three pages are
    // printed. The 49 characters compared end with the blank after the closing parenthesis, so
    // anything after that is not checked.
    ASSERT_EQ(a.kassen.size(), 4u);
    EXPECT_EQ(auswertungen::KKDruckSql(a).left(49), QStringLiteral("SELECT * FROM Krankenkassen WHERE Nr IN(7 ,8 ,9) "));
    ASSERT_TRUE(auswertungen::KKAbrechnungDrucken(m_, job_, a));
    // A single dialog call is expected, for the kind "Beitragsnachweis".
    EXPECT_EQ(arten_, QStringList{QStringLiteral("Beitragsnachweis")});
    // No message dialog may have been shown. On failure their texts are printed joined by '|'.
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(leser_.seiten.size(), 3);
    // Only fund 7 has a bank and an account; the others print neither line.
    const struct {
        long kasse;
        const char* name;
        bool kurzarbeit;
        const char* bank;
    } seiten[] = {{7, "AOK Bremen", false, "Bank: Sparkasse Bremen 29050101|Konto: 7654321"}, {8, "TK Nord", true, nullptr},
                  {9, "IKK Umlage", false, nullptr}};
    for (int s = 0; s < 3; ++s) {
        const QString& t = leser_.seiten[s];
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(QString::fromUtf8(seiten[s].name)));
        if (seiten[s].bank) {
            for (const QString& zeile : QString::fromUtf8(seiten[s].bank).split(QLatin1Char('|')))
                EXPECT_TRUE(t.contains(zeile)) << zeile.toStdString();
        } else {
            EXPECT_FALSE(t.contains(QStringLiteral("Bank")));
            EXPECT_FALSE(t.contains(QStringLiteral("Konto:")));
        }
        EXPECT_TRUE(t.contains(QStringLiteral("Kurzarbeit: ") + (seiten[s].kurzarbeit ? QStringLiteral("Ja") : QStringLiteral("Nein"))));
        const auto& w = werte_.Beitragswerte[zeile(a, seiten[s].kasse)];
        for (int z : {0, 12, 15, 16})
            EXPECT_TRUE(t.contains(betrag(w[static_cast<std::size_t>(z)]))) << "Zeile " << z;
        EXPECT_TRUE(t.contains(QStringLiteral("Beitragsnachweis Mai 2024")));
        EXPECT_TRUE(t.contains(QStringLiteral("Fällig am 15. des Folgemonats")));
        EXPECT_FALSE(t.contains(QStringLiteral("Erhöhter Beitrag")));
    }
    // Fund 9 has levies only; fund 8 pays them elsewhere and has its refund set off.
    EXPECT_TRUE(leser_.seiten[2].contains(QStringLiteral("25,68")));
    // The refund of 40 is accepted with or without a minus sign.
    EXPECT_TRUE(leser_.seiten[1].contains(QStringLiteral("-40,00")) || leser_.seiten[1].contains(QStringLiteral("40,00")));
    // A finished print leaves the flag DruckKKAbrechnung false.
    EXPECT_FALSE(druck::kontext().DruckKKAbrechnung);
}

TEST_F(KKDruck, AufschluesselungSummiertJeKasseIhreZeilen)
{
    // Runs saved before a field existed hold Null there, and a run may name no levy fund: the
    // breakdown counts them as the sums do.
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET [Minijob GesamtBrutto] = 0, KuGFiktivEntgelt = Null WHERE PersonalNr = 1"),
                 dao::dbFailOnError);
    // Karla's run names no levy fund. Because fund 9 is set as the company fund just below, her
    // levies still show on IKK Umlage's page.
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET UmlagenKKNr = Null WHERE PersonalNr = 2"), dao::dbFailOnError);
    m_.FirmenKrankenkasseNr = 9;
    // A second run for fund 7, so that its page must list and sum two runs.
    mitarbeiter(3, {{"Suchname", QStringLiteral("Zweite, Zoe")}, {"Krankenkassen-Nr", 7}});
    einfuegen("Lohnjournal", {{"PersonalNr", 3}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", 5}, {"KrankenkassenNr", 7},
                              {"SV-Interner Schlüssel", QStringLiteral("111")}, {"Brutto SV", geld(1000)}, {"Krankenversicherung", geld(100)},
                              {"KV AGAnteil", geld(90)}});
    const auswertungen::KKDruckAuftrag a = auftrag(true);
    ASSERT_TRUE(auswertungen::KKAbrechnungDrucken(m_, job_, a));
    // With the breakdown chosen, the dialog is asked for "KKAufteilung" instead.
    EXPECT_EQ(arten_, QStringList{QStringLiteral("KKAufteilung")});
    ASSERT_GE(leser_.seiten.size(), 3);
    const QString alles = leser_.seiten.join(QLatin1Char('\n'));
    // Each fund's page lists its runs and sums them: the shares of its insured, the levies paid to it.
    const auto seite = [&](const char* kasse) {
        for (const QString& s : leser_.seiten)
            if (s.contains(QString::fromUtf8(kasse)))
                return s;
        return QString();
    };
    const auto& w7 = werte_.Beitragswerte[zeile(a, 7)];
    const QString aok = seite("AOK Bremen");
    EXPECT_TRUE(aok.contains(QStringLiteral("Schäfer, Jörg")));
    EXPECT_FALSE(aok.contains(QStringLiteral("Kurz, Karla")));
    EXPECT_TRUE(aok.contains(QStringLiteral("Zweite, Zoe")));
    // The sum row: both shares of the two runs, which make up line 0 of the fund.
    EXPECT_EQ(w7[0], Currency::ausDouble(383.46 + 345.5));
    EXPECT_TRUE(aok.contains(QStringLiteral("383,46")) && aok.contains(QStringLiteral("345,50"))) << aok.toStdString();
    const QString ikk = seite("IKK Umlage");
    const auto& w9 = werte_.Beitragswerte[zeile(a, 9)];
    EXPECT_TRUE(ikk.contains(QStringLiteral("Kurz, Karla")));
    for (int z : {10, 11, 19})
        EXPECT_TRUE(ikk.contains(betrag(w9[static_cast<std::size_t>(z)]))) << "Zeile " << z;
    const QString tk = seite("TK Nord");
    EXPECT_TRUE(tk.contains(QStringLiteral("Erstattung LFZG")) && tk.contains(QStringLiteral("40,00")));
    // None of the runs here are Minijob runs, and the word "Minijobber" must appear nowhere.
    EXPECT_FALSE(alles.contains(QStringLiteral("Minijobber")));
}

// The breakdown ends with the last fund's page: no page of its own repeats that fund's head and sums.
TEST_F(KKDruck, AufschluesselungEineSeiteJeKasse)
{
    // Choice 0 prints every fund. Choice 2 picks the list entry for TK Nord alone, which must give
    // exactly one page.
    const struct {
        int auswahl;   // 0 "Alle Krankenkassen", else the fund list's entry
        std::vector<const char*> kassen;
    } faelle[] = {{0, {"AOK Bremen", "TK Nord", "IKK Umlage"}}, {2, {"TK Nord"}}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.auswahl);
        // Cleared per case, because leser_ keeps the pages of earlier prints.
        leser_.seiten.clear();
        auswertungen::KKDruckAuftrag a = auftrag(true);
        a.auswahl = f.auswahl;
        ASSERT_TRUE(auswertungen::KKAbrechnungDrucken(m_, job_, a));
        // The page count must equal the number of funds, so no extra page may follow the last
        // fund. On failure the pages are shown with separators.
        ASSERT_EQ(leser_.seiten.size(), static_cast<qsizetype>(f.kassen.size())) << leser_.seiten.join(QStringLiteral("\n----\n")).toStdString();
        for (std::size_t i = 0; i < f.kassen.size(); ++i) {
            EXPECT_TRUE(leser_.seiten[static_cast<qsizetype>(i)].contains(QString::fromUtf8(f.kassen[i])));
            EXPECT_TRUE(leser_.seiten[static_cast<qsizetype>(i)].contains(QStringLiteral("Summe")));
        }
    }
}

TEST_F(KKDruck, KnappschaftMitInsolvenzgeldumlageErstAb2009)
{
    // 2008 and 2009 are the years on either side of the start of the insolvency levy.
    for (int jahr : {2008, 2009}) {
        SCOPED_TRACE(jahr);
        periode(jahr, 5, 7);
        // A Minijob run of 400 with KV 52, RV 60, flat-rate tax 8 and a levy of 0.39.
        einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", jahr}, {"Abrechnungsmonat", 5}, {"KrankenkassenNr", 7},
                                  {"SV-Interner Schlüssel", QStringLiteral("000")}, {"Minijob GesamtBrutto", geld(400)},
                                  {"Minijob Pauschalschlüssel", QStringLiteral("101")}, {"Minijob KV", geld(52)}, {"Minijob RV", geld(60)},
                                  {"Minijob PauschSteuer", geld(8)}, {"Insolvenzgeldumlage", geld(0.39)}});
        leser_.seiten.clear();
        const auswertungen::KKDruckAuftrag a = auftrag(false, true);
        const auto v = auswertungen::KKDruckVariablen(m_, a);
        QStringList namen;
        for (const auto& x : v)
            namen << x.Name;
        // The levy variable must exist only from 2009, which makes 16 variables instead of 15.
        EXPECT_EQ(namen.contains(QStringLiteral("Beitragsnachweis.Insolvenzgeldumlage")), jahr > 2008);
        EXPECT_EQ(v.size(), jahr > 2008 ? 16u : 15u);
        ASSERT_TRUE(auswertungen::KKAbrechnungDrucken(m_, job_, a));
        ASSERT_EQ(leser_.seiten.size(), 1);
        const QString& t = leser_.seiten[0];
        EXPECT_TRUE(t.contains(QStringLiteral("Beitragsnachweis Minijob Mai %1").arg(jahr))) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Insolvenzgeldumlage")), jahr > 2008) << t.toStdString();
        // 52 + 60 (+ 0.39 from 2009), the flat-rate tax of 8 included.
        EXPECT_TRUE(t.contains(jahr > 2008 ? QStringLiteral("120,39") : QStringLiteral("120,00"))) << t.toStdString();
    }
    // arten_ collects the kinds of both years, so only the last one is checked.
    EXPECT_EQ(arten_.last(), QStringLiteral("KnappschaftBeitragsnachweis"));

    // The breakdown of the Minijob runs.
    leser_.seiten.clear();
    // The same Minijob data printed as a breakdown must list the employee with the 400 of the run.
    ASSERT_TRUE(auswertungen::KKAbrechnungDrucken(m_, job_, auftrag(true, true)));
    EXPECT_EQ(arten_.last(), QStringLiteral("KnappschaftAufteilung"));
    const QString t = leser_.seiten.join(QLatin1Char('\n'));
    EXPECT_TRUE(t.contains(QStringLiteral("Schäfer, Jörg")) && t.contains(QStringLiteral("400,00"))) << t.toStdString();
}

TEST_F(KKDruck, AbbruchDrucktNichtsUndLaesstKeinKennzeichen)
{
    // The dialog answers with abort. The print must return false, produce no page and leave the
    // flag unset.
    druck::setzeDruckLLDialog([](druck::DruckLL& d) { d.abbruch = true; });
    EXPECT_FALSE(auswertungen::KKAbrechnungDrucken(m_, job_, auftrag(false)));
    EXPECT_TRUE(leser_.seiten.isEmpty());
    EXPECT_FALSE(druck::kontext().DruckKKAbrechnung);
    // One entry in KKAbrechnungSummen is expected even after the abort.
    EXPECT_EQ(druck::kontext().KKAbrechnungSummen.size(), 1u);
}

} // namespace

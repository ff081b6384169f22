// Printing lists: the report kind, variables, related sources and flags of each kind, the selective
// print, the designer's repeat, and each kind and special list printed to PDF with its rows.
#include "ListenFixture.h"
#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "frame/Programm.h"
#include "listen/ListenDruck.h"
#include "plattform/bericht/Job.h"

#include <QPdfDocument>

namespace listentest {
namespace {

// Keeps the text of every preview the job shows.
struct PdfLeser : bericht::Oberflaeche {
    QStringList texte;
    void vorschau(const QString& pdf, const QString&) override
    {
        QPdfDocument d;
        if (d.load(pdf) != QPdfDocument::Error::None)
            return;
        QString t;
        for (int i = 0; i < d.pageCount(); ++i)
            t += d.getAllText(i).text() + QLatin1Char('\n');
        texte << t;
    }
};

class Druck : public ListenFixture {
protected:
    void SetUp() override
    {
        ListenFixture::SetUp();
        // Pins the report date, so every date-dependent title, period and selection text below
        // comes out the same on each run.
        frame::programm().ReportDatum = QDate(2024, 5, 31);
        // Starts from a fresh print context, so flags left by an earlier test cannot leak into
        // this one.
        druck::kontext() = druck::DruckKontext{};
        druck::kontext().ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
        // Sends every preview the job shows to the reader, so tests can inspect the printed text
        // instead of a window.
        job_.setzeOberflaeche(&leser_);
        // Replaces the print dialog with a scripted one. Each call records the report kind it was
        // asked for. With no answers queued, the dialog is left untouched, which counts as closed.
        // Otherwise the next answer becomes the button pressed, the target is set to 0, and the
        // entry whose file matches datei_ is selected.
        druck::setzeDruckLLDialog([this](druck::DruckLL& d) {
            arten_ << d.art;
            if (antworten_.empty())
                return;   // closed: cancelled
            // Answers are used first in, first out. For example, {2} answers the first call, and a
            // second call then finds the queue empty and cancels.
            const int knopf = antworten_.front();
            antworten_.erase(antworten_.begin());
            d.abbruch = false;
            d.knopf = knopf;
            d.ziel = 0;
            d.ausgewaehlt = 0;
            // The file name match ignores case. If several entries match, the last one wins; if
            // none match, entry 0 stays selected.
            for (size_t i = 0; i < d.eintraege.size(); ++i)
                if (d.eintraege[i].datei.compare(datei_, Qt::CaseInsensitive) == 0)
                    d.ausgewaehlt = static_cast<int>(i);
        });
    }
    void TearDown() override
    {
        // Puts back the default dialog, so the lambda holding this fixture does not outlive it.
        druck::setzeDruckLLDialog({});
        ListenFixture::TearDown();
    }
    // Builds "Name/Feld/Quelle" for each related source, for example "Bank/BankNr/3". It starts at
    // index 1, so source 0 is never compared.
    static QStringList namen(const listen::DruckDaten& d)
    {
        QStringList r;
        for (size_t i = 1; i < d.quellen.size(); ++i)
            r << d.quellen[i].Name + QLatin1Char('/') + d.quellen[i].Feld + QLatin1Char('/') + QString::number(d.quellen[i].Quelle);
        return r;
    }
    // Returns the first variable with that name as text. If there is none, it returns the marker
    // "<fehlt>", so a test can expect a variable to be absent.
    static QString variable(const listen::DruckDaten& d, const QString& name)
    {
        for (const auto& v : d.variablen)
            if (v.Name == name)
                return v.Wert.toString();
        return QStringLiteral("<fehlt>");
    }

    bericht::Job job_;
    PdfLeser leser_;
    QStringList arten_;
    // Queue of button answers, taken by the scripted dialog one per call.
    std::vector<int> antworten_;
    // Report file the scripted dialog selects among its entries.
    QString datei_;
};

// Builds the print data for each list kind and special list without printing. It checks the
// related sources, the payroll-account and amount-as-text flags, the sort and selection variables,
// and that no bookmarks appear when none are passed.
TEST_F(Druck, QuellenVariablenUndSchalterJeArt)
{
    struct Fall {
        const char* name;
        int art, zusatz, sonder;
        const char* datei;
        QStringList quellen;
        bool lohnkonto, betragText;
        const char* sortierung;
    };
    const QStringList personal = {"Bank/BankNr/3", "Krankenkasse/Krankenkassen-Nr/2", "Urlaubstage/Nr/-1", "Lohnkonto/Nr/-1", "LStKarte/Nr/-1",
                                  "KrankenkasseUmlagen/UmlagenKKNr/2"};
    // The fixed-deductions list has the same sources as the personnel list, except that its first
    // bank field carries the "Personal." prefix.
    QStringList festabzuege = personal;
    festabzuege[0] = QStringLiteral("Bank/Personal.BankNr/3");
    const Fall faelle[] = {
        {"Personal", 1, 0, 0, "PersonalListe.LST", personal, false, false, "Aufsteigend nach Nr"},
        {"Personal Festabzüge", 1, 0, 2, "PersonalSonder2Liste.LST", festabzuege, false, false, "Aufsteigend nach Personal.Nr, Zeile"},
        {"Personal Lohnkonto", 1, 0, 0, "PersonalListeLohnkonto.LST", {}, true, false, "Aufsteigend nach Nr"},
        {"Personal Lohnkonto Unfall", 1, 0, 6, "lohnkontoUV.LST", {}, true, false, "Aufsteigend nach Gefahrtarifstelle, Nr"},
        {"Personal Unfall", 1, 0, 6, "PersonalSonder6Liste.LST", {}, false, false, "Aufsteigend nach Gefahrtarifstelle, Nr"},
        {"Krankenkassen", 3, 0, 0, "KrankenkassenListe.LST", {"Bank/BankNr/3"}, false, false, "Aufsteigend nach Nr"},
        {"Journal", 7, 0, 0, "LohnjournalListe.LST",
         {"Krankenkasse/KrankenkassenNr/2", "KrankenkasseUmlagen/Lohnjournal.UmlagenKKNr/2", "SVMeldeportal//-1"}, false, false,
         "Aufsteigend nach PersonalNr"},
        {"Zahlungsliste", 7, -1, 0, "ZahlungsListe.LST",
         {"Krankenkasse/KrankenkassenNr/2", "KrankenkasseUmlagen/Lohnjournal.UmlagenKKNr/2", "Bank/BankNr/3"}, false, true,
         "Aufsteigend nach Personal.Zahlungsart, Lohnjournal.PersonalNr"},
        {"Festabzug", 8, 0, 0, "FestabzugsZahlungsListe.LST", {"Bank/Festabzug.BankNr/3"}, false, false,
         "Aufsteigend nach Lohnjournal.PersonalNr"},
        {"Lohnarten", 2, 0, 0, "LohnartListe.LST", {}, false, false, "Aufsteigend nach Nr"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto l = oeffnen(f.art, f.zusatz);
        // A sonder value of 0 keeps the plain list. Any other value chooses that special list
        // entry and fires its click handler, as the window would.
        if (f.sonder) {
            l->Combo3.index = f.sonder;
            l->Combo3_Click();
        }
        const listen::DruckDaten d = listen::DruckDatenVon(*l, QStringLiteral("/x/Reports/") + QString::fromUtf8(f.datei), {});
        EXPECT_EQ(namen(d), f.quellen);
        EXPECT_EQ(d.lohnkonto, f.lohnkonto);
        EXPECT_EQ(d.zahlungBetragText, f.betragText);
        // Sorting is switched off in the print data exactly when the list has a fixed sort of its
        // own.
        EXPECT_EQ(d.ohneSortierung, !l->FesteSortierung.isEmpty());
        EXPECT_EQ(variable(d, QStringLiteral("Allgemeines.SortierungReihenfolge")), QString::fromUtf8(f.sortierung));
        EXPECT_EQ(variable(d, QStringLiteral("Allgemeines.SelektionAllgemein")), l->Combo2[0].text());
        EXPECT_EQ(d.lesezeichen.size(), 0u);
        // The count of insured persons appears only on special list 6 without the payroll account.
        // "Personal Unfall" expects "2", while "Personal Lohnkonto Unfall" expects it missing.
        const bool unfall = f.sonder == 6 && !f.lohnkonto;
        EXPECT_EQ(variable(d, QStringLiteral("Allgemeines.UnfallversicherungAnzahlderVersicherten")),
                  unfall ? QStringLiteral("2") : QStringLiteral("<fehlt>"));
        EXPECT_EQ(variable(d, QStringLiteral("Zahlung.BetragalsText")), f.betragText ? QStringLiteral("***Eins-Zwei-Drei***") : QStringLiteral("<fehlt>"));
    }
    // With the flag set, "Sonder" and the number go in before "Liste", so PersonalListe with 6
    // becomes PersonalSonder6Liste. With the flag clear, the name stays as it is.
    EXPECT_EQ(listen::DruckArt(QStringLiteral("PersonalListe"), true, 6), QStringLiteral("PersonalSonder6Liste"));
    EXPECT_EQ(listen::DruckArt(QStringLiteral("KrankenkassenListe"), true, 2), QStringLiteral("KrankenkassenSonder2Liste"));
    EXPECT_EQ(listen::DruckArt(QStringLiteral("KrankenkassenListe"), false, 0), QStringLiteral("KrankenkassenListe"));
}

TEST_F(Druck, SelektivdruckUndAuswahltext)
{
    // Sets up the personnel list on special list 3 with period index 4 and "from" Nr 5. The click
    // on the second combo then reloads the rows.
    auto l = oeffnen(1);
    l->Combo3.index = 3;
    l->Combo3_Click();
    l->Combo2[1].index = 4;
    l->Text1[0] = QStringLiteral("5");
    l->Combo2_Click(1);
    const dao::Recordset rs = *l->Data1.Recordset();
    // Works on a clone, so moving to the last row leaves the window's own recordset where it was.
    dao::Recordset c = rs.Clone();
    c.MoveLast();
    const dao::Bookmark b = c.GetBookmark();

    // Checked without a marked row: all rows, the sort as usual.
    l->Selektivdruck = true;
    // Selective print with an empty bookmark list prints all rows and reports the usual sort.
    listen::DruckDaten d = listen::DruckDatenVon(*l, QStringLiteral("PersonalSonder3Liste.LST"), {});
    EXPECT_TRUE(d.lesezeichen.empty());
    EXPECT_EQ(variable(d, QStringLiteral("Allgemeines.SortierungReihenfolge")), QStringLiteral("Aufsteigend nach Nr, Datum"));
    EXPECT_EQ(variable(d, QStringLiteral("Allgemeines.SelektionSpeziell")), QStringLiteral("Sonderliste: Arbeitsstunden 2024 Mai von Personal-Nr: 5"));
    EXPECT_EQ(l->SelektionSpeziellText, QStringLiteral("Sonderliste: Arbeitsstunden 2024 Mai von Personal-Nr: 5"));
    d = listen::DruckDatenVon(*l, QStringLiteral("PersonalSonder3Liste.LST"), {b});
    // A single bookmark passed in gives two entries, with the passed one at index 1. The list then
    // prints unsorted and the sort variable names the selective print.
    ASSERT_EQ(d.lesezeichen.size(), 2u);
    EXPECT_EQ(d.lesezeichen[1], b);
    EXPECT_TRUE(d.ohneSortierung);
    EXPECT_EQ(variable(d, QStringLiteral("Allgemeines.SortierungReihenfolge")), QStringLiteral("Selektivdruck nach Einzelauswahl"));
}

// Prints every kind and special list through the full path. The dialog presses button 1 once on
// the report named after the kind. Exactly one preview must appear, containing the expected
// strings and none of the excluded ones, such as Schäfer (Nr 2, nothing to pay) on the payment
// list.
TEST_F(Druck, JedeArtUndSonderlisteDrucktIhreZeilen)
{
    struct Fall {
        int art, zusatz, sonder;
        const char* art_;
        QStringList enthalten;
        QStringList nicht;
    };
    const Fall faelle[] = {
        {1, 0, 0, "PersonalListe", {"Müller, Jürgen", "Weiß, Björn", "Zander"}, {}},
        {2, 0, 0, "LohnartListe", {"Lohnart 100", "Lohnart 800"}, {}},
        {3, 0, 0, "KrankenkassenListe", {"AOK Rheinland", "Techniker"}, {}},
        {4, 0, 0, "BankListe", {"Sparkasse Köln", "Volksbank Düren"}, {}},
        {5, 0, 0, "LohngruppenListe", {"Helfer", "Geselle"}, {}},
        {7, 0, 0, "LohnjournalListe", {"Müller, Jürgen", "Schäfer, Anna", "Weiß, Björn"}, {}},
        {7, -1, 0, "ZahlungsListe", {"1.000,50", "2.148,71"}, {"Schäfer"}},
        {8, 0, 0, "FestabzugsZahlungsListe", {"Vermieter Groß", "Miete", "Sparverein Eintracht"}, {}},
        {1, 0, 1, "PersonalSonder1Liste", {"Lohnart 100", "Lohnart 200", "JJJJJJJJJJJJ"}, {}},
        {1, 0, 2, "PersonalSonder2Liste", {"Vermieter Groß", "Lohnart 800"}, {}},
        {1, 0, 3, "PersonalSonder3Liste", {"Inventur", "06.05.2024"}, {"04.03.2024"}},
        {1, 0, 4, "PersonalSonder4Liste", {"Kur", "Schäfer, Anna"}, {}},
        {1, 0, 5, "PersonalSonder5Liste", {"168,00", "21,00"}, {"176,00"}},
        {1, 0, 6, "PersonalSonder6Liste", {"Büro 12", "Lager 3", "38.000"}, {}},
        {3, 0, 1, "KrankenkassenSonder1Liste", {"AOK Rheinland", "01.01.2023", "14,60"}, {}},
        {3, 0, 2, "KrankenkassenSonder2Liste", {"Techniker", "80,00"}, {"120,50"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art_);
        auto l = oeffnen(f.art, f.zusatz);
        if (f.sonder) {
            l->Combo3.index = f.sonder;
            l->Combo3_Click();
        }
        leser_.texte.clear();
        arten_.clear();
        // Exactly one answer, so any second dialog call would cancel and show up in arten_.
        antworten_ = {1};
        datei_ = QString::fromUtf8(f.art_) + QStringLiteral(".LST");
        listen::ListeDrucken(*l, job_, {}, l->Titel);
        // The dialog must be asked only once, and only for the kind under test.
        EXPECT_EQ(arten_, QStringList{QString::fromUtf8(f.art_)});
        // On failure, the texts of any message boxes shown are printed.
        EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
        // Exactly one preview means the PDF loaded and the job showed it once.
        ASSERT_EQ(leser_.texte.size(), 1);
        for (const QString& t : f.enthalten)
            EXPECT_TRUE(leser_.texte[0].contains(t)) << t.toStdString() << "\n" << leser_.texte[0].toStdString();
        for (const QString& t : f.nicht)
            EXPECT_FALSE(leser_.texte[0].contains(t)) << t.toStdString();
        // Every pass starts and ends with a cleared context.
        EXPECT_FALSE(druck::kontext().OhneSortierung);
        EXPECT_FALSE(druck::kontext().DruckZahlungBetragText);
    }
}

// Button 2 opens the designer and then the choice again; the second call finds no answer and
// cancels. So the dialog is asked twice for BankListe, and no preview or message follows.
TEST_F(Druck, DesignerFuehrtZurNeuenWahlAbbruchEndet)
{
    auto l = oeffnen(4);
    // "Ändern" opens the designer (headless: nothing to do), then the choice again, which is cancelled.
    antworten_ = {2};
    datei_ = QStringLiteral("BankListe.LST");
    listen::ListeDrucken(*l, job_, {}, l->Titel);
    EXPECT_EQ(arten_, (QStringList{"BankListe", "BankListe"}));
    EXPECT_TRUE(leser_.texte.isEmpty());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

} // namespace
} // namespace listentest

// The fund statements of a month of 10,000 pay runs in 60 funds: the fund list, the sums of every
// fund and the display of one (core, and through the window's month change), and the statement of
// every fund ("Alle Krankenkassen") printed to PDF with the shipped layout.
//
// Counters: pay runs per second (Laeufe/s), statement pages (Seiten).
#include "auswertungen/Beitragswerte.h"
#include "auswertungen/KKAbrechnungDruck.h"
#include "auswertungen/fenster/KKAbrg.h"
#include "data/Mandant.h"
#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "frame/Programm.h"
#include "plattform/bericht/Job.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/registry/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMandant.h"

namespace {

// Funds are numbered 1 to 60; the fund list is expected to hold one entry more than this.
constexpr int Laeufe = 10000;
constexpr int Kassen = 60;

QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

struct Mandant {
    QTemporaryDir ordner;
    data::Mandant m;

    // Builds May 2024 with 10,000 runs spread over 60 funds, plus refunds for some funds.
    Mandant()
    {
        benchhilfe::mandantOeffnen(ordner, m);
        dao::Database& db = *m.MandantDB();
        const auto sql = [&](const QString& s, const dao::Parameter& p = {}) { db.Execute(s, p, dao::dbFailOnError); };
        m.Arbeitsbereich().BeginTrans();
        for (int k = 1; k <= Kassen; ++k)
            sql(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname) VALUES (?, ?)"), {k, QStringLiteral("Kasse %1").arg(k)});
        // Fund 1 is the client's company fund.
        m.FirmenKrankenkasseNr = 1;
        const char* schluessel[] = {"111", "111", "111", "311", "121", "111", "100", "011"};
        for (int nr = 1; nr <= Laeufe; ++nr) {
            // Fund is nr mod 60 + 1, so nr 60 goes to fund 1; every seventh run has its levies
            // with the next fund, wrapping from 60 to 1.
            const int kasse = nr % Kassen + 1;
            sql(QStringLiteral("INSERT INTO Personal (Nr, Suchname) VALUES (?, ?)"), {nr, QStringLiteral("Mitarbeiter %1").arg(nr)});
            sql(QStringLiteral("INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat, KrankenkassenNr, UmlagenKKNr, "
                               "[SV-Interner Schlüssel], PV, [Brutto SV], KuGFiktivEntgelt, Krankenversicherung, [KV AGAnteil], "
                               "KVZusatzBetragAN, KVZusatzBetragAG, Pflegeversicherung, PflegeversicherungAGAnteil, Rentenversicherung, "
                               "[RV AGAnteil], Arbeitslosenversicherung, [AV AGAnteil], Umlage1, Umlage2, Insolvenzgeldumlage, "
                               "Kurzarbeitergeld) VALUES (?, 2024, 5, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {nr, kasse, nr % 7 == 0 ? (kasse % Kassen) + 1 : kasse, QString::fromLatin1(schluessel[nr % 8]), geld(3000 + nr % 500),
                 geld(246.0), geld(219.0), geld(25.5), geld(25.5), geld(58.5), geld(51.0), geld(279.0), geld(279.0), geld(39.0),
                 geld(39.0), geld(nr % 3 ? 48.0 : 0), geld(13.2), geld(1.8), geld(nr % 50 == 0 ? 300 : 0)});
        }
        // Refunds for funds 1, 4, 7, …, 58: twenty funds.
        for (int k = 1; k <= Kassen; k += 3)
            sql(QStringLiteral("INSERT INTO KKErstattungen (KKNr, Jahr, Monat, Erstattung) VALUES (?, 2024, 5, ?)"), {k, geld(100 + k)});
        m.Arbeitsbereich().CommitTrans();
        // The client's global recordsets are requeried so they see the rows just inserted.
        for (int i = 0; i < data::Mandant::AnzahlGlobaleRecordsets; ++i)
            m.GlobaleRecordsets(i)->Requery();
    }
};

dialoge::SkriptDialoge& skript()
{
    static dialoge::SkriptDialoge d;
    return d;
}

// One fixture for all three benchmarks; the dialog record is cleared on each call so every
// benchmark reports only its own dialogs.
Mandant& mandant()
{
    static Mandant c;
    skript().leeren();
    return c;
}

// Any dialog shown fails the benchmark, with all dialog texts joined by "|" as the message.
void fehlerMelden(benchmark::State& state)
{
    if (!skript().gezeigt().empty())
        state.SkipWithError(skript().texte().join(QLatin1Char('|')).toUtf8().constData());
}

// What a month change computes: the fund list, the sums of all funds, the display of one.
void BM_KassenlisteSummenAnzeige(benchmark::State& state)
{
    Mandant& c = mandant();
    for (auto _ : state) {
        std::vector<long> nummern;
        for (const auto& e : auswertungen::KassenErmitteln(c.m, 5))
            nummern.push_back(e.Nr);
        const auswertungen::Beitragsergebnis e = auswertungen::BeitragswerteBerechnen(c.m, 5, nummern, false, QStringLiteral("Mai 2024"));
        auto texte = auswertungen::Zeilentexte(2024);
        auswertungen::Anzeige anzeige;
        auswertungen::BeitragsAnzeige(texte, anzeige, 2024, false);
        // Keeps the sums from being optimised away.
        benchmark::DoNotOptimize(e.Beitragswerte[1][16]);
        if (nummern.size() != Kassen + 1)
            state.SkipWithError("Kassenliste unvollständig");
    }
    fehlerMelden(state);
    state.counters["Laeufe/s"] = benchmark::Counter(static_cast<double>(Laeufe) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KassenlisteSummenAnzeige)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same through the window: a month chosen in its list.
void BM_MonatswechselImFenster(benchmark::State& state)
{
    Mandant& c = mandant();
    // The window is shown and its pending events processed before timing, so showing it is not
    // measured.
    auswertungen::fenster::KKAbrg f(c.m);
    f.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // Alternates index 3 and 4, starting with 3.
        const int monat = (i++ % 2) ? 4 : 3;   // May and April (empty)
        f.monate()->setCurrentIndex(monat);
        // setCurrentIndex does not emit activated, which Qt sends only on user choice, so it is
        // emitted here to run the window's month change.
        emit f.monate()->activated(monat);
    }
    fehlerMelden(state);
}
BENCHMARK(BM_MonatswechselImFenster)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Replaces the preview: instead of showing the PDF it loads it and keeps its page count, which
// stays 0 if the load fails.
struct Vorschau : bericht::Oberflaeche {
    int seiten = 0;
    void vorschau(const QString& pdf, const QString&) override
    {
        QPdfDocument d;
        if (d.load(pdf) == QPdfDocument::Error::None)
            seiten = d.pageCount();
    }
};

// "Alle Krankenkassen": one statement page per fund, to PDF.
void BM_AlleKassenAlsPdf(benchmark::State& state)
{
    Mandant& c = mandant();
    // Fixed report date and the installed layouts folder for the print.
    frame::programm().ReportDatum = QDate(2024, 5, 31);
    druck::kontext().ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
    // The print dialog is answered in code with these settings and is never cancelled.
    druck::setzeDruckLLDialog([](druck::DruckLL& d) {
        d.abbruch = false;
        d.knopf = 1;
        d.ziel = 0;
    });
    Vorschau v;
    bericht::Job job;
    job.setzeOberflaeche(&v);
    auswertungen::KKDruckAuftrag a;
    a.monat = 5;
    a.monatsText = QStringLiteral("Mai 2024");
    for (const auto& e : auswertungen::KassenErmitteln(c.m, 5))
        a.kassen.push_back(e.Nr);
    // The values are computed once before timing; a.werte points at this local, which outlives the
    // loop.
    const auswertungen::Beitragsergebnis werte = auswertungen::BeitragswerteBerechnen(c.m, 5, a.kassen, false, a.monatsText);
    auto texte = auswertungen::Zeilentexte(2024);
    auswertungen::BeitragsAnzeige(texte, a.anzeige, 2024, false);
    a.werte = &werte;
    a.fensterTitel = werte.Caption;
    // Only the printing is timed.
    for (auto _ : state)
        auswertungen::KKAbrechnungDrucken(c.m, job, a);
    fehlerMelden(state);
    // The statement prints one page per fund, so the last PDF must have 60 pages.
    if (v.seiten != Kassen)
        state.SkipWithError("nicht jede Kasse gedruckt");
    state.counters["Seiten"] = v.seiten;
}
BENCHMARK(BM_AlleKassenAlsPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Always the offscreen platform here, whatever is set, since the window benchmark shows a
    // widget.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A widget application because KKAbrg is a widget; the rest repeats the common run with the
    // settings folder and the scripted dialogs.
    QApplication app(argc, argv);
    QTemporaryDir konfig;
    registry::setzeOrdner(konfig.path());
    dialoge::setzeDienst(&skript());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Builds one client with one employee, his bank and health fund, and a May 2024 pay run with three
 * wage lines. It also sets up payroll-account months 0 to 6 and year values, all inserted in
 * SetUp. The print context and program options are global, so SetUp replaces them with defaults
 * before each test. It points the report job at a PDF in the test folder. lauf() and zeile() add
 * further runs and lines, journal() selects runs joined with employee columns, abrechnungDrucken()
 * sends them through ReportDrucken to that PDF, and seiten() reads each page's text back.
 */
#pragma once
// A fixture client with one employee, his bank and fund, a pay run of May 2024 with wage lines,
// posted payroll-account months and year values, a report job writing to a PDF file in the test
// folder, and the text of that PDF read back.
#include "abrechnung/MandantFixture.h"
#include "druck/DruckKontext.h"
#include "druck/ReportDrucken.h"
#include "druck/ReportWahl.h"
#include "frame/Programm.h"
#include "plattform/bericht/Job.h"

#include <QDir>
#include <QPdfDocument>
#include <QPdfSelection>

namespace drucktest {

using abrechnungtest::geld;
using abrechnungtest::Werte;

class DruckFixture : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        // Global options are reset so one test's settings never reach the next; the report date is
        // the "31.05.2024" the payslip shows.
        frame::programm().opt = frame::Optionen{};
        frame::programm().ReportDatum = QDate(2024, 5, 31);
        // The context is replaced, not patched, so flags set by an earlier print are cleared; the
        // trailing slash lets callers append a bare layout name.
        druck::kontext() = druck::DruckKontext{};
        druck::kontext().ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
        pdf_ = ordner() + QStringLiteral("/ausgabe.pdf");
        job_.setzePdfDatei(pdf_);
        // The job is given the test folder as its only allowed folder.
        job_.setzeErlaubteOrdner({ordner()});
        db().Execute(QStringLiteral("UPDATE Mandanten SET Suchname = 'Bäckerei Korn GmbH', [Adresse 1] = 'Bäckerei Korn GmbH', "
                                    "[Adresse 2] = 'Mühlenweg 3', [Adresse 3] = '28195 Bremen', [Betriebs-Nr] = '12345678', "
                                    "[Steuer-Nr] = '60/123/45678'"),
                     dao::dbFailOnError);
        // The client row was changed by SQL, so the cached global recordset is requeried to show
        // the new name and address.
        m_.GlobaleRecordsets(data::Mandant::TabMandanten)->Requery();
        // Bank 4 is what the employee's BankNr points to, giving the payslip its bank name and
        // BLZ.
        einfuegen("Banken", {{"Nr", 4}, {"Bezeichnung", QStringLiteral("Sparkasse Bremen")}, {"BLZ", QStringLiteral("29050101")}});
        // Fund 7 matches the employee's Krankenkassen-Nr and the run's KrankenkassenNr, printed as
        // "Kasse 7".
        kasse(7);
        mitarbeiter(1, {{"Suchname", QStringLiteral("Schäfer, Jörg")},
                        {"Adresse 1", QStringLiteral("Jörg Schäfer")},
                        {"Adresse 2", QStringLiteral("Lindenstraße 12")},
                        {"Adresse 3", QStringLiteral("28203 Bremen")},
                        {"BankNr", 4},
                        {"Kontoinhaber", QStringLiteral("Jörg Schäfer")},
                        {"Sozialversicherungs-Nr", QStringLiteral("12150380S123")},
                        {"Krankenkassen-Nr", 7},
                        {"Geburtsdatum", QDate(1980, 3, 15)}});
        einfuegen("Jahreswerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Urlaubsanspruch", 30.0}, {"Urlaub Rest", 21.5}});
        // Posted months 0 (carried forward) to 6; the payslip of May sums 0 to 5.
        for (int monat = 0; monat <= 6; ++monat)
            einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", monat}, {"Gesamt-Brutto", geld(1000 + monat)},
                                    {"Lohnsteuer", geld(100.25)}});
        // journalLfdNr_ keeps the run's LfdNr so the wage lines below attach to it.
        journalLfdNr_ = lauf(1, 5, geld(3456.78), geld(2148.71));
        zeile(journalLfdNr_, 100, "Gehalt", 1, 3200, true);
        // 8 hours at 32.0975 gives a Betrag of 256,78.
        zeile(journalLfdNr_, 210, "Überstunden 25 %", 8, 32.0975, true);
        // Art false marks the advance as no pay item, so it stays out of gross and reduces only
        // the payout.
        zeile(journalLfdNr_, 800, "Vorschuss", 1, 150, false);
    }

    // A pay run of 2024 with the taxes and contributions the payslip shows.
    long lauf(int personal, int monat, const QVariant& brutto, const QVariant& auszahlung)
    {
        // Bis is the month's last day: May gives 01.05 + one month − one day = 31.05.2024. Netto
        // Bezüge −150 mirrors the advance line.
        einfuegen("Lohnjournal", {{"PersonalNr", personal}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", monat},
                                  {"Von", QDate(2024, monat, 1)}, {"Bis", QDate(2024, monat, 1).addMonths(1).addDays(-1)},
                                  {"KrankenkassenNr", 7}, {"Steuerklasse", 1}, {"Brutto Gesamt", brutto},
                                  {"Lohnsteuer", geld(412.33)}, {"Kirchensteuer", geld(37.10)}, {"Solidaritätszuschlag", geld(0)},
                                  {"Krankenversicherung", geld(283.46)}, {"Pflegeversicherung", geld(58.76)},
                                  {"Rentenversicherung", geld(321.48)}, {"Arbeitslosenversicherung", geld(44.94)},
                                  {"Netto", geld(2298.71)}, {"Netto Bezüge", geld(-150)}, {"Auszahlungsbetrag", auszahlung}});
        // The new run's number is taken as the highest LfdNr, which is the row just inserted while
        // numbers only grow.
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT MAX(LfdNr) AS n FROM Lohnjournal"));
        return rs[QStringLiteral("n")].alsLong();
    }

    void zeile(long lfd, int lohnart, const char* text, double menge, double faktor, bool bezug)
    {
        // The amount is menge × faktor turned into currency, so each line's Betrag matches its
        // quantity and factor.
        const basis::Currency betrag = basis::Currency::ausDouble(menge * faktor);
        einfuegen("Lohnzeilen", {{"JournalLfdNr", static_cast<qlonglong>(lfd)}, {"Lohnart", lohnart}, {"Text", QString::fromUtf8(text)},
                                 {"Menge", menge}, {"Einheit", QStringLiteral("Std")}, {"Faktor", faktor},
                                 {"Betrag", QVariant::fromValue(betrag)}, {"Art", bezug}});
    }

    // The pay-run list as the payslip print gets it: runs with the employee's columns.
    dao::Recordset journal(const QString& bedingung = QStringLiteral("Abrechnungsmonat = 5"))
    {
        // bedingung is pasted into the WHERE clause as it stands; ordering by PersonalNr then
        // month fixes the page order.
        return db().OpenRecordset(QStringLiteral("SELECT Lohnjournal.*, Personal.Suchname FROM Lohnjournal INNER JOIN Personal ON "
                                                 "Lohnjournal.PersonalNr = Personal.Nr WHERE ")
                                      + bedingung + QStringLiteral(" ORDER BY PersonalNr, Abrechnungsmonat"),
                                  dao::dbOpenDynaset, dao::dbReadOnly);
    }

    // Prints the payslips of the records to the PDF file.
    void abrechnungDrucken(dao::Recordset daten, const QString& datei = QStringLiteral("Abrechnung.LST"))
    {
        druck::DruckKontext& k = druck::kontext();
        // These flags switch the print into payslip mode with the payslip data sources.
        k.OhneSortierung = true;
        k.FelderDefinieren = true;
        k.DruckAbrechnung = true;
        k.DruckDatenquellen = druck::AbrechnungDatenquellen();
        // Two variables are passed: slot 0 stays default and slot 1 sets EuroBetrag to true.
        std::vector<druck::DruckVariable> v(2);
        v[1] = {QStringLiteral("Allgemeines.EuroBetrag"), QStringLiteral("T"), druck::LL_BOOLEAN};
        int kopien = 1;
        druck::ReportDrucken(m_, job_, daten, bericht::LL_PROJECT_LIST, false, {dao::Bookmark()}, false, k.ReportPfad + datei,
                             bericht::ZielPdfDatei, v, kopien, fenster_);
    }

    // The text of every page of the PDF written.
    QStringList seiten()
    {
        QPdfDocument dok;
        // An unreadable or missing PDF yields an empty list, so size checks fail instead of
        // touching a broken document.
        if (dok.load(pdf_) != QPdfDocument::Error::None)
            return {};
        QStringList s;
        for (int i = 0; i < dok.pageCount(); ++i)
            s << dok.getAllText(i).text();
        return s;
    }

    bericht::Job job_;
    // The window caption is set once by an immediately invoked lambda.
    druck::DruckFenster fenster_ = [] {
        druck::DruckFenster f;
        f.Caption = QStringLiteral("Abrechnung bearbeiten");
        return f;
    }();
    QString pdf_;
    long journalLfdNr_ = 0;
};

} // namespace drucktest

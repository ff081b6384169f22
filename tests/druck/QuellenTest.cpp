// The related and derived sources, the sub-lists and the computed variables of a print.
#include "druck/DruckFixture.h"

#include "plattform/basis/OleDatum.h"

#include <QFile>

namespace drucktest {
namespace {

// Fixture for the data-source tests: it writes a small report, prints a recordset into a PDF file
// and reads back the variables the job was given.
class Quellen : public DruckFixture {
protected:
    // A card report that uses exactly the names given, so the run passes them.
    QString bericht(const QStringList& namen, const QString& datei = QStringLiteral("Probe.CRD"))
    {
        // One text object per name, stacked 5 units apart starting at y = 10 (the third name sits
        // at y = 20), each showing {name}, plus a table; the names are therefore used by the
        // report.
        QString t = QStringLiteral("[Description]\nText=Probe\n");
        int i = 0;
        for (const QString& n : namen) {
            t += QStringLiteral("[Text:N%1]\nPosition=10,%2,190,4\nInhalt={%3}\n").arg(i).arg(10 + 5 * i).arg(n);
            ++i;
        }
        t += QStringLiteral("[Tabelle:T]\nPosition=10,250,190,30\nSpalten=190\nDaten1=\n");
        // Written into the test folder under the given name; a second call with the same name
        // overwrites the report.
        const QString pfad = ordner() + QLatin1Char('/') + datei;
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(t.toUtf8());
        return pfad;
    }

    // Prints one bookmark to a PDF file, with one default variable and one copy. A message dialog
    // counts as a failure, and its texts are joined into the failure output.
    void drucken(dao::Recordset daten, const QString& pfad, int typ = bericht::LL_PROJECT_CARD)
    {
        std::vector<druck::DruckVariable> v(1);
        int kopien = 1;
        druck::ReportDrucken(m_, job_, daten, typ, false, {dao::Bookmark()}, false, pfad, bericht::ZielPdfDatei, v, kopien, fenster_);
        EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('|')).toStdString();
    }

    QString wert(const char* name) const
    {
        // Gives "<nicht definiert>" when the run never passed the name, so an undefined variable
        // is told apart from an empty one.
        const auto it = job_.variablen().find(QString::fromUtf8(name));
        return it == job_.variablen().end() ? QStringLiteral("<nicht definiert>") : it->second.text;
    }

    // Sorted by Nr, so employee 1 is the first record.
    dao::Recordset personal() { return db().OpenRecordset(QStringLiteral("SELECT * FROM Personal ORDER BY Nr"), dao::dbOpenDynaset, dao::dbReadOnly); }
};

TEST_F(Quellen, LohnkontoSummiertImLohnzettelBisZumMonatSonstDasJahr)
{
    const QString pfad = bericht({QStringLiteral("Lohnkonto.Gesamt-Brutto_Summe"), QStringLiteral("Lohnkonto.Lohnsteuer_Summe")});
    druck::kontext().FelderDefinieren = true;
    druck::kontext().DruckAbrechnung = true;
    // In the payroll print driven by the journal, Lohnkonto sums run only up to the journal's
    // month (6015 instead of 7021 for the year). Monat gets no _Summe variable.
    druck::kontext().DruckDatenquellen = druck::AbrechnungDatenquellen();
    drucken(journal(), pfad, bericht::LL_PROJECT_LIST);
    EXPECT_EQ(wert("Lohnkonto.Gesamt-Brutto_Summe"), QStringLiteral("6015"));
    EXPECT_EQ(wert("Lohnkonto.Lohnsteuer_Summe"), QStringLiteral("601,5"));
    EXPECT_EQ(wert("Lohnkonto.Monat_Summe"), QStringLiteral("<nicht definiert>"));

    // The same Lohnkonto source tied to Personal by Nr sums the whole year, giving 7021.
    druck::kontext().DruckDatenquellen = {{}, {QStringLiteral("Lohnkonto"), QStringLiteral("Nr"), -1, false}};
    drucken(personal(), pfad);
    EXPECT_EQ(wert("Lohnkonto.Gesamt-Brutto_Summe"), QStringLiteral("7021"));
}

TEST_F(Quellen, AbgeleiteteQuellenDesMitarbeiters)
{
    mitarbeiter(2);   // no pay run, no year values, no bank
    const long maerz = lauf(1, 3, geld(100), geld(80));
    // Kindergeld paid only in the March run, so LStKarte.LetzterKindergeldMonat must come out as
    // 3.
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET Kindergeld = 250 WHERE LfdNr = ?"), {static_cast<qlonglong>(maerz)}, dao::dbFailOnError);
    const QString pfad = bericht({QStringLiteral("Urlaubstage.Urlaubsanspruch"), QStringLiteral("Urlaubstage.Urlaub Rest"),
                                  QStringLiteral("LStKarte.BeschäftigtVon"), QStringLiteral("LStKarte.BeschäftigtBis"),
                                  QStringLiteral("LStKarte.LetzterKindergeldMonat"), QStringLiteral("Krankenkasse.Suchname")});
    // The first entry stays empty and each further entry names a source and its key column.
    // Krankenkasse is keyed by Krankenkassen-Nr, unlike the two sources keyed by Nr.
    druck::kontext().DruckDatenquellen = {{},
                                          {QStringLiteral("Urlaubstage"), QStringLiteral("Nr"), -1, false},
                                          {QStringLiteral("LStKarte"), QStringLiteral("Nr"), -1, false},
                                          {QStringLiteral("Krankenkasse"), QStringLiteral("Krankenkassen-Nr"), 2, false}};
    dao::Recordset eins = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Nr = 1"), dao::dbOpenDynaset, dao::dbReadOnly);
    drucken(eins, pfad);
    EXPECT_EQ(wert("Urlaubstage.Urlaubsanspruch"), QStringLiteral("30"));
    EXPECT_EQ(wert("Urlaubstage.Urlaub Rest"), QStringLiteral("21,5"));
    // Dates reach the report as OLE date numbers with a leading space: employment runs from 1
    // March to 31 May 2024.
    EXPECT_EQ(wert("LStKarte.BeschäftigtVon"), QStringLiteral(" %1").arg(basis::OleAusDatum(QDate(2024, 3, 1))));
    EXPECT_EQ(wert("LStKarte.BeschäftigtBis"), QStringLiteral(" %1").arg(basis::OleAusDatum(QDate(2024, 5, 31))));
    EXPECT_EQ(wert("LStKarte.LetzterKindergeldMonat"), QStringLiteral("3"));
    EXPECT_EQ(wert("Krankenkasse.Suchname"), QStringLiteral("Kasse 7"));

    // The second employee: no row anywhere gives empty values, never those of the first.
    druck::kontext().DruckDatenquellen = {{},
                                          {QStringLiteral("Urlaubstage"), QStringLiteral("Nr"), -1, false},
                                          {QStringLiteral("LStKarte"), QStringLiteral("Nr"), -1, false},
                                          {QStringLiteral("Krankenkasse"), QStringLiteral("Krankenkassen-Nr"), 2, false}};
    // Prints all employees, so wert reads what was passed for the last record, employee 2.
    drucken(personal(), pfad);
    EXPECT_EQ(wert("Urlaubstage.Urlaubsanspruch"), QString());
    // With no LStKarte row, the begin date is passed as " 1E+100" rather than as an empty string.
    EXPECT_EQ(wert("LStKarte.BeschäftigtVon"), QStringLiteral(" 1E+100"));
    EXPECT_EQ(wert("LStKarte.LetzterKindergeldMonat"), QString());
    EXPECT_EQ(wert("Krankenkasse.Suchname"), QString());
}

TEST_F(Quellen, BankUndMeldeportalImLohnzettel)
{
    // A portal row for employee 1, May 2024; its money value must arrive formatted as 412,33.
    einfuegen("SVMeldeportal", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 5}, {"SVTage", 30}, {"AbzLfdLSt", geld(412.33)}});
    const QString pfad = bericht({QStringLiteral("Bank.Bezeichnung"), QStringLiteral("SVMeldeportal.SVTage"), QStringLiteral("SVMeldeportal.AbzLfdLSt")});
    druck::kontext().FelderDefinieren = true;
    druck::kontext().DruckAbrechnung = true;
    druck::kontext().DruckDatenquellen = druck::AbrechnungDatenquellen();
    drucken(journal(), pfad, bericht::LL_PROJECT_LIST);
    EXPECT_EQ(wert("Bank.Bezeichnung"), QStringLiteral("Sparkasse Bremen"));
    EXPECT_EQ(wert("SVMeldeportal.SVTage"), QStringLiteral("30"));
    EXPECT_EQ(wert("SVMeldeportal.AbzLfdLSt"), QStringLiteral("412,33"));

    // With the bank link cleared and the portal rows deleted, the values must come out empty
    // instead of keeping those of the previous print.
    db().Execute(QStringLiteral("UPDATE Personal SET BankNr = NULL"), dao::dbFailOnError);
    db().Execute(QStringLiteral("DELETE FROM SVMeldeportal"), dao::dbFailOnError);
    // The context is set anew before the second print, as after a print DruckDatenquellen is back
    // to one entry (see UnbenutzteQuelleWirdNurFuerDenErstenDatensatzGelesen).
    druck::kontext().FelderDefinieren = true;
    druck::kontext().DruckAbrechnung = true;
    druck::kontext().DruckDatenquellen = druck::AbrechnungDatenquellen();
    drucken(journal(), pfad, bericht::LL_PROJECT_LIST);
    EXPECT_EQ(wert("Bank.Bezeichnung"), QString());
    EXPECT_EQ(wert("SVMeldeportal.SVTage"), QString());
}

TEST_F(Quellen, ErstattungenDerKasseImMonat)
{
    // Two refunds for fund 7; with DruckKKMonat = 5 only the May amount 123,45 is passed, and the
    // print leaves the month setting at 5.
    einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 5}, {"Erstattung", geld(123.45)}});
    einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 6}, {"Erstattung", geld(999)}});
    const QString pfad = bericht({QStringLiteral("Erstattungen.Erstattung")});
    druck::kontext().DruckKKMonat = 5;
    druck::kontext().DruckDatenquellen = {{}, {QStringLiteral("Erstattungen"), QStringLiteral("KKNr"), -1, false}};
    drucken(db().OpenRecordset(QStringLiteral("SELECT * FROM Krankenkassen"), dao::dbOpenDynaset, dao::dbReadOnly), pfad);
    EXPECT_EQ(wert("Erstattungen.Erstattung"), QStringLiteral("123,45"));
    EXPECT_EQ(druck::kontext().DruckKKMonat, 5);
}

TEST_F(Quellen, UnbenutzteQuelleWirdNurFuerDenErstenDatensatzGelesen)
{
    mitarbeiter(2);
    const QString pfad = bericht({QStringLiteral("Personal.Suchname")});
    // Urlaubstage is related, but the report only uses Personal.Suchname.
    druck::kontext().DruckDatenquellen = {{}, {QStringLiteral("Urlaubstage"), QStringLiteral("Nr"), -1, false}};
    drucken(personal(), pfad);
    // Announced with its sample, then never passed: the report does not use it.
    EXPECT_EQ(job_.variablen().count(QStringLiteral("Urlaubstage.Urlaubsanspruch")), 1u);   // announced
    // The announced sample value, not a real row value.
    EXPECT_EQ(job_.variablen().at(QStringLiteral("Urlaubstage.Urlaubsanspruch")).text, QStringLiteral("12345"));
    // After the print, the source list is reduced to its single empty entry.
    EXPECT_EQ(druck::kontext().DruckDatenquellen.size(), 1u);
}

TEST_F(Quellen, BetragInWorten)
{
    // The integer part is spelled digit by digit and the cents are dropped: 305.75 gives
    // Drei-Null-Fünf and 0.40 gives Null. A minus sign stays only if the integer part is not 0
    // (-12.40 against -0.99). An empty value leaves only the six stars.
    const struct {
        QVariant betrag;
        const char* text;
    } faelle[] = {
        {geld(305.75), "***Drei-Null-Fünf***"},  {geld(0.40), "***Null***"},       {geld(1305.99), "***Eins-Drei-Null-Fünf***"},
        {geld(-12.40), "***-Eins-Zwei***"},      {geld(7), "***Sieben***"},         {geld(-0.99), "***Null***"},
        {geld(2148.71), "***Zwei-Eins-Vier-Acht***"}, {QVariant(), "******"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(druck::BetragAlsText(f.betrag), QString::fromUtf8(f.text)) << f.text;

    // On the payment voucher (a card, so the record's values are variables).
    druck::kontext().FelderDefinieren = true;
    // The payment voucher shows the worded amount next to the figure; the journal record's
    // 2.148,71 matches the last case above.
    druck::kontext().DruckZahlungBetragText = true;
    druck::kontext().DruckDatenquellen = {{}, {QStringLiteral("Personal"), QStringLiteral("PersonalNr"), 0, false}};
    drucken(journal(), druck::kontext().ReportPfad + QStringLiteral("ZahlungsListeBeleg.CRD"));
    const QStringList s = seiten();
    // The one journal record gives exactly one voucher page.
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].contains(QStringLiteral("in Worten: ***Zwei-Eins-Vier-Acht***"))) << s[0].toStdString();
    EXPECT_TRUE(s[0].contains(QStringLiteral("2.148,71 EUR")));
}

TEST_F(Quellen, LohnkontoDreizehnMonateJeMitarbeiterUndFirma)
{
    mitarbeiter(2);
    // A January entry for employee 2 only; since only employee 1 is printed, 500,00 must not
    // appear.
    einfuegen("Lohnkonto", {{"PersonalNr", 2}, {"Jahr", 2024}, {"Monat", 1}, {"Gesamt-Brutto", geld(500)}});
    druck::kontext().FelderDefinieren = true;
    druck::kontext().OhneSortierung = true;
    druck::kontext().DruckLohnkonto = true;
    dao::Recordset eins = db().OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE Nr = 1"), dao::dbOpenDynaset, dao::dbReadOnly);
    drucken(eins, druck::kontext().ReportPfad + QStringLiteral("PersonalListeLohnkonto.LST"), bericht::LL_PROJECT_LIST);
    QString t = seiten().join(QLatin1Char('\n'));
    // Thirteen rows in order: the carried-forward row before January, then the months through
    // December.
    EXPECT_LT(t.indexOf(QStringLiteral("Vortrag")), t.indexOf(QStringLiteral("Januar")));
    EXPECT_LT(t.indexOf(QStringLiteral("November")), t.indexOf(QStringLiteral("Dezember")));
    for (const char* w : {"1.000,00", "1.005,00", "1.006,00", "100,25"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(w))) << w;
    EXPECT_FALSE(t.contains(QStringLiteral("500,00")));
    // After the run the field holds the last row's short month name.
    EXPECT_EQ(job_.felder().at(QStringLiteral("Lohnkonto.Ausgabe.MonatNameKurz")).text, QStringLiteral("Dez"));
    // Below December the year's sums, the carried-forward row included (months 0 to 6 posted).
    EXPECT_LT(t.indexOf(QStringLiteral("Dezember")), t.indexOf(QStringLiteral("Jahres-Summen")));
    // The year's sums must include the carried-forward row: 7.021,00 gross and 701,75.
    EXPECT_TRUE(t.mid(t.indexOf(QStringLiteral("Jahres-Summen"))).contains(QStringLiteral("7.021,00"))) << t.toStdString();
    EXPECT_TRUE(t.mid(t.indexOf(QStringLiteral("Jahres-Summen"))).contains(QStringLiteral("701,75")));

    druck::kontext().FelderDefinieren = true;
    druck::kontext().OhneSortierung = true;
    druck::kontext().DruckLohnkonto = true;
    druck::kontext().DruckLohnkontoOption = true;
    // The company version over a clone of the clients recordset adds up all employees: January
    // 1001 + 500 = 1501, and the year 7021 + 500 = 7521.
    drucken(m_.GlobaleRecordsets(data::Mandant::TabMandanten)->Clone(), druck::kontext().ReportPfad + QStringLiteral("FirmenLohnkonto.LST"),
            bericht::LL_PROJECT_LIST);
    t = seiten().join(QLatin1Char('\n'));
    EXPECT_TRUE(t.contains(QStringLiteral("1.501,00"))) << t.toStdString();   // January: 1001 + 500
    EXPECT_TRUE(t.mid(t.indexOf(QStringLiteral("Jahres-Summen"))).contains(QStringLiteral("7.521,00")));
    // Gesamt-Brutto gets a sum field, but the key column PersonalNr does not.
    EXPECT_EQ(job_.felder().count(QStringLiteral("Lohnkonto.Gesamt-Brutto_Summe")), 1u);
    EXPECT_EQ(job_.felder().count(QStringLiteral("Lohnkonto.PersonalNr_Summe")), 0u);
}

TEST_F(Quellen, AufschluesselungJeKasseMitLaeufenDesMonats)
{
    // Employee 2 is made a mini-jobber with a 520 run in May; this run must not appear in the
    // breakdown by fund.
    mitarbeiter(2, {{"Suchname", QStringLiteral("Minijobber, Mia")}});
    const long mini = lauf(2, 5, geld(520), geld(520));
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET [Minijob GesamtBrutto] = 520 WHERE LfdNr = ?"), {static_cast<qlonglong>(mini)},
                 dao::dbFailOnError);
    // Sets Brutto SV on every journal row, so each run in the month carries the same base.
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET [Brutto SV] = 3456.78"), dao::dbFailOnError);
    druck::kontext().FelderDefinieren = true;
    druck::kontext().OhneSortierung = true;
    druck::kontext().DruckKKAbrechnung = true;
    druck::kontext().DruckKKEinzeln = true;
    druck::kontext().DruckKKMonat = 5;
    drucken(db().OpenRecordset(QStringLiteral("SELECT * FROM Krankenkassen ORDER BY Nr"), dao::dbOpenDynaset, dao::dbReadOnly),
            druck::kontext().ReportPfad + QStringLiteral("KKAufteilung.LST"), bericht::LL_PROJECT_LIST);
    const QString t = seiten().join(QLatin1Char('\n'));
    EXPECT_TRUE(t.contains(QStringLiteral("Schäfer, Jörg"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("283,46")));
    EXPECT_FALSE(t.contains(QStringLiteral("Minijobber")));
    // Each key field is declared exactly once, even though Personal and Lohnjournal both take
    // part.
    EXPECT_EQ(job_.felder().count(QStringLiteral("Personal.Nr")), 1u);
    EXPECT_EQ(job_.felder().count(QStringLiteral("Lohnjournal.PersonalNr")), 1u);
}

TEST_F(Quellen, LohnzeilenInIhrerReihenfolge)
{
    // The pay lines must print in their stored order, Gehalt before Überstunden before Vorschuss,
    // and FestbezugLfdNr is declared once.
    abrechnungDrucken(journal());
    const QString t = seiten().join(QLatin1Char('\n'));
    EXPECT_LT(t.indexOf(QStringLiteral("Gehalt")), t.indexOf(QStringLiteral("Überstunden")));
    EXPECT_LT(t.indexOf(QStringLiteral("Überstunden")), t.indexOf(QStringLiteral("Vorschuss")));
    EXPECT_EQ(job_.felder().count(QStringLiteral("Lohnzeilen.FestbezugLfdNr")), 1u);
}

} // namespace
} // namespace drucktest

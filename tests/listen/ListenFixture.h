/*
 * Fills a client with rows that exercise the list code's edge cases and gives the list tests
 * helpers to read them back. SetUp runs the base client setup first, then inserts master data,
 * then employees and their dependent rows, then pay runs and their pay lines, and last loads the
 * client's list definitions. lauf writes one journal row and returns its number so pay lines can
 * point at it. spalte and sql turn a recordset or a query into one column of texts. oeffnen and
 * zeilen drive a listen::Liste without a window and read what it loaded.
 */
#pragma once
// A client for the list window: a few employees (umlauts, an apostrophe, quotation marks, a memo with
// a line break), wage types of every tax treatment, two funds with rates and refunds, banks, wage
// groups, pay runs of several months, fixed pay items and deductions, hours, absences, target values
// and accident insurance rows; the list definitions loaded from this client.
#include "abrechnung/MandantFixture.h"
#include "frame/Listendefinition.h"
#include "listen/Liste.h"
#include "plattform/dao/Dao.h"

#include <QStringList>

namespace listentest {

using abrechnungtest::geld;

class ListenFixture : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        einfuegen("Banken", {{"Nr", 4}, {"Bezeichnung", QStringLiteral("Sparkasse Köln")}, {"BLZ", QStringLiteral("37050198")}});
        einfuegen("Banken", {{"Nr", 5}, {"Bezeichnung", QStringLiteral("Volksbank Düren")}, {"BLZ", QStringLiteral("39560201")}});
        einfuegen("Krankenkassen", {{"Nr", 7}, {"Suchname", QStringLiteral("AOK Rheinland")}, {"BankNr", 4}});
        einfuegen("Krankenkassen", {{"Nr", 8}, {"Suchname", QStringLiteral("Techniker")}, {"BankNr", 5}});
        // Fund 7 has a closed 2023 period and an open 2024 period without Bis; fund 8 has only an
        // open 2024 period, which gives the three "Normal" rows the rate special list expects.
        einfuegen("KKBeitragssätze", {{"Nr", 7}, {"Von", QDate(2023, 1, 1)}, {"Bis", QDate(2023, 12, 31)}, {"Normal", 14.6}, {"Umlage 1", 2.8}});
        einfuegen("KKBeitragssätze", {{"Nr", 7}, {"Von", QDate(2024, 1, 1)}, {"Normal", 14.6}, {"Ermäßigt", 14.0}, {"Umlage 1", 3.1}});
        einfuegen("KKBeitragssätze", {{"Nr", 8}, {"Von", QDate(2024, 1, 1)}, {"Normal", 14.6}});
        // Of these four refunds, only fund 8's May 2024 row is both nonzero and in May 2024; the
        // refund special list test expects exactly its 80,00.
        einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 3}, {"Erstattung", geld(120.5)}});
        einfuegen("KKErstattungen", {{"KKNr", 7}, {"Jahr", 2024}, {"Monat", 5}, {"Erstattung", geld(0)}});
        einfuegen("KKErstattungen", {{"KKNr", 8}, {"Jahr", 2024}, {"Monat", 5}, {"Erstattung", geld(80)}});
        einfuegen("KKErstattungen", {{"KKNr", 8}, {"Jahr", 2023}, {"Monat", 5}, {"Erstattung", geld(60)}});
        // The letters and flags go to MandantFixture's lohnart as they stand; 800 is the type that
        // the fixed deductions and the pay lines below use.
        lohnart(100, "L", true);
        lohnart(200, "F", true, 0, {}, 2, false);
        lohnart(300, "p", true);
        lohnart(800, "N", false, 0, {}, 2, false);
        // Lists that show Lohnart.Suchname get a text per type from this; the special list test
        // expects "Lohnart 100" and so on.
        db().Execute(QStringLiteral("UPDATE Lohnart SET Suchname = Bezeichnung"), dao::dbFailOnError);
        einfuegen("Lohngruppe", {{"Nr", 1}, {"Suchname", QStringLiteral("Helfer")}, {"Stundenlohn", geld(14.5)}});
        einfuegen("Lohngruppe", {{"Nr", 2}, {"Suchname", QStringLiteral("Geselle")}, {"Stundenlohn", geld(19.25)}});

        // Employee 1 carries an hourly wage above a thousand, so amounts show a grouping
        // separator, and a memo with CR/LF.
        mitarbeiter(1, {{"Suchname", QStringLiteral("Müller, Jürgen")}, {"Aktiv", true}, {"Zahlungsart", 0}, {"BankNr", 4},
                        {"Krankenkassen-Nr", 7}, {"Eintrittsdatum", QDate(2019, 4, 1)}, {"Stundenlohn", geld(1234.5)},
                        {"Bemerkung", QStringLiteral("Erste Zeile\r\nzweite Zeile")}});
        // The only inactive employee, so filters on Aktiv drop exactly this row.
        mitarbeiter(2, {{"Suchname", QStringLiteral("Schäfer, Anna")}, {"Aktiv", false}, {"Zahlungsart", 1}, {"Krankenkassen-Nr", 8},
                        {"Eintrittsdatum", QDate(2020, 1, 15)}});
        mitarbeiter(3, {{"Suchname", QStringLiteral("O'Brien \"Bob\"")}, {"Aktiv", true}, {"Zahlungsart", 3}, {"Krankenkassen-Nr", 7}});
        // Numbers 1, 2, 3, 15 and 25 sort differently as text ("15" before "2") than as numbers,
        // and the sort tests rely on the numeric order.
        mitarbeiter(15, {{"Suchname", QStringLiteral("Weiß, Björn")}, {"Aktiv", true}, {"Zahlungsart", 2}, {"Krankenkassen-Nr", 8},
                         {"Stundenlohn", geld(-12.75)}});
        mitarbeiter(25, {{"Suchname", QStringLiteral("Zander")}, {"Aktiv", true}, {"Zahlungsart", 0}});

        // The special list shows these as 100 and 300 for employee 1, then 200 for employee 15.
        einfuegen("Festbezug", {{"PersonalNr", 1}, {"Lohnart", 100}, {"Menge", 1.0}, {"Von", QDate(2024, 1, 1)}, {"Zeitraum", QStringLiteral("JJJJJJJJJJJJ")}});
        einfuegen("Festbezug", {{"PersonalNr", 15}, {"Lohnart", 200}, {"Menge", 2.5}});
        einfuegen("Festbezug", {{"PersonalNr", 1}, {"Lohnart", 300}, {"Menge", 4.0}});
        // Two deductions of the same type for one employee, at different banks; their Zeile order
        // drives the pay lines written below.
        einfuegen("Festabzug", {{"PersonalNr", 1}, {"Lohnart", 800}, {"Menge", 1.0}, {"BankNr", 5}, {"Kontoinhaber", QStringLiteral("Vermieter Groß")},
                                {"Verwendungszweck", QStringLiteral("Miete")}});
        einfuegen("Festabzug", {{"PersonalNr", 1}, {"Lohnart", 800}, {"Menge", 1.0}, {"BankNr", 4}, {"Kontoinhaber", QStringLiteral("Sparverein Eintracht")},
                                {"Verwendungszweck", QStringLiteral("Sparrate")}});
        // Only the 6 May and 7 May 2024 rows fall in May 2024; the hours special list expects just
        // those two dates.
        einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 3, 4)}, {"Normalstunden", 8.0}});
        einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2024, 5, 6)}, {"Normalstunden", 7.5}, {"Überstunden", 1.0},
                              {"Bemerkung", QStringLiteral("Inventur")}});
        einfuegen("Stunden", {{"PersonalNr", 15}, {"Datum", QDate(2024, 5, 7)}, {"Normalstunden", 6.0}});
        einfuegen("Stunden", {{"PersonalNr", 1}, {"Datum", QDate(2023, 5, 2)}, {"Normalstunden", 8.0}});
        // The absence belongs to the inactive employee 2.
        einfuegen("Fehlzeiten", {{"PersonalNr", 2}, {"Von", QDate(2024, 2, 1)}, {"Bis", QDate(2024, 2, 10)}, {"Bemerkung", QStringLiteral("Kur")},
                                 {"Unterbrechung", true}});
        // Only employee 1's May 2024 row matches May 2024, which gives the single "168,00" the
        // target-value list expects.
        einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 5}, {"SollStunden", 168.0}, {"SollTage", 21.0}});
        einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 8}, {"SollStunden", 176.0}, {"SollTage", 22.0}});
        einfuegen("DurchschnittsSollwerte", {{"PersonalNr", 15}, {"Jahr", 2023}, {"Monat", 5}, {"SollStunden", 100.0}});
        // The 2023 row has no amounts; the 2024 rows give the expected "38.000" and "21.000".
        einfuegen("Unfallversicherung", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Gefahrtarifstelle", QStringLiteral("Büro 12")}, {"Arbeitsentgelt", 38000.0},
                                         {"Arbeitsstunden", 1720.0}});
        einfuegen("Unfallversicherung", {{"PersonalNr", 15}, {"Jahr", 2024}, {"Gefahrtarifstelle", QStringLiteral("Lager 3")}, {"Arbeitsentgelt", 21000.0}});
        einfuegen("Unfallversicherung", {{"PersonalNr", 1}, {"Jahr", 2023}, {"Gefahrtarifstelle", QStringLiteral("Büro 12")}});

        // Four May 2024 runs, one of them with payout 0, so the payment list, which keeps only
        // amounts above zero, shows three. mai1 is employee 1's May run, and the pay lines hang on
        // it.
        const long mai1 = lauf(1, 2024, 5, 2148.71);
        lauf(2, 2024, 5, 0);
        lauf(3, 2024, 5, 500);
        lauf(15, 2024, 5, 1000.5);
        lauf(1, 2024, 4, 2100);
        lauf(15, 2024, 6, 990);
        lauf(1, 2023, 5, 1900);
        // One pay line is written per fixed deduction, in Zeile order, with the deduction's
        // purpose as text and its Zeile in FestbezugLfdNr. The payment list of fixed deductions
        // joins on that link.
        dao::Recordset abzug = db().OpenRecordset(QStringLiteral("SELECT Zeile, Verwendungszweck FROM Festabzug ORDER BY Zeile"));
        while (!abzug.Eof()) {
            einfuegen("Lohnzeilen", {{"JournalLfdNr", static_cast<qlonglong>(mai1)}, {"Lohnart", 800}, {"Text", abzug["Verwendungszweck"].Value()},
                                     {"Betrag", geld(450)}, {"Art", false}, {"FestbezugLfdNr", static_cast<qlonglong>(abzug["Zeile"].alsLong())}});
            abzug.MoveNext();
        }
        // A salary line with FestbezugLfdNr 0 is tied to no deduction, so the fixed-deduction list
        // must not show it.
        einfuegen("Lohnzeilen", {{"JournalLfdNr", static_cast<qlonglong>(mai1)}, {"Lohnart", 100}, {"Text", QStringLiteral("Gehalt")},
                                 {"Betrag", geld(3200)}, {"Art", true}, {"FestbezugLfdNr", 0}});
        // Every test starts from this client's list definitions.
        frame::ListenZustand(m_, true);
    }

    // Writes one journal row for the employee and month, always with fund 7 and gross at 1.5 times
    // the payout. For example, 2148.71 gives a gross of 3223.065 before geld. It returns the
    // largest LfdNr in Lohnjournal after the insert.
    long lauf(int personal, int jahr, int monat, double auszahlung)
    {
        einfuegen("Lohnjournal", {{"PersonalNr", personal}, {"Abrechnungsjahr", jahr}, {"Abrechnungsmonat", monat}, {"KrankenkassenNr", 7},
                                  {"Brutto Gesamt", geld(auszahlung * 1.5)}, {"Auszahlungsbetrag", geld(auszahlung)}});
        return db().OpenRecordset(QStringLiteral("SELECT MAX(LfdNr) AS n FROM Lohnjournal"))[QStringLiteral("n")].alsLong();
    }

    // One column of a recordset from its first row on (the recordset's position is kept).
    static QStringList spalte(const dao::Recordset& rs, const QString& feld)
    {
        QStringList r;
        // Works on a clone so the caller's recordset keeps its position.
        dao::Recordset c = rs.Clone();
        // An empty recordset returns an empty list before any MoveFirst.
        if (c.RecordCount() == 0)
            return r;
        c.MoveFirst();
        while (!c.Eof()) {
            // Values are taken as alsText, so comparisons are between texts, not typed values.
            r << c[feld].alsText();
            c.MoveNext();
        }
        return r;
    }
    // The same column of a query run directly.
    QStringList sql(const QString& abfrage, const QString& feld) { return spalte(db().OpenRecordsetNurLesen(abfrage), feld); }

    // A list as the main window opens it, up to its first activation.
    std::unique_ptr<listen::Liste> oeffnen(int art, int zusatz = 0)
    {
        auto l = std::make_unique<listen::Liste>(m_);
        // daten takes zusatz before art, the reverse of this helper's parameters.
        l->daten(zusatz, art);
        // The steps run in the main window's order, loading before activation.
        l->laden();
        l->aktivieren();
        return l;
    }
    static QStringList zeilen(listen::Liste& l, const QString& feld)
    {
        // A list without a recordset yields a one-item marker list, so a comparison fails with a
        // readable value instead of dereferencing null.
        dao::Recordset* rs = l.Data1.Recordset();
        return rs ? spalte(*rs, feld) : QStringList{QStringLiteral("<kein Recordset>")};
    }
};

} // namespace listentest

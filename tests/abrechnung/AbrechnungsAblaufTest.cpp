// The command sequences of the pay-run window without the window: create, change, save, cancel,
// create for several employees, delete with reversal, recalculate and post, and the rules of the
// period fields and the wage-line edits.
#include "MandantFixture.h"

#include "abrechnung/AbrechnungsAblauf.h"
#include "abrechnung/Verbuchen.h"
#include "plattform/basis/Konvertierung.h"

#include <QSysInfo>
#include <functional>
#include <memory>

using abrechnung::AbrechnungsAblauf;
using abrechnungtest::geld;
using basis::Currency;

namespace {

Currency eur(double d) { return Currency::ausDouble(d); }

class AbrechnungsAblaufTest : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        m_.AbrMonat = 5;
        m_.MonatsStatus = QString(12, QLatin1Char('N'));
        kasse(3);
        einfuegen("KKBeitragssätze", {{"Nr", 3}, {"Von", QDate(2024, 1, 1)}, {"Normal", 14.6f}, {"KVZusatzProzentAN", 1.7},
                                       {"Umlage 1", 1.6f}, {"Umlage 2", 0.44f}});
        lohnart(1, "L", true, 0, QStringLiteral("{Monatslohn}"));
        lohnart(2, "L", true, 0, QStringLiteral("15"));
        lohnart(3, "N", false, 0);
        angestellter(1, QDate(2020, 1, 1), 3000);
        angestellter(2, QDate(2024, 5, 16), 2500);   // entered in the middle of May
        angestellter(3, QDate(2024, 6, 1), 2800);    // enters after May
        ablauf_ = std::make_unique<AbrechnungsAblauf>(m_);
        ablauf_->MonatWaehlen(5);
    }
    void TearDown() override
    {
        ablauf_.reset();
        MandantFixture::TearDown();
    }

    void angestellter(int nr, const QDate& eintritt, double lohn)
    {
        mitarbeiter(nr, {{"Aktiv", true}, {"Eintrittsdatum", eintritt}, {"Monatslohn", geld(lohn)}, {"Steuerklasse", 1},
                         {"Krankenkassen-Nr", 3}, {"SV-Interner Schlüssel", QStringLiteral("111")},
                         {"Geburtsdatum", QDate(1980, 3, 15)}});
        einfuegen("Festbezug", {{"PersonalNr", nr}, {"Lohnart", 1}, {"Menge", 1.0}, {"Zeitraum", QString(12, QLatin1Char('J'))}});
    }

    long anzahl(const QString& sql, const dao::Parameter& p = {})
    {
        return db().OpenRecordset(sql, p, dao::dbOpenDynaset, dao::dbReadOnly).Fields(0).alsLong();
    }
    dao::Wert wert(const QString& sql, const dao::Parameter& p = {})
    {
        dao::Recordset rs = db().OpenRecordset(sql, p, dao::dbOpenDynaset, dao::dbReadOnly);
        return rs.Eof() ? dao::Wert() : rs.Fields(0).Value();
    }
    Currency kontoBrutto(int nr)
    {
        const dao::Wert w = wert(QStringLiteral("SELECT [Gesamt-Brutto] FROM Lohnkonto WHERE PersonalNr = ? AND Jahr = 2024 AND Monat = 5"),
                                 {nr});
        return w.isNull() ? Currency() : w.value<Currency>();
    }
    bool verbucht(std::int32_t lfd) { return basis::CBool(wert(QStringLiteral("SELECT Verbucht FROM Lohnjournal WHERE LfdNr = ?"), {lfd})); }

    // A saved run of employee nr with its fixed items.
    std::int32_t gespeicherterLauf(int nr)
    {
        EXPECT_TRUE(ablauf_->NeueAbrechnung(nr));
        EXPECT_TRUE(ablauf_->Speichern());
        return ablauf_->lauf().J.LfdNr;
    }

    std::unique_ptr<AbrechnungsAblauf> ablauf_;
};

TEST_F(AbrechnungsAblaufTest, MonatsabfragenFolgenSortfeldSucheUndMonatsende)
{
    EXPECT_EQ(ablauf_->MonatsAbfrage(QStringLiteral("Suchname"), QStringLiteral(" DESC")),
              QStringLiteral("SELECT Lohnjournal.*, Personal.Suchname, Personal.[Sozialversicherungs-Nr] FROM Lohnjournal INNER JOIN "
                             "Personal ON Lohnjournal.PersonalNr = Personal.Nr WHERE Abrechnungsjahr = 2024 AND Abrechnungsmonat = 5  "
                             "ORDER BY Personal.[Suchname]  DESC"));
    EXPECT_TRUE(ablauf_->MonatsAbfrage(QStringLiteral("Brutto Gesamt"), QStringLiteral(" ASC"), QStringLiteral("PersonalNr = 2"))
                    .endsWith(QStringLiteral("Abrechnungsmonat = 5 AND (PersonalNr = 2)  ORDER BY Lohnjournal.[Brutto Gesamt]  ASC")));
    // A name that would leave its brackets is not taken into the statement.
    EXPECT_TRUE(ablauf_->MonatsAbfrage(QStringLiteral("x]; DROP"), QStringLiteral(" ASC")).contains(QStringLiteral(".[PersonalNr]")));

    // Employees without a run: entered by the month's last day.
    EXPECT_EQ(ablauf_->OhneAbrechnung(), (QList<std::int32_t>{1, 2}));
    db().Execute(QStringLiteral("UPDATE Personal SET Eintrittsdatum = ? WHERE Nr = 3"), dao::Parameter{QDate(2024, 12, 31)});
    ablauf_->MonatWaehlen(12);
    EXPECT_EQ(ablauf_->OhneAbrechnung(), (QList<std::int32_t>{1, 2, 3}));
}

TEST_F(AbrechnungsAblaufTest, SVTageNachDenPeriodenfeldern)
{
    struct Fall {
        QDate von, bis;
        int monat;
        bool bisFeld;
        bool neu;
        int svTage;
    } faelle[] = {
        {QDate(2024, 5, 1), QDate(2024, 5, 31), 5, true, true, 30},    // whole 31-day month
        {QDate(2024, 2, 1), QDate(2024, 2, 29), 2, false, true, 30},   // whole February
        {QDate(2024, 5, 15), QDate(2024, 5, 31), 5, false, true, 17},  // Von moved to the 15th
        {QDate(2024, 5, 1), QDate(2024, 5, 20), 5, true, true, 20},    // Bis before the month's end
        {QDate(2024, 5, 1), QDate(2024, 5, 20), 5, false, false, 7},   // Von back to the 1st: unchanged
    };
    for (const Fall& f : faelle) {
        int sv = 7;
        EXPECT_EQ(abrechnung::SVTageNachPeriode(f.von, f.bis, 2024, f.monat, f.bisFeld, sv), f.neu) << f.von.toString().toStdString();
        EXPECT_EQ(sv, f.svTage) << f.von.toString().toStdString();
    }
}

// A new run of an employee who entered mid-month: stored at once, period from the entry date,
// fixed item as a line; line edits book into the run at once; save writes portal row and posts.
TEST_F(AbrechnungsAblaufTest, NeueAbrechnungZeilenbuchungUndSpeichern)
{
    ASSERT_TRUE(ablauf_->NeueAbrechnung(2));
    abrechnung::Abrechnung& a = ablauf_->lauf();
    EXPECT_NE(a.J.LfdNr, 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE PersonalNr = 2")), 1);
    EXPECT_EQ(a.J.Von, QDate(2024, 5, 16));
    EXPECT_EQ(a.J.Bis, QDate(2024, 5, 31));
    ASSERT_EQ(a.Lohnzeilen.size(), 1u);
    // The monthly salary counts for the 16 days from the entry.
    EXPECT_EQ(a.J.BruttoGesamt, eur(1333.33));
    const Currency netto = a.J.Netto;
    EXPECT_LT(netto, a.J.BruttoGesamt);

    // 10 x 15 added, then 12 x 15: the gross first loses 150, then gains 180.
    const int z = ablauf_->ZeileAnfuegen();
    ablauf_->ZeileLohnart(z, 2);
    EXPECT_EQ(a.Lohnzeilen[z].Faktor, 15.0);
    ablauf_->ZeileMenge(z, 10.0);
    EXPECT_EQ(a.J.BruttoGesamt, eur(1483.33));
    ablauf_->ZeileMenge(z, 12.0);
    EXPECT_EQ(*a.Lohnzeilen[z].Betrag, eur(180));
    EXPECT_EQ(a.J.BruttoGesamt, eur(1513.33));
    EXPECT_GT(a.J.Netto, netto);
    // A deduction enters negated.
    const int abzug = ablauf_->ZeileAnfuegen();
    ablauf_->ZeileLohnart(abzug, 3);
    ablauf_->ZeileMenge(abzug, 1.0);
    ablauf_->ZeileFaktor(abzug, 40.0);
    EXPECT_EQ(a.J.NettoBezuege, eur(-40));
    // Nothing of the edit is in the database yet.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen")), 0);

    const Currency auszahlung = a.J.Auszahlungsbetrag;
    ASSERT_TRUE(ablauf_->Speichern());
    const std::int32_t lfd = a.J.LfdNr;
    EXPECT_FALSE(ablauf_->Bearbeitung());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen WHERE JournalLfdNr = ?"), {lfd}), 3);
    EXPECT_EQ(wert(QStringLiteral("SELECT Auszahlungsbetrag FROM Lohnjournal WHERE LfdNr = ?"), {lfd}).value<Currency>(), auszahlung);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM SVMeldeportal WHERE PersonalNr = 2 AND Jahr = 2024 AND Monat = 5")), 1);
    EXPECT_TRUE(verbucht(lfd));
    EXPECT_EQ(kontoBrutto(2), eur(1513.33));
    EXPECT_EQ(ablauf_->OhneAbrechnung(), (QList<std::int32_t>{1}));
}

TEST_F(AbrechnungsAblaufTest, AbbruchEinerNeuenAbrechnungLoeschtIhreZeile)
{
    ASSERT_TRUE(ablauf_->NeueAbrechnung(1));
    ablauf_->ZeileMenge(ablauf_->ZeileAnfuegen(), 3.0);
    ablauf_->Abbrechen();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen")), 0);
    EXPECT_FALSE(ablauf_->Bearbeitung());
}

// A cancelled change leaves the stored lines and fields as they were and posts the run again.
TEST_F(AbrechnungsAblaufTest, AbbruchEinerAenderungStelltZeilenWiederHerUndVerbuchtErneut)
{
    const std::int32_t lfd = gespeicherterLauf(1);
    db().Execute(QStringLiteral("DELETE FROM Lohnkonto"));
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = False"));

    ASSERT_TRUE(ablauf_->Aendern(lfd));
    abrechnung::Abrechnung& a = ablauf_->lauf();
    const int z = ablauf_->ZeileAnfuegen();
    ablauf_->ZeileLohnart(z, 2);
    ablauf_->ZeileMenge(z, 4.0);
    ablauf_->ZeileLoeschen(0);
    EXPECT_EQ(a.J.BruttoGesamt, eur(60));
    ablauf_->Abbrechen();

    EXPECT_EQ(a.Lohnzeilen.size(), 1u);
    EXPECT_EQ(a.J.BruttoGesamt, eur(3000));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen WHERE JournalLfdNr = ? AND Lohnart = 1"), {lfd}), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen")), 1);
    EXPECT_TRUE(verbucht(lfd));
    EXPECT_EQ(kontoBrutto(1), eur(3000));
}

TEST_F(AbrechnungsAblaufTest, AlleMitarbeiterWerdenErzeugtBerechnetGespeichertUndVerbucht)
{
    const QList<std::int32_t> lfd = ablauf_->AbrechnungenErzeugen(ablauf_->OhneAbrechnung());
    ASSERT_EQ(lfd.size(), 2);
    EXPECT_TRUE(ablauf_->OhneAbrechnung().isEmpty());
    for (std::int32_t l : lfd)
        EXPECT_TRUE(verbucht(l));
    EXPECT_EQ(kontoBrutto(1), eur(3000));
    EXPECT_EQ(kontoBrutto(2), eur(1333.33));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM SVMeldeportal")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen")), 2);
    EXPECT_GT(wert(QStringLiteral("SELECT Netto FROM Lohnjournal WHERE PersonalNr = 1")).value<Currency>(), Currency());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(AbrechnungsAblaufTest, LoeschenStorniertUndEntferntZeilenUndLohnzeilen)
{
    const std::int32_t eins = gespeicherterLauf(1);
    const std::int32_t zwei = gespeicherterLauf(2);
    ASSERT_TRUE(ablauf_->Loeschen({eins}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE LfdNr = ?"), {eins}), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen WHERE JournalLfdNr = ?"), {eins}), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM SVMeldeportal WHERE PersonalNr = 1")), 0);
    // The account row keeps only its key.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto WHERE PersonalNr = 1 AND Monat = 5")), 1);
    EXPECT_TRUE(wert(QStringLiteral("SELECT [Gesamt-Brutto] FROM Lohnkonto WHERE PersonalNr = 1 AND Monat = 5")).isNull());
    EXPECT_TRUE(verbucht(zwei));
    EXPECT_EQ(kontoBrutto(2), eur(1333.33));
    EXPECT_EQ(ablauf_->OhneAbrechnung(), (QList<std::int32_t>{1}));
}

TEST_F(AbrechnungsAblaufTest, NeuBerechnenUndVerbuchenLiestDieStammdatenNeu)
{
    const std::int32_t lfd = gespeicherterLauf(1);
    db().Execute(QStringLiteral("UPDATE Personal SET Monatslohn = 3300 WHERE Nr = 1"));
    // The line keeps its amount: a recalculation sums the stored lines with the new master data.
    db().Execute(QStringLiteral("UPDATE Lohnzeilen SET Faktor = 3300, Betrag = 3300 WHERE JournalLfdNr = ?"), dao::Parameter{lfd});
    ASSERT_TRUE(ablauf_->NeuBerechnenUndVerbuchen({lfd}));
    EXPECT_EQ(wert(QStringLiteral("SELECT [Brutto Gesamt] FROM Lohnjournal WHERE LfdNr = ?"), {lfd}).value<Currency>(), eur(3300));
    EXPECT_EQ(kontoBrutto(1), eur(3300));
}

TEST_F(AbrechnungsAblaufTest, PeriodeNeuBerechnetTageUndAkkordprozent)
{
    ASSERT_TRUE(ablauf_->NeueAbrechnung(1));
    abrechnung::Abrechnung& a = ablauf_->lauf();
    a.J.Bis = QDate(2024, 5, 20);
    ASSERT_TRUE(ablauf_->PeriodeGeaendert(true));
    EXPECT_EQ(a.J.SVTage, 20);
    EXPECT_EQ(a.J.SteuerTage, 20);
    a.J.Von = QDate();
    EXPECT_FALSE(ablauf_->PeriodeGeaendert(false));

    const int z = ablauf_->ZeileAnfuegen();
    a.Lohnzeilen[z].Kennzeichen = 1;
    ablauf_->ZeileMenge(z, 600.0);
    ablauf_->ZeileAkkordstunden(z, 8.0f);
    EXPECT_EQ(a.Lohnzeilen[z].AkkordProzent, 125.0);
    ablauf_->ZeileAkkordstunden(z, 0.0f);
    EXPECT_FALSE(a.Lohnzeilen[z].AkkordProzent.has_value());
}

} // namespace

namespace {

// A selection that closes the parentheses around it would list every month; "Löschen" on such a
// list must not delete runs of another month (a closed one, say) whose postings it never reversed.
TEST_F(AbrechnungsAblaufTest, LoeschenNurImMonatDesFenstersUndSucheAlsEinAusdruck)
{
    for (const char* suche : {"1=1)) OR ((1=1", "1=1) OR (1=1", "Netto > 0 -- )", "Suchname = 'x)' OR (1=1", "(1=1"}) {
        long nr = 0;
        try {
            ablauf_->MonatsAbfrage(QStringLiteral("PersonalNr"), QStringLiteral(" ASC"), QString::fromUtf8(suche));
        } catch (const basis::Fehler& f) {
            nr = f.nummer();
        }
        EXPECT_EQ(nr, 3075) << suche;
    }
    EXPECT_NO_THROW(ablauf_->MonatsAbfrage(QStringLiteral("PersonalNr"), QStringLiteral(" ASC"),
                                           QStringLiteral("(Suchname = 'a)' OR [Brutto Gesamt] > 0) AND Netto >= 0")));

    ablauf_->MonatWaehlen(4);
    const std::int32_t april = gespeicherterLauf(1);
    ablauf_->MonatWaehlen(5);
    const std::int32_t mai = gespeicherterLauf(1);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(ablauf_->Loeschen({mai, april}));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Es können nur Abrechnungen des gewählten Monats gelöscht werden."));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal")), 2);
    EXPECT_TRUE(verbucht(mai));
    EXPECT_EQ(kontoBrutto(1), eur(3000));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto WHERE PersonalNr = 1 AND Monat = 4 AND [Gesamt-Brutto] = 3000")), 1);
    // The runs of the month go, with their postings.
    EXPECT_TRUE(ablauf_->Loeschen({mai}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal")), 1);
    EXPECT_TRUE(kontoBrutto(1).istNull());
}

// A changed run whose posting fails is not left marked posted with the old amounts in the account:
// the run, its cleared mark and the posting commit together.
TEST_F(AbrechnungsAblaufTest, GespeicherteAenderungIstVerbuchtOderAlsUnverbuchtMarkiert)
{
    const std::int32_t lfd = gespeicherterLauf(1);
    ASSERT_TRUE(verbucht(lfd));
    ASSERT_TRUE(ablauf_->Aendern(lfd));
    const int z = ablauf_->ZeileAnfuegen();
    ablauf_->ZeileLohnart(z, 2);
    ablauf_->ZeileMenge(z, 10.0);
    abrechnung::testhaken::nachVerbuchtemLauf = [](int) { throw basis::Fehler(3218, QStringLiteral("gesperrt")); };
    dialoge_.antworte(dialoge::vbOK);
    const bool gespeichert = ablauf_->Speichern();
    abrechnung::testhaken::nachVerbuchtemLauf = nullptr;
    EXPECT_TRUE(gespeichert);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    const Currency brutto = wert(QStringLiteral("SELECT [Brutto Gesamt] FROM Lohnjournal WHERE LfdNr = ?"), {lfd}).value<Currency>();
    EXPECT_EQ(brutto, eur(3150));
    EXPECT_FALSE(verbucht(lfd));
    EXPECT_EQ(kontoBrutto(1), eur(3000));
    // The next posting brings the account up to date.
    EXPECT_TRUE(ablauf_->Verbuchen({lfd}));
    EXPECT_TRUE(verbucht(lfd));
    EXPECT_EQ(kontoBrutto(1), eur(3150));
}

// "Neu" stores the run's row at once. When the program ends before the run is saved or cancelled,
// the row is found at the next opening of a month and removed, so the employee is again one
// "without a run"; a run being edited by a live program, here or on another machine, stays.
TEST_F(AbrechnungsAblaufTest, UngespeicherteNeuanlageWirdBeimNaechstenOeffnenEntfernt)
{
    ASSERT_TRUE(ablauf_->NeueAbrechnung(1));
    const std::int32_t verwaist = ablauf_->lauf().J.LfdNr;
    ASSERT_TRUE(ablauf_->NeueAbrechnung(2));
    const std::int32_t fremd = ablauf_->lauf().J.LfdNr;
    // The program of the first ended (a process that no longer exists); the second is edited on
    // another machine.
    db().Execute(QStringLiteral("UPDATE Einstellungen SET Wert = ? WHERE Einstellung = ?"),
                 dao::Parameter{QSysInfo::machineHostName() + QStringLiteral(":2147483000"), QStringLiteral("AbrechnungNeu:%1").arg(verwaist)});
    db().Execute(QStringLiteral("UPDATE Einstellungen SET Wert = ? WHERE Einstellung = ?"),
                 dao::Parameter{QStringLiteral("anderer-rechner:4711"), QStringLiteral("AbrechnungNeu:%1").arg(fremd)});
    ablauf_.reset();

    ablauf_ = std::make_unique<AbrechnungsAblauf>(m_);
    ablauf_->MonatWaehlen(5);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE LfdNr = ?"), {verwaist}), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE LfdNr = ?"), {fremd}), 1);
    EXPECT_EQ(ablauf_->OhneAbrechnung(), (QList<std::int32_t>{1}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Einstellungen WHERE Einstellung LIKE 'AbrechnungNeu:*'")), 1);

    // Saved and cancelled runs leave no mark behind.
    const std::int32_t neu = gespeicherterLauf(1);
    ASSERT_TRUE(ablauf_->NeueAbrechnung(3));
    ablauf_->Abbrechen();
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Einstellungen WHERE Einstellung LIKE 'AbrechnungNeu:*'")), 1);
    EXPECT_TRUE(verbucht(neu));
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

} // namespace

// A year whose wage-tax rules the program does not hold: no command computes, stores or posts a run
// of it (its wage tax would be 0); each says once which years can be paid. A run stored earlier
// stays untouched and can still be deleted, its posting reversed.
TEST_F(AbrechnungsAblaufTest, JahrOhneLohnsteuerregelnWirdWederBerechnetNochGespeichertNochVerbucht)
{
    const QString meldung = QStringLiteral(
        "Im Programm sind die Lohnsteuertabellen nur\rfür die Jahre 1996 bis 2024 hinterlegt!\r\r"
        "Für die Jahre 2025 und höher werden bei Verfügbarkeit\rbzw. Bekanntgabe durch den Gesetzgeber durch uns\r"
        "Anpassungen vorgenommen, die in einem Update\rverfügbar sein werden.");
    einfuegen("Lohnjournal", {{"PersonalNr", 1}, {"Abrechnungsjahr", 2025}, {"Abrechnungsmonat", 1}, {"Verbucht", false},
                              {"Brutto Gesamt", geld(3000)}, {"Auszahlungsbetrag", geld(2394)}});
    const std::int32_t alt = wert(QStringLiteral("SELECT LfdNr FROM Lohnjournal WHERE Abrechnungsjahr = 2025")).toInt();
    m_.AbrJahr = 2025;
    ablauf_->MonatWaehlen(1);

    struct Fall {
        const char* befehl;
        std::function<bool()> ausfuehren;
    };
    const std::vector<Fall> faelle{
        {"Neu", [&] { return ablauf_->NeueAbrechnung(2); }},
        {"alle Mitarbeiter", [&] { return ablauf_->AbrechnungenErzeugen({1, 2}) != QList<std::int32_t>{0, 0}; }},
        {"Ändern", [&] { return ablauf_->Aendern(alt); }},
        {"Verbuchen", [&] { return ablauf_->Verbuchen({alt}); }},
        {"Neu berechnen und verbuchen", [&] { return ablauf_->NeuBerechnenUndVerbuchen({alt}); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.befehl);
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        EXPECT_FALSE(f.ausfuehren());
        EXPECT_EQ(dialoge_.texte(), QStringList{meldung});
        EXPECT_FALSE(ablauf_->Bearbeitung());
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE Abrechnungsjahr = 2025")), 1);
        EXPECT_EQ(wert(QStringLiteral("SELECT Auszahlungsbetrag FROM Lohnjournal WHERE LfdNr = ?"), {alt}).value<Currency>(), eur(2394));
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnzeilen")), 0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto WHERE Jahr = 2025")), 0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM SVMeldeportal WHERE Jahr = 2025")), 0);
        EXPECT_FALSE(verbucht(alt));
    }

    // Nor does a way around the commands store one.
    dialoge_.leeren();
    a_.NeuAnlegen(2);
    EXPECT_THROW(a_.Speichern(), basis::Fehler);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE Abrechnungsjahr = 2025")), 1);

    // The stored run posted by an earlier version: it can be taken out again.
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = True WHERE LfdNr = ?"), dao::Parameter{alt});
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2025}, {"Monat", 1}, {"Gesamt-Brutto", geld(3000)}});
    EXPECT_TRUE(ablauf_->Loeschen({alt}));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE Abrechnungsjahr = 2025")), 0);
    EXPECT_TRUE(wert(QStringLiteral("SELECT [Gesamt-Brutto] FROM Lohnkonto WHERE Jahr = 2025")).isNull());
}

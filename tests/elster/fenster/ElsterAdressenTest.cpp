// The employees' certificate data in one grid: addresses and municipality keys (kind 1), the
// denomination codes derived from the program's denominations and written into a range of the
// year's pay runs (kind 2).
#include "abrechnung/MandantFixture.h"
#include "data/Aenderungsmelder.h"
#include "elster/fenster/ElsterAdressen.h"
#include "plattform/steuerelemente/Gitter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;
using elster::fenster::mElsterAdressen;

namespace {

// Fixture over a prepared client database. Its helpers read single values back and insert pay
// runs, so the tests can check what the window wrote.
class AdressenFenster : public abrechnungtest::MandantFixture {
protected:
    // Returns the first column of the first row, or a null QVariant when the query yields no row.
    // The read-only snapshot keeps the check itself from writing anything.
    QVariant wert(const QString& sql)
    {
        dao::Recordset rs = db().OpenRecordset(sql, dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
        return rs.Eof() ? QVariant() : rs.Fields(0).Value();
    }
    // Inserts one pay run for the employee and month, always in the same year. The denomination
    // code columns are left unset, which is why months outside a later transfer still read NULL.
    void lauf(int nr, int monat)
    {
        einfuegen("Lohnjournal", {{"PersonalNr", nr}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", monat}});
    }
};

TEST_F(AdressenFenster, AdressenUndGemeindeschluesselImGitter)
{
    mitarbeiter(1, {{"Suchname", u"Adler"_s}, {"Adresse 1", u"Adler, Erika"_s}, {"Adresse 3", u"40210 Düsseldorf"_s}});
    mitarbeiter(2, {{"Suchname", u"Berg"_s}});
    QStringList gemeldet;
    // Collects every table name the change notifier reports, so the test can prove that closing
    // wrote exactly one table.
    QObject::connect(&mandant().melder(), &data::Aenderungsmelder::geaendert,
                     [&gemeldet](const QString& t, const QVariant&, const QObject*) { gemeldet << t; });
    mElsterAdressen w(mandant());
    w.daten(QApplication::font(), 1);
    w.show();
    EXPECT_EQ(w.windowTitle(), u"Adressen bearbeiten"_s);
    // Kind 1 has no transfer into pay runs, so its button is hidden.
    EXPECT_FALSE(w.uebernehmenKnopf()->isVisibleTo(&w));
    auto* g = w.gitter();
    ASSERT_EQ(g->modell()->zeilenAnzahl(), 2);
    const int ags = g->modell()->spalteNachName(u"Amtlicher Gemeindeschlüssel"_s);
    ASSERT_GE(ags, 0);
    EXPECT_EQ(g->modell()->anzeigeText(0, g->modell()->spalteNachName(u"Adresse 1"_s)), u"Adler, Erika"_s);
    // The search name column is locked, unlike the address and key columns edited here.
    EXPECT_TRUE(g->modell()->spalte(g->modell()->spalteNachName(u"Suchname"_s)).gesperrt);
    // The change goes into the model for row 0 (employee 1). The database is checked only after
    // the window has closed.
    ASSERT_TRUE(g->modell()->spalteAendern(0, ags, u"05111000"_s));
    // Esc closes the dialog; the row being edited is written like any row the clerk leaves.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.schliessenKnopf(), &esc);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(wert(u"SELECT [Amtlicher Gemeindeschlüssel] FROM Personal WHERE Nr = 1"_s).toString(), u"05111000"_s);
    // One notice for Personal, none for any other table, and no dialog was needed along the way.
    EXPECT_EQ(gemeldet, QStringList{u"Personal"_s});
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(AdressenFenster, KonfessionskuerzelAbleitenUndInAbrechnungenUebernehmen)
{
    // Konfession 1 (ev), 2 (rk), 0 with a single employee, 3 in Hessen (ak, "Altkatholisch" there is 7).
    struct Fall {
        int nr, konfession, ehegatte;
        const char16_t* familienstand;
        int an, ehe;
    } const faelle[] = {
        {1, 1, 2, u"V", 1, 16},
        {2, 0, 0, u"L", 0, -1},
        {3, 2, 0, u"V", 16, 0},
        {4, 7, 1, u"V", 5, 1},
    };
    // Four employees with a pay run in each of the twelve months gives 48 runs in all.
    for (const Fall& f : faelle) {
        mitarbeiter(f.nr, {{"Konfession", f.konfession}, {"Konfession Ehegatte", f.ehegatte},
                           {"Familienstand", QString::fromUtf16(f.familienstand)}});
        for (int monat = 1; monat <= 12; ++monat)
            lauf(f.nr, monat);
    }
    // Queued before the window is opened, because the Yes/No question comes up while kind 2 loads
    // its data.
    dialoge_.antworte(dialoge::vbJa);
    mElsterAdressen w(mandant());
    w.daten(QApplication::font(), 2);
    w.show();
    EXPECT_EQ(w.windowTitle(), u"Konfessionsbelegung bearbeiten"_s);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nr);
        // Expected codes from the table: employee 1 gets 1 for itself and 16 for the spouse, and
        // the single employee 2 gets 0 and -1.
        EXPECT_EQ(wert(u"SELECT KonfessionskürzelAN FROM Personal WHERE Nr = %1"_s.arg(f.nr)).toInt(), f.an);
        EXPECT_EQ(wert(u"SELECT KonfessionskürzelEhegatte FROM Personal WHERE Nr = %1"_s.arg(f.nr)).toInt(), f.ehe);
    }
    ASSERT_EQ(w.gitter()->modell()->zeilenAnzahl(), 4);

    // Clears the recorded dialogs so the texts below are counted from index 0.
    dialoge_.leeren();
    w.vonMonat()->setValue(7);
    w.bisMonat()->setValue(12);
    // Answers are used in order: Yes for the confirmation, then OK for the result notice.
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    w.uebernehmenKnopf()->click();
    ASSERT_EQ(dialoge_.texte().size(), 2);
    EXPECT_EQ(dialoge_.texte()[0], u"Sollen die Konfessionskürzel aller Mitarbeiter in die Abrechnungen der Monate 7 bis 12 des "
                                   "Jahres 2024 übernommen werden?"_s);
    // Months 7 to 12 are six runs for each of the four employees, so 6 × 4 = 24.
    EXPECT_EQ(dialoge_.texte()[1], u"Die Konfessionskürzel wurden in 24 Abrechnung(en) übernommen."_s);
    EXPECT_EQ(wert(u"SELECT Count(*) FROM Lohnjournal WHERE PersonalNr = 3 AND KonfessionskürzelAN = 16"_s).toInt(), 6);
    // Months 1 to 6 were outside the range and keep the NULL that lauf left.
    EXPECT_EQ(wert(u"SELECT Count(*) FROM Lohnjournal WHERE PersonalNr = 3 AND KonfessionskürzelAN IS NULL"_s).toInt(), 6);
    // The spouse code -1 of the single employee first appears in month 7, so nothing was written
    // before the range.
    EXPECT_EQ(wert(u"SELECT Min(Abrechnungsmonat) FROM Lohnjournal WHERE PersonalNr = 2 AND KonfessionskürzelEhegatte = -1"_s).toInt(), 7);

    // A range that runs backwards changes nothing.
    dialoge_.leeren();
    w.vonMonat()->setValue(9);
    w.bisMonat()->setValue(3);
    // Only an OK is queued, because the backwards range is refused before any confirmation
    // question.
    dialoge_.antworte(dialoge::vbOK);
    w.uebernehmenKnopf()->click();
    EXPECT_EQ(dialoge_.texte().value(0), u"Der erste Monat darf nicht nach dem letzten liegen."_s);
}

} // namespace

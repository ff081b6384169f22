// The month locks and the change of the current month.
#include "TestMandanten.h"
#include "konstanten/JahresKonstanten.h"
#include "frame/Monat.h"
#include "frame/Umgebung.h"
#include "plattform/dao/Dao.h"

namespace {

TEST(Monatsstatus, KaestchenUndZurueck)
{
    // Each letter becomes one month box: J gives {true, false}, S gives {true, true}, and months
    // past the end of the text read like N, {false, true}. Converting back always yields twelve
    // letters, so "JJS" returns as JJS followed by nine N.
    const auto k = frame::MonatsKaestchenAus(QStringLiteral("JJS"));
    EXPECT_EQ(k[0], (frame::MonatsKaestchen{true, false}));
    EXPECT_EQ(k[1], (frame::MonatsKaestchen{true, false}));
    EXPECT_EQ(k[2], (frame::MonatsKaestchen{true, true}));
    EXPECT_EQ(k[3], (frame::MonatsKaestchen{false, true}));
    EXPECT_EQ(frame::MonatsStatusAus(k), QStringLiteral("JJSNNNNNNNNN"));
    // An empty status text produces twelve N boxes, so a year with nothing stored behaves like a
    // year with no month marked.
    EXPECT_EQ(frame::MonatsStatusAus(frame::MonatsKaestchenAus(QString())), QStringLiteral("NNNNNNNNNNNN"));
    // A closed month cannot be released: its box is disabled and gives "J" again.
    auto j = frame::MonatsKaestchenAus(QStringLiteral("J"));
    j[0].gesetzt = false;
    EXPECT_EQ(frame::MonatsStatusAus(j).left(1), QStringLiteral("J"));
    // Auffuellen fixes the length at twelve characters: "JS" gets ten trailing spaces, and a
    // fourteen-character value keeps only its first twelve, dropping "XY".
    EXPECT_EQ(frame::MonatsStatusAuffuellen(QStringLiteral("JS")), QStringLiteral("JS          "));
    EXPECT_EQ(frame::MonatsStatusAuffuellen(QStringLiteral("JJJJJJJJJJJJXY")), QStringLiteral("JJJJJJJJJJJJ"));
    // The key is the fixed prefix plus the four-digit year, so each year keeps its own locks; the
    // last test of this file reads the same key back after saving.
    EXPECT_EQ(frame::MonatsStatusSchluessel(2024), QStringLiteral("AbgeschlosseneMonate2024"));
    // Month 3 of 2024 gives the short month name, a dash and the year; the month change below
    // expects this form in the third status panel.
    EXPECT_EQ(frame::MonatsPanelText(3, 2024), QStringLiteral("Mär - 2024"));
}

class Monatswechsel : public testmandanten::MitMandanten {};

TEST_F(Monatswechsel, SchreibtMandantenzeilePanelUndJahreswerte)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    ASSERT_TRUE(oeffnen(0));
    // The prepared client starts in month 3, which the refused change to the current month relies
    // on.
    ASSERT_EQ(m_.AbrMonat, 3);
    // Zeroed so the test can see whether a refused change still reloads the year constants.
    umgebung_.jahresParameter = 0;

    // Month 0 and the current month both return false, and neither may touch jahresParameter,
    // which the next checks confirm.
    EXPECT_FALSE(frame::MonatWechseln(m_, 0));   // cancelled
    EXPECT_FALSE(frame::MonatWechseln(m_, 3));   // the current month
    EXPECT_EQ(umgebung_.jahresParameter, 0);

    // Month 7 is accepted: the client's month, the third panel and the reloaded constants must all
    // follow it.
    EXPECT_TRUE(frame::MonatWechseln(m_, 7));
    EXPECT_EQ(m_.AbrMonat, 7);
    EXPECT_EQ(umgebung_.panels[2], QStringLiteral("Jul - 2024"));
    // The constants follow the new month.
    EXPECT_EQ(umgebung_.jahresParameter, 1);
    EXPECT_EQ(umgebung_.jahresMonat, 7);

    // Closing and reopening shows that month 7 is kept beyond the open session.
    m_.MandantSchliessen();
    ASSERT_TRUE(oeffnen(0));
    EXPECT_EQ(m_.AbrMonat, 7);
}

// The program's constants take the client's currency: a client kept in euro from 2001 has euro
// constants in 2001, its DM amounts converted.
TEST_F(Monatswechsel, ProgrammkonstantenFolgenDerWaehrungDesMandanten)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    ASSERT_TRUE(oeffnen(0));
    // With EuroDatum at the start of 2001, June 2001 counts as a euro month for this client.
    m_.MandantDB()->Execute(QStringLiteral("UPDATE Mandanten SET EuroDatum = ?"), dao::Parameter{QDate(2001, 1, 1)},
                            dao::dbFailOnError);
    // Requery so the client table that GlobaleRecordsets returns carries the new EuroDatum before
    // the constants are set.
    m_.GlobaleRecordsets(data::Mandant::TabMandanten)->Requery();
    m_.AbrJahr = 2001;
    m_.AbrMonat = 6;
    frame::rahmenUmgebung().JahresParameterSetzen(m_, true);
    // The same month and state, read with a final false argument, give the DM constants to compare
    // against; the euro limit must be the smaller number because DM amounts are converted.
    const konstanten::JahresKonstanten dm = konstanten::JahresParameter(2001, 6, m_.MandantBundesland, false);
    EXPECT_TRUE(konstanten::aktuell().EuroAktiv);
    EXPECT_EQ(konstanten::aktuell().Waehrung, QStringLiteral("EUR"));
    EXPECT_LT(konstanten::aktuell().BemessungsgrenzeRVAV, dm.BemessungsgrenzeRVAV);
    EXPECT_TRUE(m_.EuroAktiv);
}

TEST_F(Monatswechsel, SperrenWerdenFuerDasJahrGespeichert)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    ASSERT_TRUE(oeffnen(0));
    auto k = frame::MonatsKaestchenAus(m_.MonatsStatus);
    // Setting box 1, the second month, turns it into S; saving writes the status both to
    // MonatsStatus and to the year's setting key.
    k[1].gesetzt = true;
    frame::MonatsSperrenSpeichern(m_, k);
    EXPECT_EQ(m_.MonatsStatus, QStringLiteral("NSNNNNNNNNNN"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("AbgeschlosseneMonate2024")), QStringLiteral("NSNNNNNNNNNN"));
}

} // namespace

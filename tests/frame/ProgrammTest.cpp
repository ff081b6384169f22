// The per-user settings of the frame: what start-up reads and what the end writes back.
#include "frame/Programm.h"
#include "plattform/registry/Registry.h"
#include "testhilfe/TestUmgebung.h"

namespace {

using frame::AbschnittFenster;

// Reads one value of the window section and returns "<fehlt>" when the name is absent, so a
// missing entry can be told apart from an empty one.
QString lies(const QString& name) { return registry::GetSetting(registry::App, AbschnittFenster, name, QStringLiteral("<fehlt>")); }
// Writes one value into the same section that EinstellungenLesen reads and EinstellungenSchreiben
// writes.
void setze(const QString& name, const QString& wert) { registry::SaveSetting(registry::App, AbschnittFenster, name, wert); }

class ProgrammEinstellungen : public testhilfe::TestMitDialogen {};

TEST_F(ProgrammEinstellungen, ErsterStartNimmtDieVorgaben)
{
    frame::Programm p;
    // Set to false first, to show that reading on a first start overwrites the field with its
    // default of true.
    p.opt.VariableSchriften = false;
    frame::EinstellungenLesen(p);
    // With nothing stored every field takes its default: KindFensterStatus -1, most flags on,
    // Tahoma 10, window state 0 and no rectangle values.
    EXPECT_EQ(p.opt.KindFensterStatus, -1);
    EXPECT_TRUE(p.opt.VariableSchriften);
    EXPECT_TRUE(p.opt.VorschauSofortAnzeige);
    EXPECT_TRUE(p.opt.Statuszeile);
    EXPECT_TRUE(p.opt.Funktionsleiste);
    EXPECT_FALSE(p.opt.FeldbeschriftunginKlein);
    EXPECT_FALSE(p.opt.SEPAstattDTAVerwenden);
    EXPECT_EQ(p.ProgrammSchrift.name, QStringLiteral("Tahoma"));
    EXPECT_EQ(p.ProgrammSchrift.groesse, 10);
    EXPECT_EQ(p.fenster.zustand, 0);
    EXPECT_FALSE(p.fenster.oben.has_value());
    // Without the SEPA flag the bank program is the DTA one; the next test shows the SEPA name
    // once the flag reads as set.
    EXPECT_EQ(p.BankProgrammName, QStringLiteral("ZQ-DTA für Windows"));
    EXPECT_EQ(frame::AktivenMandantenLesen(), 0);
}

TEST_F(ProgrammEinstellungen, SchriftgroesseAusserhalbVierBisDreissigWirdZehn)
{
    const struct {
        const char* text;
        double groesse;
    } faelle[] = {{"3", 10}, {"4", 4}, {"30", 30}, {"31", 10}, {"", 10}, {"groß", 10}, {"12", 12}};
    for (const auto& f : faelle)
        EXPECT_EQ(frame::SchriftgroesseAusText(QString::fromUtf8(f.text)), f.groesse) << f.text;
}

TEST_F(ProgrammEinstellungen, FlagsUndRechteckWerdenGelesen)
{
    setze(QStringLiteral("State"), QStringLiteral("0"));
    // The rectangle values each test one reading rule: a leading number before letters ("120abc"
    // gives 120), text without a leading number, and an empty value.
    setze(QStringLiteral("Top"), QStringLiteral("120abc"));
    setze(QStringLiteral("Left"), QStringLiteral("x"));
    setze(QStringLiteral("Height"), QString());
    setze(QStringLiteral("Child State"), QStringLiteral("0"));
    setze(QStringLiteral("VariableSchriften"), QStringLiteral("False"));
    // For the flags, "-1" and "True" read as set, "False" as clear, and text like "vielleicht"
    // leaves the flag clear.
    setze(QStringLiteral("ZQSEPAstattZQDTAVerwenden"), QStringLiteral("-1"));
    setze(QStringLiteral("LöschsperreStammdaten"), QStringLiteral("True"));
    setze(QStringLiteral("VorschauSofortAnzeige"), QStringLiteral("vielleicht"));
    // An active client that is no number reads as 0.
    setze(QStringLiteral("Aktiver Mandant"), QStringLiteral("abc"));
    frame::Programm p;
    frame::EinstellungenLesen(p);
    EXPECT_EQ(p.fenster.oben, 120);
    EXPECT_EQ(p.fenster.links, 0);           // no number at the start
    EXPECT_FALSE(p.fenster.hoehe.has_value()); // empty counts as missing
    EXPECT_EQ(p.opt.KindFensterStatus, 0);
    EXPECT_FALSE(p.opt.VariableSchriften);
    EXPECT_TRUE(p.opt.SEPAstattDTAVerwenden);
    EXPECT_TRUE(p.opt.LoeschsperreStammdaten);
    EXPECT_FALSE(p.opt.VorschauSofortAnzeige);  // unreadable text leaves the flag off
    EXPECT_EQ(p.BankProgrammName, QStringLiteral("ZQ-SEPA für Windows"));
    EXPECT_EQ(frame::AktivenMandantenLesen(), 0);

    // Reading again with state 2 leaves the rectangle unset, so the Top of 120 from the previous
    // read does not survive in p.
    setze(QStringLiteral("State"), QStringLiteral("2"));
    frame::EinstellungenLesen(p);
    EXPECT_EQ(p.fenster.zustand, 2);
    EXPECT_FALSE(p.fenster.oben.has_value());   // the rectangle is read only in the normal state
}

TEST_F(ProgrammEinstellungen, EndeSchreibtAllesAusserDemDatenlaufwerk)
{
    frame::Programm p;
    // State 0 with Top 900 and Width 9600 among the rectangle values; state 0 is the only one for
    // which the rectangle is written.
    p.fenster = {0, 900, 1200, 7200, 9600};
    p.opt.KindFensterStatus = 0;
    p.opt.Funktionsleiste = false;
    p.opt.TabellenOhneZebramuster = true;
    p.ProgrammSchrift.name = QStringLiteral("Arial");
    p.ProgrammSchrift.groesse = 12;
    frame::EinstellungenSchreiben(p, 7);
    const QStringList namen = registry::Schluessel(registry::App, AbschnittFenster);
    // Exactly 23 names are written, and Datenlaufwerk is not among them, so ending the program
    // keeps whatever data folder was saved.
    EXPECT_EQ(namen.size(), 23) << namen.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(namen.contains(QStringLiteral("Datenlaufwerk")));
    EXPECT_EQ(lies(QStringLiteral("State")), QStringLiteral("0"));
    EXPECT_EQ(lies(QStringLiteral("Top")), QStringLiteral("900"));
    EXPECT_EQ(lies(QStringLiteral("Width")), QStringLiteral("9600"));
    EXPECT_EQ(lies(QStringLiteral("Child State")), QStringLiteral("0"));
    EXPECT_EQ(lies(QStringLiteral("Funktionsleiste")), QStringLiteral("False"));
    EXPECT_EQ(lies(QStringLiteral("TabellenOhneZebramuster")), QStringLiteral("True"));
    EXPECT_EQ(lies(QStringLiteral("Schriftpoint")), QStringLiteral("12"));
    // The second argument of EinstellungenSchreiben is stored as the active client.
    EXPECT_EQ(lies(QStringLiteral("Aktiver Mandant")), QStringLiteral("7"));

    // Maximised: only the state, the normal rectangle stays as it was.
    p.fenster = {2, 1, 2, 3, 4};
    // With state 2 only State changes; Top keeps the 900 from the first write.
    frame::EinstellungenSchreiben(p, 7);
    EXPECT_EQ(lies(QStringLiteral("State")), QStringLiteral("2"));
    EXPECT_EQ(lies(QStringLiteral("Top")), QStringLiteral("900"));

    // A fresh Programm reads back what was written, including state 2 and active client 7.
    frame::Programm q;
    frame::EinstellungenLesen(q);
    EXPECT_EQ(q.opt.KindFensterStatus, 0);
    EXPECT_FALSE(q.opt.Funktionsleiste);
    EXPECT_TRUE(q.opt.TabellenOhneZebramuster);
    EXPECT_EQ(q.ProgrammSchrift.name, QStringLiteral("Arial"));
    EXPECT_EQ(q.fenster.zustand, 2);
    EXPECT_EQ(frame::AktivenMandantenLesen(), 7);
}

} // namespace

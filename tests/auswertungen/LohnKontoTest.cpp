// The payroll account as the window shows it, read from a small fixture client: an employee with a
// carried-forward row and some months, an employee without rows, the firm over two employees (one
// no longer in Personal), the column groups and the hiding of empty columns; the writing of the
// carried-forward cells; the registry values per employee and firm account.
#include "abrechnung/MandantFixture.h"
#include "auswertungen/LohnKonto.h"
#include "frame/Listendefinition.h"
#include "plattform/registry/Registry.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using abrechnungtest::geld;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u"\n"_s).toStdString() << ']'; }

namespace {

using namespace auswertungen;

class LohnKontoTest : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        mitarbeiter(1, {{"Suchname", u"Müller, Jürgen"_s}});
        mitarbeiter(2, {{"Suchname", u"Ohne Konto"_s}});
        konto(1, 2024, 0, {{"Lohnsteuer", geld(100.5)}, {"Gesamt-Brutto", geld(1000)}});
        konto(1, 2024, 3,
              {{"Lohnsteuer", geld(200)},
               {"Gesamt-Brutto", geld(2500.25)},
               {"Auszahlung", geld(1800)},
               {"SV-Tage", 30},
               {"Urlaubstage", 1.5},
               {"Kirchensteuer", geld(0)}});
        konto(1, 2024, 4, {{"KV AGAnteil", geld(-5)}, {"Gesamt-Brutto", geld(1234567.5)}});
        konto(1, 2023, 1, {{"Lohnsteuer", geld(999)}});
        // An employee since removed from Personal (a client file without the relation, as older
        // versions left some): the firm account still counts his rows.
        db().Relations().Delete(u"PersonalLohnkonto"_s);
        konto(7, 2024, 0, {{"Gesamt-Brutto", geld(500)}});
        konto(7, 2024, 3, {{"Lohnsteuer", geld(50)}, {"Auszahlung", geld(0.5)}});
    }

    void konto(int nr, int jahr, int monat, abrechnungtest::Werte werte)
    {
        werte.insert(werte.begin(), {{"PersonalNr", nr}, {"Jahr", jahr}, {"Monat", monat}});
        einfuegen("Lohnkonto", werte);
    }

    LohnKontoTabelle tabelle(long nr, int jahr, int gruppe, bool leer)
    {
        LohnKontoTabelle t;
        LohnKontoWerteErmitteln(db(), nr, jahr, gruppe, leer, t);
        return t;
    }

    // The grid as text: the captions of the visible columns, then one line per row.
    static QStringList raster(const LohnKontoTabelle& t)
    {
        QStringList kopf{u"Monat"_s};
        for (int c : t.sichtbareSpalten())
            kopf << t.spalten[static_cast<std::size_t>(c)].name;
        QStringList r{kopf.join(u'|')};
        for (int z = 0; z < LohnKontoZeilen; ++z) {
            QStringList zeile{LohnKontoTabelle::zeilenTitel(z)};
            for (int c : t.sichtbareSpalten())
                zeile << t.text(z, c);
            r << zeile.join(u'|');
        }
        return r;
    }
};

TEST_F(LohnKontoTest, RasterDerKonten)
{
    struct Fall {
        const char* name;
        long nr;
        int gruppe;
        bool leer;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {"ohne Zeilen, leere Spalten ausgeblendet", 2, GruppeAlle, true,
         {u"Monat"_s, u"Vortrag"_s, u"Jan"_s, u"Feb"_s, u"Mär"_s, u"Apr"_s, u"Mai"_s, u"Jun"_s, u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Okt"_s,
          u"Nov"_s, u"Dez"_s, u"Jahres-Summen"_s}},
        {"einige Monate und Vortrag, AN eingeschränkt", 1, GruppeNurANEingeschraenkt, true,
         {u"Monat|Lohnsteuer|Gesamt-Brutto|Auszahlung"_s, u"Vortrag|100,50|1.000,00| "_s, u"Jan|||"_s, u"Feb|||"_s,
          u"Mär|200,00|2.500,25|1.800,00"_s, u"Apr| |1.234.567,50| "_s, u"Mai|||"_s, u"Jun|||"_s, u"Jul|||"_s, u"Aug|||"_s,
          u"Sep|||"_s, u"Okt|||"_s, u"Nov|||"_s, u"Dez|||"_s, u"Jahres-Summen|300,50|1.238.067,75|1.800,00"_s}},
        {"Nur AG: die negative Spalte bleibt", 1, GruppeNurAG, true,
         {u"Monat|KV AGAnteil|Auszahlung|SV-Tage"_s, u"Vortrag| | | "_s, u"Jan|||"_s, u"Feb|||"_s, u"Mär| |1.800,00|30"_s,
          u"Apr|-5,00| | "_s, u"Mai|||"_s, u"Jun|||"_s, u"Jul|||"_s, u"Aug|||"_s, u"Sep|||"_s, u"Okt|||"_s, u"Nov|||"_s, u"Dez|||"_s,
          u"Jahres-Summen|-5,00|1.800,00|30"_s}},
        {"Nur AN alle", 1, GruppeNurANAlle, true,
         {u"Monat|Lohnsteuer|Urlaubstage|Gesamt-Brutto|Auszahlung"_s, u"Vortrag|100,50| |1.000,00| "_s, u"Jan||||"_s, u"Feb||||"_s,
          u"Mär|200,00|1,50|2.500,25|1.800,00"_s, u"Apr| | |1.234.567,50| "_s, u"Mai||||"_s, u"Jun||||"_s, u"Jul||||"_s, u"Aug||||"_s,
          u"Sep||||"_s, u"Okt||||"_s, u"Nov||||"_s, u"Dez||||"_s, u"Jahres-Summen|300,50|1,50|1.238.067,75|1.800,00"_s}},
        {"Firma über zwei Mitarbeiter", -1, GruppeNurANEingeschraenkt, true,
         {u"Monat|Lohnsteuer|Gesamt-Brutto|Auszahlung"_s, u"Vortrag|100,50|1.500,00| "_s, u"Jan| | | "_s, u"Feb| | | "_s,
          u"Mär|250,00|2.500,25|1.800,50"_s, u"Apr| |1.234.567,50| "_s, u"Mai| | | "_s, u"Jun| | | "_s, u"Jul| | | "_s, u"Aug| | | "_s,
          u"Sep| | | "_s, u"Okt| | | "_s, u"Nov| | | "_s, u"Dez| | | "_s, u"Jahres-Summen|350,50|1.238.567,75|1.800,50"_s}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(raster(tabelle(f.nr, 2024, f.gruppe, f.leer)), f.erwartet);
    }
}

TEST_F(LohnKontoTest, SpaltenUndGruppen)
{
    const LohnKontoTabelle alle = tabelle(1, 2024, GruppeAlle, false);
    // Every value field after Monat, in table order, with its format by type.
    ASSERT_GE(alle.spaltenAnzahl(), 60);
    EXPECT_EQ(alle.spalten[0].name, u"Lohnsteuer"_s);
    EXPECT_EQ(alle.sichtbareSpalten().size(), alle.spalten.size());
    EXPECT_EQ(alle.spalten[static_cast<std::size_t>(alle.spalteVon(u"sv-tage"_s))].format, LohnKontoFormatGanzzahl);
    EXPECT_EQ(alle.spalten[static_cast<std::size_t>(alle.spalteVon(u"Urlaubstage"_s))].format, LohnKontoFormatBetrag);
    // The column of an employee without rows shows blanks in every month and a blank sum.
    EXPECT_EQ(tabelle(2, 2024, GruppeAlle, false).text(LohnKontoSummenZeile, 0), u" "_s);

    // "Auszahlung" and "Netto Bezüge" belong to all three named groups; other fields only to "Alle".
    for (int g : {GruppeNurANAlle, GruppeNurANEingeschraenkt, GruppeNurAG}) {
        const LohnKontoTabelle t = tabelle(1, 2024, g, false);
        for (const char* name : {"Auszahlung", "Netto Bezüge"})
            EXPECT_TRUE(t.spalten[static_cast<std::size_t>(t.spalteVon(QString::fromUtf8(name)))].sichtbar) << g << name;
        EXPECT_FALSE(t.spalten[static_cast<std::size_t>(t.spalteVon(u"LSt-Brutto"_s))].sichtbar) << g;
    }
    EXPECT_EQ(LohnKontoGruppenNamen(GruppeNurANEingeschraenkt).size(), 12);
    EXPECT_EQ(LohnKontoGruppenNamen(GruppeNurANAlle).size(), 25);
    EXPECT_EQ(LohnKontoGruppenNamen(GruppeNurAG).size(), 39);
    EXPECT_TRUE(LohnKontoAnzeigeSpalten(GruppeAlle).isEmpty());
    EXPECT_TRUE(LohnKontoAnzeigeSpalten(GruppeNurAG).startsWith(u"VWL AGAnteil;KV AGAnteil;"_s));

    // Hiding among the "Nur AG" columns only; without hiding every "Nur AG" column is back.
    const LohnKontoTabelle ag = tabelle(1, 2024, GruppeNurAG, false);
    EXPECT_EQ(ag.sichtbareSpalten().size(), 39u);
    // A column whose values are all 0 is hidden also in the firm account.
    const LohnKontoTabelle firma = tabelle(-1, 2024, GruppeAlle, true);
    EXPECT_FALSE(firma.spalten[static_cast<std::size_t>(firma.spalteVon(u"Kirchensteuer"_s))].sichtbar);
    EXPECT_EQ(firma.text(1, firma.spalteVon(u"Lohnsteuer"_s)), u" "_s);
}

TEST_F(LohnKontoTest, VortragZellenWerdenEinzelnGeschrieben)
{
    const auto lesen = [this](const char* feld) {
        dao::Recordset rs = db().OpenRecordset(u"SELECT [%1] AS w FROM Lohnkonto WHERE PersonalNr = 2 AND Jahr = 2022 AND Monat = 0"_s
                                                   .arg(QString::fromUtf8(feld)));
        return rs.Eof() ? u"<keine Zeile>"_s : rs[u"w"_s].istNull() ? u"<Null>"_s : rs[u"w"_s].alsText();
    };
    EXPECT_EQ(LohnKontoVortragSchreiben(m_, 2, 2022, u"Lohnsteuer"_s, u"abc"_s).ergebnis, VortragErgebnis::NichtGeschrieben);
    EXPECT_EQ(lesen("Lohnsteuer"), u"<keine Zeile>"_s);
    struct Fall {
        const char* feld;
        const char* text;
        VortragErgebnis ergebnis;
        const char* gespeichert;
    };
    const Fall faelle[] = {
        {"Lohnsteuer", "1.234,56", VortragErgebnis::Geschrieben, "1234.56"},   // creates the row
        {"Kirchensteuer", "12,5", VortragErgebnis::Geschrieben, "12.5"},      // updates the same row
        {"Urlaubstage", "2,5", VortragErgebnis::Geschrieben, "2.5"},
        {"SV-Tage", "30", VortragErgebnis::Geschrieben, "30"},
        {"SV-Tage", "40000", VortragErgebnis::NichtGeschrieben, "30"},         // no 16-bit number
        {"Lohnsteuer", "zwölf", VortragErgebnis::NichtGeschrieben, "1234.56"},
        {"Kirchensteuer", "   ", VortragErgebnis::Geschrieben, "<Null>"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.feld) + " " + f.text);
        EXPECT_EQ(LohnKontoVortragSchreiben(m_, 2, 2022, QString::fromUtf8(f.feld), QString::fromUtf8(f.text)).ergebnis, f.ergebnis);
        EXPECT_EQ(lesen(f.feld), QString::fromUtf8(f.gespeichert));
    }
    EXPECT_EQ(db().OpenRecordset(u"SELECT COUNT(*) AS n FROM Lohnkonto WHERE PersonalNr = 2"_s)[u"n"_s].alsLong(), 1);
}

TEST_F(LohnKontoTest, FehlgeschlagenesSchreibenWirdGemeldet)
{
    db().Execute(u"CREATE TRIGGER gesperrt BEFORE UPDATE ON Lohnkonto BEGIN SELECT RAISE(ABORT, 'Zeile gesperrt'); END"_s);
    const VortragSchreibung s = LohnKontoVortragSchreiben(m_, 1, 2024, u"Lohnsteuer"_s, u"5"_s);
    EXPECT_EQ(s.ergebnis, VortragErgebnis::Fehler);
    EXPECT_TRUE(LohnKontoSpeicherFehlerText(s).startsWith(u"Fehler beim Speichern der Daten!\rNr: "_s));
    EXPECT_TRUE(s.fehlerText.contains(u"Zeile gesperrt"_s)) << s.fehlerText.toStdString();
    // The shared recordset is usable again and the row keeps its value.
    EXPECT_EQ(db().OpenRecordset(u"SELECT Lohnsteuer FROM Lohnkonto WHERE PersonalNr = 1 AND Jahr = 2024 AND Monat = 0"_s)[u"Lohnsteuer"_s].alsText(),
              u"100.5"_s);
    EXPECT_EQ(LohnKontoVortragSchreiben(m_, 3, 2024, u"Lohnsteuer"_s, u"5"_s).ergebnis, VortragErgebnis::Geschrieben);
}

// The employee list takes from a stored list definition only names that are fields of Personal.
TEST_F(LohnKontoTest, PersonalSpaltenNurAusDerTabelle)
{
    frame::ListenZustand(m_, true);
    frame::ListenDefinition* d = frame::ListenDefinitionVon(1);
    ASSERT_NE(d, nullptr);
    d->Spalten = QStringList{u"Suchname"_s, u"Nr FROM Personal; DELETE FROM Lohnkonto; --"_s, u"Unbekannt"_s, u"Sozialversicherungs-Nr"_s,
                             u"Nr] FROM x --"_s};
    const QString spalten = LohnKontoPersonalSpalten(db());
    EXPECT_EQ(spalten, u"[Suchname], [Sozialversicherungs-Nr], Nr"_s);
    EXPECT_NO_THROW(db().OpenRecordset(u"SELECT "_s + spalten + u" FROM Personal ORDER BY Nr"_s));
}

TEST_F(LohnKontoTest, EinstellungenJeEinzelUndFirma)
{
    EXPECT_EQ(LohnKontoEinstellungLesen(true).gruppe, 0);
    EXPECT_FALSE(LohnKontoEinstellungLesen(true).leerAusblenden);
    LohnKontoEinstellungSchreiben(false, GruppeNurAG, true);
    EXPECT_EQ(LohnKontoEinstellungLesen(false).gruppe, GruppeNurAG);
    EXPECT_TRUE(LohnKontoEinstellungLesen(false).leerAusblenden);
    EXPECT_EQ(LohnKontoEinstellungLesen(true).gruppe, 0);
    EXPECT_EQ(registry::GetSetting(registry::App, u"Window State"_s, u"LohnkontoFirmen"_s), u"3"_s);
    EXPECT_EQ(registry::GetSetting(registry::App, u"Window State"_s, u"LohnkontoSpaltenFirmen"_s), u"1"_s);
    registry::SaveSetting(registry::App, u"Window State"_s, u"LohnkontoEinzel"_s, u"7"_s);
    EXPECT_FALSE(LohnKontoEinstellungLesen(true).gruppe.has_value());
}

} // namespace

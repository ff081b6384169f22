// The stored certificate document as report variables: what each variable shows, what the
// payroll year changes, and that nothing of one certificate survives into the next.
#include "druck/ReportDrucken.h"
#include "druck/XmlMeldung.h"

#include "plattform/basis/Currency.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Nbsp6(6, QChar(0xA0));

// A certificate document as the certificate window stores it; `ersetzen` replaces texts for one case.
QString dokument(const std::vector<std::pair<QString, QString>>& ersetzen = {})
{
    // Ends the start day and month as "0102" and "3011"; the full-document test reads them with
    // the year 2023 as 01.02.2023 and 30.11.2023, and the entities &amp; and &lt; come out as "&"
    // and "<".
    QString d = uR"(<?xml version="1.0" encoding="UTF-8"?>
<Lohnsteuerbescheinigung version="1">
 <Allgemein><Dauer jahr="2023"><Anfang>0102</Anfang><Ende>3011</Ende></Dauer>
  <AnzahlU>2</AnzahlU><Grossbuchstaben>S</Grossbuchstaben><ETIN>MSTRJRG80C15</ETIN></Allgemein>
 <Arbeitnehmer><IdNr>12345678903</IdNr>
  <Familienname><Name>Schäfer &amp; Sohn</Name><Vorname>Jörg</Vorname></Familienname>
  <Geburtsdatum>19800315</Geburtsdatum><AGS>04011000</AGS>
  <Adresse><Str>Lindenstraße</Str><Hausnummer>12</Hausnummer><HNrZusatz>a</HNrZusatz><PLZ>28203</PLZ><Ort>Bremen</Ort></Adresse>
 </Arbeitnehmer>
 <Arbeitgeber><ArbGName>Korn &amp; Söhne &lt;GmbH&gt;</ArbGName>
  <Adresse><Str>Mühlenweg</Str><Hausnummer>3</Hausnummer><PLZ>28195</PLZ><Ort>Bremen</Ort></Adresse>
  <ArbGFAName>Bremen-Mitte</ArbGFAName><ArbGFANr>2457</ArbGFANr></Arbeitgeber>
 <Besteuerungsmerkmale>
  <ELStAM gueltig_ab="2023-02-01"><Steuerklasse faktor="0.950">4</Steuerklasse>
   <Kirchensteuerabzug konfession="ev" ehegkonfession="rk"/><Kinder>1.5</Kinder>
   <Steuerfreibetrag jahr="1200" monat="100"/></ELStAM>
  <ELStAM gueltig_ab="2023-07-01"><Steuerklasse>1</Steuerklasse><Kirchensteuerabzug konfession="--"/></ELStAM>
 </Besteuerungsmerkmale>
 <Besteuerung><BruttoArbLohn lstTab="A">35123.45</BruttoArbLohn><LSteuer>4321.09</LSteuer><Soli>0</Soli>
  <ArbnKiSteuer>388.89</ArbnKiSteuer><ArbgAnteilRenVers>3266.48</ArbgAnteilRenVers><ArbnAnteilRenVers>3266.48</ArbnAnteilRenVers>
  <StFreiGePflegeVers>12.5</StFreiGePflegeVers><Wert name="Kammer">24.00</Wert></Besteuerung>
</Lohnsteuerbescheinigung>)"_s;
    // Replacements run in the given order on every occurrence, so a later pair sees the text the
    // earlier ones left; a pair whose old text is the whole document empties it.
    for (const auto& [alt, neu] : ersetzen)
        d.replace(alt, neu);
    return d;
}

// Both members are initialised in declaration order: v must come before basis, because
// XmlMeldungSlotsAnlegen appends the slots to v and returns the index they are counted from.
struct Werte {
    // One entry stands in for the variables a report has before the certificate slots, so basis is
    // not taken to be zero.
    std::vector<druck::DruckVariable> v{1};
    std::size_t basis = druck::XmlMeldungSlotsAnlegen(v);

    // Every call fills the same vector at the same basis, so a second reading shows whatever the
    // slots kept from the first.
    void lesen(const QString& dok, int jahr) { druck::XmlMeldungAuswerten(dok, jahr, v, basis); }
    // Looks only at the slots basis+1 to basis+XmlMeldungSlots and returns nullptr for a name not
    // among them, which tells a variable the year does not have apart from an empty one.
    const druck::DruckVariable* finde(const QString& name) const
    {
        for (std::size_t k = 1; k <= druck::XmlMeldungSlots; ++k)
            if (v[basis + k].Name == name)
                return &v[basis + k];
        return nullptr;
    }
    // The value as the report gets it (dates as day numbers, 1e100 for none).
    QString operator[](const QString& name) const
    {
        const druck::DruckVariable* e = finde(name);
        // "<fehlt>" marks a missing variable, so it can never equal an empty value.
        return e ? druck::WertText(e->Wert, e->Typ) : u"<fehlt>"_s;
    }
};

// Dates are compared as WertText makes them for the OLE date type; KeinDatum is the same call on
// an empty QVariant, so no expectation depends on how "no date" is spelled.
QString tag(const QDate& d) { return druck::WertText(d, druck::LL_DATE_OLE); }
const QString KeinDatum = druck::WertText(QVariant(), druck::LL_DATE_OLE);

TEST(XmlMeldung, EinVollstaendigesDokument)
{
    Werte w;
    // The year passed matches the document's jahr attribute, so every variable of 2023 is present.
    w.lesen(dokument(), 2023);
    const std::vector<std::pair<QString, QString>> erwartet = {
        {u"LStB.BeschäftigtVon"_s, tag(QDate(2023, 2, 1))},
        {u"LStB.BeschäftigtBis"_s, tag(QDate(2023, 11, 30))},
        {u"LStB.AnzahlU"_s, u"2"_s},
        {u"LStB.Grossbuchstaben"_s, u"S"_s},
        {u"LStB.Tabelle"_s, u"A"_s},
        {u"LStB.eTIN"_s, u"MSTRJRG80C15"_s},
        {u"LStB.AGS"_s, u"04011000"_s},
        {u"LStB.Geburtsdatum"_s, tag(QDate(1980, 3, 15))},
        {u"LStB.Finanzamt"_s, u"Bremen-Mitte"_s},
        {u"LStB.FinanzamtNr"_s, u"2457"_s},
        // Character references are decoded in every text, the employee's name too.
        {u"LStB.Name"_s, u"Schäfer & Sohn"_s},
        {u"LStB.Vorname"_s, u"Jörg"_s},
        {u"LStB.AGAdresse"_s, u"Korn & Söhne <GmbH>\r\nMühlenweg 3\r\n28195 Bremen"_s},
        {u"LStB.ANAdresse"_s, u"Lindenstraße 12a\r\n28203 Bremen"_s},
        {u"LStB.Wert01"_s, u"35123,45"_s},
        {u"LStB.Wert02"_s, u"4321,09"_s},
        {u"LStB.Wert03"_s, u"0"_s},
        {u"LStB.Wert05"_s, QString()},
        {u"LStB.Wert14"_s, u"3266,48"_s},
        {u"LStB.Wert22"_s, u"12,5"_s},
        {u"LStB.Kammerbeitrag"_s, u"24"_s},
        {u"LStB.BesondereLohnsteuerbescheinigung"_s, QString()},
        {u"LStB.Lohnsteuerabzugsmerkmal.Wert01"_s,
         u"Lohnsteuerabzugsmerkmale ab: 01.02.2023\r\n"_s + Nbsp6 + u"Steuerklasse: 4"_s + Nbsp6 + u"Faktor: 0.950\r\n"_s + Nbsp6
             + u"Konfession AN / Ehegatte: ev / rk\r\n"_s + Nbsp6 + u"Kinderfreibetrag: 1.5\r\n"_s + Nbsp6 + u"Steuerfreibetrag: 1.200"_s},
        // An ELStAM entry has no end: the later one changes nothing in the earlier.
        {u"LStB.Lohnsteuerabzugsmerkmal.Wert02"_s, u"Lohnsteuerabzugsmerkmale ab: 01.07.2023\r\n"_s + Nbsp6 + u"Steuerklasse: 1\r\n"_s + Nbsp6
                                                        + u"Konfession AN / Ehegatte: -- /  "_s + QString(2, QChar(0xA0))},
        {u"LStB.Lohnsteuerabzugsmerkmal.Wert03"_s, QString()},
        {u"LStB.IdNr"_s, u"12345678903"_s},
    };
    // The variable name goes into the failure message, because one wrong entry would otherwise be
    // hard to find among two dozen.
    for (const auto& [name, wert] : erwartet)
        EXPECT_EQ(w[name], wert) << name.toStdString();
    // Pins the slot layout: IdNr is the last slot and the vector ends at 126 entries, so adding,
    // dropping or reordering slots shows up here.
    EXPECT_EQ(w.v.back().Name, u"LStB.IdNr"_s);
    EXPECT_EQ(w.v.size(), 126u);
}

// Whatever a record lacks shows empty, never the previous record's value.
TEST(XmlMeldung, NichtsBleibtVomVorigenDatensatz)
{
    struct Fall {
        const char* was;
        std::vector<std::pair<QString, QString>> ersetzen;
        QString name;
        QString erwartet;
    };
    // Replacing dokument() itself with an empty string matches the whole text and leaves an empty
    // document; "3102" is a 31 February and must give no date, and "198005" is too short to be a
    // birth date.
    const std::vector<Fall> faelle = {
        {"leeres Dokument", {{dokument(), QString()}}, u"LStB.Name"_s, QString()},
        {"kein Dokument: keine Beschäftigungsdaten", {{dokument(), QString()}}, u"LStB.BeschäftigtVon"_s, KeinDatum},
        {"kein Dokument: keine Adresse", {{dokument(), QString()}}, u"LStB.ANAdresse"_s, QString()},
        {"kein Dokument: kein Arbeitgeber", {{dokument(), QString()}}, u"LStB.AGAdresse"_s, QString()},
        {"fehlender Anfang gibt kein Datum", {{u"<Anfang>0102</Anfang>"_s, QString()}}, u"LStB.BeschäftigtVon"_s, KeinDatum},
        {"unmöglicher Anfang gibt kein Datum", {{u"<Anfang>0102</Anfang>"_s, u"<Anfang>3102</Anfang>"_s}}, u"LStB.BeschäftigtVon"_s, KeinDatum},
        {"Jahr fehlt", {{u" jahr=\"2023\""_s, QString()}}, u"LStB.BeschäftigtBis"_s, KeinDatum},
        {"Geburtsdatum zu kurz", {{u"19800315"_s, u"198005"_s}}, u"LStB.Geburtsdatum"_s, KeinDatum},
        {"Geburtsdatum 17.05.1980", {{u"19800315"_s, u"19800517"_s}}, u"LStB.Geburtsdatum"_s, tag(QDate(1980, 5, 17))},
        {"Lohnsteuer fehlt", {{u"<LSteuer>4321.09</LSteuer>"_s, QString()}}, u"LStB.Wert02"_s, QString()},
        {"Lohnsteuer ist keine Zahl", {{u"4321.09"_s, u"4.321,09"_s}}, u"LStB.Wert02"_s, QString()},
        {"IdNr fehlt", {{u"<IdNr>12345678903</IdNr>"_s, QString()}}, u"LStB.IdNr"_s, QString()},
        {"nicht wohlgeformt", {{u"</Lohnsteuerbescheinigung>"_s, QString()}}, u"LStB.IdNr"_s, QString()},
        {"Dokumenttyp mit eigener Entität", {{u"<Lohnsteuerbescheinigung version=\"1\">"_s,
                                              u"<!DOCTYPE L [<!ENTITY x \"Fremd\">]><Lohnsteuerbescheinigung>"_s},
                                             {u"<Vorname>Jörg</Vorname>"_s, u"<Vorname>&x;</Vorname>"_s}},
         u"LStB.Vorname"_s, QString()},
        // The stored text is already decoded: a declared single-byte encoding must not garble it.
        {"Kodierungsangabe ISO-8859-15", {{u"encoding=\"UTF-8\""_s, u"encoding=\"ISO-8859-15\""_s}}, u"LStB.Vorname"_s, u"Jörg"_s},
        {"Besondere Bescheinigung", {{u"version=\"1\""_s, u"version=\"1\" art=\"BESLSTB\""_s}}, u"LStB.BesondereLohnsteuerbescheinigung"_s,
         u"Besondere Lohnsteuerbescheinigung"_s},
        {"Auslandsadresse", {{u"<PLZ>28203</PLZ><Ort>Bremen</Ort>"_s, u"<AuslandsPLZ laenderkennzeichen=\"AT\">1010</AuslandsPLZ><Ort>Wien</Ort>"_s}},
         u"LStB.ANAdresse"_s, u"Lindenstraße 12a\r\nAT 1010 Wien"_s},
        {"Arbeitgeber mit Postfach", {{u"<Str>Mühlenweg</Str><Hausnummer>3</Hausnummer><PLZ>28195</PLZ><Ort>Bremen</Ort>"_s,
                                       u"<Postfach>1234</Postfach><PostfachPLZ>28001</PostfachPLZ><PostfachOrt>Bremen</PostfachOrt>"_s}},
         u"LStB.AGAdresse"_s, u"Korn & Söhne <GmbH>\r\nPostfach 1234\r\n28001 Bremen"_s},
    };
    // A fresh Werte reads the full document first and then the altered one into the same slots, so
    // any value left over from the first reading shows as a mismatch.
    for (const Fall& f : faelle) {
        Werte w;
        w.lesen(dokument(), 2023);
        QString d = dokument();
        for (const auto& [alt, neu] : f.ersetzen)
            d.replace(alt, neu);
        w.lesen(d, 2023);
        EXPECT_EQ(w[f.name], f.erwartet) << f.was;
    }
}

// The payroll year decides which variables exist and how the lists read.
TEST(XmlMeldung, JahrAbhaengigeVariablen)
{
    // The greedy pattern with DotMatchesEverythingOption spans from the first "<ELStAM " to the
    // last "</ELStAM>", so both entries give way to the older per-item elements, whose gueltig_ab
    // is day and month; the year becomes 2010 and the end 31 December.
    const QString alt = dokument({{u"2023-02-01"_s, u"x"_s}})
                            .replace(QRegularExpression(u"<ELStAM .*</ELStAM>"_s, QRegularExpression::DotMatchesEverythingOption),
                                     uR"(<Steuerklasse gueltig_ab="0101">3</Steuerklasse>
<Steuerklasse gueltig_ab="0107" faktor="0.912">4</Steuerklasse>
<Kirchensteuerabzug konfession="ev" gueltig_ab="0101"/>
<Kirchensteuerabzug konfession="rk" ehegkonfession="ev" gueltig_ab="0107"/>
<KirchensteuerabzugEheg konfession="ev" gueltig_ab="0101"/>
<Steuerfreibetrag gueltig_ab="0101">1234.5</Steuerfreibetrag>
<Kinder gueltig_ab="0101">0.5</Kinder><Kinder gueltig_ab="0104">1</Kinder>)"_s)
                            .replace(u"jahr=\"2023\""_s, u"jahr=\"2010\""_s)
                            .replace(u"<Ende>3011</Ende>"_s, u"<Ende>3112</Ende>"_s);
    struct Fall {
        int jahr;
        QString name;
        QString erwartet;
    };
    // The first Steuerklasse runs from its own 0101 up to the day before the next entry's 0107, so
    // it ends on 30.06.2010.
    const QString z10 = u"01.01.2010 - 30.06.2010"_s;
    // The year alone changes the result: 2005 words church tax differently, 2004 has a single
    // Steuerfreibetrag but no Wert14 and no list, 2003 has no Steuerfreibetrag at all, 2009 has
    // Wert14, and 2010 has no ELStAM list. Kinder from 0101 ends on 31.03 because the next entry
    // starts on 0104.
    const std::vector<Fall> faelle = {
        {2010, u"LStB.Steuerklasse.Wert01"_s, u"Steuerklasse: 3"_s + Nbsp6 + z10},
        {2010, u"LStB.Steuerklasse.Wert02"_s, u"Steuerklasse: 4 Faktor: 0.912"_s + Nbsp6 + u"01.07.2010 - 31.12.2010"_s},
        {2010, u"LStB.Steuerklasse.Wert03"_s, QString()},
        {2010, u"LStB.Kirchensteuer.Wert01"_s, u"AN / Ehegatte: ev /  "_s + QString(2, QChar(0xA0)) + Nbsp6 + z10},
        {2010, u"LStB.Kirchensteuer.Wert02"_s, u"AN / Ehegatte: rk / ev"_s + Nbsp6 + u"01.07.2010 - 31.12.2010"_s},
        {2005, u"LStB.Kirchensteuer.Wert01"_s, u"Kirchensteuer Arbeitnehmer: ev"_s + Nbsp6 + u"01.01.2005 - 30.06.2005"_s},
        {2010, u"LStB.KirchensteuerEhegatte.Wert01"_s, u"Kirchensteuer Ehegatte: ev"_s + Nbsp6 + u"01.01.2010 - 31.12.2010"_s},
        {2010, u"LStB.Steuerfreibetrag.Wert01"_s, u"Steuerfreibetrag: 1.234,50"_s + QString(4, QChar(0xA0)) + u"01.01.2010 - 31.12.2010"_s},
        {2010, u"LStB.Kinderfreibetrag.Wert01"_s, u"Kinderfreibetrag: 0,5"_s + Nbsp6 + u"01.01.2010 - 31.03.2010"_s},
        {2010, u"LStB.Kinderfreibetrag.Wert02"_s, u"Kinderfreibetrag: 1,0"_s + Nbsp6 + u"01.04.2010 - 31.12.2010"_s},
        {2010, u"LStB.Lohnsteuerabzugsmerkmal.Wert01"_s, u"<fehlt>"_s},
        {2004, u"LStB.Steuerfreibetrag"_s, u"1234,5"_s},
        {2004, u"LStB.Wert14"_s, u"<fehlt>"_s},
        {2004, u"LStB.Steuerfreibetrag.Wert01"_s, u"<fehlt>"_s},
        {2003, u"LStB.Steuerfreibetrag"_s, u"<fehlt>"_s},
        {2009, u"LStB.Wert14"_s, u"3266,48"_s},
    };
    // Each case gets its own Werte and reads the same text with its own year, because the year
    // decides which slots carry names.
    for (const Fall& f : faelle) {
        Werte w;
        w.lesen(alt, f.jahr);
        EXPECT_EQ(w[f.name], f.erwartet) << f.jahr << " " << f.name.toStdString();
    }
}

TEST(XmlMeldung, ZwoelfEintraegeJeListe)
{
    QString eintraege;
    // Entries start on the first of each month, with class m % 6 + 1: January gets 2, February 3,
    // and December 1.
    for (int m = 1; m <= 12; ++m)
        eintraege += u"<Steuerklasse gueltig_ab=\"01%1\">%2</Steuerklasse>"_s.arg(m, 2, 10, QLatin1Char('0')).arg(m % 6 + 1);
    // The thirteenth entry begins in mid-December and exceeds the twelve places of the list.
    eintraege += u"<Steuerklasse gueltig_ab=\"1512\">5</Steuerklasse>"_s;
    const QString d = dokument().replace(QRegularExpression(u"<ELStAM .*</ELStAM>"_s, QRegularExpression::DotMatchesEverythingOption), eintraege)
                          .replace(u"<Ende>3011</Ende>"_s, u"<Ende>3112</Ende>"_s)
                          .replace(u"jahr=\"2023\""_s, u"jahr=\"2011\""_s);
    Werte w;
    w.lesen(d, 2011);
    // Thirteen entries: the oldest gives way, the newest is never left out.
    EXPECT_EQ(w[u"LStB.Steuerklasse.Wert01"_s], u"Steuerklasse: 3"_s + Nbsp6 + u"01.02.2011 - 28.02.2011"_s);
    // January's entry has dropped out, so Wert01 is February's; December's entry now ends on
    // 14.12, the day before the last one starts.
    EXPECT_EQ(w[u"LStB.Steuerklasse.Wert11"_s], u"Steuerklasse: 1"_s + Nbsp6 + u"01.12.2011 - 14.12.2011"_s);
    EXPECT_EQ(w[u"LStB.Steuerklasse.Wert12"_s], u"Steuerklasse: 5"_s + Nbsp6 + u"15.12.2011 - 31.12.2011"_s);

    // The same for the ELStAM history: one change a year since 2013 and the change of July 2024.
    QString elstam;
    // Twelve yearly changes from 2013 to 2024, plus the one of July 2024, make thirteen entries
    // for twelve places.
    for (int j = 2013; j <= 2024; ++j)
        elstam += u"<ELStAM gueltig_ab=\"%1-01-01\"><Steuerklasse>1</Steuerklasse></ELStAM>"_s.arg(j);
    elstam += u"<ELStAM gueltig_ab=\"2024-07-01\"><Steuerklasse>3</Steuerklasse></ELStAM>"_s;
    const QString d24 =
        dokument().replace(QRegularExpression(u"<ELStAM .*</ELStAM>"_s, QRegularExpression::DotMatchesEverythingOption), elstam);
    Werte v;
    v.lesen(d24, 2024);
    // The 2013 entry gives way, so the list starts with 2014 and ends with the July 2024 change.
    EXPECT_EQ(v[u"LStB.Lohnsteuerabzugsmerkmal.Wert01"_s], u"Lohnsteuerabzugsmerkmale ab: 01.01.2014\r\n"_s + Nbsp6 + u"Steuerklasse: 1"_s);
    EXPECT_EQ(v[u"LStB.Lohnsteuerabzugsmerkmal.Wert12"_s], u"Lohnsteuerabzugsmerkmale ab: 01.07.2024\r\n"_s + Nbsp6 + u"Steuerklasse: 3"_s);
}

} // namespace

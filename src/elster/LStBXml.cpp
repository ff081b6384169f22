/*
 * Builds the XML of one wage tax certificate for one employee and period from the client database.
 * LStBXmlErzeugen reads the personnel row, the individually taxed pay runs of the period and the
 * year values, and from 2012 the ELStAM history; it then hands them to lstb::Erzeugen. Erzeugen
 * writes the first part (period, identifiers, employee, tax attributes) and the second part
 * (summed amounts, employer). The column lists, the positional run reader and Lauf::Werte all
 * follow the order of SummenFelder, which is derived from LStBBetragsfelder, so a change to that
 * table moves every sum index together. A read or build failure comes back as the Fehler text of
 * the result, and only a successful result is appended to the caller's XML.
 */
#include "elster/LStBXml.h"

#include "elster/ELStAM.h"
#include "elster/EricAufrufe.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "stammdaten/ElsterAdresse.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using basis::Currency;

namespace elster {

// Each entry gives an element, the run columns it adds, the columns it subtracts and optionally a
// first and last year; Erzeugen skips an entry outside its years. BeitrPrKrankVers and
// StFreiGeKrankVers appear twice with disjoint year ranges, so each year takes its amount from one
// source. Example: Kirchensteuer 300.00 plus EZ KiSt 20.00 less KiSt Ehegattenanteil 120.00 gives
// ArbnKiSteuer 200.00, while EhegKiSteuer shows the 120.00.
const QList<LStBBetragsfeld>& LStBBetragsfelder()
{
    // The amounts of the certificate as period sums of the pay-run fields, in document order. The
    // splits follow the forms of the years: social insurance in one sum up to 2004, by branch from
    // 2005; the employer's tax-free health and care subsidies in one field up to 2011.
    static const QList<LStBBetragsfeld> t = {
        {"BruttoArbLohn", {"Brutto LSt"}, {}},
        {"LSteuer", {"Lohnsteuer", "EZ LSt"}, {}},
        {"Soli", {"Solidaritätszuschlag", "EZ SolZ"}, {}},
        {"ArbnKiSteuer", {"Kirchensteuer", "EZ KiSt"}, {"KiSt Ehegattenanteil"}},
        {"EhegKiSteuer", {"KiSt Ehegattenanteil"}, {}},
        {"KurzArbGeld", {"Kurzarbeitergeld"}, {}},
        {"StFreiArbgLeistg", {"Steuerfreie AG-Leistungen Fahrten"}, {}},
        {"PauschArbgLeistg", {"Pauschale AG-Leistungen Fahrten"}, {}},
        {"StFreiVerpfleg", {"Steuerfreie AG-Leistungen Auswärtstätigkeit"}, {}},
        {"StFreiDopHaushalt", {"Steuerfreie AG-Leistungen Doppelter Haushalt"}, {}},
        {"StFreiArbgZuschKrankVers", {"Steuerfreie AG-Zuschüsse freiwillige KVPV"}, {}, 0, 2004},
        {"ArbnAnteilSozVers", {"Krankenversicherung", "Pflegeversicherung", "Rentenversicherung", "Arbeitslosenversicherung"}, {}, 0, 2004},
        {"AusgezKinderGeld", {"Kindergeld"}, {}},
        // A Minijob taxed by the employee's own attributes: the employer's flat pension contribution
        // and the employee's top-up are certified like the ordinary shares.
        {"ArbgAnteilRenVers", {"RV AGAnteil", "Minijob RV"}, {"KuGFiktivRV"}, 2005},
        {"ArbnAnteilRenVers", {"Rentenversicherung", "Minijob RVAufstockung"}, {}, 2005},
        {"ArbnAnteilKrankVers", {"Krankenversicherung"}, {}, 2005},
        {"ArbnAnteilPflegVers", {"Pflegeversicherung"}, {}, 2005},
        {"ArbnAnteilArblVers", {"Arbeitslosenversicherung"}, {}, 2005},
        {"BeitrPrKrankVers", {"Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV"}, {}, 2005, 2011},
        {"BeitrPrKrankVers", {"Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV"}, {}, 2012},
        {"StFreiGeKrankVers", {"Steuerfreie AG-Zuschüsse freiwillige KVPV"}, {}, 2005, 2011},
        {"StFreiGeKrankVers", {"SteuerfreiAGZuschussFreiwilligGesetzlichKV"}, {}, 2012},
        {"StFreiPrKrankVers", {"SteuerfreiAGZuschussPrivatKV"}, {}, 2012},
        {"StFreiGePflegeVers", {"SteuerfreiAGZuschussPV"}, {}, 2012},
    };
    return t;
}

namespace lstb {

namespace {
// Elements written even when their sum is 0; every other amount appears only when it is not.
bool immer(const char* element)
{
    // Erzeugen leaves out every other amount whose period sum is exactly zero; these three are
    // written as 0.00 even for a run without tax.
    return qstrcmp(element, "BruttoArbLohn") == 0 || qstrcmp(element, "LSteuer") == 0 || qstrcmp(element, "Soli") == 0;
}
} // namespace

// Every run column that any amount entry adds or subtracts, each once, in order of first
// appearance, then Kammerbeitrag, which no table entry uses but Erzeugen writes on its own.
// Example: "Brutto LSt" is position 0, "Lohnsteuer" 1, and "KiSt Ehegattenanteil" 7, first met as
// the deduction of ArbnKiSteuer.
const QStringList& SummenFelder()
{
    static const QStringList f = [] {
        QStringList l;
        for (const LStBBetragsfeld& b : LStBBetragsfelder()) {
            for (const char* n : b.Felder)
                if (!l.contains(QString::fromUtf8(n)))
                    l << QString::fromUtf8(n);
            // Deductions join the same list, so a column that is only ever subtracted still gets
            // its own sum.
            for (const char* n : b.Abzuege)
                if (!l.contains(QString::fromUtf8(n)))
                    l << QString::fromUtf8(n);
        }
        l << u"Kammerbeitrag"_s;
        return l;
    }();
    return f;
}

// The position of a column in SummenFelder, which is also its position in Lauf::Werte and in the
// sums of Erzeugen; callers pass names taken from that list.
int SummenIndex(const char* feld) { return static_cast<int>(SummenFelder().indexOf(QString::fromUtf8(feld))); }

namespace {

// The helpers below turn a database Null into no value, 0, a zero Currency or an empty text, so a
// Null column is never handed to a conversion.
std::optional<int> ganzOpt(const dao::Field& f)
{
    if (f.istNull())
        return std::nullopt;
    return static_cast<int>(f.alsLong());
}

double zahl(const dao::Field& f) { return f.istNull() ? 0.0 : f.alsDouble(); }
Currency geld(const dao::Field& f) { return f.istNull() ? Currency() : f.alsCurrency(); }
QString text(const dao::Field& f) { return f.istNull() ? QString() : f.alsText(); }

} // namespace

// Reads one Personal row selected with PersonSpalten, by column name; Nr is read without a Null
// check, and both flags count Null as false.
Person PersonLesen(dao::Recordset& rs)
{
    Person p;
    p.Nr = static_cast<std::int32_t>(rs["Nr"].alsLong());
    p.Suchname = text(rs["Suchname"]);
    p.Adresse1 = text(rs["Adresse 1"]);
    p.Adresse2 = text(rs["Adresse 2"]);
    p.Adresse3 = text(rs["Adresse 3"]);
    // The birth date stays a raw value, because geburtsdatum later accepts a date, a date-time or
    // text.
    p.Geburtsdatum = rs["Geburtsdatum"].Value();
    p.IdNr = text(rs["Identifikationsnummer"]);
    p.AGSKarte = text(rs["Amtlicher Gemeindeschlüssel"]);
    p.AGSWohnsitz = text(rs["AGS Wohnsitzbundesland"]);
    p.ELStAMSperre = !rs["ELStAMSperre"].istNull() && rs["ELStAMSperre"].alsBool();
    p.BesondereLStB = !rs["Besondere Lohnsteuerbescheinigung"].istNull() && rs["Besondere Lohnsteuerbescheinigung"].alsBool();
    return p;
}

namespace {
// The tax attributes shared by pay runs and ELStAM rows: a Null class or denomination stays
// absent, and Null numbers and amounts become 0.
Merkmale merkmaleLesen(dao::Recordset& rs)
{
    Merkmale m;
    m.Steuerklasse = ganzOpt(rs["Steuerklasse"]);
    m.Faktor = zahl(rs["Faktor"]);
    m.Kinder = zahl(rs["Anzahl Kinderfreibeträge"]);
    m.FreibetragJahr = geld(rs["Freibetrag jährlich"]);
    m.FreibetragMonat = geld(rs["Freibetrag monatlich"]);
    m.HinzurechnungJahr = geld(rs["Hinzurechnung jährlich"]);
    m.HinzurechnungMonat = geld(rs["Hinzurechnung monatlich"]);
    m.KonfAN = ganzOpt(rs["KonfessionskürzelAN"]);
    m.KonfEheg = ganzOpt(rs["KonfessionskürzelEhegatte"]);
    return m;
}
} // namespace

// Reads a run by column name; Werte gets one amount per SummenFelder entry in the same order, so
// Erzeugen can sum the runs by index.
Lauf LaufLesen(dao::Recordset& rs)
{
    Lauf l;
    l.PersonalNr = static_cast<std::int32_t>(rs["PersonalNr"].alsLong());
    l.Von = rs["Von"].alsDatum();
    l.Bis = rs["Bis"].alsDatum();
    l.MinijobPauschSteuer = geld(rs["Minijob PauschSteuer"]);
    const QStringList& felder = SummenFelder();
    l.Werte.resize(static_cast<size_t>(felder.size()));
    for (qsizetype i = 0; i < felder.size(); ++i)
        l.Werte[static_cast<size_t>(i)] = geld(rs[felder[i]]);
    l.BesondereTabelle = !rs["Besondere Steuertabelle"].istNull() && rs["Besondere Steuertabelle"].alsBool();
    l.m = merkmaleLesen(rs);
    return l;
}

// The same run read from a forward-only row by position. The order here must match LaufSpalten
// exactly, because a shifted column would quietly read another column's value.
Lauf LaufLesen(const dao::VorwaertsZeile& z)
{
    // By position in LaufSpalten(): 14 leading fields, then the sums.
    auto datum = [&](int i) {
        if (z.istNull(i))
            return QDate();
        const basis::Wert w = z.Value(i);
        // A date column can arrive as a date or as a date-time; both yield the calendar day.
        return w.typeId() == QMetaType::QDateTime ? w.toDateTime().date() : w.toDate();
    };
    auto geldI = [&](int i) { return z.istNull(i) ? Currency() : dao::alsCurrency(z.Value(i)); };
    auto ganzI = [&](int i) { return z.istNull(i) ? std::optional<int>() : std::optional<int>(z.Value(i).toInt()); };
    auto zahlI = [&](int i) { return z.istNull(i) ? 0.0 : z.Value(i).toDouble(); };
    Lauf l;
    l.PersonalNr = z.Value(0).toInt();
    l.Von = datum(1);
    l.Bis = datum(2);
    l.MinijobPauschSteuer = geldI(3);
    l.m.Steuerklasse = ganzI(4);
    l.m.Faktor = zahlI(5);
    l.m.Kinder = zahlI(6);
    l.BesondereTabelle = !z.istNull(7) && z.Value(7).toBool();
    l.m.FreibetragJahr = geldI(8);
    l.m.FreibetragMonat = geldI(9);
    l.m.HinzurechnungJahr = geldI(10);
    l.m.HinzurechnungMonat = geldI(11);
    l.m.KonfAN = ganzI(12);
    l.m.KonfEheg = ganzI(13);
    const auto n = static_cast<size_t>(SummenFelder().size());
    l.Werte.resize(n);
    // Sum i is column 14 + i: "Brutto LSt" is column 14 and "Lohnsteuer" column 15.
    for (size_t i = 0; i < n; ++i)
        l.Werte[i] = geldI(static_cast<int>(14 + i));
    return l;
}

ELStAMEintrag ELStAMLesen(dao::Recordset& rs)
{
    ELStAMEintrag e;
    e.PersonalNr = static_cast<std::int32_t>(rs["PersonalNr"].alsLong());
    e.gueltigAb = rs["gueltigAb"].alsDatum();
    e.m = merkmaleLesen(rs);
    return e;
}

// The employee's year values: interruptions (Null counts as 0) and the capital letters of the
// certificate.
Jahreswerte JahreswerteLesen(dao::Recordset& rs)
{
    Jahreswerte j;
    j.Unterbrechungen = rs["Anzahl Unterbrechungen"].istNull() ? 0 : static_cast<int>(rs["Anzahl Unterbrechungen"].alsLong());
    auto ja = [&](const char* f) { return !rs[f].istNull() && rs[f].alsBool(); };
    // The capital letters of the certificate in the order of the form.
    if (ja("Kennbuchstabe S LStBescheinigung"))
        j.Grossbuchstaben += u'S';
    if (ja("Kennbuchstabe M LStBescheinigung"))
        j.Grossbuchstaben += u'M';
    if (ja("Kennbuchstabe F LStBescheinigung"))
        j.Grossbuchstaben += u'F';
    if (ja("Kennbuchstabe V LStBescheinigung"))
        j.Grossbuchstaben += u'V';
    // The FR text follows the flag letters; with S and V set and an empty FR text the result is
    // "SV".
    j.Grossbuchstaben += text(rs["Kennbuchstabe FR LStBescheinigung"]).trimmed();
    return j;
}

// Only the columns the document needs: a pay run has some hundred fields.
const QString& PersonSpalten()
{
    static const QString s = u"Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], Geburtsdatum, Identifikationsnummer,"
                             " [Amtlicher Gemeindeschlüssel], [AGS Wohnsitzbundesland], ELStAMSperre,"
                             " [Besondere Lohnsteuerbescheinigung]"_s;
    return s;
}

// Fourteen fixed columns, then every SummenFelder name in brackets; the positional LaufLesen
// depends on exactly this order.
const QString& LaufSpalten()
{
    static const QString s = [] {
        QString x = u"PersonalNr, Von, Bis, [Minijob PauschSteuer], Steuerklasse, Faktor, [Anzahl Kinderfreibeträge],"
                    " [Besondere Steuertabelle], [Freibetrag jährlich], [Freibetrag monatlich], [Hinzurechnung jährlich],"
                    " [Hinzurechnung monatlich], KonfessionskürzelAN, KonfessionskürzelEhegatte"_s;
        for (const QString& f : SummenFelder())
            x += u", ["_s + f + u']';
        return x;
    }();
    return s;
}

const QString& ELStAMSpalten()
{
    static const QString s = u"PersonalNr, gueltigAb, Steuerklasse, Faktor, [Anzahl Kinderfreibeträge], [Freibetrag jährlich],"
                             " [Freibetrag monatlich], [Hinzurechnung jährlich], [Hinzurechnung monatlich],"
                             " KonfessionskürzelAN, KonfessionskürzelEhegatte"_s;
    return s;
}

// Example: a run with no Minijob flat tax, 100.00 in Pauschale LSt and 0 in Brutto LSt is left
// out; the same run with 500.00 in Brutto LSt is kept.
const QString& SqlEinzelnBesteuert()
{
    // Flat-taxed wages are never certified: a run with the Minijob flat tax, or one whose only tax
    // is a flat one (the Minijob's 20 % rate, short-term help and the like in "Pauschale LSt") without
    // any individually taxed wage. Null counts as 0.
    static const QString s = u"(Coalesce([Minijob PauschSteuer], 0) <= 0"
                             " AND (Coalesce([Pauschale LSt], 0) <= 0 OR Coalesce([Brutto LSt], 0) <> 0))"_s;
    return s;
}

// The statements are built once from the column lists. SqlLaeufe takes PersonalNr and both period
// bounds (BETWEEN includes both) and orders by Von, then Abrechnungsmonat, which is the order in
// which period entries and ELStAM entries are derived from the runs.
const QString SqlPerson = u"SELECT "_s + PersonSpalten() + u" FROM Personal WHERE Nr = ?"_s;
const QString SqlLaeufe = u"SELECT "_s + LaufSpalten() +
                          u" FROM Lohnjournal WHERE PersonalNr = ? AND Von BETWEEN ? AND ? AND "_s + SqlEinzelnBesteuert() +
                          u" ORDER BY Von, Abrechnungsmonat"_s;
// The second parameter is the period end only. Entries before the period start are dropped by
// ELStAMVerlaufText, which needs the gueltigAb order to find the newest entry at or before the
// start.
const QString SqlELStAM = u"SELECT "_s + ELStAMSpalten() +
                          u" FROM ELStAM WHERE PersonalNr = ? AND gueltigAb <= ?"
                          " AND Status IN (31, 32, 34, 35) ORDER BY gueltigAb, LfdNr"_s;
// SELECT * is enough here, because JahreswerteLesen picks its columns by name.
const QString SqlJahreswerte = u"SELECT * FROM Jahreswerte WHERE PersonalNr = ? AND Jahr = ?"_s;

namespace {

// Formats whole cents with a point and always two decimals; the sign is split off first so the
// remainder is never negative. Example: -1205 cents gives "-12.05", and 5 cents gives "0.05".
QString betrag(Currency c)
{
    const std::int64_t cent = c.alsCent();
    const std::int64_t a = cent < 0 ? -cent : cent;
    return (cent < 0 ? u"-"_s : QString()) + QString::number(a / 100) + u'.' + u"%1"_s.arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Day and month only; the year goes into the jahr attribute of Dauer.
QString ddmm(const QDate& d) { return d.toString(u"ddMM"_s); }

// Only the value is escaped; the tags are fixed literals.
void element(QString& x, const char* tag, const QString& wert)
{
    x += u'<' + QLatin1StringView(tag) + u'>' + XmlMaskieren(wert) + u"</"_s + QLatin1StringView(tag) + u'>';
}

// The two-letter code of a denomination number ("--" for none or an unknown number).
QString konfession(const std::optional<int>& k)
{
    // Null, 0 and negative numbers give "--", just as an unknown number does.
    if (!k || *k <= 0)
        return u"--"_s;
    const QStringList liste = ELStAMKonfessionsListe();
    // An entry matches by its number followed by ';', so 3 never matches an entry for 13; the code
    // is the two characters after the ';'.
    const QString anfang = QString::number(*k) + u';';
    for (const QString& e : liste)
        if (e.startsWith(anfang))
            return e.mid(anfang.size()).left(2);
    return u"--"_s;
}

QString faktorText(double f) { return QString::number(f, 'f', 3); }
// A factor counts only in class 4 and strictly between 0 and 1; faktorText writes three decimals,
// so 0.9 becomes "0.900".
bool mitFaktor(const std::optional<int>& klasse, double f) { return klasse.value_or(0) == 4 && f > 0.0 && f < 1.0; }

// The attributes of one history entry as the document shows them, without its date. Two entries
// whose texts are equal look alike on the certificate and its print, whatever the runs stored (Null,
// 0 or -1 of a denomination, a factor outside class 4, no child allowance or a negative count).
QString elstamInhalt(const Merkmale& m)
{
    QString x = u"<Steuerklasse"_s;
    if (mitFaktor(m.Steuerklasse, m.Faktor))
        x += u" faktor=\""_s + faktorText(m.Faktor) + u'"';
    // A Null class is written as 0.
    x += u'>' + QString::number(m.Steuerklasse.value_or(0)) + u"</Steuerklasse>"_s;
    x += u"<Kirchensteuerabzug konfession=\""_s + konfession(m.KonfAN) + u'"';
    if (m.KonfEheg && *m.KonfEheg > 0)
        x += u" ehegkonfession=\""_s + konfession(m.KonfEheg) + u'"';
    x += u"/>"_s;
    // Children are written with one decimal (1.5 as "1.5"); a count of 0 or below writes no
    // element.
    if (m.Kinder > 0.0)
        x += u"<Kinder>"_s + QString::number(m.Kinder, 'f', 1) + u"</Kinder>"_s;
    // Both allowance amounts are written when either one is non-zero.
    if (m.FreibetragJahr != Currency() || m.FreibetragMonat != Currency())
        x += u"<Steuerfreibetrag jahr=\""_s + betrag(m.FreibetragJahr) + u"\" monat=\""_s + betrag(m.FreibetragMonat) + u"\"/>"_s;
    if (m.HinzurechnungJahr != Currency() || m.HinzurechnungMonat != Currency())
        x += u"<Hinzurechnungsbetrag jahr=\""_s + betrag(m.HinzurechnungJahr) + u"\" monat=\""_s + betrag(m.HinzurechnungMonat) +
             u"\"/>"_s;
    return x;
}

// One entry of the history in the form the ELStAM exchange gives the attributes.
QString elstamElement(const QDate& ab, const QString& inhalt)
{
    // gueltig_ab is written as yyyy-MM-dd here, unlike the ddMM of the period entries.
    return u"<ELStAM gueltig_ab=\""_s + ab.toString(u"yyyy-MM-dd"_s) + u"\">"_s + inhalt + u"</ELStAM>"_s;
}

// The attributes of the pay runs as period entries (the forms up to 2011): an entry whenever the
// value shows differently from the run before, the first run always. Each list compares what its
// entry shows (without the date), so that a value stored differently but shown alike (Null, 0 or -1
// of a denomination, a factor outside class 4) starts no entry of its own.
QString periodenAusLaeufen(const QList<Lauf>& laeufe, int jahr)
{
    // One list per kind of attribute. Each keeps its own text and its own last value, so a change
    // in one kind starts no entry in another.
    struct Liste {
        QString text;
        QString vorher;
        bool erste = true;
        // Adds the entry when it shows something other than the run before; an empty entry shows
        // nothing (and the list gets no entry) unless the list always has one.
        void neu(const QString& inhalt, bool immer, const QString& eintrag)
        {
            // vorher is updated even for an empty value. So an allowance of 100.00 in the first
            // run, none in the second and 100.00 again in the third gives entries for the first
            // and third runs.
            if ((immer || !inhalt.isEmpty()) && (erste || inhalt != vorher))
                text += eintrag;
            vorher = inhalt;
            erste = false;
        }
    };
    Liste klassen, kirche, kircheEheg, freibetrag, hinzu, kinder;
    for (const Lauf& l : laeufe) {
        const QString ab = u"gueltig_ab=\""_s + ddmm(l.Von) + u'"';
        QString klasse;
        // The factor is shown only from 2010.
        if (jahr >= 2010 && mitFaktor(l.m.Steuerklasse, l.m.Faktor))
            klasse += u" faktor=\""_s + faktorText(l.m.Faktor) + u'"';
        klasse += u'>' + QString::number(l.m.Steuerklasse.value_or(0)) + u"</Steuerklasse>"_s;
        klassen.neu(klasse, true, u"<Steuerklasse "_s + ab + klasse);

        QString konf = u"konfession=\""_s + konfession(l.m.KonfAN) + u'"';
        // From 2006 the spouse's denomination is an attribute of Kirchensteuerabzug; up to 2005 it
        // has its own list below.
        if (jahr >= 2006 && l.m.KonfEheg && *l.m.KonfEheg > 0)
            konf += u" ehegkonfession=\""_s + konfession(l.m.KonfEheg) + u'"';
        kirche.neu(konf, true, u"<Kirchensteuerabzug "_s + konf + u' ' + ab + u"/>"_s);

        if (jahr <= 2005) {
            const QString eheg = l.m.KonfEheg && *l.m.KonfEheg > 0 ? konfession(l.m.KonfEheg) : QString();
            kircheEheg.neu(eheg, false, u"<KirchensteuerabzugEheg konfession=\""_s + eheg + u"\" "_s + ab + u"/>"_s);
        }
        // The allowance, addition and children lists are built only from 2005.
        if (jahr >= 2005) {
            const QString fb = l.m.FreibetragJahr != Currency() ? betrag(l.m.FreibetragJahr) : QString();
            freibetrag.neu(fb, false, u"<Steuerfreibetrag "_s + ab + u'>' + fb + u"</Steuerfreibetrag>"_s);
            const QString hz = l.m.HinzurechnungJahr != Currency() ? betrag(l.m.HinzurechnungJahr) : QString();
            hinzu.neu(hz, false, u"<Hinzurechnungsbetrag "_s + ab + u'>' + hz + u"</Hinzurechnungsbetrag>"_s);
            const QString ki = l.m.Kinder > 0.0 ? QString::number(l.m.Kinder, 'f', 1) : QString();
            kinder.neu(ki, false, u"<Kinder "_s + ab + u'>' + ki + u"</Kinder>"_s);
        }
    }
    // The output is grouped by kind, not by date: all class entries, then church tax, spouse
    // church tax, allowance, addition and children.
    return klassen.text + kirche.text + kircheEheg.text + freibetrag.text + hinzu.text + kinder.text;
}

// The runs as ELStAM entries, for an employee excluded from the exchange: a new entry whenever the
// attributes show differently from the run before.
QString elstamAusLaeufen(const QList<Lauf>& laeufe)
{
    // Each entry is dated with the Von of a run whose full attribute text differs from the run
    // before. Unlike periodenAusLaeufen, all attributes are compared together.
    QString x, vorher;
    bool erster = true;
    for (const Lauf& l : laeufe) {
        const QString inhalt = elstamInhalt(l.m);
        if (erster || inhalt != vorher)
            x += elstamElement(l.Von, inhalt);
        vorher = inhalt;
        erster = false;
    }
    return x;
}

// A street address when a street is set (the house number is then always written, even when
// empty); otherwise a post box address that reuses PLZ and Ort.
QString adresseArbeitgeber(const LStBArbeitgeber& ag)
{
    QString x = u"<Adresse>"_s;
    if (!ag.Strasse.trimmed().isEmpty()) {
        element(x, "Str", ag.Strasse.trimmed());
        element(x, "Hausnummer", ag.HausNr.trimmed());
        if (!ag.HausNrZusatz.trimmed().isEmpty())
            element(x, "HNrZusatz", ag.HausNrZusatz.trimmed());
        if (!ag.Adressenzusatz.trimmed().isEmpty())
            element(x, "AdressErg", ag.Adressenzusatz.trimmed());
        element(x, "PLZ", ag.PLZ.trimmed());
        element(x, "Ort", ag.Ort.trimmed());
    } else {
        element(x, "Postfach", ag.Postfach.trimmed());
        element(x, "PostfachPLZ", ag.PLZ.trimmed());
        element(x, "PostfachOrt", ag.Ort.trimmed());
    }
    x += u"</Adresse>"_s;
    return x;
}

// The birth date as "yyyymmdd"; empty when the value holds no date.
QString geburtsdatum(const basis::Wert& w)
{
    if (w.isNull() || !w.isValid())
        return {};
    QDate d;
    if (w.typeId() == QMetaType::QDate)
        d = w.toDate();
    else if (w.typeId() == QMetaType::QDateTime)
        d = w.toDateTime().date();
    else
        d = QDate::fromString(w.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(u"yyyyMMdd"_s) : QString();
}

} // namespace

QString ELStAMVerlaufText(const QList<ELStAMEintrag>& eintraege, const QDate& Von, const QDate& Bis)
{
    // The certificate names the attributes valid within its period: the newest that was valid at its
    // start and every later one up to its end. Older ones belong to earlier certificates.
    qsizetype erster = -1;
    // Relies on the gueltigAb order: erster ends as the last entry valid at the start. Without a
    // valid Von, erster stays -1 and nothing is dropped as older.
    if (Von.isValid())
        for (qsizetype i = 0; i < eintraege.size(); ++i)
            if (eintraege[i].gueltigAb.isValid() && eintraege[i].gueltigAb <= Von)
                erster = i;
    // An entry that shows what the one before it shows (the same attributes confirmed again) adds
    // no block: the certificate names a change only where there is one.
    QString x, vorher;
    // Example: entries A from an earlier year, then B from January, B again from June and C from
    // September, for a March to December period. erster is the January B, A is dropped as older,
    // June is dropped as showing the same, and the result is B then C.
    for (qsizetype i = 0; i < eintraege.size(); ++i) {
        const ELStAMEintrag& e = eintraege[i];
        if (!e.gueltigAb.isValid() || e.gueltigAb > Bis)
            continue;
        if (Von.isValid() && e.gueltigAb <= Von && i != erster)
            continue;
        const QString inhalt = elstamInhalt(e.m);
        // The comparison is with the last written entry, not with the last one read.
        if (!x.isEmpty() && inhalt == vorher)
            continue;
        x += elstamElement(e.gueltigAb, inhalt);
        vorher = inhalt;
    }
    return x;
}

// Equality follows the shown text, so attributes that differ only in a Null versus 0 denomination
// or in an unused factor compare equal.
bool Merkmale::operator==(const Merkmale& b) const { return elstamInhalt(*this) == elstamInhalt(b); }

// Builds both parts from data already read and touches no database; each failed precondition
// returns with a Fehler text, and Ok stays false.
LStBXmlErgebnis Erzeugen(const Person& p, const QList<Lauf>& laeufe, const QString& elstamVerlauf, const Jahreswerte& j,
                         const LStBXmlEingabe& e)
{
    LStBXmlErgebnis r;
    if (laeufe.isEmpty()) {
        r.Fehler = u"keine Abrechnung im Zeitraum"_s;
        return r;
    }
    // AbrJahr when it is set, else the year of the period start; this year picks every form
    // variant below.
    const int jahr = e.AbrJahr > 0 ? e.AbrJahr : e.Von.year();
    const QDateTime erstellt = e.Erstellt.isValid() ? e.Erstellt : QDateTime::currentDateTime();
    // The personnel number, both period dates as yyyyMMdd and the creation time to the second,
    // joined by '-'. Number 17 gives "17-", two eight-digit dates and a fourteen-digit stamp; a
    // fixed Erstellt makes it repeatable.
    r.KmId = u"%1-%2-%3-%4"_s.arg(p.Nr).arg(e.Von.toString(u"yyyyMMdd"_s), e.Bis.toString(u"yyyyMMdd"_s),
                                      erstellt.toString(u"yyyyMMddhhmmss"_s));

    const stammdaten::ElsterFelder a = stammdaten::ElsterAdresseLaden(p.Adresse1, p.Adresse2, p.Adresse3);
    const QString name = a[stammdaten::Name].trimmed();
    if (name.isEmpty()) {
        r.Fehler = u"Name fehlt"_s;
        return r;
    }
    // An eTIN is built only up to 2022. From then on the identification number alone must be
    // present, hence the year-dependent error text.
    const QString etin = jahr <= 2022 ? ETinSchluessel(p.Adresse1, p.Geburtsdatum) : QString();
    const QString idnr = p.IdNr.trimmed();
    if (etin.isEmpty() && idnr.isEmpty()) {
        r.Fehler = jahr <= 2022 ? u"weder eTIN noch Identifikationsnummer"_s : u"Identifikationsnummer fehlt"_s;
        return r;
    }

    // Meldung1 opens Lohnsteuerbescheinigung and Meldung2 closes it. The parts are well-formed
    // only when joined in that order, as LStBXmlErzeugen does.
    QString& m1 = r.Meldung1;
    m1.reserve(2048);
    m1 += u"<Lohnsteuerbescheinigung version=\"1\">"_s;
    m1 += u"<Anweisung art=\"Neu\">"_s;
    element(m1, "KmId", r.KmId);
    m1 += u"</Anweisung>"_s;
    m1 += u"<Allgemein>"_s;
    m1 += u"<Dauer jahr=\""_s + QString::number(jahr) + u"\">"_s;
    element(m1, "Anfang", ddmm(e.Von));
    element(m1, "Ende", ddmm(e.Bis));
    m1 += u"</Dauer>"_s;
    if (!etin.isEmpty())
        element(m1, "ETIN", etin);
    if (!idnr.isEmpty())
        element(m1, "IdNr", idnr);
    element(m1, "Ordnungsmerkmal", QString::number(p.Nr));
    if (!p.AGSKarte.trimmed().isEmpty())
        element(m1, "AGS", p.AGSKarte.trimmed());
    if (!j.Grossbuchstaben.isEmpty())
        element(m1, "Grossbuchstaben", j.Grossbuchstaben);
    if (p.BesondereLStB)
        m1 += u"<besLSTB>true</besLSTB>"_s;
    m1 += u"<Arbeitnehmer><Familienname>"_s;
    element(m1, "Name", name);
    if (!a[stammdaten::Vorname].trimmed().isEmpty())
        element(m1, "Vorname", a[stammdaten::Vorname].trimmed());
    if (!a[stammdaten::Namensvorsatz].trimmed().isEmpty())
        element(m1, "Vorsatz", a[stammdaten::Namensvorsatz].trimmed());
    m1 += u"</Familienname>"_s;
    const QString geb = geburtsdatum(p.Geburtsdatum);
    if (!geb.isEmpty())
        element(m1, "Geburtsdatum", geb);
    m1 += u"<Adresse>"_s;
    if (!a[stammdaten::Strasse].trimmed().isEmpty()) {
        element(m1, "Str", a[stammdaten::Strasse].trimmed());
        element(m1, "Hausnummer", a[stammdaten::HausNr].trimmed());
        if (!a[stammdaten::NrZusatz].trimmed().isEmpty())
            element(m1, "HNrZusatz", a[stammdaten::NrZusatz].trimmed());
    }
    const QString land = a[stammdaten::Laenderkuerzel].trimmed();
    const QString plz = a[stammdaten::PLZ].trimmed();
    // With a country code the postcode goes into AuslandsPLZ; both are escaped by hand because
    // element() is not used there.
    if (!land.isEmpty()) {
        m1 += u"<AuslandsPLZ laenderkennzeichen=\""_s + XmlMaskieren(land) + u"\">"_s + XmlMaskieren(plz) + u"</AuslandsPLZ>"_s;
    } else {
        element(m1, "PLZ", plz);
    }
    element(m1, "Ort", a[stammdaten::Ort].trimmed());
    m1 += u"</Adresse></Arbeitnehmer>"_s;
    m1 += u"</Allgemein>"_s;
    m1 += u"<Besteuerungsmerkmale>"_s;
    // From 2012 the ELStAM history: rebuilt from the runs for an employee with ELStAMSperre, else
    // the text passed in, which LStBXmlErzeugen reads only for employees without it. Before 2012
    // the period entries are built from the runs.
    if (jahr >= 2012)
        m1 += p.ELStAMSperre ? elstamAusLaeufen(laeufe) : elstamVerlauf;
    else
        m1 += periodenAusLaeufen(laeufe, jahr);
    m1 += u"</Besteuerungsmerkmale>"_s;

    // The period sums.
    std::vector<Currency> summe(static_cast<size_t>(SummenFelder().size()));
    // Every run holds one value per SummenFelder entry, so summing by index adds up the same
    // column across all runs.
    for (const Lauf& l : laeufe)
        for (size_t i = 0; i < summe.size(); ++i)
            summe[i] += l.Werte[i];

    QString& m2 = r.Meldung2;
    m2.reserve(1024);
    m2 += u"<Besteuerungsgrundlagen>"_s;
    element(m2, "AnzahlU", QString::number(j.Unterbrechungen));
    for (const LStBBetragsfeld& b : LStBBetragsfelder()) {
        if (jahr < b.AbJahr || jahr > b.BisJahr)
            continue;
        Currency s;
        for (const char* f : b.Felder)
            s += summe[static_cast<size_t>(SummenIndex(f))];
        for (const char* f : b.Abzuege)
            s -= summe[static_cast<size_t>(SummenIndex(f))];
        if (s == Currency() && !immer(b.Element))
            continue;
        // If any run of the period used the special table, the whole certificate says B.
        if (qstrcmp(b.Element, "BruttoArbLohn") == 0 && jahr <= 2009) {
            // Up to 2009 the gross pay names the tax table it was taxed by (A general, B special).
            const bool besondere = std::any_of(laeufe.begin(), laeufe.end(), [](const Lauf& l) { return l.BesondereTabelle; });
            m2 += u"<BruttoArbLohn lStTab=\""_s + (besondere ? u"B"_s : u"A"_s) + u"\">"_s + betrag(s) + u"</BruttoArbLohn>"_s;
            continue;
        }
        element(m2, b.Element, betrag(s));
    }
    // Kammerbeitrag is summed like the other columns but written as a named Wert, and only when it
    // is non-zero.
    const Currency kammer = summe[static_cast<size_t>(SummenIndex("Kammerbeitrag"))];
    if (kammer != Currency())
        m2 += u"<Wert name=\"Kammer\">"_s + betrag(kammer) + u"</Wert>"_s;
    m2 += u"<Arbeitgeber>"_s;
    element(m2, "ArbGName", e.Arbeitgeber.Name.trimmed());
    m2 += adresseArbeitgeber(e.Arbeitgeber);
    // The tax number is formatted by LStBElsterSteuerNr; the other employer fields are written
    // trimmed as stored, even when empty.
    element(m2, "ArbGStNr", LStBElsterSteuerNr(e.Arbeitgeber));
    element(m2, "ArbGFANr", e.Arbeitgeber.FANr.trimmed());
    element(m2, "ArbGFAName", e.Arbeitgeber.FAName.trimmed());
    m2 += u"</Arbeitgeber>"_s;
    m2 += u"</Besteuerungsgrundlagen>"_s;
    m2 += u"</Lohnsteuerbescheinigung>"_s;
    // Set only here, once both parts are complete.
    r.Ok = true;
    return r;
}

} // namespace lstb

// The query's errors are not caught here; LStBXmlErzeugen turns a basis::Fehler into the result's
// Fehler text.
QString LStBELStAMVerlauf(dao::Database& db, std::int32_t PersonalNr, const QDate& Von, const QDate& Bis)
{
    // A table that cannot be read is no empty history: that would pass a certificate without its
    // attributes, or fail the check as if the employee had none.
    QList<lstb::ELStAMEintrag> liste;
    // Reads only entries valid by the period end, in gueltigAb order; ELStAMVerlaufText drops the
    // older ones.
    dao::Recordset rs = db.OpenRecordset(lstb::SqlELStAM, {PersonalNr, Bis}, dao::dbOpenSnapshot, dao::dbReadOnly);
    while (!rs.Eof()) {
        liste << lstb::ELStAMLesen(rs);
        rs.MoveNext();
    }
    return lstb::ELStAMVerlaufText(liste, Von, Bis);
}

// Reads everything one certificate needs and appends both parts to Xml only on success; on failure
// Xml stays as it was.
LStBXmlErgebnis LStBXmlErzeugen(QString& Xml, dao::Database& db, const LStBXmlEingabe& e)
{
    LStBXmlErgebnis r;
    try {
        lstb::Person p;
        {
            // Each recordset lives in its own block, so it is closed before the next query opens.
            dao::Recordset rs = db.OpenRecordset(lstb::SqlPerson, {e.PersonalNr}, dao::dbOpenSnapshot, dao::dbReadOnly);
            if (rs.Eof()) {
                r.Fehler = u"Mitarbeiter nicht gefunden"_s;
                return r;
            }
            p = lstb::PersonLesen(rs);
        }
        QList<lstb::Lauf> laeufe;
        {
            dao::Recordset rs = db.OpenRecordset(lstb::SqlLaeufe, {e.PersonalNr, e.Von, e.Bis}, dao::dbOpenSnapshot, dao::dbReadOnly);
            while (!rs.Eof()) {
                laeufe << lstb::LaufLesen(rs);
                rs.MoveNext();
            }
        }
        lstb::Jahreswerte j;
        {
            // The year values are looked up by the year of the period start; without a row, j
            // stays default-constructed.
            dao::Recordset rs = db.OpenRecordset(lstb::SqlJahreswerte, {e.PersonalNr, e.Von.year()}, dao::dbOpenSnapshot, dao::dbReadOnly);
            if (!rs.Eof())
                j = lstb::JahreswerteLesen(rs);
        }
        const int jahr = e.AbrJahr > 0 ? e.AbrJahr : e.Von.year();
        // The history is read only from 2012 and only for employees without ELStAMSperre; for the
        // others Erzeugen builds it from the runs.
        const QString verlauf = jahr >= 2012 && !p.ELStAMSperre ? LStBELStAMVerlauf(db, e.PersonalNr, e.Von, e.Bis) : QString();
        r = lstb::Erzeugen(p, laeufe, verlauf, j, e);
    } catch (const basis::Fehler& f) {
        // Any partial result is dropped, so Ok is false and only the message remains.
        r = {};
        r.Fehler = f.what();
    }
    if (r.Ok)
        Xml += r.Meldung1 + r.Meldung2;
    return r;
}

} // namespace elster

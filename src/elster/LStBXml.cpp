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
        {"ArbgAnteilRenVers", {"RV AGAnteil"}, {"KuGFiktivRV"}, 2005},
        {"ArbnAnteilRenVers", {"Rentenversicherung"}, {}, 2005},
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
    return qstrcmp(element, "BruttoArbLohn") == 0 || qstrcmp(element, "LSteuer") == 0 || qstrcmp(element, "Soli") == 0;
}
} // namespace

const QStringList& SummenFelder()
{
    static const QStringList f = [] {
        QStringList l;
        for (const LStBBetragsfeld& b : LStBBetragsfelder()) {
            for (const char* n : b.Felder)
                if (!l.contains(QString::fromUtf8(n)))
                    l << QString::fromUtf8(n);
            for (const char* n : b.Abzuege)
                if (!l.contains(QString::fromUtf8(n)))
                    l << QString::fromUtf8(n);
        }
        l << u"Kammerbeitrag"_s;
        return l;
    }();
    return f;
}

int SummenIndex(const char* feld) { return static_cast<int>(SummenFelder().indexOf(QString::fromUtf8(feld))); }

namespace {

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

Person PersonLesen(dao::Recordset& rs)
{
    Person p;
    p.Nr = static_cast<std::int32_t>(rs["Nr"].alsLong());
    p.Suchname = text(rs["Suchname"]);
    p.Adresse1 = text(rs["Adresse 1"]);
    p.Adresse2 = text(rs["Adresse 2"]);
    p.Adresse3 = text(rs["Adresse 3"]);
    p.Geburtsdatum = rs["Geburtsdatum"].Value();
    p.IdNr = text(rs["Identifikationsnummer"]);
    p.AGSKarte = text(rs["Amtlicher Gemeindeschlüssel"]);
    p.AGSWohnsitz = text(rs["AGS Wohnsitzbundesland"]);
    p.ELStAMSperre = !rs["ELStAMSperre"].istNull() && rs["ELStAMSperre"].alsBool();
    p.BesondereLStB = !rs["Besondere Lohnsteuerbescheinigung"].istNull() && rs["Besondere Lohnsteuerbescheinigung"].alsBool();
    return p;
}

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
    l.Steuerklasse = ganzOpt(rs["Steuerklasse"]);
    l.Faktor = zahl(rs["Faktor"]);
    l.Kinder = zahl(rs["Anzahl Kinderfreibeträge"]);
    l.BesondereTabelle = !rs["Besondere Steuertabelle"].istNull() && rs["Besondere Steuertabelle"].alsBool();
    l.FreibetragJahr = geld(rs["Freibetrag jährlich"]);
    l.FreibetragMonat = geld(rs["Freibetrag monatlich"]);
    l.HinzurechnungJahr = geld(rs["Hinzurechnung jährlich"]);
    l.HinzurechnungMonat = geld(rs["Hinzurechnung monatlich"]);
    l.KonfAN = ganzOpt(rs["KonfessionskürzelAN"]);
    l.KonfEheg = ganzOpt(rs["KonfessionskürzelEhegatte"]);
    return l;
}

ELStAMEintrag ELStAMLesen(dao::Recordset& rs)
{
    ELStAMEintrag e;
    e.PersonalNr = static_cast<std::int32_t>(rs["PersonalNr"].alsLong());
    e.gueltigAb = rs["gueltigAb"].alsDatum();
    e.Steuerklasse = ganzOpt(rs["Steuerklasse"]);
    e.Faktor = zahl(rs["Faktor"]);
    e.Kinder = zahl(rs["Anzahl Kinderfreibeträge"]);
    e.FreibetragJahr = geld(rs["Freibetrag jährlich"]);
    e.FreibetragMonat = geld(rs["Freibetrag monatlich"]);
    e.HinzurechnungJahr = geld(rs["Hinzurechnung jährlich"]);
    e.HinzurechnungMonat = geld(rs["Hinzurechnung monatlich"]);
    e.KonfAN = ganzOpt(rs["KonfessionskürzelAN"]);
    e.KonfEheg = ganzOpt(rs["KonfessionskürzelEhegatte"]);
    return e;
}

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
    j.Grossbuchstaben += text(rs["Kennbuchstabe FR LStBescheinigung"]).trimmed();
    return j;
}

const QString SqlPerson = u"SELECT * FROM Personal WHERE Nr = ?"_s;
const QString SqlLaeufe = u"SELECT * FROM Lohnjournal WHERE PersonalNr = ? AND Von BETWEEN ? AND ?"
                          " AND ([Minijob PauschSteuer] IS NULL OR [Minijob PauschSteuer] <= 0)"
                          " ORDER BY Von, Abrechnungsmonat"_s;
const QString SqlELStAM = u"SELECT * FROM ELStAM WHERE PersonalNr = ? AND gueltigAb <= ?"
                          " AND Status IN (31, 32, 34, 35) ORDER BY gueltigAb, LfdNr"_s;
const QString SqlJahreswerte = u"SELECT * FROM Jahreswerte WHERE PersonalNr = ? AND Jahr = ?"_s;

namespace {

QString betrag(Currency c)
{
    const std::int64_t cent = c.alsCent();
    const std::int64_t a = cent < 0 ? -cent : cent;
    return (cent < 0 ? u"-"_s : QString()) + QString::number(a / 100) + u'.' + u"%1"_s.arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString ddmm(const QDate& d) { return d.toString(u"ddMM"_s); }

void element(QString& x, const char* tag, const QString& wert)
{
    x += u'<' + QLatin1StringView(tag) + u'>' + XmlMaskieren(wert) + u"</"_s + QLatin1StringView(tag) + u'>';
}

// The two-letter code of a denomination number ("--" for none or an unknown number).
QString konfession(const std::optional<int>& k)
{
    if (!k || *k <= 0)
        return u"--"_s;
    const QStringList liste = ELStAMKonfessionsListe();
    const QString anfang = QString::number(*k) + u';';
    for (const QString& e : liste)
        if (e.startsWith(anfang))
            return e.mid(anfang.size()).left(2);
    return u"--"_s;
}

QString faktorText(double f) { return QString::number(f, 'f', 3); }
bool mitFaktor(const std::optional<int>& klasse, double f) { return klasse.value_or(0) == 4 && f > 0.0 && f < 1.0; }

// One entry of the history in the form the ELStAM exchange gives the attributes.
QString elstamElement(const QDate& ab, const std::optional<int>& klasse, double faktor, const std::optional<int>& an,
                      const std::optional<int>& eheg, double kinder, Currency fbJahr, Currency fbMonat, Currency hzJahr,
                      Currency hzMonat)
{
    QString x = u"<ELStAM gueltig_ab=\""_s + ab.toString(u"yyyy-MM-dd"_s) + u"\">"_s;
    x += u"<Steuerklasse"_s;
    if (mitFaktor(klasse, faktor))
        x += u" faktor=\""_s + faktorText(faktor) + u'"';
    x += u'>' + QString::number(klasse.value_or(0)) + u"</Steuerklasse>"_s;
    x += u"<Kirchensteuerabzug konfession=\""_s + konfession(an) + u'"';
    if (eheg && *eheg > 0)
        x += u" ehegkonfession=\""_s + konfession(eheg) + u'"';
    x += u"/>"_s;
    if (kinder > 0.0)
        x += u"<Kinder>"_s + QString::number(kinder, 'f', 1) + u"</Kinder>"_s;
    if (fbJahr != Currency() || fbMonat != Currency())
        x += u"<Steuerfreibetrag jahr=\""_s + betrag(fbJahr) + u"\" monat=\""_s + betrag(fbMonat) + u"\"/>"_s;
    if (hzJahr != Currency() || hzMonat != Currency())
        x += u"<Hinzurechnungsbetrag jahr=\""_s + betrag(hzJahr) + u"\" monat=\""_s + betrag(hzMonat) + u"\"/>"_s;
    x += u"</ELStAM>"_s;
    return x;
}

// The attributes of the pay runs as period entries (the forms up to 2011): an entry whenever the
// value differs from the run before, the first run always.
QString periodenAusLaeufen(const QList<Lauf>& laeufe, int jahr)
{
    QString klassen, kirche, kircheEheg, freibetrag, hinzu, kinder;
    const Lauf* vorher = nullptr;
    for (const Lauf& l : laeufe) {
        const QString ab = u"gueltig_ab=\""_s + ddmm(l.Von) + u'"';
        const bool faktor = jahr >= 2010 && mitFaktor(l.Steuerklasse, l.Faktor);
        if (!vorher || vorher->Steuerklasse != l.Steuerklasse || (faktor && vorher->Faktor != l.Faktor)) {
            klassen += u"<Steuerklasse "_s + ab;
            if (faktor)
                klassen += u" faktor=\""_s + faktorText(l.Faktor) + u'"';
            klassen += u'>' + QString::number(l.Steuerklasse.value_or(0)) + u"</Steuerklasse>"_s;
        }
        if (!vorher || vorher->KonfAN != l.KonfAN || (jahr >= 2006 && vorher->KonfEheg != l.KonfEheg)) {
            kirche += u"<Kirchensteuerabzug konfession=\""_s + konfession(l.KonfAN) + u'"';
            if (jahr >= 2006 && l.KonfEheg && *l.KonfEheg > 0)
                kirche += u" ehegkonfession=\""_s + konfession(l.KonfEheg) + u'"';
            kirche += u' ' + ab + u"/>"_s;
        }
        if (jahr <= 2005 && l.KonfEheg && *l.KonfEheg > 0 && (!vorher || vorher->KonfEheg != l.KonfEheg))
            kircheEheg += u"<KirchensteuerabzugEheg konfession=\""_s + konfession(l.KonfEheg) + u"\" "_s + ab + u"/>"_s;
        if (jahr >= 2005) {
            if (l.FreibetragJahr != Currency() && (!vorher || vorher->FreibetragJahr != l.FreibetragJahr))
                freibetrag += u"<Steuerfreibetrag "_s + ab + u'>' + betrag(l.FreibetragJahr) + u"</Steuerfreibetrag>"_s;
            if (l.HinzurechnungJahr != Currency() && (!vorher || vorher->HinzurechnungJahr != l.HinzurechnungJahr))
                hinzu += u"<Hinzurechnungsbetrag "_s + ab + u'>' + betrag(l.HinzurechnungJahr) + u"</Hinzurechnungsbetrag>"_s;
            if (l.Kinder > 0.0 && (!vorher || vorher->Kinder != l.Kinder))
                kinder += u"<Kinder "_s + ab + u'>' + QString::number(l.Kinder, 'f', 1) + u"</Kinder>"_s;
        }
        vorher = &l;
    }
    return klassen + kirche + kircheEheg + freibetrag + hinzu + kinder;
}

// The runs as ELStAM entries, for an employee excluded from the exchange: a new entry whenever an
// attribute differs from the run before.
QString elstamAusLaeufen(const QList<Lauf>& laeufe)
{
    QString x;
    const Lauf* vorher = nullptr;
    for (const Lauf& l : laeufe) {
        const bool neu = !vorher || vorher->Steuerklasse != l.Steuerklasse || vorher->Faktor != l.Faktor ||
                         vorher->KonfAN != l.KonfAN || vorher->KonfEheg != l.KonfEheg || vorher->Kinder != l.Kinder ||
                         vorher->FreibetragJahr != l.FreibetragJahr || vorher->FreibetragMonat != l.FreibetragMonat ||
                         vorher->HinzurechnungJahr != l.HinzurechnungJahr || vorher->HinzurechnungMonat != l.HinzurechnungMonat;
        if (neu)
            x += elstamElement(l.Von, l.Steuerklasse, l.Faktor, l.KonfAN, l.KonfEheg, l.Kinder, l.FreibetragJahr,
                               l.FreibetragMonat, l.HinzurechnungJahr, l.HinzurechnungMonat);
        vorher = &l;
    }
    return x;
}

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

QString ELStAMVerlaufText(const QList<ELStAMEintrag>& eintraege, const QDate& Bis)
{
    QString x;
    for (const ELStAMEintrag& e : eintraege) {
        if (!e.gueltigAb.isValid() || e.gueltigAb > Bis)
            continue;
        x += elstamElement(e.gueltigAb, e.Steuerklasse, e.Faktor, e.KonfAN, e.KonfEheg, e.Kinder, e.FreibetragJahr,
                           e.FreibetragMonat, e.HinzurechnungJahr, e.HinzurechnungMonat);
    }
    return x;
}

LStBXmlErgebnis Erzeugen(const Person& p, const QList<Lauf>& laeufe, const QString& elstamVerlauf, const Jahreswerte& j,
                         const LStBXmlEingabe& e)
{
    LStBXmlErgebnis r;
    if (laeufe.isEmpty()) {
        r.Fehler = u"keine Abrechnung im Zeitraum"_s;
        return r;
    }
    const int jahr = e.AbrJahr > 0 ? e.AbrJahr : e.Von.year();
    const QDateTime erstellt = e.Erstellt.isValid() ? e.Erstellt : QDateTime::currentDateTime();
    r.KmId = u"%1-%2-%3-%4"_s.arg(p.Nr).arg(e.Von.toString(u"yyyyMMdd"_s), e.Bis.toString(u"yyyyMMdd"_s),
                                      erstellt.toString(u"yyyyMMddhhmmss"_s));

    const stammdaten::ElsterFelder a = stammdaten::ElsterAdresseLaden(p.Adresse1, p.Adresse2, p.Adresse3);
    const QString name = a[stammdaten::Name].trimmed();
    if (name.isEmpty()) {
        r.Fehler = u"Name fehlt"_s;
        return r;
    }
    const QString etin = jahr <= 2022 ? ETinSchluessel(p.Adresse1, p.Geburtsdatum) : QString();
    const QString idnr = p.IdNr.trimmed();
    if (etin.isEmpty() && idnr.isEmpty()) {
        r.Fehler = jahr <= 2022 ? u"weder eTIN noch Identifikationsnummer"_s : u"Identifikationsnummer fehlt"_s;
        return r;
    }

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
    if (!land.isEmpty()) {
        m1 += u"<AuslandsPLZ laenderkennzeichen=\""_s + XmlMaskieren(land) + u"\">"_s + XmlMaskieren(plz) + u"</AuslandsPLZ>"_s;
    } else {
        element(m1, "PLZ", plz);
    }
    element(m1, "Ort", a[stammdaten::Ort].trimmed());
    m1 += u"</Adresse></Arbeitnehmer>"_s;
    m1 += u"</Allgemein>"_s;
    m1 += u"<Besteuerungsmerkmale>"_s;
    if (jahr >= 2012)
        m1 += p.ELStAMSperre ? elstamAusLaeufen(laeufe) : elstamVerlauf;
    else
        m1 += periodenAusLaeufen(laeufe, jahr);
    m1 += u"</Besteuerungsmerkmale>"_s;

    // The period sums.
    std::vector<Currency> summe(static_cast<size_t>(SummenFelder().size()));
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
        if (qstrcmp(b.Element, "BruttoArbLohn") == 0 && jahr <= 2009) {
            // Up to 2009 the gross pay names the tax table it was taxed by (A general, B special).
            const bool besondere = std::any_of(laeufe.begin(), laeufe.end(), [](const Lauf& l) { return l.BesondereTabelle; });
            m2 += u"<BruttoArbLohn lStTab=\""_s + (besondere ? u"B"_s : u"A"_s) + u"\">"_s + betrag(s) + u"</BruttoArbLohn>"_s;
            continue;
        }
        element(m2, b.Element, betrag(s));
    }
    const Currency kammer = summe[static_cast<size_t>(SummenIndex("Kammerbeitrag"))];
    if (kammer != Currency())
        m2 += u"<Wert name=\"Kammer\">"_s + betrag(kammer) + u"</Wert>"_s;
    m2 += u"<Arbeitgeber>"_s;
    element(m2, "ArbGName", e.Arbeitgeber.Name.trimmed());
    m2 += adresseArbeitgeber(e.Arbeitgeber);
    element(m2, "ArbGStNr", LStBElsterSteuerNr(e.Arbeitgeber));
    element(m2, "ArbGFANr", e.Arbeitgeber.FANr.trimmed());
    element(m2, "ArbGFAName", e.Arbeitgeber.FAName.trimmed());
    m2 += u"</Arbeitgeber>"_s;
    m2 += u"</Besteuerungsgrundlagen>"_s;
    m2 += u"</Lohnsteuerbescheinigung>"_s;
    r.Ok = true;
    return r;
}

} // namespace lstb

QString LStBELStAMVerlauf(dao::Database& db, std::int32_t PersonalNr, const QDate& Von, const QDate& Bis)
{
    Q_UNUSED(Von);
    QList<lstb::ELStAMEintrag> liste;
    try {
        dao::Recordset rs = db.OpenRecordset(lstb::SqlELStAM, {PersonalNr, Bis}, dao::dbOpenSnapshot, dao::dbReadOnly);
        while (!rs.Eof()) {
            liste << lstb::ELStAMLesen(rs);
            rs.MoveNext();
        }
    } catch (const basis::Fehler&) {
        return {};
    }
    return lstb::ELStAMVerlaufText(liste, Bis);
}

LStBXmlErgebnis LStBXmlErzeugen(QString& Xml, dao::Database& db, const LStBXmlEingabe& e)
{
    LStBXmlErgebnis r;
    try {
        lstb::Person p;
        {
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
            dao::Recordset rs = db.OpenRecordset(lstb::SqlJahreswerte, {e.PersonalNr, e.Von.year()}, dao::dbOpenSnapshot, dao::dbReadOnly);
            if (!rs.Eof())
                j = lstb::JahreswerteLesen(rs);
        }
        const int jahr = e.AbrJahr > 0 ? e.AbrJahr : e.Von.year();
        const QString verlauf = jahr >= 2012 && !p.ELStAMSperre ? LStBELStAMVerlauf(db, e.PersonalNr, e.Von, e.Bis) : QString();
        r = lstb::Erzeugen(p, laeufe, verlauf, j, e);
    } catch (const basis::Fehler& f) {
        r = {};
        r.Fehler = f.what();
    }
    if (r.Ok)
        Xml += r.Meldung1 + r.Meldung2;
    return r;
}

} // namespace elster

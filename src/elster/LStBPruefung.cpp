/*
 * Reads, writes and checks the employer data of the wage-tax certificates, and checks the marked
 * list rows before they are sent. The settings table Einstellungen drives reading and writing
 * alike: each key is tied to one member of LStBArbeitgeber. ArbeitgeberDatenPruefen keeps the
 * first missing field it finds, except a missing '@' in the data supplier, which overrides it.
 * Only after every field has passed does it count runs without a confession code.
 * MarkierteZeilenPruefen first reads all tables once through lesen into a Bestand keyed by
 * personnel number, then judges each marked row in a fixed order of checks, building the
 * certificate only for rows that pass them all.
 */
#include "elster/LStB.h"

#include "data/Mandant.h"
#include "elster/LStBVersand.h"
#include "elster/LStBXml.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/eric/Eric.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

// Ties a settings key to a member pointer of LStBArbeitgeber, so reading and writing walk one
// table and cannot drift apart.
struct Einstellung {
    const char* schluessel;
    QString LStBArbeitgeber::*feld;
};

// In the order the window writes them back when it closes.
const Einstellung Einstellungen[] = {
    {"ElsterLStAGName", &LStBArbeitgeber::Name},
    {"ElsterLStFANr", &LStBArbeitgeber::FANr},
    {"ElsterLStFAName", &LStBArbeitgeber::FAName},
    {"ElsterLStDatenlieferant", &LStBArbeitgeber::Datenlieferant},
    {"ElsterLStAGStrasse", &LStBArbeitgeber::Strasse},
    {"ElsterLStAGHausNr", &LStBArbeitgeber::HausNr},
    {"ElsterLStAGHausNrZusatz", &LStBArbeitgeber::HausNrZusatz},
    {"ElsterLStAGPLZ", &LStBArbeitgeber::PLZ},
    {"ElsterLStAGOrt", &LStBArbeitgeber::Ort},
    {"ElsterLStAGPostfach", &LStBArbeitgeber::Postfach},
    {"ElsterLStAdressenzusatz", &LStBArbeitgeber::Adressenzusatz},
    {"ElsterSteuerNr", &LStBArbeitgeber::SteuerNr},
};

// A text of only blanks counts as empty.
bool leer(const QString& s) { return s.trimmed().isEmpty(); }

} // namespace

LStBArbeitgeber LStBArbeitgeberLesen(data::Mandant& m)
{
    // Defaults from the client row where a setting is missing or empty.
    QString name, adresse3, faNr, steuerNr;
    try {
        // When there is no recordset or it has no row, the defaults stay empty strings.
        if (dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten); rs && !rs->Eof()) {
            auto t = [&](const char* f) { return (*rs)[f].istNull() ? QString() : (*rs)[f].alsText(); };
            name = t("Adresse 1");
            adresse3 = t("Adresse 3");
            faNr = t("Finanzamt-Nr");
            steuerNr = t("Steuer-Nr");
        }
    } catch (const basis::Fehler& f) {
        // The fields start without the client's defaults; the clerk learns why they are empty.
        dialoge::MsgBox(LStBDatenbankFehlerText(MandantNichtGelesen, f), dialoge::vbNurOK);
    }
    // Adresse 3 is split by position: "12345 Berlin" gives PLZ "12345" and Ort " Berlin". Keys
    // without an entry here get an empty default from value().
    const QHash<QString, QString> vorgaben = {
        {u"ElsterLStAGName"_s, name},
        {u"ElsterLStAGPLZ"_s, adresse3.left(5)},
        {u"ElsterLStAGOrt"_s, adresse3.mid(5)},
        {u"ElsterLStFANr"_s, faNr},
        {u"ElsterSteuerNr"_s, steuerNr},
    };
    LStBArbeitgeber ag;
    for (const Einstellung& e : Einstellungen) {
        const QString schluessel = QString::fromLatin1(e.schluessel);
        QString wert = m.EinstellungLesen(schluessel, QString());
        // Only an empty setting takes the default; a setting of blanks is kept as it is.
        if (wert.isEmpty())
            wert = vorgaben.value(schluessel);
        ag.*(e.feld) = wert;
    }
    return ag;
}

bool LStBArbeitgeberSchreiben(data::Mandant& m, const LStBArbeitgeber& ag)
{
    bool alle = true;
    for (const Einstellung& e : Einstellungen)
        alle = m.EinstellungSchreiben(QString::fromLatin1(e.schluessel), ag.*(e.feld)) && alle;
    return alle;
}

QString LStBDatenlieferantHinweis()
{
    return u"Ab 2008 muss der Datenlieferant eine E-Mail-Adresse enthalten.\r\n\r\n"
           u"Bitte geben Sie den Datenlieferanten zeilenweise in dieser Form an:\r\n"
           u"Name\r\nStraße Hausnummer\r\nPLZ Ort\r\nTelefon\r\nE-Mail-Adresse"_s;
}

// %1 is the number of runs, %2 the year.
QString LStBOhneKonfessionText(int Laeufe, int AbrJahr)
{
    return u"%1 Abrechnung(en) des Jahres %2 ohne Konfessionskürzel: Bitte übernehmen Sie die Konfessionsbelegung "
           u"(Schalter \"Konfessionsbelegung\", \"In Abrechnungen übernehmen\"), bevor Bescheinigungen gesendet werden."_s
        .arg(Laeufe)
        .arg(AbrJahr);
}

// Builds the ELSTER form of the tax number through ERiC, using the first two characters of the
// trimmed office number as the state prefix. Any non-zero return leaves the result empty, which
// the check reports as an invalid tax number.
QString LStBElsterSteuerNr(const LStBArbeitgeber& ag)
{
    const QString faNr = ag.FANr.trimmed();
    eric::Puffer p = eric::EricRueckgabepufferErzeugen();
    QString ergebnis;
    if (eric::EricMakeElsterStnr(ag.SteuerNr, faNr.left(2), faNr, p) == 0)
        ergebnis = QString::fromLatin1(eric::EricRueckgabepufferInhalt(p));
    // The buffer is freed on the success path and the failure path alike.
    eric::EricRueckgabepufferFreigeben(p);
    return ergebnis;
}

LStBArbeitgeberBefund ArbeitgeberDatenPruefen(const LStBArbeitgeber& ag, int AbrJahr, dao::Database* db)
{
    LStBArbeitgeberBefund b;
    // Keeps only the first finding; later missing fields do not replace it, so the clerk is sent
    // to the first field in this order.
    auto befund = [&](LStBArbeitgeberFeld feld, const QString& text) {
        if (!b.Fehler()) {
            b.Feld = feld;
            b.Text = text;
        }
    };
    if (leer(ag.Name))
        befund(LStBArbeitgeberFeld::Name, u"Der Name des Arbeitgebers fehlt."_s);
    // A Postfach replaces street and house number: with a Postfach, a missing street passes.
    if ((leer(ag.Strasse) || leer(ag.HausNr)) && leer(ag.Postfach))
        befund(LStBArbeitgeberFeld::Strasse, u"Straße und Hausnummer oder Postfach des Arbeitgebers fehlen."_s);
    if (leer(ag.PLZ))
        befund(LStBArbeitgeberFeld::PLZ, u"Die Postleitzahl des Arbeitgebers fehlt."_s);
    if (leer(ag.Ort))
        befund(LStBArbeitgeberFeld::Ort, u"Der Ort des Arbeitgebers fehlt."_s);
    if (leer(ag.FAName))
        befund(LStBArbeitgeberFeld::FAName, u"Der Name des Finanzamts fehlt."_s);
    if (leer(ag.Datenlieferant))
        befund(LStBArbeitgeberFeld::Datenlieferant, u"Die Angaben zum Datenlieferanten fehlen."_s);
    // Computed even after an earlier finding, so the result always carries the converted number or
    // an empty one.
    b.ElsterSteuerNr = LStBElsterSteuerNr(ag);
    if (b.ElsterSteuerNr.isEmpty())
        befund(LStBArbeitgeberFeld::SteuerNr,
               u"Die Steuernummer des Arbeitgebers ist ungültig oder passt nicht zur Finanzamt-Nr."_s);
    if (AbrJahr >= 2008 && !ag.Datenlieferant.contains(u'@')) {
        // This finding wins over an earlier one: without it no transmission is accepted at all.
        b.Feld = LStBArbeitgeberFeld::Datenlieferant;
        b.Text = u"Der Datenlieferant muss eine E-Mail-Adresse enthalten."_s;
        b.AtZeichenFehlt = true;
    }
    // With any finding the confession count is skipped and the field finding is returned.
    if (b.Fehler())
        return b;
    b.Text = u"Die allgemeinen Arbeitgeberangaben wurden geprüft"_s;
    if (db) {
        // A count that cannot be read is no count of 0: the failure goes to the caller.
        dao::Recordset rs = db->OpenRecordset(
            u"SELECT Count(*) AS Anzahl FROM Lohnjournal WHERE Abrechnungsjahr = ? AND KonfessionskürzelAN IS NULL AND "_s
                + lstb::SqlEinzelnBesteuert(),
            {AbrJahr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        // Without a row the count keeps its initial value.
        if (!rs.Eof())
            b.LaeufeOhneKonfession = static_cast<int>(rs["Anzahl"].alsLong());
    }
    // The confession finding can only appear after all fields have passed, and it replaces the
    // success text.
    if (b.LaeufeOhneKonfession > 0) {
        b.Feld = LStBArbeitgeberFeld::Konfession;
        b.Text = LStBOhneKonfessionText(b.LaeufeOhneKonfession, AbrJahr);
    }
    return b;
}

// Maps the check codes 0 to 9 to their messages; any other code gives an empty string. The text of
// code 8 is shortened below to take a detail.
QString LStBPruefText(int pruefung)
{
    switch (pruefung) {
    case 0: return u"Fehler: Mitarbeiter nicht gefunden."_s;
    case 1: return u"Fehler: Adresszeile 3 fehlt."_s;
    case 2: return u"Fehler: AGS Wohnsitzbundesland konnte nicht ermittelt werden."_s;
    case 3: return u"Fehler: AGS Lohnsteuerkarte fehlt oder unvollständig."_s;
    case 4: return u"Fehler: eTIN konnte nicht ermittelt werden (Name/Geburtsdatum)."_s;
    case 5: return u"Fehler: Adresszeile 2 fehlt."_s;
    case 6: return u"Fehler: Identifikationsnummer ist falsch."_s;
    case 7: return u"Fehler: ELStAM-Daten fehlen (nur erlaubt mit ELStAM-Sperre)."_s;
    case 8: return u"Fehler: Bescheinigung konnte nicht erstellt werden."_s;
    case 9: return u"Fehler: Identifikationsnummer fehlt."_s;
    default: return {};
    }
}

namespace {

// Everything the check reads, each table once for all marked rows.
struct Bestand {
    // All four maps are keyed by personnel number, and only numbers of marked rows are stored.
    QHash<std::int32_t, lstb::Person> personen;
    QHash<std::int32_t, QList<lstb::Lauf>> laeufe;
    QHash<std::int32_t, QList<lstb::ELStAMEintrag>> elstam;
    QHash<std::int32_t, lstb::Jahreswerte> jahreswerte;
};

// Collects the numbers of the marked rows and the span from the earliest valid Von to the latest
// valid Bis. For example, rows 01.01.–31.03. and 01.07.–31.12. give one query from 01.01. to
// 31.12.; runs in the gap are read too and filtered out per row by imZeitraum.
Bestand lesen(dao::Database& db, const QList<LStBListenZeile>& markiert, int jahr)
{
    Bestand b;
    QDate von, bis;
    QSet<std::int32_t> nummern;
    for (const LStBListenZeile& z : markiert) {
        nummern.insert(z.PersonalNr);
        if (z.Von.isValid() && (!von.isValid() || z.Von < von))
            von = z.Von;
        if (z.Bis.isValid() && (!bis.isValid() || z.Bis > bis))
            bis = z.Bis;
    }
    {
        // Reads every Personal row and keeps only the marked numbers in memory.
        dao::Recordset rs = db.OpenRecordset(u"SELECT "_s + lstb::PersonSpalten() + u" FROM Personal"_s, dao::Parameter{},
                                             dao::dbOpenSnapshot, dao::dbReadOnly);
        while (!rs.Eof()) {
            const auto nr = static_cast<std::int32_t>(rs["Nr"].alsLong());
            if (nummern.contains(nr))
                b.personen.insert(nr, lstb::PersonLesen(rs));
            rs.MoveNext();
        }
    }
    // When no marked row has valid dates, no runs are read and every row gets an empty run list.
    if (von.isValid() && bis.isValid()) {
        dao::Recordset rs = db.OpenRecordset(
            u"SELECT "_s + lstb::LaufSpalten() +
            u" FROM Lohnjournal WHERE Von BETWEEN ? AND ? AND "_s + lstb::SqlEinzelnBesteuert() +
            u" ORDER BY PersonalNr, Von, Abrechnungsmonat"_s,
            {von, bis}, dao::dbOpenSnapshot, dao::dbReadOnly);
        // Twelve runs per employee and year: read once, forward, without a row cache.
        rs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
            // The first column of LaufSpalten is taken as the personnel number.
            const auto nr = static_cast<std::int32_t>(z.Value(0).toInt());
            if (nummern.contains(nr))
                b.laeufe[nr].append(lstb::LaufLesen(z));
        });
    }
    // ELStAM entries are read only from 2012 on, matching the check below that requires them from
    // that year.
    if (jahr >= 2012) {
        dao::Recordset rs = db.OpenRecordset(
            u"SELECT "_s + lstb::ELStAMSpalten() +
                u" FROM ELStAM WHERE Status IN (31, 32, 34, 35) ORDER BY PersonalNr, gueltigAb, LfdNr"_s,
            dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
        while (!rs.Eof()) {
            const auto nr = static_cast<std::int32_t>(rs["PersonalNr"].alsLong());
            if (nummern.contains(nr))
                b.elstam[nr].append(lstb::ELStAMLesen(rs));
            rs.MoveNext();
        }
    }
    {
        // A second row for the same person replaces the first one in the map.
        dao::Recordset rs = db.OpenRecordset(u"SELECT * FROM Jahreswerte WHERE Jahr = ?"_s, {jahr}, dao::dbOpenSnapshot,
                                             dao::dbReadOnly);
        while (!rs.Eof()) {
            const auto nr = static_cast<std::int32_t>(rs["PersonalNr"].alsLong());
            if (nummern.contains(nr))
                b.jahreswerte.insert(nr, lstb::JahreswerteLesen(rs));
            rs.MoveNext();
        }
    }
    return b;
}

// Keeps the runs whose start lies within von to bis, both ends included; the end of a run is not
// looked at.
QList<lstb::Lauf> imZeitraum(const QList<lstb::Lauf>& alle, const QDate& von, const QDate& bis)
{
    QList<lstb::Lauf> l;
    for (const lstb::Lauf& x : alle)
        if (x.Von >= von && x.Von <= bis)
            l.append(x);
    return l;
}

} // namespace

LStBPruefErgebnis MarkierteZeilenPruefen(dao::Database& db, const LStBPruefKontext& k, const QList<LStBListenZeile>& markiert)
{
    LStBPruefErgebnis e;
    // A table that cannot be read gives no verdict at all: the failure goes to the caller, who
    // reports it, rather than every row failing as if its employee were missing.
    const Bestand bestand = lesen(db, markiert, k.AbrJahr);
    // Rows without a given creation time share one timestamp, taken once before the loop.
    const QDateTime erstellt = k.Erstellt.isValid() ? k.Erstellt : QDateTime::currentDateTime();
    for (const LStBListenZeile& z : markiert) {
        QString urteil;
        // A marked row whose employee is not in Personal gets code 0 and no further checks.
        const auto it = bestand.personen.constFind(z.PersonalNr);
        if (it == bestand.personen.constEnd()) {
            urteil = LStBPruefText(0);
        } else {
            const lstb::Person& p = *it;
            // The state is looked up only when Adresse 3 is present; otherwise the empty result
            // would be read as code 2, but code 1 is reported first.
            const QString land = leer(p.Adresse3) ? QString() : BundeslandAusAGS(p.Adresse3, p.AGSWohnsitz.trimmed(), k.agsSuche);
            QString etin;
            // From 2023 the eTIN is not derived; a fixed non-empty text stands in, so the eTIN
            // check always passes.
            if (k.AbrJahr >= 2023)
                etin = u"entfällt ab  2023"_s;
            else
                etin = ETinSchluessel(p.Adresse1, p.Geburtsdatum);
            const QString idnr = p.IdNr.trimmed();
            const QList<lstb::ELStAMEintrag> elstam = bestand.elstam.value(p.Nr);
            const bool elstamPflicht = k.AbrJahr >= 2012 && !p.ELStAMSperre;
            const QString verlauf = elstamPflicht ? lstb::ELStAMVerlaufText(elstam, z.Von, z.Bis) : QString();
            // The checks run in this order and the first that fails gives the verdict; a row that
            // fails several checks shows only one message.
            if (leer(p.Adresse3))
                urteil = LStBPruefText(1);
            else if (land.isEmpty())
                urteil = LStBPruefText(2);
            else if (p.AGSKarte.trimmed().size() != 8)
                urteil = LStBPruefText(3);
            else if (etin.isEmpty())
                urteil = LStBPruefText(4);
            else if (leer(p.Adresse2))
                urteil = LStBPruefText(5);
            // From 2023 the IdNr is the only key of the employee: an empty one cannot pass, and the
            // clerk reads that it is missing, not that it is wrong.
            else if (idnr.isEmpty() && k.AbrJahr >= 2023)
                urteil = LStBPruefText(9);
            else if (!idnr.isEmpty() && !k.TestModus && eric::EricPruefeIdentifikationsMerkmal(p.IdNr) > 0)
                urteil = LStBPruefText(6);
            else if (elstamPflicht && verlauf.isEmpty())
                urteil = LStBPruefText(7);
            else {
                LStBXmlEingabe x;
                x.PersonalNr = p.Nr;
                x.Von = z.Von;
                x.Bis = z.Bis;
                x.AbrJahr = k.AbrJahr;
                x.Arbeitgeber = k.Arbeitgeber;
                x.Erstellt = erstellt;
                const LStBXmlErgebnis d = lstb::Erzeugen(p, imZeitraum(bestand.laeufe.value(p.Nr), z.Von, z.Bis), verlauf,
                                                         bestand.jahreswerte.value(p.Nr), x);
                if (!d.Ok) {
                    // chopped(1) drops the full stop of code 8, so the detail goes inside:
                    // "Fehler: Bescheinigung konnte nicht erstellt werden (detail)."
                    urteil = LStBPruefText(8).chopped(1) + u" ("_s + d.Fehler + u")."_s;
                } else {
                    // Only this path yields the OK verdict and a row in GepruefteDaten, so
                    // GepruefteDaten has fewer entries than Urteile whenever rows fail.
                    urteil = QString::fromLatin1(LStBPruefOK);
                    LStBGepruefteZeile g;
                    g.PersonalNr = p.Nr;
                    g.Bundesland = land;
                    g.Von = z.Von;
                    g.Bis = z.Bis;
                    g.ETin = etin;
                    g.Meldung1 = d.Meldung1;
                    g.Meldung2 = d.Meldung2;
                    e.GepruefteDaten.append(g);
                }
            }
        }
        // Passed and faulty rows are counted by comparing the verdict text with LStBPruefOK.
        if (urteil == QLatin1StringView(LStBPruefOK))
            ++e.Geprueft;
        else
            ++e.Fehlerhaft;
        // Urteile holds one verdict per marked row, in the order of markiert.
        e.Urteile.append(urteil);
        // Called once after each row, whatever its verdict.
        if (k.nachZeile)
            k.nachZeile();
    }
    return e;
}

} // namespace elster

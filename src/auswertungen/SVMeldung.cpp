/*
 * Helpers for social-insurance notifications. WertermittlungEinschalten reads the selectable funds
 * with MeldeKassenLesen, then determines the period and sums with MeldewerteErmitteln for the
 * first fund, or without a fund for groups 109 and 110 from 2003, and finally reads the Gleitzone
 * status. The employee list is built with MeldeListenBedingung and MeldeListenSQL, where the sort
 * field is checked against the fields of Personal. After a list print, MarkenZuruecksetzen clears
 * the print marks in one transaction. The remaining functions supply the reason table and read or
 * normalise the values of one notification.
 */
#include "auswertungen/SVMeldung.h"

#include "abrechnung/SozialversicherungAbfragen.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "stammdaten/StammBefehle.h"

namespace auswertungen {

QString OhneKrankenkasseMeldung()
{
    return QStringLiteral("Für diesen Mitarbeiter wurde weder in den Personaldaten\r\n"
                          "noch in den Abrechnungsdaten eine Krankenkasse festgestellt!\r\n\r\n"
                          "Sie sollten also zuerst in der Personalmaske eine Krankenkasse\r\n"
                          "für diesen Mitarbeiter zuweisen.\r\n\r\n"
                          "Falls keine Firmen-Krankenkasse bei den Mandanten-Angaben eingestellt\r\n"
                          "wurde, sollte dieses ebenfalls vorgenommen werden, da die\r\n"
                          "Firmen-Krankenkasse zwingend vorhanden sein muss.");
}

std::vector<MeldeKasse> MeldeKassenLesen(dao::Database& db, int abrJahr, std::int32_t personalNr, const QVariant& krankenkassenNr)
{
    std::vector<MeldeKasse> liste;
    // A Null or non-positive number means there is no own fund.
    long eigene = krankenkassenNr.isNull() ? 0 : static_cast<long>(krankenkassenNr.toLongLong());
    if (eigene > 0) {
        try {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Suchname FROM Krankenkassen WHERE Nr = ?"),
                                                 dao::Parameter{static_cast<qlonglong>(eigene)}, dao::dbOpenDynaset, dao::dbReadOnly);
            // If the own fund is missing from the fund table or cannot be read, eigene becomes 0,
            // so the journal loop below skips no fund.
            if (rs.Eof())
                eigene = 0;
            else
                liste.push_back({eigene, rs[0].Value().toString()});
        } catch (const basis::Fehler&) {
            eigene = 0;
        }
    }
    try {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT DISTINCT KrankenkassenNr, Krankenkassen.Suchname FROM Lohnjournal INNER JOIN Krankenkassen ON "
                           "Lohnjournal.KrankenkassenNr = Krankenkassen.Nr WHERE PersonalNr = ? AND Abrechnungsjahr = ? "
                           "ORDER BY KrankenkassenNr"),
            dao::Parameter{personalNr, abrJahr}, dao::dbOpenDynaset, dao::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const long nr = static_cast<long>(rs[0].Value().toLongLong());
            // Skipping the own fund avoids listing it twice. For example, own fund 5 with journal
            // funds 3, 5 and 7 gives [5, 3, 7].
            if (nr != eigene)
                liste.push_back({nr, rs[1].Value().toString()});
        }
    } catch (const basis::Fehler&) {
    }
    return liste;
}

bool OhneKasseGemeldet(const QString& personengruppe, int abrJahr)
{
    const QString g = personengruppe.trimmed();
    // The group is compared after trimming: " 110 " in 2003 gives true, while "109" in 2002 gives
    // false.
    return abrJahr >= 2003 && (g == QLatin1String("109") || g == QLatin1String("110"));
}

Meldewerte MeldewerteErmitteln(dao::Database& db, int abrJahr, bool lohnkontoOhneVortragswerte, const MeldePerson& p,
                               std::optional<long> kasse)
{
    Meldewerte w;
    // For groups 109 and 110 from 2003, any fund passed in is dropped, so the period is read over
    // every pay run.
    const std::optional<long> fonds = OhneKasseGemeldet(p.personengruppe, abrJahr) ? std::nullopt : kasse;
    const druck::Meldezeitraum z = druck::MeldezeitraumLesen(db, abrJahr, p.nr, fonds, p.eintrittsdatum);
    w.von = z.von;
    w.bis = z.bis;
    // Without a complete period, or below without read sums, the result keeps brutto "000000" and
    // an empty rentenEntgelt.
    if (!z.von.isValid() || !z.bis.isValid())
        return w;
    const druck::Meldesummen s = druck::MeldesummenLesen(db, abrJahr, p.nr, z.von.month(), z.bis.month(), lohnkontoOhneVortragswerte);
    if (!s.gelesen)
        return w;
    // Short-term employment is free of contributions in every year: no gross is notified.
    w.brutto = p.personengruppe.trimmed() == QLatin1String("110") ? QStringLiteral("000000") : druck::SechsStellig(s.brutto);
    w.rentenEntgelt = druck::SechsStellig(s.rentenEntgelt);
    return w;
}

Wertermittlung WertermittlungEinschalten(dao::Database& db, int abrJahr, bool lohnkontoOhneVortragswerte, const MeldePerson& p,
                                         const QVariant& krankenkassenNr)
{
    Wertermittlung e;
    e.kassen = MeldeKassenLesen(db, abrJahr, p.nr, krankenkassenNr);
    // There are three cases. A non-empty list uses its first fund. An empty list for a group
    // notified without a fund determines values with no fund. Anything else only sets ohneKasse
    // and leaves werte at its defaults.
    if (!e.kassen.empty())
        e.werte = MeldewerteErmitteln(db, abrJahr, lohnkontoOhneVortragswerte, p, e.kassen.front().nr);
    else if (OhneKasseGemeldet(p.personengruppe, abrJahr))
        e.werte = MeldewerteErmitteln(db, abrJahr, lohnkontoOhneVortragswerte, p, std::nullopt);
    else
        e.ohneKasse = true;
    // The Gleitzone status is read in all three cases, including ohneKasse.
    e.gleitzone = abrechnung::GleitzonenStatus(db, abrJahr, p.nr);
    return e;
}

bool SortierfeldGueltig(dao::Database& db, const QString& feld)
{
    // The name is later placed between [ and ] in MeldeListenSQL, so bracket characters and empty
    // names are refused before any lookup.
    if (feld.trimmed().isEmpty() || feld.contains(QLatin1Char(']')) || feld.contains(QLatin1Char('[')))
        return false;
    try {
        // WHERE 1 = 0 returns no rows; the query only supplies the field list of Personal.
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Personal WHERE 1 = 0"), dao::dbOpenDynaset, dao::dbReadOnly);
        return rs.Fields().enthaelt(feld);
    } catch (const basis::Fehler&) {
        return false;
    }
}

QString MeldeMarke(Meldegrund g)
{
    switch (g) {
    case Meldegrund::Anmeldung: return QStringLiteral("Anmeldungdrucken");
    case Meldegrund::Abmeldung: return QStringLiteral("Abmeldungdrucken");
    default: return {};
    }
}

QString MeldeListenBedingung(Meldegrund g, Beschaeftigung b)
{
    // Any reason other than Anmeldung and Abmeldung selects the active employees. For example,
    // Abmeldung with Geringfuegig gives "Abmeldungdrucken = TRUE AND Versteuerungsart > 0", while
    // Alle adds nothing.
    QString w = g == Meldegrund::Anmeldung   ? QStringLiteral("Anmeldungdrucken = TRUE")
                : g == Meldegrund::Abmeldung ? QStringLiteral("Abmeldungdrucken = TRUE")
                                             : QStringLiteral("Aktiv = TRUE");
    if (b == Beschaeftigung::Normal)
        w += QStringLiteral(" AND Versteuerungsart = 0");
    else if (b == Beschaeftigung::Geringfuegig)
        w += QStringLiteral(" AND Versteuerungsart > 0");
    return w;
}

QString MeldeListenSQL(dao::Database& db, bool einzelModus, const QString& bedingung, const QString& sortfeld, bool absteigend)
{
    QString sql = QStringLiteral("SELECT * FROM Personal ");
    // In single mode the condition is ignored and every employee is selected.
    if (!einzelModus)
        sql += QStringLiteral(" WHERE ") + bedingung;
    const QString feld = SortierfeldGueltig(db, sortfeld) ? sortfeld : QStringLiteral("Nr");
    // For example, sort field "Name" ascending in single mode gives "SELECT * FROM Personal  ORDER
    // BY Personal.[Name] ASC".
    return sql + QStringLiteral(" ORDER BY Personal.[") + feld + (absteigend ? QStringLiteral("] DESC") : QStringLiteral("] ASC"));
}

bool MarkenZuruecksetzen(dao::Workspace& ws, dao::Database& db, Meldegrund g, const std::vector<QVariant>& personalNr)
{
    const QString marke = MeldeMarke(g);
    // For the annual reason, which has no mark, or for an empty list, nothing is written and no
    // transaction is opened.
    if (marke.isEmpty() || personalNr.empty())
        return true;
    ws.BeginTrans();
    try {
        for (const QVariant& nr : personalNr) {
            // A Null number raises an error inside the try, so every update already made is rolled
            // back.
            if (nr.isNull())
                throw basis::Fehler(3021, QStringLiteral("Kein aktueller Datensatz."));
            // The field name can only be one of the two fixed marks from MeldeMarke; the number is
            // bound as a parameter.
            db.Execute(QStringLiteral("UPDATE Personal SET [%1] = False WHERE Nr = ?").arg(marke), dao::Parameter{nr}, dao::dbFailOnError);
        }
        ws.CommitTrans();
        return true;
    } catch (const basis::Fehler& f) {
        // An error from the rollback itself is swallowed, so the original error is still reported.
        try {
            ws.Rollback();
        } catch (const basis::Fehler&) {
        }
        dialoge::MsgBox(stammdaten::FehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f, true), dialoge::vbNurOK,
                        QStringLiteral("Meldewesen"));
        return false;
    }
}

const std::vector<std::pair<int, QString>>& Abgabegruende()
{
    // The table is built once, on the first call, and kept in the order the reason list shows it.
    static const std::vector<std::pair<int, QString>> g = {
        {0, QStringLiteral("Ohne normalen Abgabegrund")},
        {10, QStringLiteral("Anmeldung wegen Beginn einer Beschäftigung")},
        {11, QStringLiteral("Anmeldung wegen Krankenkassenwechsel")},
        {12, QStringLiteral("Anmeldung wegen Beitragsgruppenwechsel")},
        {13, QStringLiteral("Anmeldung wegen sonstiger Gründe / Änderung im Beschäftigungsverhältnis")},
        {30, QStringLiteral("Abmeldung wegen Ende einer Beschäftigung")},
        {31, QStringLiteral("Abmeldung wegen Krankenkassenwechsel")},
        {32, QStringLiteral("Abmeldung wegen Beitragsgruppenwechsel")},
        {33, QStringLiteral("Abmeldung wegen sonstiger Gründe / Änderung im Beschäftigungsverhältnis")},
        {34, QStringLiteral("Abmeldung wegen Ende einer SV-Rechtlichen Beschäftigung nach Unterbrechung > 1 Monat")},
        {35, QStringLiteral("Abmeldung wegen Arbeitskampf > 1 Monat")},
        {36, QStringLiteral("Abmeldung wegen Wechsel des Entgeltabrechnungssystems")},
        {40, QStringLiteral("Gleichzeitige An- und Abmeldung wegen Ende der Beschäftigung")},
        {49, QStringLiteral("Abmeldung wegen Tod")},
        {50, QStringLiteral("Jahresmeldung")},
        {51, QStringLiteral("Unterbrechungsmeldung wegen Bezug von / Anspruch auf Entgeltersatzleistungen")},
        {52, QStringLiteral("Unterbrechungsmeldung wegen Erziehungsurlaub")},
        {53, QStringLiteral("Unterbrechungsmeldung wegen gesetzlicher Dienstpflicht")},
        {54, QStringLiteral("Meldung eines einmalig gezahlten Arbeitsentgelts (Sondermeldung)")},
        {70, QStringLiteral("Jahresmeldung für freigestellte Arbeitnehmer")},
        {71, QStringLiteral("Meldung des Vortages der Insolvenz / der Freistellung")},
        {72, QStringLiteral("Entgeltmeldung zum rechtlichen Ende der Beschäftigung")},
    };
    return g;
}

int SonderformGrund(Sonderform f, int abrJahr)
{
    // From 2003 the check notification is filed as a registration.
    return f == Sonderform::Kontrollmeldung && abrJahr >= 2003 ? 10 : 0;
}

MeldeFelder MeldefelderLesen(const std::function<QVariant(const QString&)>& feld, int abrJahr)
{
    // A Null field gives an empty text; any other value is trimmed.
    const auto text = [&](const char* name) {
        const QVariant w = feld(QString::fromUtf8(name));
        return w.isNull() ? QString() : w.toString().trimmed();
    };
    MeldeFelder f;
    const QVariant pv = feld(QStringLiteral("Pflegeversicherung"));
    const int pflege = pv.isNull() ? 0 : pv.toInt();
    // The window shows the group as stored; the print maps the pension digit by the year.
    f.beitragsgruppe = text("SV-Schlüssel") + ((pflege == 0 || pflege == 3) ? QStringLiteral("1") : QStringLiteral("0"));
    if (abrJahr < 2012) {
        f.taetigkeitsschluessel = text("Tätigkeitsschlüssel A") + text("Tätigkeitsschlüssel B");
        f.taetigkeitLaenge = 5;
    } else {
        f.taetigkeitsschluessel = text("TätigkeitsschlüsselNeu");
        f.taetigkeitLaenge = 9;
    }
    // Keys longer than the length for the year are cut; shorter keys stay as they are.
    f.taetigkeitsschluessel = f.taetigkeitsschluessel.left(f.taetigkeitLaenge);
    f.laenderschluessel = druck::Laenderschluessel(text("Länderschlüssel"));
    f.egGeburtsland = druck::Laenderschluessel(text("EG-Geburtsland"));
    f.egVersicherungsNr = text("EG-Versicherungs-Nr");
    f.geburtsname = text("Geburtsname");
    f.geburtsort = text("Geburtsort");
    f.geburtsdatum = druck::DatumAusWert(feld(QStringLiteral("Geburtsdatum")));
    const QVariant g = feld(QStringLiteral("Geschlecht"));
    // A Null sex counts as not male.
    f.maennlich = !g.isNull() && g.toBool();
    return f;
}

QString BruttoNormieren(const QString& eingabe)
{
    basis::Currency betrag;
    try {
        // If the conversion throws, betrag keeps its default-constructed value, and the text is
        // treated like one that holds no number.
        betrag = basis::Currency::ausDouble(basis::Val(eingabe));
    } catch (const basis::Fehler&) {
        // Beyond what an amount can hold: counts as no number.
    }
    return druck::SechsStellig(betrag);
}

} // namespace auswertungen

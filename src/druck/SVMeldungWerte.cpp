/*
 * Reads from the database what the social-insurance notification form needs per employee and turns
 * it into form values. These are the employment period from the pay journal, the gross sums
 * through the query of RVAVBruttoSQL, the accident insurance lines, and the formatted contribution
 * group and country keys. SVMeldungDatensatz ties these together: it resets its elements and
 * decides from the reason key in element 1 whether this is a deregistration. It then reads the
 * period and sums to match, fills the print variables in place and returns the positions to define
 * again. Queries bind their values as parameters, and a basis::Fehler turns into an empty result.
 */
#include "druck/SVMeldungWerte.h"

#include "abrechnung/SozialversicherungAbfragen.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"

#include <QDateTime>

namespace druck {

namespace {

// Null gives an empty string, not the text of a Null variant.
QString trimmed(const QVariant& w) { return w.isNull() ? QString() : w.toString().trimmed(); }

// Null gives a default Currency.
basis::Currency geld(const QVariant& w) { return w.isNull() ? basis::Currency() : dao::alsCurrency(w); }

} // namespace

// Rounds the absolute cent amount to whole units, half up, then pads to six digits. For example
// -1234.50 is 123450 cents, (123450+50)/100 = 1235, giving "-001235". A minus sign appears only
// when the rounded amount is not zero, so -0.40 gives "000000".
QString SechsStellig(basis::Currency betrag)
{
    const std::int64_t cent = betrag.alsCent();
    const std::int64_t betragCent = cent < 0 ? -cent : cent;
    const std::int64_t einheiten = (betragCent + 50) / 100;
    const QString ziffern = QString::number(einheiten).rightJustified(6, QLatin1Char('0'));
    return cent < 0 && einheiten != 0 ? QLatin1Char('-') + ziffern : ziffern;
}

QDate DatumAusWert(const QVariant& w)
{
    // Date and date-time values are taken directly. Other non-Null values go through IsDate and
    // CDate, and a conversion error gives an invalid date.
    if (w.typeId() == QMetaType::QDate)
        return w.toDate();
    if (w.typeId() == QMetaType::QDateTime)
        return w.toDateTime().date();
    // An aggregate over a date column comes back as text.
    try {
        if (!w.isNull() && basis::IsDate(w))
            return basis::CDate(w).date();
    } catch (const basis::Fehler&) {
    }
    return {};
}

Meldezeitraum MeldezeitraumLesen(dao::Database& db, int abrJahr, std::int32_t personalNr, std::optional<long> kasseNr,
                                 const QVariant& eintrittsdatum)
{
    Meldezeitraum z;
    try {
        QString sql = QStringLiteral("SELECT MIN(Von) AS MinDatum, MAX(Bis) AS MaxDatum FROM Lohnjournal WHERE ");
        dao::Parameter p;
        // The fund condition is added only when a fund is given. Parameters are appended in the
        // same order as the placeholders.
        if (kasseNr) {
            sql += QStringLiteral("KrankenkassenNr = ? AND ");
            p << static_cast<qlonglong>(*kasseNr);
        }
        sql += QStringLiteral("PersonalNr = ? AND Abrechnungsjahr = ?");
        p << personalNr << abrJahr;
        dao::Recordset rs = db.OpenRecordset(sql, p, dao::dbOpenDynaset, dao::dbReadOnly);
        // MIN and MAX over no rows still return one row of Nulls, which leave both dates invalid.
        if (!rs.Eof()) {
            z.von = DatumAusWert(rs[QStringLiteral("MinDatum")].Value());
            z.bis = DatumAusWert(rs[QStringLiteral("MaxDatum")].Value());
        }
        // An employee who entered this year but has no pay run yet is notified from his entry.
        const QDate eintritt = DatumAusWert(eintrittsdatum);
        if (!z.von.isValid() && eintritt.isValid() && eintritt.year() == abrJahr)
            z.von = eintritt;
        rs.Close();
    } catch (const basis::Fehler&) {
        // A query error also drops the entry-date fallback: both dates come back invalid.
        return {};
    }
    return z;
}

Meldesummen MeldesummenLesen(dao::Database& db, int abrJahr, std::int32_t personalNr, int vonMonat, int bisMonat, bool ohneVortrag)
{
    Meldesummen s;
    try {
        // The condition is appended straight to the text of RVAVBruttoSQL. Months 3 to 9 without
        // ohneVortrag give "((Monat >= 3 AND Monat <= 9) OR (Monat = 0))".
        const QString sql = abrechnung::RVAVBruttoSQL() + QStringLiteral("WHERE PersonalNr = ? AND Jahr = ? AND ((Monat >= ? AND Monat <= ?)")
                            + (ohneVortrag ? QStringLiteral(")") : QStringLiteral(" OR (Monat = 0))"));
        dao::Recordset rs = db.OpenRecordset(sql, dao::Parameter{personalNr, abrJahr, vonMonat, bisMonat}, dao::dbOpenDynaset,
                                             dao::dbReadOnly);
        // Set as soon as the query opened, even with no row, so the caller then formats the
        // default amounts.
        s.gelesen = true;
        if (!rs.Eof()) {
            s.brutto = geld(rs[QStringLiteral("SummeBrutto")].Value());
            s.rentenEntgelt = geld(rs[QStringLiteral("SummeEntgeltRentenberechnung")].Value());
        }
        rs.Close();
    } catch (const basis::Fehler&) {
        return {};
    }
    return s;
}

QString UnfallversicherungText(dao::Database& db, int abrJahr, std::int32_t personalNr, const QString& feld)
{
    QString text;
    try {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT * FROM Unfallversicherung WHERE PersonalNr = ? AND Jahr = ? ORDER BY Gefahrtarifstelle"),
            dao::Parameter{personalNr, abrJahr}, dao::dbOpenDynaset, dao::dbReadOnly);
        // The column is taken from the table's own fields, never put into the SQL.
        if (!rs.Fields().enthaelt(feld))
            return {};
        // A Null value gives an empty line, so the lines of the four columns stay aligned row by
        // row.
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!text.isEmpty())
                text += QStringLiteral("\r\n");
            const QVariant w = rs[feld].Value();
            text += w.isNull() ? QString() : basis::CStr(w);
        }
        rs.Close();
    } catch (const basis::Fehler&) {
        return {};
    }
    return text;
}

void UnfallversicherungZeilen(dao::Database& db, int abrJahr, std::int32_t personalNr, const QString& feld, std::size_t index,
                              std::vector<DruckVariable>& variablen)
{
    // An index beyond the list skips the query and leaves the variables untouched.
    if (index < variablen.size())
        variablen[index].Wert = UnfallversicherungText(db, abrJahr, personalNr, feld);
}

QString Beitragsgruppe(const QString& svSchluessel, int pflegeversicherung, int abrJahr)
{
    // Key "121" with care insurance 3 in 2010 gives "1211", and the pension digit 2 then becomes
    // 1: "1111".
    return RentenzifferAngleichen(
        svSchluessel.trimmed() + ((pflegeversicherung == 0 || pflegeversicherung == 3) ? QStringLiteral("1") : QStringLiteral("0")),
        abrJahr);
}

QString RentenzifferAngleichen(QString g, int abrJahr)
{
    // From 2005 the pension digits of the reduced and the half contribution merged into the full ones.
    if (abrJahr > 2004 && g.size() >= 2) {
        const QChar c = g.at(1);
        if (c == QLatin1Char('2'))
            g[1] = QLatin1Char('1');
        else if (c == QLatin1Char('4'))
            g[1] = QLatin1Char('3');
        else if (c == QLatin1Char('6'))
            g[1] = QLatin1Char('5');
    }
    return g;
}

QString Laenderschluessel(const QString& schluessel)
{
    QString k = QStringLiteral("000");
    const QString t = schluessel.trimmed().left(3);
    // " D " gives "D00"; a longer key is cut to three characters.
    k.replace(0, t.size(), t);
    return k;
}

std::vector<std::size_t> SVMeldungDatensatz(dao::Database& db, const SVMeldungUmgebung& u,
                                            const std::function<QVariant(const QString&)>& feld,
                                            std::vector<DruckVariable>& v)
{
    // Indices up to 30 are written, so a shorter list gets nothing and no positions are returned.
    if (v.size() < 31)
        return {};
    const auto text = [&](std::size_t i, const QString& t) { v[i].Wert = t; };
    const QString T = QStringLiteral("T");
    const QString F = QStringLiteral("F");
    // Dates become Null, texts empty and the sex flags "F". No value of the previous employee
    // carries over.
    for (std::size_t i : {2, 3, 18})
        v[i].Wert = QVariant();
    for (std::size_t i : {13, 16, 17, 21, 22, 23, 25, 26, 27, 28, 29, 30})
        text(i, QString());
    text(19, F);
    text(20, F);

    bool zahl = false;
    const int grund = v[1].Wert.toString().trimmed().toInt(&zahl);
    // Only a numeric reason key of 30 or more counts as deregistration.
    const bool abmeldung = zahl && grund >= 30;
    const std::int32_t nr = static_cast<std::int32_t>(feld(QStringLiteral("Nr")).toLongLong());

    const QVariant kkFeld = feld(QStringLiteral("Krankenkassen-Nr"));
    // An employee without his own fund uses the firm's fund, so the period is always limited to
    // one fund.
    const long kasse = kkFeld.isNull() ? u.firmenKrankenkasseNr : static_cast<long>(kkFeld.toLongLong());
    const Meldezeitraum z = MeldezeitraumLesen(db, u.abrJahr, nr, kasse, feld(QStringLiteral("Eintrittsdatum")));

    // Sums and gliding-zone status need a deregistration with both dates. A period from 15 Feb to
    // 31 Oct sums months 2 to 10.
    if (abmeldung && z.von.isValid() && z.bis.isValid()) {
        const Meldesummen s = MeldesummenLesen(db, u.abrJahr, nr, z.von.month(), z.bis.month(), u.lohnkontoOhneVortragswerte);
        if (s.gelesen) {
            // Short-term employment is free of contributions: its gross is not notified.
            text(13, trimmed(feld(QStringLiteral("Personengruppe"))) == QLatin1String("110") ? QStringLiteral("000000")
                                                                                              : SechsStellig(s.brutto));
            text(30, SechsStellig(s.rentenEntgelt));
        }
        text(25, QString::number(abrechnung::GleitzonenStatus(db, u.abrJahr, nr)));
    }
    if (z.von.isValid())
        v[2].Wert = z.von;
    // The start is set whenever it is valid; the end only for a deregistration.
    if (abmeldung && z.bis.isValid())
        v[3].Wert = z.bis;

    const QVariant pv = feld(QStringLiteral("Pflegeversicherung"));
    text(9, Beitragsgruppe(trimmed(feld(QStringLiteral("SV-Schlüssel"))), pv.isNull() ? 0 : pv.toInt(), u.abrJahr));
    if (u.abrJahr < 2012) {
        text(10, trimmed(feld(QStringLiteral("Tätigkeitsschlüssel A"))) + trimmed(feld(QStringLiteral("Tätigkeitsschlüssel B"))));
    } else {
        const QVariant neu = feld(QStringLiteral("TätigkeitsschlüsselNeu"));
        text(10, neu.isNull() ? QString() : neu.toString());
    }
    const QString land = Laenderschluessel(trimmed(feld(QStringLiteral("Länderschlüssel"))));
    text(11, land);

    // Birth data are filled only with a birth name and no insurance number; element 21 then
    // repeats the country key. A Null sex leaves both flags "F".
    if (!trimmed(feld(QStringLiteral("Geburtsname"))).isEmpty() && trimmed(feld(QStringLiteral("Sozialversicherungs-Nr"))).isEmpty()) {
        text(21, land);
        text(16, trimmed(feld(QStringLiteral("Geburtsname"))));
        text(17, trimmed(feld(QStringLiteral("Geburtsort"))));
        const QDate geburt = DatumAusWert(feld(QStringLiteral("Geburtsdatum")));
        if (geburt.isValid())
            v[18].Wert = geburt;
        const QVariant g = feld(QStringLiteral("Geschlecht"));
        text(19, !g.isNull() && g.toBool() ? T : F);
        text(20, !g.isNull() && !g.toBool() ? T : F);
    }
    const QString egNr = trimmed(feld(QStringLiteral("EG-Versicherungs-Nr")));
    if (!egNr.isEmpty()) {
        text(22, Laenderschluessel(trimmed(feld(QStringLiteral("EG-Geburtsland")))));
        text(23, egNr);
    }

    // Elements 26 to 29 are added only for a deregistration. Without one they stay empty from the
    // reset but are not defined again.
    std::vector<std::size_t> definieren{2, 3, 13, 25, 30, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23};
    if (abmeldung) {
        const char* spalten[] = {"Gefahrtarifstelle", "Arbeitsentgelt", "Arbeitsstunden", "BetriebsNrUnfallversicherungsträger"};
        for (std::size_t i = 0; i < 4; ++i) {
            UnfallversicherungZeilen(db, u.abrJahr, nr, QString::fromUtf8(spalten[i]), 26 + i, v);
            definieren.push_back(26 + i);
        }
    }
    return definieren;
}

} // namespace druck

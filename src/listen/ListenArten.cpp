/*
 * Holds the fixed per-kind knowledge of the list window as stateless functions: the entries of the
 * selection and special-list drop-downs, the SQL condition each entry position stands for, the
 * query, fixed order and columns of each special list, and the checks that turn user or settings
 * text into SQL pieces. Liste calls them with a kind and the chosen positions. Positions count
 * from 0 in the order of the entries built by AuswahlEintraege and SonderlistenEintraege, so the
 * entry lists and the condition switches must change together. Period positions run 0–11 for
 * months, 12–15 for quarters and 16 for the year.
 */
#include "listen/ListenArten.h"

#include "frame/ListenSql.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/hilfen/Texte.h"

#include <QRegularExpression>

namespace listen {

namespace {

QString zahl(int n) { return QString::number(n); }

// Months 0..11, quarters 12..15, the year 16: the condition on a year column and a month column.
QString periodenBedingung(const QString& jahrTeil, const QString& monatSpalte, int position, int jahr)
{
    // The year is always part of the condition. Position 16, and any position outside 0–15,
    // filters on the year alone.
    QString b = jahrTeil + zahl(jahr);
    if (position >= 0 && position <= 11)
        b += QStringLiteral(" AND ") + monatSpalte + QStringLiteral(" = ") + zahl(position + 1);
    else if (position >= 12 && position <= 15) {
        // Quarter q spans months 3q-2 to 3q: position 13 gives q = 2 and "BETWEEN 4 AND 6".
        const int q = position - 11;
        b += QStringLiteral(" AND ") + monatSpalte + QStringLiteral(" BETWEEN ") + zahl(3 * q - 2) + QStringLiteral(" AND ") + zahl(3 * q);
    }
    return b;
}

bool einfacherName(const QString& n)
{
    // Names made of ASCII letters, digits and underscores, not starting with a digit, can go into
    // SQL without brackets.
    static const QRegularExpression e(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return e.match(n).hasMatch();
}

SonderSpalte sp(const char* feld, const char* caption, std::optional<dao::Typ> typ, SonderSpalte::Ausrichtung a, const QString& format,
                int prozent)
{
    SonderSpalte s;
    s.feld = QString::fromUtf8(feld);
    // Without a caption the field name, including any table prefix, becomes the column heading.
    s.caption = caption ? QString::fromUtf8(caption) : s.feld;
    s.typ = typ;
    s.ausrichtung = a;
    s.format = format;
    s.prozent = prozent;
    return s;
}

} // namespace

// Kind 6 is not among the accepted kinds.
bool IstListenArt(int art) { return (art >= 1 && art <= 5) || art == 7 || art == 8; }

ArtDaten DatenDerArt(int art, bool zahlungsliste)
{
    switch (art) {
    case ArtPersonal: return {QStringLiteral("PersonalListe"), 410, QStringLiteral("PersonalListe"), QStringLiteral("Personal.Nr"), QStringLiteral("Personal-Nr")};
    case ArtLohnart: return {QStringLiteral("LohnartListe"), 440, QStringLiteral("LohnartListe"), QStringLiteral("Nr"), QStringLiteral("Lohnart-Nr")};
    case ArtKrankenkassen: return {QStringLiteral("KrankenkassenListe"), 420, QStringLiteral("KKListe"), QStringLiteral("Krankenkassen.Nr"), QStringLiteral("Nr")};
    case ArtBanken: return {QStringLiteral("BankListe"), 430, QStringLiteral("BankListe"), QStringLiteral("Nr"), QStringLiteral("Bank-Nr")};
    case ArtLohngruppe: return {QStringLiteral("LohngruppenListe"), 450, QStringLiteral("LohngruppenListe"), QStringLiteral("Nr"), QStringLiteral("Nr")};
    case ArtJournal:
        if (zahlungsliste)
            return {QStringLiteral("ZahlungsListe"), 330, QStringLiteral("Report"), QStringLiteral("Lohnjournal.PersonalNr"), QStringLiteral("Personal-Nr")};
        return {QStringLiteral("LohnjournalListe"), 320, QStringLiteral("Journal"), QStringLiteral("Lohnjournal.PersonalNr"), QStringLiteral("Personal-Nr")};
    case ArtFestabzug:
        return {QStringLiteral("FestabzugsZahlungsListe"), 340, QStringLiteral("Report"), QStringLiteral("Lohnjournal.PersonalNr"), QStringLiteral("Personal-Nr")};
    // An unknown kind gives an empty ArtDaten.
    default: return {};
    }
}

QStringList Perioden(int n)
{
    QStringList r;
    // One entry per position 1..n, so Perioden(17) covers the 12 months, 4 quarters and the year.
    for (int i = 1; i <= n; ++i)
        r << hilfen::Monatsname(i, true);
    return r;
}

QStringList AuswahlEintraege(int art, bool zahlungsliste, int combo, int abrJahr)
{
    (void)abrJahr;
    const auto s = [](std::initializer_list<const char*> l) {
        QStringList r;
        for (const char* t : l)
            r << QString::fromUtf8(t);
        return r;
    };
    switch (art) {
    // The second personnel combo holds all 17 periods. It is used only by special lists 3, 5 and 6
    // in AuswahlBedingung.
    case ArtPersonal: return combo == 0 ? s({"Alle", "Aktiv", "Nicht Aktiv"}) : Perioden(17);
    case ArtLohnart:
        return combo == 0 ? s({"Alle", "Bezug", "Abzug"})
                          : s({"Alle", "SV-Pflichtig", "Nicht SV-Pflichtig", "Lohnsteuer Laufender Bezug", "Pauschalsteuer", "Lohnsteuerfrei",
                               "Nettobezug", "Sonstiger Bezug"});
    case ArtKrankenkassen: return combo == 0 ? s({"Alle"}) : Perioden(17);
    case ArtBanken:
    case ArtLohngruppe: return combo == 0 ? s({"Alle"}) : QStringList();
    case ArtJournal:
        if (zahlungsliste)
            return combo == 0 ? Perioden(12) : s({"Alle", "Überweisung", "Scheck", "Bar", "DTA über ZQ-DTA/ZQ-SEPA"});
        // The extra entry is position 17. JournalBedingung adds no month for it, and
        // JournalSortierung orders it by person, then month.
        return combo == 0 ? Perioden(17) << QStringLiteral("Jahr (PersonalNr, Monat)") : QStringList();
    // No case of AuswahlBedingung handles this kind, so these payment types add no SQL condition.
    case ArtFestabzug: return combo == 0 ? Perioden(12) : s({"Überweisung", "DTA über ZQ-DTA/ZQ-SEPA"});
    default: return {};
    }
}

QStringList SonderlistenEintraege(int art, int abrJahr)
{
    const QString j = zahl(abrJahr);
    if (art == ArtPersonal)
        return {QStringLiteral("Keine"), QStringLiteral("Festbezüge"), QStringLiteral("Festabzüge"), QStringLiteral("Arbeitsstunden ") + j,
                QStringLiteral("Fehlzeiten"), QStringLiteral("Durchschnittswerte ") + j, QStringLiteral("Unfallversicherungsangaben ") + j};
    if (art == ArtKrankenkassen)
        return {QStringLiteral("Keine"), QStringLiteral("Beitragssätze"), QStringLiteral("Erstattungen (LFZG) ") + j};
    return {};
}

// The special lists join a master row with many rows of its sub-table. Their rows are read as a
// whole (DISTINCT, which changes nothing since every row carries the sub-table's key): the database
// layer's keyset follows the first table's rows and would show one sub-table row for all rows of the
// same master row.
std::optional<Sonderliste> SonderlisteVon(int art, int nr)
{
    // Festbezüge and Festabzüge share this order. Combo3_Click only takes it when the list's last
    // flag allows a direction; RichtungAnwenden then turns each ASC the same way.
    const QString feste = QStringLiteral("Personal.Nr ASC, Zeile ASC");
    if (art == ArtPersonal) {
        switch (nr) {
        case 1:
            return Sonderliste{QStringLiteral("SELECT DISTINCT * FROM Personal INNER JOIN (Lohnart INNER JOIN Festbezug ON Lohnart.Nr = Festbezug.Lohnart) "
                                              "ON Festbezug.PersonalNr = Personal.Nr"),
                               {}, feste, false, true};
        case 2:
            return Sonderliste{QStringLiteral("SELECT DISTINCT * FROM Personal INNER JOIN (Lohnart INNER JOIN Festabzug ON Lohnart.Nr = Festabzug.Lohnart) "
                                              "ON Festabzug.PersonalNr = Personal.Nr"),
                               {}, feste, false, true};
        case 3:
            // Working hours and averages are the personnel special lists that show the period
            // combo. AuswahlBedingung filters them on Datum or on Jahr/Monat.
            return Sonderliste{QStringLiteral("SELECT DISTINCT * FROM Personal INNER JOIN Stunden ON Personal.Nr = Stunden.PersonalNr"), {},
                               QStringLiteral("Nr ASC, Datum ASC"), true, true};
        case 4:
            return Sonderliste{QStringLiteral("SELECT DISTINCT * FROM Personal INNER JOIN Fehlzeiten ON Personal.Nr = Fehlzeiten.PersonalNr"), {},
                               QStringLiteral("Nr ASC, Von ASC"), false, true};
        case 5:
            return Sonderliste{
                QStringLiteral("SELECT DISTINCT * FROM Personal INNER JOIN DurchschnittsSollwerte ON Personal.Nr = DurchschnittsSollwerte.PersonalNr"), {},
                QStringLiteral("Nr ASC, Monat ASC"), true, true};
        case 6:
            return Sonderliste{QStringLiteral("SELECT DISTINCT * FROM Personal INNER JOIN Unfallversicherung ON Personal.Nr = Unfallversicherung.PersonalNr"),
                               {}, QStringLiteral("Gefahrtarifstelle ASC, Nr ASC"), false, true};
        default: return std::nullopt;
        }
    }
    if (art == ArtKrankenkassen) {
        if (nr == 1)
            return Sonderliste{QStringLiteral("SELECT DISTINCT * FROM Krankenkassen INNER JOIN KKBeitragssätze ON Krankenkassen.Nr = KKBeitragssätze.Nr"), {},
                               QStringLiteral("Krankenkassen.Nr ASC, KKBeitragssätze.Von DESC"), false, false};
        if (nr == 2)
            return Sonderliste{QStringLiteral("SELECT DISTINCT * FROM Krankenkassen INNER JOIN KKErstattungen ON Krankenkassen.Nr = KKErstattungen.KKNr"),
                               QStringLiteral("Erstattung <> 0"), QStringLiteral("Krankenkassen.Nr ASC, KKErstattungen.Monat ASC"), true, true};
    }
    return std::nullopt;
}

std::vector<SonderSpalte> SonderSpalten(int art, int nr)
{
    using A = SonderSpalte::Ausrichtung;
    using T = dao::Typ;
    std::vector<SonderSpalte> r;
    if (art == ArtPersonal && nr >= 1 && nr <= 6) {
        // Lists 1 and 2 also join Lohnart, which has its own Nr and Suchname, so the personnel
        // columns are named with their table.
        const bool fest = nr <= 2;
        r.push_back(sp(fest ? "Personal.Nr" : "Nr", "Nr", T::Long, A::Links, {}, 0));
        r.push_back(sp(fest ? "Personal.Suchname" : "Suchname", "Suchname", T::Text, A::Standard, {}, 0));
        switch (nr) {
        case 1:
        case 2: {
            const int p[] = {6, 13};
            r[0].prozent = p[0];
            r[1].prozent = p[1];
            r.push_back(sp("Zeile", nullptr, T::Long, A::Links, {}, 7));
            r.push_back(sp("Lohnart", nullptr, T::Long, A::Links, {}, 8));
            r.push_back(sp("Lohnart.Suchname", nullptr, T::Text, A::Standard, {}, 18));
            r.push_back(sp("Menge", nullptr, T::Single, A::Rechts, {}, 8));
            r.push_back(sp("Von", nullptr, T::Date, A::Links, QStringLiteral("Short Date"), 10));
            r.push_back(sp("Bis", nullptr, T::Date, A::Links, QStringLiteral("Short Date"), 10));
            r.push_back(sp("Zeitraum", nullptr, T::Text, A::Standard, {}, 18));
            if (nr == 2) {
                r.push_back(sp("Festabzug.BankNr", "BankNr", T::Long, A::Links, {}, 8));
                r.push_back(sp("Festabzug.Kontoinhaber", "Kontoinhaber", T::Text, A::Standard, {}, 20));
                r.push_back(sp("Verwendungszweck", nullptr, T::Text, A::Standard, {}, 20));
            }
            break;
        }
        case 3:
            r[0].prozent = 8;
            r[1].prozent = 20;
            r.push_back(sp("Datum", nullptr, T::Date, A::Links, QStringLiteral("Short Date"), 10));
            r.push_back(sp("Normalstunden", nullptr, T::Single, A::Rechts, {}, 15));
            r.push_back(sp("Überstunden", nullptr, T::Single, A::Rechts, {}, 15));
            r.push_back(sp("Stunden.Bemerkung", nullptr, T::Text, A::Standard, {}, 25));
            break;
        case 4:
            r[0].prozent = 8;
            r[1].prozent = 20;
            r.push_back(sp("Von", nullptr, T::Date, A::Links, QStringLiteral("Short Date"), 12));
            r.push_back(sp("Bis", nullptr, T::Date, A::Links, QStringLiteral("Short Date"), 12));
            r.push_back(sp("Fehlzeiten.Bemerkung", nullptr, T::Text, A::Standard, {}, 25));
            r.push_back(sp("Unterbrechung", nullptr, T::Boolean, A::Standard, {}, 15));
            break;
        case 5:
            r[0].prozent = 8;
            r[1].prozent = 20;
            r.push_back(sp("Jahr", "Jahr", T::Integer, A::Standard, {}, 8));
            r.push_back(sp("Monat", "Monat", T::Integer, A::Standard, {}, 8));
            r.push_back(sp("SollStunden", "Soll-Stunden", T::Single, A::Rechts, BetragFormat, 15));
            r.push_back(sp("SollTage", "Soll-Tage", T::Single, A::Rechts, BetragFormat, 15));
            r.push_back(sp("SV-Tage", "SV-Tage", T::Integer, A::Rechts, {}, 15));
            break;
        case 6:
            r[0].prozent = 10;
            r[1].prozent = 18;
            r.push_back(sp("Gefahrtarifstelle", nullptr, std::nullopt, A::Standard, {}, 13));
            // The only column in this function that is given an explicit position.
            r.back().position = 0;
            r.push_back(sp("Arbeitsentgelt", nullptr, std::nullopt, A::Rechts, GanzbetragFormat, 13));
            r.push_back(sp("Arbeitsstunden", nullptr, std::nullopt, A::Rechts, GanzbetragFormat, 13));
            r.push_back(sp("BetriebsNrUnfallversicherungsträger", "Betriebs-Nr UV-Träger", std::nullopt, A::Standard, {}, 25));
            break;
        default: break;
        }
        return r;
    }
    if (art == ArtKrankenkassen && nr == 1) {
        r.push_back(sp("Krankenkassen.Nr", "Nr", T::Long, A::Links, {}, 7));
        r.push_back(sp("Suchname", nullptr, T::Text, A::Standard, {}, 18));
        r.push_back(sp("Von", nullptr, T::Date, A::Links, QStringLiteral("Short Date"), 9));
        r.push_back(sp("Bis", nullptr, T::Date, A::Links, QStringLiteral("Short Date"), 9));
        r.push_back(sp("Normal", nullptr, T::Single, A::Rechts, SatzFormat, 8));
        r.push_back(sp("Erhöht", nullptr, T::Single, A::Rechts, SatzFormat, 8));
        r.push_back(sp("Ermäßigt", nullptr, T::Single, A::Rechts, SatzFormat, 8));
        r.push_back(sp("Umlage 1", "U 1", T::Single, A::Rechts, SatzFormat, 8));
        r.push_back(sp("Umlage 2", "U 2", T::Single, A::Rechts, SatzFormat, 8));
        r.push_back(sp("KVZusatzProzentAN", "KV Zusatz AN", T::Double, A::Rechts, SatzFormat, 9));
    } else if (art == ArtKrankenkassen && nr == 2) {
        r.push_back(sp("Nr", "Nr", T::Long, A::Links, {}, 10));
        r.push_back(sp("Suchname", nullptr, T::Text, A::Standard, {}, 30));
        r.push_back(sp("Jahr", nullptr, T::Integer, A::Standard, {}, 10));
        r.push_back(sp("Monat", nullptr, T::Integer, A::Standard, {}, 10));
        // The amount column is the only one here typed as Currency.
        r.push_back(sp("Erstattung", nullptr, T::Currency, A::Rechts, QStringLiteral("Standard"), 25));
    }
    return r;
}

QString AuswahlBedingung(int art, bool zahlungsliste, int sonderliste, int combo, int position, int abrJahr)
{
    switch (art) {
    case ArtPersonal:
        if (combo == 0) {
            // Positions follow the entries "Alle", "Aktiv", "Nicht Aktiv"; "Alle" gives an empty
            // condition.
            if (position == 1)
                return QStringLiteral("Aktiv = True");
            if (position == 2)
                return QStringLiteral("Aktiv = False");
            return {};
        }
        if (sonderliste == 3)
            return periodenBedingung(QStringLiteral("Year(Datum) = "), QStringLiteral("Month(Datum)"), position, abrJahr);
        if (sonderliste == 5)
            return periodenBedingung(QStringLiteral("Jahr = "), QStringLiteral("Monat"), position, abrJahr);
        // The accident-insurance list is filtered on the payroll year alone, whatever the
        // position.
        if (sonderliste == 6)
            return QStringLiteral("Jahr = ") + zahl(abrJahr);
        return {};
    case ArtLohnart:
        if (combo == 0) {
            if (position == 1)
                return QStringLiteral("Art = True");
            if (position == 2)
                return QStringLiteral("Art = False");
            return {};
        }
        switch (position) {
        case 1: return QStringLiteral("Sozialversicherungspflicht = True");
        case 2: return QStringLiteral("Sozialversicherungspflicht = False");
        case 3: return QStringLiteral("Lohnsteuerpflicht = 'L'");
        // UCASE$ matches 'P' in either case; the other tax codes compare exactly.
        case 4: return QStringLiteral("UCASE$(Lohnsteuerpflicht) = 'P'");
        case 5: return QStringLiteral("Lohnsteuerpflicht = 'F'");
        case 6: return QStringLiteral("Lohnsteuerpflicht = 'N'");
        case 7: return QStringLiteral("Lohnsteuerpflicht = 'S'");
        default: return {};
        }
    case ArtKrankenkassen:
        if (combo == 1 && sonderliste == 2)
            return periodenBedingung(QStringLiteral("Jahr = "), QStringLiteral("Monat"), position, abrJahr);
        return {};
    case ArtJournal:
        // Positions 1–4 become payment types 0–3. "DTA über ZQ-DTA/ZQ-SEPA" at position 4 gives
        // "Personal.Zahlungsart = 3".
        if (combo == 1 && zahlungsliste && position >= 1 && position <= 4)
            return QStringLiteral("Personal.Zahlungsart = ") + zahl(position - 1);
        return {};
    default: return {};
    }
}

QString JournalBedingung(int art, bool zahlungsliste, int position, int abrJahr)
{
    // Same period rule as periodenBedingung, but on the journal's Abrechnungsjahr and
    // Abrechnungsmonat. Position 17 ("Jahr (PersonalNr, Monat)") keeps only the year.
    QString b = QStringLiteral("Abrechnungsjahr = ") + zahl(abrJahr);
    if (position >= 0 && position <= 11)
        b += QStringLiteral(" AND Abrechnungsmonat = ") + zahl(position + 1);
    else if (position >= 12 && position <= 15) {
        const int q = position - 11;
        b += QStringLiteral(" AND Abrechnungsmonat BETWEEN ") + zahl(3 * q - 2) + QStringLiteral(" AND ") + zahl(3 * q);
    }
    // The payment list shows only journal rows with a payout.
    if (art == ArtJournal && zahlungsliste)
        b += QStringLiteral(" AND Auszahlungsbetrag > 0");
    if (art == ArtFestabzug)
        b += FestabzugVerknuepfung;
    return b;
}

QString JournalSortierung(bool zahlungsliste, int position0, int position1)
{
    // A payment list is fixed to its order only while "Alle" is chosen; any single payment type
    // leaves sorting to Combo1.
    if (zahlungsliste)
        return position1 == 0 ? ZahlungslisteSortierung : QString();
    // Position 17 orders by person, then month. Quarters and the year (12–16) order by month, then
    // person. A single month returns empty, so the user picks the column.
    if (position0 == 17)
        return QStringLiteral("Lohnjournal.PersonalNr ASC, Lohnjournal.Abrechnungsmonat ASC");
    if (position0 >= 12)
        return QStringLiteral("Lohnjournal.Abrechnungsmonat ASC, Lohnjournal.PersonalNr ASC");
    return {};
}

QString GanzzahlLiteral(const QString& text)
{
    // At most ten digits with an optional sign, so toLongLong cannot overflow before the int range
    // check.
    static const QRegularExpression ganz(QStringLiteral("^[+-]?[0-9]{1,10}$"));
    const QString t = text.trimmed();
    bool ok = ganz.match(t).hasMatch();
    qint64 n = ok ? t.toLongLong(&ok) : 0;
    if (!ok || n < -2147483648LL || n > 2147483647LL)
        throw basis::Fehler(13, QStringLiteral("Typen unverträglich: '%1' ist keine ganze Zahl.").arg(text));
    // The number is written out again, so only its digits and sign reach the SQL: " 0042 " becomes
    // "42". "12a" or "3000000000" throws error 13.
    return QString::number(n);
}

std::optional<QString> SortierAusdruck(const QString& Sortierfeld, const dao::Fields& felder)
{
    const QString s = Sortierfeld.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // A dot at index 0 does not count as a table prefix; such a name goes through the unqualified
    // search below.
    const qsizetype p = s.indexOf(QLatin1Char('.'));
    const int n = felder.Count();
    if (p > 0) {
        const QString t = s.left(p);
        const QString f = s.mid(p + 1);
        for (int i = 0; i < n; ++i) {
            const dao::Field x = felder[i];
            // A dotted name matches a field named the same way, or a field whose source table
            // equals the prefix and whose source field or name equals the rest.
            const bool gleich = x.Name().compare(s, Qt::CaseInsensitive) == 0
                                || (x.SourceTable().compare(t, Qt::CaseInsensitive) == 0
                                    && (x.SourceField().compare(f, Qt::CaseInsensitive) == 0 || x.Name().compare(f, Qt::CaseInsensitive) == 0));
            if (gleich) {
                if (!frame::NameKlammerbar(f) || !(einfacherName(t) || frame::NameKlammerbar(t)))
                    return std::nullopt;
                // "Lohnjournal.PersonalNr" becomes "Lohnjournal.[PersonalNr]". A table name with
                // other characters, such as "KKBeitragssätze", is bracketed too, when
                // NameKlammerbar accepts it.
                const QString tabelle = einfacherName(t) ? t : QLatin1Char('[') + t + QLatin1Char(']');
                return tabelle + QStringLiteral(".[") + f + QLatin1Char(']');
            }
        }
        return std::nullopt;
    }
    for (int i = 0; i < n; ++i) {
        if (felder[i].Name().compare(s, Qt::CaseInsensitive) != 0)
            continue;
        // "Nr" is returned bare. A name such as "SV-Tage" becomes "[SV-Tage]" only if
        // NameKlammerbar accepts it; otherwise there is no ORDER BY.
        if (einfacherName(s))
            return s;
        if (!frame::NameKlammerbar(s))
            return std::nullopt;
        return QLatin1Char('[') + s + QLatin1Char(']');
    }
    return std::nullopt;
}

QString Richtung(const QString& Sortierfolge)
{
    // Only "DESC", in any case and with any surrounding spaces, gives descending. An empty or
    // unknown stored text gives " ASC".
    return Sortierfolge.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
}

QString RichtungAnwenden(QString festeSortierung, const QString& Reihenfolge)
{
    // Anything but " DESC" is treated as ascending. The leading space keeps a field name that
    // merely contains the letters from being touched.
    if (Reihenfolge != QLatin1String(" DESC"))
        hilfen::Ersetzen(festeSortierung, QStringLiteral(" DESC"), QStringLiteral(" ASC"));
    else
        hilfen::Ersetzen(festeSortierung, QStringLiteral(" ASC"), QStringLiteral(" DESC"));
    return festeSortierung;
}

} // namespace listen

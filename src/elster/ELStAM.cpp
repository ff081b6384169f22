/*
 * Reads, validates, stores and sends the ELStAM rows of the client database, whose Status column
 * carries the states listed in StatusTabelle. New rows come from ELStAMNeuEingeben, where the
 * art's own value becomes their Status, or from ELStAMDirektSpeichern. The list readers select
 * rows by the fixed WHERE and ORDER BY pairs of bedingung. ELStAMSenden reads the list of one art,
 * builds the data part with ELStAMDatenteil, wraps it in a transfer header and lets ERiC check and
 * send it. Once the answer holds no error, it raises the sent rows' Status by ten in one
 * transaction; ELStAMFehlerGelesen moves error rows from unread to read the same way.
 */
#include "elster/ELStAM.h"

#include "data/Mandant.h"
#include "elster/Anfragen.h"
#include "elster/ElsterHilfen.h"
#include "elster/EricAufrufe.h"
#include "elster/LStADokument.h"
#include "elster/LStBVersand.h"
#include "frame/Programm.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/eric/Fehlercodes.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace elster {
namespace {

// The list statement: every ELStAM column with the employee's search name and address (the three
// address lines joined by CR, as the print layouts expect them).
const QString Auswahl = u"SELECT ELStAM.*, (SELECT Suchname FROM Personal WHERE Nr = ELStAM.PersonalNr) AS Suchname, "
                        "(SELECT [Adresse 1] || char(13) || [Adresse 2] || char(13) || [Adresse 3] FROM Personal "
                        "WHERE Nr = ELStAM.PersonalNr) AS Adresse FROM ELStAM"_s;

// A WHERE fragment and an ORDER BY fragment of fixed text, pasted into the statement unquoted.
struct Bedingung {
    const char* wo;
    const char* ordnung;
};

Bedingung bedingung(ELStAMListe l)
{
    switch (l) {
    case ELStAMListe::AnmeldungenZuSenden: return {"Status = 11", "PersonalNr ASC"};
    // Changes are ordered by the employer reference date first.
    case ELStAMListe::UmmeldungenZuSenden: return {"Status = 12", "ReferenzdatumAG ASC, PersonalNr ASC"};
    case ELStAMListe::AbmeldungenZuSenden: return {"Status = 13", "PersonalNr ASC"};
    case ELStAMListe::GesendetNichtBestaetigt: return {"Status BETWEEN 21 AND 23", "Status ASC, PersonalNr ASC"};
    // The Angemeldet list also keeps deregistrations (33); ELStAMListeLesen and ELStAMListeSql
    // then drop employees whose newest row is one.
    case ELStAMListe::Angemeldet: return {"Status IN(31, 32, 33, 34, 35)", "PersonalNr ASC, gueltigAb ASC"};
    case ELStAMListe::Abgemeldet: return {"Status = 33", "PersonalNr ASC, gueltigAb DESC"};
    case ELStAMListe::FehlerUngelesen: return {"Status BETWEEN 41 AND 45", "Status ASC, LfdNr DESC"};
    case ELStAMListe::FehlerGelesen: return {"Status BETWEEN 51 AND 55", "Status ASC, LfdNr DESC"};
    }
    // A value outside the enumeration selects no row, since 1 = 0 is never true.
    return {"1 = 0", "LfdNr"};
}

std::optional<int> ganzOpt(const dao::Field& f)
{
    // NULL becomes no value rather than 0, so ganzOderNull writes it back as NULL.
    if (f.istNull())
        return std::nullopt;
    return static_cast<int>(f.alsLong());
}

ELStAMZeile zeileLesen(dao::Recordset& rs, bool mitSuchname)
{
    ELStAMZeile z;
    z.LfdNr = static_cast<std::int32_t>(rs["LfdNr"].alsLong());
    z.PersonalNr = static_cast<std::int32_t>(rs["PersonalNr"].alsLong());
    // Passing false leaves Suchname empty; angemeldetePersonalNr needs only numbers and statuses.
    if (mitSuchname)
        z.Suchname = rs["Suchname"].alsText();
    z.Identifikationsnummer = rs["Identifikationsnummer"].alsText();
    z.Status = static_cast<int>(rs["Status"].alsLong());
    z.Geburtsdatum = rs["Geburtsdatum"].alsDatum();
    z.Eintrittsdatum = rs["Eintrittsdatum"].alsDatum();
    z.Austrittsdatum = rs["Austrittsdatum"].alsDatum();
    z.ReferenzdatumAG = rs["ReferenzdatumAG"].alsDatum();
    z.Eingangsdatum = rs["Eingangsdatum"].alsDatum();
    z.gueltigAb = rs["gueltigAb"].alsDatum();
    z.Steuerklasse = ganzOpt(rs["Steuerklasse"]);
    z.AnzahlKinderfreibetraege = rs["Anzahl Kinderfreibeträge"].alsDouble();
    z.KonfessionskuerzelAN = ganzOpt(rs["KonfessionskürzelAN"]);
    z.KonfessionskuerzelEhegatte = ganzOpt(rs["KonfessionskürzelEhegatte"]);
    z.Faktor = rs["Faktor"].alsDouble();
    z.FreibetragJaehrlich = rs["Freibetrag jährlich"].alsCurrency();
    z.FreibetragMonatlich = rs["Freibetrag monatlich"].alsCurrency();
    z.istHauptarbeitgeber = rs["istHauptarbeitgeber"].alsLong() != 0;
    z.gewuenschterFreibetrag = rs["gewuenschterFreibetrag"].alsCurrency();
    z.TTMeldung = rs["TTMeldung"].alsText();
    z.NDTicket = rs["NDTicket"].alsText();
    z.Verfahrenshinweis = rs["Verfahrenshinweis"].alsText();
    return z;
}

QList<ELStAMZeile> lesen(dao::Database& db, const QString& sql, const dao::Parameter& p, bool mitSuchname)
{
    QList<ELStAMZeile> zeilen;
    // A read-only snapshot; the rows come in the statement's order.
    dao::Recordset rs = db.OpenRecordset(sql, p, dao::dbOpenSnapshot, dao::dbReadOnly);
    while (!rs.Eof()) {
        zeilen.append(zeileLesen(rs, mitSuchname));
        rs.MoveNext();
    }
    return zeilen;
}

// An invalid date gives an empty string, so its XML element is written empty.
QString datum8(const QDate& d) { return d.toString(u"yyyyMMdd"_s); }

// The position in this list is the value stored in the Konfession columns; -1 is also allowed
// besides these positions.
const char* const Konfessionen[] = {"--", "ev", "lt", "rf", "fr", "ak", "is", "fb", "ib", "iw",
                                    "fg", "fm", "fs", "fa", "il", "jd", "rk", "na", "jh", "ih"};

struct StatusEintrag {
    int code;
    const char* text;
};
// The statuses that ELStAMDirektPruefen accepts, in the order the choice list shows them. Adding
// 10 to 11–13 or 41–45 gives the same kind one stage on; for example, 42 becomes 52.
const StatusEintrag StatusTabelle[] = {
    {11, "Anmeldung gespeichert nicht gesendet"},
    {12, "Ummeldung gespeichert nicht gesendet"},
    {13, "Abmeldung gespeichert nicht gesendet"},
    {21, "Anmeldung gesendet nicht bestätigt"},
    {22, "Ummeldung gesendet nicht bestätigt"},
    {23, "Abmeldung gesendet nicht bestätigt"},
    {31, "Anmeldung gesendet und bestätigt ohne Fehler"},
    {32, "Ummeldung gesendet und bestätigt ohne Fehler"},
    {33, "Abmeldung gesendet und bestätigt ohne Fehler"},
    {34, "Monatsliste empfangen ohne Fehler"},
    {35, "Bruttoliste empfangen ohne Fehler"},
    {41, "Anmeldung gesendet und bestätigt mit Fehler ungelesen"},
    {42, "Ummeldung gesendet und bestätigt mit Fehler ungelesen"},
    {43, "Abmeldung gesendet und bestätigt mit Fehler ungelesen"},
    {44, "Monatsliste mit Fehler ungelesen"},
    {45, "Bruttoliste mit Fehler ungelesen"},
    {51, "Anmeldung gesendet und bestätigt mit Fehler gelesen"},
    {52, "Ummeldung gesendet und bestätigt mit Fehler gelesen"},
    {53, "Abmeldung gesendet und bestätigt mit Fehler gelesen"},
    {54, "Monatsliste mit Fehler gelesen"},
    {55, "Bruttoliste mit Fehler gelesen"},
};

// Invalid dates and absent numbers become NULL parameters.
QVariant datumOderNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant ganzOderNull(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }

} // namespace

// The titles of the lists; a value outside the enumeration gives an empty string.
QString ELStAMListenTitel(ELStAMListe l)
{
    switch (l) {
    case ELStAMListe::AnmeldungenZuSenden: return u"Anmeldungen senden"_s;
    case ELStAMListe::UmmeldungenZuSenden: return u"Ummeldungen senden"_s;
    case ELStAMListe::AbmeldungenZuSenden: return u"Abmeldungen senden"_s;
    case ELStAMListe::GesendetNichtBestaetigt: return u"Gesendet, nicht bestätigt"_s;
    case ELStAMListe::Angemeldet: return u"Angemeldete Mitarbeiter"_s;
    case ELStAMListe::Abgemeldet: return u"Abgemeldete Mitarbeiter"_s;
    case ELStAMListe::FehlerUngelesen: return u"Fehler ungelesen"_s;
    case ELStAMListe::FehlerGelesen: return u"Fehler gelesen"_s;
    }
    return {};
}

namespace {

// The employees whose newest confirmed row (latest gueltigAb) is not a deregistration.
std::set<std::int32_t> angemeldetePersonalNr(dao::Database& db)
{
    std::set<std::int32_t> angemeldet;
    // Rows are sorted newest first per employee, by gueltigAb descending and then by LfdNr
    // descending for rows of the same date, so the first row of each employee decides.
    const QList<ELStAMZeile> neueste =
        lesen(db, Auswahl + u" WHERE Status IN(31, 32, 33, 34, 35) ORDER BY PersonalNr ASC, gueltigAb DESC, LfdNr DESC"_s, {}, false);
    std::int32_t vorher = 0;
    // erste is kept apart from vorher so that the first row counts even when its PersonalNr is 0.
    bool erste = true;
    for (const ELStAMZeile& z : neueste) {
        if (erste || z.PersonalNr != vorher) {
            // For example, employee 7 with a 31 and then a later 33 is left out, while employee 8
            // with a 33 and then a later 32 is taken.
            if (z.Status != 33)
                angemeldet.insert(z.PersonalNr);
            vorher = z.PersonalNr;
            erste = false;
        }
    }
    return angemeldet;
}

const QString AngemeldetBedingung = u" AND Status IN(31, 32, 33, 34, 35) ORDER BY PersonalNr ASC, gueltigAb ASC"_s;

} // namespace

QList<ELStAMZeile> ELStAMListeLesen(dao::Database& db, ELStAMListe liste)
{
    const Bedingung b = bedingung(liste);
    const QString sql = Auswahl + u" WHERE "_s + QString::fromUtf8(b.wo) + u" ORDER BY "_s + QString::fromUtf8(b.ordnung);
    QList<ELStAMZeile> zeilen = lesen(db, sql, {}, true);
    // Only the Angemeldet list is filtered further; the other lists return as read.
    if (liste != ELStAMListe::Angemeldet)
        return zeilen;
    const std::set<std::int32_t> angemeldet = angemeldetePersonalNr(db);
    // All rows of a deregistered employee are removed, including the earlier registrations.
    zeilen.removeIf([&](const ELStAMZeile& z) { return !angemeldet.contains(z.PersonalNr); });
    return zeilen;
}

QString ELStAMListeSql(dao::Database& db, ELStAMListe liste)
{
    const Bedingung b = bedingung(liste);
    QString wo = QString::fromUtf8(b.wo);
    // Applies the same filter as ELStAMListeLesen, but written into the statement text.
    if (liste == ELStAMListe::Angemeldet) {
        // The numbers come from the table itself (whole numbers), not from anything typed.
        QStringList nummern;
        for (const std::int32_t n : angemeldetePersonalNr(db))
            nummern << QString::number(n);
        // For example, numbers 7 and 12 give "PersonalNr IN(7, 12) AND (Status IN(...))". With no
        // numbers, PersonalNr = Null matches no row, because a comparison with NULL is never true.
        wo = (nummern.isEmpty() ? u"PersonalNr = Null"_s : u"PersonalNr IN("_s + nummern.join(u", "_s) + u")"_s) + u" AND ("_s + wo
            + u")"_s;
    }
    return Auswahl + u" WHERE "_s + wo + u" ORDER BY "_s + QString::fromUtf8(b.ordnung);
}

QList<ELStAMZeile> ELStAMAngemeldeteZeilen(dao::Database& db, std::int32_t PersonalNr)
{
    // Reads the same rows as ELStAMAngemeldetSql, but with a bound parameter.
    return lesen(db, Auswahl + u" WHERE PersonalNr = ?"_s + AngemeldetBedingung, dao::Parameter{PersonalNr}, true);
}

QString ELStAMAngemeldetSql(std::int32_t PersonalNr)
{
    // The number is an integer, so the pasted text holds only digits and a sign.
    return Auswahl + u" WHERE PersonalNr = "_s + QString::number(PersonalNr) + AngemeldetBedingung;
}

QString ELStAMStatusText(int status)
{
    for (const StatusEintrag& e : StatusTabelle)
        if (e.code == status)
            return QString::fromUtf8(e.text);
    return {};
}

QStringList ELStAMStatusListe()
{
    QStringList l;
    for (const StatusEintrag& e : StatusTabelle)
        l << QString::number(e.code) + u";"_s + QString::fromUtf8(e.text);
    return l;
}

QStringList ELStAMKonfessionsListe()
{
    // First comes the entry -1 with empty text, then each position with its short text: 21 entries
    // in all.
    QStringList l{u"-1;"_s};
    for (int i = 0; i < static_cast<int>(std::size(Konfessionen)); ++i)
        l << QString::number(i) + u";"_s + QString::fromLatin1(Konfessionen[i]);
    return l;
}

// Allowed are -1 through 19: the 20 positions of Konfessionen plus -1.
bool ELStAMKonfessionGueltig(int index) { return index >= -1 && index < static_cast<int>(std::size(Konfessionen)); }

// Used in the XML art attribute and in messages, for example "Die Anmeldungen wurden übermittelt".
QString ELStAMArtName(ELStAMArt art)
{
    switch (art) {
    case ELStAMArt::Anmeldung: return u"Anmeldung"_s;
    case ELStAMArt::Ummeldung: return u"Ummeldung"_s;
    case ELStAMArt::Abmeldung: return u"Abmeldung"_s;
    }
    return {};
}

QDate ELStAMAbmeldungReferenzdatum(dao::Database& db, std::int32_t PersonalNr, const QDate& heute)
{
    // Takes the newest employer reference date of a confirmed registration or change (31, 32);
    // rows without a reference date are skipped.
    dao::Recordset rs = db.OpenRecordset(
        u"SELECT ReferenzdatumAG FROM ELStAM WHERE PersonalNr = ? AND Status IN(31, 32) AND ReferenzdatumAG IS NOT NULL "
        "ORDER BY ReferenzdatumAG DESC"_s,
        dao::Parameter{PersonalNr}, dao::dbOpenSnapshot, dao::dbReadOnly);
    if (!rs.Eof())
        return rs["ReferenzdatumAG"].alsDatum();
    // When no such row exists, the caller's date is used.
    return heute;
}

QString ELStAMNeuEingeben(dao::Database& db, const ELStAMNeueingabe& e, std::int32_t* LfdNr)
{
    // The checks run in this order, and the first failing one returns its message without writing
    // anything. The IdNr and the birth date come from the Personal row, not from the input.
    dao::Recordset p = db.OpenRecordset(u"SELECT Identifikationsnummer, Geburtsdatum FROM Personal WHERE Nr = ?"_s,
                                        dao::Parameter{e.PersonalNr}, dao::dbOpenSnapshot, dao::dbReadOnly);
    if (p.Eof())
        return u"Der Mitarbeiter %1 ist nicht vorhanden."_s.arg(e.PersonalNr);
    const QString idNr = p["Identifikationsnummer"].alsText().trimmed();
    const QDate geburt = p["Geburtsdatum"].alsDatum();
    if (idNr.isEmpty())
        return u"Die Identifikationsnummer des Mitarbeiters fehlt. Bitte tragen Sie sie in den Personalstamm ein."_s;
    // Any nonzero ERiC result counts as invalid.
    if (eric::EricPruefeIdentifikationsMerkmal(idNr) != 0)
        return u"Die Identifikationsnummer \"%1\" des Mitarbeiters ist ungültig."_s.arg(idNr);
    if (!geburt.isValid())
        return u"Das Geburtsdatum des Mitarbeiters fehlt. Bitte tragen Sie es in den Personalstamm ein."_s;
    const QDate frueheste(2013, 1, 1);
    if (!e.ReferenzdatumAG.isValid())
        return u"Bitte geben Sie das Referenzdatum Arbeitgeber ein."_s;
    // The reference date must not precede frueheste, whatever the kind.
    if (e.ReferenzdatumAG < frueheste)
        return u"Das Referenzdatum Arbeitgeber darf nicht vor dem 01.01.2013 liegen."_s;
    if (e.art == ELStAMArt::Anmeldung) {
        if (!e.Eintrittsdatum.isValid())
            return u"Bitte geben Sie das Eintrittsdatum (Beginn der Beschäftigung) ein."_s;
        if (e.ReferenzdatumAG < e.Eintrittsdatum)
            return u"Das Referenzdatum Arbeitgeber darf nicht vor dem Eintrittsdatum liegen."_s;
        // The desired allowance is checked only where it is written: a registration with a
        // secondary employer.
        if (!e.istHauptarbeitgeber && e.gewuenschterFreibetrag < basis::Currency())
            return u"Der gewünschte Freibetrag darf nicht negativ sein."_s;
    }
    if (e.art == ELStAMArt::Abmeldung && !e.Austrittsdatum.isValid())
        return u"Bitte geben Sie das Austrittsdatum ein."_s;

    const bool anmeldung = e.art == ELStAMArt::Anmeldung;
    const bool abmeldung = e.art == ELStAMArt::Abmeldung;
    // Columns are filled per kind. The entry date, the main-employer flag and the allowance are
    // written only for a registration, and the allowance only for a secondary employer. The
    // leaving date is written only for a deregistration, where it also becomes gueltigAb.
    db.Execute(u"INSERT INTO ELStAM (PersonalNr, Identifikationsnummer, Geburtsdatum, Status, ReferenzdatumAG, "
               "Eintrittsdatum, istHauptarbeitgeber, gewuenschterFreibetrag, Austrittsdatum, gueltigAb) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               dao::Parameter{e.PersonalNr, idNr, geburt, static_cast<int>(e.art), e.ReferenzdatumAG,
                              anmeldung ? QVariant(e.Eintrittsdatum) : QVariant(),
                              anmeldung && e.istHauptarbeitgeber,
                              anmeldung && !e.istHauptarbeitgeber ? QVariant::fromValue(e.gewuenschterFreibetrag) : QVariant(),
                              abmeldung ? QVariant(e.Austrittsdatum) : QVariant(),
                              abmeldung ? QVariant(e.Austrittsdatum) : QVariant()},
               dao::dbFailOnError);
    // LfdNr receives the highest LfdNr of this employee after the insert.
    if (LfdNr) {
        dao::Recordset r = db.OpenRecordset(u"SELECT MAX(LfdNr) AS n FROM ELStAM WHERE PersonalNr = ?"_s,
                                            dao::Parameter{e.PersonalNr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        *LfdNr = static_cast<std::int32_t>(r["n"].alsLong());
    }
    return {};
}

bool ELStAMLoeschen(dao::Database& db, std::int32_t LfdNr, bool gesendeteErlaubt)
{
    // Stored rows (11–13) and error rows (41–55) can always be deleted, and sent but unconfirmed
    // rows (21–23) only with gesendeteErlaubt; confirmed rows (31–35) never. Returns false for an
    // unknown LfdNr or a protected status.
    const QString sql = gesendeteErlaubt
        ? u"DELETE FROM ELStAM WHERE LfdNr = ? AND (Status BETWEEN 11 AND 13 OR Status BETWEEN 21 AND 23 OR Status BETWEEN 41 AND 55)"_s
        : u"DELETE FROM ELStAM WHERE LfdNr = ? AND (Status BETWEEN 11 AND 13 OR Status BETWEEN 41 AND 55)"_s;
    return db.Execute(sql, dao::Parameter{LfdNr}, dao::dbFailOnError) > 0;
}

int ELStAMFehlerAlleLoeschen(dao::Database& db, bool gelesen)
{
    // Returns the number of rows deleted: either the read errors (51–55) or the unread ones
    // (41–45).
    return static_cast<int>(db.Execute(gelesen ? u"DELETE FROM ELStAM WHERE Status BETWEEN 51 AND 55"_s
                                               : u"DELETE FROM ELStAM WHERE Status BETWEEN 41 AND 45"_s,
                                       dao::Parameter{}, dao::dbFailOnError));
}

int ELStAMAlleLoeschen(dao::Database& db)
{
    return static_cast<int>(db.Execute(u"DELETE FROM ELStAM"_s, dao::Parameter{}, dao::dbFailOnError));
}

bool ELStAMFehlerGelesen(dao::Database& db, std::int32_t LfdNr)
{
    // Moves an unread error to its read status, for example 43 to 53; returns false when the row
    // is no unread error.
    return db.Execute(u"UPDATE ELStAM SET Status = Status + 10 WHERE LfdNr = ? AND Status BETWEEN 41 AND 45"_s,
                      dao::Parameter{LfdNr}, dao::dbFailOnError)
        > 0;
}

QString ELStAMDatenteil(const QList<ELStAMZeile>& zeilen, ELStAMArt art, const ELStAMArbeitgeber& ag,
                        const QString& nutzdatenTicket)
{
    // Every text value is XML-escaped, and the employer name is first cleaned by TextBereinigen.
    QString x = u"<DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>"_s + XmlMaskieren(nutzdatenTicket)
        + u"</NutzdatenTicket><Empfaenger id=\"F\">"_s + XmlMaskieren(ag.Finanzamt)
        + u"</Empfaenger><Hersteller><ProduktName>"_s + XmlMaskieren(frame::ProduktName) + u"</ProduktName><ProduktVersion>"_s
        + basis::VersionVoll()
        + u"</ProduktVersion></Hersteller><DatenLieferant>"_s
        + XmlMaskieren(TextBereinigen(ag.Name)) + u"</DatenLieferant></NutzdatenHeader><Nutzdaten><ELStAMAnfragen version=\"1\">"
                                                  "<Arbeitgeber><Name>"_s
        + XmlMaskieren(TextBereinigen(ag.Name)) + u"</Name><Steuernummer>"_s + XmlMaskieren(ag.Steuernummer)
        + u"</Steuernummer></Arbeitgeber>"_s;
    const QString name = ELStAMArtName(art);
    for (const ELStAMZeile& z : zeilen) {
        // One Anfrage element per row, all of the same kind, with dates as yyyyMMdd.
        x += u"<Anfrage art=\""_s + name + u"\"><PersonalNr>"_s + QString::number(z.PersonalNr) + u"</PersonalNr><IdNr>"_s
            + XmlMaskieren(z.Identifikationsnummer) + u"</IdNr><Geburtsdatum>"_s + datum8(z.Geburtsdatum)
            + u"</Geburtsdatum><RefDatum>"_s + datum8(z.ReferenzdatumAG) + u"</RefDatum>"_s;
        // Hauptarbeitgeber is written only for registrations, and Abmeldedatum only for
        // deregistrations that have a leaving date.
        if (art == ELStAMArt::Anmeldung)
            x += u"<Hauptarbeitgeber>"_s + (z.istHauptarbeitgeber ? u"1"_s : u"0"_s) + u"</Hauptarbeitgeber>"_s;
        if (art == ELStAMArt::Abmeldung && z.Austrittsdatum.isValid())
            x += u"<Abmeldedatum>"_s + datum8(z.Austrittsdatum) + u"</Abmeldedatum>"_s;
        x += u"</Anfrage>"_s;
    }
    x += u"</ELStAMAnfragen></Nutzdaten></Nutzdatenblock></DatenTeil>"_s;
    return x;
}

QString ELStAMArbeitgeberLesen(data::Mandant& m, ELStAMArbeitgeber& ag)
{
    // ag is reset first and Steuernummer is set only at the very end, so any failure leaves it
    // empty and ELStAMSenden refuses such an ag.
    ag = {};
    QString steuerNr;
    try {
        // Without an open client database nothing is read, and the empty tax number below returns
        // its message.
        if (dao::Database* db = m.MandantDB()) {
            dao::Recordset rs = db->OpenRecordset(u"SELECT * FROM Mandanten"_s, dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
            if (!rs.Eof()) {
                ag.Name = rs["Adresse 1"].alsText().trimmed();
                // The name comes from the first address line, or else from the search name.
                if (ag.Name.isEmpty())
                    ag.Name = rs["Suchname"].alsText().trimmed();
                steuerNr = rs["Steuer-Nr"].alsText().trimmed();
                ag.Finanzamt = rs["Finanzamt-Nr"].alsText().trimmed();
            }
        }
    } catch (const basis::Fehler& f) {
        // An unread client row is no missing tax number: the clerk reads why nothing was sent.
        ag = {};
        return LStBDatenbankFehlerText(MandantNichtGelesen + u" Es wurde nichts gesendet."_s, f);
    }
    if (steuerNr.isEmpty())
        return u"Die Steuer-Nr des Mandanten fehlt. Bitte tragen Sie sie im Mandantenstamm ein."_s;
    if (ag.Finanzamt.isEmpty())
        return u"Die Finanzamt-Nr des Mandanten fehlt. Bitte tragen Sie sie im Mandantenstamm ein."_s;
    QString elster;
    // The tax number and the office number are turned into the ELSTER form; a nonzero code has its
    // own message.
    const std::int32_t code = ElsterSteuerNrUmsetzen(steuerNr, ag.Finanzamt, elster);
    if (code != 0)
        return SteuerNrUmsetzungFehlerText(code);
    ag.Steuernummer = elster;
    return {};
}

ELStAMSendung ELStAMSenden(data::Mandant& m, ELStAMArt art, const ELStAMArbeitgeber& ag, const QDateTime& jetzt,
                           const eric::KryptoParameter& krypto, const QString& oeffentlicherSchluessel)
{
    ELStAMSendung s;
    dao::Database* db = m.MandantDB();
    if (!db) {
        s.Code = -1;
        s.Meldung = u"Es ist kein Mandant geöffnet."_s;
        return s;
    }
    // A document without the employer's tax number or office could only fail the check; say so plainly.
    if (ag.Steuernummer.trimmed().isEmpty() || ag.Finanzamt.trimmed().isEmpty()) {
        s.Code = -1;
        s.Meldung = ag.Steuernummer.trimmed().isEmpty() ? u"Die Steuer-Nr des Arbeitgebers fehlt. Es wurde nichts gesendet."_s
                                                        : u"Die Finanzamt-Nr des Arbeitgebers fehlt. Es wurde nichts gesendet."_s;
        return s;
    }
    // The rows waiting for this kind are read fresh from the database.
    const ELStAMListe liste = art == ELStAMArt::Anmeldung ? ELStAMListe::AnmeldungenZuSenden
        : art == ELStAMArt::Ummeldung                     ? ELStAMListe::UmmeldungenZuSenden
                                                          : ELStAMListe::AbmeldungenZuSenden;
    const QList<ELStAMZeile> zeilen = ELStAMListeLesen(*db, liste);
    // With nothing to send, Code stays 0 and only the message says so.
    if (zeilen.isEmpty()) {
        s.Meldung = u"Es sind keine Daten zum Senden vorhanden (%1)."_s.arg(ELStAMArtName(art));
        return s;
    }
    // The numbers are kept before sending, so later only the rows in this document are updated.
    for (const ELStAMZeile& z : zeilen)
        s.LfdNrn.append(z.LfdNr);

    // The data block ticket is the time to the second, 14 digits long.
    const QString ndTicket = jetzt.toString(u"yyyyMMddHHmmss"_s);
    const QString datenteil = ELStAMDatenteil(zeilen, art, ag, ndTicket);
    // The protocol collects each step's result and is passed to ELStAMProtokollZeigen on every
    // path that follows.
    QString protokoll = u"ELStAM-%1 vom %2\r\n"_s.arg(ELStAMArtName(art), jetzt.toString(u"dd.MM.yyyy HH:mm:ss"_s));
    protokoll += u"Datenart: %1, Datensätze: %2\r\n"_s.arg(eric::DatenartELStAM).arg(zeilen.size());

    eric::Puffer th = eric::EricRueckgabepufferErzeugen();
    // The transfer header is built around the data part with the public key; if that fails, the
    // function ends here.
    const std::int32_t thr = EricTransferheaderErzeugen(datenteil, u"ElsterLohn"_s, u"ELStAM_Lokal"_s, u"send-Auth"_s, QString(),
                                                         eric::HerstellerID, XmlMaskieren(TextBereinigen(ag.Name)),
                                                         basis::VersionKurz(),
                                                         oeffentlicherSchluessel, th);
    const QString dokument = RueckgabepufferLesen(th, true);
    if (thr != 0) {
        s.Code = thr;
        s.Meldung = u"Der Transferheader konnte nicht erzeugt werden: "_s + EricFehlerText(thr);
        protokoll += s.Meldung + u"\r\n"_s;
        s.Protokoll = ELStAMProtokollZeigen(m, protokoll);
        return s;
    }

    eric::Puffer rueck = eric::EricRueckgabepufferErzeugen();
    eric::Puffer antwortPuffer = eric::EricRueckgabepufferErzeugen();
    std::int32_t transfer = 0;
    // ERiC checks and sends the document in one call; its reply text and the server answer come
    // back in two buffers.
    s.Code = EricVorgangBearbeiten(dokument, eric::DatenartELStAM, eric::FlagPruefen | eric::FlagSenden, eric::DruckParameter{},
                                   krypto, transfer, rueck, antwortPuffer);
    QString rueckText = RueckgabepufferLesen(rueck, true);
    const QString antwort = RueckgabepufferLesen(antwortPuffer, true);
    TextElementeAuslesen(rueckText);

    // Not transmitted means the document lies in the local outbox. Its path is taken from the
    // first ": /….xml" in the reply, and the rows keep their status.
    if (s.Code == eric::NichtUebermittelt) {
        static const QRegularExpression pfadMuster(u": (/.*\\.xml)"_s);
        const auto treffer = pfadMuster.match(rueckText);
        s.Datei = treffer.hasMatch() ? treffer.captured(1).trimmed() : QString();
        s.Meldung = u"Die %1en wurden nicht übermittelt: Das Dokument liegt im lokalen Ausgang.\r\n%2"_s.arg(
            ELStAMArtName(art), s.Datei);
        protokoll += u"Datei: "_s + s.Datei + u"\r\nStatus: nicht übermittelt – im lokalen Ausgang abgelegt\r\n"_s;
        s.Protokoll = ELStAMProtokollZeigen(m, protokoll);
        return s;
    }

    // The ERiC code wins, and the server answer's code is read only when it is 0. The message
    // prefers the answer's text, then ERiC's reply text, then the text for the code.
    std::int32_t code = s.Code;
    QString meldung;
    if (s.Code == 0)
        FehlermeldungenAusAntwort(code, antwort, meldung);
    if (s.Code != 0 || code != 0) {
        s.Code = s.Code != 0 ? s.Code : code;
        s.Meldung = u"Die Übermittlung ist fehlgeschlagen (%1): %2"_s.arg(s.Code).arg(
            meldung.isEmpty() ? (rueckText.isEmpty() ? EricFehlerText(s.Code) : rueckText) : meldung);
        protokoll += s.Meldung + u"\r\nStatus: nicht übermittelt\r\n"_s;
        s.Protokoll = ELStAMProtokollZeigen(m, protokoll);
        return s;
    }

    // Accepted: only the rows written into the document move on, all of them or none.
    eric::Puffer ticketP = eric::EricRueckgabepufferErzeugen();
    eric::Puffer c = eric::EricRueckgabepufferErzeugen();
    eric::Puffer t = eric::EricRueckgabepufferErzeugen();
    eric::Puffer n = eric::EricRueckgabepufferErzeugen();
    // The answer is read a second time only for its transfer ticket.
    eric::EricGetErrormessagesFromXMLAnswer(antwort.toUtf8(), ticketP, c, t, n);
    const QString ticket = RueckgabepufferLesen(ticketP, true);
    RueckgabepufferLesen(c, true);
    RueckgabepufferLesen(t, true);
    RueckgabepufferLesen(n, true);
    static const QRegularExpression eingangMuster(u"<Eingangsdatum>\\s*(\\d{8})"_s);
    // The receipt date is the first eight digits after <Eingangsdatum> in the answer; without a
    // valid one, the send date is used.
    QDate eingang = QDate::fromString(eingangMuster.match(antwort).captured(1), u"yyyyMMdd"_s);
    if (!eingang.isValid())
        eingang = jetzt.date();

    try {
        // All rows move by ten in one transaction; for example, a row read from the registration
        // list (11) becomes 21. The Status test skips any row changed in the meantime.
        m.Arbeitsbereich().Transaktion([&] {
            for (std::int32_t lfd : s.LfdNrn)
                db->Execute(u"UPDATE ELStAM SET Status = Status + 10, TTMeldung = ?, Eingangsdatum = ?, NDTicket = ? "
                            "WHERE LfdNr = ? AND Status = ?"_s,
                            dao::Parameter{ticket, eingang, ndTicket, lfd, static_cast<int>(art)}, dao::dbFailOnError);
        });
    } catch (const basis::Fehler& f) {
        // The data reached the server, but the rows keep their status; Uebermittelt stays false
        // and the message carries the ticket.
        s.Meldung = u"Die Übermittlung war erfolgreich (Transferticket %1), der Status konnte aber nicht gespeichert werden: %2"_s
                        .arg(ticket, f.beschreibung());
        protokoll += s.Meldung + u"\r\n"_s;
        s.Protokoll = ELStAMProtokollZeigen(m, protokoll);
        return s;
    }
    // Uebermittelt is set only here.
    s.Uebermittelt = true;
    s.Meldung = u"Die %1en wurden übermittelt. Transferticket: %2"_s.arg(ELStAMArtName(art), ticket);
    protokoll += u"Transferticket: "_s + ticket + u"\r\nStatus: übermittelt\r\n"_s;
    s.Protokoll = ELStAMProtokollZeigen(m, protokoll);
    return s;
}

QString ELStAMDirektPruefen(dao::Database& db, const ELStAMZeile& z)
{
    // The checks run in this order, and the first failing one returns its message: status, both
    // Konfession values (absent ones pass), gueltigAb for confirmed statuses, tax class 1 to 6,
    // and finally an existing employee.
    if (ELStAMStatusText(z.Status).isEmpty())
        return u"Der Status %1 ist nicht zulässig. Bitte wählen Sie einen Status aus der Liste."_s.arg(z.Status);
    for (const auto& [feld, wert] : {std::pair{u"Konfessionskürzel AN"_s, z.KonfessionskuerzelAN},
                                     std::pair{u"Konfessionskürzel Ehegatte"_s, z.KonfessionskuerzelEhegatte}})
        if (wert && !ELStAMKonfessionGueltig(*wert))
            return u"Das %1 %2 ist nicht zulässig. Bitte wählen Sie einen Eintrag aus der Liste."_s.arg(feld).arg(*wert);
    if (z.Status >= 31 && z.Status <= 35 && !z.gueltigAb.isValid())
        return u"Bitte geben Sie das Datum \"gültig ab\" ein."_s;
    if (z.Steuerklasse && (*z.Steuerklasse < 1 || *z.Steuerklasse > 6))
        return u"Die Steuerklasse muss zwischen 1 und 6 liegen."_s;
    dao::Recordset p = db.OpenRecordset(u"SELECT Nr FROM Personal WHERE Nr = ?"_s, dao::Parameter{z.PersonalNr},
                                        dao::dbOpenSnapshot, dao::dbReadOnly);
    if (p.Eof())
        return u"Der Mitarbeiter mit der Personalnummer %1 ist nicht vorhanden. Die Zeile wurde nicht gespeichert."_s.arg(
            z.PersonalNr);
    return {};
}

QString ELStAMDirektSpeichern(dao::Database& db, const ELStAMZeile& z, std::int32_t* LfdNr)
{
    if (QString fehler = ELStAMDirektPruefen(db, z); !fehler.isEmpty())
        return fehler;
    // Every column is written from the row, with invalid dates and absent numbers as NULL.
    db.Execute(u"INSERT INTO ELStAM (PersonalNr, Identifikationsnummer, Status, Geburtsdatum, Eintrittsdatum, Austrittsdatum, "
               "ReferenzdatumAG, Eingangsdatum, gueltigAb, Steuerklasse, [Anzahl Kinderfreibeträge], KonfessionskürzelAN, "
               "KonfessionskürzelEhegatte, Faktor, [Freibetrag jährlich], [Freibetrag monatlich], istHauptarbeitgeber, "
               "gewuenschterFreibetrag, TTMeldung, NDTicket, Verfahrenshinweis) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               dao::Parameter{z.PersonalNr, z.Identifikationsnummer, z.Status, datumOderNull(z.Geburtsdatum),
                              datumOderNull(z.Eintrittsdatum), datumOderNull(z.Austrittsdatum), datumOderNull(z.ReferenzdatumAG),
                              datumOderNull(z.Eingangsdatum), datumOderNull(z.gueltigAb), ganzOderNull(z.Steuerklasse),
                              z.AnzahlKinderfreibetraege, ganzOderNull(z.KonfessionskuerzelAN),
                              ganzOderNull(z.KonfessionskuerzelEhegatte), z.Faktor, QVariant::fromValue(z.FreibetragJaehrlich),
                              QVariant::fromValue(z.FreibetragMonatlich), z.istHauptarbeitgeber,
                              QVariant::fromValue(z.gewuenschterFreibetrag), z.TTMeldung, z.NDTicket, z.Verfahrenshinweis},
               dao::dbFailOnError);
    if (LfdNr) {
        dao::Recordset r = db.OpenRecordset(u"SELECT MAX(LfdNr) AS n FROM ELStAM WHERE PersonalNr = ?"_s,
                                            dao::Parameter{z.PersonalNr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        *LfdNr = static_cast<std::int32_t>(r["n"].alsLong());
    }
    return {};
}

std::int32_t ELStAMZertifikatOeffnen(data::Mandant& m, std::int32_t& handle, QString* pfad)
{
    // handle is 0 after every failure: when no path is set (returns -1) or when ERiC returns a
    // nonzero code, which is passed back.
    handle = 0;
    const QString p = m.EinstellungLesen(u"ElsterLStBeschDLL"_s, QString()).trimmed();
    // pfad receives the trimmed setting even when it is empty.
    if (pfad)
        *pfad = p;
    if (p.isEmpty())
        return -1;
    // The PIN support value that ERiC reports is not used further.
    std::uint32_t pinUnterstuetzung = 0;
    const std::int32_t code = eric::EricGetHandleToCertificate(handle, pinUnterstuetzung, p);
    if (code != 0)
        handle = 0;
    return code;
}

} // namespace elster

/*
 * Hands a payroll posting list over to an attached bookkeeping database and closes the month in
 * the same transaction. BuchungslisteExportieren attaches the bookkeeping file under a fixed
 * schema and takes a write transaction. It then removes super-journals no longer needed and lets
 * the local Uebergabe class read the bookkeeping settings and write the journal head, split lines,
 * missing accounts and account totals. AbschlussSchreiben then closes the month, so both files
 * commit together or are rolled back together. The helpers derive the voucher defaults, map stored
 * drive-letter paths, compute fiscal periods, convert amounts with the bookkeeping's stored rate,
 * and keep a history of hand-overs under a per-month settings key.
 */
#include "abschluss/BuchExport.h"

#include "abschluss/MonatsAbschluss.h"
#include "data/Mandant.h"
#include "konstanten/Waehrung.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/dao/Zuruecksetzen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace abschluss {

using basis::Currency;

namespace {
// Every bookkeeping table is addressed through this attach schema, so both files are reached over
// the one client connection.
const QString Schema = u"zqbuch"_s;
const QString Rundungstext = u"Rundungsdifferenz Währungsumrechnung L/G"_s;

// Qualifies a table name with the attach schema, e.g. "Journal" becomes Schema + ".Journal".
QString tabelle(const char* name) { return Schema + u"."_s + QString::fromUtf8(name); }

QVariant geld(Currency c) { return QVariant::fromValue(c); }
} // namespace

// One settings key per year and month. The month is padded to two digits, so month 3 ends the key
// with the year followed by "03".
QString UebergabeSchluessel(int jahr, int monat)
{
    return u"ZQBuchÜbergabe"_s + QString::number(jahr) + u"%1"_s.arg(monat, 2, 10, QLatin1Char('0'));
}

namespace {

// Whether the rollback journal at journal may still roll its file back with the super-journal
// superJournal, as SQLite decides it: its header carries the magic bytes (SQLite writes them only once
// the journal is synced, before the file itself is changed; a journal without them is no hot one), and
// its tail names the super-journal (the name, its length and byte sum as 32 bits big-endian, and the
// magic bytes again).
bool brauchtSuperJournal(const QString& journal, const QString& superJournal)
{
    // The header and the tail of the journal are both compared with these eight bytes.
    static const char magie[8] = {'\xd9', '\xd5', '\x05', '\xf9', '\x20', '\xa1', '\x63', '\xd7'};
    QFile f(journal);
    // A file shorter than 16 bytes cannot hold the tail read below, so it does not need the
    // super-journal.
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    const QByteArray kopf = f.read(8);
    if (kopf.size() != 8 || std::memcmp(kopf.constData(), magie, 8) != 0)
        return false;
    const qint64 groesse = f.size();
    f.seek(groesse - 16);
    const QByteArray ende = f.read(16);
    if (ende.size() != 16 || std::memcmp(ende.constData() + 8, magie, 8) != 0)
        return false;
    // Reads the four bytes at offset i of the tail as an unsigned big-endian number.
    const auto be32 = [&](int i) {
        const auto* u = reinterpret_cast<const unsigned char*>(ende.constData() + i);
        return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
    };
    const quint32 laenge = be32(0);
    // A name length of 0, above 4096, or longer than the file before its tail cannot be valid; a
    // 100-byte file, for example, allows at most 84.
    if (laenge == 0 || laenge > 4096 || qint64(laenge) > groesse - 16)
        return false;
    f.seek(groesse - 16 - laenge);
    const QByteArray name = f.read(laenge);
    // Starting from the stored sum, each name byte is subtracted as a signed char. Unsigned
    // arithmetic wraps, so a matching name leaves exactly 0 even when the sum overflows.
    quint32 summe = be32(4);
    for (const char c : name)
        summe -= static_cast<quint32>(static_cast<signed char>(c));
    if (summe != 0)
        return false;
    // Both paths are canonicalised so different spellings of the same file compare equal.
    const QFileInfo genannt(QFile::decodeName(name));
    return genannt.canonicalFilePath() == QFileInfo(superJournal).canonicalFilePath();
}

} // namespace

// Deletes the files beside the database named after it plus "-mj" and 1 to 16 hex digits when no
// hot journal still needs them, and returns how many were deleted.
int VerwaisteSuperJournaleEntfernen(const QString& hauptdatei)
{
    const QFileInfo haupt(hauptdatei);
    const QDir ordner = haupt.absoluteDir();
    const QRegularExpression name(u"^"_s + QRegularExpression::escape(haupt.fileName()) + u"-mj[0-9A-Fa-f]{1,16}$"_s);
    int entfernt = 0;
    for (const QFileInfo& i : ordner.entryInfoList({haupt.fileName() + u"-mj*"_s}, QDir::Files | QDir::Hidden | QDir::System)) {
        // Names that match the wildcard but not the exact pattern, symbolic links and files over 1
        // MiB are left in place.
        if (!name.match(i.fileName()).hasMatch() || i.isSymLink() || i.size() > 1024 * 1024)
            continue;
        QFile f(i.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The journals of the files of that commit, each name ended by a zero byte. A hot one that
        // names the super-journal belongs to a file not yet rolled back, which needs it (SQLite removes
        // it then); a journal that is gone, not hot or names another needs it no more.
        bool gebraucht = false;
        // Splitting at the zero bytes leaves an empty last piece after the final terminator, which
        // is skipped; the || stops the checks after the first journal that needs the file.
        for (const QByteArray& journal : f.readAll().split('\0'))
            gebraucht = gebraucht || (!journal.isEmpty() && brauchtSuperJournal(QFile::decodeName(journal), i.filePath()));
        f.close();
        // A file is counted only when its removal succeeds.
        if (!gebraucht && QFile::remove(i.filePath()))
            ++entfernt;
    }
    return entfernt;
}

BuchExportAngaben BuchExportVorgabe(int jahr, int monat)
{
    BuchExportAngaben a;
    // The voucher date is the month's last day (the first of the month, plus one month, minus one
    // day), so February of a leap year gives the 29th. The number pads the month to three digits,
    // so month 7 gives "LG007".
    a.belegDatum = QDate(jahr, monat, 1).addMonths(1).addDays(-1);
    a.belegNr = u"LG%1"_s.arg(monat, 3, 10, QLatin1Char('0'));
    return a;
}

QString FremdPfad(const data::Mandant& m, const QString& gespeichert)
{
    // Only paths that start with a drive letter, a colon and a slash or backslash are mapped;
    // every other path comes back unchanged.
    static const QRegularExpression laufwerk(u"^[A-Za-z]:[\\\\/]"_s);
    if (!laufwerk.match(gespeichert).hasMatch())
        return gespeichert;
    // The three drive characters are dropped and the rest is split at runs of either slash. If the
    // first part equals the fixed folder name (any case), it is replaced by the client's data
    // path; otherwise the parts become a path from the root, e.g. "D:\a\b" gives "/a/b".
    QStringList teile = gespeichert.mid(3).split(QRegularExpression(u"[\\\\/]+"_s), Qt::SkipEmptyParts);
    if (!teile.isEmpty() && teile.first().compare(u"RIZEVIR"_s, Qt::CaseInsensitive) == 0) {
        teile.removeFirst();
        return QDir(m.DatenPfad).filePath(teile.join(QLatin1Char('/')));
    }
    return u"/"_s + teile.join(QLatin1Char('/'));
}

QString BuchDatenbank(data::Mandant& m)
{
    // A database error while reading the client record gives an empty path, the same as no stored
    // path.
    try {
        dao::Recordset& rs = *m.GlobaleRecordsets(data::Mandant::TabMandanten);
        const QString p = rs[u"ZQBuchDatenbank"_s].alsText();
        return p.isEmpty() ? QString() : FremdPfad(m, p);
    } catch (const basis::Fehler&) {
        return {};
    }
}

QString BuchDatenbankFehltText(const QString& pfad)
{
    return u"Die angegebene Datenbank aus ZQ-Buch für Windows:\r\r"_s + pfad
           + u"\r\rist nicht vorhanden!\r\rBitte prüfen Sie die Angabe mit Stammdaten / FiBu-Konten."_s;
}

QString BuchExportHinweis(const QString& gespeicherterPfad)
{
    return u"Hinweis: Die Buchungsliste wird als Splittbuchung in ZQ-Buch verbucht. Gleichzeitig wird der Monat "
           u"abgeschlossen und für die weitere Bearbeitung gesperrt.\rDatenbank ZQ-Buch: "_s
           + gespeicherterPfad;
}

Buchungsperiode BuchungsperiodeVon(const QDate& datum, int startMonat)
{
    Buchungsperiode p{datum.year(), datum.month()};
    // A fiscal year may start in any month from February to November. A start in January or December
    // (or no valid month) is the calendar year: the bookkeeping keeps December as the year's last
    // period, not as the first of the next.
    if (startMonat >= 2 && startMonat <= 11) {
        if (p.periode < startMonat)
            --p.jahr;
        p.periode = p.periode - startMonat + 1;
        if (p.periode < 1)
            p.periode += 12;
    }
    return p;
}

Currency Umrechnen(Currency betrag, double kurs, bool euroNachDm)
{
    // In cents, from the exact amount; halves away from zero, as the standard number format rounds.
    const long double cent = static_cast<long double>(betrag.roh()) / 100.0L;
    // euroNachDm multiplies by the rate, otherwise the amount is divided. Example: roh 100000 is
    // 1000 cents; times 1.95583 gives 1955.83, rounded to 1956 cents, i.e. 19.56.
    const long double x = euroNachDm ? cent * static_cast<long double>(kurs) : cent / static_cast<long double>(kurs);
    return Currency::ausCent(static_cast<std::int64_t>(std::llround(static_cast<double>(x))));
}

namespace {

// Writes one posting list into the attached bookkeeping tables inside the caller's transaction.
// einstellungenLesen must run first, because schreiben depends on the currency flags, start month
// and rounding account it sets. The class holds references to the client, the list and the
// details, which must outlive it.
class Uebergabe {
public:
    Uebergabe(data::Mandant& m, const Buchungsliste& l, const BuchExportAngaben& a) : m_(m), db_(*m.MandantDB()), l_(l), a_(a) {}

    // Reads the bookkeeping's main currency, fiscal year and rounding account. False when the main
    // currency refuses the hand-over (message shown).
    bool einstellungenLesen()
    {
        dao::Recordset mandant = db_.OpenRecordset(u"SELECT * FROM %1"_s.arg(tabelle("Mandant")), dao::dbOpenSnapshot, dao::dbReadOnly);
        // Without a client record in the bookkeeping, the defaults stay: no main currency, fiscal
        // year starting in month 1, and no rounding account.
        if (mandant.RecordCount() > 0) {
            mandant.MoveFirst();
            if (mandant.Fields().enthaelt(u"Hauptwährung"_s)) {
                hauptwaehrungDa_ = true;
                hauptwaehrung_ = mandant[u"Hauptwährung"_s].alsText();
            }
            // A different start month is used only when its flag is set and the month column
            // exists.
            if (mandant.Fields().enthaelt(u"AbweichendesGeschäftsjahr"_s) && mandant[u"AbweichendesGeschäftsjahr"_s].alsBool()
                && mandant.Fields().enthaelt(u"AbweichenderMonat"_s))
                startMonat_ = static_cast<int>(mandant[u"AbweichenderMonat"_s].alsLong());
        }
        if (hauptwaehrungDa_ && !hauptwaehrung_.contains(u"EUR"_s, Qt::CaseInsensitive)
            && !hauptwaehrung_.contains(u"DM"_s, Qt::CaseInsensitive)) {
            dialoge::MsgBox(u"Die Übertragung nach ZQ-Buch kann nur bei\reingestellter Hauptwährung DM oder EUR erfolgen!"_s, dialoge::vbNurOK);
            return false;
        }
        dao::Recordset e = db_.OpenRecordset(u"SELECT Wert FROM %1 WHERE Einstellung = ?"_s.arg(tabelle("Einstellungen")),
                                             dao::Parameter{u"KontoNrRundungsdifferenz"_s}, dao::dbOpenSnapshot, dao::dbReadOnly);
        if (e.RecordCount() > 0) {
            e.MoveFirst();
            rundungskonto_ = e[u"Wert"_s].alsText();
        }
        // The currencies count as equal when there is no main-currency column or when its text
        // contains the client's currency; only otherwise are amounts converted.
        gleicheWaehrung_ = !hauptwaehrungDa_ || hauptwaehrung_.contains(m_.Waehrung, Qt::CaseInsensitive);
        return true;
    }

    // Writes head, lines, accounts and account values. Returns the journal number.
    long schreiben()
    {
        dao::Recordset letzte = db_.OpenRecordset(u"SELECT MAX(LfdNr) AS n FROM %1"_s.arg(tabelle("Journal")), dao::dbOpenSnapshot,
                                                  dao::dbReadOnly);
        const dao::Field n = letzte[u"n"_s];
        // The next journal number is the highest plus one, or 1 for an empty journal; the caller's
        // write lock keeps any other writer from taking the same number.
        const long lfdNr = n.istNull() ? 1 : n.alsLong() + 1;
        // An empty list writes nothing and still returns the number a journal would have got.
        if (l_.zeilen.empty())
            return lfdNr;

        const Buchungsperiode per = BuchungsperiodeVon(a_.belegDatum, startMonat_);
        const BuchungsZeile& erste = l_.zeilen.front();
        QStringList spalten{u"LfdNr"_s, u"Belegdatum"_s, u"Belegnummer"_s, u"Identnummer"_s, u"Ausgangskonto"_s, u"Buchungstext"_s,
                            u"Brutto"_s, u"EA"_s, u"Splittbuchung"_s, u"StapelNr"_s, u"Buchungsart"_s};
        // The head takes the first line's account, text and amount. EA is true when that line is
        // not on the debit side, and Splittbuchung is set to true.
        dao::Parameter p{static_cast<qlonglong>(lfdNr), a_.belegDatum, a_.belegNr, a_.identNr, erste.Konto, erste.Buchungstext,
                         geld(erste.betrag()), !erste.istSoll(), true, a_.stapel, u"LO"_s};
        if (hauptwaehrungDa_) {
            spalten << u"Währung"_s << u"Währungsstellen"_s << u"Währungseinheit"_s << u"Währungkurs"_s << u"Währungsbetrag"_s;
            // The rate is 1.0 for the same currency and the fixed DM rate otherwise;
            // Währungsbetrag keeps the unconverted amount.
            p << m_.Waehrung << 2 << 1 << (gleicheWaehrung_ ? 1.0 : konstanten::DMKurs) << geld(erste.betrag());
        }
        einfuegen("Journal", spalten, p);
        if (hauptwaehrungDa_) {
            // The rate as the bookkeeping stores it is the one to convert with.
            dao::Recordset k = db_.OpenRecordset(u"SELECT [Währungkurs] FROM %1 WHERE LfdNr = ?"_s.arg(tabelle("Journal")),
                                                 dao::Parameter{static_cast<qlonglong>(lfdNr)}, dao::dbOpenSnapshot, dao::dbReadOnly);
            kurs_ = k[u"Währungkurs"_s].alsDouble();
        }
        const bool umrechnen = hauptwaehrungDa_ && !gleicheWaehrung_;
        // When converting, Brutto is overwritten with the converted amount, while the currency
        // columns keep the original.
        if (umrechnen)
            db_.Execute(u"UPDATE %1 SET Brutto = ? WHERE LfdNr = ?"_s.arg(tabelle("Journal")),
                        dao::Parameter{geld(umgerechnet(erste.betrag())), static_cast<qlonglong>(lfdNr)}, dao::dbFailOnError);

        Currency summeSoll;
        Currency summeHaben;
        // LfdZeile counts from 1 in list order; the rounding line, if any, follows as the next
        // number.
        int zeile = 0;
        for (const BuchungsZeile& z : l_.zeilen) {
            ++zeile;
            kontoSichern(z.Konto, z.Buchungstext);
            Currency soll = z.Soll;
            Currency haben = z.Haben;
            QStringList s{u"LfdNr"_s, u"LfdZeile"_s, u"KontoNr"_s, u"Buchungstext"_s, u"Soll"_s, u"Haben"_s};
            // Only converted amounts are summed. Without conversion the list's own debit and
            // credit are written unchanged, and no rounding line is needed.
            if (umrechnen) {
                if (z.istSoll()) {
                    soll = umgerechnet(soll);
                    summeSoll += soll;
                } else {
                    haben = umgerechnet(haben);
                    summeHaben += haben;
                }
            }
            dao::Parameter zp{static_cast<qlonglong>(lfdNr), zeile, z.Konto, z.Buchungstext, geld(soll), geld(haben)};
            if (z.Kostenstelle > 0) {
                s << u"Kostenstelle"_s;
                zp << z.Kostenstelle;
            }
            // SollW and HabenW always keep the list's unconverted amounts.
            if (hauptwaehrungDa_) {
                s << u"SollW"_s << u"HabenW"_s;
                zp << geld(z.Soll) << geld(z.Haben);
            }
            einfuegen("Splittbuchungen", s, zp);
            // The account totals get the amount as written, converted or not, on the side of the
            // line.
            kontenwertAddieren(z.Konto, per, z.istSoll(), z.istSoll() ? soll : haben);
        }
        // Converting line by line can leave the debit and credit sums apart. The difference is
        // booked to the rounding account on the smaller side, e.g. credit 100.01 and debit 100.00
        // give a debit line of 0.01.
        if (umrechnen && summeSoll != summeHaben) {
            // The thrown error rolls back the whole hand-over, including the lines already
            // written.
            if (rundungskonto_.isEmpty())
                throw basis::Fehler(dao::fehler::Allgemein,
                                    u"In ZQ-Buch ist kein Konto für Rundungsdifferenzen eingestellt (KontoNrRundungsdifferenz)."_s);
            const bool soll = summeHaben > summeSoll;
            const Currency diff = soll ? summeHaben - summeSoll : summeSoll - summeHaben;
            einfuegen("Splittbuchungen", {u"LfdNr"_s, u"LfdZeile"_s, u"KontoNr"_s, u"Buchungstext"_s, soll ? u"Soll"_s : u"Haben"_s},
                      {static_cast<qlonglong>(lfdNr), zeile + 1, rundungskonto_, Rundungstext, geld(diff)});
            kontenwertAddieren(rundungskonto_, per, soll, diff);
        }
        return lfdNr;
    }

private:
    // The direction of conversion follows the client's EuroAktiv flag.
    Currency umgerechnet(Currency betrag) const { return Umrechnen(betrag, kurs_, m_.EuroAktiv); }

    // Column names are bracketed and every value is bound positionally, so spalten and p must
    // match in length and order.
    void einfuegen(const char* tab, const QStringList& spalten, const dao::Parameter& p)
    {
        QStringList namen;
        for (const QString& s : spalten)
            namen << u"[%1]"_s.arg(s);
        db_.Execute(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(tabelle(tab), namen.join(u", "_s),
                                                              QStringList(spalten.size(), u"?"_s).join(u", "_s)),
                    p, dao::dbFailOnError);
    }

    void kontoSichern(const QString& konto, const QString& text)
    {
        dao::Recordset k = db_.OpenRecordset(u"SELECT KontoNr FROM %1 WHERE KontoNr = ?"_s.arg(tabelle("Konten")),
                                             dao::Parameter{konto}, dao::dbOpenSnapshot, dao::dbReadOnly);
        // An account the bookkeeping lacks is created with the line's text, prefixed and cut to 40
        // characters, and account kind "B".
        if (k.RecordCount() == 0)
            einfuegen("Konten", {u"KontoNr"_s, u"Bezeichnung"_s, u"KontoArt"_s}, {konto, (u"Fehlkonto: "_s + text).left(40), u"B"_s});
    }

    void kontenwertAddieren(const QString& konto, const Buchungsperiode& per, bool soll, Currency betrag)
    {
        // There is one column per period and side; period 3 on the debit side, for example, gives
        // "Monat03Soll".
        const QString feld = u"Monat%1%2"_s.arg(per.periode, 2, 10, QLatin1Char('0')).arg(soll ? u"Soll"_s : u"Haben"_s);
        dao::Recordset w = db_.OpenRecordset(u"SELECT [%1] FROM %2 WHERE KontoNr = ? AND Buchungsjahr = ?"_s.arg(feld, tabelle("Kontenwerte")),
                                             dao::Parameter{konto, per.jahr}, dao::dbOpenSnapshot, dao::dbReadOnly);
        // A missing row for the account and year is inserted first, and the recordset is re-read
        // so that the row exists for the read below.
        if (w.RecordCount() == 0) {
            einfuegen("Kontenwerte", {u"KontoNr"_s, u"Buchungsjahr"_s}, {konto, per.jahr});
            w.Requery();
        }
        w.MoveFirst();
        // The amount is added to the stored total, so a repeated hand-over adds it again.
        const Currency neu = w[feld].alsCurrency() + betrag;
        db_.Execute(u"UPDATE %1 SET [%2] = ? WHERE KontoNr = ? AND Buchungsjahr = ?"_s.arg(tabelle("Kontenwerte"), feld),
                    dao::Parameter{geld(neu), konto, per.jahr}, dao::dbFailOnError);
    }

    data::Mandant& m_;
    dao::Database& db_;
    const Buchungsliste& l_;
    const BuchExportAngaben& a_;
    bool hauptwaehrungDa_ = false;
    QString hauptwaehrung_;
    bool gleicheWaehrung_ = true;
    double kurs_ = 1.0;
    int startMonat_ = 1;
    QString rundungskonto_;
};

QString fehlerText(long nr, const QString& beschreibung)
{
    return u"Beim Verbuchen in ZQ-Buch ist ein Fehler aufgetreten!\r\rFehler: "_s + QString::number(nr) + u"\rBeschreibung: "_s
           + beschreibung;
}

// The question before a month is handed over a second time. Empty when it was not handed over yet.
QString wiederholungsFrage(data::Mandant& m, int monat, const QString& bisher)
{
    // Entries are "number;ISO date" separated by "|", and only the last one is quoted: "7;…|12;…"
    // asks about booking number 12.
    if (bisher.isEmpty())
        return {};
    const QStringList eintraege = bisher.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const QStringList letzter = eintraege.last().split(QLatin1Char(';'));
    const QString nr = letzter.value(0);
    const QDate am = QDate::fromString(letzter.value(1), Qt::ISODate);
    return u"Der Monat "_s + hilfen::Monatsname(monat, true) + u" - "_s + QString::number(m.AbrJahr)
           + u" wurde bereits am "_s + am.toString(u"dd.MM.yyyy"_s) + u" als Buchung Nr. "_s + nr
           + u" an ZQ-Buch übergeben.\r\rSoll er noch einmal übergeben werden? Die Beträge werden dann ein zweites Mal gebucht."_s;
}

} // namespace

int BuchungslisteExportieren(data::Mandant& m, const QString& pfad, const Buchungsliste& l, int monat, const BuchExportAngaben& a,
                             bool sperre)
{
    data::MandantUmgebung& u = m.umgebung();
    const QString titel = u.AnwendungsTitel();
    const QString schluessel = UebergabeSchluessel(m.AbrJahr, monat);
    const QString frage = wiederholungsFrage(m, monat, m.EinstellungLesen(schluessel));
    // A repeat hand-over needs an explicit yes; any other answer returns 0 before either file is
    // touched.
    if (!frage.isEmpty()
        && dialoge::MsgBox(frage, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2, titel) != dialoge::vbJa)
        return 0;

    dao::Database& db = *m.MandantDB();
    dao::Workspace& ws = m.Arbeitsbereich();
    // The transaction depth at entry. Every exit rolls back to it, so a transaction the caller
    // already holds stays open.
    const int tiefe = ws.TransaktionsTiefe();
    bool angehaengt = false;
    int ergebnis = 0;
    AbschlussStand stand;
    // phase selects the error text for a failure: the bookkeeping's text while writing or
    // committing, the closing's text while AbschlussSchreiben runs.
    enum { Buch, Abschluss } phase = Buch;
    u.Sanduhr(true);
    try {
        db.Attach(pfad, Schema);
        angehaengt = true;
        // Both files locked before the last journal number is read: no other writer can take it.
        ws.BeginTransSchreibend();
        // Hot journals of both files are rolled back by now; what a killed hand-over left beside the
        // client file and no journal needs any more goes.
        VerwaisteSuperJournaleEntfernen(db.Name());
        Uebergabe ub(m, l, a);
        // When the main currency refuses the hand-over, nothing is written and the result stays 0;
        // the rollback below discards the transaction.
        if (ub.einstellungenLesen()) {
            const long lfdNr = ub.schreiben();
            phase = Abschluss;
            const int r = AbschlussSchreiben(m, monat, sperre, stand);
            // A negative result from the closing gives -1; the rollback below undoes the
            // bookkeeping lines as well.
            if (r < 0) {
                ergebnis = -1;
            } else {
                QString bisher = m.EinstellungLesen(schluessel);
                // Appends "journal number;today" to the month's history, e.g. "7;…" plus journal
                // 12 gives "7;…|12;…".
                QString neu = (bisher.isEmpty() ? QString() : bisher + u"|"_s) + QString::number(lfdNr) + u";"_s
                              + m.heute().toString(Qt::ISODate);
                // The oldest entries are dropped from the front until the history fits 255
                // characters; a single entry longer than that stays as it is.
                while (neu.size() > 255 && neu.contains(QLatin1Char('|')))
                    neu = neu.mid(neu.indexOf(QLatin1Char('|')) + 1);
                EinstellungImVorgang(m, schluessel, neu);
                // A failing commit is the bookkeeping's failure: nothing of either file stays.
                phase = Buch;
                ws.CommitTrans();
                ergebnis = 1;
            }
        }
    } catch (const basis::Fehler& f) {
        ergebnis = 0;
        // The rollback happens before the message box, so the transaction is already closed while
        // the user reads the error.
        dao::ZuruecksetzenAuf(ws, tiefe);
        u.Sanduhr(false);
        u.Hilfe(QString());
        dialoge::MsgBox(phase == Buch ? fehlerText(f.nummer(), f.beschreibung()) : AbschlussFehlerText(f.nummer(), f.beschreibung()),
                        dialoge::vbNurOK, titel);
    }
    // This covers the paths that neither committed nor threw, such as a refused currency or a
    // negative closing result.
    dao::ZuruecksetzenAuf(ws, tiefe);
    if (angehaengt) {
        try {
            // Errors on detaching are ignored so that the result already reached is still
            // returned.
            db.Detach(Schema);
        } catch (const basis::Fehler&) {
        }
    }
    u.Sanduhr(false);
    // The closing state is applied to the client only after a successful commit.
    if (ergebnis == 1)
        AbschlussUebernehmen(m, stand);
    return ergebnis;
}

} // namespace abschluss

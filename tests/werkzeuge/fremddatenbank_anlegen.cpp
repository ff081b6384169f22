// Makes the databases of the bookkeeping program (ZQ-Buch) and of the banking program (ZQ-DTA,
// ZQ-SEPA) that the hand-overs write into, as SQLite files in the layout the hand-overs rely on, in
// the variants the tests need.
//
//   fremddatenbank_anlegen buch PFAD [--waehrung=EUR|DM|CHF|leer|null|fehlt] [--gj-start=N]
//                                    [--rundungskonto=KONTO] [--ohne-feld=NAME] [--konto=NR]...
//                                    [--journal=N]
//   fremddatenbank_anlegen dta|sepa PFAD [--ohne-feld=Fällig|Währung|Verwendungszweck1]
//
// --ohne-feld leaves a field out (for buch a Kontenwerte month field such as Monat03Soll, which
// makes a hand-over into that period fail at its line); --konto adds an account to Konten;
// --journal adds N journal heads first. An existing file is replaced.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Returns the text after the first argument of the form "name=", or the default when none matches;
// the '=' in the test keeps "--konto" from matching an argument such as "--kontoX=1". Example:
// "--journal=3" gives "3".
QString option(const QStringList& args, const QString& name, const QString& vorgabe = {})
{
    for (const QString& a : args)
        if (a.startsWith(name + QLatin1Char('=')))
            return a.mid(name.size() + 1);
    return vorgabe;
}

// Unlike option, collects every occurrence in argument order, so repeatable options such as
// --konto and --ohne-feld can be given several times.
QStringList optionen(const QStringList& args, const QString& name)
{
    QStringList r;
    for (const QString& a : args)
        if (a.startsWith(name + QLatin1Char('=')))
            r << a.mid(name.size() + 1);
    return r;
}

// sqlite3_exec runs every statement in the string in turn and stops at the first failure; the
// error text (or "?" when SQLite gives none) and the whole script go to stderr, and the message
// buffer is freed with sqlite3_free.
bool ausfuehren(sqlite3* db, const QString& sql)
{
    char* fehler = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &fehler) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", fehler ? fehler : "?", sql.toUtf8().constData());
        sqlite3_free(fehler);
        return false;
    }
    return true;
}

// Each entry is a column definition that begins with its quoted name; the text between the first
// and second '"' is that name. Example: "\"Monat03Soll\" CURRENCY DEFAULT 0" yields Monat03Soll
// and is dropped when --ohne-feld=Monat03Soll was given. Names that match no column change
// nothing.
QString felder(const QStringList& liste, const QStringList& ohne)
{
    QStringList r;
    for (const QString& f : liste) {
        const QString name = f.section(QLatin1Char('"'), 1, 1);
        if (!ohne.contains(name))
            r << f;
    }
    return r.join(QStringLiteral(", "));
}

// Builds the whole bookkeeping script as one string; the table layout is fixed, and the options
// only remove month columns, choose the currency column and its value, and add rows.
QString buch(const QStringList& args)
{
    const QStringList ohne = optionen(args, QStringLiteral("--ohne-feld"));
    QString sql;
    sql += QStringLiteral(
        "CREATE TABLE \"Journal\" (\"LfdNr\" INTEGER PRIMARY KEY, \"Belegdatum\" DATETIME, \"Belegnummer\" TEXT(5), "
        "\"Identnummer\" TEXT(5), \"Währung\" TEXT(3), \"Währungsstellen\" SMALLINT, \"Währungseinheit\" SMALLINT, "
        "\"Währungkurs\" DOUBLE, \"Ausgangskonto\" TEXT(10), \"Buchungstext\" TEXT(50), \"Brutto\" CURRENCY, "
        "\"Währungsbetrag\" CURRENCY, \"EA\" BOOLEAN, \"Splittbuchung\" BOOLEAN, \"StapelNr\" SMALLINT, \"Buchungsart\" TEXT(2));\n");
    sql += QStringLiteral(
        "CREATE TABLE \"Splittbuchungen\" (\"LfdNr\" INTEGER NOT NULL, \"LfdZeile\" SMALLINT NOT NULL, \"KontoNr\" TEXT(10) NOT NULL, "
        "\"Buchungstext\" TEXT(50), \"Soll\" CURRENCY DEFAULT 0, \"Haben\" CURRENCY DEFAULT 0, \"Kostenstelle\" SINGLE, "
        "\"SollW\" CURRENCY, \"HabenW\" CURRENCY);\n");
    sql += QStringLiteral(
        "CREATE TABLE \"Konten\" (\"KontoNr\" TEXT(10) PRIMARY KEY, \"Bezeichnung\" TEXT(40), \"KontoArt\" TEXT(1));\n");
    QStringList monate;
    // Gives 24 columns, Monat01Soll through Monat12Haben; the field width 2 with '0' padding turns
    // month 3 into "03".
    for (int i = 1; i <= 12; ++i)
        for (const char* s : {"Soll", "Haben"})
            monate << QStringLiteral("\"Monat%1%2\" CURRENCY DEFAULT 0").arg(i, 2, 10, QLatin1Char('0')).arg(QLatin1String(s));
    sql += QStringLiteral("CREATE TABLE \"Kontenwerte\" (\"KontoNr\" TEXT(10) NOT NULL, \"Buchungsjahr\" SMALLINT NOT NULL, %1);\n")
               .arg(felder(monate, ohne));
    // Allows one Kontenwerte row per account and booking year; a second row for the same pair
    // fails.
    sql += QStringLiteral("CREATE UNIQUE INDEX \"Buchen\" ON \"Kontenwerte\" (\"KontoNr\", \"Buchungsjahr\");\n");
    const QString waehrung = option(args, QStringLiteral("--waehrung"), QStringLiteral("EUR"));
    const int start = option(args, QStringLiteral("--gj-start"), QStringLiteral("0")).toInt();
    // With --waehrung=fehlt the Hauptwährung column is left out, so the insert below must give
    // four values instead of five.
    sql += QStringLiteral("CREATE TABLE \"Mandant\" (\"Nr\" INTEGER, \"Name\" TEXT(50)%1, \"AbweichendesGeschäftsjahr\" BOOLEAN, "
                          "\"AbweichenderMonat\" SMALLINT);\n")
               .arg(waehrung == QLatin1String("fehlt") ? QString() : QStringLiteral(", \"Hauptwährung\" TEXT(3)"));
    // "leer" stores an empty string, "null" stores SQL NULL, and any other value is quoted as
    // given, e.g. DM becomes 'DM'.
    const QString wert = waehrung == QLatin1String("leer") ? QStringLiteral("''")
                         : waehrung == QLatin1String("null") ? QStringLiteral("NULL")
                                                             : QLatin1Char('\'') + waehrung + QLatin1Char('\'');
    // AbweichendesGeschäftsjahr is -1 only when --gj-start is above 0, and AbweichenderMonat
    // receives the start itself. Example: --gj-start=7 gives (1, 'Testfirma', 'EUR', -1, 7); a
    // missing or non-numeric value converts to 0, which means no deviating year.
    if (waehrung == QLatin1String("fehlt"))
        sql += QStringLiteral("INSERT INTO \"Mandant\" VALUES (1, 'Testfirma', %1, %2);\n").arg(start > 0 ? -1 : 0).arg(start);
    else
        sql += QStringLiteral("INSERT INTO \"Mandant\" VALUES (1, 'Testfirma', %1, %2, %3);\n").arg(wert).arg(start > 0 ? -1 : 0).arg(start);
    sql += QStringLiteral("CREATE TABLE \"Einstellungen\" (\"Einstellung\" TEXT(50) PRIMARY KEY, \"Wert\" TEXT(255));\n");
    const QString rundung = option(args, QStringLiteral("--rundungskonto"));
    // The rounding account setting is written only when --rundungskonto is given, so without it
    // the Einstellungen table stays empty.
    if (!rundung.isEmpty())
        sql += QStringLiteral("INSERT INTO \"Einstellungen\" VALUES ('KontoNrRundungsdifferenz', '%1');\n").arg(rundung);
    // Each --konto adds a row named "Konto NR" with KontoArt 'S'; giving the same number twice
    // breaks the primary key and makes the whole script fail.
    for (const QString& k : optionen(args, QStringLiteral("--konto")))
        sql += QStringLiteral("INSERT INTO \"Konten\" VALUES ('%1', 'Konto %1', 'S');\n").arg(k);
    const int journal = option(args, QStringLiteral("--journal"), QStringLiteral("0")).toInt();
    // The journal heads get LfdNr 10, 20, … up to N·10, and only Buchungstext is set. For example,
    // --journal=3 writes 10, 20 and 30.
    for (int i = 1; i <= journal; ++i)
        sql += QStringLiteral("INSERT INTO \"Journal\" (\"LfdNr\", \"Buchungstext\") VALUES (%1, 'Vorhanden');\n").arg(i * 10);
    return sql;
}

QString bank(const QStringList& args, bool sepa)
{
    const QStringList ohne = optionen(args, QStringLiteral("--ohne-feld"));
    // Only the four columns after ZahlungNr differ: IBAN, Name, BIC and Bank for sepa, and
    // KontoNr, Name1, BLZ and Bank for dta. --ohne-feld can remove any column of Zahlungen, but
    // never one of Verwendungszweck.
    QStringList z{QStringLiteral("\"ZahlungNr\" INTEGER PRIMARY KEY AUTOINCREMENT")};
    if (sepa)
        z << QStringLiteral("\"IBAN\" TEXT(34)") << QStringLiteral("\"Name\" TEXT(70)") << QStringLiteral("\"BIC\" TEXT(11)")
          << QStringLiteral("\"Bank\" TEXT(50)");
    else
        z << QStringLiteral("\"KontoNr\" TEXT(10)") << QStringLiteral("\"Name1\" TEXT(27)") << QStringLiteral("\"BLZ\" TEXT(8)")
          << QStringLiteral("\"Bank\" TEXT(27)");
    z << QStringLiteral("\"ZahlungGesamt\" CURRENCY") << QStringLiteral("\"AbsenderNr\" INTEGER")
      << QStringLiteral("\"Textschlüssel\" TEXT(5)") << QStringLiteral("\"Art\" TEXT(1)") << QStringLiteral("\"Fällig\" DATETIME")
      << QStringLiteral("\"Währung\" BOOLEAN DEFAULT 0") << QStringLiteral("\"Verwendungszweck1\" TEXT(27)");
    QString sql = QStringLiteral("CREATE TABLE \"Zahlungen\" (%1);\n").arg(felder(z, ohne));
    sql += QStringLiteral("CREATE TABLE \"Verwendungszweck\" (\"ZahlungNr\" INTEGER NOT NULL, \"ZahlungsBetrag\" CURRENCY, "
                          "\"Verwendungszweck\" TEXT(255), \"ZeilenNr\" SMALLINT);\n");
    return sql;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Dropping the program name leaves the kind at args[0] and the path at args[1]; the option
    // scans run over the whole list, and these first two never match a "--name=" prefix.
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "fremddatenbank_anlegen buch|dta|sepa PFAD [Optionen]\n");
        return 2;
    }
    const QString art = args[0];
    const QString pfad = args[1];
    QString sql;
    if (art == QLatin1String("buch"))
        sql = buch(args);
    else if (art == QLatin1String("dta") || art == QLatin1String("sepa"))
        sql = bank(args, art == QLatin1String("sepa"));
    else {
        std::fprintf(stderr, "unbekannte Art: %s\n", qPrintable(art));
        return 2;
    }
    // The old file is removed so that sqlite3_open creates a new, empty database instead of adding
    // to existing tables.
    QFile::remove(pfad);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(pfad).constData(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "kann %s nicht anlegen\n", qPrintable(pfad));
        return 1;
    }
    // DELETE journal mode leaves no write-ahead files beside the database. The script runs between
    // BEGIN and COMMIT; if a statement fails, exec stops before COMMIT, and closing the connection
    // rolls the open transaction back, so the file holds none of the tables.
    const bool ok = ausfuehren(db, QStringLiteral("PRAGMA journal_mode=DELETE")) && ausfuehren(db, QStringLiteral("BEGIN;\n") + sql + QStringLiteral("COMMIT;"));
    sqlite3_close(db);
    QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
    return ok ? 0 : 1;
}

// Errors, type codes and the conversion of values between the program and the stored form.
#include "plattform/dao/Intern.h"
#include "plattform/basis/OleDatum.h"
#include "plattform/basis/Zahlen.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace dao {

namespace {
// The error list is kept per thread, so a thread sees only the errors recorded on it.
thread_local QList<FehlerEintrag> t_fehler;
}

// Returns a copy, so later errors do not change a list already taken.
QList<FehlerEintrag> Errors() { return t_fehler; }
void ErrorsLeeren() { t_fehler.clear(); }

basis::Currency alsCurrency(const Wert& w)
{
    if (w.isNull()) return {};
    if (w.metaType() == QMetaType::fromType<basis::Currency>()) return w.value<basis::Currency>();
    switch (w.typeId()) {
    case QMetaType::Bool: return basis::Currency::ausGanzzahl(w.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UInt:
        return basis::Currency::ausGanzzahl(w.toLongLong());
    case QMetaType::QString: return basis::Currency::ausText(w.toString());
    default: break;
    }
    bool ok = false;
    const double d = w.toDouble(&ok);
    if (!ok) throw basis::Fehler(basis::fehlernr::Typenkonflikt, QStringLiteral("Typen unverträglich"));
    return basis::Currency::ausDouble(d);
}

namespace detail {

void merkeFehler(long nummer, const QString& beschreibung)
{
    // Replaces the list with one entry instead of appending, so Errors holds only the latest
    // error.
    t_fehler = {FehlerEintrag{nummer, beschreibung}};
}

void wirf(long nummer, const QString& beschreibung)
{
    // The error is recorded before the throw, so Errors already shows it when a catch handler
    // runs.
    merkeFehler(nummer, beschreibung);
    throw basis::Fehler(nummer, beschreibung);
}

// Turns an SQLite failure into a program error number and text, then throws through wirf, so it
// never returns. Cases are tried in order: message prefixes, then extended constraint codes, then
// primary codes, then the message's wording.
void wirfSqlite(sqlite3* db, int rc, const QString& kontext)
{
    // With a connection, the message is its latest one; without one, only the generic text for rc
    // is available.
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The low eight bits are the primary code, so SQLITE_CONSTRAINT_UNIQUE reduces to
    // SQLITE_CONSTRAINT and SQLITE_BUSY_SNAPSHOT to SQLITE_BUSY.
    const int basis = rc & 0xff;
    long nr = fehler::Allgemein;
    QString text;
    // These messages carry a table name after a seven-character prefix; mid(7) puts that name into
    // the text.
    if (msg.startsWith(QLatin1String("zq3200:"))) {
        nr = fehler::VerknuepfteDatensaetze;
        text = QStringLiteral("Der Datensatz kann nicht gelöscht oder geändert werden, da die Tabelle '%1' in Beziehung "
                              "stehende Datensätze enthält.").arg(msg.mid(7));
    } else if (msg.startsWith(QLatin1String("zq3201:"))) {
        nr = fehler::VerknuepfterDatensatzFehlt;
        text = QStringLiteral("Sie können den Datensatz nicht hinzufügen oder ändern, da ein in Beziehung stehender "
                              "Datensatz in der Tabelle '%1' erforderlich ist.").arg(msg.mid(7));
    } else if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_ROWID) {
        // These compare the full code, so they match only when rc is an extended constraint code.
        nr = fehler::DoppelterSchluessel;
        text = QStringLiteral("Die Änderungen wurden nicht durchgeführt, da sie doppelte Werte im Index, Primärschlüssel "
                              "oder in der Beziehung erzeugen würden.");
    } else if (rc == SQLITE_CONSTRAINT_NOTNULL) {
        nr = fehler::NullNichtErlaubt;
        text = QStringLiteral("Das Feld kann keinen Nullwert enthalten (%1).").arg(msg);
    } else if (basis == SQLITE_BUSY || basis == SQLITE_LOCKED) {
        // Busy and locked compare only the primary code, so every extended variant of them lands
        // here.
        nr = fehler::DatensatzGesperrt;
        text = QStringLiteral("Aktualisieren nicht möglich; momentan gesperrt.");
    } else if (basis == SQLITE_READONLY) {
        nr = fehler::NurLesen;
        text = QStringLiteral("Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt.");
    } else if (basis == SQLITE_NOTADB || basis == SQLITE_CORRUPT) {
        nr = fehler::KeineDatenbank;
        text = QStringLiteral("Die Datenbank kann nicht geöffnet werden; sie ist beschädigt oder keine Datenbank (%1).").arg(msg);
    } else if (basis == SQLITE_CANTOPEN) {
        nr = fehler::DateiNichtGefunden;
        // The caller's kontext serves as the file name here.
        text = QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(kontext);
    } else if (basis == SQLITE_FULL) {
        nr = fehler::Allgemein;
        text = QStringLiteral("Der Datenträger ist voll.");
    } else if (basis == SQLITE_TOOBIG) {
        nr = fehler::FeldZuKlein;
        text = QStringLiteral("Der Wert ist zu groß.");
    } else if (msg.startsWith(QLatin1String("no such table")) || msg.startsWith(QLatin1String("no such view"))) {
        // SQLite's message reads like "no such table: name", so the trimmed part after the first
        // colon is the name.
        nr = fehler::TabelleNichtGefunden;
        text = QStringLiteral("Das Microsoft Jet-Datenbankmodul kann die Eingabetabelle oder Abfrage '%1' nicht finden.")
                   .arg(msg.section(QLatin1Char(':'), 1).trimmed());
    } else if (msg.startsWith(QLatin1String("no such column"))) {
        // An unknown column name is reported as a missing parameter.
        nr = fehler::ZuWenigParameter;
        text = QStringLiteral("Zu wenig Parameter. Unbekannter Name: %1").arg(msg.section(QLatin1Char(':'), 1).trimmed());
    } else if (msg.contains(QLatin1String("already exists"))) {
        // A message that begins with "table" maps to TabelleExistiert; any other object, such as
        // an index, maps to ObjektExistiert.
        nr = msg.startsWith(QLatin1String("table")) ? fehler::TabelleExistiert : fehler::ObjektExistiert;
        text = QStringLiteral("Das Objekt existiert bereits (%1).").arg(msg);
    } else if (msg.startsWith(QLatin1String("duplicate column name"))) {
        nr = fehler::FeldExistiert;
        text = QStringLiteral("Das Feld ist bereits vorhanden (%1).").arg(msg.section(QLatin1Char(':'), 1).trimmed());
    } else if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input"))
               || msg.contains(QLatin1String("unrecognized token"))) {
        nr = fehler::SyntaxAusdruck;
        text = QStringLiteral("Syntaxfehler in der Abfrage (%1).").arg(msg);
    } else if (msg.contains(QLatin1String("no such function")) || msg.contains(QLatin1String("wrong number of arguments"))) {
        // Unknown functions and wrong argument counts share the syntax number but get their own
        // text.
        nr = fehler::SyntaxAusdruck;
        text = QStringLiteral("Undefinierte Funktion im Ausdruck (%1).").arg(msg);
    } else if (msg.contains(QLatin1String("cannot drop")) || msg.contains(QLatin1String("error in index"))) {
        nr = fehler::FeldImIndex;
        text = QStringLiteral("Das Feld kann nicht gelöscht werden, da es Teil eines Index oder einer Beziehung ist (%1).").arg(msg);
    } else {
        // Anything unmatched keeps Allgemein and shows SQLite's message.
        text = QStringLiteral("Datenbankfehler: %1").arg(msg);
    }
    wirf(nr, text);
}

// --- type codes ---

Typ typAusDeklaration(const QString& deklariert, long* groesse)
{
    // Maps a declared column type to a field type by substring tests on the uppercased text, and
    // the order of tests matters. LONGTEXT hits Memo before TEXT, DATETIME becomes Date, and
    // BIGINT falls through to the INT test and becomes Long. An empty declaration gives Memo, an
    // unknown one Double.
    const QString d = deklariert.toUpper();
    long g = 0;
    Typ t;
    auto hat = [&](const char* s) { return d.contains(QLatin1String(s)); };
    if (hat("MEMO") || hat("LONGTEXT") || hat("LONGCHAR") || hat("CLOB")) t = Typ::Memo;
    else if (hat("TEXT") || hat("CHAR")) {
        t = Typ::Text;
        // Takes the first parenthesized number as the length: VARCHAR(40) gives 40, and CHAR
        // without a length gives 255.
        static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        const auto m = re.match(d);
        g = m.hasMatch() ? m.captured(1).toLong() : 255;
    } else if (hat("BOOL") || hat("BIT") || hat("YESNO") || hat("LOGICAL")) t = Typ::Boolean;
    else if (hat("TINYINT") || d == QLatin1String("BYTE")) t = Typ::Byte;
    else if (hat("SMALLINT") || hat("SHORT") || hat("INTEGER2")) t = Typ::Integer;
    else if (hat("CURRENCY") || hat("MONEY")) t = Typ::Currency;
    else if (hat("LONGBINARY") || hat("BLOB") || hat("IMAGE") || hat("OLEOBJECT") || hat("GENERAL")) t = Typ::LongBinary;
    else if (hat("BINARY")) { t = Typ::Binary; g = 255; }
    else if (hat("DATE") || hat("TIME")) t = Typ::Date;
    else if (hat("SINGLE") || hat("FLOAT4")) t = Typ::Single;
    else if (hat("DOUBLE") || hat("FLOAT") || hat("REAL") || hat("NUMERIC") || hat("NUMBER") || hat("DECIMAL")) t = Typ::Double;
    else if (hat("INT") || hat("LONG") || hat("COUNTER") || hat("AUTOINCREMENT")) t = Typ::Long;
    else if (d.isEmpty()) t = Typ::Memo;
    else t = Typ::Double;
    // Only Text takes its length from the text, and Binary keeps 255; every other type gets its
    // fixed default size.
    if (t != Typ::Text && t != Typ::Binary) g = standardGroesse(t);
    // groesse may be null when only the type is wanted.
    if (groesse) *groesse = g;
    return t;
}

// Gives the size in bytes of each fixed-size type; Memo and LongBinary report 0.
long standardGroesse(Typ typ)
{
    switch (typ) {
    case Typ::Boolean: return 1;
    case Typ::Byte: return 1;
    case Typ::Integer: return 2;
    case Typ::Long: return 4;
    case Typ::Currency: return 8;
    case Typ::Single: return 4;
    case Typ::Double: return 8;
    case Typ::Date: return 8;
    case Typ::Text: return 255;
    case Typ::Binary: return 255;
    default: return 0;
    }
}

bool istTextTyp(Typ t) { return t == Typ::Text || t == Typ::Memo; }

// Writes the declaration a column of this type gets. typAusDeklaration reads each result back as
// the same type; MEMO TEXT, for one, matches MEMO before TEXT.
QString deklarationFuer(Typ typ, long groesse)
{
    switch (typ) {
    case Typ::Boolean: return QStringLiteral("BOOLEAN");
    case Typ::Byte: return QStringLiteral("BYTE");
    case Typ::Integer: return QStringLiteral("SMALLINT");
    case Typ::Long: return QStringLiteral("INTEGER");
    case Typ::Currency: return QStringLiteral("CURRENCY");
    case Typ::Single: return QStringLiteral("SINGLE");
    case Typ::Double: return QStringLiteral("DOUBLE");
    case Typ::Date: return QStringLiteral("DATETIME");
    // A length of 0 or below falls back to 50 characters.
    case Typ::Text: return QStringLiteral("TEXT(%1)").arg(groesse > 0 ? groesse : 50);
    case Typ::Memo: return QStringLiteral("MEMO TEXT");
    case Typ::Binary: return QStringLiteral("BINARY(%1)").arg(groesse > 0 ? groesse : 255);
    case Typ::LongBinary: return QStringLiteral("LONGBINARY");
    }
    return QStringLiteral("TEXT(255)");
}

// --- dates ---

QString datumText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString datumZeitText(const QDateTime& dt)
{
    const QTime t = dt.time();
    // A value at midnight is written as a date only, in the same ten-character form as datumText;
    // any other value keeps its seconds. Milliseconds are never written.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return datumText(dt.date());
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {
// The stored form "yyyy-MM-dd[ HH:mm:ss]" without regular expressions: it is read for every date of
// every row.
bool isoSchnell(const QString& s, QDateTime* dt, bool* nurDatum)
{
    const int n = static_cast<int>(s.size());
    // Only the two exact stored lengths are accepted. Anything else, text with spaces around it
    // included, goes on to the regular expressions in datumAusText.
    if (n != 10 && n != 19) return false;
    auto z = [&](int i) { const char16_t c = s[i].unicode(); return c >= '0' && c <= '9' ? c - '0' : -1; };
    // z yields the digit at position i or -1, and zahl passes -1 on from any non-digit, so a
    // letter anywhere makes that field invalid.
    auto zahl = [&](int a, int l) { int v = 0; for (int i = a; i < a + l; ++i) { const int d = z(i); if (d < 0) return -1; v = v * 10 + d; } return v; };
    if (s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) return false;
    const int y = zahl(0, 4), m = zahl(5, 2), d = zahl(8, 2);
    if (y < 0 || m < 0 || d < 0) return false;
    // QDate rejects impossible parts, such as month 13 or day 31 in a 30-day month.
    const QDate datum(y, m, d);
    if (!datum.isValid()) return false;
    if (n == 10) { *dt = QDateTime(datum, QTime(0, 0), Qt::UTC); if (nurDatum) *nurDatum = true; return true; }
    if (s[10] != QLatin1Char(' ') || s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':')) return false;
    // A -1 from a bad digit reaches QTime and makes it invalid, which the next line catches.
    const QTime zeit(zahl(11, 2), zahl(14, 2), zahl(17, 2));
    if (!zeit.isValid()) return false;
    *dt = QDateTime(datum, zeit, Qt::UTC);
    if (nurDatum) *nurDatum = false;
    return true;
}
} // namespace

// Parses a date text. The stored form is tried first. After trimming come ISO with an optional T
// or seconds, German day.month.year, and US month/day/year with slash or hyphen. Returns an
// invalid QDateTime when nothing matches or the parts make no date; nurDatum tells whether a time
// was given.
QDateTime datumAusText(const QString& text, bool* nurDatum)
{
    {
        QDateTime dt;
        if (isoSchnell(text, &dt, nurDatum)) return dt;
    }
    const QString s = text.trimmed();
    // The text counts as date only until a time group matches below.
    if (nurDatum) *nurDatum = true;
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression de(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2,4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2,4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch mt = iso.match(s);
    if (mt.hasMatch()) { y = mt.captured(1).toInt(); m = mt.captured(2).toInt(); d = mt.captured(3).toInt(); }
    else if ((mt = de.match(s)).hasMatch()) { d = mt.captured(1).toInt(); m = mt.captured(2).toInt(); y = mt.captured(3).toInt(); }
    else if ((mt = us.match(s)).hasMatch()) { m = mt.captured(1).toInt(); d = mt.captured(2).toInt(); y = mt.captured(3).toInt(); }
    else return {};
    // In the German and US forms the third group is the year. Two digits below 30 go to 2000
    // onwards and others to 1900 onwards, so 29 gives 2029 and 30 gives 1930.
    if (mt.captured(3).size() <= 2 && y < 100) y += (y < 30 ? 2000 : 1900);
    const QDate datum(y, m, d);
    if (!datum.isValid()) return {};
    QTime zeit(0, 0);
    if (!mt.captured(4).isEmpty()) {
        // A missing seconds group yields an empty capture, whose toInt is 0.
        zeit = QTime(mt.captured(4).toInt(), mt.captured(5).toInt(), mt.captured(6).toInt());
        if (!zeit.isValid()) return {};
        if (nurDatum) *nurDatum = false;
    }
    // UTC: a calendar value without time zone lookups; callers take its date and wall time.
    return QDateTime(datum, zeit, Qt::UTC);
}

QString zahlText(double d)
{
    // Integral finite values below 1e15 in magnitude are written as whole digits, so 3.0 becomes
    // 3. Others get 15 significant digits and a comma as the decimal sign, so 2.5 becomes 2,5.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// --- reading and binding ---

namespace {
// A parsed text becomes a QDate when it had no time, and a QDateTime otherwise. Text that is no
// date comes back as the same string, which wandle uses to detect failure.
Wert datumWert(const QString& s)
{
    bool nurDatum = true;
    const QDateTime dt = datumAusText(s, &nurDatum);
    if (!dt.isValid()) return Wert(s);
    // The UTC spec from datumAusText is dropped here; only the date and wall time are kept.
    return nurDatum ? Wert(dt.date()) : Wert(QDateTime(dt.date(), dt.time()));
}

Wert textWert(sqlite3_stmt* st, int i)
{
    // The text is fetched before its byte count, the order SQLite asks for, and the count keeps
    // any embedded NUL.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return Wert(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
}
} // namespace

// Returns the cell as stored, with no field type applied. NULL is null, integers are int when they
// fit and qlonglong otherwise (3000000000 is a qlonglong), floats are double, blobs are bytes and
// text is a string.
Wert liesRoh(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return Wert(static_cast<int>(v));
        return Wert(static_cast<qlonglong>(v));
    }
    case SQLITE_FLOAT: return Wert(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return Wert(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default: return textWert(st, i);
    }
}

// Reads a cell converted to a field type. NULL is null for every type. A storage class the type
// cannot take goes to liesRoh unchanged, so text in a Long column stays text.
Wert lies(sqlite3_stmt* st, int i, Typ typ)
{
    const int art = sqlite3_column_type(st, i);
    if (art == SQLITE_NULL) return {};
    switch (typ) {
    case Typ::Boolean:
        // Text in a Boolean column goes through wandle, so true, wahr, false, falsch or a number
        // are accepted.
        if (art == SQLITE_TEXT) return wandle(textWert(st, i), Typ::Boolean);
        return Wert(sqlite3_column_double(st, i) != 0.0);
    case Typ::Byte:
    case Typ::Integer:
    case Typ::Long:
        if (art == SQLITE_INTEGER) {
            const qint64 v = sqlite3_column_int64(st, i);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return Wert(static_cast<int>(v));
            return Wert(static_cast<qlonglong>(v));
        }
        return liesRoh(st, i);
    case Typ::Currency:
        // Integers pass into Currency exactly; floats go through ausDouble.
        if (art == SQLITE_INTEGER) return QVariant::fromValue(basis::Currency::ausGanzzahl(sqlite3_column_int64(st, i)));
        if (art == SQLITE_FLOAT) return QVariant::fromValue(basis::Currency::ausDouble(sqlite3_column_double(st, i)));
        return liesRoh(st, i);
    case Typ::Single:
        if (art == SQLITE_INTEGER || art == SQLITE_FLOAT) return Wert(static_cast<float>(sqlite3_column_double(st, i)));
        return liesRoh(st, i);
    case Typ::Double:
        if (art == SQLITE_INTEGER || art == SQLITE_FLOAT) return Wert(sqlite3_column_double(st, i));
        return liesRoh(st, i);
    case Typ::Date:
        if (art == SQLITE_TEXT) return datumWert(textWert(st, i).toString());
        if (art == SQLITE_INTEGER || art == SQLITE_FLOAT) {
            // Numbers in a Date column are read as OLE day numbers: a whole number gives a QDate,
            // a fraction gives a date with time.
            const double ole = sqlite3_column_double(st, i);
            if (ole == std::floor(ole)) return Wert(basis::DatumAusOle(ole));
            return Wert(basis::DatumZeitAusOle(ole));
        }
        return liesRoh(st, i);
    case Typ::Text:
    case Typ::Memo:
        if (art == SQLITE_TEXT) return textWert(st, i);
        if (art == SQLITE_BLOB) return liesRoh(st, i);
        // Numbers in text columns become text: integers as plain digits, floats through zahlText.
        // A float is the only class left by the following line.
        if (art == SQLITE_INTEGER) return Wert(QString::number(sqlite3_column_int64(st, i)));
        return Wert(zahlText(sqlite3_column_double(st, i)));
    case Typ::Binary:
    case Typ::LongBinary:
        // Binary reads the blob bytes whatever the storage class.
        return Wert(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    }
    return liesRoh(st, i);
}

// Captures a cell for later conversion: numbers go into RohWert's members, and text is appended to
// the shared text buffer with its offset and length. Returns false when the field type and storage
// class cannot be deferred together, such as a blob or a number in a Text column, so the caller
// reads that cell at once. NULL is accepted for every type.
bool liesAufgeschoben(sqlite3_stmt* st, int i, Typ typ, RohWert& roh, std::string& text)
{
    // One call into the statement per column; the value's accessors are asked only for the form it
    // holds, so none converts (the connection belongs to this thread, see oeffne).
    sqlite3_value* v = sqlite3_column_value(st, i);
    const int art = sqlite3_value_type(v);
    // The number types, whose conversion of a stored number is deferred.
    const bool zahlTyp = typ == Typ::Boolean || typ == Typ::Byte || typ == Typ::Integer || typ == Typ::Long || typ == Typ::Currency
                         || typ == Typ::Single || typ == Typ::Double;
    switch (art) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER:
        if (!zahlTyp) return false;
        roh.ganz = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        if (!zahlTyp) return false;
        roh.zahl = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT: {
        if (typ != Typ::Text && typ != Typ::Memo && typ != Typ::Date) return false;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        // The offset is taken before the append, so it points at this value's first byte.
        roh.von = static_cast<quint32>(text.size());
        roh.laenge = static_cast<quint32>(n);
        text.append(p, static_cast<size_t>(n));
        break;
    }
    default: return false;
    }
    // Set only on success; a false return leaves roh untouched.
    roh.typ = typ;
    roh.art = art;
    return true;
}

// Finishes what liesAufgeschoben captured, giving the value lies would give for that type. An
// integer 1 gives true in a Boolean field and an exact amount in Currency; Byte, Integer and Long
// get int or qlonglong by range.
Wert wertAusRoh(const RohWert& roh, const std::string& text)
{
    switch (roh.art) {
    case SQLITE_INTEGER: {
        const qint64 v = roh.ganz;
        switch (roh.typ) {
        case Typ::Boolean: return Wert(v != 0);
        case Typ::Currency: return QVariant::fromValue(basis::Currency::ausGanzzahl(v));
        case Typ::Single: return Wert(static_cast<float>(static_cast<double>(v)));
        case Typ::Double: return Wert(static_cast<double>(v));
        default:
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return Wert(static_cast<int>(v));
            return Wert(static_cast<qlonglong>(v));
        }
    }
    case SQLITE_FLOAT:
        switch (roh.typ) {
        case Typ::Boolean: return Wert(roh.zahl != 0.0);
        case Typ::Currency: return QVariant::fromValue(basis::Currency::ausDouble(roh.zahl));
        case Typ::Single: return Wert(static_cast<float>(roh.zahl));
        default: return Wert(roh.zahl);
        }
    case SQLITE_TEXT: {
        // The slice is taken by offset and length, so values sharing one buffer stay apart.
        QString t = QString::fromUtf8(text.data() + roh.von, static_cast<qsizetype>(roh.laenge));
        if (roh.typ == Typ::Date) return datumWert(t);
        return Wert(std::move(t));
    }
    // NULL and any other class give a null value.
    default: return {};
    }
}

// Binds a text as UTF-8 written straight into a buffer that SQLite takes over (no second copy).
void bindeText(sqlite3_stmt* st, int i, const QString& s, TextPuffer* puffer)
{
    const qsizetype n = s.size();
    // UTF-16 to UTF-8 needs at most three bytes per code unit (a surrogate pair of two units needs
    // four), plus one byte for the terminator. Two characters reserve 7 bytes.
    const size_t groesse = static_cast<size_t>(n) * 3 + 1;
    // With a puffer, the bytes live there and are bound SQLITE_STATIC, so the puffer must outlive
    // the binding. Without one, the memory comes from sqlite3_malloc64 and SQLite frees it with
    // sqlite3_free.
    auto* ziel = static_cast<unsigned char*>(puffer ? static_cast<void*>(puffer->holen(groesse)) : sqlite3_malloc64(groesse));
    // When no memory is obtained, the text falls back to a QByteArray that SQLite copies.
    if (!ziel) {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        return;
    }
    const char16_t* q = reinterpret_cast<const char16_t*>(s.constData());
    unsigned char* z = ziel;
    for (qsizetype k = 0; k < n; ++k) {
        char32_t c = q[k];
        if (c < 0x80) { *z++ = static_cast<unsigned char>(c); continue; }
        // Below 0x800 two bytes are written, so U+00E4 becomes C3 A4.
        if (c < 0x800) {
            *z++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *z++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        // A high surrogate followed by a low one forms one code point, written in four bytes; k
        // skips the low half.
        if (QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(q[k + 1])) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), q[++k]);
            *z++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *z++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *z++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *z++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        // Any unit that gets past this line is written in three bytes, so U+20AC becomes E2 82 AC.
        if (QChar::isSurrogate(c)) { *z++ = '?'; continue; }   // a lone surrogate, as QString::toUtf8 writes it
        *z++ = static_cast<unsigned char>(0xE0 | (c >> 12));
        *z++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *z++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    *z = 0;
    // The length counts only the encoded bytes, not the terminator.
    sqlite3_bind_text64(st, i, reinterpret_cast<const char*>(ziel), static_cast<sqlite3_uint64>(z - ziel),
                        puffer ? SQLITE_STATIC : sqlite3_free, SQLITE_UTF8);
}

void bindeGeld(sqlite3_stmt* st, int i, basis::Currency c)
{
    // Whole amounts are bound as integers and fractional ones as doubles; an amount of exactly 5
    // binds the integer 5.
    if (c.roh() % basis::Currency::Skala == 0) sqlite3_bind_int64(st, i, c.roh() / basis::Currency::Skala);
    else sqlite3_bind_double(st, i, c.alsDouble());
}

void bindeDatum(sqlite3_stmt* st, int i, const QDate& d)
{
    const QByteArray u = datumText(d).toUtf8();
    // Stored as yyyy-MM-dd text. SQLITE_TRANSIENT is needed because u is destroyed on return.
    sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// Binds one value in its stored form. Numbers go in as integer or double, Boolean as -1 or 0,
// dates as text and bytes as a blob. Currency goes through bindeGeld, and any other kind as its
// text. An invalid or null value binds NULL.
void binde(sqlite3_stmt* st, int i, const Wert& w, TextPuffer* puffer)
{
    // The common types first, by their type id, and amounts (most of a run's values); Null after.
    const QVariant::Private& d = w.data_ptr();
    // Reading QVariant's private data gives the type and null flag without extra calls; the Int
    // and Double branches read the stored value directly.
    const QMetaType typ = d.type();
    switch (typ.id()) {
    case QMetaType::Int: sqlite3_bind_int64(st, i, *static_cast<const int*>(w.constData())); return;
    case QMetaType::Double: sqlite3_bind_double(st, i, *static_cast<const double*>(w.constData())); return;
    case QMetaType::QString:
        if (!d.is_null) { bindeText(st, i, *static_cast<const QString*>(w.constData()), puffer); return; }
        break;
    default:
        if (!d.is_null && typ == QMetaType::fromType<basis::Currency>()) {
            bindeGeld(st, i, *static_cast<const basis::Currency*>(w.constData()));
            return;
        }
        break;
    }
    // Every type not bound above reaches this line, a null string or null Currency included.
    if (!w.isValid() || w.isNull()) { sqlite3_bind_null(st, i); return; }
    switch (w.typeId()) {
    // True is stored as -1, the same value zahlAus and alsCurrency give it.
    case QMetaType::Bool: sqlite3_bind_int(st, i, w.toBool() ? -1 : 0); return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, i, w.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, w.toDouble());
        return;
    case QMetaType::QDate: bindeDatum(st, i, w.toDate()); return;
    case QMetaType::QDateTime: {
        // A date with a time at midnight is stored as a date only, by datumZeitText.
        const QByteArray u = datumZeitText(w.toDateTime()).toUtf8();
        sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = w.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: bindeText(st, i, w.toString(), puffer); return;
    }
}

namespace {
[[noreturn]] void typFehler(const Wert& w)
{
    // Throws Typkonvertierung with at most 60 characters of the value in the message; it never
    // returns.
    wirf(fehler::Typkonvertierung,
         QStringLiteral("Datentypkonvertierungsfehler (Wert '%1').").arg(w.toString().left(60)));
}

double zahlAus(const Wert& w)
{
    if (w.metaType() == QMetaType::fromType<basis::Currency>()) return w.value<basis::Currency>().alsDouble();
    switch (w.typeId()) {
    case QMetaType::Bool: return w.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        bool ok = false;
        const QString s = w.toString();
        if (s.trimmed().isEmpty()) typFehler(w);
        const double d = basis::ZahlAusText(s, &ok);
        if (!ok) typFehler(w);
        return d;
    }
    case QMetaType::QDate: return basis::OleAusDatum(w.toDate());
    case QMetaType::QDateTime: return basis::OleAusDatumZeit(w.toDateTime());
    default: {
        bool ok = false;
        const double d = w.toDouble(&ok);
        if (!ok) typFehler(w);
        return d;
    }
    }
}

// Round half to even, as CInt/CLng do.
double rundeGerade(double d) { return std::nearbyint(d); }
} // namespace

// Converts a value to a field's type. Invalid and null values stay null for every type, and types
// this switch does not list return the value unchanged.
Wert wandle(const Wert& w, Typ typ)
{
    if (!w.isValid() || w.isNull()) return {};
    // The common cases first: the value already has the field's type.
    switch (w.typeId()) {
    case QMetaType::Int:
        if (typ == Typ::Long) return w;
        if (typ == Typ::Double) return Wert(static_cast<double>(w.toInt()));
        if (typ == Typ::Currency) return QVariant::fromValue(basis::Currency::ausGanzzahl(w.toInt()));
        break;
    case QMetaType::Double:
        if (typ == Typ::Double) return w;
        break;
    case QMetaType::QString:
        if (typ == Typ::Text || typ == Typ::Memo) return w;
        break;
    default: break;
    }
    const QMetaType mt = w.metaType();
    switch (typ) {
    case Typ::Boolean: {
        if (w.typeId() == QMetaType::Bool) return w;
        if (w.typeId() == QMetaType::QString) {
            const QString s = w.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("wahr"), Qt::CaseInsensitive) == 0)
                return Wert(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("falsch"), Qt::CaseInsensitive) == 0)
                return Wert(false);
        }
        // Any other text or kind counts as true when its number is not 0; text that is not a
        // number raises typFehler.
        return Wert(zahlAus(w) != 0.0);
    }
    case Typ::Byte:
    case Typ::Integer:
    case Typ::Long: {
        // Values are rounded half to even before the range test, so 2.5 gives 2 and 3.5 gives 4;
        // for Byte, 255.5 rounds to 256 and overflows.
        const double d = rundeGerade(zahlAus(w));
        const double lo = typ == Typ::Byte ? 0 : typ == Typ::Integer ? -32768 : -2147483648.0;
        const double hi = typ == Typ::Byte ? 255 : typ == Typ::Integer ? 32767 : 2147483647.0;
        // The test is negated so that a NaN, which fails both comparisons, also overflows.
        if (!(d >= lo && d <= hi)) wirf(basis::fehlernr::Ueberlauf, QStringLiteral("Überlauf"));
        return Wert(static_cast<int>(d));
    }
    case Typ::Currency:
        if (mt == QMetaType::fromType<basis::Currency>()) return w;
        try {
            // Boolean is turned into -1 or 0 first. A failure in alsCurrency is reported as a type
            // conversion error, and typFehler never returns, so no case below is reached.
            return QVariant::fromValue(alsCurrency(w.typeId() == QMetaType::Bool ? Wert(w.toBool() ? -1 : 0) : w));
        } catch (const basis::Fehler&) {
            typFehler(w);
        }
    case Typ::Single: return Wert(static_cast<float>(zahlAus(w)));
    case Typ::Double: return Wert(zahlAus(w));
    case Typ::Date: {
        if (w.typeId() == QMetaType::QDate) return w;
        if (w.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = w.toDateTime();
            const QTime t = dt.time();
            // A date time keeps whole seconds only; at midnight it becomes a plain date.
            if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return Wert(dt.date());
            return Wert(QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second())));
        }
        if (w.typeId() == QMetaType::QString) {
            const QString s = w.toString();
            if (s.trimmed().isEmpty()) typFehler(w);
            const Wert d = datumWert(s);
            // datumWert returns the string itself when the text is no date.
            if (d.typeId() == QMetaType::QString) typFehler(w);
            return d;
        }
        // Numbers are read as OLE day numbers, as lies reads them.
        const double ole = zahlAus(w);
        if (ole == std::floor(ole)) return Wert(basis::DatumAusOle(ole));
        return Wert(basis::DatumZeitAusOle(ole));
    }
    case Typ::Text:
    case Typ::Memo: {
        if (w.typeId() == QMetaType::QString) return w;
        if (mt == QMetaType::fromType<basis::Currency>()) {
            QString s = w.value<basis::Currency>().text();
            // Currency text uses a comma as the decimal sign, like zahlText.
            return Wert(s.replace(QLatin1Char('.'), QLatin1Char(',')));
        }
        switch (w.typeId()) {
        // Booleans and dates are written in German form: Wahr or Falsch, and dd.MM.yyyy.
        case QMetaType::Bool: return Wert(w.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch"));
        case QMetaType::Double:
        case QMetaType::Float: return Wert(zahlText(w.toDouble()));
        case QMetaType::QDate: return Wert(w.toDate().toString(QStringLiteral("dd.MM.yyyy")));
        case QMetaType::QDateTime: return Wert(w.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        default: return Wert(w.toString());
        }
    }
    case Typ::Binary:
    case Typ::LongBinary:
        if (w.typeId() == QMetaType::QByteArray) return w;
        // A non-byte value becomes the UTF-8 bytes of its text.
        return Wert(w.toString().toUtf8());
    }
    return w;
}

// Splits at the first dot when the dot is not the first character and the name does not start with
// [. So a.b.c becomes a and b.c, each passed through klammer; otherwise klammer gets the whole
// name.
QString klammerQualifiziert(const QString& name)
{
    const int p = name.indexOf(QLatin1Char('.'));
    if (p > 0 && !name.startsWith(QLatin1Char('['))) return klammer(name.left(p)) + QLatin1Char('.') + klammer(name.mid(p + 1));
    return klammer(name);
}

// Finds an index by name, either case-insensitively or by equal falte forms. The first match wins,
// and nullptr is returned when none matches.
const IndexInfo* TabellenInfo::index(const QString& n) const
{
    for (const auto& i : indizes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0 || falte(i.name) == falte(n)) return &i;
    return nullptr;
}

} // namespace detail
} // namespace dao

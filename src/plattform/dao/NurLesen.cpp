// The read-only path for SQL that a user writes (the free selection of the search dialog, conditions
// spliced into a list's record source). SQLite's authorizer sees every action a statement would take
// while it is compiled; everything but reading columns of the main database and calling functions is
// denied, so a text that would write, attach a file, change a setting or open a transaction does not
// even compile. The text is compiled fresh for the check (the statement cache may hold an earlier
// compilation of the same text that was made without the authorizer).
#include "plattform/dao/Intern.h"
#include "plattform/dao/JetSql.h"
#include "plattform/dao/RecordsetIntern.h"

#include <QLocale>
#include <chrono>
#include <cstring>

namespace dao {

using namespace detail;

namespace {

constexpr long ZeichenNachEnde = 3142;

// What a user's condition may take (changed by tests only).
int g_grenzeMs = 3000;
qint64 g_grenzeBytes = qint64(256) << 20;
// No string or blob of a condition grows past this (randomblob(1000000000) is one allocation that
// no progress handler can stop).
constexpr int LaengeGrenze = 16 << 20;

qint64 jetztMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int fortschritt(void* p)
{
    auto* g = static_cast<LeseGrenze*>(p);
    if (jetztMs() >= g->frist) {
        g->grund = 1;
        return 1;
    }
    if (speicherBelegt() >= g->speicherBis) {
        g->grund = 2;
        return 1;
    }
    return 0;
}

int nurLesenErlaubt(void* grund, int aktion, const char* a, const char* b, const char* schema, const char*)
{
    auto* g = static_cast<QString*>(grund);
    switch (aktion) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_RECURSIVE:
        // A recursive CTE can run without end; no condition of a list needs one.
        *g = QStringLiteral("WITH RECURSIVE");
        return SQLITE_DENY;
    case SQLITE_READ:
        // Only the client database itself; "temp" holds nothing of ours, but a CTE reads through it.
        if (schema && qstrcmp(schema, "main") != 0 && qstrcmp(schema, "temp") != 0) {
            *g = QStringLiteral("Lesen aus einer anderen Datei");
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    case SQLITE_FUNCTION: {
        const QByteArray name = QByteArray(b ? b : "").toLower();
        if (name == "load_extension" || name == "readfile" || name == "writefile" || name == "fts3_tokenizer") {
            *g = QStringLiteral("Funktion %1").arg(QString::fromUtf8(name));
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    }
    default:
        break;
    }
    (void)a;
    if (g->isEmpty()) {
        switch (aktion) {
        case SQLITE_ATTACH: *g = QStringLiteral("ATTACH"); break;
        case SQLITE_DETACH: *g = QStringLiteral("DETACH"); break;
        case SQLITE_PRAGMA: *g = QStringLiteral("PRAGMA"); break;
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT: *g = QStringLiteral("Transaktion"); break;
        default: *g = QStringLiteral("Schreiben oder Ändern"); break;
        }
    }
    return SQLITE_DENY;
}

// Whether what follows a statement is only blanks, semicolons and comments.
bool nurRest(const char* rest)
{
    if (!rest) return true;
    const char* p = rest;
    while (*p) {
        if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') { ++p; continue; }
        if (p[0] == '-' && p[1] == '-') { while (*p && *p != '\n') ++p; continue; }
        if (p[0] == '/' && p[1] == '*') {
            const char* e = std::strstr(p + 2, "*/");
            if (!e) return false;
            p = e + 2;
            continue;
        }
        return false;
    }
    return true;
}

void pruefen(DatabaseImpl& d, const QString& jet)
{
    d.pruefeOffen();
    const JetUmschreibung u = JetSqlUmschreiben(jet);
    if (!u.inDatei.isEmpty())
        wirf(fehler::UngueltigeSql, QStringLiteral("Ungültige SQL-Anweisung; die Abfrage darf nur lesen (IN-Datei)."));
    const QByteArray text = u.sql.toUtf8();
    QString grund;
    sqlite3_set_authorizer(d.db, nurLesenErlaubt, &grund);
    sqlite3_stmt* st = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v3(d.db, text.constData(), static_cast<int>(text.size()), 0, &st, &rest);
    sqlite3_set_authorizer(d.db, nullptr, nullptr);
    const bool weiter = rc == SQLITE_OK && st && nurRest(rest);
    const bool liest = st && sqlite3_stmt_readonly(st) && sqlite3_column_count(st) > 0;
    sqlite3_finalize(st);
    if (rc == SQLITE_AUTH || (rc == SQLITE_ERROR && !grund.isEmpty()))
        wirf(fehler::UngueltigeSql, QStringLiteral("Ungültige SQL-Anweisung; die Abfrage darf nur lesen (%1).").arg(grund));
    if (rc != SQLITE_OK) wirfSqlite(d.db, rc);
    if (!st) wirf(fehler::UngueltigeSql, QStringLiteral("Ungültige SQL-Anweisung; leere Anweisung."));
    if (!weiter) wirf(ZeichenNachEnde, QStringLiteral("Zeichen gefunden nach dem Ende der SQL-Anweisung."));
    if (!liest) wirf(fehler::UngueltigeSql, QStringLiteral("Ungültige SQL-Anweisung; die Abfrage darf nur lesen."));
}

} // namespace

LeseGrenze::LeseGrenze(DatabaseImpl& d) : d_(d)
{
    frist = jetztMs() + g_grenzeMs;
    speicherBis = speicherBelegt() + g_grenzeBytes;
    laengeVorher_ = sqlite3_limit(d_.db, SQLITE_LIMIT_LENGTH, LaengeGrenze);
    sqlite3_progress_handler(d_.db, 1000, fortschritt, this);
}

LeseGrenze::~LeseGrenze()
{
    if (!d_.db) return;
    sqlite3_progress_handler(d_.db, 0, nullptr, nullptr);
    sqlite3_limit(d_.db, SQLITE_LIMIT_LENGTH, laengeVorher_);
}

void LeseGrenze::uebersetzen() const
{
    if (grund == 1)
        wirf(fehler::Zeitueberschreitung,
             QStringLiteral("Die Abfrage wurde abgebrochen, weil sie länger als %1 Sekunden gedauert hat.").arg(QLocale(QLocale::German).toString(g_grenzeMs / 1000.0)));
    if (grund == 2)
        wirf(fehler::ZuVielSpeicher, QStringLiteral("Die Abfrage wurde abgebrochen, weil sie zu viel Speicher gebraucht hat."));
}

bool BedingungAusgewogen(const QString& s)
{
    int tiefe = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            // Quotes and brackets end at their partner; a doubled quote stands for one and stays inside.
            const QChar ende = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype e = s.indexOf(ende, i + 1);
            while (e >= 0 && c != QLatin1Char('[') && e + 1 < s.size() && s[e + 1] == ende) e = s.indexOf(ende, e + 2);
            if (e < 0) return false;
            i = e;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) return false;
        if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) return false;
        if (c == QLatin1Char('(')) ++tiefe;
        if (c == QLatin1Char(')') && --tiefe < 0) return false;
    }
    return tiefe == 0;
}

void Database::LeseGrenzenSetzen(int millisekunden, qint64 bytes)
{
    g_grenzeMs = millisekunden;
    g_grenzeBytes = bytes;
}

void Database::NurLesenPruefen(const QString& sql)
{
    auto& d = impl();
    try {
        pruefen(d, sql);
    } catch (const basis::Fehler& f) {
        d.fehlerMerken(f.nummer(), f.beschreibung());
        throw;
    }
}

Recordset Database::OpenRecordsetNurLesen(const QString& sql, const Parameter& parameter)
{
    NurLesenPruefen(sql);
    Recordset rs;
    {
        LeseGrenze grenze(impl());
        try {
            rs = OpenRecordset(sql, parameter, dbOpenDynaset, dbReadOnly);
        } catch (const basis::Fehler&) {
            try {
                grenze.uebersetzen();
            } catch (const basis::Fehler& f) {
                impl().fehlerMerken(f.nummer(), f.beschreibung());
                throw;
            }
            throw;
        }
    }
    rs.impl_->begrenzt = true;
    return rs;
}

} // namespace dao

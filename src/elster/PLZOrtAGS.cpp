/*
 * Builds the read-only post code, town and municipality key database from a semicolon-separated
 * file, and looks keys up in it. PLZOrtAGSErzeugen reads the whole file into rows first, so a
 * malformed line raises before any file is written. It then writes the table into a temporary
 * folder beside the target and only then replaces the target. PLZOrtAGSTabelle keeps the opened
 * database behind a private pointer. Its look-ups first ask offen(), so a missing or unopenable
 * file simply finds nothing.
 */
#include "elster/PLZOrtAGS.h"

#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

// Our own error number for a municipality key file that cannot be made.
constexpr long FehlerPLZOrtAGS = 30701;

bool nurZiffern(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

void PLZOrtAGSErzeugen(const QString& Csv, const QString& Ziel)
{
    QFile f(Csv);
    if (!f.open(QIODevice::ReadOnly))
        throw basis::Fehler(FehlerPLZOrtAGS, u"Die Datei %1 kann nicht gelesen werden."_s.arg(Csv));
    // Splitting on "\n" alone is enough because trimmed() below also drops a trailing "\r", so
    // CRLF files read the same.
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(u'\n');
    QList<PLZOrtAGSZeile> daten;
    // The error message reports i + 1, the line's 1-based number in the file.
    for (qsizetype i = 1; i < zeilen.size(); ++i) {   // line 1 is the header
        const QString z = zeilen[i].trimmed();
        if (z.isEmpty() || z.startsWith(u'#'))
            continue;
        const QStringList t = z.split(u';');
        // Exactly three fields: a town containing ";" is rejected, not split.
        if (t.size() != 3)
            throw basis::Fehler(FehlerPLZOrtAGS, u"%1, Zeile %2: drei Felder erwartet."_s.arg(Csv).arg(i + 1));
        daten.append({t[0].trimmed(), t[1].trimmed(), t[2].trimmed()});
    }

    // Built beside the target and renamed, so that a broken build never leaves half a table.
    const QFileInfo ziel(Ziel);
    // The temporary folder sits in the target's own folder, so the later rename stays on one file
    // system; QTemporaryDir removes the folder and anything left in it when it goes out of scope.
    QTemporaryDir tmp(ziel.absolutePath() + u"/.plzortags-XXXXXX"_s);
    if (!tmp.isValid())
        throw basis::Fehler(FehlerPLZOrtAGS, u"Kein Arbeitsordner neben %1."_s.arg(Ziel));
    const QString neu = tmp.filePath(ziel.fileName());
    {
        dao::Database db = dao::Database::Erstellen(neu);
        dao::TableDef td = db.CreateTableDef(u"PLZOrtAGS"_s);
        td.Fields().Append(td.CreateField(u"PLZ"_s, dao::Typ::Text, 10));
        td.Fields().Append(td.CreateField(u"Ort"_s, dao::Typ::Text, 50));
        td.Fields().Append(td.CreateField(u"AGS"_s, dao::Typ::Text, 8));
        dao::Index ix = td.CreateIndex(u"PLZOrt"_s);
        ix.Fields().Append(ix.CreateField(u"PLZ"_s));
        ix.Fields().Append(ix.CreateField(u"Ort"_s));
        td.Indexes().Append(ix);
        db.TableDefs().Append(td);
        dao::Workspace ws = db.Workspace();
        // All inserts share one transaction, and dbFailOnError makes a failing row raise.
        ws.BeginTrans();
        for (const PLZOrtAGSZeile& z : daten)
            db.Execute(u"INSERT INTO PLZOrtAGS (PLZ, Ort, AGS) VALUES (?, ?, ?)"_s, {z.PLZ, z.Ort, z.AGS}, dao::dbFailOnError);
        ws.CommitTrans();
        db.Close();
    }
    // QFile::rename does not overwrite an existing file, so the old table is removed first.
    QFile::remove(Ziel);
    if (!QFile::rename(neu, Ziel))
        throw basis::Fehler(FehlerPLZOrtAGS, u"%1 kann nicht geschrieben werden."_s.arg(Ziel));
}

struct PLZOrtAGSTabelle::Intern {
    dao::Database db;
};

PLZOrtAGSTabelle::PLZOrtAGSTabelle() : d(std::make_unique<Intern>()) {}

PLZOrtAGSTabelle::PLZOrtAGSTabelle(const QString& pfad) : d(std::make_unique<Intern>())
{
    // A missing file leaves the default Database, which offen() reports as closed.
    try {
        if (QFileInfo::exists(pfad))
            d->db = dao::Database::Oeffnen(pfad, dao::Modus::NurLesen);
    } catch (const basis::Fehler&) {
        // Without the table the state comes only from an eight-digit key.
        d->db = dao::Database();
    }
}

PLZOrtAGSTabelle::~PLZOrtAGSTabelle() = default;
PLZOrtAGSTabelle::PLZOrtAGSTabelle(PLZOrtAGSTabelle&&) noexcept = default;
PLZOrtAGSTabelle& PLZOrtAGSTabelle::operator=(PLZOrtAGSTabelle&&) noexcept = default;

QString PLZOrtAGSTabelle::Pfad(const QString& ProgrammPfad)
{
    return QDir(ProgrammPfad.isEmpty() ? u"."_s : ProgrammPfad).filePath(QString::fromLatin1(PLZOrtAGSDateiName));
}

// d is null in a moved-from table, so it counts as closed.
bool PLZOrtAGSTabelle::offen() const { return d && d->db.istGesetzt() && d->db.istOffen(); }

std::optional<QString> PLZOrtAGSTabelle::suchen(const QString& plz, const QString& ort) const
{
    if (!offen())
        return std::nullopt;
    // An open table that fails to answer raises: "not found" would fail the employee's check as if
    // the address were wrong.
    dao::Recordset rs = d->db.OpenRecordset(u"SELECT AGS FROM PLZOrtAGS WHERE PLZ = ? AND Ort = ?"_s,
                                            {plz.trimmed(), ort.trimmed()}, dao::dbOpenSnapshot, dao::dbReadOnly);
    if (rs.Eof())
        return std::nullopt;
    // A row whose key is Null gives the empty text, which differs from nullopt (no row).
    return rs["AGS"].istNull() ? QString() : rs["AGS"].alsText();
}

QList<PLZOrtAGSZeile> PLZOrtAGSTabelle::nachPLZ(const QString& anfang, int grenze) const
{
    QList<PLZOrtAGSZeile> l;
    const QString a = anfang.trimmed();
    // The prefix is at most 5 characters long and digits only; for example "12a" or "123456"
    // return an empty list without a query.
    if (!offen() || a.isEmpty() || a.size() > 5 || !nurZiffern(a))
        return l;
    try {
        // Digits only, so the prefix needs no escaping; it is bound all the same.
        dao::Recordset rs = d->db.OpenRecordset(
            u"SELECT PLZ, Ort, AGS FROM PLZOrtAGS WHERE substr(PLZ, 1, ?) = ? ORDER BY PLZ, Ort LIMIT ?"_s,
            {static_cast<int>(a.size()), a, grenze}, dao::dbOpenSnapshot, dao::dbReadOnly);
        while (!rs.Eof()) {
            auto t = [&](const char* f) { return rs[f].istNull() ? QString() : rs[f].alsText(); };
            l.append({t("PLZ"), t("Ort"), t("AGS")});
            rs.MoveNext();
        }
    } catch (const basis::Fehler&) {
        // A failure part-way gives an empty list, not a partial one.
        l.clear();
    }
    return l;
}

AGSSuche PLZOrtAGSTabelle::suche() const
{
    // Once this table is moved from, its d is null, so the look-up finds nothing.
    return [this](const QString& plz, const QString& ort) { return suchen(plz, ort); };
}

} // namespace elster

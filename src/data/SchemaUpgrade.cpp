#include "data/SchemaUpgrade.h"

#include "data/Schema.h"
#include "plattform/dao/Dao.h"

namespace data {

namespace {

using schema::Schritt;
using schema::SchrittArt;

QString u8(const char* s) { return QString::fromUtf8(s); }

// Runs f inside a savepoint of the database's workspace: all or nothing. Failures are swallowed,
// as every step of the upgrade ignores its own error and is tried again at the next open.
template <class F>
bool zusammen(dao::Database& db, F&& f)
{
    dao::Workspace ws = db.Workspace();
    try {
        ws.BeginTrans();
    } catch (const basis::Fehler&) {
        return false;
    }
    try {
        f();
        ws.CommitTrans();
        return true;
    } catch (const basis::Fehler&) {
        try {
            ws.Rollback();
        } catch (const basis::Fehler&) {
        }
        return false;
    }
}

template <class F>
void einzeln(F&& f)
{
    try {
        f();
    } catch (const basis::Fehler&) {
    }
}

dao::Field feldDefinieren(const dao::TableDef& td, const schema::Feld& f, const QString& name)
{
    dao::Field neu = td.CreateField(name, static_cast<dao::Typ>(f.typ), f.groesse);
    if (f.autoWert)
        neu.SetAttributes(dao::dbAutoIncrField);
    if (f.azl)
        neu.SetAllowZeroLength(true);
    if (f.vorgabe)
        neu.SetDefaultValue(u8(f.vorgabe));
    return neu;
}

// Sets AllowZeroLength only where it is not yet set, so an up-to-date database is not written to.
void azlSetzen(const dao::TableDef& td, const QString& feld)
{
    einzeln([&] {
        dao::Field f = td.Fields()[feld];
        if (!f.AllowZeroLength())
            f.SetAllowZeroLength(true);
    });
}

// A missing field is created together with the statement that fills it. Each field of what the
// original program treated as a group is probed by itself, so a group left half made by an earlier
// failure is completed.
void feldSchritt(dao::Database& db, const dao::TableDef& td, const Schritt& s)
{
    const QString name = u8(s.feld);
    if (!td.Fields().enthaelt(name)) {
        zusammen(db, [&] {
            td.Fields().Append(feldDefinieren(td, s.neu, name));
            if (s.sql)
                db.Execute(u8(s.sql));
        });
    }
    if (s.azlImmer)
        azlSetzen(td, name);
}

void loeschSchritt(const dao::TableDef& td, const Schritt& s)
{
    if (!td.Fields().enthaelt(u8(s.feld)))
        return;
    einzeln([&] { td.Fields().Delete(u8(s.feld)); });
    for (const char* weiteres : s.loeschen)
        einzeln([&] {
            if (td.Fields().enthaelt(u8(weiteres)))
                td.Fields().Delete(u8(weiteres));
        });
}

void musterLoeschen(const dao::TableDef& td, const Schritt& s)
{
    if (!td.Fields().enthaelt(u8(s.feld)))
        return;
    // Collect first, then delete, so the field collection does not change under the walk.
    QStringList liste;
    einzeln([&] {
        const dao::Fields felder = td.Fields();
        for (int i = 0; i < felder.Count(); ++i) {
            const QString n = felder[i].Name();
            if (n.contains(u8(s.muster), Qt::CaseInsensitive))
                liste << n;
        }
    });
    for (const QString& n : liste)
        einzeln([&] { td.Fields().Delete(n); });
    einzeln([&] { td.Fields().Refresh(); });
}

// Converts a field to Memo, or a text field to its new size, through a field named with "Tmp":
// create it, copy every row, drop the old field and give the new one its name, all in one
// savepoint. A field that is missing altogether is not converted.
void umwandeln(dao::Database& db, const dao::TableDef& td, const Schritt& s)
{
    const QString name = u8(s.feld);
    if (!td.Fields().enthaelt(name))
        return;
    bool noetig = false;
    einzeln([&] {
        const dao::Field f = td.Fields()[name];
        noetig = s.neu.typ == schema::dbMemo ? f.Type() != dao::dbMemo
                                             : (f.Type() != dao::dbText || f.Size() != s.neu.groesse);
    });
    bool umgewandelt = false;
    if (noetig) {
        const QString tmp = name + QStringLiteral("Tmp");
        umgewandelt = zusammen(db, [&] {
            td.Fields().Append(feldDefinieren(td, s.neu, tmp));
            db.Execute(u8(s.sql));
            td.Fields().Delete(name);
            dao::Field neu = td.Fields()[tmp];
            neu.SetName(name);
        });
    }
    if (s.azlImmer || umgewandelt)
        azlSetzen(td, name);
}

bool relationVorhanden(dao::Database& db, const QString& tabelle, const QString& fremdTabelle)
{
    bool ja = false;
    einzeln([&] {
        const dao::Relations rel = db.Relations();
        for (int i = 0; i < rel.Count() && !ja; ++i) {
            const dao::Relation r = rel[i];
            ja = QString::compare(r.Table(), tabelle, Qt::CaseInsensitive) == 0
                 && QString::compare(r.ForeignTable(), fremdTabelle, Qt::CaseInsensitive) == 0;
        }
    });
    return ja;
}

void relationAnlegen(dao::Database& db, const schema::Relation& r)
{
    dao::Relation rel = db.CreateRelation(u8(r.name), u8(r.tabelle), u8(r.fremdTabelle), r.attribute);
    dao::Field f = rel.CreateField(u8(r.feld));
    f.SetForeignName(u8(r.fremdFeld));
    rel.Fields().Append(f);
    db.Relations().Append(rel);
}

dao::Index primaerIndex(const dao::TableDef& td, const schema::Index& i)
{
    dao::Index ix = td.CreateIndex(u8(i.name));
    for (const char* n : i.felder)
        ix.Fields().Append(ix.CreateField(u8(n)));
    ix.SetUnique(i.eindeutig);
    ix.SetPrimary(i.primaer);
    return ix;
}

bool indexVorhanden(const dao::TableDef& td, const QString& name)
{
    bool ja = false;
    einzeln([&] {
        const dao::Indexes ix = td.Indexes();
        for (int i = 0; i < ix.Count() && !ja; ++i)
            ja = QString::compare(ix[i].Name(), name, Qt::CaseInsensitive) == 0;
    });
    return ja;
}

// Creates one of the tables that the upgrade owns, with its key and its relation to Personal, in one
// savepoint; a table that exists gets what it lacks of them. Returns true when the table was
// created now.
bool tabelleAnlegen(dao::Database& db, const QString& name)
{
    const schema::Tabelle* t = schema::ErzeugteTabelle(name);
    const schema::Relation* rel = schema::PersonalRelation(name);
    if (!t || !rel)
        return false;
    if (!db.TableDefs().enthaelt(name)) {
        return zusammen(db, [&] {
            dao::TableDef td = db.CreateTableDef(t->Name());
            for (const schema::Feld& f : t->felder)
                td.Fields().Append(feldDefinieren(td, f, f.Name()));
            for (const schema::Index& i : t->indizes)
                td.Indexes().Append(primaerIndex(td, i));
            db.TableDefs().Append(td);
            relationAnlegen(db, *rel);
        });
    }
    // Left half made by an earlier program: complete fields, key and relation.
    dao::TableDef td;
    einzeln([&] { td = db.TableDefs()[name]; });
    if (!td.istGesetzt())
        return false;
    for (const schema::Feld& f : t->felder) {
        if (!td.Fields().enthaelt(f.Name()))
            zusammen(db, [&] { td.Fields().Append(feldDefinieren(td, f, f.Name())); });
    }
    for (const schema::Index& i : t->indizes) {
        if (!indexVorhanden(td, u8(i.name)))
            zusammen(db, [&] { td.Indexes().Append(primaerIndex(td, i)); });
    }
    if (!relationVorhanden(db, u8(rel->tabelle), name))
        zusammen(db, [&] { relationAnlegen(db, *rel); });
    return false;
}

} // namespace

namespace {

void allePaesse(dao::Database& db)
{
    for (const schema::Pass& pass : schema::UpgradePaesse()) {
        const QString tabelle = u8(pass.tabelle);
        bool vorhanden = false;
        einzeln([&] { vorhanden = db.TableDefs().enthaelt(tabelle); });

        dao::TableDef td;
        bool neuAngelegt = false;
        for (const Schritt& s : pass.schritte) {
            if (s.art == SchrittArt::TabelleAnlegen) {
                neuAngelegt = tabelleAnlegen(db, u8(s.feld));
                continue;
            }
            // A table created in this open needs none of its further steps.
            if (neuAngelegt)
                break;
            if (!td.istGesetzt())
                einzeln([&] { td = db.TableDefs()[tabelle]; });
            if (!td.istGesetzt())
                break;  // a table the upgrade does not create: every step of its pass would fail
            switch (s.art) {
            case SchrittArt::Feld:
                feldSchritt(db, td, s);
                break;
            case SchrittArt::AzlImmer:
                azlSetzen(td, u8(s.feld));
                break;
            case SchrittArt::Loeschen:
                loeschSchritt(td, s);
                break;
            case SchrittArt::Umwandeln:
                umwandeln(db, td, s);
                break;
            case SchrittArt::MusterLoeschen:
                musterLoeschen(td, s);
                break;
            case SchrittArt::TabelleAnlegen:
                break;
            }
        }
        if (pass.endetWennVorhanden && vorhanden)
            return;
    }
}

} // namespace

// Each step stands by itself in its own savepoint; the whole upgrade is written to the disk in one
// commit at its end, instead of one for every field of a new client.
void SchemaAktualisieren(dao::Database& db)
{
    dao::Workspace ws;
    bool aussen = false;
    try {
        ws = db.Workspace();
        ws.BeginTrans();
        aussen = true;
    } catch (const basis::Fehler&) {
    }
    allePaesse(db);
    if (aussen) {
        try {
            ws.CommitTrans();
        } catch (const basis::Fehler&) {
            try {
                ws.Rollback();
            } catch (const basis::Fehler&) {
            }
        }
    }
}

} // namespace data

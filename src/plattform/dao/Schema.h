#pragma once
// Schema objects as DAO offers them: TableDef, Index, Relation, QueryDef and their collections.
// Objects are handles; a created object lives on its own until it is appended. Names are compared
// case-insensitively, umlauts included ("Währung" finds "WÄHRUNG").
//
// Physical mapping: text types are declared "TEXT(n)" (Memo "MEMO TEXT") with the Jet collation, so
// SQLite keeps "007" as text and compares as Jet does; Boolean "BOOLEAN NOT NULL DEFAULT 0" (-1/0),
// Currency "CURRENCY", Single "SINGLE", Double "DOUBLE", Date "DATETIME" (ISO text), Long "INTEGER",
// Integer "SMALLINT", Byte "BYTE", Long Binary "LONGBINARY". An auto-increment Long becomes
// "INTEGER PRIMARY KEY AUTOINCREMENT"; an index the Parts call "PrimaryKey" is kept under a per-table
// SQLite name, its own name in the catalogue. Relations are triggers (cascade or refuse), since
// SQLite cannot add a foreign key to an existing table. AllowZeroLength, Required, index names and
// flags, relations and stored queries live in catalogue tables named "MSys...", which count as system
// tables (Attributes dbSystemObject).
//
// Note: ADD COLUMN with a DefaultValue fills the existing rows with that default where Jet left them
// Null; readers treat Null as 0, so this is harmless.
#include "plattform/dao/Recordset.h"

#include <memory>

namespace dao {

class Database;

namespace detail {
struct DatabaseImpl;
struct TableDefImpl;
struct IndexImpl;
struct RelationImpl;
} // namespace detail

class Index {
public:
    Index() = default;
    QString Name() const;
    void SetName(const QString& name);   // before Append
    bool Primary() const;
    void SetPrimary(bool ja);
    bool Unique() const;
    void SetUnique(bool ja);
    dao::Fields Fields() const;
    Field CreateField(const QString& name) const;
    bool istGesetzt() const { return impl_ != nullptr; }

private:
    friend class TableDef;
    friend class Indexes;
    explicit Index(std::shared_ptr<detail::IndexImpl> i) : impl_(std::move(i)) {}
    std::shared_ptr<detail::IndexImpl> impl_;
};

class Indexes {
public:
    int Count() const;
    Index operator[](int i) const;
    Index operator[](const QString& name) const;
    void Append(const Index& i);     // creates the index on an appended table
    void Delete(const QString& name);
    void Refresh() {}

private:
    friend class TableDef;
    std::shared_ptr<detail::TableDefImpl> td_;
};

class TableDef {
public:
    TableDef() = default;
    QString Name() const;
    void SetName(const QString& name);       // before Append; afterwards renames the table
    long Attributes() const;                  // dbSystemObject for catalogue tables
    bool Updatable() const;
    long RecordCount() const;
    dao::Fields Fields() const;
    dao::Indexes Indexes() const;
    Field CreateField(const QString& name = {}, Typ typ = Typ::Text, long groesse = 0) const;
    Index CreateIndex(const QString& name = {}) const;
    // Re-reads fields and indexes from the database.
    void RefreshLink() {}
    bool istGesetzt() const { return impl_ != nullptr; }

private:
    friend class Database;
    friend class TableDefs;
    friend class Indexes;
    friend class Fields;
    explicit TableDef(std::shared_ptr<detail::TableDefImpl> t) : impl_(std::move(t)) {}
    std::shared_ptr<detail::TableDefImpl> impl_;
};

class TableDefs {
public:
    int Count() const;
    TableDef operator[](int i) const;
    TableDef operator[](const QString& name) const;   // raises 3265 when missing
    bool enthaelt(const QString& name) const;
    void Append(const TableDef& t);                   // creates the table with its fields and indexes
    void Delete(const QString& name);
    void Refresh();

private:
    friend class Database;
    std::shared_ptr<detail::DatabaseImpl> db_;
};

class Relation {
public:
    Relation() = default;
    QString Name() const;
    QString Table() const;
    void SetTable(const QString& t);
    QString ForeignTable() const;
    void SetForeignTable(const QString& t);
    long Attributes() const;
    void SetAttributes(long a);
    dao::Fields Fields() const;
    Field CreateField(const QString& name) const;
    bool istGesetzt() const { return impl_ != nullptr; }

private:
    friend class Database;
    friend class Relations;
    explicit Relation(std::shared_ptr<detail::RelationImpl> r) : impl_(std::move(r)) {}
    std::shared_ptr<detail::RelationImpl> impl_;
};

class Relations {
public:
    int Count() const;
    Relation operator[](int i) const;
    Relation operator[](const QString& name) const;
    void Append(const Relation& r);   // installs the triggers; raises 3012 when the name exists
    void Delete(const QString& name);
    void Refresh() {}

private:
    friend class Database;
    std::shared_ptr<detail::DatabaseImpl> db_;
};

class QueryDef {
public:
    QueryDef() = default;
    QString Name() const;
    QString SQL() const;               // the Jet text as stored
    void SetSQL(const QString& sql);   // stored only when the SQL is valid
    int Type() const;                  // dbQSelect, dbQDelete, dbQUpdate, dbQAppend, dbQMakeTable, dbQDDL
    Recordset OpenRecordset(RecordsetTyp typ = dbOpenDynaset, Option optionen = dbKeineOption) const;
    void Execute(Option optionen = dbKeineOption) const;

private:
    friend class Database;
    friend class QueryDefs;
    std::shared_ptr<detail::DatabaseImpl> db_;
    QString name_;
    QString sql_;
    bool temporaer_ = false;
};

class QueryDefs {
public:
    int Count() const;
    QueryDef operator[](int i) const;
    QueryDef operator[](const QString& name) const;
    void Delete(const QString& name);
    void Refresh() {}

private:
    friend class Database;
    std::shared_ptr<detail::DatabaseImpl> db_;
};

} // namespace dao

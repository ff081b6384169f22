#pragma once
// Field: one column, either of an open recordset (with a value) or of a schema object (TableDef,
// Index, Relation) before or after it is appended. A Field is a small handle; copies refer to the
// same column. Assigning to a recordset field sets its value for the pending Edit/AddNew, so that
//     rs.Edit(); rs["Netto"] = betrag; rs.Update();
// reads as the original did. Note: `feld = anderesFeld` assigns the VALUE (VB's default property);
// to keep another handle, construct a new Field from it.
#include "plattform/dao/Typen.h"

#include <memory>

namespace dao {

namespace detail {
struct RecordsetImpl;
struct FeldDefImpl;
} // namespace detail

class Field {
public:
    Field() = default;
    Field(const Field&) = default;
    Field(Field&&) noexcept = default;
    ~Field() = default;

    // --- value (recordset fields) ---
    Wert Value() const;
    void SetValue(const Wert& w);
    operator Wert() const { return Value(); }
    Field& operator=(const Field& anderes);   // assigns anderes.Value()
    Field& operator=(Field&& anderes) { return *this = static_cast<const Field&>(anderes); }
    Field& operator=(const Wert& w) { SetValue(w); return *this; }
    Field& operator=(basis::Currency c);
    Field& operator=(const QString& s) { SetValue(Wert(s)); return *this; }
    Field& operator=(const char* s) { SetValue(Wert(QString::fromUtf8(s))); return *this; }
    Field& operator=(bool b) { SetValue(Wert(b)); return *this; }
    Field& operator=(int i) { SetValue(Wert(i)); return *this; }
    Field& operator=(long i) { SetValue(Wert(static_cast<qlonglong>(i))); return *this; }
    Field& operator=(long long i) { SetValue(Wert(static_cast<qlonglong>(i))); return *this; }
    Field& operator=(double d) { SetValue(Wert(d)); return *this; }
    Field& operator=(float f) { SetValue(Wert(f)); return *this; }
    Field& operator=(const QDate& d) { SetValue(Wert(d)); return *this; }
    Field& operator=(const QDateTime& d) { SetValue(Wert(d)); return *this; }
    Field& operator=(const QByteArray& b) { SetValue(Wert(b)); return *this; }

    // Typed reads: Null gives 0, "", false, an invalid date.
    bool istNull() const;
    QString alsText() const;
    long alsLong() const;                // Boolean True gives -1, doubles round half to even
    double alsDouble() const;
    basis::Currency alsCurrency() const;
    bool alsBool() const;
    QDate alsDatum() const;
    QDateTime alsDatumZeit() const;

    // --- description ---
    QString Name() const;
    void SetName(const QString& name);   // on an appended table field: renames the column
    Typ Type() const;
    void SetType(Typ t);                 // before Append only
    long Size() const;                   // text: its declared size; memo 0; numbers their byte size
    void SetSize(long n);                // before Append only
    bool AllowZeroLength() const;
    void SetAllowZeroLength(bool ja);    // also on an appended table field
    bool Required() const;
    void SetRequired(bool ja);
    Wert DefaultValue() const;
    void SetDefaultValue(const Wert& w); // before Append (SQLite cannot change a column default later)
    long Attributes() const;
    void SetAttributes(long a);          // dbAutoIncrField before Append of a new table
    QString SourceTable() const;
    QString SourceField() const;
    int OrdinalPosition() const;
    // Relation fields: the name of the matching field in the foreign table.
    QString ForeignName() const;
    void SetForeignName(const QString& name);

    bool gueltig() const { return rs_ != nullptr || def_ != nullptr; }

private:
    friend class Recordset;
    friend class Fields;
    friend class TableDef;
    friend class Index;
    friend class Relation;
    friend struct detail::RecordsetImpl;
    Field(std::shared_ptr<detail::RecordsetImpl> rs, int spalte) : rs_(std::move(rs)), spalte_(spalte) {}
    explicit Field(std::shared_ptr<detail::FeldDefImpl> def) : def_(std::move(def)) {}

    std::shared_ptr<detail::RecordsetImpl> rs_;
    int spalte_ = -1;
    std::shared_ptr<detail::FeldDefImpl> def_;
};

} // namespace dao

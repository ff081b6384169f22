#pragma once
// Recordset: a keyset cursor over a table (table type, ordered by its current index) or over an SQL
// text (dynaset; over joins updatable for the table of its first column). It keeps the keys of its
// rows, never an open SQLite statement, and reads the current row by key when asked, so it survives
// commits, rollbacks and schema changes and always shows what was last written.
#include "plattform/dao/Field.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace dao {

class Recordset;

// One row of Recordset::VorwaertsLesen, straight from the running statement: valid only inside the
// callback it is handed to.
class VorwaertsZeile {
public:
    int Count() const { return n_; }
    bool istNull(int i) const;
    // The value as the recordset's Field::Value gives it (its field type and storage rules:
    // Currency exact, Boolean, dates).
    Wert Value(int i) const;

    // The stored form, for a reader that writes many values as text (the list export): the field
    // type and what SQLite holds, read without a Wert in between.
    enum class Speicherart { Null, Ganzzahl, Gleitkomma, Text, Binaer };
    Typ typ(int i) const { return typen_[i]; }
    // The stored value of field i in one read (for the list export's many cells): its form and,
    // by form, the whole number (also in zahl), the floating number or the UTF-8 text (valid until
    // the next row). A Binaer value is not read.
    struct Gespeichert {
        Speicherart art = Speicherart::Null;
        qint64 ganzzahl = 0;
        double zahl = 0;
        QByteArrayView text;
    };
    Gespeichert gespeichert(int i) const;

private:
    friend class Recordset;
    friend class Database;
    VorwaertsZeile(void* st, const Typ* typen, int n, const char* roh = nullptr) : st_(st), typen_(typen), n_(n), roh_(roh) {}
    void* st_;
    const Typ* typen_;
    int n_;
    const char* roh_;   // per field: a computed value read as stored (its first value was Null)
};

// Fields of a recordset or of a schema object, by name (case-insensitive, umlauts included) or by
// position. A missing name raises 3265.
class Fields {
public:
    Fields() = default;
    int Count() const;
    Field operator[](int i) const;
    Field operator[](const QString& name) const;
    Field operator[](const char* name) const { return (*this)[QString::fromUtf8(name)]; }
    Field Item(const QString& name) const { return (*this)[name]; }
    // Whether a field of that name exists (no error raised).
    bool enthaelt(const QString& name) const;
    // Schema objects only: Append a created field (on an appended TableDef this adds the column),
    // Delete a field by name (drops the column), Refresh re-reads the columns.
    void Append(const Field& f);
    void Delete(const QString& name);
    void Refresh();

private:
    friend class Recordset;
    friend class TableDef;
    friend class Index;
    friend class Relation;
    std::shared_ptr<detail::RecordsetImpl> rs_;
    std::shared_ptr<void> liste_;   // detail::FeldListe
};

class Recordset {
public:
    Recordset() = default;   // "Nothing"; every call raises 3420

    bool istGesetzt() const { return impl_ != nullptr; }
    void Close();

    QString Name() const;           // table name or SQL text
    RecordsetTyp Type() const;
    bool Updatable() const;

    // --- table type: index and seek ---
    QString Index() const;
    void SetIndex(const QString& name);   // raises 3015 for an unknown index
    // Seek with "=" (also "<", "<=", ">=", ">") on the leading fields of the current index.
    void Seek(const QString& vergleich, const Wert& k1);
    void Seek(const QString& vergleich, const Wert& k1, const Wert& k2);
    void Seek(const QString& vergleich, const Wert& k1, const Wert& k2, const Wert& k3);
    void Seek(const QString& vergleich, const Parameter& schluessel);
    bool NoMatch() const;

    // --- moving ---
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long zeilen);
    bool Eof() const;   // EOF is a C macro
    bool Bof() const;
    long AbsolutePosition() const;          // -1 without a current row
    void SetAbsolutePosition(long pos);
    long RecordCount() const;

    // --- finding with a Jet criterion ("Nr = 5", "[Feld] LIKE 'ab*'", "LEFT([F],1) = 'c'") ---
    void FindFirst(const QString& kriterium);
    void FindNext(const QString& kriterium);
    void FindLast(const QString& kriterium);
    void FindPrevious(const QString& kriterium);

    // --- changing ---
    // AddNew fills the defaults of the table and, for an auto-increment field, its new value at once.
    void AddNew();
    void Edit();
    void Update();          // raises 3163 for a text longer than its field, 3022 for a duplicate key
    void CancelUpdate();
    void Delete();
    EditModus EditMode() const;

    // --- positions ---
    Bookmark GetBookmark() const;
    void SetBookmark(const Bookmark& b);    // raises 3159 for a bookmark of another recordset or a deleted row
    bool Bookmarkable() const { return true; }
    Bookmark LastModified() const;
    // A second cursor over the same rows; bookmarks are valid in both. Starts without a current row.
    Recordset Clone() const;
    // Re-runs the query (dynaset) or re-reads the table; moves to the first row.
    void Requery();

    // Runs the recordset's query once more, forward only, and hands each row to zeile in the
    // recordset's order with its fields (no keyset, no row cache; for reading many rows once, e.g. an
    // export). SQL goes through the same read-only check as Database::OpenRecordsetNurLesen. Shows
    // the rows as they are now stored (as Requery would); the cursor of this recordset stays. zeile
    // must not use this database.
    void VorwaertsLesen(const std::function<void(const VorwaertsZeile&)>& zeile) const;

    // --- fields ---
    dao::Fields Fields() const;
    Field Fields(int i) const;
    Field Fields(const QString& name) const;
    Field operator[](int i) const { return Fields(i); }
    Field operator[](const QString& name) const { return Fields(name); }
    Field operator[](const char* name) const { return Fields(QString::fromUtf8(name)); }

    // Identity: two handles on the same cursor.
    bool operator==(const Recordset& b) const { return impl_ == b.impl_; }

private:
    friend class Database;
    friend struct detail::RecordsetImpl;
    explicit Recordset(std::shared_ptr<detail::RecordsetImpl> impl) : impl_(std::move(impl)) {}
    detail::RecordsetImpl& impl() const;
    std::shared_ptr<detail::RecordsetImpl> impl_;
};

} // namespace dao

#pragma once
// The search list dialog without its widgets: a list over the rows of a window's recordset (its own
// read-only query over the recordset's table, or a clone), a search field remembered per list
// definition, the jump to the first row that begins with the typed text, and taking a row over into
// the caller's recordset.
#include "plattform/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dao {
class Database;
}

namespace frame {

class Suchliste {
public:
    // Sets the list up (the dialog's SuchArt). db is the client database the own query runs on.
    void SuchArt(dao::Recordset* RecSet, bool HideFlag2, bool RecSetNeuFlag, const QString& SuchText, int Nr, dao::Database* db);

    // The list's recordset (what the grid shows); nullptr when none could be opened.
    dao::Recordset* liste() { return liste_.istGesetzt() ? &liste_ : nullptr; }
    // The caption: SonderTitel, else "Suchliste " + the source table.
    QString titel(const QString& SonderTitel) const;

    // Moves the list to the first row whose search field begins with text (matched literally).
    void suchen(const QString& text);
    // Takes the list's current row over into the caller's recordset.
    void auswaehlen();
    // Sorts the own query by a column (ascending); false when nothing changed.
    bool sortieren(const QString& feld);
    // The caller's bookmark after a choice; nullopt after a cancel.
    std::optional<dao::Bookmark> SuchBookmark() const;
    // Remembers the search field in the list definition (also after a cancel). The caller may still
    // read SuchBookmark afterwards.
    void entladen();

    QStringList felder;          // the search field's list
    QString suchfeld;            // the search field shown
    QString QuellTabelle;
    QString AbfrageSQL;
    QString Schluesselfeld;
    QString vorgabeFeld;         // the field remembered in the definition
    int Nr = 0;
    bool HideFlag2 = false;
    bool RecSetNeuFlag = false;
    bool Ausgewaehlt = false;

private:
    void oeffnen();
    dao::Recordset* recSet_ = nullptr;
    dao::Recordset liste_;
    dao::Database* db_ = nullptr;
};

// The own query of the search list: "SELECT * FROM <Tabelle>" + the caller's restriction (its
// text from WHERE on, without its ORDER BY) + " ORDER BY " + the sort field.
QString SuchlisteAbfrage(const QString& quellTabelle, const QString& SuchText, const QString& sortfeld);
// The criterion of the jump: [feld] LIKE "text*", the text matched literally.
QString SuchlisteKriterium(const QString& feld, const QString& text);

} // namespace frame

#pragma once
// The search state of a list window and the list search: the window keeps one SuchStatus; "Suchen"
// opens the search dialog prefilled from it and rewrites the list's record source with the
// condition found, keeping the window's own condition and its order.
#include "frame/ListenQuelle.h"
#include "frame/Suche.h"

#include <QString>
#include <functional>

namespace frame {

struct SuchStatus {
    int SuchArt = 0;       // 0 field, 1 from/to, 2 selection; -1 switched off
    int Suchunterart = 0;  // 0: selection by a stored query's name
    QString Suchwert;
    QString SuchSQL;       // the condition without WHERE
};

void SuchStatusLeeren(SuchStatus& Suche);

// The dialog as the list search opens it: set up with the state, shown modally, its result read.
using SuchDialogOeffnen = std::function<SuchErgebnis(Datensuche& dialog)>;

// Raises 3075 (shown as the search's "Fehler beim Übersetzen der Abfrage") for a selection that is
// not one expression (dao::BedingungAusgewogen), so that it cannot close the parentheses around it
// and leave the window's own condition.
void SelektionPruefen(const QString& s);

// The record source of a search: the list's SQL up to its WHERE, the condition, the window's own
// condition and the list's order (the condition's own trailing ORDER BY replaces it). A selection
// (kind 2) is always enclosed in parentheses, so an OR in it cannot bypass the window's condition.
QString SuchQuelle(const QString& RecordSource, const SuchStatus& Suche, const QString& ZusatzFilter);
// RecordSource cut before its outer WHERE (and ORDER BY), as the dialog's base of stored queries.
QString SuchBasis(const QString& RecordSource);

// The list search. Schalter is the caption whose last three characters read "aus" or "ein".
// fensterTitel names the remembered search field. A refused condition is reported with "Fehler beim
// Übersetzen der Abfrage" and the list goes back to RecordSource. True when the search was applied
// or switched off; false when it was cancelled, empty or refused.
bool ListeSuchen(SuchStatus& Suche, DatenQuelle& DataControl, const QString& RecordSource, QString& Schalter,
                 const QString& ZusatzFilter, const QString& fensterTitel, data::Mandant* m, const SuchDialogOeffnen& zeigen);

} // namespace frame

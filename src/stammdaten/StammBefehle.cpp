/*
 * Shared save, delete and search cores for the master-record windows. A basis::Fehler thrown
 * during a step becomes a message box built by FehlerText. Deleting runs in three stages:
 * DatensaetzeLoeschen counts each usage field per record with VerweiseZaehlen, LoeschFrage words
 * the question from those counts, and OhneFrageLoeschen removes the records and their own rows in
 * one workspace transaction. ErsterTreffer binds the typed text as an escaped LIKE pattern made by
 * LikePraefix.
 */
#include "stammdaten/StammBefehle.h"

#include "data/Mandant.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <algorithm>

namespace stammdaten {

namespace {
// "\r" is the line break in every message text built here.
const QString CR = QStringLiteral("\r");
}

QString FehlerText(const QString& meldung, const basis::Fehler& f, bool leerzeile)
{
    return meldung + CR + (leerzeile ? CR : QString()) + QStringLiteral("Nr: ") + QString::number(f.nummer()) + CR +
           QStringLiteral("Beschreibung: ") + f.beschreibung();
}

bool SpeichernMitMeldung(const std::function<void()>& schreiben, const QString& titel, dao::Recordset* offen)
{
    try {
        schreiben();
        return true;
    } catch (const basis::Fehler& f) {
        // A failed write may leave the recordset in Edit or AddNew; cancelling it stops the window
        // from carrying a half-written record. An error from the cancel itself is swallowed so the
        // save message still appears. Only basis::Fehler is caught, so other exceptions propagate.
        if (offen) {
            try {
                if (offen->EditMode() != dao::dbEditNone)
                    offen->CancelUpdate();
            } catch (const basis::Fehler&) {
            }
        }
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f, false), dialoge::vbInformation, titel);
        return false;
    }
}

QString LoeschFrage(const std::vector<Verwendung>& verwendungen, const std::vector<long>& anzahlen, int datensaetze)
{
    // Several fields may count the same kind of user (an employee's fund and levy fund): one line each.
    QStringList arten;
    std::vector<long> summen;
    // The loop runs over the shorter of the two vectors, and zero or negative counts add no line.
    for (std::size_t i = 0; i < verwendungen.size() && i < anzahlen.size(); ++i) {
        if (anzahlen[i] <= 0)
            continue;
        // Lines are merged by label and keep the order of first appearance. For example, counts 2
        // and 1 labelled "Mitarbeiter" give the single line "3 Mitarbeiter".
        const qsizetype k = arten.indexOf(verwendungen[i].bezeichnung);
        if (k < 0) {
            arten << verwendungen[i].bezeichnung;
            summen.push_back(anzahlen[i]);
        } else {
            summen[static_cast<std::size_t>(k)] += anzahlen[i];
        }
    }
    const bool mehrere = datensaetze > 1;
    // No remaining user means the plain question, singular or plural.
    if (arten.isEmpty())
        return mehrere ? QStringLiteral("Möchten Sie die %1 markierten Datensätze löschen?").arg(datensaetze)
                       : QStringLiteral("Möchten Sie den Datensatz löschen?");
    QString text = mehrere ? QStringLiteral("Die %1 markierten Datensätze werden noch verwendet von:").arg(datensaetze)
                           : QStringLiteral("Der Datensatz wird noch verwendet von:");
    for (qsizetype i = 0; i < arten.size(); ++i)
        text += CR + QString::number(summen[static_cast<std::size_t>(i)]) + QLatin1Char(' ') + arten[i];
    return text + CR + CR +
           (mehrere ? QStringLiteral("Möchten Sie die Datensätze trotzdem löschen?") : QStringLiteral("Möchten Sie den Datensatz trotzdem löschen?"));
}

LoeschErgebnis DatensatzLoeschen(data::Mandant& m, const LoeschArt& art, const dao::Wert& nr, const QString& titel)
{
    return DatensaetzeLoeschen(m, art, QList<dao::Wert>{nr}, titel);
}

LoeschErgebnis DatensaetzeLoeschen(data::Mandant& m, const LoeschArt& art, const QList<dao::Wert>& nummern, const QString& titel)
{
    dao::Database* db = m.MandantDB();
    // Without an open database or with no numbers, nothing is asked and nothing is deleted.
    if (!db || nummern.isEmpty())
        return LoeschErgebnis::Behalten;

    std::vector<FeldVerweis> verweise;
    for (const Verwendung& v : art.verwendungen)
        verweise.push_back(v.verweis);
    // Counts are summed over all the numbers, with result i added to usage i. For example, two
    // records each used by one employee give 2.
    std::vector<long> anzahlen(verweise.size(), 0);
    try {
        for (const dao::Wert& nr : nummern) {
            std::size_t i = 0;
            for (const VerweisAnzahl& z : VerweiseZaehlen(*db, verweise, nr))
                anzahlen[i++] += z.anzahl;
        }
    } catch (const basis::Fehler& f) {
        // Without the counts the question would claim that nothing uses the record.
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Löschen des Datensatzes!"), f, true), dialoge::vbNurOK);
        return LoeschErgebnis::Fehlgeschlagen;
    }
    const bool verwendet = std::any_of(anzahlen.begin(), anzahlen.end(), [](long n) { return n > 0; });
    // When the record is in use, the second button is the default; otherwise it is the first.
    const int stil = dialoge::vbJaNein | dialoge::vbFrage | (verwendet ? dialoge::vbStandard2 : dialoge::vbStandard1);
    // Any answer other than Ja keeps the records.
    if (dialoge::MsgBox(LoeschFrage(art.verwendungen, anzahlen, static_cast<int>(nummern.size())), stil, titel) != dialoge::vbJa)
        return LoeschErgebnis::Behalten;
    // One answer, one transaction: all the records go, or none.
    return OhneFrageLoeschen(m, art, nummern) ? LoeschErgebnis::Geloescht : LoeschErgebnis::Fehlgeschlagen;
}

bool OhneFrageLoeschen(data::Mandant& m, const LoeschArt& art, const QList<dao::Wert>& nummern)
{
    dao::Database* db = m.MandantDB();
    if (!db)
        return false;
    dao::Workspace& ws = m.Arbeitsbereich();
    try {
        // The inner catch(...) rolls back on any exception and rethrows it. The outer catch
        // reports only basis::Fehler, so other exception types leave after the rollback.
        ws.BeginTrans();
        try {
            for (const dao::Wert& nr : nummern) {
                // Each record's own rows are deleted before the record row itself. Names are
                // quoted through Bezeichner, and the key is bound as a parameter.
                for (const FeldVerweis& e : art.eigeneZeilen)
                    db->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Bezeichner(e.tabelle), Bezeichner(e.feld)),
                                dao::Parameter{nr}, dao::dbFailOnError);
                db->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Bezeichner(art.tabelle), Bezeichner(art.schluesselFeld)),
                            dao::Parameter{nr}, dao::dbFailOnError);
            }
            ws.CommitTrans();
        } catch (...) {
            try {
                // A failing rollback is swallowed so the original error is the one reported.
                ws.Rollback();
            } catch (const basis::Fehler&) {
            }
            throw;
        }
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Löschen des Datensatzes!"), f, true), dialoge::vbNurOK);
        return false;
    }
    return true;
}

QString LikePraefix(const QString& text)
{
    QString muster;
    muster.reserve(text.size() + 8);
    for (const QChar c : text) {
        // Each wildcard is wrapped in brackets so it matches itself. For example, "A*B" becomes
        // "A[*]B*" and "[x" becomes "[[]x*".
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            muster += QLatin1Char('[') + c + QLatin1Char(']');
        else
            muster += c;
    }
    return muster + QLatin1Char('*');
}

std::optional<ListenTreffer> ErsterTreffer(dao::Database& db, const QString& tabelle, const QString& anzeigeFeld,
                                           const QString& text, const QString& schluesselFeld)
{
    // An empty text returns nothing rather than letting the pattern "*" match every row.
    if (text.isEmpty())
        return std::nullopt;
    // %1 is the key field and %2 the display field. Ordering by the key makes the first matching
    // row the one with the lowest key.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 LIKE ? ORDER BY %1")
                                             .arg(Bezeichner(schluesselFeld), Bezeichner(anzeigeFeld), Bezeichner(tabelle)),
                                         dao::Parameter{LikePraefix(text)}, dao::dbOpenSnapshot, dao::dbReadOnly);
    if (rs.Eof())
        return std::nullopt;
    // Column 0 is the key and column 1 the display text, following the SELECT order.
    return ListenTreffer{rs.Fields(0).Value(), rs.Fields(1).alsText()};
}

} // namespace stammdaten

/*
 * Reads and writes an employee's per-year and per-month rows through the client's shared
 * recordsets. It also builds the SQL and captions for the bound grids, fills a grid row's keys
 * before it is stored, counts interruptions, and converts stored column widths. Loaders seek by
 * key and turn a missing recordset, a missing row or a database error into an empty result. Savers
 * seek, then use Edit or AddNew, assign the fields and call Update; on failure they cancel the
 * pending edit, show a message box and return false. UntertabelleZeileSpeichern calls
 * UntertabelleZeileVorbelegen and, for absences, UnterbrechungenZaehlen, so its caller gets the
 * new count back. The width and factor helpers never touch the database.
 */
#include "stammdaten/Unter.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/hilfen/Texte.h"
#include "stammdaten/Monatsmaske.h"
#include "stammdaten/Personal.h"
#include "stammdaten/StammBefehle.h"

#include <cstdint>
#include <map>

namespace stammdaten {

namespace {

// Null reads as 0, so a blank field gives 0 rather than going through alsDouble; the double is
// narrowed to the float type of Jahreswerte.
float single(const dao::Field& f) { return f.istNull() ? 0.0f : static_cast<float>(f.alsDouble()); }

// Used on the save error paths to leave edit mode, so a failed AddNew or Edit is dropped and the
// shared recordset can take the next Seek. An error from CancelUpdate itself is swallowed, so the
// original error still reaches the message box.
void abbrechen(dao::Recordset& rs)
{
    try {
        if (rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
    } catch (const basis::Fehler&) {
    }
}

// A grid cell as a number field takes it: an empty text is Null.
dao::Wert zelle(const dao::Wert& w)
{
    // Only a blank text becomes Null; numbers and Null pass through unchanged, e.g. "  " gives
    // Null while "7,5" stays as the text "7,5".
    if (w.typeId() == QMetaType::QString && w.toString().trimmed().isEmpty())
        return dao::Wert();
    return w;
}

} // namespace

// ---- Yearly values ----

std::optional<Jahreswerte> JahreswerteLaden(data::Mandant& m, long personalNr, int jahr)
{
    // The recordset is shared by the client; a null pointer (no client open) is treated the same
    // as a missing row.
    dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabJahreswerte);
    if (!rs)
        return std::nullopt;
    try {
        // Seeks on the recordset's current index with the two key values; the number is widened to
        // qlonglong for the key.
        rs->Seek(QStringLiteral("="), static_cast<qlonglong>(personalNr), jahr);
        if (rs->NoMatch())
            return std::nullopt;
        Jahreswerte w;
        w.urlaubsanspruch = single((*rs)["Urlaubsanspruch"]);
        w.urlaubGenommen = single((*rs)["Urlaub genommen"]);
        w.resturlaubVorjahr = single((*rs)["Resturlaub Vorjahr"]);
        // The balance is not read: the window computes it from the three values it shows.
        w.urlaubRest = Resturlaub(w.urlaubsanspruch, w.resturlaubVorjahr, w.urlaubGenommen);
        // The int is assigned to the optional, so a loaded Jahreswerte always has unterbrechungen
        // set.
        w.unterbrechungen = static_cast<int>((*rs)["Anzahl Unterbrechungen"].alsLong());
        w.kennbuchstabeS = (*rs)["Kennbuchstabe S LStBescheinigung"].alsBool();
        w.kennbuchstabeF = (*rs)["Kennbuchstabe F LStBescheinigung"].alsBool();
        w.kennbuchstabeV = (*rs)["Kennbuchstabe V LStBescheinigung"].alsBool();
        w.kennbuchstabeM = (*rs)["Kennbuchstabe M LStBescheinigung"].alsBool();
        // FR is read as text, not as a flag like S, F, V and M.
        w.kennbuchstabeFR = (*rs)["Kennbuchstabe FR LStBescheinigung"].alsText();
        return w;
    } catch (const basis::Fehler&) {
        // Any database error while reading is reported as "no row", without a message.
        return std::nullopt;
    }
}

bool JahreswerteSpeichern(data::Mandant& m, long personalNr, int jahr, const Jahreswerte& w)
{
    dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabJahreswerte);
    try {
        // Throwing here sends the no-client case through the same catch and message box as
        // database errors.
        if (!rs)
            throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Kein Mandant geöffnet"));
        rs->Seek(QStringLiteral("="), static_cast<qlonglong>(personalNr), jahr);
        // Only a new row gets its key fields written; an existing row keeps its keys and is opened
        // with Edit.
        if (rs->NoMatch()) {
            rs->AddNew();
            (*rs)["PersonalNr"] = static_cast<qlonglong>(personalNr);
            (*rs)["Jahr"] = jahr;
        } else {
            rs->Edit();
        }
        (*rs)["Urlaubsanspruch"] = w.urlaubsanspruch;
        (*rs)["Urlaub genommen"] = w.urlaubGenommen;
        (*rs)["Resturlaub Vorjahr"] = w.resturlaubVorjahr;
        (*rs)["Urlaub Rest"] = w.urlaubRest;
        (*rs)["Anzahl Unterbrechungen"] = w.unterbrechungen ? dao::Wert(*w.unterbrechungen) : dao::Wert();
        (*rs)["Kennbuchstabe S LStBescheinigung"] = w.kennbuchstabeS;
        (*rs)["Kennbuchstabe F LStBescheinigung"] = w.kennbuchstabeF;
        (*rs)["Kennbuchstabe V LStBescheinigung"] = w.kennbuchstabeV;
        (*rs)["Kennbuchstabe M LStBescheinigung"] = w.kennbuchstabeM;
        (*rs)["Kennbuchstabe FR LStBescheinigung"] = w.kennbuchstabeFR;
        // An error from Update also lands in the catch, which cancels the pending AddNew or Edit.
        rs->Update();
        return true;
    } catch (const basis::Fehler& f) {
        if (rs)
            abbrechen(*rs);
        // No window title is passed here, unlike the averages save.
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Zusatz-Jahreswerte!"), f, true), dialoge::vbNurOK);
        return false;
    }
}

// Labels carry the year; the flags depend only on it. For example, 2008 shows V and hides M, FR
// and E; 2022 shows M, FR and E and hides V; 2023 hides E again.
JahreswerteAnzeige JahreswerteBeschriftung(int jahr)
{
    const QString j = QString::number(jahr);
    JahreswerteAnzeige a;
    a.unterbrechungen = QStringLiteral("Anzahl Unterbrechungen im Jahr: ") + j;
    a.kennbuchstabeS = QStringLiteral("Kennbuchstabe S im Jahr: ") + j;
    a.kennbuchstabeF = QStringLiteral("Kennbuchstabe F im Jahr: ") + j;
    a.kennbuchstabeV = QStringLiteral("Kennbuchstabe V im Jahr: ") + j;
    a.kennbuchstabeM = QStringLiteral("Kennbuchstabe M im Jahr: ") + j;
    a.kennbuchstabeFR = QStringLiteral("Kennbuchstabe FR im Jahr: ") + j;
    a.vSichtbar = jahr < 2009;
    a.mSichtbar = jahr >= 2014;
    a.frSichtbar = jahr >= 2017;
    a.eSichtbar = jahr == 2022;
    return a;
}

// ---- Averages ----

std::array<Durchschnittswert, 12> PersonalDurchschnittLaden(data::Mandant& m, long personalNr, int jahr)
{
    // Value-initialized, so a month with no row or a read error stays at 0.
    std::array<Durchschnittswert, 12> werte{};
    dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabDurchschnittsSollwerte);
    if (!rs)
        return werte;
    // One Seek per month with the key (personalNr, jahr, monat); an error skips only that month.
    // Month 1 goes to index 0.
    for (int monat = 1; monat <= 12; ++monat) {
        try {
            rs->Seek(QStringLiteral("="), static_cast<qlonglong>(personalNr), jahr, monat);
            if (rs->NoMatch())
                continue;
            Durchschnittswert& w = werte[static_cast<std::size_t>(monat - 1)];
            w.sollStunden = (*rs)["SollStunden"].alsDouble();
            w.sollTage = (*rs)["SollTage"].alsDouble();
            w.svTage = (*rs)["SV-Tage"].alsLong();
        } catch (const basis::Fehler&) {
        }
    }
    return werte;
}

// Unlike JahreswerteSpeichern, the key fields are written on both paths; on Edit they are
// rewritten with the same values.
bool PersonalDurchschnittSpeichern(data::Mandant& m, long personalNr, int jahr, int monat, const dao::Wert& sollStunden,
                                   const dao::Wert& sollTage, const dao::Wert& svTage)
{
    dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabDurchschnittsSollwerte);
    try {
        if (!rs)
            throw basis::Fehler(dao::fehler::ObjektUngueltig, QStringLiteral("Kein Mandant geöffnet"));
        rs->Seek(QStringLiteral("="), static_cast<qlonglong>(personalNr), jahr, monat);
        if (rs->NoMatch())
            rs->AddNew();
        else
            rs->Edit();
        (*rs)["PersonalNr"] = static_cast<qlonglong>(personalNr);
        (*rs)["Jahr"] = jahr;
        (*rs)["Monat"] = monat;
        (*rs)["SollStunden"] = zelle(sollStunden);
        (*rs)["SollTage"] = zelle(sollTage);
        (*rs)["SV-Tage"] = zelle(svTage);
        rs->Update();
        return true;
    } catch (const basis::Fehler& f) {
        if (rs)
            abbrechen(*rs);
        // This message box carries the application title from the client's environment.
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Durchschnittsdaten!"), f, true), dialoge::vbNurOK,
                        m.umgebung().AnwendungsTitel());
        return false;
    }
}

// ---- Bound grids ----

QString UntertabelleQuelle(Untertabelle t, long personalNr, int jahr, int monat)
{
    const QString nr = QString::number(personalNr);
    switch (t) {
    case Untertabelle::Fehlzeiten:
        return QStringLiteral("SELECT * FROM Fehlzeiten WHERE PersonalNr = ") + nr + QStringLiteral(" ORDER BY Von DESC");
    case Untertabelle::Festbezug:
    case Untertabelle::Festabzug: {
        // Both fixed-item grids share one query: %1 is the table name, used several times, and %2
        // is the number. For example, Festabzug and 17 give "... WHERE Festabzug.PersonalNr = 17
        // ORDER BY Festabzug.Zeile".
        const QString tab = t == Untertabelle::Festbezug ? QStringLiteral("Festbezug") : QStringLiteral("Festabzug");
        // Each item once with the name of its wage type (empty when the wage type is gone).
        return QStringLiteral("SELECT %1.*, Lohnart.Bezeichnung FROM %1 LEFT JOIN Lohnart ON %1.Lohnart = Lohnart.Nr "
                              "WHERE %1.PersonalNr = %2 ORDER BY %1.Zeile")
            .arg(tab, nr);
    }
    // Filters by both year and month of Datum; for example, jahr 2024 and monat 3 give the rows
    // dated in March 2024.
    case Untertabelle::Stunden:
        return QStringLiteral("SELECT * FROM Stunden WHERE PersonalNr = ") + nr + QStringLiteral(" AND Year(Datum) = ") +
               QString::number(jahr) + QStringLiteral(" AND Month(Datum) = ") + QString::number(monat) +
               QStringLiteral(" ORDER BY PersonalNr, Datum");
    case Untertabelle::Unfallversicherung:
        return QStringLiteral("SELECT * FROM Unfallversicherung WHERE PersonalNr = ") + nr + QStringLiteral(" AND Jahr = ") +
               QString::number(jahr) + QStringLiteral(" ORDER BY PersonalNr, LfdNr");
    // The averages have no SQL source; their grid is filled by PersonalDurchschnittLaden, so the
    // empty string is returned.
    case Untertabelle::Durchschnitt: break;
    }
    return {};
}

// Only the averages, hours and accident insurance captions include the year; the others are fixed
// texts.
QString UntertabelleTitel(Untertabelle t, int jahr)
{
    const QString j = QString::number(jahr);
    switch (t) {
    case Untertabelle::Durchschnitt: return QStringLiteral("Durchschnittswerte für das Jahr: ") + j;
    case Untertabelle::Stunden: return QStringLiteral("Stundenwerte für das Jahr: ") + j;
    case Untertabelle::Unfallversicherung: return QStringLiteral("Unfallversicherung (Berufsgenossenschaft) für das Jahr: ") + j;
    case Untertabelle::Festbezug: return QStringLiteral("Festbezüge");
    case Untertabelle::Festabzug: return QStringLiteral("Festabzüge");
    case Untertabelle::Fehlzeiten: return QStringLiteral("Fehlzeiten");
    }
    // Reached only for a value outside the enum.
    return {};
}

// The row must already be in Edit or AddNew. Averages rows are left untouched.
void UntertabelleZeileVorbelegen(Untertabelle t, dao::Recordset& zeile, long personalNr, int jahr, const QString& betriebsNrUVTraeger)
{
    if (t == Untertabelle::Durchschnitt)
        return;
    zeile["PersonalNr"] = static_cast<qlonglong>(personalNr);
    if (t == Untertabelle::Festbezug || t == Untertabelle::Festabzug)
        zeile["Zeitraum"] = ZeitraumVorgabe(zeile["Zeitraum"].alsText());
    if (t == Untertabelle::Unfallversicherung) {
        zeile["Jahr"] = jahr;
        // Only a blank operator number is filled from the client's, so a number the user entered
        // is kept.
        if (zeile["BetriebsNrUnfallversicherungsträger"].alsText().trimmed().isEmpty())
            zeile["BetriebsNrUnfallversicherungsträger"] = betriebsNrUVTraeger;
    }
}

ZeileGespeichert UntertabelleZeileSpeichern(data::Mandant& m, Untertabelle t, dao::Recordset& zeile, long personalNr)
{
    ZeileGespeichert e;
    try {
        // A grid row may arrive already in AddNew or Edit. Only a row that is not being edited is
        // opened with Edit, so a pending new row is not turned into an edit of another one.
        if (zeile.EditMode() == dao::dbEditNone)
            zeile.Edit();
        // The year comes from the client's AbrJahr, not from a parameter.
        UntertabelleZeileVorbelegen(t, zeile, personalNr, m.AbrJahr, m.BetriebsNrUVTraeger);
        zeile.Update();
        e.gespeichert = true;
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(FehlerText(QStringLiteral("Fehler beim Speichern der Daten!"), f, false), dialoge::vbInformation, PersonalTitel);
        // On failure gespeichert stays false and no count is made; the row's edit is not cancelled
        // here.
        return e;
    }
    // Counted only after a successful Update, so the stored absence is included. A counting error
    // leaves unterbrechungen empty.
    if (t == Untertabelle::Fehlzeiten && m.MandantDB()) {
        try {
            e.unterbrechungen = UnterbrechungenZaehlen(*m.MandantDB(), personalNr, m.AbrJahr);
        } catch (const basis::Fehler&) {
        }
    }
    // Only flags the yearly values as changed; nothing is reloaded here.
    e.jahreswerteGeaendert = t == Untertabelle::Unfallversicherung;
    return e;
}

// An absence counts once when it is flagged and either its Von or its Bis year matches. A span
// crossing New Year therefore counts in both years. jahr is bound twice, once for each ?.
long UnterbrechungenZaehlen(dao::Database& db, long personalNr, int jahr)
{
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Count(*) FROM Fehlzeiten WHERE PersonalNr = ? AND Unterbrechung = True AND (Year(Von) = ? OR Year(Bis) = ?)"),
        dao::Parameter{static_cast<qlonglong>(personalNr), jahr, jahr}, dao::dbOpenSnapshot, dao::dbReadOnly);
    // An empty result gives 0.
    return rs.RecordCount() > 0 ? rs[0].alsLong() : 0;
}

// ---- Widths ----

std::vector<int> SpaltenbreitenLesen(const QString& text)
{
    std::vector<int> breiten;
    if (text.isEmpty())
        return breiten;
    std::vector<std::int16_t> teile;
    // The text is split at ";" into 16-bit numbers. Piece 0 is dropped, so piece i+1 becomes
    // column i; for example, pieces {a, 800, 0, 1200} give {800, 0, 1200}.
    hilfen::TeilenZahlen(text, QStringLiteral(";"), teile);
    for (std::size_t i = 1; i < teile.size(); ++i)
        breiten.push_back(teile[i]);
    return breiten;
}

// Each width is followed by ";", including the last; an empty vector gives an empty string.
QString SpaltenbreitenSchreiben(const std::vector<float>& breiten)
{
    QString s;
    for (float b : breiten)
        s += basis::CStr(QVariant(b)) + QLatin1Char(';');
    return s;
}

const SpaltenAnteile& UntertabelleSpaltenAnteile(Untertabelle t)
{
    // Built once, on the first call. at() would throw for a value not in the map, and each of the
    // six enum values has an entry. Example for Festbezug: a grid width of 1200 divided by 6 gives
    // a unit of 200, so Bezeichnung (1.1) gets 220.
    static const std::map<Untertabelle, SpaltenAnteile> a = {
        {Untertabelle::Durchschnitt, {4.5, {{QStringLiteral("Monat"), 1}, {QStringLiteral("Soll-Stunden"), 1},
                                            {QStringLiteral("Soll-Tage"), 1}, {QStringLiteral("SV-Tage"), 1}}}},
        {Untertabelle::Festbezug, {6, {{QStringLiteral("Lohnart"), 0.7}, {QStringLiteral("Bezeichnung"), 1.1}, {QStringLiteral("Menge"), 0.7},
                                       {QStringLiteral("Von"), 1}, {QStringLiteral("Bis"), 1}, {QStringLiteral("Zeitraum"), 1}}}},
        {Untertabelle::Festabzug, {9, {{QStringLiteral("Lohnart"), 0.7}, {QStringLiteral("Bezeichnung"), 1.1}, {QStringLiteral("Menge"), 0.7},
                                       {QStringLiteral("Von"), 1}, {QStringLiteral("Bis"), 1}, {QStringLiteral("Zeitraum"), 1}}}},
        {Untertabelle::Fehlzeiten, {4.5, {{QStringLiteral("Von"), 0.7}, {QStringLiteral("Bis"), 0.7}, {QStringLiteral("Bemerkung"), 1.7},
                                          {QStringLiteral("Unterbrechung"), 1}}}},
        {Untertabelle::Stunden, {4.5, {{QStringLiteral("Datum"), 0.8}, {QStringLiteral("Normalstunden"), 1},
                                       {QStringLiteral("Überstunden"), 1}, {QStringLiteral("Bemerkung"), 1.3}}}},
        {Untertabelle::Unfallversicherung, {4.3, {{QStringLiteral("Gefahrtarifstelle"), 0.8}, {QStringLiteral("Arbeitsentgelt"), 1},
                                                  {QStringLiteral("Arbeitsstunden"), 0.8},
                                                  {QStringLiteral("BetriebsNrUnfallversicherungsträger"), 1.2}}}},
    };
    return a.at(t);
}

} // namespace stammdaten

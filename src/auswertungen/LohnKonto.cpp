/*
 * Shows the wage account of one employee, or of the whole firm, for a year. Its columns are the
 * fields of table Lohnkonto after the first three. Values are summed into rows 0 to 12 by the
 * month field, and then into a year-sum row. LohnKontoWerteErmitteln reads the columns on first
 * use, fills the values, applies the column group and then hides empty columns. The file also
 * writes a carried-forward value back to the month-0 row, builds the field list for the Personal
 * query, and keeps the window's group and hiding choice in the registry.
 */
#include "auswertungen/LohnKonto.h"
#include "data/Mandant.h"
#include "frame/Listendefinition.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Format.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/basis/Zahlen.h"
#include "plattform/hilfen/Texte.h"
#include "plattform/registry/Registry.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace auswertungen {

namespace {

// The restricted employee group; LohnKontoGruppeAnwenden matches these names without regard to
// case.
const QStringList& anEingeschraenkt()
{
    static const QStringList n = {u"Lohnsteuer"_s,         u"Kirchensteuer"_s,      u"Solidaritätszuschlag"_s,
                                  u"Krankenversicherung"_s, u"Rentenversicherung"_s, u"Arbeitslosenversicherung"_s,
                                  u"Pflegeversicherung"_s,  u"Gesamt-Brutto"_s,      u"Auszahlung"_s,
                                  u"Netto Bezüge"_s,        u"EZ Brutto"_s,          u"KVZusatzBetragAN"_s};
    return n;
}

const QStringList& anAlle()
{
    // Built on first use from the restricted list plus the further employee columns, so both lists
    // always share their first twelve names.
    static const QStringList n = anEingeschraenkt()
                                 + QStringList{u"Akkordbetrag"_s,
                                               u"Akkordstunden"_s,
                                               u"Urlaubstage"_s,
                                               u"Kindergeld"_s,
                                               u"VWL"_s,
                                               u"Gesamtbeitrag freiwillige KV"_s,
                                               u"Gesamtbeitrag freiwillige PV"_s,
                                               u"KVZusatzBetragFreiwilligAN"_s,
                                               u"Pauschale Steuern AN-Abzug"_s,
                                               u"EZ LSt"_s,
                                               u"EZ KiSt"_s,
                                               u"EZ SolZ"_s,
                                               u"Dienstwagen"_s};
    return n;
}

const QStringList& ag()
{
    // The employer group; "Auszahlung" and "Netto Bezüge" also appear in both employee groups.
    static const QStringList n = {u"VWL AGAnteil"_s,
                                  u"KV AGAnteil"_s,
                                  u"PV AGAnteil"_s,
                                  u"RV AGAnteil"_s,
                                  u"AV AGAnteil"_s,
                                  u"KVPV-Brutto"_s,
                                  u"RVAV-Brutto"_s,
                                  u"Auszahlung"_s,
                                  u"Netto Bezüge"_s,
                                  u"Pauschale LSt"_s,
                                  u"Pauschale KiSt"_s,
                                  u"Pauschale SolZ"_s,
                                  u"KiSt Ehegattenanteil"_s,
                                  u"Kurzarbeitergeld"_s,
                                  u"Direktversicherung"_s,
                                  u"Steuerfreie AG-Leistungen Fahrten"_s,
                                  u"Pauschale AG-Leistungen Fahrten"_s,
                                  u"Steuerfreie AG-Leistungen Auswärtstätigkeit"_s,
                                  u"Steuerfreie AG-Leistungen Doppelter Haushalt"_s,
                                  u"Steuerfreie AG-Zuschüsse freiwillige KVPV"_s,
                                  u"Niedriglohn Fiktiver Verdienst"_s,
                                  u"Minijob Gesamtbrutto"_s,
                                  u"Minijob KV"_s,
                                  u"Minijob RV"_s,
                                  u"Minijob RVAufstockung"_s,
                                  u"Minijob Pauschsteuer"_s,
                                  u"Minijob U1Betrag"_s,
                                  u"Minijob U2Betrag"_s,
                                  u"Pauschale LSt aus Sachzuwendung"_s,
                                  u"Umlage1"_s,
                                  u"Umlage2"_s,
                                  u"Pauschale AG-Leistungen Verpflegung"_s,
                                  u"SV-Tage"_s,
                                  u"Insolvenzgeldumlage"_s,
                                  u"KuGFiktivEntgelt"_s,
                                  u"KuGFiktivKV"_s,
                                  u"KuGFiktivRV"_s,
                                  u"KuGFiktivPV"_s,
                                  u"KVZusatzBetragAG"_s};
    return n;
}

// The field types that hold amounts or counts; only these take an empty carried-forward text and
// always go into the sums.
bool istWertTyp(dao::Typ t) { return t == dao::Typ::Currency || t == dao::Typ::Single || t == dao::Typ::Integer; }

// A stored value as an amount; Null and values that are no number count as 0.
Currency alsBetrag(const dao::Wert& w)
{
    if (w.isNull())
        return {};
    try {
        return basis::CCur(w);
    } catch (const basis::Fehler&) {
        return {};
    }
}

QString suffix(bool einzelkonto) { return einzelkonto ? u"Einzel"_s : u"Firmen"_s; }
const QString Abschnitt = u"Window State"_s;

} // namespace

// The captions of the window's group list, in the order of the group codes.
QStringList LohnKontoGruppenTexte() { return {u"Alle"_s, u"Nur AN alle"_s, u"Nur AN eingeschränkt"_s, u"Nur AG"_s}; }

QStringList LohnKontoGruppenNamen(int gruppe)
{
    switch (gruppe) {
    case GruppeNurANAlle: return anAlle();
    case GruppeNurANEingeschraenkt: return anEingeschraenkt();
    case GruppeNurAG: return ag();
    // A code without a list returns an empty list, which LohnKontoGruppeAnwenden takes as every
    // column visible.
    default: return {};
    }
}

QString LohnKontoAnzeigeSpalten(int gruppe)
{
    QString r;
    // Each name is followed by ';', the last one too; an empty group gives an empty text.
    for (const QString& n : LohnKontoGruppenNamen(gruppe))
        r += n + u';';
    return r;
}

int LohnKontoTabelle::spalteVon(const QString& name) const
{
    // The first column whose name matches without regard to case, or -1 when none does.
    for (int i = 0; i < spaltenAnzahl(); ++i)
        if (spalten[static_cast<std::size_t>(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString LohnKontoTabelle::zeilenTitel(int zeile)
{
    // Row 0 is the carried-forward row, rows 1 to 12 the months, and LohnKontoSummenZeile the year
    // sums.
    if (zeile == 0)
        return u"Vortrag"_s;
    if (zeile == LohnKontoSummenZeile)
        return u"Jahres-Summen"_s;
    return hilfen::Monatsname(zeile, false);
}

std::optional<Currency> LohnKontoTabelle::wert(int zeile, int spalte) const
{
    // An index outside the table gives no value, as does a cell that was never filled.
    if (spalte < 0 || spalte >= spaltenAnzahl() || zeile < 0 || zeile >= LohnKontoZeilen)
        return std::nullopt;
    return werte[static_cast<std::size_t>(spalte)][static_cast<std::size_t>(zeile)];
}

QString LohnKontoTabelle::text(int zeile, int spalte) const
{
    const std::optional<Currency> w = wert(zeile, spalte);
    if (!w)
        return {};
    const LohnKontoSpalte& s = spalten[static_cast<std::size_t>(spalte)];
    // Columns without a format are those of non-value types; their zero value shows as an empty
    // text.
    if (s.format.isEmpty())
        return w->istNull() ? QString() : basis::CStr(*w);
    return basis::Format(*w, s.format);
}

std::vector<int> LohnKontoTabelle::sichtbareSpalten() const
{
    std::vector<int> r;
    for (int i = 0; i < spaltenAnzahl(); ++i)
        if (spalten[static_cast<std::size_t>(i)].sichtbar)
            r.push_back(i);
    return r;
}

LohnKontoTabelle LohnKontoSpaltenLesen(dao::Database& db)
{
    LohnKontoTabelle t;
    const dao::Fields felder = db.TableDefs()[u"Lohnkonto"_s].Fields();
    // The first three fields are skipped, so column c is field c + 3 of every row read; field 2 is
    // read as the month.
    for (int i = 3; i < felder.Count(); ++i) {
        const dao::Field f = felder[i];
        LohnKontoSpalte s;
        s.name = f.Name();
        s.typ = f.Type();
        if (s.typ == dao::Typ::Currency || s.typ == dao::Typ::Single)
            s.format = LohnKontoFormatBetrag;
        else if (s.typ == dao::Typ::Integer)
            s.format = LohnKontoFormatGanzzahl;
        t.spalten.push_back(s);
    }
    // One value array per column, all empty until LohnKontoWerteErmitteln fills them.
    t.werte.assign(t.spalten.size(), {});
    return t;
}

void LohnKontoGruppeAnwenden(LohnKontoTabelle& t, int gruppe)
{
    const QStringList namen = LohnKontoGruppenNamen(gruppe);
    // Lower-cased names give the case-insensitive match in a single set lookup.
    QSet<QString> klein;
    for (const QString& n : namen)
        klein.insert(n.toLower());
    for (LohnKontoSpalte& s : t.spalten)
        s.sichtbar = namen.isEmpty() || klein.contains(s.name.toLower());
}

void LohnKontoLeerspaltenAusblenden(LohnKontoTabelle& t)
{
    for (int c = 0; c < t.spaltenAnzahl(); ++c) {
        LohnKontoSpalte& s = t.spalten[static_cast<std::size_t>(c)];
        // Columns hidden by the group stay hidden; only visible ones are checked.
        if (!s.sichtbar)
            continue;
        bool wert = false;
        // Only rows 0 to 12 count, not the year-sum row; a column whose values are all zero or
        // empty counts as empty.
        for (int z = 0; z < LohnKontoSummenZeile && !wert; ++z) {
            const std::optional<Currency> w = t.wert(z, c);
            wert = w && !w->istNull();
        }
        s.sichtbar = wert;
    }
}

void LohnKontoWerteErmitteln(dao::Database& db, long personalNummer, int jahr, int gruppe, bool leerAusblenden, LohnKontoTabelle& t)
{
    // Columns are read only when the table has none, so a table that is used again keeps its
    // columns.
    if (t.spalten.empty())
        t = LohnKontoSpaltenLesen(db);
    const std::size_t n = t.spalten.size();
    // Every call starts from empty cells, so values of a previous employee or year never remain.
    for (auto& spalte : t.werte)
        spalte.fill(std::nullopt);
    // A negative personnel number means the whole firm; its rows 0 to 12 start at zero, so every
    // cell shows a figure, while an employee's months without a record stay empty.
    const bool firma = personalNummer < 0;
    if (firma)
        for (auto& spalte : t.werte)
            for (int z = 0; z < LohnKontoSummenZeile; ++z)
                spalte[static_cast<std::size_t>(z)] = Currency{};

    // One pass over the year's rows gives the same sums as a pass per month.
    dao::Recordset rs = firma ? db.OpenRecordset(u"SELECT * FROM Lohnkonto WHERE Jahr = ?"_s, {jahr}, dao::dbOpenDynaset, dao::dbReadOnly)
                              : db.OpenRecordset(u"SELECT * FROM Lohnkonto WHERE PersonalNr = ? AND Jahr = ?"_s,
                                                 {static_cast<qlonglong>(personalNummer), jahr}, dao::dbOpenDynaset, dao::dbReadOnly);
    rs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
        const qlonglong monat = z.Value(2).toLongLong();
        // Rows whose month lies outside 0 to 12 are skipped.
        if (monat < 0 || monat > 12)
            return;
        const std::size_t zeile = static_cast<std::size_t>(monat);
        // A row with fewer fields than columns fills only the columns it has.
        for (std::size_t c = 0; c < n && static_cast<int>(c) + 3 < z.Count(); ++c) {
            const int feld = static_cast<int>(c) + 3;
            // Value types, and non-null fields of other types, go through alsBetrag, which turns
            // non-numbers into 0; null fields of other types add 0.
            const Currency w = istWertTyp(t.spalten[c].typ) || !z.istNull(feld) ? alsBetrag(z.Value(feld)) : Currency{};
            std::optional<Currency>& ziel = t.werte[c][zeile];
            // Rows of the same month are added, which sums all employees for the firm and also
            // adds duplicate rows of one employee.
            ziel = ziel.value_or(Currency{}) + w;
        }
    });
    // The year sums cover rows 0 to 12, the carried-forward row included; zeros are shown.
    for (auto& spalte : t.werte) {
        Currency summe;
        for (int z = 0; z < LohnKontoSummenZeile; ++z)
            summe += spalte[static_cast<std::size_t>(z)].value_or(Currency{});
        spalte[LohnKontoSummenZeile] = summe;
    }
    // The group is applied before the hiding, because the hiding only looks at visible columns.
    LohnKontoGruppeAnwenden(t, gruppe);
    if (leerAusblenden)
        LohnKontoLeerspaltenAusblenden(t);
}

VortragSchreibung LohnKontoVortragSchreiben(data::Mandant& m, long personalNummer, int jahr, const QString& feld, const QString& text)
{
    // The result stays at its initial value on every return that leaves the field unchanged.
    VortragSchreibung r;
    dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabLohnkonto);
    try {
        const dao::Field f = rs->Fields(feld);
        const QString t = text.trimmed();
        dao::Wert wert;
        // A non-empty text is converted to the field's type; a Single text that is no number, or a
        // field of any other type, returns without writing.
        if (!t.isEmpty()) {
            switch (f.Type()) {
            case dao::Typ::Currency: wert = QVariant::fromValue(basis::CCur(dao::Wert(t))); break;
            case dao::Typ::Single: {
                bool ok = false;
                const double d = basis::ZahlAusText(t, &ok);
                if (!ok)
                    return r;
                wert = static_cast<float>(d);
                break;
            }
            case dao::Typ::Integer: wert = static_cast<int>(basis::CInt(dao::Wert(t))); break;
            default: return r;
            }
        } else if (!istWertTyp(f.Type())) {
            return r;
        }
        rs->SetIndex(u"PrimaryKey"_s);
        // Looks for the month-0 row of this employee and year; when there is none, a new row is
        // started with its key fields set.
        rs->Seek(u"="_s, static_cast<qlonglong>(personalNummer), jahr, 0);
        if (rs->NoMatch()) {
            rs->AddNew();
            (*rs)[u"PersonalNr"_s] = static_cast<qlonglong>(personalNummer);
            (*rs)[u"Jahr"_s] = jahr;
            (*rs)[u"Monat"_s] = 0;
        } else {
            rs->Edit();
        }
        (*rs)[feld] = wert;
        rs->Update();
        r.ergebnis = VortragErgebnis::Geschrieben;
    } catch (const basis::Fehler& e) {
        // A text that is no number of the field's type leaves the field as it was; anything the
        // engine refuses is a failed write.
        try {
            // Cancels any pending edit or new row, so the shared recordset does not stay in edit
            // mode; a failure of the cancel itself is ignored.
            if (rs->EditMode() != dao::dbEditNone)
                rs->CancelUpdate();
        } catch (const basis::Fehler&) {
        }
        // Type conflicts and overflows return the initial result, with nothing written.
        if (e.nummer() == basis::fehlernr::Typenkonflikt || e.nummer() == basis::fehlernr::Ueberlauf)
            return r;
        r.ergebnis = VortragErgebnis::Fehler;
        r.fehlerNummer = e.nummer();
        r.fehlerText = e.beschreibung();
    }
    return r;
}

QString LohnKontoSpeicherFehlerText(const VortragSchreibung& s)
{
    // The parts are separated by CR, as in the file's other message texts.
    return u"Fehler beim Speichern der Daten!\rNr: %1\rBeschreibung: %2"_s.arg(s.fehlerNummer).arg(s.fehlerText);
}

QString LohnKontoPersonalSpalten(dao::Database& db)
{
    QStringList teile;
    bool nr = false;
    try {
        const dao::Fields felder = db.TableDefs()[u"Personal"_s].Fields();
        // Takes the columns of list definition 1 that are fields of table Personal, skipping empty
        // names and names containing ']', which would break the brackets.
        if (const frame::ListenDefinition* d = frame::ListenDefinitionVon(1))
            for (const QString& s : d->Spalten) {
                const QString name = s.trimmed();
                if (name.isEmpty() || name.contains(u']') || !felder.enthaelt(name))
                    continue;
                // Every name in brackets: field names hold blanks and hyphens.
                teile << u"["_s + name + u"]"_s;
                nr = nr || name.compare(u"Nr"_s, Qt::CaseInsensitive) == 0;
            }
    } catch (const basis::Fehler&) {
    }
    // Nr is always part of the list; it is appended without brackets when the definition lacks it.
    if (!nr)
        teile << u"Nr"_s;
    return teile.join(u", "_s);
}

LohnKontoEinstellung LohnKontoEinstellungLesen(bool einzelkonto)
{
    LohnKontoEinstellung e;
    bool ok = false;
    // Groups outside 0 to 3, or texts that are no number, keep the initial group; the single
    // account and the firm account use separate keys.
    const int g = registry::GetSetting(registry::App, Abschnitt, u"Lohnkonto"_s + suffix(einzelkonto), u"0"_s).trimmed().toInt(&ok);
    if (ok && g >= 0 && g <= 3)
        e.gruppe = g;
    const int c = registry::GetSetting(registry::App, Abschnitt, u"LohnkontoSpalten"_s + suffix(einzelkonto), u"0"_s).trimmed().toInt(&ok);
    // Empty columns are hidden only when the stored text reads 1.
    e.leerAusblenden = ok && c == 1;
    return e;
}

void LohnKontoEinstellungSchreiben(bool einzelkonto, int gruppe, bool leerAusblenden)
{
    // Both choices are written under the same suffix that LohnKontoEinstellungLesen reads.
    registry::SaveSetting(registry::App, Abschnitt, u"Lohnkonto"_s + suffix(einzelkonto), QString::number(gruppe));
    registry::SaveSetting(registry::App, Abschnitt, u"LohnkontoSpalten"_s + suffix(einzelkonto), leerAusblenden ? u"1"_s : u"0"_s);
}

} // namespace auswertungen

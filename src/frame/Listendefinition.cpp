/*
 * Holds the eight list definitions in a static array, indexed 1 to 8. ListenZustand fills every
 * entry from the client's settings or the built-in defaults, and writes them back on save.
 * ListenZustandLesen and ListenZustandText convert between a definition and its "@"-separated
 * text, and ListenSpaltenErgaenzen fills empty list-window columns from the table's fields.
 * Windows reach an entry through ListenDefinitionVon, which returns nothing until the first load.
 */
#include "frame/Listendefinition.h"

#include "data/Mandant.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/hilfen/Texte.h"

namespace frame {

namespace {

// Row k of Listen describes list k+1: its table, its settings key, and the state text used when
// none is stored.
struct ListenEintrag {
    const char* tabelle;
    const char* schluessel;
    const char* standard;
};

// The defaults: parts 1, 3, 4 and 7; the others are empty.
constexpr ListenEintrag Listen[AnzahlListen] = {
    {"Personal", "PersonalZustand:",
     "Nr, Suchname, Adresse 3, Geburtsdatum, Eintrittsdatum@@Nr@ASC@@@Nr, Suchname, Adresse 3, Geburtsdatum, Eintrittsdatum, Kinderzahl"},
    {"Lohnart", "LohnartZustand:",
     "Nr, Suchname, Bezeichnung, Lohnsteuerpflicht, Sozialversicherungspflicht@@Nr@ASC@@@Nr, Suchname, Bezeichnung, "
     "Lohnsteuerpflicht, Sozialversicherungspflicht, Formel"},
    {"Krankenkassen", "KrankenkassenZustand:", "Nr, Suchname, Adresse 3@@Nr@ASC@@@Nr, Suchname, Adresse 3"},
    {"Banken", "BankenZustandV17:", "Nr, Bezeichnung, BLZ, BankBIC@@Nr@ASC@@@Nr, Bezeichnung, BLZ, BankBIC"},
    {"Lohngruppe", "LohngruppeZustand:", "Nr, Suchname, Stundenlohn, Monatslohn, Akkordfaktor@@Nr@ASC@@@"},
    {"Lohnjournal", "LohnjournalZustand:", "PersonalNr, Suchname, Brutto Gesamt, Auszahlungsbetrag@@PersonalNr@ASC@@@"},
    {"Lohnjournal", "LohnjournalListeZustand:",
     "@@PersonalNr@ASC@@@PersonalNr, Suchname, Adresse 3, Brutto Gesamt, Auszahlungsbetrag"},
    {"Lohnjournal", "LohnjournalAbzugsListeZustandV17:",
     "@@Lohnjournal.PersonalNr@ASC@@@Lohnjournal.PersonalNr, Suchname, Betrag, Festabzug.Kontoinhaber, Verwendungszweck"},
};

// Element 0 is never used, so list numbers index the array directly.
std::array<ListenDefinition, AnzahlListen + 1> g_definitionen;
bool g_geladen = false;

QStringList namenLesen(const QString& teil)
{
    QStringList t;
    hilfen::Teilen(teil, QStringLiteral(","), t);
    // The split leaves element 0 without a part, so it is dropped before the names are returned.
    t.removeFirst();
    return t;
}

std::vector<std::int16_t> breitenLesen(const QString& teil)
{
    std::vector<std::int16_t> t;
    hilfen::TeilenZahlen(teil, QStringLiteral(";"), t);
    // As with the names, the unused element 0 of the split is removed.
    t.erase(t.begin());
    return t;
}

// A Single of the state in the German notation; what is no number gives 0.
double zahlLesen(const QString& teil)
{
    // A blank part gives 0 without calling the conversion.
    if (teil.trimmed().isEmpty()) return 0;
    try {
        return basis::CDbl(basis::Wert(teil));
    } catch (const basis::Fehler&) {
        return 0;
    }
}

QString zahlText(double d) { return basis::CStr(d); }

QString breitenText(const std::vector<std::int16_t>& b)
{
    QStringList t;
    for (std::int16_t w : b) t << QString::number(w);
    return t.join(QLatin1Char(';'));
}

// Pads with zero widths and never shortens, so each column has a width entry afterwards.
void auffuellen(std::vector<std::int16_t>& breiten, qsizetype n)
{
    if (static_cast<qsizetype>(breiten.size()) < n) breiten.resize(static_cast<size_t>(n), 0);
}

} // namespace

QString ListenTabelle(int nr) { return nr >= 1 && nr <= AnzahlListen ? QString::fromUtf8(Listen[nr - 1].tabelle) : QString(); }
QString ListenZustandSchluessel(int nr) { return nr >= 1 && nr <= AnzahlListen ? QString::fromUtf8(Listen[nr - 1].schluessel) : QString(); }
QString ListenStandardZustand(int nr) { return nr >= 1 && nr <= AnzahlListen ? QString::fromUtf8(Listen[nr - 1].standard) : QString(); }

ListenDefinition ListenZustandLesen(const QString& zustand, const QString& tabelle)
{
    ListenDefinition d;
    // Each list starts with one empty column and one zero width, so a state text that lacks parts
    // 1, 2, 7 or 8 still has a column entry.
    d.Spalten = QStringList{QString()};
    d.Spaltenbreiten = {0};
    d.ListenSpalten = QStringList{QString()};
    d.ListenSpaltenbreiten = {0};
    d.Tabelle = tabelle;

    QStringList teile;
    hilfen::Teilen(zustand, QStringLiteral("@"), teile);
    // Reads at most parts 1 to 10, and stops earlier when the text has fewer; further parts are
    // ignored.
    const qsizetype p = std::min<qsizetype>(teile.size() - 1, 10);
    for (qsizetype q = 1; q <= p; ++q) {
        const QString& t = teile[q];
        switch (q) {
        case 1: d.Spalten = namenLesen(t); break;
        case 2: d.Spaltenbreiten = breitenLesen(t); break;
        case 3: d.Sortierfeld = t.trimmed(); break;
        // The leading blank lets the direction be appended straight after a field name; "ASC" is
        // stored as " ASC".
        case 4: d.Sortierfolge = QLatin1Char(' ') + t.trimmed(); break;
        case 5: d.SuchlistenBreite = zahlLesen(t); break;
        // Only the text before the first comma is kept.
        case 6: d.SuchlistenFeld = t.section(QLatin1Char(','), 0, 0); break;
        case 7: d.ListenSpalten = namenLesen(t); break;
        case 8: d.ListenSpaltenbreiten = breitenLesen(t); break;
        case 9: d.SuchlistenPosition = hilfen::Begrenzen(basis::Wert(t), 0, 2); break;
        case 10: d.ListenZeilenhoehe = zahlLesen(t); break;
        default: break;
        }
    }
    // Example: for list 5's default, part 1 gives five names and part 2 is empty, so
    // Spaltenbreiten is padded to five zeros.
    auffuellen(d.Spaltenbreiten, d.Spalten.size());
    auffuellen(d.ListenSpaltenbreiten, d.ListenSpalten.size());
    return d;
}

QString ListenZustandText(const ListenDefinition& d)
{
    const QString at = QStringLiteral("@");
    // The parts are written in the order ListenZustandLesen reads them. Sortierfolge is written
    // with its leading blank, which reading trims and adds again.
    return d.Spalten.join(QStringLiteral(", ")) + at + breitenText(d.Spaltenbreiten) + at + d.Sortierfeld + at + d.Sortierfolge + at
           + zahlText(d.SuchlistenBreite) + at + d.SuchlistenFeld + at + d.ListenSpalten.join(QStringLiteral(", ")) + at
           + breitenText(d.ListenSpaltenbreiten) + at + QString::number(d.SuchlistenPosition) + at + zahlText(d.ListenZeilenhoehe);
}

void ListenSpaltenErgaenzen(ListenDefinition& d, dao::Database* db)
{
    // Only an empty list, or an empty first name, is replaced; a definition that names its columns
    // is kept as it is.
    if (d.ListenSpalten.isEmpty() || d.ListenSpalten.first().trimmed().isEmpty()) {
        try {
            // A missing database is raised like any other failure, so it takes the same path that
            // leaves the columns unchanged.
            if (!db) throw basis::Fehler(dao::fehler::ObjektUngueltig, QString());
            const dao::Fields felder = db->TableDefs()[d.Tabelle].Fields();
            QStringList namen;
            for (int i = 0; i < felder.Count(); ++i) {
                const dao::Field f = felder[i];
                if (f.Type() != dao::Typ::LongBinary) namen << f.Name();
            }
            d.ListenSpalten = namen;
        } catch (const basis::Fehler&) {
            // The columns stay as they were; the next list is loaded all the same.
        }
    }
    // The widths are padded whether or not the columns were replaced.
    auffuellen(d.ListenSpaltenbreiten, d.ListenSpalten.size());
}

std::array<ListenDefinition, AnzahlListen + 1>& ListenDefinitionen() { return g_definitionen; }
bool ListenDefinitionenGeladen() { return g_geladen; }

ListenDefinition* ListenDefinitionVon(int nr)
{
    // The pointer refers to the static array, so its address stays valid. A later load replaces
    // what it points to.
    if (!g_geladen || nr < 1 || nr > AnzahlListen) return nullptr;
    return &g_definitionen[static_cast<size_t>(nr)];
}

void ListenZustand(data::Mandant& m, bool Laden)
{
    if (Laden) {
        // All eight entries are reset first, so nothing from a previous client survives.
        g_definitionen = {};
        for (int nr = 1; nr <= AnzahlListen; ++nr) {
            const QString standard = ListenStandardZustand(nr);
            QString zustand;
            try {
                zustand = m.EinstellungLesen(ListenZustandSchluessel(nr), standard, true);
            } catch (const basis::Fehler&) {
            }
            // A failed read, or an empty stored state, falls back to the built-in default.
            if (zustand.isEmpty()) zustand = standard;
            ListenDefinition d = ListenZustandLesen(zustand, ListenTabelle(nr));
            ListenSpaltenErgaenzen(d, m.MandantDB());
            g_definitionen[static_cast<size_t>(nr)] = std::move(d);
        }
        g_geladen = true;
        return;
    }
    // Without a load the array holds empty definitions, which would overwrite the stored states,
    // so nothing is saved.
    if (!g_geladen) return;
    for (int nr = 1; nr <= AnzahlListen; ++nr) {
        try {
            m.EinstellungSchreiben(ListenZustandSchluessel(nr), ListenZustandText(g_definitionen[static_cast<size_t>(nr)]), true);
        } catch (const basis::Fehler&) {
            // The other lists are still written.
        }
    }
}

} // namespace frame

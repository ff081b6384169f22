/*
 * Holds, as constant data, the tables, fields, indexes and relations of the client template and of
 * the tables made later, plus the ordered upgrade passes that bring a client database to the
 * current layout. Every list is a function-local static, built on the first call and kept for the
 * program's life, so the references and pointers handed out never dangle. The passes are built
 * from Schritt values made by the helpers F, A, L, U and T, each filling only the members its kind
 * of step uses. The lookups Tabelle::feld, ErzeugteTabelle and PersonalRelation compare names
 * without case and give nullptr when nothing matches, so callers must test the result.
 */
#include "data/Schema.h"

namespace data::schema {

namespace {

// Builds an add-field step. The step's feld is copied from the definition's own name, so the name
// searched for and the definition that is added cannot disagree. azlImmer defaults to false and
// sql to none. Where sql is given it names the new column, as in the Währung step, whose UPDATE
// gives every existing client row 'DM'. Such a statement can only succeed once the column is
// there.
Schritt F(Feld neu, bool azlImmer = false, const char* sql = nullptr)
{
    // Only the kind goes into the brace initializer. The members assigned below set the rest, and
    // any member not assigned keeps the default Schritt gives it.
    Schritt s{SchrittArt::Feld};
    // feld is the lookup name of the step, taken from the definition; neu below carries the full
    // definition with the same name.
    s.feld = neu.name;
    s.neu = neu;
    s.azlImmer = azlImmer;
    // sql is kept as a raw pointer, so it must outlive the step. Every call in this file passes
    // nullptr or a string literal, which lives for the whole program.
    s.sql = sql;
    return s;
}

// Builds a step of kind AzlImmer that carries only a field name, leaving neu, sql and loeschen at
// their defaults. It is used only on fields the template already defines: Bemerkung of Personal
// and of Krankenkassen, and Wert of Einstellungen.
Schritt A(const char* feld)
{
    Schritt s{SchrittArt::AzlImmer};
    // No definition is stored, so this step cannot create or retype the field; it has only the
    // name to work with.
    s.feld = feld;
    return s;
}

// Builds a delete step. feld is the first field to drop, and weitere holds any further fields of
// the same table. With an empty list, as for AbrgNurUmlagen of Lohnjournal, only one field is
// named. The Jahreswerte step names four fields in one go: LStKarte VonDatum plus three more. None
// of the fields named by L calls appears in the template tables, so a client made from the
// template has nothing for these steps to drop.
Schritt L(const char* feld, std::vector<const char*> weitere)
{
    Schritt s{SchrittArt::Loeschen};
    s.feld = feld;
    // The vector is moved, not copied. Its char pointers are string literals and stay valid after
    // the helper returns.
    s.loeschen = std::move(weitere);
    return s;
}

// Builds a conversion step. ziel is the field's new definition under the name it already has, and
// sql carries the old values across. In every call the statement copies the field into a column
// named with the suffix Tmp; for example, "UPDATE Lohnart SET BemerkungTmp = Bemerkung" goes with
// the Text-to-Memo change of Lohnart.Bemerkung. Unlike F, this helper has no defaults, so each
// conversion states azlImmer and its statement.
Schritt U(Feld ziel, bool azlImmer, const char* sql)
{
    Schritt s{SchrittArt::Umwandeln};
    // The field keeps its name, so feld and neu.name are the same here as in F. Only the kind
    // tells a conversion apart from an added field.
    s.feld = ziel.name;
    s.neu = ziel;
    s.azlImmer = azlImmer;
    s.sql = sql;
    return s;
}

// Builds a create-table step, in which feld holds a table name rather than a field name. Each name
// passed to T in UpgradePaesse is one of five: LStBescheinigung, ELStAM, Stunden,
// Unfallversicherung or SVMeldeportal. Each has a definition in ErzeugteTabellen and a relation in
// PersonalRelation, so both lookups succeed for every such step.
Schritt T(const char* tabelle)
{
    Schritt s{SchrittArt::TabelleAnlegen};
    // No definition is stored in the step; the table's fields and indexes are found through
    // ErzeugteTabelle by this name.
    s.feld = tabelle;
    return s;
}

} // namespace

// Finds a field by a linear, case-insensitive search, so the template's "memowert" of
// Einstellungen matches the name "Memowert" used in that table's upgrade pass. The pointer
// addresses the element inside felder and is valid only while that vector is not changed; for the
// static tables of this file, that is for the program's life. If two fields differ only in case,
// the first one wins.
const Feld* Tabelle::feld(const QString& n) const
{
    for (const Feld& f : felder)
        if (QString::compare(f.Name(), n, Qt::CaseInsensitive) == 0)
            return &f;
    // nullptr also comes back for an empty felder, such as a table given no fields.
    return nullptr;
}

// Types and sizes of the template's own fields are ours to choose where the program only needs
// "text", "whole number" or "number with decimals": references to another table's Nr are Long,
// codes are Integer, quantities and factors Single or Double; text fields allow the empty text.
// `Bemerkung` of Mandanten and Lohnart start as Text so that every new client takes the same
// conversion to Memo as an old one.
const std::vector<Tabelle>& VorlageTabellen()
{
    // Eighteen tables, built once and never changed, so the returned reference can be kept. A
    // field is given as name, type, a size for Text fields (0 for Memo), and then the flag for the
    // empty text. A few fields add a further value, such as "30" for the SV-Tage and Steuer-Tage
    // of Lohnjournal. A final true appears only on fields named Zeile or LfdNr. The settings table
    // and the nine tables of Mandant::Tabelle each have an index named PrimaryKey, the key
    // Mandant::TabellenPruefen requires.
    static const std::vector<Tabelle> t = {
        {"Einstellungen",
         {
             {"Einstellung", dbText, 100},
             {"Wert", dbText, 255, true},
             {"memowert", dbMemo, 0, true},
         },
         {
             {"PrimaryKey", {"Einstellung"}, true, true}
         }},
        {"Mandanten",
         {
             {"Nr", dbInteger},
             {"Suchname", dbText, 50, true},
             {"Adresse 1", dbText, 50, true},
             {"Adresse 2", dbText, 50, true},
             {"Adresse 3", dbText, 50, true},
             {"Telefon", dbText, 30, true},
             {"Fax", dbText, 30, true},
             {"Steuer-Nr", dbText, 20, true},
             {"Betriebs-Nr", dbText, 15, true},
             {"Finanzamt Adresse 1", dbText, 50, true},
             {"Finanzamt Adresse 2", dbText, 50, true},
             {"Finanzamt Adresse 3", dbText, 50, true},
             {"Bemerkung", dbText, 255, true},
             {"Bundesland", dbInteger},
             {"Krankenkassen-Nr", dbLong},
             {"BankNr", dbLong},
             {"KontoNr", dbText, 20, true},
             {"Kontoinhaber", dbText, 50, true},
             {"Aktueller Abrechnungsmonat", dbInteger},
             {"Aktuelles Abrechnungsjahr", dbInteger},
             {"Startjahr Lohnkonten", dbInteger},
             {"Startmonat Lohnkonten", dbInteger},
             {"FiBuText Auszahlung", dbText, 50, true},
             {"FiBuText AGAnteil SV", dbText, 50, true},
             {"FiBuText Gesamt SV", dbText, 50, true},
             {"FiBuText Steuern Gesamt", dbText, 50, true},
             {"FiBuText Steuern Pauschal AG", dbText, 50, true},
             {"FiBuText Steuern Pauschal AN-Abzug", dbText, 50, true},
             {"FiBuText Umlagen", dbText, 50, true},
             {"FiBuText Lohnart Bezug", dbText, 50, true},
             {"FiBuText Lohnart Abzug", dbText, 50, true},
             {"FiBuKonto Auszahlung", dbText, 10, true},
             {"FiBuKonto AGAnteil SV", dbText, 10, true},
             {"FiBuKonto Gesamt SV", dbText, 10, true},
             {"FiBuKonto Steuern Gesamt", dbText, 10, true},
             {"FiBuKonto Steuern Pauschal AG", dbText, 10, true},
             {"FiBuKonto Steuern Pauschal AN-Abzug", dbText, 10, true},
             {"FiBuKonto UmlagenSoll", dbText, 10, true},
             {"FiBuKonto UmlagenHaben", dbText, 10, true},
             {"FiBuKonto Lohnart Bezug", dbText, 10, true},
             {"FiBuKonto Lohnart Abzug", dbText, 10, true},
             {"ZQBuchDatenbank", dbText, 255, true},
             {"ZQDTADatenbank", dbText, 255, true},
         },
         {
             {"PrimaryKey", {"Nr"}, true, true}
         }},
        {"Personal",
         {
             {"Nr", dbLong},
             {"Suchname", dbText, 50, true},
             {"Adresse 1", dbText, 50, true},
             {"Adresse 2", dbText, 50, true},
             {"Adresse 3", dbText, 50, true},
             {"Geburtsdatum", dbDate},
             {"Eintrittsdatum", dbDate},
             {"Austrittsdatum", dbDate},
             {"Aktiv", dbBoolean},
             {"Geschlecht", dbBoolean},
             {"Familienstand", dbText, 1, true},
             {"Rentner", dbBoolean},
             {"Mehrfachbeschäftigter", dbBoolean},
             {"Anmeldungdrucken", dbBoolean},
             {"Abmeldungdrucken", dbBoolean},
             {"Telefon", dbText, 30, true},
             {"Berufsbezeichnung", dbText, 50, true},
             {"Abteilung", dbText, 50, true},
             {"BankNr", dbLong},
             {"Konto-Nr", dbText, 20, true},
             {"Kontoinhaber", dbText, 50, true},
             {"Zahlungsart", dbInteger},
             {"Sozialversicherungs-Nr", dbText, 12, true},
             {"Pflegeversicherung", dbInteger},
             {"Tätigkeitsschlüssel A", dbText, 3, true},
             {"Tätigkeitsschlüssel B", dbText, 2, true},
             {"SV-Schlüssel", dbText, 3, true},
             {"SV-Interner Schlüssel", dbText, 3, true},
             {"Krankenkassen-Nr", dbLong},
             {"Umlage1", dbBoolean},
             {"Umlage2", dbBoolean},
             {"AG-Zuschuß freiwillige KV", dbCurrency},
             {"Gesamtbetrag freiwillige KV", dbCurrency},
             {"AG-Zuschuß freiwillige PV", dbCurrency},
             {"Gesamtbetrag freiwillige PV", dbCurrency},
             {"Steuerklasse", dbInteger},
             {"Kinderzahl", dbInteger},
             {"Anzahl Kinderfreibeträge", dbSingle},
             {"Kindergeld", dbCurrency},
             {"Kindergeld-Nr", dbText, 20, true},
             {"Besondere Steuertabelle", dbBoolean},
             {"Freibetrag jährlich", dbCurrency},
             {"Freibetrag monatlich", dbCurrency},
             {"Freibetrag wöchentlich", dbCurrency},
             {"Freibetrag täglich", dbCurrency},
             {"Versteuerungsart", dbInteger},
             {"Kammerbeiträge", dbInteger},
             {"Konfession", dbInteger},
             {"Konfession Ehegatte", dbInteger},
             {"KiSt bei pauschalen Lohnarten", dbInteger},
             {"Stundenlohn", dbCurrency},
             {"Monatslohn", dbCurrency},
             {"Akkordfaktor", dbDouble},
             {"Lohngruppe Stundenlohn", dbLong},
             {"Lohngruppe Monatslohn", dbLong},
             {"Lohngruppe Akkordfaktor", dbLong},
             {"Wöchentliche Arbeitszeit", dbSingle},
             {"Bemerkung", dbMemo, 0, true},
             {"Nationalität", dbText, 50, true},
             {"Länderschlüssel", dbText, 3, true},
             {"Geburtsort", dbText, 50, true},
             {"Geburtsname", dbText, 50, true},
             {"EG-Geburtsland", dbText, 50, true},
             {"EG-Versicherungs-Nr", dbText, 20, true},
         },
         {
             {"PrimaryKey", {"Nr"}, true, true}
         }},
        {"Festbezug",
         {
             {"PersonalNr", dbLong},
             {"Zeile", dbLong, 0, false, nullptr, true},
             {"Lohnart", dbLong},
             {"Menge", dbDouble},
             {"Von", dbDate},
             {"Bis", dbDate},
             {"Zeitraum", dbText, 12, true},
         },
         {
             {"PrimaryKey", {"PersonalNr", "Zeile"}, true, true}
         }},
        {"Festabzug",
         {
             {"PersonalNr", dbLong},
             {"Zeile", dbLong, 0, false, nullptr, true},
             {"Lohnart", dbLong},
             {"Menge", dbDouble},
             {"Von", dbDate},
             {"Bis", dbDate},
             {"Zeitraum", dbText, 12, true},
             {"BankNr", dbLong},
             {"Konto-Nr", dbText, 20, true},
             {"Kontoinhaber", dbText, 50, true},
             {"Verwendungszweck", dbText, 54, true},
         },
         {
             {"PrimaryKey", {"PersonalNr", "Zeile"}, true, true}
         }},
        {"Fehlzeiten",
         {
             {"PersonalNr", dbLong},
             {"LfdNr", dbLong, 0, false, nullptr, true},
             {"Von", dbDate},
             {"Bis", dbDate},
             {"Bemerkung", dbText, 255, true},
             {"Unterbrechung", dbBoolean},
         },
         {
             {"PrimaryKey", {"PersonalNr", "LfdNr"}, true, true}
         }},
        {"Lohnjournal",
         {
             {"LfdNr", dbLong, 0, false, nullptr, true},
             {"PersonalNr", dbLong},
             {"Abrechnungsjahr", dbInteger},
             {"Abrechnungsmonat", dbInteger},
             {"Von", dbDate},
             {"Bis", dbDate},
             {"SV-Tage", dbInteger, 0, false, "30"},
             {"Steuer-Tage", dbInteger, 0, false, "30"},
             {"Verbucht", dbBoolean},
             {"FiBuExport", dbBoolean},
             {"KrankenkassenNr", dbLong},
             {"KammerNr", dbInteger},
             {"Steuerklasse", dbInteger},
             {"Besondere Steuertabelle", dbBoolean},
             {"Freibetrag jährlich", dbCurrency},
             {"Freibetrag monatlich", dbCurrency},
             {"Freibetrag wöchentlich", dbCurrency},
             {"Freibetrag täglich", dbCurrency},
             {"Anzahl Kinderfreibeträge", dbSingle},
             {"KiStVerteilung", dbInteger},
             {"KiSt bei pauschalen Lohnarten", dbInteger},
             {"PV", dbInteger},
             {"KKProzent", dbSingle},
             {"SV-Interner Schlüssel", dbText, 3, true},
             {"EZ Steuer Rechenwert", dbCurrency},
             {"Brutto Gesamt", dbCurrency},
             {"Brutto LSt", dbCurrency},
             {"BrLStLZZ1", dbCurrency},
             {"BrLStLZZ2", dbCurrency},
             {"BrLStLZZ3", dbCurrency},
             {"BrLStLZZ4", dbCurrency},
             {"Brutto SV", dbCurrency},
             {"Brutto KV", dbCurrency},
             {"BruttoSVRechenwert", dbCurrency},
             {"EZ Brutto", dbCurrency},
             {"EZ SV Brutto", dbCurrency},
             {"Netto Bezüge", dbCurrency},
             {"Akkordstunden", dbSingle},
             {"Akkordbetrag", dbCurrency},
             {"Urlaub genommen", dbSingle},
             {"Kindergeld", dbCurrency},
             {"VWL", dbCurrency},
             {"VWL AGAnteil", dbCurrency},
             {"Dienstwagen", dbCurrency},
             {"Direktversicherung", dbCurrency},
             {"Kurzarbeitergeld", dbCurrency},
             {"Steuerfreie AG-Leistungen Fahrten", dbCurrency},
             {"Pauschale AG-Leistungen Fahrten", dbCurrency},
             {"Steuerfreie AG-Zuschüsse freiwillige KVPV", dbCurrency},
             {"Steuerfreie AG-Leistungen Doppelter Haushalt", dbCurrency},
             {"Steuerfreie AG-Leistungen Auswärtstätigkeit", dbCurrency},
             {"Pauschale AG-Leistungen Verpflegung", dbCurrency},
             {"Gesamtbeitrag freiwillige KV", dbCurrency},
             {"Gesamtbeitrag freiwillige PV", dbCurrency},
             {"Lohnsteuer", dbCurrency},
             {"Kirchensteuer", dbCurrency},
             {"Solidaritätszuschlag", dbCurrency},
             {"KiSt Ehegattenanteil", dbCurrency},
             {"EZ LSt", dbCurrency},
             {"EZ KiSt", dbCurrency},
             {"EZ SolZ", dbCurrency},
             {"Pauschale LSt", dbCurrency},
             {"Pauschale KiSt", dbCurrency},
             {"Pauschale SolZ", dbCurrency},
             {"Pauschale LSt AN-Abzug", dbCurrency},
             {"Pauschale Steuern AN-Abzug", dbCurrency},
             {"Krankenversicherung", dbCurrency},
             {"Rentenversicherung", dbCurrency},
             {"Arbeitslosenversicherung", dbCurrency},
             {"Pflegeversicherung", dbCurrency},
             {"KV AGAnteil", dbCurrency},
             {"RV AGAnteil", dbCurrency},
             {"AV AGAnteil", dbCurrency},
             {"PflegeversicherungAGAnteil", dbCurrency},
             {"Umlage1", dbCurrency},
             {"Umlage2", dbCurrency},
             {"Kammerbeitrag", dbCurrency},
             {"Netto", dbCurrency},
             {"Auszahlungsbetrag", dbCurrency},
         },
         {
             {"PrimaryKey", {"PersonalNr", "Abrechnungsjahr", "Abrechnungsmonat"}, true, true},
             {"LfdNr", {"LfdNr"}, false, true}
         }},
        {"Lohnzeilen",
         {
             {"JournalLfdNr", dbLong},
             {"Zeile", dbLong, 0, false, nullptr, true},
             {"Lohnart", dbLong},
             {"Text", dbText, 50, true},
             {"Menge", dbSingle},
             {"Einheit", dbText, 20, true},
             {"Faktor", dbDouble},
             {"AkkordStunden", dbSingle},
             {"AkkordProzent", dbSingle},
             {"Sozialversicherungspflicht", dbBoolean},
             {"Lohnsteuerpflicht", dbText, 1, true},
             {"Betrag", dbCurrency},
             {"Art", dbBoolean},
             {"Kennzeichen", dbLong},
             {"Lohnzahlungszeitraum", dbLong},
             {"FestbezugLfdNr", dbLong},
         },
         {
             {"PrimaryKey", {"JournalLfdNr", "Zeile"}, true, true}
         }},
        {"Lohnkonto",
         {
             {"PersonalNr", dbLong},
             {"Jahr", dbInteger},
             {"Monat", dbInteger},
             {"Lohnsteuer", dbCurrency},
             {"Kirchensteuer", dbCurrency},
             {"KiSt Ehegattenanteil", dbCurrency},
             {"Solidaritätszuschlag", dbCurrency},
             {"Krankenversicherung", dbCurrency},
             {"Rentenversicherung", dbCurrency},
             {"Arbeitslosenversicherung", dbCurrency},
             {"Pflegeversicherung", dbCurrency},
             {"Akkordbetrag", dbCurrency},
             {"Akkordstunden", dbSingle},
             {"Urlaubstage", dbSingle},
             {"Kindergeld", dbCurrency},
             {"VWL", dbCurrency},
             {"VWL AGAnteil", dbCurrency},
             {"KV AGAnteil", dbCurrency},
             {"RV AGAnteil", dbCurrency},
             {"AV AGAnteil", dbCurrency},
             {"PV AGAnteil", dbCurrency},
             {"KVPV-Brutto", dbCurrency},
             {"RVAV-Brutto", dbCurrency},
             {"Gesamt-Brutto", dbCurrency},
             {"LSt-Brutto", dbCurrency},
             {"Netto Bezüge", dbCurrency},
             {"Auszahlung", dbCurrency},
             {"Pauschale LSt", dbCurrency},
             {"Pauschale KiSt", dbCurrency},
             {"Pauschale SolZ", dbCurrency},
             {"Steuerfreie AG-Leistungen Fahrten", dbCurrency},
             {"Pauschale AG-Leistungen Fahrten", dbCurrency},
             {"Steuerfreie AG-Zuschüsse freiwillige KVPV", dbCurrency},
             {"Steuerfreie AG-Leistungen Doppelter Haushalt", dbCurrency},
             {"Steuerfreie AG-Leistungen Auswärtstätigkeit", dbCurrency},
             {"Pauschale AG-Leistungen Verpflegung", dbCurrency},
             {"Kurzarbeitergeld", dbCurrency},
             {"Direktversicherung", dbCurrency},
             {"Gesamtbeitrag freiwillige KV", dbCurrency},
             {"Gesamtbeitrag freiwillige PV", dbCurrency},
             {"Umlage1", dbCurrency},
             {"Umlage2", dbCurrency},
             {"Pauschale Steuern AN-Abzug", dbCurrency},
             {"Kammerbeitrag", dbCurrency},
             {"EZ Brutto", dbCurrency},
             {"EZ LSt", dbCurrency},
             {"EZ KiSt", dbCurrency},
             {"EZ SolZ", dbCurrency},
             {"SV-Tage", dbInteger},
             {"Dienstwagen", dbCurrency},
         },
         {
             {"PrimaryKey", {"PersonalNr", "Jahr", "Monat"}, true, true}
         }},
        {"Jahreswerte",
         {
             {"PersonalNr", dbLong},
             {"Jahr", dbInteger},
             {"Urlaubsanspruch", dbSingle},
             {"Resturlaub Vorjahr", dbSingle},
             {"Urlaub genommen", dbSingle},
             {"Urlaub Rest", dbSingle},
             {"Anzahl Unterbrechungen", dbInteger},
         },
         {
             {"PrimaryKey", {"PersonalNr", "Jahr"}, true, true}
         }},
        {"DurchschnittsSollwerte",
         {
             {"PersonalNr", dbLong},
             {"Jahr", dbInteger},
             {"Monat", dbInteger},
             {"SollStunden", dbSingle},
             {"SollTage", dbSingle},
             {"SV-Tage", dbInteger},
         },
         {
             {"PrimaryKey", {"PersonalNr", "Jahr", "Monat"}, true, true}
         }},
        {"Lohnart",
         {
             {"Nr", dbLong},
             {"Suchname", dbText, 50, true},
             {"Bezeichnung", dbText, 50, true},
             {"Einheit", dbText, 20, true},
             {"Art", dbBoolean},
             {"Lohnzahlungszeitraum", dbInteger},
             {"Kennzeichen", dbInteger},
             {"Lohnsteuerpflicht", dbText, 1, true},
             {"Sozialversicherungspflicht", dbBoolean},
             {"Formel", dbText, 255, true},
             {"FiBu-Konto", dbText, 10, true},
             {"FiBu-Buchungstext", dbText, 50, true},
             {"Bemerkung", dbText, 255, true},
         },
         {
             {"PrimaryKey", {"Nr"}, true, true}
         }},
        {"Lohngruppe",
         {
             {"Nr", dbLong},
             {"Suchname", dbText, 50, true},
             {"Stundenlohn", dbCurrency},
             {"Monatslohn", dbCurrency},
             {"Akkordfaktor", dbDouble},
         },
         {
             {"PrimaryKey", {"Nr"}, true, true}
         }},
        {"Krankenkassen",
         {
             {"Nr", dbLong},
             {"Suchname", dbText, 50, true},
             {"Beitragskontonummer", dbText, 20, true},
             {"Adresse 1", dbText, 50, true},
             {"Adresse 2", dbText, 50, true},
             {"Adresse 3", dbText, 50, true},
             {"Telefon", dbText, 30, true},
             {"Fax", dbText, 30, true},
             {"Betriebs-Nr", dbText, 15, true},
             {"BankNr", dbLong},
             {"Konto-Nr", dbText, 20, true},
             {"Kontoinhaber", dbText, 50, true},
             {"Bemerkung", dbMemo, 0, true},
         },
         {
             {"PrimaryKey", {"Nr"}, true, true}
         }},
        {"KKBeitragssätze",
         {
             {"Nr", dbLong},
             {"LfdNr", dbLong, 0, false, nullptr, true},
             {"Von", dbDate},
             {"Bis", dbDate},
             {"Normal", dbSingle},
             {"Erhöht", dbSingle},
             {"Ermäßigt", dbSingle},
             {"Umlage 1", dbSingle},
             {"Umlage 2", dbSingle},
         },
         {
             {"PrimaryKey", {"LfdNr"}, true, true},
             {"KKNr", {"Nr", "LfdNr"}, false, false}
         }},
        {"KKErstattungen",
         {
             {"KKNr", dbLong},
             {"Jahr", dbInteger},
             {"Monat", dbInteger},
             {"Erstattung", dbCurrency},
         },
         {
             {"PrimaryKey", {"KKNr", "Jahr", "Monat"}, true, true}
         }},
        {"Banken",
         {
             {"Nr", dbLong},
             {"Bezeichnung", dbText, 50, true},
             {"BLZ", dbText, 8, true},
         },
         {
             {"PrimaryKey", {"Nr"}, true, true},
             {"BLZ", {"BLZ"}, false, false}
         }},
        {"Buchungsliste",
         {
             {"Konto", dbText, 10, true},
             {"Soll", dbCurrency},
             {"Haben", dbCurrency},
             {"Buchungstext", dbText, 50, true},
         },
         {}},
    };
    // In the index lists above, each index named PrimaryKey has both flags true. Lohnjournal is
    // keyed by PersonalNr, Abrechnungsjahr and Abrechnungsmonat, which gives one pay run per
    // employee and month. Its second index, named LfdNr, is on the field that
    // Lohnzeilen.JournalLfdNr refers to through LohnjournalLohnzeilen. KKBeitragssätze is keyed by
    // LfdNr alone, with a KKNr index on Nr and LfdNr. Banken has a second index on BLZ, and
    // Buchungsliste has no index at all.
    return t;
}

// The template's relations. Personal.Nr cascades on update to every table keyed by PersonalNr
// except Fehlzeiten and DurchschnittsSollwerte, which the renumbering moves itself (and whose
// general rows -1 name no employee). Rows owned only by the employee go with the employee; pay
// runs and payroll accounts must be kept by law, so an employee who has them cannot be deleted.
// Wage lines go with their pay run, and rates and refunds follow their fund.
const std::vector<Relation>& VorlageRelationen()
{
    // Each entry gives the relation's name (the two table names joined), the table referred to,
    // the referring table (fremdTabelle), the field referred to, the referring field, and the
    // attribute. Lohnzeilen hangs on Lohnjournal.LfdNr rather than on Lohnjournal's three-field
    // key. The two fund tables name their fund differently: KKBeitragssätze uses Nr and
    // KKErstattungen uses KKNr.
    static const std::vector<Relation> r = {
        {"PersonalFestbezug", "Personal", "Festbezug", "Nr", "PersonalNr", dbRelationKaskade},
        {"PersonalFestabzug", "Personal", "Festabzug", "Nr", "PersonalNr", dbRelationKaskade},
        {"PersonalJahreswerte", "Personal", "Jahreswerte", "Nr", "PersonalNr", dbRelationKaskade},
        {"PersonalLohnjournal", "Personal", "Lohnjournal", "Nr", "PersonalNr", dbRelationUpdateCascade},
        {"PersonalLohnkonto", "Personal", "Lohnkonto", "Nr", "PersonalNr", dbRelationUpdateCascade},
        {"LohnjournalLohnzeilen", "Lohnjournal", "Lohnzeilen", "LfdNr", "JournalLfdNr", dbRelationKaskade},
        {"KrankenkassenKKBeitragssätze", "Krankenkassen", "KKBeitragssätze", "Nr", "Nr", dbRelationKaskade},
        {"KrankenkassenKKErstattungen", "Krankenkassen", "KKErstattungen", "Nr", "KKNr", dbRelationKaskade},
    };
    // There are eight relations. The tables made later are not among them; PersonalRelation gives
    // one for each of those.
    return r;
}

// Lists the tables that the template lacks and that the T steps of UpgradePaesse create. The
// layout is the same as in VorlageTabellen, and ErzeugteTabelle searches this list by name.
const std::vector<Tabelle>& ErzeugteTabellen()
{
    // Each of the five tables has a PersonalNr field, which the matching relation from
    // PersonalRelation ties to Personal.Nr. The PrimaryKey differs: LStBescheinigung and ELStAM
    // are keyed by LfdNr alone, and Stunden and Unfallversicherung by PersonalNr and LfdNr.
    // SVMeldeportal is keyed by PersonalNr, Jahr and Monat, so it keeps one row per employee and
    // month even though it also has an LfdNr field.
    static const std::vector<Tabelle> t = {
        {"LStBescheinigung",
         {
             {"PersonalNr", dbLong},
             {"LfdNr", dbLong, 0, false, nullptr, true},
             {"Von", dbDate},
             {"Bis", dbDate},
             {"TransferTicket", dbText, 50, true},
             {"NutzdatenTicket", dbText, 50, true},
             {"Bundesland", dbText, 2, true},
             {"VersandDatum", dbDate},
             {"Status", dbInteger},
             {"XMLMeldung1", dbMemo, 0, true},
             {"XMLMeldung2", dbMemo, 0, true},
             {"PublicKey", dbMemo, 0, true},
             {"PrivateKey", dbMemo, 0, true},
             {"StornoTransferTicket", dbText, 50, true},
             {"StornoVersandDatum", dbDate},
         },
         {
             {"PrimaryKey", {"LfdNr"}, true, true}
         }},
        {"ELStAM",
         {
             {"LfdNr", dbLong, 0, false, nullptr, true},
             {"PersonalNr", dbLong},
             {"Identifikationsnummer", dbText, 11, true},
             {"Status", dbInteger},
             {"Geburtsdatum", dbDate},
             {"Eintrittsdatum", dbDate},
             {"Austrittsdatum", dbDate},
             {"ReferenzdatumAG", dbDate},
             {"Eingangsdatum", dbDate},
             {"gueltigAb", dbDate},
             {"Steuerklasse", dbInteger},
             {"Anzahl Kinderfreibeträge", dbSingle},
             {"KonfessionskürzelAN", dbInteger},
             {"KonfessionskürzelEhegatte", dbInteger},
             {"Faktor", dbDouble},
             {"Freibetrag jährlich", dbCurrency},
             {"Freibetrag monatlich", dbCurrency},
             {"Freibetrag wöchentlich", dbCurrency},
             {"Freibetrag täglich", dbCurrency},
             {"Hinzurechnung jährlich", dbCurrency},
             {"Hinzurechnung monatlich", dbCurrency},
             {"Hinzurechnung wöchentlich", dbCurrency},
             {"Hinzurechnung täglich", dbCurrency},
             {"istHauptarbeitgeber", dbBoolean},
             {"gewuenschterFreibetrag", dbCurrency},
             {"TTMeldung", dbText, 255, true},
             {"TTBestätigung", dbText, 255, true},
             {"NDTicket", dbText, 50, true},
             {"Verfahrenshinweis", dbText, 255, true},
         },
         {
             {"PrimaryKey", {"LfdNr"}, true, true},
             // The pay run asks for each employee's newest valid row: without this index that is a
             // scan of every employee's rows per employee and a sort.
             {"PersonalNr", {"PersonalNr", "gueltigAb"}}
         }},
        {"Stunden",
         {
             {"PersonalNr", dbLong},
             {"LfdNr", dbLong, 0, false, nullptr, true},
             {"Datum", dbDate},
             {"Normalstunden", dbSingle},
             {"Überstunden", dbSingle},
             {"Bemerkung", dbText, 255, true},
         },
         {
             {"PrimaryKey", {"PersonalNr", "LfdNr"}, true, true}
         }},
        {"Unfallversicherung",
         {
             {"PersonalNr", dbLong},
             {"LfdNr", dbLong, 0, false, nullptr, true},
             {"Jahr", dbInteger},
             {"Gefahrtarifstelle", dbText, 30, true},
             {"Arbeitsentgelt", dbSingle},
             {"Arbeitsstunden", dbSingle},
             {"BetriebsNrUnfallversicherungsträger", dbText, 30, true},
         },
         {
             {"PrimaryKey", {"PersonalNr", "LfdNr"}, true, true}
         }},
        {"SVMeldeportal",
         {
             {"LfdNr", dbLong, 0, false, nullptr, true},
             {"PersonalNr", dbLong},
             {"Jahr", dbInteger},
             {"Monat", dbInteger},
             {"Steuertage", dbInteger},
             {"SVTage", dbInteger},
             {"SVBruttoLfdUngekuerzt", dbCurrency},
             {"SVBruttoKVLfd", dbCurrency},
             {"SVBruttoPVLfd", dbCurrency},
             {"SVBruttoRVLfd", dbCurrency},
             {"SVBruttoAVLfd", dbCurrency},
             {"SVBruttoEZUngekuerzt", dbCurrency},
             {"SVBruttoKVEZ", dbCurrency},
             {"SVBruttoPVEZ", dbCurrency},
             {"SVBruttoRVEZ", dbCurrency},
             {"SVBruttoAVEZ", dbCurrency},
             {"StBruttoLfd", dbCurrency},
             {"StBruttoEZ", dbCurrency},
             {"StBruttoPauschal37b", dbCurrency},
             {"StBruttoPauschal40Abs2", dbCurrency},
             {"StBruttoPauschal40a", dbCurrency},
             {"StBruttoPauschal40b", dbCurrency},
             {"AbzLfdKVAN", dbCurrency},
             {"AbzLfdPVAN", dbCurrency},
             {"AbzLfdRVAN", dbCurrency},
             {"AbzLfdAVAN", dbCurrency},
             {"AbzLfdLSt", dbCurrency},
             {"AbzLfdSoli", dbCurrency},
             {"AbzLfdKiSt", dbCurrency},
             {"AbzEZKVAN", dbCurrency},
             {"AbzEZPVAN", dbCurrency},
             {"AbzEZRVAN", dbCurrency},
             {"AbzEZAVAN", dbCurrency},
             {"AbzEZLSt", dbCurrency},
             {"AbzEZSoli", dbCurrency},
             {"AbzEZKiSt", dbCurrency},
             {"GesamtBrutto", dbCurrency},
             {"Nettoentgelt", dbCurrency},
             {"ANBeitragFreiwKV", dbCurrency},
             {"ANBeitragFreiwPV", dbCurrency},
         },
         {
             {"PrimaryKey", {"PersonalNr", "Jahr", "Monat"}, true, true}
         }},
    };
    // The caller gets a reference to the static, not a copy, so pointers into it stay valid.
    return t;
}

// Does a case-insensitive linear search by table name over ErzeugteTabellen, and the pointer goes
// into that static list. A template table name such as "Personal" is not in that list and gives
// nullptr.
const Tabelle* ErzeugteTabelle(const QString& name)
{
    // The first match wins, but the five names here differ by more than case, so at most one can
    // match.
    for (const Tabelle& t : ErzeugteTabellen())
        if (QString::compare(t.Name(), name, Qt::CaseInsensitive) == 0)
            return &t;
    // nullptr is also the answer for an empty name.
    return nullptr;
}

// Returns the relation that ties a created table's PersonalNr to Personal.Nr, chosen by the
// referring table's name without regard to case. For example, "stunden" gives PersonalStunden, and
// any other name, template tables included, gives nullptr. All five use dbRelationKaskade, like
// Festbezug, Festabzug and Jahreswerte in the template, not the dbRelationUpdateCascade of
// Lohnjournal and Lohnkonto.
const Relation* PersonalRelation(const QString& tabelle)
{
    // This list is its own static, apart from VorlageRelationen, so the returned pointer outlives
    // the call.
    static const std::vector<Relation> r = {
        {"PersonalLStBescheinigung", "Personal", "LStBescheinigung", "Nr", "PersonalNr", dbRelationKaskade},
        {"PersonalELStAM", "Personal", "ELStAM", "Nr", "PersonalNr", dbRelationKaskade},
        {"PersonalStunden", "Personal", "Stunden", "Nr", "PersonalNr", dbRelationKaskade},
        {"PersonalUnfallversicherung", "Personal", "Unfallversicherung", "Nr", "PersonalNr", dbRelationKaskade},
        {"PersonalSVMeldeportal", "Personal", "SVMeldeportal", "Nr", "PersonalNr", dbRelationKaskade},
    };
    // fremdTabelle is a UTF-8 char string, converted on each comparison, so a name with umlauts
    // compares correctly.
    for (const Relation& x : r)
        if (QString::compare(QString::fromUtf8(x.fremdTabelle), tabelle, Qt::CaseInsensitive) == 0)
            return &x;
    // A table with no entry here gets no relation to Personal from this lookup.
    return nullptr;
}

// The vector's order is the only order among the passes. A table can come back in a later pass:
// Lohnkonto has three passes and Lohnjournal two, so steps for one table are spread across the
// list. Each pass names its table and its steps. Only the last pass, SVMeldeportal, carries a
// third value, true.
const std::vector<Pass>& UpgradePaesse()
{
    // Within a pass, steps follow the order listed. In the Mandanten pass, Währung is added and
    // every existing row is set to 'DM', and Bemerkung becomes Memo after its copy to
    // BemerkungTmp. The LStBescheinigung pass first creates its table with T, then converts its
    // three ticket fields, each through a Tmp copy. The Einstellungen pass asks for Memowert,
    // which the template already has as memowert.
    static const std::vector<Pass> p = {
        {"KKErstattungen", {L("Umlage1", {"Umlage2"})}},
        {"Mandanten",
         {
             F({"Finanzamt-Nr", dbText, 4, true}),
             F({"Währung", dbText, 5}, false, "UPDATE Mandanten SET Währung = 'DM'"),
             F({"EuroDatum", dbDate}),
             F({"FiBuKosten Auszahlung", dbSingle}),
             F({"FiBuKosten AGAnteil SV", dbSingle}),
             F({"FiBuKosten Gesamt SV", dbSingle}),
             F({"FiBuKosten Steuern Gesamt", dbSingle}),
             F({"FiBuKosten Steuern Pauschal AG", dbSingle}),
             F({"FiBuKosten Steuern Pauschal AN-Abzug", dbSingle}),
             F({"FiBuKosten UmlagenSoll", dbSingle}),
             F({"FiBuKosten Lohnart Bezug", dbSingle}),
             F({"FiBuKosten Lohnart Abzug", dbSingle}),
             F({"FiBuKosten UmlagenHaben", dbSingle}),
             U({"Bemerkung", dbMemo, 0, true}, true, "UPDATE Mandanten SET BemerkungTmp = Bemerkung"),
             F({"BetriebsNrUnfallversicherungsträger", dbText, 30, true}),
             F({"MitgliedsNrUnfallversicherungsträger", dbText, 30, true}),
             F({"InsolvenzgeldUmlageBefreiung", dbBoolean}),
             F({"BankIBAN", dbText, 34, true}, true),
             F({"ZQSEPADatenbank", dbText, 255, true}, true),
             F({"FiBuText MinijobPauschalsteuer", dbText, 50, true}),
             F({"FiBuKonto MinijobPauschalsteuerSoll", dbText, 10, true}),
             F({"FiBuKonto MinijobPauschalsteuerHaben", dbText, 10, true}),
             F({"FiBuKosten MinijobPauschalsteuerSoll", dbSingle}),
             F({"FiBuKosten MinijobPauschalsteuerHaben", dbSingle}),
         }},
        {"Personal",
         {
             F({"UmlagenKKNr", dbLong, 0}),
             F({"Personengruppe", dbText, 3}),
             A("Bemerkung"),
             F({"Geringfügig Versteuerung", dbInteger, 0, false, "0"}),
             F({"Geringfügig KV-Beitrag", dbInteger, 0, false, "0"}),
             F({"Geringfügig RV-Beitrag", dbInteger, 0, false, "0"}),
             F({"Geringfügig AV-Beitrag", dbInteger, 0, false, "0"}),
             F({"Freistellung vom", dbDate, 0}),
             F({"Freistellung durch", dbText, 40, true}),
             F({"Freistellung Steuer-Nr", dbText, 40, true}),
             F({"Geringfügig Zusatzeinkommen", dbCurrency, 0}),
             F({"Hinzurechnung jährlich", dbCurrency, 0}),
             F({"Hinzurechnung monatlich", dbCurrency, 0}),
             F({"Hinzurechnung wöchentlich", dbCurrency, 0}),
             F({"Hinzurechnung täglich", dbCurrency, 0}),
             F({"Minijob anwenden", dbBoolean, 0}),
             F({"Minijob PauschalKV", dbInteger, 0, false, "0"}),
             F({"Minijob PauschalRV", dbInteger, 0, false, "0"}),
             F({"Minijob PauschalLSt", dbInteger, 0, false, "0"}),
             F({"Minijob U1", dbBoolean, 0}),
             F({"Minijob U2", dbBoolean, 0}),
             F({"Niedriglohn anwenden", dbBoolean, 0}),
             F({"Niedriglohn VerzichtRVReduzierung", dbBoolean, 0}),
             F({"Niedriglohn Hinzurechnung", dbCurrency, 0}),
             F({"Niedriglohn NurbeiAVanwenden", dbBoolean, 0}),
             F({"Sonderfall AVkeinAGAnteil", dbBoolean, 0}),
             F({"KeinPVKinderzuschlag", dbBoolean, 0}),
             F({"StatuskennzeichenSVMeldung", dbInteger, 0, false, "0"}),
             F({"Amtlicher Gemeindeschlüssel", dbText, 10, true}),
             F({"AGS Wohnsitzbundesland", dbText, 10, true}),
             F({"KonfessionskürzelAN", dbInteger, 0}),
             F({"KonfessionskürzelEhegatte", dbInteger, 0}),
             F({"Besondere Lohnsteuerbescheinigung", dbBoolean, 0}),
             F({"Identifikationsnummer", dbText, 11, true}),
             F({"Faktor", dbDouble, 0}),
             F({"Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV", dbCurrency, 0}),
             F({"TätigkeitsschlüsselNeu", dbText, 9, true}),
             F({"BestandsschutzGleitzone", dbBoolean, 0}),
             F({"ELStAMSperre", dbBoolean, 0}),
             F({"BankIBAN", dbText, 34}, true),
             F({"IBANKonvertierHinweis", dbText, 250}, true),
             F({"IBANKonvertierNr", dbInteger, 0}),
             F({"KVZusatzBetragFreiwilligAN", dbCurrency, 0}),
             F({"Saisonarbeitnehmer", dbBoolean, 0}),
             F({"Normallohn Hinzurechnung", dbCurrency, 0}),
             F({"EnergiePreisPauschale2022", dbBoolean, 0}),
             F({"BestandsschutzGleitzone2022", dbBoolean, 0}),
             F({"PVKinderGeburtsdaten", dbText, 250}, true),
         }},
        {"Banken", {F({"BankBIC", dbText, 11, true}, true)}},
        {"Festabzug",
         {
             F({"BankIBAN", dbText, 34, true}, true),
             F({"IBANKonvertierHinweis", dbText, 250, true}, true),
             F({"IBANKonvertierNr", dbInteger}),
         }},
        {"Krankenkassen",
         {
             A("Bemerkung"),
             F({"BankIBAN", dbText, 34, true}, true),
         }},
        {"Lohnjournal",
         {
             F({"Pauschal KV", dbCurrency, 0}),
             F({"Pauschal RV", dbCurrency, 0}),
             F({"Pauschal Geringfügig", dbCurrency, 0}),
             F({"PauschalSchlüssel", dbText, 4, true}),
             F({"Pauschal RV-Aufstockung", dbCurrency, 0}),
             L("AbrgNurUmlagen", {}),
             F({"Hinzurechnung jährlich", dbCurrency, 0}),
             F({"Hinzurechnung monatlich", dbCurrency, 0}),
             F({"Hinzurechnung wöchentlich", dbCurrency, 0}),
             F({"Hinzurechnung täglich", dbCurrency, 0}),
             F({"Minijob Pauschalschlüssel", dbText, 3, true}),
             F({"Minijob GesamtBrutto", dbCurrency, 0}),
             F({"Minijob KV", dbCurrency, 0}),
             F({"Minijob RV", dbCurrency, 0}),
             F({"Minijob RVAufstockung", dbCurrency, 0}),
             F({"Minijob PauschSteuer", dbCurrency, 0}),
             F({"Minijob U1Betrag", dbCurrency, 0}),
             F({"Minijob U2Betrag", dbCurrency, 0}),
             F({"Niedriglohn anwenden", dbBoolean, 0}),
             F({"Niedriglohn VerzichtRVReduzierung", dbBoolean, 0}),
             F({"Niedriglohn Hinzurechnung", dbCurrency, 0}),
             F({"Niedriglohn Fiktiver Verdienst", dbCurrency, 0}),
             F({"Niedriglohn ohne Gleitzoneneinfluss", dbCurrency, 0}),
             F({"Niedriglohn NurbeiAVanwenden", dbBoolean, 0}),
             F({"Sonderfall AVkeinAGAnteil", dbBoolean, 0}),
             F({"KonfessionskürzelAN", dbInteger, 0}),
             F({"KonfessionskürzelEhegatte", dbInteger, 0}),
             F({"Insolvenzgeldumlage", dbCurrency, 0}),
             F({"Pauschale LSt aus Sachzuwendung", dbCurrency, 0}),
             F({"KuGFiktivEntgelt", dbCurrency, 0}),
             F({"KuGFiktivKV", dbCurrency, 0}),
             F({"KuGFiktivRV", dbCurrency, 0}),
             F({"KuGFiktivPV", dbCurrency, 0}),
             F({"Faktor", dbDouble, 0}),
             F({"Nachgewiesene AN-Zahlungen Privat-KV oder Pflicht-PV", dbCurrency, 0}),
             F({"Freiwillige KV AN Anteil", dbCurrency, 0}),
             F({"Freiwillige PV AN Anteil", dbCurrency, 0}),
             F({"SteuerfreiAGZuschussFreiwilligGesetzlichKV", dbCurrency, 0}),
             F({"SteuerfreiAGZuschussPrivatKV", dbCurrency, 0}),
             F({"SteuerfreiAGZuschussPV", dbCurrency, 0}),
             F({"Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV", dbCurrency, 0}),
             F({"EFZGFeiertagKurzarbeit", dbCurrency, 0}),
             F({"ZuschussMutterschaftsgeld", dbCurrency, 0}),
             F({"KrankengeldinHöheKuG", dbCurrency, 0}),
             F({"Normallohn Hinzurechnung", dbCurrency, 0}),
             F({"PVKinderunter25", dbInteger, 0}),
             F({"KVZusatzProzentAN", dbDouble, 0}),
             F({"KVZusatzBetragAN", dbCurrency, 0}),
             F({"KVZusatzBetragFreiwilligAN", dbCurrency, 0}),
             F({"KVZusatzBetragAG", dbCurrency, 0}),
         }},
        {"Lohnkonto",
         {
             F({"Pauschal KV", dbCurrency}),
             F({"Pauschal RV", dbCurrency}),
             F({"Pauschal Geringfügig", dbCurrency}),
             F({"Pauschal RV-Aufstockung", dbCurrency}),
             F({"Minijob GesamtBrutto", dbCurrency}),
             F({"Minijob KV", dbCurrency}),
             F({"Minijob RV", dbCurrency}),
             F({"Minijob RVAufstockung", dbCurrency}),
             F({"Minijob PauschSteuer", dbCurrency}),
             F({"Minijob U1Betrag", dbCurrency}),
             F({"Minijob U2Betrag", dbCurrency}),
             F({"Niedriglohn Fiktiver Verdienst", dbCurrency}),
             F({"Niedriglohn ohne Gleitzoneneinfluss", dbCurrency}),
             F({"Insolvenzgeldumlage", dbCurrency}),
             F({"KuGFiktivEntgelt", dbCurrency}),
             F({"KuGFiktivKV", dbCurrency}),
             F({"KuGFiktivRV", dbCurrency}),
             F({"KuGFiktivPV", dbCurrency}),
             F({"Pauschale LSt aus Sachzuwendung", dbCurrency}),
             F({"Freiwillige KV AN Anteil", dbCurrency}),
             F({"Freiwillige PV AN Anteil", dbCurrency}),
             F({"SteuerfreiAGZuschussFreiwilligGesetzlichKV", dbCurrency}),
             F({"SteuerfreiAGZuschussPrivatKV", dbCurrency}),
             F({"SteuerfreiAGZuschussPV", dbCurrency}),
             F({"Berücksichtigte AN-Zahlungen Privat-KV oder Pflicht-PV", dbCurrency}),
             F({"EFZGFeiertagKurzarbeit", dbCurrency}),
             F({"ZuschussMutterschaftsgeld", dbCurrency}),
             F({"KrankengeldinHöheKuG", dbCurrency}),
         }},
        {"Einstellungen",
         {
             F({"Memowert", dbMemo, 0, true}),
             A("Wert"),
         }},
        {"Lohnart",
         {
             F({"FiBu-Kostenstelle", dbSingle}),
             U({"Bemerkung", dbMemo, 0, true}, true, "UPDATE Lohnart SET BemerkungTmp = Bemerkung"),
         }},
        {"Lohnkonto",
         {[] {
             // MusterLoeschen is the one kind no helper builds, so this immediately invoked lambda
             // fills in the step where it stands. It is the only step in the list that sets
             // muster.
             Schritt s{SchrittArt::MusterLoeschen};
             // The template's Lohnkonto has no field named LSt Kumuliert, so on a client made from
             // the template this name matches nothing.
             s.feld = "LSt Kumuliert";
             s.muster = "kumuliert";
             return s;
         }()}},
        {"Jahreswerte",
         {
             L("LStKarte VonDatum", {"LStKarte BisDatum", "LStKarte letzter Kindergeldmonat", "KK Bruttotext"}),
             F({"Kennbuchstabe S LStBescheinigung", dbBoolean}),
             F({"Kennbuchstabe F LStBescheinigung", dbBoolean}),
             F({"Kennbuchstabe V LStBescheinigung", dbBoolean}),
             F({"Unfallversicherungsangaben", dbMemo, 0, true}),
             F({"Kennbuchstabe M LStBescheinigung", dbBoolean}),
             F({"Kennbuchstabe FR LStBescheinigung", dbText, 3, true}),
         }},
        {"LStBescheinigung",
         {
             T("LStBescheinigung"),
             U({"TransferTicket", dbText, 50, true}, false, "UPDATE LStBescheinigung SET TransferTicketTmp = TransferTicket"),
             U({"NutzdatenTicket", dbText, 50, true}, false, "UPDATE LStBescheinigung SET NutzdatenTicketTmp = NutzdatenTicket"),
             U({"StornoTransferTicket", dbText, 50, true}, false,
               "UPDATE LStBescheinigung SET StornoTransferTicketTmp = StornoTransferTicket"),
         }},
        {"ELStAM", {T("ELStAM")}},
        {"Stunden", {T("Stunden")}},
        {"Unfallversicherung", {T("Unfallversicherung")}},
        {"Buchungsliste", {F({"Kostenstelle", dbSingle})}},
        {"KKBeitragssätze", {F({"KVZusatzProzentAN", dbDouble})}},
        {"Lohnjournal",
         {
             F({"KVZusatzProzentAN", dbDouble}),
             F({"KVZusatzBetragAN", dbCurrency}),
             F({"KVZusatzBetragFreiwilligAN", dbCurrency}),
             F({"KVZusatzBetragAG", dbCurrency}),
         }},
        {"Lohnkonto",
         {
             F({"KVZusatzBetragAN", dbCurrency}),
             F({"KVZusatzBetragFreiwilligAN", dbCurrency}),
             F({"KVZusatzBetragAG", dbCurrency}),
         }},
        {"SVMeldeportal", {T("SVMeldeportal")}, true},
    };
    // The reference points at the static, so the passes are built once, however often this
    // function is called.
    return p;
}

} // namespace data::schema

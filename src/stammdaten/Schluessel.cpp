/*
 * Supplies the code lists behind the employee window's combo boxes and the rules for writing a
 * chosen code into one digit of a key string, or reading it back. Fixed lists are built once in a
 * static map and handed out by reference. The church lists and the three Minijob lists are built
 * on each call from the year's constants, and the Minijob texts carry the current rates.
 * PersonalCombos describes each combo by index, and PersonalComboZeilen turns that index into its
 * rows. The Setzen functions pad a key to its length and replace one 1-based position with a
 * code's first digit; the Teilen functions read those positions back.
 */
#include "stammdaten/Schluessel.h"

#include "konstanten/JahresKonstanten.h"
#include "plattform/basis/Konvertierung.h"

#include <map>

namespace stammdaten {

namespace {

using Zeilen = std::vector<CodeZeile>;

// Builds one row from UTF-8 literals, so the umlauts in the texts survive. The third part stays
// empty except in the KV list, where it is the digit SVSchluesselSetzen writes into the notified
// key.
CodeZeile z(const char* code, const char* text, const char* ziffer = "")
{
    return {QString::fromUtf8(code), QString::fromUtf8(text), QString::fromUtf8(ziffer)};
}

// The twenty abbreviations with codes 0 to 19 live in one static list, so the employee's list and
// the spouse's list are built from the same rows.
const Zeilen& konfessionskuerzel()
{
    static const Zeilen l = {z("0", "--"), z("1", "ev"), z("2", "lt"), z("3", "rf"), z("4", "fr"), z("5", "ak"), z("6", "is"),
                             z("7", "fb"), z("8", "ib"), z("9", "iw"), z("10", "fg"), z("11", "fm"), z("12", "fs"), z("13", "fa"),
                             z("14", "il"), z("15", "jd"), z("16", "rk"), z("17", "na"), z("18", "jh"), z("19", "ih")};
    return l;
}

// All fixed lists are built once, on the first call, by the lambda and then kept as a const
// static. FesteCodeliste hands out references into this map, which stays unchanged after
// construction.
const std::map<CodeListe, Zeilen>& listen()
{
    static const std::map<CodeListe, Zeilen> l = [] {
        std::map<CodeListe, Zeilen> m;
        m[CodeListe::Zahlungsart] = {z("0", "Überweisung"), z("1", "Scheck"), z("2", "Bar"), z("3", "DTA über ZQ-DTA/ZQ-SEPA")};
        // Codes 5 and 6 have no row in this list.
        m[CodeListe::StellungImBeruf] = {z("-1", "<Fehlt>"),
                                         z("0", "Auszubildender"),
                                         z("1", "Arbeiter"),
                                         z("2", "Facharbeiter"),
                                         z("3", "Meister / Polier"),
                                         z("4", "Angestellter"),
                                         z("7", "Heimarbeiter"),
                                         z("8", "Teilzeitbeschäftigter < 18 Std."),
                                         z("9", "Teilzeitbeschäftigter > 18 Std.")};
        m[CodeListe::Ausbildung] = {z("-1", "<Fehlt>"),
                                    z("1", "Ohne Berufsausbildung"),
                                    z("2", "Mit Berufsausbildung"),
                                    z("3", "Abitur ohne Berufsausbildung"),
                                    z("4", "Abitur mit Berufsausbildung"),
                                    z("5", "Fachabschluß"),
                                    z("6", "Hochschul- / Uniabschluß"),
                                    z("7", "Angabe nicht bekannt")};
        m[CodeListe::Pflegeversicherung] = {z("0", "Ja"), z("1", "Nein"), z("2", "Freiwillig versichert nur Zuschuß"),
                                            z("3", "Freiwillig versichert mit Abzug"), z("4", "Privat")};
        // The third value of each row is the digit the notified SV key carries. Several codes
        // share 0, and code 5 maps to 9.
        m[CodeListe::KV] = {z("0", "Kein Beitrag", "0"),
                            z("1", "G - Allgemeiner Beitrag", "1"),
                            z("2", "H - Erhöhter Beitrag", "2"),
                            z("3", "F - Ermäßigter Beitrag", "3"),
                            z("4", "Freiwillig versichert nur Zuschuß", "0"),
                            z("5", "Freiwillig versichert mit Abzug", "9"),
                            z("6", "Privat versichert", "0"),
                            z("7", "Pauschalbeitrag (Geringfügig)", "6")};
        m[CodeListe::RV] = {z("0", "Kein Beitrag"),
                            z("1", "K - Voller Beitrag Arbeiter"),
                            z("2", "L - Voller Beitrag Angestellte"),
                            z("3", "1/2 K - Halber Beitrag Arbeiter"),
                            z("4", "1/2 L - Halber Beitrag Angestellte"),
                            z("5", "Pauschalbeitrag (Arbeiter)"),
                            z("6", "Pauschalbeitrag (Angestellte)")};
        m[CodeListe::AV] = {z("0", "Kein Beitrag"), z("1", "M - Normaler Beitrag"), z("2", "1/2 M - Halber Beitrag (AG-Anteil)")};
        m[CodeListe::Personengruppe] = {
            z("101", "SV-Pflichtig Beschäftigte"),
            z("102", "Auszubildende"),
            z("103", "Altersteilzeitarbeit"),
            z("104", "Hausgewerbetreibende"),
            z("105", "Praktikanten"),
            z("106", "Werkstudenten"),
            z("107", "Jugendhilfe/Behindertenwerkstatt"),
            z("108", "Bezieher Vorruhestandsgeld"),
            z("109", "Geringfügig Beschäftigte"),
            z("110", "Kurzfristig Beschäftigte"),
            z("111", "Reha - Maßnahmen"),
            z("112", "Familienangehörige Landwirtschaft"),
            z("113", "Nebenerwerbslandwirte"),
            z("114", "Nebenerwerbslandwirte saisonal"),
            z("116", "Ausgleichsgeldempfänger"),
            z("118", "Unständig Beschäftigte"),
            z("119", "Versicherungsfreie Altersvollrentner"),
            z("120", "Versicherungspflichtige Altersvollrentner und Versorgungsbezieher wegen Alters"),
            z("123", "Bundesfreiwilligendienst"),
            z("150", "In der Seefahrt beschäftigte versicherungspflichtige Altersvollrentner und Versorgungsbezieher wegen Alters"),
            z("190", "Nur pflichtversichert in gesetzlicher Unfallversicherung")};
        m[CodeListe::Versteuerungsart] = {z("0", "Nach Lohnsteuerkarte"), z("1", "Pauschal geringfügig Beschäftigte"),
                                          z("2", "Pauschal kurzfristig Beschäftigte"), z("3", "Pauschal Land - u. Forstwirtschaft")};
        m[CodeListe::Kammerbeitraege] = {z("0", "Nein"), z("1", "Saarland"), z("2", "Bremen als Angestellter"),
                                         z("3", "Bremen als Arbeiter")};
        m[CodeListe::PauschaleKiSt] = {z("0", "Keine Kirchensteuer"), z("1", "Pauschale Kirchensteuer"),
                                       z("2", "Normale Kirchensteuer"), z("3", "Pauschal (Land - u.Forstwirtschaft)")};
        m[CodeListe::GeringfuegigVersteuerung] = {z("0", "Keine Steuer"), z("1", "Steuerfrei (Freistellungsbescheinigung)"),
                                                  z("2", "Nach Lohnsteuerkarte"), z("3", "Pauschalbesteuerung")};
        m[CodeListe::GeringfuegigKV] = {z("0", "Kein Beitrag"), z("1", "Pauschalbeitrag"), z("2", "Normalbeitrag")};
        m[CodeListe::GeringfuegigRV] = {z("0", "Kein Beitrag"),
                                        z("1", "Pauschal (Arbeiter)"),
                                        z("2", "Pauschal (Angestellte)"),
                                        z("3", "Pauschal mit Aufstockung (Arbeiter)"),
                                        z("4", "Pauschal mit Aufstockung (Angestellte)"),
                                        z("5", "Normalbeitrag")};
        m[CodeListe::GeringfuegigAV] = {z("0", "Kein Beitrag"), z("1", "Normalbeitrag")};
        m[CodeListe::Konfessionskuerzel] = konfessionskuerzel();
        // The spouse list starts with code -1 and an empty text, placed ahead of the same twenty
        // rows, so a blank entry can be chosen. The employee's own list has no such row.
        Zeilen ehegatte = {z("-1", "")};
        ehegatte.insert(ehegatte.end(), konfessionskuerzel().begin(), konfessionskuerzel().end());
        m[CodeListe::KonfessionskuerzelEhegatte] = ehegatte;
        m[CodeListe::Schulausbildung] = {z("-1", "<Fehlt>"),        z("1", "Ohne Schulabschluss"), z("2", "Haupt-/Volksschulabschluss"),
                                         z("3", "Mittlere Reife"),  z("4", "Abitur / Fachabitur"), z("9", "Abschluss unbekannt")};
        m[CodeListe::Berufsausbildung] = {z("-1", "<Fehlt>"),
                                          z("1", "Ohne Berufsausbildung"),
                                          z("2", "Mit Berufsausbildung"),
                                          z("3", "Meister / Techniker"),
                                          z("4", "Bachelor"),
                                          z("5", "Diplom / Magister / Master / Staatsexamen"),
                                          z("6", "Promotion"),
                                          z("9", "Abschluss unbekannt")};
        m[CodeListe::Zeitarbeit] = {z("-1", "<Fehlt>"), z("1", "Nein"), z("2", "Ja")};
        m[CodeListe::Vertragsform] = {z("-1", "<Fehlt>"), z("1", "Vollzeit unbefristet"), z("2", "Teilzeit unbefristet"),
                                      z("3", "Vollzeit befristet"), z("4", "Teilzeit befristet")};
        // Here the codes are letters rather than digits, and "Nein" has the empty code.
        m[CodeListe::KennbuchstabeFR] = {z("", "Nein"), z("FR1", "Baden-Württemberg"), z("FR2", "Rheinland-Pfalz"),
                                         z("FR3", "Saarland")};
        return m;
    }();
    return l;
}

// A rate as the lists show it: as a Single in its shortest German form.
QString satz(konstanten::Satz s) { return basis::CStr(QVariant(static_cast<float>(s.alsDouble()))); }

// The key padded with blanks and cut to n characters.
QString gepolstert(const QString& s, int n) { return (s + QString(n, QLatin1Char(' '))).left(n); }

// The digit of a code: the first character of its text form.
QChar ersteZiffer(int code) { return QString::number(code).at(0); }

// Reads the decimal digit at a 1-based position. A position outside the text, or any character
// other than 0 to 9, gives nothing, so a blank placeholder reads as no value. Example: ziffer("12
// ", 2) is 2 and ziffer("12 ", 3) is empty.
std::optional<int> ziffer(const QString& s, int position)
{
    if (position < 1 || position > s.size())
        return std::nullopt;
    const QChar c = s.at(position - 1);
    // The explicit range test keeps out other Unicode digits, which digitValue would otherwise
    // accept.
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
    return c.digitValue();
}

} // namespace

// Returns the fixed rows for a list, or a static empty list for one with no entry. Either way the
// caller gets a reference that outlives the call.
const std::vector<CodeZeile>& FesteCodeliste(CodeListe liste)
{
    static const Zeilen leer;
    const auto it = listen().find(liste);
    return it == listen().end() ? leer : it->second;
}

// Numbers the year's church names by their position: the first name gets code "0", the second "1",
// and so on. The digit part stays empty.
std::vector<CodeZeile> KonfessionListe(const QStringList& konfessionen)
{
    Zeilen l;
    for (qsizetype i = 0; i < konfessionen.size(); ++i)
        l.push_back({QString::number(i), konfessionen.at(i), {}});
    return l;
}

// The Minijob tax rows are built on each call, so their texts show the given year's rates. Rows 3
// and 4 share the same three flat rates and differ only in the closing (AG) or (AN).
std::vector<CodeZeile> MinijobVersteuerungListe(const konstanten::JahresKonstanten& k)
{
    // The three flat rates are joined by '/', in the order the constants are named here, each in
    // satz's form.
    const QString pauschal = satz(k.PauschLStGeringfuegig) + QLatin1Char('/') + satz(k.PauschLStKurzfristig) + QLatin1Char('/') +
                             satz(k.PauschLStKurzfristigAusland);
    return {{QStringLiteral("0"), QStringLiteral("Keine Steuer"), {}},
            {QStringLiteral("1"), QStringLiteral("Pauschalsteuer Minijob ") + satz(k.MinijobParameter.MinijobPauschalLSt) + QLatin1Char('%'), {}},
            {QStringLiteral("2"), QStringLiteral("Nach Lohnsteuerkarte"), {}},
            {QStringLiteral("3"), QStringLiteral("Pauschalbesteuerung ") + pauschal + QStringLiteral("% (AG)"), {}},
            {QStringLiteral("4"), QStringLiteral("Pauschalbesteuerung ") + pauschal + QStringLiteral("% (AN)"), {}}};
}

// There are only two rows; the flat-rate row shows the year's Minijob KV rate followed by a
// percent sign.
std::vector<CodeZeile> MinijobKVListe(const konstanten::JahresKonstanten& k)
{
    return {{QStringLiteral("0"), QStringLiteral("Kein Beitrag"), {}},
            {QStringLiteral("1"), QStringLiteral("Pauschal ") + satz(k.MinijobParameter.MinijobSatzKV) + QLatin1Char('%'), {}}};
}

// Rows 1 and 2 show the Minijob RV rate, and rows 3 and 4 show the general RV rate. Unlike the
// fixed Geringfügig RV list, there is no row 5.
std::vector<CodeZeile> MinijobRVListe(const konstanten::JahresKonstanten& k)
{
    const QString mini = satz(k.MinijobParameter.MinijobSatzRV) + QLatin1Char('%');
    const QString voll = satz(k.SatzRV) + QLatin1Char('%');
    return {{QStringLiteral("0"), QStringLiteral("Kein Beitrag"), {}},
            {QStringLiteral("1"), QStringLiteral("Pauschal Arbeiter ") + mini, {}},
            {QStringLiteral("2"), QStringLiteral("Pauschal Angestellte ") + mini, {}},
            {QStringLiteral("3"), QStringLiteral("Pauschal Arbeiter mit Aufstockung ") + voll, {}},
            {QStringLiteral("4"), QStringLiteral("Pauschal Angestellte mit Aufstockung ") + voll, {}}};
}

// Describes each combo of the employee window: its index, its label (where & marks the shortcut
// letter), and either a field it binds directly or a key field with the 1-based position its code
// fills. The positions match the setters below: 1 to 2 in Tätigkeitsschlüssel B, 1 to 3 in the SV
// key, 6 to 9 in TätigkeitsschlüsselNeu.
const std::vector<PersonalCombo>& PersonalCombos()
{
    static const std::vector<PersonalCombo> c = {
        {0, QStringLiteral("&Zahlungsart"), QStringLiteral("Zahlungsart"), {}, 0},
        {1, QStringLiteral("Stellung im &Beruf"), {}, QStringLiteral("Tätigkeitsschlüssel B"), 1},
        {2, QStringLiteral("A&usbildung"), {}, QStringLiteral("Tätigkeitsschlüssel B"), 2},
        {3, QStringLiteral("&Pflegeversicherung"), QStringLiteral("Pflegeversicherung"), {}, 0},
        {4, QStringLiteral("&KV"), {}, QStringLiteral("SV-Interner Schlüssel"), 1},
        {5, QStringLiteral("&RV"), {}, QStringLiteral("SV-Interner Schlüssel"), 2},
        {6, QStringLiteral("&AV"), {}, QStringLiteral("SV-Interner Schlüssel"), 3},
        {7, QStringLiteral("P&G"), QStringLiteral("Personengruppe"), {}, 0},
        {8, QStringLiteral("&Versteuerungsart"), QStringLiteral("Versteuerungsart"), {}, 0},
        {9, QStringLiteral("Kammerbeiträge"), QStringLiteral("Kammerbeiträge"), {}, 0},
        {10, QStringLiteral("K&onfession"), QStringLiteral("Konfession"), {}, 0},
        {11, QStringLiteral("Konfession &Ehegatte"), QStringLiteral("Konfession Ehegatte"), {}, 0},
        {12, QStringLiteral("&Pauschale KiSt"), QStringLiteral("KiSt bei pauschalen Lohnarten"), {}, 0},
        {13, QStringLiteral("Krankenkasse &Normal"), QStringLiteral("Krankenkassen-Nr"), {}, 0},
        {14, QStringLiteral("Krankenkasse &Umlagen"), QStringLiteral("UmlagenKKNr"), {}, 0},
        {15, QStringLiteral("&Versteuerung"), QStringLiteral("Geringfügig Versteuerung"), {}, 0},
        {16, QStringLiteral("&KV-Beitrag"), QStringLiteral("Geringfügig KV-Beitrag"), {}, 0},
        {17, QStringLiteral("&RV-Beitrag"), QStringLiteral("Geringfügig RV-Beitrag"), {}, 0},
        {18, QStringLiteral("&AV-Beitrag"), QStringLiteral("Geringfügig AV-Beitrag"), {}, 0},
        {19, QStringLiteral("&Versteuerung"), QStringLiteral("Minijob PauschalLSt"), {}, 0},
        {20, QStringLiteral("&KV-Beitrag"), QStringLiteral("Minijob PauschalKV"), {}, 0},
        {21, QStringLiteral("&RV-Beitrag"), QStringLiteral("Minijob PauschalRV"), {}, 0},
        {22, QString(), QStringLiteral("KonfessionskürzelAN"), {}, 0},
        {23, QString(), QStringLiteral("KonfessionskürzelEhegatte"), {}, 0},
        {24, QStringLiteral("Schule"), {}, QStringLiteral("TätigkeitsschlüsselNeu"), 6},
        {25, QStringLiteral("Beruf"), {}, QStringLiteral("TätigkeitsschlüsselNeu"), 7},
        {26, QStringLiteral("Zeitarbeit"), {}, QStringLiteral("TätigkeitsschlüsselNeu"), 8},
        {27, QStringLiteral("Vertrag"), {}, QStringLiteral("TätigkeitsschlüsselNeu"), 9},
        // The label carries the payroll year; the window appends it.
        {28, QStringLiteral("Kennbuchstabe FR im Jahr: "), QStringLiteral("Jahreswerte.Kennbuchstabe FR LStBescheinigung"), {}, 0},
    };
    return c;
}

// Gives the rows for combo `index`. Fixed lists are looked up through the map first, then the
// lists that depend on the year's constants. An index with neither, such as 13 and 14 for the
// health-insurance funds, gives an empty list.
std::vector<CodeZeile> PersonalComboZeilen(int index, const konstanten::JahresKonstanten& k)
{
    static const std::map<int, CodeListe> fest = {
        {0, CodeListe::Zahlungsart},       {1, CodeListe::StellungImBeruf},         {2, CodeListe::Ausbildung},
        {3, CodeListe::Pflegeversicherung}, {4, CodeListe::KV},                     {5, CodeListe::RV},
        {6, CodeListe::AV},                {7, CodeListe::Personengruppe},          {8, CodeListe::Versteuerungsart},
        {9, CodeListe::Kammerbeitraege},   {12, CodeListe::PauschaleKiSt},          {15, CodeListe::GeringfuegigVersteuerung},
        {16, CodeListe::GeringfuegigKV},   {17, CodeListe::GeringfuegigRV},         {18, CodeListe::GeringfuegigAV},
        {22, CodeListe::Konfessionskuerzel}, {23, CodeListe::KonfessionskuerzelEhegatte}, {24, CodeListe::Schulausbildung},
        {25, CodeListe::Berufsausbildung}, {26, CodeListe::Zeitarbeit},             {27, CodeListe::Vertragsform},
        {28, CodeListe::KennbuchstabeFR},
    };
    // Example: index 4 finds CodeListe::KV and returns a copy of its eight rows.
    if (const auto it = fest.find(index); it != fest.end())
        return FesteCodeliste(it->second);
    switch (index) {
    // Both church combos share one list built from the year's names, not the fixed abbreviation
    // lists used by 22 and 23.
    case 10:
    case 11: return KonfessionListe(k.Konfessionen);
    case 19: return MinijobVersteuerungListe(k);
    case 20: return MinijobKVListe(k);
    case 21: return MinijobRVListe(k);
    default: return {};
    }
}

// Finds the combo by index and returns its label without the shortcut marker, e.g. "Stellung im
// &Beruf" becomes "Stellung im Beruf". An unknown index, or one with an empty label such as 22,
// gives an empty heading.
QString ComboSpaltenkopf(int index)
{
    for (const PersonalCombo& c : PersonalCombos())
        if (c.index == index)
            return QString(c.beschriftung).remove(QLatin1Char('&'));
    return {};
}

// Writes a code's first digit into position 1 or 2 of the two-character key. The key is padded or
// cut to two characters first, so even a refused position returns the normalised key. Example: ""
// with position 2 and code 4 becomes " 4".
QString TaetigkeitsschluesselBSetzen(const QString& schluessel, int position, int code)
{
    QString k = gepolstert(schluessel, 2);
    if (position < 1 || position > 2)
        return k;
    // A negative code, the -1 of the "<Fehlt>" rows, blanks the position instead of writing its
    // minus sign.
    k[position - 1] = code >= 0 ? ersteZiffer(code) : QLatin1Char(' ');
    return k;
}

// Writes a code into position 6 to 9 of the nine-character key. For example, an empty key with
// position 6 and code 3 becomes five blanks, "3" and three blanks.
QString TaetigkeitsschluesselNeuSetzen(const QString& schluessel, int position, int code)
{
    // Unlike the B key, a code of 0 or below (such as the -1 of "<Fehlt>") or a position outside 6
    // to 9 returns the key as given: not padded, with the old digit kept.
    if (code <= 0 || position < 6 || position > 9)
        return schluessel;
    QString k = gepolstert(schluessel, 9);
    k[position - 1] = ersteZiffer(code);
    return k;
}

// Sets one position of both the internal and the notified SV key from a KV, RV or AV code.
SVSchluessel SVSchluesselSetzen(const SVSchluessel& alt, int position, int code)
{
    // Negative codes and positions outside 1 to 3 return both keys untouched.
    if (position < 1 || position > 3 || code < 0)
        return alt;
    // Both keys are padded or cut to three characters before a digit is replaced, so positions 1
    // to 3 always exist.
    SVSchluessel neu{gepolstert(alt.intern, 3), gepolstert(alt.sv, 3)};
    neu.intern[position - 1] = ersteZiffer(code);
    if (position == 1) {
        // The notified key takes the digit the KV row gives for it (voluntary and private: 0 or 9).
        QChar z = ersteZiffer(code);
        // Looks the code up in the KV rows; a code with no row keeps its own first digit. Example:
        // code 5 gives internal digit 5 but notified digit 9, and code 4 gives 4 and 0.
        for (const CodeZeile& r : FesteCodeliste(CodeListe::KV))
            if (r.code == QString::number(code))
                z = r.ziffer.at(0);
        neu.sv[0] = z;
    } else {
        // RV and AV positions write the same digit into both keys.
        neu.sv[position - 1] = ersteZiffer(code);
    }
    return neu;
}

// Reads the three codes of the internal SV key. A blank or non-digit position reads as 0, so "12"
// gives 1, 2 and 0.
std::array<int, 3> SVSchluesselTeilen(const QString& intern)
{
    const QString k = gepolstert(intern, 3);
    std::array<int, 3> codes{};
    for (int p = 1; p <= 3; ++p)
        codes[static_cast<std::size_t>(p - 1)] = ziffer(k, p).value_or(0);
    return codes;
}

// Reads positions 1 and 2. Unlike SVSchluesselTeilen, a blank or missing position stays empty
// instead of becoming 0.
std::array<std::optional<int>, 2> TaetigkeitsschluesselBTeilen(const QString& schluessel)
{
    return {ziffer(schluessel, 1), ziffer(schluessel, 2)};
}

// Reads positions 6 to 9, the same positions TaetigkeitsschluesselNeuSetzen writes. Each is empty
// when blank, not a digit, or past the key's end.
std::array<std::optional<int>, 4> TaetigkeitsschluesselNeuTeilen(const QString& schluessel)
{
    return {ziffer(schluessel, 6), ziffer(schluessel, 7), ziffer(schluessel, 8), ziffer(schluessel, 9)};
}

} // namespace stammdaten

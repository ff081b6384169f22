#pragma once
// The code lists of the employee record and the keys composed from them: the activity key of the old
// scheme (`Tätigkeitsschlüssel B`, two characters), positions 6 to 9 of the new one
// (`TätigkeitsschlüsselNeu`, nine characters) and the two social-insurance contribution keys
// (`SV-Interner Schlüssel` keeps the three codes, `SV-Schlüssel` the notified digits).
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace konstanten {
struct JahresKonstanten;
}

namespace stammdaten {

// One row of a code list: the code (column "Kürzel"), the text, and for the KV list the digit that
// `SV-Schlüssel` takes.
struct CodeZeile {
    QString code;
    QString text;
    QString ziffer;
    bool operator==(const CodeZeile&) const = default;
};

// The lists with fixed rows.
enum class CodeListe {
    Zahlungsart,
    StellungImBeruf,
    Ausbildung,
    Pflegeversicherung,
    KV,
    RV,
    AV,
    Personengruppe,
    Versteuerungsart,
    Kammerbeitraege,
    PauschaleKiSt,
    GeringfuegigVersteuerung,
    GeringfuegigKV,
    GeringfuegigRV,
    GeringfuegigAV,
    Konfessionskuerzel,
    KonfessionskuerzelEhegatte,   // the same with a first row -1 and an empty text
    Schulausbildung,
    Berufsausbildung,
    Zeitarbeit,
    Vertragsform,
    KennbuchstabeFR,
};

const std::vector<CodeZeile>& FesteCodeliste(CodeListe liste);

// The lists built from the year constants of the open client: the denominations of its state and
// the Minijob rates written in their shortest German form ("13,6").
std::vector<CodeZeile> KonfessionListe(const QStringList& konfessionen);
std::vector<CodeZeile> MinijobVersteuerungListe(const konstanten::JahresKonstanten& k);
std::vector<CodeZeile> MinijobKVListe(const konstanten::JahresKonstanten& k);
std::vector<CodeZeile> MinijobRVListe(const konstanten::JahresKonstanten& k);

// The combos of the employee window by their number 0..28: label (with "&"), the field or key they
// store into, and their rows. The fund combos 13 and 14 have no rows of their own.
struct PersonalCombo {
    int index;
    QString beschriftung;
    QString feld;        // the field of Personal, "Jahreswerte.<field>", or empty for a key part
    QString schluessel;  // for a key part: the composed key's field
    int position = 0;    // for a key part: its position in that key (1-based)
};
const std::vector<PersonalCombo>& PersonalCombos();
// The rows of combo index with the year constants k; empty for 13 and 14 and unknown numbers.
std::vector<CodeZeile> PersonalComboZeilen(int index, const konstanten::JahresKonstanten& k);
// The heading of the text column: the label without "&".
QString ComboSpaltenkopf(int index);

// --- Composing (a row chosen in a combo) ---
// Tätigkeitsschlüssel B: position 1 or 2 takes the code's digit; code -1 ("<Fehlt>") a blank.
QString TaetigkeitsschluesselBSetzen(const QString& schluessel, int position, int code);
// TätigkeitsschlüsselNeu: position 6..9 takes the code's digit when the code is above 0; "<Fehlt>"
// leaves the key as it is. A changed key has nine characters.
QString TaetigkeitsschluesselNeuSetzen(const QString& schluessel, int position, int code);
// Both SV keys for a code chosen at position 1 (KV), 2 (RV) or 3 (AV): the internal key takes the
// code, `SV-Schlüssel` the KV list's digit at position 1 and the code at 2 and 3.
struct SVSchluessel {
    QString intern;
    QString sv;
    bool operator==(const SVSchluessel&) const = default;
};
SVSchluessel SVSchluesselSetzen(const SVSchluessel& alt, int position, int code);

// --- Splitting back (a record shown) ---
// The KV, RV and AV codes of the internal key; a position without a digit gives 0.
std::array<int, 3> SVSchluesselTeilen(const QString& intern);
// Positions 1 and 2 of Tätigkeitsschlüssel B; nothing where the character is no digit.
std::array<std::optional<int>, 2> TaetigkeitsschluesselBTeilen(const QString& schluessel);
// Positions 6 to 9 of TätigkeitsschlüsselNeu; nothing where the character is no digit.
std::array<std::optional<int>, 4> TaetigkeitsschluesselNeuTeilen(const QString& schluessel);

} // namespace stammdaten

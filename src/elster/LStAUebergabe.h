#pragma once
// What the hand-over window of the wage tax return ("Elster-Datenübergabe") decides without
// widgets: the period's text, the title line, the protocol file's base name, the Land and tax
// office lists of ERiC, the stored sender, adviser and recipient settings with their defaults from
// the client row, and the texts of its questions.
//
// The recipient is stored by its numbers: "ElsterBundesland" holds the Land number ("28"),
// "ElsterFinanzamt" the four-digit office number ("2801"). Values written by older versions (list
// indexes) are read once as indexes into the current lists and written back as numbers.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace data {
class Mandant;
}

namespace elster {

// "Januar".."Dezember" for 1..12, "1. Quartal".."4. Quartal" for 41..44, "Jahr" for 19; empty otherwise.
QString LStAZeitraumText(int zeitraum);
// "Lohnsteuer-Anmeldung " + period text + " " + year, in test mode followed by " (nur Testsendungen möglich)".
QString LStATitelzeile(int zeitraum, int jahr, bool testmodus);
// "LStA_Mandant_" + three-digit client number + "_" + year + "_" + period text, without blanks and
// with "." as "_": LStA_Mandant_007_2021_1_Quartal.
QString LStAPdfBasisName(int mandantNr, int jahr, const QString& zeitraumText);
// The title of the manual-processing messages: "ZQ-Lohn 27 / " + the window caption.
QString LStAMeldungsTitel(const QString& fensterTitel);

// One entry of the Land or office list, in the order of ERiC's answer.
struct FinanzamtEintrag {
    QString Nummer;
    QString Name;
    bool operator==(const FinanzamtEintrag&) const = default;
};
// The entries of an answer of EricHoleFinanzamtLandNummern ("<FinanzamtLand>" blocks) or of
// EricHoleFinanzaemter ("<Finanzamt>" blocks); tags found without regard to case.
QList<FinanzamtEintrag> FinanzamtLaenderEinlesen(const QString& xml);
QList<FinanzamtEintrag> FinanzaemterEinlesen(const QString& xml);
// Asks ERiC (initialised) for the lists; the Land call's result goes to EricStatus, the office
// call's too. Empty on failure.
QList<FinanzamtEintrag> FinanzamtLaenderHolen();
QList<FinanzamtEintrag> FinanzaemterHolen(const QString& landNummer);
// The entry texts of the Land list: the name, and where a name stands more than once (a state with
// several office prefixes) the prefix behind it, "Bayern (91)", so that the entries can be told apart.
QStringList FinanzamtLandTexte(const QList<FinanzamtEintrag>& laender);
// The index of a number in a list; -1 when it is not there.
int FinanzamtIndex(const QList<FinanzamtEintrag>& liste, const QString& nummer);

// The stored settings of the window (client settings), with the defaults of the client row.
struct ElsterAngabenEinstellungen {
    QString Name, Strasse, PLZ, Ort, SteuerNr;                      // defaults "Adresse 1", "Adresse 2",
                                                                    // "Adresse 3" split after 5 characters, "Steuer-Nr"
    QString BeraterName, BeraterBeruf, BeraterVorwahl, BeraterTelefon;
    QString LandNummer, BuFaNummer;                                 // empty: nothing selected
    std::optional<bool> Druckdialog;                                // "ElsterDruckdialog"
    std::optional<int> Kopien;                                      // "ElsterDruckKopien"
};
// Reads the settings. laender resolves a Land value of an older version (a list index); the office
// list of that Land is fetched from ERiC when an office index must be resolved.
ElsterAngabenEinstellungen ElsterAngabenLesen(data::Mandant& m, const QList<FinanzamtEintrag>& laender);
// Writes the settings as the window does at unload; Land and office only when landListeHatEintraege.
void ElsterAngabenSchreiben(data::Mandant& m, const ElsterAngabenEinstellungen& e, bool landListeHatEintraege);

// Texts of the window's questions and messages (lines joined by CR).
QString LStAManuelleBearbeitungFrage();          // a reason was given: keep the manual processing?
QString LStAManuelleBearbeitungOhneBegruendung(); // the reason is missing
QString LStATestmodusFrage(bool testmodusAn);    // Ctrl+T
QString LStAKeineBundeslaenderText();            // the Land list is empty at the first activation

// Test marker of the transfer header in test mode.
inline const QString LStATestmerker = QStringLiteral("955267181");

} // namespace elster

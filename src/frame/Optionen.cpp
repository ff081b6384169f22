/*
 * Moves the options dialog's values between the dialog and their stores. The 17 boxes come from
 * the program options in Programm and from three client settings of data::Mandant;
 * OptionenUebernehmen writes them back by the same index that texte and OptionenLaden use, so one
 * index means the same box in all three places. Password state is read per area as the raw stored
 * value, and edited passwords go through PasswortSpeichern. TabellenStatus and ReportGrundwerte
 * serve the dialog's table list and its reset button.
 */
#include "frame/Optionen.h"
#include "data/Mandant.h"
#include "frame/Passwort.h"
#include "frame/Programm.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Database.h"
#include "plattform/registry/Registry.h"

#include <QDir>
#include <QFile>

namespace frame {

namespace {
// Captions by box index; the order must match OptionenLaden and OptionenUebernehmen.
const char* const texte[AnzahlOptionen] = {
    "Funktionsleiste ausblenden",
    "Statuszeile ausblenden",
    "Variable Bildschirmschriften benutzen",
    "Feldbeschriftung in kleinerer Schrift anzeigen",
    "Akkordspalten in Lohnzeilen ausblenden",
    "Arbeitsfenster maximiert anzeigen",
    "Urlaubstage nur anhand Lohn-Konto bzw. -Journal verbuchen",
    "Reportdatei neu/ändern sperren",
    "Löschsperre für Stammdaten",
    "Meldewesen ohne Lohnkonto-Vortragswerte",
    "Druckerkopien manuell versuchen",
    "Druckerziel im Drucken-Dialog nicht speichern",
    "Eingabefelder farblich hervorheben",
    "Tabellen ohne Zebramuster",
    "Urlaubstage nur aufgrund einer Lohnzeile verbuchen",
    "ZQ-SEPA statt ZQ-DTA verwenden",
    "Druckvorschau mit Sofortanzeige",
};
} // namespace

// An index outside 0..16 gives an empty caption.
QString OptionsText(int n) { return n >= 0 && n < AnzahlOptionen ? QString::fromUtf8(texte[n]) : QString(); }

OptionsKaestchen OptionenLaden(const Programm& p, const data::Mandant& m, bool leisteSichtbar, bool statusSichtbar)
{
    const Optionen& o = p.opt;
    // Boxes 0 and 1 invert the bar visibility passed in; 4, 6 and 14 come from the client; 5 is on
    // for any KindFensterStatus other than 0.
    return {!leisteSichtbar,
            !statusSichtbar,
            o.VariableSchriften,
            o.FeldbeschriftunginKlein,
            m.AkkordAusblenden,
            o.KindFensterStatus != 0,
            m.UrlaubsVerbuchung,
            o.ReportdateiNichtAenderbar,
            o.LoeschsperreStammdaten,
            o.LohnkontoOhneVortragswerte,
            o.DruckKopienManuell,
            o.DruckZielNichtSpeichern,
            o.EingabefelderHervorheben,
            o.TabellenOhneZebramuster,
            m.UrlaubVerbuchungNurmitLohnzeile,
            o.SEPAstattDTAVerwenden,
            o.VorschauSofortAnzeige};
}

std::array<bool, 39> PasswoerterGesetzt(data::Mandant& m)
{
    std::array<bool, 39> a{};
    for (int i = 0; i < AnzahlBereiche; ++i)
        a[static_cast<std::size_t>(i)] = PasswortGesetzt(m.EinstellungLesen(BereichsSchluessel(i), std::nullopt, false, true));
    return a;
}

void OptionenUebernehmen(Programm& p, data::Mandant& m, const OptionsKaestchen& k,
                         const std::array<std::optional<QString>, 39>& neuePasswoerter)
{
    Optionen& o = p.opt;
    o.VariableSchriften = k[2];
    o.Funktionsleiste = !k[0];
    o.Statuszeile = !k[1];
    o.FeldbeschriftunginKlein = k[3];
    // A client option changes the member and also the client setting, written as Boolean text; the
    // program options stay in p until EinstellungenSchreiben writes them.
    m.AkkordAusblenden = k[4];
    m.EinstellungSchreiben(QStringLiteral("AkkordAusblenden"), registry::BoolText(k[4]));
    // Kept as -1 or 0, the two values EinstellungenSchreiben also writes.
    o.KindFensterStatus = k[5] ? -1 : 0;
    m.UrlaubsVerbuchung = k[6];
    m.EinstellungSchreiben(QStringLiteral("UrlaubsVerbuchung"), registry::BoolText(k[6]));
    o.ReportdateiNichtAenderbar = k[7];
    o.LoeschsperreStammdaten = k[8];
    o.LohnkontoOhneVortragswerte = k[9];
    o.DruckKopienManuell = k[10];
    o.DruckZielNichtSpeichern = k[11];
    o.EingabefelderHervorheben = k[12];
    o.TabellenOhneZebramuster = k[13];
    m.UrlaubVerbuchungNurmitLohnzeile = k[14];
    m.EinstellungSchreiben(QStringLiteral("UrlaubVerbuchungNurmitLohnzeile"), registry::BoolText(k[14]));
    o.SEPAstattDTAVerwenden = k[15];
    // The bank program name follows box 15 at once.
    p.BankProgrammName = BankProgrammNameFuer(k[15]);
    o.VorschauSofortAnzeige = k[16];
    for (int i = 0; i < AnzahlBereiche; ++i) {
        const auto& neu = neuePasswoerter[static_cast<std::size_t>(i)];
        // nullopt means the cell was not edited and the password stays; a value is cut to
        // MaxPasswortLaenge, so "geheim" is stored as "gehei", and an empty value removes the
        // password.
        if (neu)
            PasswortSpeichern(m, i, neu->left(MaxPasswortLaenge));
    }
}

std::vector<std::pair<QString, long>> TabellenStatus(data::Mandant& m)
{
    std::vector<std::pair<QString, long>> l;
    dao::Database* db = m.MandantDB();
    // Without an open database the list is empty.
    if (!db)
        return l;
    try {
        const dao::TableDefs t = db->TableDefs();
        for (int i = 0; i < t.Count(); ++i) {
            try {
                const dao::TableDef td = t[i];
                // System objects are left out by their attribute bit.
                if ((td.Attributes() & dao::dbSystemObject) != 0)
                    continue;
                l.emplace_back(td.Name(), td.RecordCount());
            } catch (const basis::Fehler&) {
            }
        }
    } catch (const basis::Fehler&) {
    }
    return l;
}

void ReportGrundwerte(const QString& programmPfad)
{
    const QDir d(programmPfad);
    // Only plain files directly in programmPfad match; the result of each remove is not checked.
    for (const char* muster : {"*.LBV", "*.CRV", "*.LSV", "*.LBP", "*.CRP", "*.LSP"})
        for (const QString& name : d.entryList({QString::fromLatin1(muster)}, QDir::Files))
            QFile::remove(d.filePath(name));
}

} // namespace frame

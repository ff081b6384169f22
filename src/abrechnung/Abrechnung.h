#pragma once
// The pay run without a window: one Lohnjournal row with its wage lines and the working values that
// the pay-run window keeps for it, and the procedures that load, complete and compute the run. The
// pay-run window binds its fields and its wage-line grid to an object of this class and calls its
// methods; every computation runs here, on in-memory values.
//
// Life of a run: MonatWaehlen sets the window's month (its constants, open state, April-1999 flag);
// NeuAnlegen or Laden makes a run current and clears every working value of the previous one;
// PersonalDatenLaden copies the employee into the run; FestbezuegeEinfuegen (new runs) adds the
// fixed items; LohnzeilenSummieren computes gross, taxes and, through the social-insurance step,
// the net pay; Speichern writes the row and its lines in one transaction.
#include "abrechnung/Lohnjournal.h"
#include "konstanten/JahresKonstanten.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace data {
class Mandant;
}
namespace dao {
class Recordset;
}
namespace lohnsteuer {
struct LohnsteuerDaten;
}

namespace abrechnung {

class Abrechnung;

// The social-insurance and net-pay step that follows the taxes. The tax step calls it once at its
// very end; it reads SteuerbaresBrutto and fills BruttoAnteile[0..3] and the contribution fields.
class SozialversicherungsSchritt {
public:
    virtual ~SozialversicherungsSchritt() = default;
    virtual void SozialversicherungBerechnen(Abrechnung& a) = 0;
};

class Abrechnung {
public:
    // mandant must be open for everything that reads or writes the database; the computation
    // (LohnzeilenSummieren, SteuernBerechnen, ZeilenBetragBerechnen) reads only AbrJahr,
    // MandantBundesland and the option UrlaubVerbuchungNurmitLohnzeile of it.
    explicit Abrechnung(data::Mandant& mandant);
    ~Abrechnung();
    Abrechnung(const Abrechnung&) = delete;
    Abrechnung& operator=(const Abrechnung&) = delete;

    data::Mandant& mandant() { return m_; }

    // The social-insurance step (not owned); nullptr skips it.
    void setzeSozialversicherung(SozialversicherungsSchritt* s) { sv_ = s; }

    // --- The window's month ---------------------------------------------------------------------
    // GewaehlterMonat := monat; MonatOffen from the client's month status; Neuregelung1999; the year
    // constants K of AbrJahr and that month for the client's state, with the currency of the period.
    void MonatWaehlen(int monat);

    // --- Loading and saving (separate from the computation) ---------------------------------------
    // A new, not yet stored run of employee personalNr in GewaehlterMonat of AbrJahr; every working
    // value is cleared. Follow with PersonalDatenLaden(-1) and FestbezuegeEinfuegen().
    void NeuAnlegen(std::int32_t personalNr);
    // Makes the stored run lfdNr current with its wage lines (ordered by Zeile); every working value
    // is cleared first. False when there is no such run (the object is then empty).
    bool Laden(std::int32_t lfdNr);
    // Writes the run (a new one gets its LfdNr) and replaces its wage lines, in one transaction.
    // Throws basis::Fehler when the write fails, and for a run of a year without wage-tax rules
    // (lohnsteuer::JahrAbrechenbar); nothing is then stored. Called inside a
    // transaction, it writes into that one, and the caller rolls its level back on the exception.
    void Speichern();

    // --- The procedures of the pay run ------------------------------------------------------------
    void PersonalDatenLaden(int NeueAbrechnung);
    konstanten::Satz KKBeitragssaetzeLaden(std::optional<std::int32_t> KassenNr, int Beitragsgruppe, const QDate& Stichtag);
    void ELStAMMerkmaleLaden(std::int32_t PersonalNr, const QDate& Stichtag);
    int KonfessionUmsetzen(int Code) const;
    void FestbezuegeEinfuegen();
    // Completes wage line index zeile from its wage type.
    void LohnartUebernehmen(int zeile);
    // Evaluates a wage-type formula into the Faktor (and possibly the Menge) of wage line zeile.
    void FormelBerechnen(const QVariant& Formel, int zeile);
    // Sets the Betrag of wage line zeile from Menge x Faktor and adds its effect to the run's sums
    // (Hinzufuegen true, then the taxes follow) or takes it out (false). An empty Menge or Faktor
    // gives an empty Betrag that changes no sum.
    void ZeilenBetragBerechnen(int zeile, std::optional<double> Menge, std::optional<double> Faktor, bool Hinzufuegen);
    void LohnzeilenSummieren();
    void SteuernBerechnen();
    // The flat-rate wage tax of a line amount at rate percent; before April 1999 an employee-borne
    // tax is computed on the amount grossed down by the flat taxes it carries.
    Currency PauschalLStBerechnen(Currency Betrag, konstanten::Satz satz, bool ANTraegt) const;

    // --- The run --------------------------------------------------------------------------------
    Lohnjournal J;
    std::vector<Lohnzeile> Lohnzeilen;
    // The employee's master values as the last PersonalDatenLaden read them.
    Mitarbeiter P;
    bool personalGeladen = false;

    // --- Working values of the pay-run window ---------------------------------------------------
    // Month of the window (set by MonatWaehlen).
    int GewaehlterMonat = 1;
    bool MonatOffen = false;
    bool Neuregelung1999 = false;
    konstanten::JahresKonstanten K;

    bool NeuBerechnen = false;
    std::array<Currency, 11> BruttoAnteile{};

    // Set by PersonalDatenLaden and KKBeitragssaetzeLaden.
    QByteArray PersonalPosition;          // bookmark of the employee's Personal row; empty: none
    bool U1Pflicht = false;
    bool U2Pflicht = false;
    bool MinijobU1Pflicht = false;
    bool MinijobU2Pflicht = false;
    bool KeinPVKinderzuschlag = false;
    bool AltersgrenzeErreicht = false;
    int AltersgrenzeJahr = 0;
    bool BestandsschutzGleitzone = false;
    bool BestandsschutzGleitzone2022 = false;
    QString SVSchluessel = QStringLiteral("   ");
    // The fund's rates as the decimals they are written in (a REAL column rounded to four places).
    konstanten::Satz KVSatzKasse;
    konstanten::Satz KVZusatzSatz;
    konstanten::Satz SatzU1;
    konstanten::Satz SatzU2;
    Currency KVZusatzBetragFreiwillig;
    Currency NachgewieseneANZahlungen;   // in cent
    Currency AGZuschussFreiwilligeKVPV;  // in cent
    int KiStPauschalArt = 0;
    int KiStPflicht = 0;

    // Set by the line summation.
    Currency SteuerbaresBrutto;
    bool EnergiepreispauschaleVorhanden = false;
    QString HilfeAlt;

    // Display totals of the window without a column of their own.
    Currency SteuernEZ;        // "Steuern EZ"
    Currency MinijobPSt;       // "Minijob PSt" (AG-Pauschsteuer für Minijobs)
    Currency MinijobPSV;       // "Minijob PSV" (AG-Pauschale SV-Beiträge für Minijobs)
    Currency Abzuege;          // "Abzüge"

    // Clears every working value of the run (not the month).
    void ArbeitswerteZuruecksetzen();

private:
    void DatensatzFuellen(lohnsteuer::LohnsteuerDaten& d, int lzz, Currency re4, Currency freibetrag,
                          Currency hinzu, bool mitMonat) const;
    void Sonderbehandlung(Currency& betrag, char16_t code, bool svPflicht, int kennz, int lzz, const Lohnzeile& z,
                          Currency& pauschSteuer, bool& anTraegt, Currency solzFaktor, Currency kircheFaktor,
                          int steuerZiffer, bool& urlaubGesehen);
    Currency pauschal(Currency betrag, konstanten::Satz satz, bool anTraegt, Currency solz, Currency kirche) const;
    void meldung(const QString& text) const;
    bool personalLesen(dao::Recordset& rs);
    dao::Recordset* personalTab();
    // Moves the shared Personal recordset back onto the row of PersonalPosition.
    void zurPersonalPosition(dao::Recordset& rs, std::int32_t personalNr);
    bool gueltigeBeitragszeile(std::int32_t kasse, const QDate& stichtag);
    bool durchschnittsSpalteErlaubt(const QString& spalte);
    // The formula evaluator: the value of an arithmetic text, nothing when it does not evaluate.
    static std::optional<double> formelAuswerten(const QString& text);

    data::Mandant& m_;
    SozialversicherungsSchritt* sv_ = nullptr;
    struct Intern;
    std::unique_ptr<Intern> d_;
};

} // namespace abrechnung

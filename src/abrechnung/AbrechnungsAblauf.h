#pragma once
// The command sequences of the pay-run window without the window: the month and its queries, the
// creation of one run (edited) or of many (computed, stored and posted), the change, save and cancel
// of a run, the deletion with the reversal of its posting, posting with or without a recalculation,
// the period dates with their SV-days rule, and the edits of single wage lines, each booked into the
// run at once. The window binds its fields and grids to this object and calls it; the test tool and
// the benchmark run the very same sequences.
//
// The current run lives in the Abrechnung object in memory while it is edited: its row is stored
// when it is created (so that it exists and has its LfdNr), its wage lines and totals are written
// when it is saved. A cancel therefore finds the stored lines untouched and only reloads them.
// What belongs together commits together: the reporting-portal row, the run's row and its lines in
// one transaction; the posting in the transaction of Verbuchen.
#include "abrechnung/Abrechnung.h"
#include "abrechnung/SVMeldeportal.h"
#include "abrechnung/Sozialversicherung.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace dao {
class Database;
}

namespace abrechnung {

// The totals of the window that have no column of their own, from the run's fields.
struct AnzeigeSummen {
    Currency SteuernEZ;    // "Steuern EZ"
    Currency Abzuege;      // "Abzüge"
    Currency MinijobPSV;   // "Minijob PSV"
    Currency MinijobPSt;   // "Minijob PSt"
};
AnzeigeSummen AnzeigeSummenBerechnen(const Lohnjournal& j);

// The SV-days rule of the period fields. The field left was Bis (bisFeld) or Von; both dates are
// valid. Returns true (a recalculation is due) when it set svTage.
bool SVTageNachPeriode(const QDate& von, const QDate& bis, int jahr, int monat, bool bisFeld, int& svTage);

// The sort table of the run list: "Personal" for its two columns from Personal (and an empty field),
// else "Lohnjournal".
QString SortierTabelle(const QString& sortFeld);

class AbrechnungsAblauf {
public:
    explicit AbrechnungsAblauf(data::Mandant& m);
    ~AbrechnungsAblauf();
    AbrechnungsAblauf(const AbrechnungsAblauf&) = delete;
    AbrechnungsAblauf& operator=(const AbrechnungsAblauf&) = delete;

    data::Mandant& mandant() { return m_; }
    Abrechnung& lauf() { return a_; }
    const Abrechnung& lauf() const { return a_; }

    // --- month ---------------------------------------------------------------------------------
    // Also removes the runs that "Neu" stored and nobody saved (VerwaisteNeuanlagenEntfernen).
    void MonatWaehlen(int monat);
    // A run stored by "Neu" is marked in the settings table (with the program editing it) until it
    // is saved or cancelled. The runs whose program has ended without either, unposted, are deleted
    // with their lines, so that the employee is again one "without a run". Returns their number.
    // A mark of another machine's program is left alone (it may still be editing).
    int VerwaisteNeuanlagenEntfernen();
    int GewaehlterMonat() const { return a_.GewaehlterMonat; }
    bool MonatOffen() const { return a_.MonatOffen; }
    // "Abrechnungsjahr = 2024 AND Abrechnungsmonat = 5"
    QString MonatsFilter() const;
    // The run list of the month: join of Lohnjournal and Personal, with an optional extra condition
    // (a search), ordered by sortFeld in folge (" ASC"/" DESC"). A search that is not one expression
    // (dao::BedingungAusgewogen) raises 3075.
    QString MonatsAbfrage(const QString& sortFeld, const QString& folge, const QString& suchSql = QString()) const;
    // The active employees entered by the month's last day without a run in the month.
    QString OhneAbrechnungSql() const;
    // Their numbers, in list order.
    QList<std::int32_t> OhneAbrechnung();

    // --- edit state ----------------------------------------------------------------------------
    bool Bearbeitung() const { return bearbeitung_; }
    bool Neuanlage() const { return neuanlage_; }
    bool ZeilenGeaendert() const { return zeilenGeaendert_; }
    bool KorrekturModus = false;

    // --- commands ------------------------------------------------------------------------------
    // A run of a year whose wage-tax rules the program does not hold (lohnsteuer::JahrAbrechenbar)
    // is neither created, opened for change, computed, saved nor posted by these commands: each
    // shows the message "Im Programm sind die Lohnsteuertabellen nur ..." once and does nothing.
    // A single new run of the employee: its row is stored at once, then the employee's data and
    // fixed items are loaded and the run computed; the run stays in edit. False (with the message
    // "Fehler beim Erzeugen der neuen Abrechnung!") when the row could not be stored; false without a
    // row in a year without wage-tax rules.
    bool NeueAbrechnung(std::int32_t personalNr);
    // Opens a stored run for change: the lines are kept for a cancel, the master data loaded again
    // (the period stays) and the run computed again.
    bool Aendern(std::int32_t lfdNr);
    // Save: sum the lines, write the portal row, store the run with its lines, then post it, all in
    // one transaction. False when storing failed (message "Fehler beim Speichern der Daten!"); the
    // run then stays in edit and nothing is posted. A failed posting (shown by the posting) leaves
    // the run stored and marked unposted.
    bool Speichern();
    // Cancel: a new run's row (and lines) are deleted; a changed run gets back its stored lines and
    // fields (nothing of the edit was written) and is posted again.
    void Abbrechen();
    // Several new runs, one per employee in that order: each created, computed, its portal row
    // written and stored, then all of them posted in one call. Returns the LfdNr of each (0 where the
    // row could not be stored; that employee's failure is shown and the others go on).
    QList<std::int32_t> AbrechnungenErzeugen(const QList<std::int32_t>& personalNrn);
    // Posts (or reverses) the runs in that order; an empty list posts nothing. False when the posting
    // failed (it shows its own message and rolls back); it raises nothing.
    bool Verbuchen(const QList<std::int32_t>& lfdNrn, bool storno = false);
    // Recalculates every run of the list (master data, lines, social insurance, portal row, stored),
    // then posts the list.
    bool NeuBerechnenUndVerbuchen(const QList<std::int32_t>& lfdNrn);
    // Reverses the postings of the runs and deletes their rows with their wage lines, all in one
    // transaction; when the reversal fails nothing is deleted. Runs outside the window's month are
    // refused ("Es können nur Abrechnungen des gewählten Monats gelöscht werden."), nothing is
    // deleted. False on a failure (shown).
    bool Loeschen(const QList<std::int32_t>& lfdNrn);

    // --- fields of the run in edit ----------------------------------------------------------------
    // After Von or Bis changed (bisFeld: the field left was Bis): the SV-days rule; when it asks for
    // a recalculation, Steuer-Tage = SV-Tage and the run is summed again. False when a date is
    // missing (the caller shows "Bitte ein gültiges Datum eingeben").
    bool PeriodeGeaendert(bool bisFeld);
    // Sums the lines and computes the run (LohnzeilenSummieren) with cleared working amounts.
    void NeuBerechnen();

    // --- wage lines of the run in edit (index into lauf().Lohnzeilen) --------------------------------
    int ZeileAnfuegen();
    // A wage type typed into the line: its old amount leaves the run, the line is filled from the
    // wage type and its new amount is booked. An unknown number only stays in the line.
    void ZeileLohnart(int zeile, std::optional<std::int32_t> lohnart);
    void ZeileMenge(int zeile, std::optional<double> menge);
    void ZeileFaktor(int zeile, std::optional<double> faktor);
    // Piece-work hours: "Akk%" = quantity / hours * 100 / 60, empty for 0 hours.
    void ZeileAkkordstunden(int zeile, float stunden);
    void ZeileText(int zeile, const QString& text);
    void ZeileEinheit(int zeile, const QString& einheit);
    void ZeileLoeschen(int zeile);

    // The eleven working amounts and every working value of the run are cleared.
    void ArbeitswerteLeeren() { a_.BruttoAnteile.fill(Currency()); }

private:
    bool zeileGueltig(int zeile) const { return zeile >= 0 && zeile < static_cast<int>(a_.Lohnzeilen.size()); }
    // Creates and stores the empty row of a new run; false (shown) on failure.
    bool zeileErzeugen(std::int32_t personalNr);
    // Portal row and run in one transaction; throws on failure.
    void laufSchreiben();
    bool verbuchenListe(dao::Database& db, const QList<std::int32_t>& lfdNrn, bool storno);
    void neuBerechnenGespeichert(std::int32_t lfdNr);

    data::Mandant& m_;
    Sozialversicherung sv_;
    Abrechnung a_;
    std::unique_ptr<SVMeldeportalTabelle> portal_;
    bool bearbeitung_ = false;
    bool neuanlage_ = false;
    bool zeilenGeaendert_ = false;
};

} // namespace abrechnung

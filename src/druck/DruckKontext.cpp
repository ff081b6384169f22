/*
 * Resets the shared print context at three points of a print: the start of the report choice, its
 * cancel, and the end of a run. The single context is a function-local static, created on first
 * use and returned by kontext().
 */
#include "druck/DruckKontext.h"


namespace druck {

void DruckKontext::WahlBeginnen()
{
    ReportDatei.clear();
    ReportAktion = 0;
    AusgabeZiel = 0;
    DruckKopien = 1;
    ReportWiederholen = false;
    // Resizing to 1 keeps only the unused element 0 and drops the sources a previous window added.
    DruckDatenquellen.resize(1);
}

void DruckKontext::WahlAbgebrochen()
{
    OhneSortierung = false;
    DruckXmlMeldung = false;
}

void DruckKontext::LaufBeenden()
{
    OhneSortierung = false;
    DruckLohnkonto = false;
    DruckLohnkontoOption = false;
    DruckLohnkontoJahr = 0;
    FelderDefinieren = false;
    DruckZahlungBetragText = false;
    DruckKKAbrechnung = false;
    DruckKKEinzeln = false;
    DruckLStTabelle = false;
    DruckSVMeldungOption = false;
    DruckSVMeldung = false;
    DruckAbrechnung = false;
    DruckXmlMeldung = false;
    DruckSVMeldungWert = 0;
    DruckDatenquellen.resize(1);
    // The statement sums also shrink to their unused element 0, so a later print never finds
    // another run's funds.
    KKAbrechnungSummen.resize(1);
}

DruckKontext& kontext()
{
    static DruckKontext k;
    return k;
}

} // namespace druck

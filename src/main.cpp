/*
 * Starts the program: main calls each window module's Registrieren function, one after the other
 * in a fixed order, and only then hands the command line to frame::programmStarten.
 */
#include "abrechnung/fenster/AbrgMask.h"
#include "abrechnung/fenster/Prfg.h"
#include "auswertungen/fenster/LStTab.h"
#include "auswertungen/fenster/LohnKontoFenster.h"
#include "auswertungen/fenster/KKAbrg.h"
#include "auswertungen/fenster/LStAnm.h"
#include "auswertungen/fenster/KKMeldewesen.h"
#include "abschluss/fenster/FiBuKonten.h"
#include "abschluss/fenster/MonAbschluss.h"
#include "abschluss/fenster/ZQDTAExport.h"
#include "druck/fenster/DruckLLDialog.h"
#include "elster/fenster/ElsterZertifikat.h"
#include "elster/fenster/ELStAMFenster.h"
#include "elster/fenster/ElsterLStBescheinigung.h"
#include "elster/fenster/SuchlisteAGS.h"
#include "frame/fenster/Start.h"
#include "listen/fenster/ListeFrm.h"
#include "mandanten/fenster/MandWechsel.h"
#include "mandanten/fenster/ZipSicherung.h"
#include "mandanten/fenster/ArchivierungFenster.h"
#include "stammdaten/fenster/PersonalFenster.h"
#include "stammdaten/fenster/KKMask.h"
#include "stammdaten/fenster/LGrpMask.h"
#include "stammdaten/fenster/LohnMask.h"
#include "stammdaten/fenster/MandantFenster.h"

// argc and argv go unchanged to programmStarten; main itself reads neither of them.
int main(int argc, char** argv)
{
    // Every Registrieren call completes before programmStarten runs, so whatever they set up is in
    // place when the program starts; none takes an argument, and main uses no result from them.
    stammdaten::fenster::PersonalRegistrieren();
    stammdaten::fenster::LGrpMaskRegistrieren();
    stammdaten::fenster::KKMaskRegistrieren();
    stammdaten::fenster::LohnMaskRegistrieren();
    stammdaten::fenster::MandantRegistrieren();
    druck::fenster::DruckRegistrieren();
    listen::fenster::ListeFrmRegistrieren();
    abrechnung::fenster::AbrgMaskRegistrieren();
    abrechnung::fenster::PrfgRegistrieren();
    auswertungen::fenster::LohnKontoRegistrieren();
    auswertungen::fenster::LStTabRegistrieren();
    auswertungen::fenster::KKAbrgRegistrieren();
    auswertungen::fenster::LStAnmRegistrieren();
    auswertungen::fenster::KKMeldewesenRegistrieren();
    abschluss::fenster::MonAbschlussRegistrieren();
    abschluss::fenster::FiBuKontenRegistrieren();
    abschluss::fenster::ZQDTAExportRegistrieren();
    mandanten::fenster::MandWechselRegistrieren();
    mandanten::fenster::ZipSicherungRegistrieren();
    elster::fenster::ElsterFensterRegistrieren();
    elster::fenster::SuchlisteAGSRegistrieren();
    mandanten::fenster::ArchivierungRegistrieren();
    elster::fenster::ELStAMRegistrieren();
    elster::fenster::LStBescheinigungRegistrieren();
    // Whatever programmStarten returns becomes main's return value, and so the exit status of the
    // process; nothing runs after it.
    return frame::programmStarten(argc, argv);
}

#include "abrechnung/fenster/AbrgMask.h"
#include "abrechnung/fenster/Prfg.h"
#include "druck/fenster/DruckLLDialog.h"
#include "elster/fenster/ELStAMFenster.h"
#include "frame/fenster/Start.h"
#include "listen/fenster/ListeFrm.h"
#include "stammdaten/fenster/PersonalFenster.h"
#include "stammdaten/fenster/KKMask.h"
#include "stammdaten/fenster/LGrpMask.h"
#include "stammdaten/fenster/LohnMask.h"
#include "stammdaten/fenster/MandantFenster.h"

int main(int argc, char** argv)
{
    stammdaten::fenster::PersonalRegistrieren();
    stammdaten::fenster::LGrpMaskRegistrieren();
    stammdaten::fenster::KKMaskRegistrieren();
    stammdaten::fenster::LohnMaskRegistrieren();
    stammdaten::fenster::MandantRegistrieren();
    druck::fenster::DruckRegistrieren();
    listen::fenster::ListeFrmRegistrieren();
    abrechnung::fenster::AbrgMaskRegistrieren();
    abrechnung::fenster::PrfgRegistrieren();
    elster::fenster::ELStAMRegistrieren();
    return frame::programmStarten(argc, argv);
}

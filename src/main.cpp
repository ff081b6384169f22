#include "druck/fenster/DruckLLDialog.h"
#include "frame/fenster/Start.h"
#include "listen/fenster/ListeFrm.h"

int main(int argc, char** argv)
{
    druck::fenster::DruckRegistrieren();
    listen::fenster::ListeFrmRegistrieren();
    return frame::programmStarten(argc, argv);
}

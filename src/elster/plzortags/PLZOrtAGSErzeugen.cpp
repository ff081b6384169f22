// Build-time tool: writes the municipality key table "PLZ_ORT_AGS_Tabelle.MDB" from its CSV.
#include "elster/PLZOrtAGS.h"
#include "plattform/basis/Fehler.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exactly two arguments, the CSV and the target file, are required; otherwise usage goes to
    // stderr with exit code 2.
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: %s <CSV> <Zieldatei>\n", argv[0]);
        return 2;
    }
    try {
        elster::PLZOrtAGSErzeugen(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const basis::Fehler& f) {
        std::fprintf(stderr, "PLZ_ORT_AGS_Tabelle.MDB nicht erzeugt: %ld %s\n", f.nummer(), f.what());
        return 1;
    }
    return 0;
}

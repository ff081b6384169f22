// Build-time tool: writes the template database "ZQLOHN.MDB" to the path given.
#include "data/Vorlage.h"
#include "plattform/basis/Fehler.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the target path, is accepted; any other count prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s <Pfad der Vorlage>\n", argv[0]);
        return 2;
    }
    try {
        // The sample client is included through the default argument.
        data::VorlageErzeugen(QString::fromLocal8Bit(argv[1]));
    } catch (const basis::Fehler& f) {
        // A failed build exits with 1 after printing the error's number and text.
        std::fprintf(stderr, "Vorlage nicht erzeugt: %ld %s\n", f.nummer(), f.what());
        return 1;
    }
    return 0;
}

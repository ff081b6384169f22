// Runs one hand-over of a booking list to ZQ-Buch on a client file, for the test that kills the
// process at random moments: opens client NR in DATENORDNER, hands ZEILEN balanced lines for March of
// the client's year into BUCHDATEI with the month close, prints the result and ends.
//
//   uebergabe_lauf DATENORDNER NR BUCHDATEI ZEILEN
#include "abschluss/BuchExport.h"
#include "data/Mandant.h"
#include "plattform/dialoge/SkriptDialoge.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) {
        std::fprintf(stderr, "uebergabe_lauf DATENORDNER NR BUCHDATEI ZEILEN\n");
        return 2;
    }
    registry::setzeOrdner(a[1] + QStringLiteral("/config"));
    dialoge::SkriptDialoge d;
    dialoge::setzeDienst(&d);
    data::Mandant m;
    m.DatenPfad = a[1];
    m.ProgrammPfad = a[1];
    m.MandantNr = a[2].toInt();
    bool ok = false;
    m.MandantOeffnen(ok);
    if (!ok) {
        std::fprintf(stderr, "Mandant nicht geöffnet\n");
        return 1;
    }
    m.EuroAktiv = true;
    m.Waehrung = QStringLiteral("EUR");
    abschluss::Buchungsliste l;
    const int n = a[4].toInt();
    for (int i = 1; i <= n; ++i) {
        const auto betrag = basis::Currency::ausCent(100 + i);
        l.zeilen.push_back({QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')), betrag, {}, QStringLiteral("Zeile %1").arg(i), 0});
        l.zeilen.push_back({QStringLiteral("1740"), {}, betrag, QStringLiteral("Gegenzeile %1").arg(i), 0});
    }
    // The killing test starts its clock here.
    std::printf("los\n");
    std::fflush(stdout);
    const int r = abschluss::BuchungslisteExportieren(m, a[3], l, 3, abschluss::BuchExportVorgabe(m.AbrJahr, 3), true);
    for (const QString& t : d.texte())
        std::fprintf(stderr, "%s\n", qPrintable(t));
    std::printf("%d\n", r);
    m.MandantSchliessen();
    return r == 1 ? 0 : 1;
}

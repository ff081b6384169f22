// dls_export DATENORDNER MANDANTNR JAHR ZIELORDNER
//
// Opens the client read-only in effect (the export writes nothing into it) and writes the payroll data
// export (DLS) of the year into ZIELORDNER/DLS_MandantNNN/JAHR/ with the index template and DTD that
// lie beside this program. Prints the final message; exits with 1 on any failure (a file not written,
// a folder not created, a missing template, a client that does not open).
#include "data/Mandant.h"
#include "mandanten/DLSExport.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "KonsolenDialoge.h"
#include "WerkzeugMandant.h"
#include "plattform/registry/Registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream& ausgabe()
{
    static QTextStream s(stderr);
    return s;
}

int abbrechen(const QString& text)
{
    ausgabe() << text << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5)
        return abbrechen(QStringLiteral("Aufruf: dls_export DATENORDNER MANDANTNR JAHR ZIELORDNER"));
    bool okNr = false, okJahr = false;
    const int nr = a[2].toInt(&okNr);
    const int jahr = a[3].toInt(&okJahr);
    if (!okNr || nr < 0 || nr > 999 || !okJahr || jahr < 1997 || jahr > 2100)
        return abbrechen(QStringLiteral("Mandanten-Nr (0 bis 999) oder Jahr (1997 bis 2100) ist ungültig."));

    QTemporaryDir konfig;   // the user's settings stay untouched
    registry::setzeOrdner(konfig.path());
    KonsolenDialoge dialoge(ausgabe(), dialoge::vbNein);
    dialoge::setzeDienst(&dialoge);

    data::Mandant m;
    if (const QString fehler = WerkzeugMandantOeffnen(m, a[1], nr); !fehler.isEmpty())
        return abbrechen(fehler);
    QString firma;
    try {
        dao::Recordset* mand = m.GlobaleRecordsets(data::Mandant::TabMandanten);
        mand->MoveFirst();
        firma = (*mand)["Suchname"].alsText();
    } catch (const basis::Fehler&) {
    }
    const mandanten::DLSErgebnis e = mandanten::DLSDateienErstellen(m, jahr, QFileInfo(a[4]).absoluteFilePath(),
                                                                    mandanten::TrennerWennVorhanden, {firma, {}, {}, {}},
                                                                    QCoreApplication::applicationDirPath());
    m.MandantSchliessen();
    return e.ok ? 0 : 1;
}

// lohnabrechnung_drucken DATENORDNER MANDANTNR JAHR MONAT AUSGABE.pdf
//
// Opens the client, creates the runs of every active employee without a run in that month as the
// pay-run window's command for all employees does (computed, stored and posted through the same
// sequence), prints the month's payslips with the installed "Abrechnung" layout into the PDF
// through the window's print path, and prints "N Abrechnungen, S Seiten". On any failure it prints
// the message, undoes what it wrote to the client and exits with 1.
#include "abrechnung/AbrechnungsAblauf.h"
#include "abrechnung/fenster/AbrechnungDrucken.h"
#include "data/Mandant.h"
#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "konstanten/JahresKonstanten.h"
#include "plattform/bericht/Job.h"
#include "plattform/bericht/Typen.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "KonsolenDialoge.h"
#include "WerkzeugMandant.h"
#include "plattform/registry/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream& fehlerAusgabe()
{
    static QTextStream s(stderr);
    return s;
}

int abbrechen(const QString& text)
{
    fehlerAusgabe() << text << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return abbrechen(QStringLiteral("Aufruf: lohnabrechnung_drucken DATENORDNER MANDANTNR JAHR MONAT AUSGABE.pdf"));
    bool okNr = false, okJahr = false, okMonat = false;
    const int nr = a[2].toInt(&okNr);
    const int jahr = a[3].toInt(&okJahr);
    const int monat = a[4].toInt(&okMonat);
    if (!okNr || !okJahr || !okMonat || monat < 1 || monat > 12 || jahr < 1996 || jahr > 2100)
        return abbrechen(QStringLiteral("Mandanten-Nr, Jahr oder Monat ist ungültig."));
    const QString ausgabe = QFileInfo(a[5]).absoluteFilePath();

    // The settings of the user stay untouched.
    QTemporaryDir konfig;
    registry::setzeOrdner(konfig.path());
    KonsolenDialoge dialoge(fehlerAusgabe(), dialoge::vbNein);
    dialoge::setzeDienst(&dialoge);

    data::Mandant m;
    if (const QString fehler = WerkzeugMandantOeffnen(m, a[1], nr); !fehler.isEmpty())
        return abbrechen(fehler);
    m.AbrJahr = jahr;
    m.AbrMonat = monat;
    konstanten::aktuellSetzen(konstanten::JahresParameter(jahr, monat, m.MandantBundesland, m.InsolvenzgeldUmlageBefreit));

    dao::Workspace& ws = m.Arbeitsbereich();
    int anzahl = 0;
    int seiten = 0;
    int fehler = 0;
    // Everything the tool writes is one transaction, undone on any failure.
    ws.BeginTrans();
    try {
        abrechnung::AbrechnungsAblauf ablauf(m);
        ablauf.MonatWaehlen(monat);
        // As in the window: runs are created only in an open month.
        if (ablauf.MonatOffen())
            ablauf.AbrechnungenErzeugen(ablauf.OhneAbrechnung());
        if (dialoge.meldungen == 0) {
            druck::DruckKontext& k = druck::kontext();
            k.ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
            k.ReportDatei = k.ReportPfad + QStringLiteral("Abrechnung.LST");
            k.ReportProjektTyp = bericht::LL_PROJECT_LIST;
            if (!QFileInfo::exists(k.ReportDatei))
                throw basis::Fehler(1, QStringLiteral("Die Vorlage %1 fehlt.").arg(k.ReportDatei));
            dao::Recordset liste = m.MandantDB()->OpenRecordset(ablauf.MonatsAbfrage(QStringLiteral("PersonalNr"), QStringLiteral(" ASC")),
                                                                dao::Parameter{}, dao::dbOpenDynaset, dao::dbReadOnly);
            anzahl = static_cast<int>(liste.RecordCount());
            if (anzahl == 0)
                throw basis::Fehler(1, QStringLiteral("Für %1/%2 gibt es keine Abrechnungen.").arg(monat).arg(jahr));
            QFile::remove(ausgabe);
            bericht::Job job;
            job.setzePdfDatei(ausgabe);
            job.erlaubeOrdner(QFileInfo(ausgabe).absolutePath());
            abrechnung::fenster::AbrechnungenAusgeben(m, job, liste, {dao::Bookmark()}, monat, bericht::ZielPdfDatei);
            QPdfDocument pdf;
            if (dialoge.meldungen == 0 && pdf.load(ausgabe) != QPdfDocument::Error::None)
                throw basis::Fehler(1, QStringLiteral("Die Ausgabe %1 wurde nicht geschrieben.").arg(ausgabe));
            seiten = pdf.pageCount();
        }
        fehler = dialoge.meldungen;
        if (fehler == 0)
            ws.CommitTrans();
        else
            ws.Rollback();
    } catch (const basis::Fehler& f) {
        ws.Rollback();
        m.MandantSchliessen();
        return abbrechen(f.beschreibung());
    }
    m.MandantSchliessen();
    if (fehler != 0)
        return 1;
    QTextStream(stdout) << anzahl << " Abrechnungen, " << seiten << " Seiten" << Qt::endl;
    return 0;
}

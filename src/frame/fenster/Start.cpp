/*
 * Runs the program from start to end. programmStarten sets the file mask, creates the application,
 * switches to German and installs the dialog service. Only with the single-instance lock does it
 * build the start options and call Hochfahren, running the event loop unless start-up asked to
 * end. Hochfahren works in order: wait cursor and splash, program settings, the client's
 * environment and password hook, the main window, the data folder and the active client, then
 * opening the client. Teardown destroys the window, clears the service and releases the lock.
 */
#include "frame/fenster/Start.h"
#include "data/Mandant.h"
#include "frame/Passwort.h"
#include "frame/Programm.h"
#include "frame/Umgebung.h"
#include "frame/fenster/Anwendung.h"
#include "frame/fenster/HauptFenster.h"
#include "frame/fenster/InfoFenster.h"
#include "frame/fenster/PasswortFenster.h"
#include "konstanten/Waehrung.h"
#include "plattform/bericht/Job.h"
#include "plattform/dialoge/qt/QtDialoge.h"
#include "plattform/hilfen/Arbeitsordner.h"
#include "plattform/registry/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLockFile>
#include <sys/stat.h>

namespace frame {

namespace {
// Ensures a trailing slash, so file names such as ZQLohn.CHM can be appended directly.
QString mitTrenner(const QString& pfad) { return pfad.endsWith(QLatin1Char('/')) ? pfad : pfad + QLatin1Char('/'); }
} // namespace

QTranslator* QtTexteDeutsch()
{
    // Folders are tried in this order; the first where the catalogue both loads and installs wins.
    const QStringList ordner = {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral("/usr/share/qt6/translations"),
                                QStringLiteral("/usr/share/qt5/translations")};
    // Parented to the application so an installed translator lives as long as it does; when no
    // folder works, the translator is deleted.
    auto* t = new QTranslator(QCoreApplication::instance());
    for (const QString& o : ordner)
        if (t->load(QStringLiteral("qtbase_de"), o) && QCoreApplication::installTranslator(t))
            return t;
    delete t;
    return nullptr;
}

QTranslator* DeutschEinstellen()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return QtTexteDeutsch();
}

QString StandardSperrDatei() { return registry::ordner() + QStringLiteral("/zqlohn.lock"); }

std::unique_ptr<QLockFile> EinzelInstanzSichern(const QString& sperrDatei)
{
    QDir().mkpath(QFileInfo(sperrDatei).absolutePath());
    auto sperre = std::make_unique<QLockFile>(sperrDatei);
    sperre->setStaleLockTime(0);
    // A single attempt with no waiting.
    if (!sperre->tryLock(0)) {
        dialoge::MsgBox(ZweiteInstanzText, dialoge::vbNurOK);
        return nullptr;
    }
    return sperre;
}

StartErgebnis Hochfahren(const StartOptionen& o, data::Mandant& m)
{
    StartErgebnis erg;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<InfoFenster> splash;
    if (o.splash) {
        splash = std::make_unique<InfoFenster>();
        splash->show();
        // Lets the splash paint before the slower work below.
        QCoreApplication::processEvents();
    }

    Programm& p = programm();
    p.DMKurs = 1.95583;
    EinstellungenLesen(p);

    m.setzeUmgebung(o.umgebung ? o.umgebung : &rahmenUmgebung());
    // Currency status text goes to panel 5, and only while a main window exists.
    konstanten::waehrungsAnbindung().StatusleisteWaehrung = [](const QString& text) {
        if (rahmen())
            rahmen()->statusPanel(5, text, QString());
    };
    setzePasswortAbfrage(&PasswortAbfragen);

    erg.fenster = std::make_unique<HauptFenster>(m);
    HauptFenster& h = *erg.fenster;
    // Only a Qt dialog service learns the main window.
    if (auto* qt = dynamic_cast<dialoge::QtDialoge*>(&dialoge::dienst()))
        qt->setzeHauptfenster(&h);
    h.platzAnwenden(p.fenster);
    h.show();
    h.leistenAnwenden();
    p.ReportDatum = QDate::currentDate();

    const QString programmPfad = mitTrenner(QDir::cleanPath(o.programmPfad));
    m.ProgrammPfad = programmPfad;
    // The data folder comes from the command line and the program folder; leftover work files in
    // it are removed right after.
    m.DatenPfad = DatenordnerWaehlen(o.kommandozeile, programmPfad);
    hilfen::AlleArbeitsresteEntfernen(m.DatenPfad);
    m.MandantNr = AktivenMandantenLesen();
    // The help file is recorded only when it exists; otherwise the value stays empty.
    p.HilfeDatei = QFileInfo(programmPfad + QStringLiteral("ZQLohn.CHM")).isFile() ? programmPfad + QStringLiteral("ZQLohn.CHM") : QString();

    QCoreApplication::processEvents();
    h.show();
    splash.reset();
    QCoreApplication::processEvents();

    h.hilfe(QStringLiteral("Aktuelle Mandanten-Daten werden eingelesen! Bitte warten..."));
    erg.mandant = MandantBeimStartOeffnen(m);
    // Removes the wait cursor set above together with any stacked on it while the client was
    // opened.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    h.mandantGeaendert();

    switch (erg.mandant) {
    // Closes without the window's end handling.
    case StartMandant::SofortBeenden:
        h.ohneEndbehandlung();
        h.close();
        erg.beenden = true;
        break;
    // Closes with the window's end handling.
    case StartMandant::KeinerFrei:
        h.close();
        erg.beenden = true;
        break;
    // A client is open, so the program runs on.
    default:
        Jahr2000Pruefen();
        p.FormularFreigabe = QStringLiteral("ZQ-Software, Vordruckmuster der Lohnsteuer-Anmeldung amtlich genehmigt");
        h.hilfe(QString());
        break;
    }
    return erg;
}

int programmStarten(int argc, char** argv)
{
    // Everything the program writes (client files, backups, exports, outbox, journals, reports) is
    // payroll data: created for its user only.
    ::umask(077);
    // Its dispatch keeps a failure that escaped a window's handler from ending the program.
    Anwendung app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQLOHN30"));
    bericht::VorschauresteEntfernen();
    DeutschEinstellen();
    dialoge::QtDialoge dienst;
    dialoge::setzeDienst(&dienst);

    int rc = 0;
    if (auto sperre = EinzelInstanzSichern(StandardSperrDatei())) {
        QStringList teile = QCoreApplication::arguments();
        // The first argument is the program itself.
        if (!teile.isEmpty())
            teile.removeFirst();
        StartOptionen o;
        o.kommandozeile = teile.join(QLatin1Char(' '));
        o.programmPfad = QCoreApplication::applicationDirPath();
        data::Mandant& m = data::aktuellerMandant();
        StartErgebnis erg = Hochfahren(o, m);
        if (!erg.beenden)
            rc = app.exec();
        // The service stops pointing at the window before the window is destroyed.
        dienst.setzeHauptfenster(nullptr);
        // The window is destroyed here, while the QApplication still exists.
        erg.fenster.reset();
    }
    // The service pointer to the local dienst is cleared before dienst goes out of scope; the lock
    // was already released at the end of the block.
    dialoge::setzeDienst(nullptr);
    return rc;
}

} // namespace frame

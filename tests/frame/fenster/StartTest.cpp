// Start-up as a user starts the program, and the settings written at its end.
#include "../TestMandanten.h"
#include "frame/Fensterplatz.h"
#include "frame/Programm.h"
#include "frame/fenster/HauptFenster.h"
#include "frame/fenster/Start.h"
#include "plattform/dialoge/qt/QtDialoge.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QPushButton>
#include <QTemporaryDir>
#include <map>
#include <QLockFile>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

// Reads from the window section; "<fehlt>" comes back when the key was never written.
QString einstellung(const QString& name)
{
    return registry::GetSetting(registry::App, frame::AbschnittFenster, name, QStringLiteral("<fehlt>"));
}

class Start : public testmandanten::MitMandanten {
protected:
    void TearDown() override
    {
        // The window is told to skip its end handling before it is destroyed; closing it is what
        // writes the settings the tests check.
        if (erg_.fenster)
            erg_.fenster->ohneEndbehandlung();
        erg_.fenster.reset();
        testmandanten::MitMandanten::TearDown();
    }
    frame::StartErgebnis hochfahren(const QString& kommandozeile = QString())
    {
        frame::StartOptionen o;
        o.kommandozeile = kommandozeile;
        o.programmPfad = programm_;
        o.splash = true;
        o.umgebung = &umgebung_;
        return frame::Hochfahren(o, m_);
    }
    frame::StartErgebnis erg_;
};

TEST_F(Start, ErsterStartLegtMandantNullImDatenordnerAnUndZeigtDasHauptfenster)
{
    const QString daten = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
    QDir(daten).removeRecursively();   // the run folder is shared by the tests of this program
    // One OK is queued for the single message this start shows.
    dialoge_.antworte(dialoge::vbOK);   // the new client is reported
    erg_ = hochfahren();
    ASSERT_TRUE(erg_.fenster);
    EXPECT_FALSE(erg_.beenden);
    EXPECT_EQ(erg_.mandant, frame::StartMandant::Offen);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Der neue Mandant mit der Nr: 0 wurde angelegt!")));

    EXPECT_TRUE(m_.offen());
    EXPECT_EQ(m_.MandantNr, 0);
    // The payroll lands in the user's data folder; the program folder keeps only the template.
    EXPECT_EQ(m_.DatenPfad, daten);
    EXPECT_EQ(einstellung(QStringLiteral("Datenlaufwerk")), daten);
    EXPECT_TRUE(QFile::exists(daten + QStringLiteral("DUDE000.MDB")));
    EXPECT_FALSE(QFile::exists(programm_ + QStringLiteral("/DUDE000.MDB")));

    frame::HauptFenster& h = *erg_.fenster;
    EXPECT_EQ(h.windowTitle(), QStringLiteral("ZQ-Lohn 27"));
    EXPECT_TRUE(h.isVisible());
    const QRect schirm = h.screen()->geometry();
    // The window takes 80 % of the screen and is centred horizontally. A 1920-pixel-wide screen
    // gives 1536 pixels at x = 192, allowing 2 pixels for rounding.
    EXPECT_NEAR(h.width(), schirm.width() * 0.8, 2);
    EXPECT_NEAR(h.height(), schirm.height() * 0.8, 2);
    EXPECT_NEAR(h.x(), (schirm.width() - h.width()) / 2, 2);

    QStringList menues;
    for (QAction* a : h.menuBar()->actions())
        menues << a->text();
    EXPECT_EQ(menues, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Stammdaten"), QStringLiteral("&Abrechnung"),
                                   QStringLiteral("&Listen"), QStringLiteral("Fenster"), QStringLiteral("?")}));

    EXPECT_TRUE(h.leisteSichtbar());
    const QStringList tasten = h.leiste()->schluessel();
    // Twenty keys in the key bar, from Personal to ELStAM.
    ASSERT_EQ(tasten.size(), 20);
    EXPECT_EQ(tasten.first(), QStringLiteral("Personal"));
    EXPECT_EQ(tasten.last(), QStringLiteral("ELStAM"));
    QAction* abrechnung = h.leiste()->knopf(QStringLiteral("Abrechnung"));
    EXPECT_EQ(abrechnung->text(), QStringLiteral("Abrechg"));
    EXPECT_EQ(abrechnung->toolTip(), QStringLiteral("Abrechnungen bearbeiten"));
    EXPECT_FALSE(abrechnung->icon().isNull());
    EXPECT_TRUE(h.leiste()->knopfSichtbar(QStringLiteral("Schrift")));

    EXPECT_TRUE(h.statusSichtbar());
    EXPECT_EQ(h.panel(1)->text(), QStringLiteral("Bereit"));
    EXPECT_EQ(h.panel(2)->text(), QStringLiteral("Mär - 2024"));
    EXPECT_EQ(h.panel(2)->toolTip(), QStringLiteral("Abrechnungsmonat/Jahr"));
    EXPECT_EQ(h.panel(3)->text(), QStringLiteral("0"));
    EXPECT_EQ(h.panel(3)->toolTip(), QStringLiteral("Mandant-Nr: 0  Datenbank: ") + m_.MandantDatei);
    EXPECT_EQ(h.panel(4)->text(), QStringLiteral("Neuer Mandant 0"));
    EXPECT_EQ(h.panel(5)->text(), QStringLiteral("EUR"));
    EXPECT_EQ(h.panel(5)->toolTip(), QStringLiteral("Eingestellte Währung"));
    EXPECT_TRUE(h.druckJobOffen());
    EXPECT_EQ(h.druckJobOption(135), -1);
    EXPECT_EQ(h.druckJobOption(70), 1252);
}

TEST_F(Start, EinstellungenDesEndesGeltenBeimNaechstenStart)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 4);
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Aktiver Mandant"), QStringLiteral("4"));
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), daten_ + QLatin1Char('/'));
    erg_ = hochfahren();
    ASSERT_TRUE(erg_.fenster);
    EXPECT_EQ(m_.MandantNr, 4);
    frame::HauptFenster& h = *erg_.fenster;
    frame::programm().opt.Funktionsleiste = false;
    frame::programm().opt.TabellenOhneZebramuster = true;
    frame::programm().ProgrammSchrift.groesse = 12;
    // The changed options are applied before the close, so the end writes them.
    h.optionenAnwenden();
    h.setGeometry(100, 80, 640, 480);
    h.close();
    EXPECT_FALSE(m_.offen());
    EXPECT_EQ(einstellung(QStringLiteral("Funktionsleiste")), QStringLiteral("False"));
    EXPECT_EQ(einstellung(QStringLiteral("Statuszeile")), QStringLiteral("True"));
    EXPECT_EQ(einstellung(QStringLiteral("TabellenOhneZebramuster")), QStringLiteral("True"));
    EXPECT_EQ(einstellung(QStringLiteral("Schriftpoint")), QStringLiteral("12"));
    EXPECT_EQ(einstellung(QStringLiteral("Aktiver Mandant")), QStringLiteral("4"));
    EXPECT_EQ(einstellung(QStringLiteral("State")), QStringLiteral("0"));
    // The width is stored in twips. At 96 dpi, 640 pixels are 640 × 1440 / 96 = 9600.
    EXPECT_EQ(einstellung(QStringLiteral("Width")), QString::number(qRound(frame::TwipsAusPixel(640, h.screen()->logicalDotsPerInch()))));
    erg_.fenster.reset();

    // Resets the shared program state, so the second start can only take the options from what the
    // first run's end stored.
    frame::programm() = frame::Programm{};
    erg_ = hochfahren();
    ASSERT_TRUE(erg_.fenster);
    EXPECT_EQ(m_.MandantNr, 4);
    EXPECT_FALSE(erg_.fenster->leisteSichtbar());
    EXPECT_TRUE(frame::programm().opt.TabellenOhneZebramuster);
    EXPECT_EQ(frame::programm().ProgrammSchrift.groesse, 12);
    EXPECT_EQ(erg_.fenster->geometry(), QRect(100, 80, 640, 480));
}

TEST_F(Start, MaximiertBeendetStartetMaximiert)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), daten_ + QLatin1Char('/'));
    // State 2 is maximized; the close keeps that and writes no Top position.
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("State"), QStringLiteral("2"));
    erg_ = hochfahren();
    ASSERT_TRUE(erg_.fenster);
    EXPECT_TRUE(erg_.fenster->isMaximized());
    erg_.fenster->close();
    EXPECT_EQ(einstellung(QStringLiteral("State")), QStringLiteral("2"));
    EXPECT_EQ(einstellung(QStringLiteral("Top")), QStringLiteral("<fehlt>"));
}

TEST_F(Start, DLWOrdnerOhneDateienWirdGemeldet)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), daten_ + QLatin1Char('/'));
    const QString leer = ordner() + QStringLiteral("/leer");
    QDir().mkpath(leer);
    dialoge_.antworte(dialoge::vbOK);
    // The /DLW: folder exists but holds no client file. The start reports it as a missing folder
    // and keeps the data folder from the settings.
    erg_ = hochfahren(QStringLiteral("/DLW:") + leer);
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Der Aufrufparameter DLW zeigt auf ein nicht vorhandenes Verzeichnis.")});
    EXPECT_EQ(m_.DatenPfad, daten_ + QLatin1Char('/'));
    EXPECT_TRUE(m_.offen());
}

TEST_F(Start, NeinZuWeiterenMandantenBeendetOhneZuSpeichern)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0, QStringLiteral("null"));
    testmandanten::MandantVorbereiten(programm_, daten_, 1, QStringLiteral("eins"));
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), daten_ + QLatin1Char('/'));
    frame::StartOptionen o;
    o.programmPfad = programm_;
    o.splash = false;
    // Every client password is refused.
    o.umgebung = &umgebung_;
    // Every password question is answered no.
    umgebung_.antwort = [](int) { return false; };
    // The answer No to the question about the other clients ends the program. No window was
    // closed, so no State is written.
    dialoge_.antworte(dialoge::vbNein);
    erg_ = frame::Hochfahren(o, m_);
    EXPECT_TRUE(erg_.beenden);
    EXPECT_EQ(erg_.mandant, frame::StartMandant::SofortBeenden);
    EXPECT_EQ(einstellung(QStringLiteral("State")), QStringLiteral("<fehlt>"));
}

// Whatever private work file or folder a killed run left in the data folder (or in a folder the
// program keeps there) is gone after the start; the client files and names that only look alike stay.
TEST_F(Start, EntferntJedenArbeitsrestImDatenordner)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), daten_ + QLatin1Char('/'));
    // A name ending in "/" is a folder, made with a file in it.
    const auto anlegen = [&](const QString& name) {
        // A name ending in "/" becomes a folder containing one file called "inhalt".
        const QString pfad = daten_ + QLatin1Char('/') + name + (name.endsWith(QLatin1Char('/')) ? QStringLiteral("inhalt") : QString());
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("PIN 1234");
    };
    const QStringList reste = {
        QStringLiteral(".zq-arbeit-archiv-Ab12Cd/"),
        QStringLiteral(".zq-arbeit-archiv-Ef34Gh"),
        QStringLiteral(".zq-entpacken-Ab12Cd"),
        QStringLiteral("Reports/.zq-entpacken-Ef34Gh"),   // a restore of the report files
        QStringLiteral(".zq-kopie-Ab12Cd"),
        QStringLiteral("Sicherung/.zq-retten-Ab12Cd"),
        QStringLiteral(".zq-Ab12Cd.pdf"),
        QStringLiteral("ElsterAusgang/.zq-Ab12Cd.tmp"),
        QStringLiteral("Mandant000/PSE/.zq-pse-Ab12Cd/"),
    };
    const QStringList bleiben = {
        QStringLiteral("DUDE000.MDB"),
        QStringLiteral("DUDE001.MDB"),
        QStringLiteral("DUDE001.MDB-journal"),
        QStringLiteral("zq-kopie-Ab12Cd"),
        QStringLiteral(".zqkopie-Ab12Cd"),
        QStringLiteral(".zq-Ab12Cd7.pdf"),
        QStringLiteral(".zq-Ab12Cd.xml"),
        QStringLiteral("Reports/Abrechnung.LST"),
        QStringLiteral("Sicherung/ZQLohnSicherungMandanten.ZIP"),
        QStringLiteral("Backup/DUDE001.MDB"),
        QStringLiteral("ElsterAusgang/LStA_20240510-120000.xml"),
        QStringLiteral("Mandant000/PSE/eric_private.p12"),
    };
    // DUDE000.MDB, the first kept name, is not written here, but the check below still expects it
    // after the start.
    for (const QString& n : reste + bleiben.mid(1))
        anlegen(n);
    erg_ = hochfahren();
    ASSERT_TRUE(erg_.fenster);
    ASSERT_TRUE(m_.offen());

    QStringList da;
    for (const QString& n : reste + bleiben)
        if (QFileInfo::exists(daten_ + QLatin1Char('/') + n))
            da << n;
    // The names are joined into one string so a failure shows all of them at once. The kept names
    // include ".zq-Ab12Cd7.pdf" and ".zq-Ab12Cd.xml", while ".zq-Ab12Cd.pdf" and ".zq-Ab12Cd.tmp"
    // are removed.
    EXPECT_EQ(da.join(QStringLiteral(", ")).toStdString(), bleiben.join(QStringLiteral(", ")).toStdString());
}

TEST(ZweiteInstanz, WirdAbgewiesen)
{
    dialoge::SkriptDialoge d;
    // Uses scripted dialogs for this test and puts the previous service back at the end.
    dialoge::DialogDienst* vorher = dialoge::setzeDienst(&d);
    QTemporaryDir tmp;
    const QString sperre = tmp.path() + QStringLiteral("/zqlohn.lock");
    auto erste = frame::EinzelInstanzSichern(sperre);
    ASSERT_TRUE(erste);
    EXPECT_TRUE(d.gezeigt().empty());
    d.antworte(dialoge::vbOK);
    // While the first lock is held, a second call shows the second-instance text and fails. Once
    // it is released, a new call succeeds.
    EXPECT_FALSE(frame::EinzelInstanzSichern(sperre));
    EXPECT_EQ(d.texte(), QStringList{frame::ZweiteInstanzText});
    erste.reset();
    EXPECT_TRUE(frame::EinzelInstanzSichern(sperre));
    dialoge::setzeDienst(vorher);
}

// Under a server's C.UTF-8 (the test programs run under it) the program reads German all the same:
// the calendar of a date input, numbers in inputs, Qt's own texts and the file dialog's sizes,
// dates and types.
TEST(DeutschAlsStandard, AuchUnterCUtf8)
{
    ASSERT_NE(QLocale::system().language(), QLocale::German);
    // The other tests of this program keep the locale and texts they had.
    struct Zurueck {
        // Declared before texte, so the previous locale is captured before DeutschEinstellen
        // changes it. The destructor undoes both even when an assertion ends the test early.
        QLocale vorher;
        QTranslator* texte = frame::DeutschEinstellen();
        ~Zurueck()
        {
            QCoreApplication::removeTranslator(texte);
            delete texte;
            QLocale::setDefault(vorher);
        }
    } zurueck;
    ASSERT_TRUE(zurueck.texte);

    QDateEdit datum(QDate(2026, 12, 16));
    datum.setCalendarPopup(true);
    auto* monat = datum.calendarWidget()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(monat);
    QDoubleSpinBox zahl;
    zahl.setRange(0, 1e6);
    zahl.setValue(1234.5);
    QDialogButtonBox knoepfe(QDialogButtonBox::Cancel);

    QTemporaryDir ordner;
    ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("Unterordner")));
    {
        QFile f(ordner.filePath(QStringLiteral("daten.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1536 bytes are 1.5 KiB, shown German-style as "1,50 KiB".
        f.write(QByteArray(1536, 'x'));
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(18, 18, 28)), QFileDevice::FileModificationTime));
    }
    // What the file dialog of the program shows in its list, by name: size, type, date.
    std::map<QString, QStringList> zeilen;
    // Runs inside the file dialog's modal loop. The list model fills asynchronously, so the lambda
    // waits up to ten seconds for both entries. It stores size, type and date for each name, then
    // closes the dialog. If no file dialog is active, nothing is stored and the expectations below
    // fail.
    QTimer::singleShot(0, [&zeilen] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        auto* liste = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        QDeadlineTimer frist(10000);
        while (liste && liste->model()->rowCount(liste->rootIndex()) < 2 && !frist.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int z = 0; liste && z < liste->model()->rowCount(liste->rootIndex()); ++z) {
            const auto zelle = [&](int s) { return liste->model()->index(z, s, liste->rootIndex()).data().toString(); };
            zeilen[zelle(0)] = QStringList{zelle(1), zelle(2), zelle(3)};
        }
        dlg->reject();
    });
    dialoge::QtDialoge dienst;
    dialoge::DateiDialog d;
    d.titel = QStringLiteral("Datei wählen");
    d.startOrdner = ordner.path();
    d.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
    // The dialog is rejected, so no file is returned.
    EXPECT_TRUE(dienst.datei(d).isEmpty());

    // The entries read are: the type of the folder, the size of the file, and its date in short
    // German form, "16.12.26 18:18".
    const QStringList gezeigt = {monat->text(), zahl.text(), knoepfe.button(QDialogButtonBox::Cancel)->text(),
                                 zeilen[QStringLiteral("Unterordner")].value(1), zeilen[QStringLiteral("daten.txt")].value(0),
                                 zeilen[QStringLiteral("daten.txt")].value(2)};
    EXPECT_EQ(gezeigt, (QStringList{QStringLiteral("Dezember"), QStringLiteral("1234,50"), QStringLiteral("Abbrechen"), QStringLiteral("Verzeichnis"),
                                    QStringLiteral("1,50 KiB"), QStringLiteral("16.12.26 18:18")}));
}

} // namespace

// The archiving window as a clerk uses it: first use, the kept choices, the year checks, the folder
// dialog and both modes started from the button.
#include "../ArchivFixture.h"

#include "mandanten/fenster/ArchivierungFenster.h"
#include "plattform/registry/Registry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QKeyEvent>

using namespace Qt::StringLiterals;
using mandanten::fenster::Archivierung;

namespace {

// Each test works on the fixture's client data and on `m_`, the client object every window here is
// built from. Message-box answers are queued in `dialoge_`, and the boxes shown are recorded there
// too. The third test changes `m_.ProgrammPfad` after the window is open and expects the next
// click to see the change.
class ArchivierungFenster : public mandantentest::MandantenFixture {
protected:
    void SetUp() override
    {
        MandantenFixture::SetUp();
        // The index template and DTD lie beside the test program.
        m_.ProgrammPfad = QCoreApplication::applicationDirPath();
    }
    // `processEvents()` handles the events that `show()` queued before the caller looks at the
    // window. The window is returned owned, so it closes and is destroyed when the test's pointer
    // goes out of scope.
    std::unique_ptr<Archivierung> oeffnen()
    {
        auto w = std::make_unique<Archivierung>(m_);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Returns an empty string when no box was shown yet, so a test can compare the last message
    // without checking the count first.
    QString letzteMeldung() const { return dialoge_.gezeigt().empty() ? QString() : dialoge_.gezeigt().back().text; }
};

TEST_F(ArchivierungFenster, ErsteNutzungUndGemerkteWahl)
{
    // A value is stored under this program's settings before the window first opens. The
    // expectations that follow describe the first opening with that setting present.
    registry::SaveSetting(u"ZQLOHN30"_s, u"Archivierung"_s, u"ArchivierungOptionenFeldtrenner"_s, u"5"_s);
    auto w = oeffnen();
    EXPECT_EQ(w->windowTitle(), u"Archivierungsfunktion"_s);
    // With nothing chosen yet, the year shows 2023, and both folders fall back to the fixture's
    // data folder with a trailing '/'.
    EXPECT_EQ(w->geschaeftsjahr()->text(), u"2023"_s);
    EXPECT_EQ(w->bereitstellungsordner(), daten() + u'/');
    EXPECT_EQ(w->sicherungslaufwerk()->text(), daten() + u'/');
    EXPECT_TRUE(w->option(0)->isChecked());
    EXPECT_EQ(w->angabe(0)->text(), u"Muster"_s);
    EXPECT_EQ(w->angabe(1)->text(), QString());
    EXPECT_EQ(w->tabs()->tabText(1), u"&2-Digitale Lohnschnittstelle (DLS)"_s);

    // A folder chosen without a trailing separator gets one; a cancelled dialog keeps it.
    dialoge_.antworteText(ordner() + u"/ablage"_s);
    // The prompt shown by the folder dialog carries the currently set folder as its "old setting".
    // Here that is still the data folder.
    w->auswaehlen()->click();
    EXPECT_EQ(dialoge_.gezeigt().back().text, u"Bitte wählen Sie das Bereitstellungslaufwerk / Verzeichnis aus\r\nAlte Einstellung: "_s +
                                                   daten() + u'/');
    // An empty text answer stands for a cancelled dialog, so the folder from the first click must
    // stay.
    dialoge_.antworteText(QString());
    w->auswaehlen()->click();
    EXPECT_EQ(w->bereitstellungsordner(), ordner() + u"/ablage/"_s);

    w->option(2)->setChecked(true);
    w->angabe(1)->setText(u"Kiel"_s);
    // Closing by Escape must still keep the choices. The second window opened below reads back the
    // folder, option 2 and "Kiel".
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &esc);
    EXPECT_FALSE(w->isVisible());

    auto w2 = oeffnen();
    EXPECT_EQ(w2->bereitstellungsordner(), ordner() + u"/ablage/"_s);
    EXPECT_TRUE(w2->option(2)->isChecked());
    EXPECT_EQ(w2->angabe(1)->text(), u"Kiel"_s);
    // `unerwartet()` collects boxes that had no queued answer. An empty list means every message
    // in the test was one it planned for.
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

TEST_F(ArchivierungFenster, JahrWirdGeprueft)
{
    auto w = oeffnen();
    // With an empty year, the window refuses to start and puts the focus back into the year field.
    w->geschaeftsjahr()->clear();
    dialoge_.antworte(dialoge::vbOK);
    w->erstellen()->click();
    EXPECT_EQ(letzteMeldung(), u"Bitte erst das Geschäftsjahr für die Archivierung / Datenüberlassung einstellen!"_s);
    EXPECT_EQ(QApplication::focusWidget(), w->geschaeftsjahr());

    // 1990 lies outside the accepted range. Because no folder was chosen in this test, the check
    // for written output looks in the data folder.
    w->geschaeftsjahr()->setText(u"1990"_s);
    dialoge_.antworte(dialoge::vbOK);
    w->erstellen()->click();
    EXPECT_TRUE(letzteMeldung().startsWith(u"Die Eingabe liegt nicht im festgelegten Bereich!"_s)) << letzteMeldung().toStdString();
    EXPECT_FALSE(QDir(daten() + u"/DLS_Mandant007"_s).exists());
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

TEST_F(ArchivierungFenster, BeideArtenAusDemFenster)
{
    auto w = oeffnen();
    // Every output of this test goes under this chosen folder.
    dialoge_.antworteText(ordner() + u"/pruefung"_s);
    w->auswaehlen()->click();

    // DLS with a firm name that needs escaping.
    w->tabs()->setCurrentIndex(1);
    // The '&', '<' and '>' must be escaped in the generated XML, or the validation below fails.
    w->angabe(0)->setText(u"Müller & Söhne <GmbH>"_s);
    dialoge_.antworte(dialoge::vbOK);
    w->erstellen()->click();
    EXPECT_TRUE(letzteMeldung().startsWith(u"Die Dateien für die DLS-Schnittstelle wurden in diesem Ordner erzeugt:"_s))
        << letzteMeldung().toStdString();
    const QString index = ordner() + u"/pruefung/DLS_Mandant007/2023/index.xml"_s;
    QString aus;
    // `xmllint --valid` checks the index against its DTD, and `--nonet` keeps it from loading
    // anything over the network. Exit code 0 means the file is well formed and valid; on failure,
    // the tool's output in `aus` is printed.
    EXPECT_EQ(mandantentest::ausfuehren(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--valid"_s, index}, &aus), 0) << aus.toStdString();
    // After a successful run, the focus moves to the close button.
    EXPECT_EQ(QApplication::focusWidget(), w->schliessen());

    // The audit copy; the client is open again afterwards.
    w->tabs()->setCurrentIndex(0);
    dialoge_.antworte(dialoge::vbOK);
    w->erstellen()->click();
    EXPECT_TRUE(letzteMeldung().startsWith(u"Die Archivierungsfunktion ist beendet!"_s)) << letzteMeldung().toStdString();
    // The audit copy is named from the year and the three-digit client file name, and is written
    // into the chosen folder.
    EXPECT_TRUE(QFile::exists(ordner() + u"/pruefung/Jahr2023DUDE007.MDB"_s));
    // After the copy is made, the client's database must be open again for further work.
    EXPECT_TRUE(m_.offen());

    // Missing templates: the message of the installation, nothing written.
    m_.ProgrammPfad = ordner();
    w->geschaeftsjahr()->setText(u"2016"_s);
    w->tabs()->setCurrentIndex(1);
    dialoge_.antworte(dialoge::vbOK);
    w->erstellen()->click();
    EXPECT_TRUE(letzteMeldung().startsWith(u"Für das DLS-Format werden diese 2 Installationsdateien benötigt:"_s));
    EXPECT_FALSE(QDir(ordner() + u"/pruefung/DLS_Mandant007/2016"_s).exists());
    EXPECT_TRUE(dialoge_.unerwartet().empty());
}

} // namespace

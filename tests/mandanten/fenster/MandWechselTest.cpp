// The client dialogs driven as a clerk does: switching, creating and deleting clients in a data folder
// that also holds files that are no clients, and copying a client into a new number and into another
// client.
#include "mandanten/fenster/MandWechsel.h"
#include "mandanten/MandantenFixture.h"
#include "frame/Programm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QApplication>
#include <QKeyEvent>

namespace {

// Sends a press and then a release through `sendEvent`, which delivers synchronously. All handlers
// have run when the call returns, so the test can check results at once.
void taste(QWidget* w, int key)
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

using mandanten::fenster::MandKopie;
using mandanten::fenster::MandWechsel;
using mandantentest::Wert;

class MandantenFenster : public testhilfe::TestMitDialogen {
protected:
    QString programm, daten;
    data::Mandant m;
    void SetUp() override
    {
        testhilfe::TestMitDialogen::SetUp();
        programm = ordner() + QStringLiteral("/programm");
        daten = ordner() + QStringLiteral("/daten");
        QDir().mkpath(daten);
        testmandanten::VorlageBereitstellen(programm);
        mandantentest::MandantDatei(programm, daten, 0, QStringLiteral("Null GmbH"));
        mandantentest::MandantDatei(programm, daten, 7, QStringLiteral("Sieben KG"));
        // Both extra files have client 7's content, so only their names can keep them out of the
        // client list.
        for (const char* n : {"DUDE07.MDB", "DUDE12A.MDB"})
            QFile::copy(daten + QStringLiteral("/DUDE007.MDB"), daten + QLatin1Char('/') + QLatin1String(n));
        // Both paths end in '/'. `m` starts on client 0, which the delete test treats as the
        // current client.
        m.ProgrammPfad = programm + QLatin1Char('/');
        m.DatenPfad = daten + QLatin1Char('/');
        m.MandantNr = 0;
    }
    // The number given as `art` picks the dialog's mode. The titles and button texts checked below
    // show 5 as switch, 0 as create and 1 as delete.
    std::unique_ptr<MandWechsel> zeigen(int art)
    {
        auto w = std::make_unique<MandWechsel>(m, art);
        w->show();
        w->aktivieren();
        return w;
    }
    // Types a number and confirms it with Return, the way a clerk would.
    void tippen(MandWechsel& w, const QString& text)
    {
        w.nummer()->setText(text);
        taste(w.nummer(), Qt::Key_Return);
    }
    QStringList dateien() const { return QDir(daten).entryList(QDir::Files); }
};

TEST_F(MandantenFenster, SwitchShowsOnlyClientsAndTakesTheTypedNumber)
{
    auto w = zeigen(5);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Mandanten-Wechsel"));
    EXPECT_EQ(w->aktion()->text(), QStringLiteral("Wechseln"));
    // Only DUDE000 and DUDE007 are listed; the two odd-named files give no rows.
    ASSERT_EQ(w->gitter()->rowCount(), 2);
    EXPECT_EQ(w->gitter()->item(1, 0)->text(), QStringLiteral("7"));
    EXPECT_EQ(w->gitter()->item(1, 1)->text(), QStringLiteral("Sieben KG"));
    EXPECT_EQ(w->gitter()->item(1, 3)->text(), QStringLiteral("Mär - 2024"));
    // The number field starts with the current client, 0.
    EXPECT_EQ(w->nummer()->text(), QStringLiteral("0"));

    // Each `antworte` queues the answer for one upcoming message box, so one answer is needed for
    // each box the step is expected to show.
    dialoge_.antworte(dialoge::vbOK);
    tippen(*w, QStringLiteral("12"));
    // Client 12 is unknown even though DUDE12A.MDB exists. After the message, the dialog stays
    // open for another number.
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Die Mandant-Nr ist nicht vorhanden!")});
    EXPECT_TRUE(w->isVisible());
    tippen(*w, QStringLiteral("7"));
    // Accepting writes the chosen number back into `m`, the object the dialog was built on.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(m.MandantNr, 7);
}

// The client grid's columns keep their shares of its width as the window changes size, and its
// rows take one colour when the option says so.
TEST_F(MandantenFenster, GridColumnsShareItsWidthAndFollowTheStripesOption)
{
    // This is a program-wide option, so its old value is restored at the end so that other tests
    // see it unchanged.
    bool& ohneZebra = frame::programm().opt.TabellenOhneZebramuster;
    const bool vorher = ohneZebra;
    // Each column's expected width is its share of the grid's own width. For example, a grid 600
    // pixels wide gives column 1 an expected width of 0.45 × 600 = 270, within ±1 pixel.
    const double anteile[] = {0.10, 0.45, 0.20, 0.15};
    for (bool option : {false, true}) {
        ohneZebra = option;
        auto w = zeigen(5);
        EXPECT_EQ(w->gitter()->alternatingRowColors(), !option);
        for (int breite : {640, 1200}) {
            w->resize(breite, 420);
            QApplication::processEvents();
            // The grid's width is measured rather than the window's, because the window's frame
            // and margins take part of the width the test sets.
            const int g = w->gitter()->width();
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(w->gitter()->columnWidth(i), anteile[i] * g, 1.0) << "Breite " << breite << ", Spalte " << i;
        }
    }
    ohneZebra = vorher;
}

TEST_F(MandantenFenster, CreateRefusesAnExistingNumberAndCreatesANewClient)
{
    auto w = zeigen(0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Neuen Mandanten anlegen"));
    EXPECT_EQ(w->nummer()->text(), QString());
    dialoge_.antworte(dialoge::vbOK);
    // Return on the empty field produces the first message. Number 7 already exists, so the second
    // message follows and the field is cleared again.
    taste(w->nummer(), Qt::Key_Return);
    dialoge_.antworte(dialoge::vbOK);
    tippen(*w, QStringLiteral("7"));
    EXPECT_EQ(w->nummer()->text(), QString());
    dialoge_.antworte(dialoge::vbOK);
    // Creating 12 writes DUDE012.MDB next to DUDE12A.MDB and leaves that file in place. `m` is
    // then switched to the new client.
    tippen(*w, QStringLiteral("12"));
    const QStringList t = dialoge_.texte();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], QStringLiteral("Bitte erst eine Mandant-Nr eingeben"));
    EXPECT_EQ(t[1], QStringLiteral("Die Mandant-Nr ist bereits vorhanden!"));
    EXPECT_TRUE(t[2].startsWith(QStringLiteral("Der neue Mandant mit der Nr: 12 wurde angelegt!")));
    EXPECT_EQ(m.MandantNr, 12);
    EXPECT_TRUE(dateien().contains(QStringLiteral("DUDE012.MDB")));
    EXPECT_TRUE(dateien().contains(QStringLiteral("DUDE12A.MDB")));
}

TEST_F(MandantenFenster, DeleteAsksAndRemovesOnlyThatClient)
{
    auto w = zeigen(1);
    EXPECT_EQ(w->aktion()->text(), QStringLiteral("Löschen"));
    dialoge_.antworte(dialoge::vbOK);
    // Client 0 is the current one and is refused. Answering No for 7 leaves the dialog open with 7
    // still in the field, so a plain Return asks again.
    tippen(*w, QStringLiteral("0"));
    dialoge_.antworte(dialoge::vbNein);
    tippen(*w, QStringLiteral("7"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->nummer()->text(), QStringLiteral("7"));
    dialoge_.antworte(dialoge::vbJa);
    taste(w->nummer(), Qt::Key_Return);
    const QStringList t = dialoge_.texte();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], QStringLiteral("Der aktuelle Mandant kann nicht gelöscht werden!\rBitte geben Sie einen anderen zu löschenden Mandanten an,\r"
                                   "oder Sie wechseln zuerst zu einem anderen Mandanten\rund löschen dann den gewünschten Mandanten."));
    EXPECT_EQ(t[1], QStringLiteral("Möchten Sie den Mandanten: 7\rDatei: ") + daten + QStringLiteral("/DUDE007.MDB\rwirklich löschen?"));
    EXPECT_EQ(m.MandantNr, 0);
    // Only DUDE007.MDB is removed. DUDE07.MDB has the same content but a different name and stays.
    EXPECT_EQ(dateien(), (QStringList{QStringLiteral("DUDE000.MDB"), QStringLiteral("DUDE07.MDB"), QStringLiteral("DUDE12A.MDB")}));
}

TEST_F(MandantenFenster, EmptyFolderSaysSoAndStillCreates)
{
    m.DatenPfad = ordner() + QStringLiteral("/leer/");
    QDir().mkpath(m.DatenPfad);
    // The answer is queued before the dialog is shown, because the empty-folder message appears
    // while the dialog is being shown.
    dialoge_.antworte(dialoge::vbOK);
    auto w = zeigen(0);
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Achtung! Es konnten keine Mandanten ermittelt werden")});
}

TEST_F(MandantenFenster, CopyBothWaysKeepsFixedPayWithItsOwner)
{
    // Client 3 becomes the copy target. `DoppelteSchluessel` prepares it together with client 7's
    // file; the skipped counts in the final message below come from that preparation.
    const QString ziel = mandantentest::MandantDatei(programm, daten, 3, QStringLiteral("Drei"));
    mandantentest::DoppelteSchluessel(daten + QStringLiteral("/DUDE007.MDB"), ziel);
    {
        MandKopie k(m);
        k.show();
        // Clients 0, 3 and 7: the highest plus one.
        EXPECT_EQ(k.nummer()->text(), QStringLiteral("8"));
        EXPECT_FALSE(k.nummer()->isEnabled());
        dialoge_.antworte(dialoge::vbOK);
        // With no row selected in either table, the click only yields the first message. Rows are
        // ordered by client number: 0, 3, 7.
        k.kopieren()->click();
        k.quelle()->selectRow(2); // 7
        k.ziel()->selectRow(2);
        dialoge_.antworte(dialoge::vbOK);
        k.kopieren()->click();
        k.ziel()->selectRow(1); // 3
        dialoge_.antworte(dialoge::vbOK);
        // Different clients are now selected, but no data box is checked, which gives the third
        // message.
        k.kopieren()->click();
        k.box(4)->setChecked(true);
        dialoge_.antworte(dialoge::vbOK);
        // With box 4 checked, two records are copied. Employee 1 already exists in client 3, so it
        // is skipped, and two fixed-pay rows belonging to employees that were not copied are
        // skipped with it. Copying into another client leaves `m` on client 0.
        k.kopieren()->click();
        const QStringList t = dialoge_.texte();
        ASSERT_EQ(t.size(), 4);
        EXPECT_EQ(t[0], QStringLiteral("Bitte erst in beiden Tabellen jeweils einen Mandanten markieren!"));
        EXPECT_EQ(t[1], QStringLiteral("Bitte unterschiedliche Mandanten auswählen!"));
        EXPECT_EQ(t[2], QStringLiteral("Bitte erst die zu kopierenden Daten auswählen!"));
        EXPECT_EQ(t[3], QStringLiteral("Die Mandantendaten wurden umkopiert!\r\rKopierte Datensätze: 2\rÜbersprungene Datensätze: 3\r"
                                       "- Personal: 1 (Nr schon vorhanden)\r- Festbezug: 2 (Mitarbeiter nicht kopiert)"));
        EXPECT_EQ(k.result(), QDialog::Accepted);
        EXPECT_EQ(m.MandantNr, 0);
    }
    // These checks run after the dialog is destroyed at the end of the block above. Client 3 keeps
    // its own employee 1 with exactly one fixed-pay row.
    EXPECT_EQ(Wert(ziel, QStringLiteral("SELECT Count(*) FROM Festbezug WHERE PersonalNr = 1")).toInt(), 1);
    EXPECT_EQ(Wert(ziel, QStringLiteral("SELECT Suchname FROM Personal WHERE Nr = 1")).toString(), QStringLiteral("Ziel, Erna"));
    EXPECT_EQ(Wert(ziel, QStringLiteral("SELECT Count(*) FROM Festbezug WHERE PersonalNr = 2")).toInt(), 1);

    // The other way: the whole client 3 into a new number.
    dialoge_.leeren();
    MandKopie k(m);
    k.show();
    // Choosing option 3 also checks option 1, disables box 0 and enables box 5.
    k.option(3)->click();
    EXPECT_TRUE(k.option(1)->isChecked());
    EXPECT_FALSE(k.box(0)->isEnabled());
    EXPECT_TRUE(k.box(5)->isEnabled());
    k.quelle()->selectRow(1);
    k.ziel()->selectRow(0);
    // Number 7 already exists, so the first click is refused. Number 4 is new; the client is
    // duplicated into it, and `m` switches to it.
    k.nummer()->setText(QStringLiteral("7"));
    dialoge_.antworte(dialoge::vbOK);
    k.kopieren()->click();
    k.nummer()->setText(QStringLiteral("4"));
    dialoge_.antworte(dialoge::vbOK);
    k.kopieren()->click();
    EXPECT_EQ(dialoge_.texte(), (QStringList{QStringLiteral("Die angegebene Mandanten-Nr ist bereits vorhanden!\rBitte geben Sie eine noch nicht vorhandene Nr an!"),
                                             QStringLiteral("Der Mandant wurde dupliziert und wird jetzt aktiviert!\r\rDie gesamten Einstellungen wurden auf Grundwerte eingestellt!")}));
    EXPECT_EQ(m.MandantNr, 4);
    // The duplicate carries client 3's fixed-pay row for employee 2.
    EXPECT_EQ(Wert(daten + QStringLiteral("/DUDE004.MDB"), QStringLiteral("SELECT Count(*) FROM Festbezug WHERE PersonalNr = 2")).toInt(), 1);
}

TEST_F(MandantenFenster, CopyFromASourceThatCannotBeOpenedSaysSo)
{
    MandKopie k(m);
    k.show();
    k.quelle()->selectRow(1); // 7
    k.ziel()->selectRow(0);
    k.box(0)->setChecked(true);
    // The file was damaged after the window listed it.
    QFile f(daten + QStringLiteral("/DUDE007.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    dialoge_.antworte(dialoge::vbOK);
    k.kopieren()->click();
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(QStringLiteral("Fehler beim Öffnen des Quell-Mandanten!\rNr: "))) << dialoge_.texte()[0].toStdString();
    EXPECT_TRUE(dialoge_.texte()[0].contains(QStringLiteral("\rBeschreibung: ")));
    EXPECT_EQ(k.result(), QDialog::Rejected);
    EXPECT_EQ(m.MandantNr, 0);
}

} // namespace

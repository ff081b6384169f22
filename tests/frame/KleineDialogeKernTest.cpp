// What the small dialogs decide without a window: the open and save dialog's modes, existence check
// and overwrite question; the font dialog's sizes and styles; the query of the field copy.
#include "frame/FeldWerte.h"
#include "frame/FontViewDlg.h"
#include "frame/OpenSaveDlg.h"
#include "plattform/dao/Dao.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QFile>

namespace {

class OpenSaveDlgTest : public testhilfe::TestMitDialogen {
protected:
    QString datei(const char* name, bool anlegen)
    {
        const QString p = QDir(ordner()).filePath(QString::fromLatin1(name));
        if (anlegen) {
            QFile f(p);
            // The QFile closes when it leaves this scope, which leaves an empty file behind for
            // the existence check. A failed open only records a test failure, and the path is
            // still returned.
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return p;
    }
};

// Each case sets a mode, a preset name, whether the chosen file exists and an optional answer to
// the overwrite question. It then checks the result of Show, ReturnPath and the dialogs that were
// recorded.
TEST_F(OpenSaveDlgTest, ModusPrueftUndFragt)
{
    const QString frage = QStringLiteral("Die angegebene Datei ist bereits vorhanden!\rMöchten Sie die vorhandene Datei überschreiben?");
    // wie labels the trace. modus is 1 for the open cases, 2 for the save cases and 0 for none.
    // vorgabe is the preset name. antwort, when present, answers the second dialog.
    // speichernDialog is the expected style of the file dialog.
    const struct Fall {
        const char* wie;
        int modus;
        const char* vorgabe;
        bool vorhanden;
        std::optional<dialoge::Antwort> antwort;
        bool speichernDialog;
        bool ergebnis;
    } faelle[] = {
        {"öffnen, vorhanden", 1, "", true, {}, false, true},
        {"öffnen, fehlt", 1, "", false, {}, false, false},
        {"speichern, neu", 2, "", false, {}, true, true},
        {"speichern, überschreiben ja", 2, "", true, dialoge::vbJa, true, true},
        {"speichern, überschreiben nein", 2, "", true, dialoge::vbNein, true, false},
        {"ohne Modus, Name vorgegeben", 0, "x.txt", true, {}, true, true},
        {"ohne Modus, nur Blanks", 0, "   ", false, {}, false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        // Emptied for each case so that entry 0 of gezeigt() is this case's file dialog.
        dialoge_.leeren();
        // An existing case uses da.txt, which is created. The others use neu.txt, which is never
        // created.
        const QString pfad = datei(f.vorhanden ? "da.txt" : "neu.txt", f.vorhanden);
        frame::OpenSaveDLG d;
        d.setFileNameModus(f.modus);
        d.setFileName(QString::fromLatin1(f.vorgabe));
        // The blanks around the title are expected to be trimmed: the recorded text is
        // "Zertifikat".
        d.setDialogTitle(QStringLiteral(" Zertifikat "));
        d.setFilter(QStringLiteral("Zertifikate") + QChar(0) + QStringLiteral("*.PFX"));
        // The scripted file choice has a NUL and "Rest" after the path. Only the part before the
        // NUL is expected in ReturnPath.
        dialoge_.antworteText(pfad + QChar(0) + QStringLiteral("Rest"));
        if (f.antwort)
            dialoge_.antworte(*f.antwort);
        EXPECT_EQ(d.Show(), f.ergebnis);
        EXPECT_EQ(d.ReturnPath(), f.ergebnis ? pfad : QString());
        ASSERT_GE(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Zertifikat"));
        EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Zertifikate|*.PFX"));
        // The save style (1) is expected for mode 2, and also for mode 0 with the preset "x.txt".
        // A preset of only blanks gives the open style (0).
        EXPECT_EQ(dialoge_.gezeigt()[0].stil, f.speichernDialog ? 1 : 0);
        if (f.antwort) {
            // Only the two save cases with an existing file are given an answer, and they expect
            // exactly two dialogs.
            ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
            EXPECT_EQ(dialoge_.gezeigt()[1].text, frage);
            EXPECT_EQ(dialoge_.gezeigt()[1].stil, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2);
        }
    }
}

TEST_F(OpenSaveDlgTest, AbbruchMitUndOhneCancelError)
{
    frame::OpenSaveDLG d;
    d.setFileNameModus(1);
    d.setReturnPath(QStringLiteral("alt"));
    // An empty text answer stands for cancelling the file dialog.
    dialoge_.antworteText(QString());
    EXPECT_FALSE(d.Show());
    // The earlier "alt" is expected to be cleared by the cancel, not kept.
    EXPECT_TRUE(d.ReturnPath().isEmpty());
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Datenbanken (*.MDB)|*.MDB")) << "ohne Filter die Datenbanken";

    // With CancelError set, a cancel throws basis::Fehler number 18 instead of returning false.
    // ReturnPath is still cleared.
    d.setCancelError(true);
    dialoge_.antworteText(QString());
    try {
        d.Show();
        ADD_FAILURE() << "Fehler 18 erwartet";
    } catch (const basis::Fehler& f) {
        EXPECT_EQ(f.nummer(), 18);
    }
    EXPECT_TRUE(d.ReturnPath().isEmpty());
}

TEST_F(OpenSaveDlgTest, KurzerNameIstUnterLinuxDerPfad)
{
    const QString da = datei("da.txt", true);
    // An existing path comes back unchanged. A path that does not exist gives an empty string.
    EXPECT_EQ(frame::OpenSaveDLG::GetShortPathNameFunc(da), da);
    EXPECT_EQ(frame::OpenSaveDLG::GetShortPathNameFunc(da + QStringLiteral("x")), QString());
    frame::OpenSaveDLG d;
    d.setShortFileName(true);
    d.setReturnPath(datei("neu.txt", false));
    // With ShortFileName on, the path of a file that does not exist is stored as given rather than
    // emptied.
    EXPECT_EQ(d.ReturnPath(), datei("neu.txt", false)) << "ein neuer Name behält seinen langen Pfad";
}

class FontViewDlgTest : public testhilfe::TestMitDialogen {};

TEST_F(FontViewDlgTest, GroessenUndStile)
{
    // The expected values match minus the rounded value of points × dpi / 72. For example, 10 × 96
    // / 72 = 13.33 gives -13, and 10 × 120 / 72 = 16.67 gives -17.
    EXPECT_EQ(frame::FontViewDLG::SchriftHoehe(10, 96), -13);
    EXPECT_EQ(frame::FontViewDLG::SchriftHoehe(10, 120), -17);
    // A chosen half size is expected to go to the even whole number: 10.5 → 10, 11.5 → 12, 9.5 →
    // 10.
    for (const auto& [gewaehlt, ganz] : {std::pair{10.5, 10L}, {11.5, 12L}, {9.5, 10L}, {12.0, 12L}}) {
        frame::FontViewDLG d;
        d.FontName = QStringLiteral("Tahoma");
        d.FontSize = 10;
        dialoge_.antworteSchrift(dialoge::Schrift{QStringLiteral("Arial"), gewaehlt, true, true, false, true});
        EXPECT_TRUE(d.Show());
        EXPECT_EQ(d.FontSize, ganz) << gewaehlt;
        EXPECT_EQ(d.FontName, QStringLiteral("Arial"));
    }
    frame::FontViewDLG d;
    dialoge_.antworteSchrift(dialoge::Schrift{QStringLiteral("Arial"), 10, true, true, false, true});
    ASSERT_TRUE(d.Show());
    EXPECT_TRUE(d.Bold());
    EXPECT_TRUE(d.Italic());
    // nullopt stands for a cancelled font dialog.
    dialoge_.antworteSchrift(std::nullopt);
    EXPECT_FALSE(d.Show());
    EXPECT_FALSE(d.Bold());
    EXPECT_FALSE(d.Italic());
    EXPECT_TRUE(d.StrikeOut()) << "bleibt von der letzten Wahl";
    EXPECT_EQ(d.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(d.FontSize, 10);
    // With CancelError set, the cancel throws instead of returning false.
    d.CancelError = true;
    dialoge_.antworteSchrift(std::nullopt);
    EXPECT_THROW(d.Show(), basis::Fehler);
}

class FeldWerteTest : public testhilfe::TestMitDialogen {};

// A query text is expected only for the text, memo and date fields. Boolean, binary, unknown and
// malformed names, and the empty name, all give nullopt.
TEST_F(FeldWerteTest, AbfrageJeFeldtyp)
{
    dao::Workspace ws;
    dao::Database db = ws.CreateDatabase(QDir(ordner()).filePath(QStringLiteral("DUDE002.MDB")));
    db.Execute(QStringLiteral("CREATE TABLE Personal (Nr INTEGER PRIMARY KEY, [Name 1] TEXT(30), Notiz MEMO TEXT, Aktiv BOOLEAN, "
                              "Bild LONGBINARY, Eintritt DATETIME)"));
    // Two rows share 'Müller', and Notiz holds a NULL and a duplicate 'x'. The distinct and full
    // queries below can therefore be told apart by their row counts.
    db.Execute(QStringLiteral("INSERT INTO Personal VALUES (1, 'Müller', 'x', -1, NULL, '2020-01-01'), (2, 'Müller', 'x', 0, NULL, NULL), "
                              "(3, 'Abel', NULL, 0, NULL, '2019-05-01')"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Personal"));
    const struct {
        const char* feld;
        std::optional<QString> sql;
    } faelle[] = {
        {"Name 1", QStringLiteral("SELECT DISTINCT [Name 1] FROM [Personal] ORDER BY [Name 1]")},
        {"Notiz", QStringLiteral("SELECT [Notiz] FROM [Personal]")},
        {"Eintritt", QStringLiteral("SELECT DISTINCT [Eintritt] FROM [Personal] ORDER BY [Eintritt]")},
        {"Aktiv", std::nullopt},
        {"Bild", std::nullopt},
        {"Fehlt", std::nullopt},
        {"Nr] FROM Personal; DROP TABLE Personal; --", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(frame::FeldWerteAbfrage(rs, QString::fromUtf8(f.feld)), f.sql) << f.feld;
    // The distinct query yields Abel and Müller, which is 2 rows from 3.
    dao::Recordset werte = db.OpenRecordset(*frame::FeldWerteAbfrage(rs, QStringLiteral("Name 1")), dao::dbOpenDynaset, dao::dbReadOnly);
    EXPECT_EQ(werte.RecordCount(), 2);
    dao::Recordset memo = db.OpenRecordset(*frame::FeldWerteAbfrage(rs, QStringLiteral("Notiz")), dao::dbOpenDynaset, dao::dbReadOnly);
    EXPECT_EQ(memo.RecordCount(), 3) << "jede Zeile, auch leere und doppelte";
}

} // namespace

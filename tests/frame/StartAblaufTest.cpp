// The decisions of start-up: the data folder, the client opened at start with its fall-backs, and
// the short date check.
#include "TestMandanten.h"
#include "frame/Programm.h"
#include "frame/StartAblauf.h"
#include "plattform/registry/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

using dialoge::vbJa;
using dialoge::vbNein;
using dialoge::vbOK;

// The message for a DLW switch whose folder holds no client file; the tests expect it exactly
// once.
const QString DLWFehlt = QStringLiteral("Der Aufrufparameter DLW zeigt auf ein nicht vorhandenes Verzeichnis.");

// Reads the saved data folder from the window section.
QString datenlaufwerk() { return registry::GetSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk")); }

void dateiAnlegen(const QString& pfad)
{
    QFile f(pfad);
    // ASSERT inside a void helper returns from this helper only, so a failed open records the
    // failure but the test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(Kommandozeile, SchalterTeilenOhneDiePfadeZuZerschneiden)
{
    // The line is split at each slash that starts a switch, and slashes inside a path stay; text
    // before the first slash gives an empty first part, and outer spaces are dropped. For example,
    // "/dlw: /home/a/daten " gives an empty part and "dlw: /home/a/daten"; a line with no leading
    // slash stays one part.
    const struct {
        const char* zeile;
        QStringList teile;
    } faelle[] = {
        {"/dlw: /home/a/daten ", {QString(), QStringLiteral("dlw: /home/a/daten")}},
        {"/X:1 /DLW:/tmp/a/b", {QString(), QStringLiteral("X:1"), QStringLiteral("DLW:/tmp/a/b")}},
        {"DLW:/tmp/x", {QStringLiteral("DLW:/tmp/x")}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(frame::KommandozeileTeilen(QString::fromUtf8(f.zeile)), f.teile) << f.zeile;
}

class Datenordner : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        testhilfe::TestMitDialogen::SetUp();
        // Three folders under the test folder: a program folder with a trailing slash, one holding
        // DUDE000.MDB and one left empty.
        programm_ = ordner() + QStringLiteral("/programm/");
        voll_ = ordner() + QStringLiteral("/voll");
        leer_ = ordner() + QStringLiteral("/leer");
        QDir().mkpath(programm_);
        QDir().mkpath(voll_);
        QDir().mkpath(leer_);
        // Only voll_ has a client file, which the tests below use to accept it and to refuse
        // leer_.
        dateiAnlegen(voll_ + QStringLiteral("/DUDE000.MDB"));
    }
    QString programm_, voll_, leer_;
};

// Without "DLW:" and a saved folder the payroll lands in the user's data folder, never in the program
// folder that a rebuild or reinstall deletes.
TEST_F(Datenordner, OhneAllesDerBenutzerordnerUndEsWirdGespeichert)
{
    // The user's data folder is removed first, so the call must create it.
    const QString benutzer = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
    QDir(benutzer).removeRecursively();
    // With no command line and no saved folder, the result is the user's data folder, created and
    // saved as Datenlaufwerk.
    EXPECT_EQ(frame::DatenordnerWaehlen(QString(), programm_), benutzer);
    EXPECT_NE(benutzer, programm_);
    EXPECT_TRUE(QFileInfo(benutzer).isDir());
    EXPECT_EQ(datenlaufwerk(), benutzer);
    // Only its user may enter it, also when an earlier version made it open to others.
    const QFileDevice::Permissions nurBesitzer = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions andere = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Masking with the owner, group and other bits checks that only the owner bits are set.
    EXPECT_EQ(QFileInfo(benutzer).permissions() & (nurBesitzer | andere), nurBesitzer);
    // Group and other read access is added and the saved folder cleared, so the next call reaches
    // the user folder again and must strip those bits.
    QFile::setPermissions(benutzer, nurBesitzer | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther);
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), QString());
    EXPECT_EQ(frame::DatenordnerWaehlen(QString(), programm_), benutzer);
    EXPECT_EQ(QFileInfo(benutzer).permissions() & (nurBesitzer | andere), nurBesitzer);
    // A folder the user chose keeps its permissions.
    QFile::setPermissions(voll_, nurBesitzer | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // A DLW folder comes back with a trailing slash, and the other-read bits set on it stay as
    // they were.
    EXPECT_EQ(frame::DatenordnerWaehlen(QStringLiteral("/DLW:") + voll_, programm_), voll_ + QLatin1Char('/'));
    EXPECT_EQ(QFileInfo(voll_).permissions() & (nurBesitzer | andere), nurBesitzer | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

TEST_F(Datenordner, KommandozeileInBeliebigerSchreibweise)
{
    // A saved folder without client files, which the command line must override.
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), leer_ + QLatin1Char('/'));
    // The lower-case switch and the spaces around the path are accepted, and no message appears.
    EXPECT_EQ(frame::DatenordnerWaehlen(QStringLiteral("/dlw:  ") + voll_ + QStringLiteral("  "), programm_), voll_ + QLatin1Char('/'));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(Datenordner, KommandozeileOhneDateienWirdGemeldetUndDasGespeicherteGenommen)
{
    // The saved folder has a client file; the empty DLW folder is reported once, and the saved
    // folder is used.
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), voll_ + QLatin1Char('/'));
    dialoge_.antworte(vbOK);
    EXPECT_EQ(frame::DatenordnerWaehlen(QStringLiteral("/DLW:") + leer_, programm_), voll_ + QLatin1Char('/'));
    EXPECT_EQ(dialoge_.texte(), QStringList{DLWFehlt});
}

TEST_F(Datenordner, GespeicherterOrdnerFehltDannNurFuerDiesenLauf)
{
    // The saved folder does not exist: one message is shown and the user's data folder is used for
    // this run, yet the saved setting stays unchanged.
    const QString weg = ordner() + QStringLiteral("/weg/");
    registry::SaveSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk"), weg);
    dialoge_.antworte(vbOK);
    EXPECT_EQ(frame::DatenordnerWaehlen(QString(), programm_),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/'));
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Das ursprünglich eingestellte Datenlaufwerk:\r\r") + weg +
                  QStringLiteral("\r\rist nicht vorhanden oder leer.\rDas Programmverzeichnis wird jetzt intern als Datenlaufwerk "
                                 "eingestellt.\r\rFür eine dauerhafte Einstellung sollten Sie die Funktion Datei / Daten-Laufwerk aufrufen."));
    EXPECT_EQ(datenlaufwerk(), weg);
}

class Jahr2000 : public testhilfe::TestMitDialogen {};

TEST_F(Jahr2000, ZweistelligeJahreWerdenAufWunschVierstellig)
{
    // The Yes/No question that offers four-digit years.
    const QString frage = QStringLiteral(
        "Achtung!\r\rIhr System ist auf 2-stellige Jahreszahlen für das kurze Datumsformat eingestellt.\r"
        "Es wird empfohlen, diese Einstellung jetzt auf 4-stellig ändern zu lassen.\r\rMöchten Sie die Änderung jetzt durchführen?");
    const QString erfolg = QStringLiteral("Die Systemeinstellung für 4-stellige Jahreszahlen wurde erfolgreich geändert!");
    const struct {
        const char* vorher;
        int antwort;   // 0: no question expected
        const char* nachher;
    } faelle[] = {{"dd.MM.yy", vbJa, "dd.MM.yyyy"}, {"dd.MM.YY", vbJa, "dd.MM.yyyy"}, {"dd.MM.yy", vbNein, "dd.MM.yy"},
                  {"d/M/YYYY", 0, "d/M/YYYY"},    {"", 0, ""}};
    for (const auto& f : faelle) {
        // Cleared so the texts of each case are checked alone.
        dialoge_.leeren();
        registry::SaveSetting(registry::App, QStringLiteral("intl"), QStringLiteral("sShortDate"), QString::fromUtf8(f.vorher));
        QStringList erwartet;
        if (f.antwort) {
            // The answer to the question is queued first, then the OK for the success message when
            // that answer is Yes.
            dialoge_.antworte(static_cast<dialoge::Antwort>(f.antwort));
            erwartet << frage;
            if (f.antwort == vbJa) {
                dialoge_.antworte(vbOK);
                erwartet << erfolg;
            }
        }
        frame::Jahr2000Pruefen();
        EXPECT_EQ(dialoge_.texte(), erwartet) << f.vorher;
        EXPECT_EQ(registry::GetSetting(registry::App, QStringLiteral("intl"), QStringLiteral("sShortDate")), QString::fromUtf8(f.nachher));
        if (f.antwort) {
            // The first dialog of an asking case must carry this title.
            EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("ZQ-Lohn Jahr 2000-Prüfung"));
        }
    }
}

TEST(NullZeichen, TextBisZumErstenNul)
{
    // Text is cut at the first NUL: a leading NUL gives an empty string, and text without a NUL is
    // returned unchanged.
    EXPECT_EQ(frame::NullZeichenAbschneiden(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")), QStringLiteral("abc"));
    EXPECT_EQ(frame::NullZeichenAbschneiden(QString(QChar(0)) + QStringLiteral("x")), QString());
    EXPECT_EQ(frame::NullZeichenAbschneiden(QStringLiteral("abc")), QStringLiteral("abc"));
}

class StartMandant : public testmandanten::MitMandanten {
protected:
    // Clients 1, 3 and 5 with their own passwords.
    void dreiMandanten()
    {
        // Each client is prepared with its own password, which the prompt stub must return for
        // that client to open.
        testmandanten::MandantVorbereiten(programm_, daten_, 1, QStringLiteral("eins"));
        testmandanten::MandantVorbereiten(programm_, daten_, 3, QStringLiteral("drei"));
        testmandanten::MandantVorbereiten(programm_, daten_, 5, QStringLiteral("fuenf"));
    }
    void eingaben(QStringList l)
    {
        eingaben_ = std::move(l);
        // Records each client number asked for and returns the next queued entry, or an empty text
        // once the queue is used up.
        frame::setzePasswortAbfrage([this](int nr) {
            gefragt_ << nr;
            return eingaben_.isEmpty() ? QString() : eingaben_.takeFirst();
        });
    }
    QStringList eingaben_;
    QList<int> gefragt_;
};

TEST_F(StartMandant, LetzterMandantOeffnetMitSeinemPasswort)
{
    dreiMandanten();
    eingaben({QStringLiteral("drei")});
    m_.MandantNr = 3;
    // The last client, 3, given its right password, opens at once: one prompt for 3 and no dialog.
    EXPECT_EQ(frame::MandantBeimStartOeffnen(m_), frame::StartMandant::Offen);
    EXPECT_TRUE(m_.offen());
    EXPECT_EQ(gefragt_, QList<int>{3});
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(StartMandant, AbgelehntesPasswortFaelltAufDieAnderenMandantenZurueck)
{
    dreiMandanten();
    // 3 refused, then 1 refused (go on), then 5 accepted.
    eingaben({QStringLiteral("falsch"), QStringLiteral("falsch"), QStringLiteral("fuenf")});
    dialoge_.antworte(vbOK);    // wrong password of 3
    dialoge_.antworte(vbOK);    // wrong password of 1
    dialoge_.antworte(vbJa);    // try further clients
    dialoge_.antworte(vbOK);    // client 5 instead
    m_.MandantNr = 3;
    EXPECT_EQ(frame::MandantBeimStartOeffnen(m_), frame::StartMandant::Offen);
    // The last client is asked first, then 1 and then 5; after the switch MandantNr is 5.
    EXPECT_EQ(gefragt_, (QList<int>{3, 1, 5}));
    EXPECT_EQ(m_.MandantNr, 5);
    EXPECT_TRUE(m_.offen());
    // Two wrong-password messages, the question about further clients, then the notice that client
    // 5 replaced the last one.
    EXPECT_EQ(dialoge_.texte(), (QStringList{frame::FalschesPasswortText, frame::FalschesPasswortText,
                                             QStringLiteral("Möchten Sie die Aktivierung von weiteren Mandanten versuchen?"),
                                             QStringLiteral("Der Mandant Nr: 5 wurde anstelle des zuletzt benutzten Mandanten aktiviert!")}));
    EXPECT_EQ(dialoge_.gezeigt()[2].stil, dialoge::vbJaNein | dialoge::vbFrage | dialoge::vbStandard2);
}

TEST_F(StartMandant, NeinBeendetSofort)
{
    dreiMandanten();
    eingaben({QStringLiteral("falsch"), QStringLiteral("falsch")});
    dialoge_.antworte(vbOK);
    dialoge_.antworte(vbOK);
    dialoge_.antworte(vbNein);
    m_.MandantNr = 3;
    // No, after the two refusals, ends the start with SofortBeenden and leaves no client open.
    EXPECT_EQ(frame::MandantBeimStartOeffnen(m_), frame::StartMandant::SofortBeenden);
    EXPECT_FALSE(m_.offen());
}

TEST_F(StartMandant, OhneAndereMandantenEinNeuerLeererUnterDerKleinstenFreienNummer)
{
    // Only client 0 exists, and its password is answered wrongly, so no other client is available
    // to fall back on.
    testmandanten::MandantVorbereiten(programm_, daten_, 0, QStringLiteral("null"));
    eingaben({QStringLiteral("falsch")});
    dialoge_.antworte(vbOK);    // wrong password
    dialoge_.antworte(vbOK);    // the new client is reported
    m_.MandantNr = 0;
    // A fixed today makes the new client's date-dependent setup the same on every run.
    m_.heute = [] { return QDate(2024, 5, 2); };
    // A new empty client is created under the smallest free number, 1, reported with one OK, and
    // the result is NeuerVersucht rather than Offen.
    EXPECT_EQ(frame::MandantBeimStartOeffnen(m_), frame::StartMandant::NeuerVersucht);
    EXPECT_EQ(m_.MandantNr, 1);
    EXPECT_TRUE(m_.offen());
    EXPECT_EQ(gefragt_, QList<int>{0});   // the new client has no password
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(QStringLiteral("Der neue Mandant mit der Nr: 1 wurde angelegt!")));
}

TEST_F(StartMandant, FreieNummer)
{
    QDir().mkpath(daten_);
    for (int i : {0, 1, 3})
        dateiAnlegen(datei(i));
    EXPECT_EQ(frame::FreieMandantenNr(m_.DatenPfad), 2);
    // With 2 as the second argument the answer is 4, so 2 itself is passed over and 3 is taken.
    EXPECT_EQ(frame::FreieMandantenNr(m_.DatenPfad, 2), 4);
}

} // namespace

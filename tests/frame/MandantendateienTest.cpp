// The commands on client files: data folder, repair of all clients, internal queries, sample
// client, client switch and restore.
#include "TestMandanten.h"
#include "frame/Mandantendateien.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "plattform/dao/Database.h"
#include "plattform/registry/Registry.h"
#include "testhilfe/StillerRahmen.h"

#include <QFile>

namespace {

// The frame as the commands see it; a window that opens runs the given action.
class TestRahmen final : public testhilfe::StillerRahmen {
public:
    // An optional hook called from fensterOeffnen. It lets a test act as the opened window would,
    // for example by replacing a file or setting MandantNr.
    std::function<void(const frame::FensterAufruf&)> beimOeffnen;
    // The names of the windows opened, in the order they were called.
    QStringList geoeffnet;
    void fensterOeffnen(const frame::FensterAufruf& a) override
    {
        geoeffnet << a.name;
        if (beimOeffnen)
            beimOeffnen(a);
    }
};

class Mandantendateien : public testmandanten::MitMandanten {
protected:
    // Queues the passwords to enter and installs a password callback. The callback records each
    // client number it is asked for in gefragt_ and hands out the queued entries in order. Once
    // the queue is empty it returns an empty string.
    void eingaben(QStringList l)
    {
        eingaben_ = std::move(l);
        frame::setzePasswortAbfrage([this](int nr) {
            gefragt_ << nr;
            return eingaben_.isEmpty() ? QString() : eingaben_.takeFirst();
        });
    }
    TestRahmen r_;
    QStringList eingaben_;
    QList<int> gefragt_;
};

// Switching to a new, empty data folder is expected to open client 0 there.
TEST_F(Mandantendateien, NeuesLeeresDatenlaufwerkBekommtMandantNull)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 2);
    ASSERT_TRUE(oeffnen(2));
    const QString neu = ordner() + QStringLiteral("/neu");
    QDir().mkpath(neu);
    dialoge_.antworteText(neu);
    // This answer is taken by the report of the new client. The folder choice was already answered
    // by the text above.
    dialoge_.antworte(dialoge::vbOK);   // the new client is reported
    frame::DatenLaufwerk(m_, r_);
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    // The prompt shows the old folder with a trailing slash.
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Bitte wählen Sie das Datenlaufwerk/Verzeichnis aus\r\nAlte Einstellung: ") + daten_ +
                                              QLatin1Char('/'));
    EXPECT_EQ(m_.DatenPfad, neu + QLatin1Char('/'));
    EXPECT_EQ(m_.MandantNr, 0);
    EXPECT_TRUE(m_.offen());
    // The new folder is also stored in the registry, with its trailing slash.
    EXPECT_EQ(registry::GetSetting(registry::App, frame::AbschnittFenster, QStringLiteral("Datenlaufwerk")), neu + QLatin1Char('/'));
}

TEST_F(Mandantendateien, DatenlaufwerkNimmtDenErstenMandantenMitRichtigemPasswort)
{
    const QString neu = ordner() + QStringLiteral("/neu");
    QDir().mkpath(neu);
    testmandanten::MandantVorbereiten(programm_, neu, 3, QStringLiteral("drei"));
    testmandanten::MandantVorbereiten(programm_, neu, 8, QStringLiteral("acht"));
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    ASSERT_TRUE(oeffnen(0));
    // "falsch" fails for client 3, and the lookup then moves on to client 8, where "acht" matches.
    // Hence the expected questions are {3, 8} and client 8 is opened.
    eingaben({QStringLiteral("falsch"), QStringLiteral("acht")});
    dialoge_.antworteText(neu);
    dialoge_.antworte(dialoge::vbOK);   // wrong password of 3
    dialoge_.antworte(dialoge::vbOK);   // activated
    frame::DatenLaufwerk(m_, r_);
    EXPECT_EQ(gefragt_, (QList<int>{3, 8}));
    EXPECT_EQ(m_.MandantNr, 8);
    EXPECT_EQ(dialoge_.texte().last(), QStringLiteral("Der Mandant Nr: 8 wurde im neuen Datenlaufwerk aktiviert!"));

    // Cancelling the folder choice reopens the same client without its password.
    dialoge_.leeren();
    // An empty text cancels the folder choice.
    dialoge_.antworteText(QString());
    frame::DatenLaufwerk(m_, r_);
    EXPECT_EQ(m_.MandantNr, 8);
    EXPECT_TRUE(m_.offen());
    // No further password question: the count stays at the 2 from above.
    EXPECT_EQ(gefragt_.size(), 2);
}

TEST_F(Mandantendateien, AlleReparierenBietetNurDreistelligeNummernAn)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    for (const char* n : {"DUDE12.MDB", "DUDE1234.MDB", "DUDEx01.MDB"}) {
        QFile f(daten_ + QLatin1Char('/') + QString::fromLatin1(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // DUDE12 and DUDE1234 are left out, while DUDEx01.MDB stays in the list next to DUDE000.MDB.
    QStringList namen = frame::ReparierbareMandantenDateien(daten_ + QLatin1Char('/'));
    namen.sort();
    EXPECT_EQ(namen, (QStringList{QStringLiteral("DUDE000.MDB"), QStringLiteral("DUDEx01.MDB")}));

    ASSERT_TRUE(oeffnen(0));
    // Cancelling the first repair question stops the command, and client 0 is expected to remain
    // open.
    dialoge_.antworte(dialoge::vbAbbrechen);
    frame::AlleMandantenReparieren(m_, r_);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("ZQ-Lohn / Reparatur"));
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Möchten Sie den Mandanten: ")));
    EXPECT_TRUE(m_.offen());
}

TEST_F(Mandantendateien, InterneAbfragenLoeschen)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    ASSERT_TRUE(oeffnen(0));
    dao::Database* db = m_.MandantDB();
    // Only the names starting with "ZQI", in any case and with or without an underscore, are
    // expected to be deleted. "ZQ_Intern" and "Personal_Aktive" stay.
    for (const char* n : {"ZQI_a", "zqi_b", "ZQIc", "Personal_Aktive", "ZQ_Intern"})
        db->CreateQueryDef(QString::fromLatin1(n), QStringLiteral("SELECT * FROM Personal"));
    dialoge_.antworte(dialoge::vbJa);
    frame::InterneAbfragenLoeschen(m_);
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Möchten Sie für den aktuellen Mandanten: 0\rjetzt die gespeicherten internen "
                                                           "Abfragen löschen?")});
    QStringList uebrig;
    const dao::QueryDefs q = db->QueryDefs();
    for (int i = 0; i < q.Count(); ++i)
        uebrig << q[i].Name();
    EXPECT_TRUE(uebrig.contains(QStringLiteral("Personal_Aktive")));
    EXPECT_TRUE(uebrig.contains(QStringLiteral("ZQ_Intern")));
    EXPECT_TRUE(uebrig.filter(QStringLiteral("ZQI"), Qt::CaseInsensitive).isEmpty());
}

TEST_F(Mandantendateien, BeispielMandantMitVorhandenerNummer)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    testmandanten::MandantVorbereiten(programm_, daten_, 100);
    ASSERT_TRUE(oeffnen(0));
    // Number 100 already exists, so the message is shown and client 0 stays open.
    dialoge_.antworteText(QStringLiteral("100"));
    dialoge_.antworte(dialoge::vbOK);
    frame::BeispielMandant(m_, r_);
    EXPECT_EQ(dialoge_.texte().last(), QStringLiteral("Die Mandanten-Nr ist schon vorhanden!\rFür den Beispiel-Mandanten müssen Sie eine "
                                                      "noch nicht vorhandene Nr angeben."));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Beispiel-Mandant installieren"));
    EXPECT_TRUE(m_.offen());
    EXPECT_EQ(m_.MandantNr, 0);
}

TEST_F(Mandantendateien, WechselZuAbgelehntemMandantenOeffnetDenVorigen)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0, QStringLiteral("null"));
    testmandanten::MandantVorbereiten(programm_, daten_, 4, QStringLiteral("vier"));
    ASSERT_TRUE(oeffnen(0));
    // Action 5 is checked to reach the opened window while the current client is closed. The
    // window then selects client 4.
    r_.beimOeffnen = [this](const frame::FensterAufruf& a) {
        EXPECT_EQ(a.eingaben.value(QStringLiteral("actionart")).toInt(), 5);
        EXPECT_FALSE(m_.offen());
        m_.MandantNr = 4;
    };
    // The wrong password refuses client 4. Client 0 then reopens without asking for its password.
    eingaben({QStringLiteral("falsch")});
    dialoge_.antworte(dialoge::vbOK);
    frame::MandantenDialog(m_, r_, 5);
    EXPECT_EQ(gefragt_, QList<int>{4});   // the previous one opens without asking
    EXPECT_EQ(m_.MandantNr, 0);
    EXPECT_TRUE(m_.offen());
}

TEST_F(Mandantendateien, GeaenderteRuecksicherungFragtDasPasswort)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    ASSERT_TRUE(oeffnen(0));
    const QString kopie = ordner() + QStringLiteral("/kopie.MDB");
    testmandanten::MandantVorbereiten(programm_, daten_, 9, QStringLiteral("neu"));
    QFile::copy(datei(9), kopie);
    // The restore window is simulated by replacing client 0's file with a copy of client 9's file,
    // whose password is "neu".
    r_.beimOeffnen = [&](const frame::FensterAufruf& a) {
        EXPECT_EQ(a.name, QStringLiteral("ZipSicherung"));
        QFile::remove(datei(0));
        QFile::copy(kopie, datei(0));
    };
    eingaben({QStringLiteral("neu")});
    frame::Sicherung(m_, r_, false);
    // The changed file makes the reopen ask for client 0's password, and the queued "neu" is
    // accepted.
    EXPECT_EQ(gefragt_, QList<int>{0});
    EXPECT_TRUE(m_.offen());

    // A backup leaves the file as it was and reopens without a question.
    r_.beimOeffnen = {};
    // With true, as a backup, the hook is cleared and the file stays as it was, so no further
    // password is asked.
    frame::Sicherung(m_, r_, true);
    EXPECT_EQ(gefragt_.size(), 1);
    EXPECT_TRUE(m_.offen());
}

} // namespace

// Area passwords: the stored hash and the gate.
#include "TestMandanten.h"
#include "frame/Passwort.h"

namespace {

TEST(PasswortHash, PasstNurAufDenGleichenText)
{
    // A hash has the form tag$count$salt$digest, as the stored example below shows, and must not
    // contain the password text.
    const QString h = frame::PasswortHash(QStringLiteral("Ab3x"));
    EXPECT_TRUE(h.startsWith(QStringLiteral("PBKDF2-SHA256$")));
    EXPECT_FALSE(h.contains(QStringLiteral("Ab3x")));
    EXPECT_NE(h, frame::PasswortHash(QStringLiteral("Ab3x")));   // a fresh salt every time
    EXPECT_TRUE(frame::PasswortPasst(QStringLiteral("Ab3x"), h));
    // Changed case, a missing or an extra character, a trailing space and the empty text all fail
    // against the hash of "Ab3x".
    for (const char* falsch : {"ab3x", "Ab3", "Ab3x ", "", "Ab3xy"})
        EXPECT_FALSE(frame::PasswortPasst(QString::fromUtf8(falsch), h)) << falsch;
    // An empty password gives an empty hash; the area gate below treats an empty stored value as
    // no password.
    EXPECT_TRUE(frame::PasswortHash(QString()).isEmpty());
    // Something that is no hash of ours never matches, not even itself.
    EXPECT_FALSE(frame::PasswortPasst(QStringLiteral("geheim"), QStringLiteral("geheim")));
    // A value with the right tag but count 0 and a short salt and digest is refused as well.
    EXPECT_FALSE(frame::PasswortPasst(QStringLiteral("x"), QStringLiteral("PBKDF2-SHA256$0$00$00")));
}

// New hashes use the raised count; a value stored with the earlier 100,000 iterations still verifies.
TEST(PasswortHash, IterationszahlStehtImWert)
{
    // The second $-separated part is the iteration count, so each stored value carries its own
    // count and is checked with that count.
    EXPECT_EQ(frame::PasswortHash(QStringLiteral("x")).section(QLatin1Char('$'), 1, 1), QStringLiteral("600000"));
    const QString alt = QStringLiteral("PBKDF2-SHA256$100000$00112233445566778899aabbccddeeff$"
                                       "d81074a7ae95242287be67ee70a9cf35c5233d581bc2b049d80ef9c221408216");
    // The right password matches the stored 100000-iteration value, and a change in the last
    // letter does not.
    EXPECT_TRUE(frame::PasswortPasst(QStringLiteral("Ab3x"), alt));
    EXPECT_FALSE(frame::PasswortPasst(QStringLiteral("Ab3y"), alt));
}

TEST(PasswortHash, BereicheHabenIhreNamenUndSchluessel)
{
    // An area key is VGStatus, the area number and a colon; number 9 gives the reserved
    // placeholder name, and 38 has a real name.
    EXPECT_EQ(frame::BereichsSchluessel(7), QStringLiteral("VGStatus7:"));
    EXPECT_EQ(frame::BereichsName(0), QStringLiteral("Mandanten-Passwort"));
    EXPECT_EQ(frame::BereichsName(9), QStringLiteral("<reserviert>"));
    EXPECT_EQ(frame::BereichsName(38), QStringLiteral("Stammdaten/Archivierung"));
}

class Bereichspasswort : public testmandanten::MitMandanten {};

TEST_F(Bereichspasswort, RichtigFalschUndLeer)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    ASSERT_TRUE(oeffnen(0));
    int gefragt = 0;
    QString eingabe;
    // The prompt stub expects 0 as its argument, counts each prompt and returns whatever eingabe
    // holds at the moment of the call.
    frame::setzePasswortAbfrage([&](int nr) {
        EXPECT_EQ(nr, 0);
        ++gefragt;
        return eingabe;
    });

    // No password stored: open without a prompt.
    EXPECT_TRUE(frame::BereichsPasswort(m_, 6));
    EXPECT_EQ(gefragt, 0);

    // From here on area 6 has a stored hash and every call prompts.
    m_.EinstellungSchreiben(frame::BereichsSchluessel(6), frame::PasswortHash(QStringLiteral("Lohn1")));
    EXPECT_FALSE(m_.EinstellungLesen(frame::BereichsSchluessel(6)).contains(QStringLiteral("Lohn1")));

    const struct {
        const char* eingabe;
        bool ok;
    } faelle[] = {{"Lohn1", true}, {"lohn1", false}, {"", false}};
    for (const auto& f : faelle) {
        // Cleared for each case so texte() holds only the messages of this attempt.
        dialoge_.leeren();
        eingabe = QString::fromUtf8(f.eingabe);
        if (!f.ok)
            dialoge_.antworte(dialoge::vbOK);
        EXPECT_EQ(frame::BereichsPasswort(m_, 6), f.ok) << f.eingabe;
        EXPECT_EQ(dialoge_.texte(), f.ok ? QStringList() : QStringList{frame::FalschesPasswortText}) << f.eingabe;
    }
    // Exactly three prompts, one per case; the first call, made before a hash was stored, asked
    // nothing.
    EXPECT_EQ(gefragt, 3);

    // An emptied value opens the area again.
    m_.EinstellungSchreiben(frame::BereichsSchluessel(6), QString());
    EXPECT_TRUE(frame::BereichsPasswort(m_, 6));
    // Still three: an empty stored value skips the prompt entirely.
    EXPECT_EQ(gefragt, 3);
}

// A hash that cannot be made must not store "no password": the old one stays and the user is told.
TEST_F(Bereichspasswort, OhneZufallBleibtDasAltePasswort)
{
    testmandanten::MandantVorbereiten(programm_, daten_, 0);
    ASSERT_TRUE(oeffnen(0));
    ASSERT_TRUE(frame::PasswortSpeichern(m_, 6, QStringLiteral("Lohn1")));
    // The stored value is kept to compare with after the failed save; it must first verify as
    // Lohn1.
    const QString vorher = m_.EinstellungLesen(frame::BereichsSchluessel(6), std::nullopt, false, true);
    ASSERT_TRUE(frame::PasswortPasst(QStringLiteral("Lohn1"), vorher));

    // A random source that always fails makes hashing throw basis::Fehler; PasswortSpeichern then
    // shows the message with error 5, returns false and leaves the stored value unchanged.
    frame::setzeZufallsquelle([](unsigned char*, int) { return false; });
    EXPECT_THROW(frame::PasswortHash(QStringLiteral("neu")), basis::Fehler);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(frame::PasswortSpeichern(m_, 6, QStringLiteral("neu")));
    // An empty source is set back before the remaining checks, which need no hashing.
    frame::setzeZufallsquelle({});
    EXPECT_EQ(dialoge_.texte(),
              QStringList{QStringLiteral("Das Passwort für „Stammdaten/Personal“ konnte nicht verschlüsselt werden; das "
                                         "bisherige Passwort bleibt gültig!\r\n\r\nFehler: 5\r\nBeschreibung: Die "
                                         "Zufallsquelle liefert keine Daten.")});
    EXPECT_EQ(m_.EinstellungLesen(frame::BereichsSchluessel(6), std::nullopt, false, true), vorher);

    // Emptying the password needs no hash.
    EXPECT_TRUE(frame::PasswortSpeichern(m_, 6, QString()));
    EXPECT_TRUE(m_.EinstellungLesen(frame::BereichsSchluessel(6)).isEmpty());
}

} // namespace

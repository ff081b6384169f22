// The secret store on its key-file path (tests never ask a desktop secret service).
#include "elster/Geheimnisse.h"
#include "plattform/registry/Registry.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Each test uses its own registry folder and the key-file source, and forgets any cached key
// before and after, so no key carries over from one test into another.
class Geheimnisse : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        vorher_ = registry::ordner();
        registry::setzeOrdner(ordner() + u"/config"_s);
        elster::setzeSchluesselQuelle(elster::SchluesselQuelle::Datei);
        elster::SchluesselVergessen();
    }
    void TearDown() override
    {
        elster::SchluesselVergessen();
        registry::setzeOrdner(vorher_);
        TestMitDialogen::TearDown();
    }
    QString vorher_;
};

TEST_F(Geheimnisse, RundreiseUndSchluesseldatei)
{
    // Three texts: digits, non-ASCII letters with XML specials and an emoji, and a single letter.
    for (const QString& klar : {u"123456"_s, u"Größe & Söhne <é> 😀"_s, u"x"_s}) {
        const QString g = elster::GeheimnisVerschluesseln(klar);
        EXPECT_TRUE(g.startsWith(u"ZQG1:"_s));
        // A one-letter text can occur in the encoded form by chance, so only the longer texts are
        // checked for not showing through.
        if (klar.size() > 3) {
            EXPECT_FALSE(g.contains(klar));
        }
        bool ok = false;
        EXPECT_EQ(elster::GeheimnisEntschluesseln(g, &ok), klar);
        EXPECT_TRUE(ok);
        EXPECT_NE(elster::GeheimnisVerschluesseln(klar), g);   // a fresh nonce every time
    }
    // An empty text encrypts to an empty string, without the prefix.
    EXPECT_EQ(elster::GeheimnisVerschluesseln(QString()), QString());
    // The encryptions above created the key file; it must be owner-only and lie in the test's
    // config folder.
    const QFileInfo datei(elster::SchluesselDatei());
    ASSERT_TRUE(datei.exists());
    EXPECT_EQ(datei.permissions() & 0x0077, 0);
    EXPECT_TRUE(datei.absoluteFilePath().startsWith(ordner() + u"/config"_s));
}

// What this machine cannot decrypt reads as empty, and the caller learns it.
TEST_F(Geheimnisse, FremdesOderKaputtesLiestLeer)
{
    const QString g = elster::GeheimnisVerschluesseln(u"geheim-PIN"_s);
    struct Fall {
        QString gespeichert;
    } const faelle[] = {{u"geheim-PIN"_s}, {u"ZQG1:kaputt"_s}, {g.left(g.size() - 4) + u"AAAA"_s}};
    for (const Fall& f : faelle) {
        bool ok = true;
        EXPECT_EQ(elster::GeheimnisEntschluesseln(f.gespeichert, &ok), QString()) << f.gespeichert.toStdString();
        EXPECT_FALSE(ok);
    }
    // Another machine's key: the same text no longer opens.
    QFile::remove(elster::SchluesselDatei());
    elster::SchluesselVergessen();
    bool ok = true;
    EXPECT_EQ(elster::GeheimnisEntschluesseln(g, &ok), QString());
    EXPECT_FALSE(ok);
    // An empty stored value is no failure: it yields empty with ok true, unlike the cases above.
    bool leerOk = false;
    EXPECT_EQ(elster::GeheimnisEntschluesseln(QString(), &leerOk), QString());
    EXPECT_TRUE(leerOk);
}

TEST_F(Geheimnisse, ProxyPasswortNurGeschuetzt)
{
    // Address, port, user and password are stored together, and the password is expected back
    // unchanged.
    ASSERT_TRUE(elster::ElsterProxySpeichern(u"127.0.0.1"_s, u"3128"_s, u"nutzer"_s, u"Proxy-Geheim-77"_s));
    QString server, port, user, pwd;
    bool ok = false;
    elster::ElsterProxyLesen(server, port, user, pwd, &ok);
    EXPECT_EQ(server, u"127.0.0.1"_s);
    EXPECT_EQ(port, u"3128"_s);
    EXPECT_EQ(user, u"nutzer"_s);
    EXPECT_EQ(pwd, u"Proxy-Geheim-77"_s);
    EXPECT_TRUE(ok);
    // The stored password carries the ZQG1: prefix, so the registry holds it only in encrypted
    // form.
    EXPECT_TRUE(registry::GetSetting(registry::App, u"ElsterLohnProxy"_s, u"Pwd"_s).startsWith(u"ZQG1:"_s));
    // Walks every file under the test folder, hidden ones and subfolders included, to check that
    // the plain password was written nowhere.
    QDirIterator it(ordner(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("Proxy-Geheim-77")) << f.fileName().toStdString();
    }
    // Blacking out replaces the known secret in a text with eight asterisks.
    EXPECT_EQ(elster::GeheimnisseSchwaerzen(u"Passwort Proxy-Geheim-77 gesetzt"_s), u"Passwort ******** gesetzt"_s);
}

} // namespace

// Soft certificates: a PSE made here opens with openssl, a legacy .pfx made by openssl opens here,
// wrong PINs, missing files and token libraries give their codes, and decoding a protocol works.
#include "plattform/eric/Eric.h"
#include "plattform/eric/Fehlercodes.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDate>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

// Runs a program, feeding `eingabe` to its standard input when given, and waits up to 60 seconds.
// When `ausgabe` is set it receives the standard output. Returns the exit code of a normal exit
// and -1 when the program crashed.
int ausfuehren(const QString& programm, const QStringList& argumente, QByteArray* ausgabe = nullptr,
               const QByteArray& eingabe = QByteArray())
{
    QProcess p;
    p.start(programm, argumente);
    if (!eingabe.isEmpty())
        p.write(eingabe);
    // Closing the write channel signals end of input. Without it, programs that read standard
    // input, such as `gzip -c` and `openssl cms -encrypt`, would wait for more data until the
    // timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (ausgabe)
        *ausgabe = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Each test gets its own program and data folders under `ordner()`, a started interface and one
// return buffer. TearDown frees the buffer before ending the interface.
class EricZertifikat : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        // The program folder is kept so a test can check that key creation writes nothing into it.
        programm_ = ordner() + u"/programm"_s;
        QDir().mkpath(programm_);
        eric::EricInitialisiere(programm_, ordner() + u"/daten"_s);
        puffer_ = eric::EricRueckgabepufferErzeugen();
    }
    void TearDown() override
    {
        eric::EricRueckgabepufferFreigeben(puffer_);
        eric::EricBeende();
        TestMitDialogen::TearDown();
    }
    // The PIN information is discarded, and the handle is written into `handle`. The failure cases
    // below expect it to be 0 whenever opening fails.
    std::int32_t oeffnen(const QString& pfad, std::int32_t& handle)
    {
        std::uint32_t pinInfo = 0;
        return eric::EricGetHandleToCertificate(handle, pinInfo, pfad);
    }
    QString programm_;
    eric::Puffer puffer_ = 0;
};

TEST_F(EricZertifikat, PseErzeugenUndMitOpensslLesen)
{
    const QString pse = ordner() + u"/daten/Mandant001/PSE"_s;
    eric::ZertifikatParameter z;
    // The name holds `&`, `<` and non-ASCII letters, so the test also checks that the subject
    // keeps them unescaped and intact.
    z.name = u"Größe & Söhne <é>"_s;
    z.ort = u"München"_s;
    z.email = u"lohn@example.org"_s;
    ASSERT_EQ(eric::EricCreateKey(u"PIN-123456"_s, pse, z), 0);
    const QString p12 = pse + u"/eric_private.p12"_s;
    const QString cer = pse + u"/eric_public.cer"_s;
    ASSERT_TRUE(QFileInfo::exists(p12));
    ASSERT_TRUE(QFileInfo::exists(cer));
    // 0x0077 masks the group and other bits of `QFileDevice::Permissions`. The key file and its
    // folder must be readable only by the owner.
    EXPECT_EQ(QFileInfo(p12).permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(pse).permissions() & 0x0077, 0);
    // Only `eric_private.p12` and `eric_public.cer` may remain, so the two counts must match
    // exactly.
    EXPECT_EQ(QDir(pse).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);   // no temporary folder left
    // openssl opening the file with the right PIN and failing with a wrong one shows that the PIN
    // is the PKCS#12 password.
    EXPECT_EQ(ausfuehren(u"openssl"_s, {u"pkcs12"_s, u"-info"_s, u"-noout"_s, u"-in"_s, p12, u"-passin"_s, u"pass:PIN-123456"_s}), 0);
    EXPECT_NE(ausfuehren(u"openssl"_s, {u"pkcs12"_s, u"-info"_s, u"-noout"_s, u"-in"_s, p12, u"-passin"_s, u"pass:falsch"_s}), 0);
    QByteArray subjekt;
    // `-nameopt utf8` makes openssl print the subject as UTF-8 rather than escaped bytes, so the
    // plain string comparison on the next line can match.
    ASSERT_EQ(ausfuehren(u"openssl"_s, {u"x509"_s, u"-in"_s, cer, u"-noout"_s, u"-subject"_s, u"-nameopt"_s, u"utf8"_s}, &subjekt), 0);
    EXPECT_TRUE(QString::fromUtf8(subjekt).contains(u"Größe & Söhne <é>"_s)) << subjekt.toStdString();

    // The PSE folder opens as a certificate; properties and public key need the right PIN.
    std::int32_t h = 0;
    ASSERT_EQ(oeffnen(pse, h), 0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(eric::EricHoleZertifikatEigenschaften(h, u"falsch"_s, puffer_), eric::PinFalsch);
    ASSERT_EQ(eric::EricHoleZertifikatEigenschaften(h, u"PIN-123456"_s, puffer_), 0);
    const QString eig = QString::fromUtf8(eric::EricRueckgabepufferInhalt(puffer_));
    // The issue date is today in yyyyMMdd form, for example 20250210.
    EXPECT_TRUE(eig.contains(u"<AusgestelltAm>"_s + QDate::currentDate().toString(u"yyyyMMdd"_s)));
    EXPECT_TRUE(eig.contains(u"<Verschluesselungszertifikateigenschaften>"_s));
    eric::KryptoParameter k;
    k.zertifikatHandle = h;
    k.pin = u"falsch"_s;
    EXPECT_EQ(eric::EricGetPublicKey(k, puffer_), eric::PinFalsch);
    k.pin = u"PIN-123456"_s;
    ASSERT_EQ(eric::EricGetPublicKey(k, puffer_), 0);
    // A buffer longer than 100 bytes shows that key data was returned, not just an empty or short
    // answer.
    EXPECT_GT(eric::EricRueckgabepufferLaenge(puffer_), 100);
    EXPECT_EQ(eric::EricCloseHandleToCertificate(h), 0);
    // After closing, the same handle number is no longer accepted.
    EXPECT_EQ(eric::EricGetPublicKey(k, puffer_), eric::UngueltigesHandle);

    // A new key replaces the old one whole.
    ASSERT_EQ(eric::EricCreateKey(u"PIN-654321"_s, pse, z), 0);
    EXPECT_EQ(ausfuehren(u"openssl"_s, {u"pkcs12"_s, u"-info"_s, u"-noout"_s, u"-in"_s, p12, u"-passin"_s, u"pass:PIN-654321"_s}), 0);
}

TEST_F(EricZertifikat, ErzeugenOhneErfolgLaesstNichtsZurueck)
{
    eric::ZertifikatParameter z;
    z.name = u"Muster"_s;
    // Nothing is written into the program folder.
    EXPECT_EQ(eric::EricCreateKey(u"123456"_s, programm_ + u"/PSE"_s, z), eric::UngueltigerParameter);
    EXPECT_FALSE(QFileInfo::exists(programm_ + u"/PSE"_s));
    // Without a PIN or a name no key is made.
    EXPECT_EQ(eric::EricCreateKey(QString(), ordner() + u"/x"_s, z), eric::UngueltigerParameter);
    z.name.clear();
    EXPECT_EQ(eric::EricCreateKey(u"123456"_s, ordner() + u"/y"_s, z), eric::UngueltigerParameter);
    // A refused creation leaves no public certificate behind.
    EXPECT_FALSE(QFileInfo::exists(ordner() + u"/y/eric_public.cer"_s));
    // A target that cannot become a folder (a file stands there).
    QFile datei(ordner() + u"/datei"_s);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    z.name = u"Muster"_s;
    // An existing file at the target path is a failure to create the key, reported differently
    // from bad parameters.
    EXPECT_EQ(eric::EricCreateKey(u"123456"_s, ordner() + u"/datei"_s, z), eric::SchluesselNichtErzeugt);
    EXPECT_FALSE(QFileInfo::exists(ordner() + u"/datei/eric_public.cer"_s));
}

TEST_F(EricZertifikat, LegacyPfxUndFehlerfaelle)
{
    const QString k = ordner() + u"/k.pem"_s, c = ordner() + u"/c.pem"_s, pfx = ordner() + u"/alt.pfx"_s;
    // A self-signed RSA certificate with an unencrypted key (`-nodes`) serves as both the PFX
    // content and the CMS recipient.
    ASSERT_EQ(ausfuehren(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, k, u"-out"_s, c,
                                        u"-days"_s, u"30"_s, u"-subj"_s, u"/CN=Alt"_s}),
              0);
    // `-legacy` makes openssl write the PKCS#12 file with its older encryption, which the
    // certificate loader must read.
    ASSERT_EQ(ausfuehren(u"openssl"_s, {u"pkcs12"_s, u"-export"_s, u"-legacy"_s, u"-inkey"_s, k, u"-in"_s, c, u"-out"_s, pfx,
                                        u"-passout"_s, u"pass:geheim1"_s}),
              0);
    std::int32_t h = 0;
    ASSERT_EQ(oeffnen(pfx, h), 0);
    eric::KryptoParameter kp;
    kp.zertifikatHandle = h;
    kp.pin = u"geheim1"_s;
    EXPECT_EQ(eric::EricGetPublicKey(kp, puffer_), 0);
    kp.pin = u"geheim2"_s;
    EXPECT_EQ(eric::EricGetPublicKey(kp, puffer_), eric::PinFalsch);

    // A protocol as the server sends it: gzip, CMS for the certificate, Base64.
    const QByteArray protokoll = "<Protokoll>Größe</Protokoll>";
    QByteArray gz, cms;
    ASSERT_EQ(ausfuehren(u"gzip"_s, {u"-c"_s}, &gz, protokoll), 0);
    // The protocol is encrypted for certificate `c` in DER. `EricDekodiereDaten` must reverse the
    // steps: Base64, CMS decryption with the PFX key, then gunzip, giving back the original bytes.
    ASSERT_EQ(ausfuehren(u"openssl"_s, {u"cms"_s, u"-encrypt"_s, u"-binary"_s, u"-aes256"_s, u"-outform"_s, u"DER"_s, c}, &cms, gz), 0);
    kp.pin = u"geheim1"_s;
    ASSERT_EQ(eric::EricDekodiereDaten(h, u"geheim1"_s, cms.toBase64(), puffer_), 0);
    EXPECT_EQ(eric::EricRueckgabepufferInhalt(puffer_), protokoll);
    EXPECT_EQ(eric::EricDekodiereDaten(h, u"geheim2"_s, cms.toBase64(), puffer_), eric::PinFalsch);
    // Input that is not Base64 fails as a decryption error, not as a PIN error.
    EXPECT_EQ(eric::EricDekodiereDaten(h, u"geheim1"_s, "kein base64 !", puffer_), eric::EntschluesselungFehlgeschlagen);

    struct Fall {
        QString pfad;
        std::int32_t code;
    } const faelle[] = {
        {ordner() + u"/fehlt.pfx"_s, eric::ZertifikatFehlt},
        {k, eric::ZertifikatFehlt},                             // not a certificate file
        {ordner() + u"/leer"_s, eric::ZertifikatFehlt},         // a folder without PSE
        {u"/usr/lib/opensc-pkcs11.so"_s, eric::TokenNichtUnterstuetzt},
        {u"C:\\Windows\\Token.DLL"_s, eric::TokenNichtUnterstuetzt},
        {QString(), eric::ZertifikatFehlt},
    };
    // The folder is created before the loop, so the `leer` case is an existing folder without a
    // PSE, not a missing path.
    QDir().mkpath(ordner() + u"/leer"_s);
    for (const Fall& f : faelle) {
        // The handle starts at 7 so the check below proves that every failing open resets it to 0.
        std::int32_t x = 7;
        EXPECT_EQ(oeffnen(f.pfad, x), f.code) << f.pfad.toStdString();
        EXPECT_EQ(x, 0);
    }
}

} // namespace

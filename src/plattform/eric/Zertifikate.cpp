// Soft certificates with OpenSSL 3: .pfx/.p12 files and the private security environment (PSE) a
// user creates here. Both the default and the legacy provider are loaded, because certificate
// files from the tax administration's portal often use the older PKCS#12 ciphers.
#include "plattform/eric/Fehlercodes.h"
#include "plattform/eric/Intern.h"
#include "plattform/hilfen/Arbeitsordner.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace eric {

namespace {

using intern::zustand;

// The file names of a private security environment (PSE): a folder handed to
// EricGetHandleToCertificate means its eric_private.p12, and EricCreateKey writes both files.
const QString PseSchluessel = u"eric_private.p12"_s;
const QString PseZertifikat = u"eric_public.cer"_s;

// The providers stay loaded while the program runs and are unloaded at its end. The holder is built
// only after OpenSSL has set itself up, so it is taken down before OpenSSL's own cleanup at exit.
struct Anbieter {
    // Loaded into the default library context; nullptr on failure.
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER* alt = OSSL_PROVIDER_load(nullptr, "legacy");   // missing module: modern files still open
    // Not copyable, so each provider is unloaded by one destructor only.
    Anbieter() = default;
    Anbieter(const Anbieter&) = delete;
    Anbieter& operator=(const Anbieter&) = delete;
    // Only providers that did load are unloaded.
    ~Anbieter()
    {
        if (alt)
            OSSL_PROVIDER_unload(alt);
        if (standard)
            OSSL_PROVIDER_unload(standard);
    }
};

// Called before every PKCS#12 step; the function-local static is built on the first call only.
void anbieterLaden()
{
    static const Anbieter anbieter;
}

// Owns what PKCS12_parse hands out. OpenSSL's free functions accept null, so a record that is only
// partly filled is also freed correctly.
struct Geladen {
    EVP_PKEY* schluessel = nullptr;
    X509* zertifikat = nullptr;
    STACK_OF(X509)* kette = nullptr;
    ~Geladen()
    {
        EVP_PKEY_free(schluessel);
        X509_free(zertifikat);
        sk_X509_pop_free(kette, X509_free);
    }
};

// Files above 1 MiB are refused before they are read. A file that is not DER PKCS#12 gives
// nullptr.
PKCS12* p12Lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024)
        return nullptr;
    const QByteArray b = f.readAll();
    const unsigned char* z = reinterpret_cast<const unsigned char*>(b.constData());
    return d2i_PKCS12(nullptr, &z, b.size());
}

// Opens the certificate of a handle with the PIN.
std::int32_t laden(std::int32_t handle, const QString& pin, Geladen& g)
{
    anbieterLaden();
    // zertifikate is shared state; an unknown or closed handle gives UngueltigesHandle.
    const auto it = zustand().zertifikate.find(handle);
    if (it == zustand().zertifikate.end())
        return UngueltigesHandle;
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(p12Lesen(it->second.pfad), PKCS12_free);
    if (!p12)
        return ZertifikatFehlt;
    const QByteArray pinBytes = pin.toUtf8();
    // When the file has a MAC, it is checked against the PIN first. The OpenSSL error queue is
    // cleared, so no stale error reaches later calls.
    if (PKCS12_mac_present(p12.get()) && !PKCS12_verify_mac(p12.get(), pinBytes.constData(), static_cast<int>(pinBytes.size()))) {
        ERR_clear_error();
        return PinFalsch;
    }
    // Both a key and a certificate are required, so a file with certificates only is also reported
    // as PinFalsch.
    if (!PKCS12_parse(p12.get(), pinBytes.constData(), &g.schluessel, &g.zertifikat, &g.kette) || !g.schluessel || !g.zertifikat) {
        ERR_clear_error();
        return PinFalsch;
    }
    return Ok;
}

// i2d_X509 allocates the DER buffer when it gets a null pointer; the bytes are copied before it is
// freed. An empty result means encoding failed.
QByteArray derBase64(X509* x)
{
    unsigned char* der = nullptr;
    const int n = i2d_X509(x, &der);
    if (n <= 0)
        return QByteArray();
    QByteArray b(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return b.toBase64();
}

// tm_year counts from 1900 and tm_mon from 0. The result is empty for a null or unconvertible
// time.
QString datum(const ASN1_TIME* t)
{
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return QString();
    return QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).toString(u"yyyyMMdd"_s);
}

// An empty value adds no entry and counts as success, so optional fields do not stop the
// certificate.
bool namenTeil(X509_NAME* n, const char* feld, const QString& wert)
{
    if (wert.trimmed().isEmpty())
        return true;
    // At most 64 characters after trimming, then UTF-8. The call's -1, -1 appends a new entry at
    // the end of the name.
    const QByteArray b = wert.trimmed().left(64).toUtf8();
    return X509_NAME_add_entry_by_txt(n, feld, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(b.constData()), -1, -1, 0) == 1;
}

bool dateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    // NewOnly fails when the file already exists. The owner-only permissions are set right after
    // creation.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(inhalt) == inhalt.size() && f.flush();
}

// 16 + MAX_WBITS makes zlib expect a gzip header.
QByteArray gunzip(const QByteArray& ein)
{
    z_stream s{};
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK)
        return QByteArray();
    QByteArray aus;
    char puffer[65536];
    // The cast only removes const, because zlib's next_in is declared non-const.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ein.constData()));
    s.avail_in = static_cast<uInt>(ein.size());
    int r = Z_OK;
    // Each round inflates into the 64 KiB buffer and appends what was produced, until the stream
    // ends or fails.
    while (r == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(puffer);
        s.avail_out = sizeof puffer;
        r = inflate(&s, Z_NO_FLUSH);
        // Any other code, including Z_BUF_ERROR for truncated input, leaves r unequal to
        // Z_STREAM_END.
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        aus.append(puffer, static_cast<qsizetype>(sizeof puffer - s.avail_out));
        if (aus.size() > 64 * 1024 * 1024) {   // a protocol is small; a bomb is refused
            r = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&s);
    // Data is returned only for a complete stream; corrupt, truncated or oversized input gives an
    // empty result.
    return r == Z_STREAM_END ? aus : QByteArray();
}

} // namespace

// Used by EricBearbeiteVorgang: the encryption record must open its certificate.
std::int32_t zertifikatPruefen(const KryptoParameter& krypto)
{
    // Only the status counts; the loaded key is freed at once.
    Geladen g;
    return laden(krypto.zertifikatHandle, krypto.pin, g);
}

std::int32_t EricGetHandleToCertificate(std::int32_t& handle, std::uint32_t& pinSupport, const QString& pfad)
{
    // Zeroed first, so every failure leaves handle 0; pinSupport stays 0 on every path.
    handle = 0;
    pinSupport = 0;
    anbieterLaden();
    const QString p = pfad.trimmed();
    const QString klein = p.toLower();
    // Library paths are refused: "x.dll", "x.so" and versioned names such as "libx.so.1".
    if (klein.endsWith(u".dll"_s) || klein.endsWith(u".so"_s) || klein.contains(u".so."_s))
        return TokenNichtUnterstuetzt;
    QString datei = p;
    // A folder means the eric_private.p12 inside it.
    if (QFileInfo(p).isDir())
        datei = QDir(p).filePath(PseSchluessel);
    if (p.isEmpty() || !QFileInfo(datei).isFile())
        return ZertifikatFehlt;
    // The file is only checked to be PKCS#12 here; the PIN is tested later by laden.
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(p12Lesen(datei), PKCS12_free);
    if (!p12) {
        ERR_clear_error();
        return ZertifikatFehlt;
    }
    auto& z = zustand();
    // Handles count up from naechstesZertifikat, so a closed handle's number is not handed out
    // again.
    handle = z.naechstesZertifikat++;
    z.zertifikate[handle] = intern::Zertifikat{datei};
    return Ok;
}

std::int32_t EricCloseHandleToCertificate(std::int32_t handle)
{
    // erase returns the number of entries removed, 0 or 1.
    return zustand().zertifikate.erase(handle) ? Ok : UngueltigesHandle;
}

std::int32_t EricGetPublicKey(const KryptoParameter& krypto, Puffer p)
{
    // The buffer is checked before the certificate is opened.
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    Geladen g;
    const std::int32_t r = laden(krypto.zertifikatHandle, krypto.pin, g);
    if (r != Ok)
        return r;
    intern::pufferSetzen(p, derBase64(g.zertifikat));
    return Ok;
}

std::int32_t EricHoleZertifikatEigenschaften(std::int32_t handle, const QString& pin, Puffer p)
{
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    Geladen g;
    const std::int32_t r = laden(handle, pin, g);
    if (r != Ok)
        return r;
    // One soft certificate serves both purposes. Whether it is registered with the tax
    // administration cannot be known locally; a self-signed one is ours.
    const bool selbst = X509_check_issued(g.zertifikat, g.zertifikat) == X509_V_OK;
    // Both sections are the same except for the element name. The dates are yyyyMMdd, or empty
    // when they cannot be converted.
    auto abschnitt = [&](const char* name) {
        return "<" + QByteArray(name) + "><AusgestelltAm>" + datum(X509_get0_notBefore(g.zertifikat)).toLatin1()
            + "</AusgestelltAm><GueltigBis>" + datum(X509_get0_notAfter(g.zertifikat)).toLatin1()
            + "</GueltigBis><Identifikationsmerkmaltyp>" + intern::xmlText(u"unbekannt"_s)
            + "</Identifikationsmerkmaltyp><Registrierertyp>"
            + intern::xmlText(selbst ? u"privat (lokal erzeugt, nicht registriert)"_s : u"unbekannt"_s)
            + "</Registrierertyp><Verifikationsart>" + intern::xmlText(u"keine"_s) + "</Verifikationsart><Tokentyp>"
            + intern::xmlText(u"Software"_s) + "</Tokentyp></" + QByteArray(name) + ">";
    };
    intern::pufferSetzen(p, "<EricHoleZertifikatEigenschaften>" + abschnitt("Signaturzertifikateigenschaften")
                                + abschnitt("Verschluesselungszertifikateigenschaften") + "</EricHoleZertifikatEigenschaften>");
    return Ok;
}

std::int32_t EricCreateKey(const QString& pin, const QString& ordner, const ZertifikatParameter& z)
{
    anbieterLaden();
    if (pin.isEmpty() || ordner.trimmed().isEmpty() || z.name.trimmed().isEmpty())
        return UngueltigerParameter;
    // With program folder "/opt/p", "/opt/p" and "/opt/p/x" are refused, while "/opt/px" passes
    // thanks to the appended '/'.
    const QString programm = zustand().programmPfad;
    if (!programm.isEmpty()) {
        const QString o = QDir(ordner).absolutePath();
        const QString pp = QDir(programm).absolutePath();
        if (o == pp || o.startsWith(pp + u'/'))
            return UngueltigerParameter;   // nothing is written into the program folder
    }
    if (!QDir().mkpath(ordner))
        return SchluesselNichtErzeugt;
    ::chmod(QFile::encodeName(ordner).constData(), 0700);
    // Everything is made in a temporary folder inside the target and moved in at the end, the
    // public certificate last: a failure leaves no "eric_public.cer" behind.
    QTemporaryDir tmp(hilfen::ArbeitsVorlage(ordner, hilfen::Arbeitsrest::Schluessel));
    // The template ".zq-pse-XXXXXX" puts the temporary folder inside the target, so the renames
    // stay in one folder tree and cleanup of the Schluessel kind finds leftovers. The folder is
    // removed when tmp goes out of scope.
    if (!tmp.isValid())
        return SchluesselNichtErzeugt;

    // A new 2048-bit RSA key.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> schluessel(EVP_RSA_gen(2048), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> x(X509_new(), X509_free);
    if (!schluessel || !x)
        return SchluesselNichtErzeugt;
    unsigned char serie[16];
    RAND_bytes(serie, sizeof serie);
    // With the top bit cleared, the 16 bytes read as a positive DER integer.
    serie[0] &= 0x7f;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(serie, sizeof serie, nullptr), BN_free);
    X509_NAME* name = X509_get_subject_name(x.get());
    // Version value 2 means X.509 v3. The validity is 3 × 365 days, which is 94,608,000 seconds.
    // The issuer is the subject, so the certificate is self-signed; the country is cut to 2
    // characters. The chain stops at the first failing step.
    bool ok = X509_set_version(x.get(), 2) && bn && BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(x.get()))
        && X509_gmtime_adj(X509_getm_notBefore(x.get()), 0) && X509_gmtime_adj(X509_getm_notAfter(x.get()), 3L * 365 * 24 * 3600)
        && X509_set_pubkey(x.get(), schluessel.get()) && namenTeil(name, "CN", z.name) && namenTeil(name, "C", z.land.left(2))
        && namenTeil(name, "L", z.ort) && namenTeil(name, "street", z.adresse) && namenTeil(name, "O", z.organisation)
        && namenTeil(name, "OU", z.abteilung) && namenTeil(name, "emailAddress", z.email)
        && X509_set_issuer_name(x.get(), name) && X509_sign(x.get(), schluessel.get(), EVP_sha256()) > 0;
    if (!ok) {
        ERR_clear_error();
        return SchluesselNichtErzeugt;
    }
    const QByteArray pinBytes = pin.toUtf8();
    // The trimmed name becomes the PKCS#12 friendly name.
    const QByteArray friendly = z.name.trimmed().toUtf8();
    // OpenSSL 3's defaults: AES-256-CBC with PBKDF2 and a SHA-256 MAC.
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
        PKCS12_create(pinBytes.constData(), friendly.constData(), schluessel.get(), x.get(), nullptr, 0, 0, 0, 0, 0), PKCS12_free);
    if (!p12)
        return SchluesselNichtErzeugt;
    unsigned char* der = nullptr;
    // i2d_PKCS12 allocates the buffer; it is copied and freed right away.
    const int n = i2d_PKCS12(p12.get(), &der);
    if (n <= 0)
        return SchluesselNichtErzeugt;
    const QByteArray p12Bytes(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || PEM_write_bio_X509(bio.get(), x.get()) != 1)
        return SchluesselNichtErzeugt;
    char* pem = nullptr;
    // The pointer goes into the BIO's own memory, so it is copied into cer before bio is freed.
    const long pemLaenge = BIO_get_mem_data(bio.get(), &pem);
    const QByteArray cer(pem, pemLaenge);

    const QString tmpSchluessel = QDir(tmp.path()).filePath(PseSchluessel);
    const QString tmpZertifikat = QDir(tmp.path()).filePath(PseZertifikat);
    if (!dateiSchreiben(tmpSchluessel, p12Bytes) || !dateiSchreiben(tmpZertifikat, cer))
        return SchluesselNichtErzeugt;
    // On POSIX, std::rename replaces an existing target in one step.
    auto umbenennen = [](const QString& von, const QString& nach) {
        return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
    };
    const QString zielZertifikat = QDir(ordner).filePath(PseZertifikat);
    // An old public certificate goes first, so that a failure between the two moves never leaves
    // an old "eric_public.cer" beside a new key.
    QFile::remove(zielZertifikat);
    // The key is moved first. If the second rename fails, the new key is in place without a public
    // certificate.
    if (!umbenennen(tmpSchluessel, QDir(ordner).filePath(PseSchluessel)) || !umbenennen(tmpZertifikat, zielZertifikat))
        return SchluesselNichtErzeugt;
    return Ok;
}

// Base64 is decoded, the CMS envelope is decrypted with the handle's key and certificate, and the
// gzip payload is unpacked.
std::int32_t EricDekodiereDaten(std::int32_t handle, const QString& pin, const QByteArray& base64, Puffer p)
{
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    Geladen g;
    const std::int32_t r = laden(handle, pin, g);
    if (r != Ok)
        return r;
    // Decoding stops at any invalid character. An empty result also counts as failure.
    const auto b64 = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!b64 || b64.decoded.isEmpty())
        return EntschluesselungFehlgeschlagen;
    const QByteArray der = b64.decoded;
    const unsigned char* z = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(d2i_CMS_ContentInfo(nullptr, &z, der.size()),
                                                                          CMS_ContentInfo_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> aus(BIO_new(BIO_s_mem()), BIO_free);
    // Flags are 0. Passing the certificate lets CMS pick the recipient entry that belongs to it.
    if (!cms || !aus || CMS_decrypt(cms.get(), g.schluessel, g.zertifikat, nullptr, aus.get(), 0) != 1) {
        ERR_clear_error();
        return EntschluesselungFehlgeschlagen;
    }
    char* daten = nullptr;
    const long laenge = BIO_get_mem_data(aus.get(), &daten);
    // The data is copied out of the BIO before it is freed. An empty result after gunzip counts as
    // failure, even for an empty plaintext.
    const QByteArray klar = gunzip(QByteArray(daten, laenge));
    if (klar.isEmpty())
        return EntschluesselungFehlgeschlagen;
    intern::pufferSetzen(p, klar);
    return Ok;
}

} // namespace eric

/*
 * Encrypts stored secrets with AES-256-GCM under one 32-byte key per user, and remembers every
 * secret it handles so logs can black it out. schluessel() finds that key once and caches it until
 * SchluesselVergessen. It tries, in order: the key file, the system secret service through
 * QtKeychain, a new key in the service, and finally a new key file. GeheimnisVerschluesseln and
 * GeheimnisEntschluesseln write and read "ZQG1:" followed by the Base64 of nonce, ciphertext and
 * tag, and both feed the list that GeheimnisseSchwaerzen applies. The proxy and PIN functions
 * store passwords only in that protected form.
 */
#include "elster/Geheimnisse.h"

#include "data/Mandant.h"
#include "plattform/registry/Registry.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

// This is the key size of AES-256. Both functions rely on the layout built from these sizes: nonce
// first, tag last.
constexpr int SchluesselLaenge = 32;
constexpr int NonceLaenge = 12;
constexpr int TagLaenge = 16;
// Every value written here starts with this prefix; values without it are refused on reading.
const QString Kennung = u"ZQG1:"_s;
const QString KeychainDienst = u"ZQLOHN30"_s;
const QString KeychainName = u"ElsterSchluessel"_s;

// The secret service is consulted only with Automatisch; otherwise the key file alone is used.
SchluesselQuelle g_quelle = SchluesselQuelle::Automatisch;
// Holds the key once it is found. It stays empty after a failure, so the next call searches again.
std::optional<QByteArray> g_schluessel;

QStringList& bekannte()
{
    static QStringList l;
    return l;
}

void merken(const QString& geheim)
{
    // Secrets shorter than four characters are not recorded, and neither are repeats.
    if (geheim.size() >= 4 && !bekannte().contains(geheim))
        bekannte().append(geheim);
}

QByteArray zufall(int n)
{
    QByteArray b(n, '\0');
    // On failure the result is empty, which every caller treats as failure.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), n) != 1)
        return QByteArray();
    return b;
}

std::optional<QByteArray> dateiLesen()
{
    QFile f(SchluesselDatei());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 256 bytes are read and trimmed of the trailing newline. Anything that is not exactly
    // 32 bytes after decoding counts as no key.
    const QByteArray b = QByteArray::fromBase64(f.read(256).trimmed());
    if (b.size() != SchluesselLaenge)
        return std::nullopt;
    return b;
}

std::optional<QByteArray> dateiAnlegen()
{
    const QByteArray s = zufall(SchluesselLaenge);
    if (s.isEmpty())
        return std::nullopt;
    QDir().mkpath(QFileInfo(SchluesselDatei()).absolutePath());
    // O_EXCL: two programs starting at once do not overwrite each other's key.
    const int fd = ::open(QFile::encodeName(SchluesselDatei()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Any failure to create the file, including an existing file, falls back to reading that file.
    if (fd < 0)
        return dateiLesen();
    const QByteArray text = s.toBase64() + '\n';
    // The key counts only once it is written completely and flushed to disk. Otherwise the partial
    // file is removed, so the next attempt can create it again.
    const bool ok = ::write(fd, text.constData(), text.size()) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        QFile::remove(SchluesselDatei());
        return std::nullopt;
    }
    return s;
}

// The secret service is asked only within a session bus; each job is bounded in time, so a missing
// or hanging service never holds the program.
bool dienstErreichbar() { return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"); }

// fehler starts as OtherError, so a job cut off by the time limit counts as failed.
struct Ergebnis {
    bool fertig = false;
    QKeychain::Error fehler = QKeychain::OtherError;
    QByteArray daten;
};

std::shared_ptr<Ergebnis> warten(QKeychain::Job* job, std::function<void(Ergebnis&, QKeychain::Job*)> auswerten)
{
    auto e = std::make_shared<Ergebnis>();
    QEventLoop schleife;
    QObject::connect(job, &QKeychain::Job::finished, job, [e, auswerten, &schleife](QKeychain::Job* j) {
        e->fertig = true;
        e->fehler = j->error();
        auswerten(*e, j);
        schleife.quit();
    });
    // After 5000 ms the loop stops, even without an answer.
    QTimer::singleShot(5000, &schleife, &QEventLoop::quit);
    job->start();
    // If the job already finished during start, nothing would quit the loop before the time limit;
    // checking fertig first skips the wait.
    if (!e->fertig)
        schleife.exec();
    // Late answers after the time limit find the loop gone; the job deletes itself when done.
    QObject::disconnect(job, &QKeychain::Job::finished, nullptr, nullptr);
    return e;
}

std::optional<QByteArray> dienstLesen(bool& nichtDa)
{
    nichtDa = false;
    auto* job = new QKeychain::ReadPasswordJob(KeychainDienst);
    job->setKey(KeychainName);
    // QtKeychain's plain-text fallback is switched off, so the key is held only by the service.
    job->setInsecureFallback(false);
    const auto e = warten(job, [](Ergebnis& r, QKeychain::Job* j) {
        r.daten = static_cast<QKeychain::ReadPasswordJob*>(j)->binaryData();
    });
    if (e->fertig && e->fehler == QKeychain::NoError && e->daten.size() == SchluesselLaenge)
        return e->daten;
    // nichtDa is set only when the service answered that no entry exists. A timeout, another error
    // or a value of the wrong size leaves it false, so schluessel() does not write a new key over
    // one it merely could not read.
    nichtDa = e->fertig && e->fehler == QKeychain::EntryNotFound;
    return std::nullopt;
}

bool dienstSchreiben(const QByteArray& s)
{
    auto* job = new QKeychain::WritePasswordJob(KeychainDienst);
    job->setKey(KeychainName);
    job->setInsecureFallback(false);
    job->setBinaryData(s);
    const auto e = warten(job, [](Ergebnis&, QKeychain::Job*) {});
    return e->fertig && e->fehler == QKeychain::NoError;
}

std::optional<QByteArray> schluessel()
{
    if (g_schluessel)
        return g_schluessel;
    // A key file made earlier (when no service answered) stays the key, so nothing stored with it
    // becomes unreadable once a service appears.
    std::optional<QByteArray> s = dateiLesen();
    // The service is tried only when no key file exists, the source is Automatisch and a session
    // bus address is set.
    if (!s && g_quelle == SchluesselQuelle::Automatisch && dienstErreichbar()) {
        bool nichtDa = false;
        s = dienstLesen(nichtDa);
        if (!s && nichtDa) {
            // A new key is used only if the service stored it; otherwise the search falls through
            // to creating the key file.
            const QByteArray neu = zufall(SchluesselLaenge);
            if (!neu.isEmpty() && dienstSchreiben(neu))
                s = neu;
        }
    }
    if (!s)
        s = dateiAnlegen();
    // A failed search caches nothing, because g_schluessel becomes empty again.
    g_schluessel = s;
    return s;
}

} // namespace

void setzeSchluesselQuelle(SchluesselQuelle q) { g_quelle = q; }

QString SchluesselDatei() { return registry::ordner() + u"/ZQLOHN30.schluessel"_s; }

void SchluesselVergessen() { g_schluessel.reset(); }

QString GeheimnisVerschluesseln(const QString& klartext)
{
    // An empty secret stays empty, so an empty setting means that nothing is stored.
    if (klartext.isEmpty())
        return QString();
    const auto s = schluessel();
    if (!s)
        return QString();
    const QByteArray nonce = zufall(NonceLaenge);
    if (nonce.isEmpty())
        return QString();
    const QByteArray klar = klartext.toUtf8();
    // GCM adds no padding, so the ciphertext has the plaintext's length. Example: PIN "1234" gives
    // 12 + 4 + 16 = 32 bytes, which is 44 Base64 characters, or 49 with the prefix.
    QByteArray geheim(klar.size(), '\0');
    QByteArray tag(TagLaenge, '\0');
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0, m = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceLaenge, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(s->constData()),
                              reinterpret_cast<const unsigned char*>(nonce.constData())) != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(geheim.data()), &n,
                             reinterpret_cast<const unsigned char*>(klar.constData()), klar.size()) != 1
        || EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(geheim.data()) + n, &m) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagLaenge, tag.data()) != 1)
        return QString();
    // Only a secret that was protected successfully is recorded for blacking out.
    merken(klartext);
    return Kennung + QString::fromLatin1((nonce + geheim + tag).toBase64());
}

QString GeheimnisEntschluesseln(const QString& gespeichert, bool* ok)
{
    // ok starts false, so every early return below reports failure except for the empty value.
    if (ok)
        *ok = false;
    if (gespeichert.isEmpty()) {
        if (ok)
            *ok = true;
        return QString();
    }
    if (!gespeichert.startsWith(Kennung))
        return QString();
    const QByteArray roh = QByteArray::fromBase64(gespeichert.mid(Kennung.size()).toLatin1());
    // 28 bytes is a nonce and a tag around an empty ciphertext; anything shorter cannot be a value
    // written here.
    if (roh.size() < NonceLaenge + TagLaenge)
        return QString();
    const auto s = schluessel();
    if (!s)
        return QString();
    const QByteArray nonce = roh.left(NonceLaenge);
    const QByteArray geheim = roh.mid(NonceLaenge, roh.size() - NonceLaenge - TagLaenge);
    QByteArray tag = roh.right(TagLaenge);
    QByteArray klar(geheim.size(), '\0');
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0, m = 0;
    // The tag is set before DecryptFinal, which fails when the tag does not match, as with another
    // key or an altered value. The text is then not returned.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceLaenge, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(s->constData()),
                              reinterpret_cast<const unsigned char*>(nonce.constData())) != 1
        || EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(klar.data()), &n,
                             reinterpret_cast<const unsigned char*>(geheim.constData()), geheim.size()) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagLaenge, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(klar.data()) + n, &m) != 1)
        return QString();
    // n + m counts the bytes actually produced.
    const QString t = QString::fromUtf8(klar.left(n + m));
    // A decrypted secret is recorded too, so it is blacked out even when it was stored in an
    // earlier run.
    merken(t);
    if (ok)
        *ok = true;
    return t;
}

// Lets callers record a secret that never passes through this store.
void GeheimnisMerken(const QString& geheim) { merken(geheim); }

QString GeheimnisseSchwaerzen(const QString& text)
{
    QString t = text;
    // Secrets are replaced in the order they were first seen, matched with case. Each becomes
    // eight asterisks, whatever its length.
    for (const QString& g : bekannte())
        t.replace(g, u"********"_s);
    return t;
}

void ElsterProxyLesen(QString& Server, QString& Port, QString& User, QString& Pwd, bool* pwdOk)
{
    const QString abschnitt = u"ElsterLohnProxy"_s;
    Server = registry::GetSetting(registry::App, abschnitt, u"Server"_s);
    Port = registry::GetSetting(registry::App, abschnitt, u"Port"_s);
    User = registry::GetSetting(registry::App, abschnitt, u"User"_s);
    // pwdOk reports whether the stored password could be read. An empty stored value reads as an
    // empty password with success.
    Pwd = GeheimnisEntschluesseln(registry::GetSetting(registry::App, abschnitt, u"Pwd"_s), pwdOk);
}

bool ElsterProxySpeichern(const QString& Server, const QString& Port, const QString& User, const QString& Pwd)
{
    const QString geschuetzt = GeheimnisVerschluesseln(Pwd);
    // Nothing is written when a non-empty password could not be protected; an empty password is
    // stored empty.
    if (!Pwd.isEmpty() && geschuetzt.isEmpty())
        return false;
    const QString abschnitt = u"ElsterLohnProxy"_s;
    registry::SaveSetting(registry::App, abschnitt, u"Server"_s, Server);
    registry::SaveSetting(registry::App, abschnitt, u"Port"_s, Port);
    registry::SaveSetting(registry::App, abschnitt, u"User"_s, User);
    registry::SaveSetting(registry::App, abschnitt, u"Pwd"_s, geschuetzt);
    return true;
}

QString ElsterPinLesen(data::Mandant& m, const QString& schluessel, bool* ok)
{
    // A missing setting reads as empty, with ok set to true.
    return GeheimnisEntschluesseln(m.EinstellungLesen(schluessel, QString()), ok);
}

bool ElsterPinSchreiben(data::Mandant& m, const QString& schluessel, const QString& pin)
{
    const QString geschuetzt = GeheimnisVerschluesseln(pin);
    if (!pin.isEmpty() && geschuetzt.isEmpty())
        return false;
    // Returns the client's own write result. As above, a non-empty PIN that could not be protected
    // is never written.
    return m.EinstellungSchreiben(schluessel, geschuetzt);
}

} // namespace elster

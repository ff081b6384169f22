/*
 * Hashes, stores and checks the area passwords of a client. PasswortHash salts each password with
 * random bytes and derives a key with PBKDF2-HMAC-SHA256; the stored text carries iteration count,
 * salt and hash, so PasswortPasst can repeat the derivation. BereichsPasswort is the gate: it
 * reads the stored value raw, lets the area through when nothing is stored and otherwise asks the
 * installed prompt once. The prompt and the random source are process-wide function objects that
 * the two setters replace.
 */
#include "frame/Passwort.h"
#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dialoge/Dialoge.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace frame {

namespace {
// Indexed by area number; BereichsName returns entry n for area n.
const std::array<const char*, AnzahlBereiche> bereichsNamen = {
    "Mandanten-Passwort",
    "Datei/Allgemeine Einstellungen",
    "Datei/Datensicherung",
    "Datei/Datenrücksicherung",
    "Datei/Daten-Laufwerk",
    "Datei/Reparatur",
    "Stammdaten/Personal",
    "Stammdaten/Lohnarten",
    "Stammdaten/Lohngruppen",
    "<reserviert>",
    "Stammdaten/Krankenkassen",
    "Stammdaten/Banken",
    "Stammdaten/Personal-Lohnkonten",
    "Stammdaten/Firmen-Lohnkonto",
    "Stammdaten/Mandanten-Angaben",
    "Stammdaten/FiBu-Konten",
    "Stammdaten/Neuen Mandanten anlegen",
    "Stammdaten/Vorhandenen Mandanten löschen",
    "Stammdaten/Mandanten-Daten umkopieren",
    "Stammdaten/Beispiel-Mandant installieren",
    "Stammdaten/Mandanten-Wechsel",
    "Abrechnung/Bearbeiten",
    "Abrechnung/Lohnjournal",
    "Abrechnung/Zahlungsliste",
    "Abrechnung/Festabzugs-Zahlungen",
    "Abrechnung/Lohnsteuer-Meldungen",
    "Abrechnung/Krankenkassen-Meldungen",
    "Abrechnung/Monat einstellen",
    "Abrechnung/Monatsabschluß/Buchungsliste",
    "Abrechnung/Jahreswechsel",
    "Abrechnung/Prüfen",
    "Listen/Personal",
    "Listen/Krankenkassen",
    "Listen/Banken",
    "Listen/Lohnarten",
    "Listen/Lohngruppen",
    "Listen/Lohnsteuertabellen",
    "Listen/Gehalts-Rechner",
    "Stammdaten/Archivierung",
};

// First field of the stored form; PasswortPasst rejects a value with any other tag.
const QString Kennung = QStringLiteral("PBKDF2-SHA256");
// 16 salt bytes become 32 hex digits in the stored form, the 32 hash bytes 64 hex digits.
constexpr int SaltLaenge = 16;
constexpr int HashLaenge = 32;

// Function-local statics created on first use; empty until a setter installs something.
PasswortAbfrage& abfrage()
{
    static PasswortAbfrage a;
    return a;
}

std::function<bool(unsigned char*, int)>& zufallsquelle()
{
    static std::function<bool(unsigned char*, int)> q;
    return q;
}

// RAND_bytes returns 1 on success, so any other result counts as failure.
bool zufall(unsigned char* puffer, int laenge)
{
    if (zufallsquelle())
        return zufallsquelle()(puffer, laenge);
    return RAND_bytes(puffer, laenge) == 1;
}

// The derivation runs on the UTF-8 bytes of the text; a failed call gives an empty array, which
// callers take as failure because a success always has HashLaenge bytes.
QByteArray ableiten(const QString& klartext, const QByteArray& salt, int iterationen)
{
    const QByteArray p = klartext.toUtf8();
    QByteArray aus(HashLaenge, '\0');
    if (PKCS5_PBKDF2_HMAC(p.constData(), static_cast<int>(p.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), iterationen, EVP_sha256(), HashLaenge,
                          reinterpret_cast<unsigned char*>(aus.data())) != 1)
        return {};
    return aus;
}
} // namespace

QString BereichsName(int bereich)
{
    if (bereich < 0 || bereich >= AnzahlBereiche)
        return {};
    return QString::fromUtf8(bereichsNamen[static_cast<std::size_t>(bereich)]);
}

QString BereichsSchluessel(int bereich) { return QStringLiteral("VGStatus") + QString::number(bereich) + QLatin1Char(':'); }

QString PasswortHash(const QString& klartext)
{
    // An empty password gives an empty stored value, which PasswortGesetzt reads as no password.
    if (klartext.isEmpty())
        return {};
    QByteArray salt(SaltLaenge, '\0');
    if (!zufall(reinterpret_cast<unsigned char*>(salt.data()), SaltLaenge))
        throw basis::Fehler(5, QStringLiteral("Die Zufallsquelle liefert keine Daten."));
    const QByteArray h = ableiten(klartext, salt, PasswortIterationen);
    if (h.isEmpty())
        throw basis::Fehler(5, QStringLiteral("Die Schlüsselableitung ist fehlgeschlagen."));
    // Layout: "PBKDF2-SHA256$600000$", then 32 hex digits of salt, "$", then 64 hex digits of
    // hash.
    return Kennung + QLatin1Char('$') + QString::number(PasswortIterationen) + QLatin1Char('$')
           + QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(h.toHex());
}

void setzeZufallsquelle(std::function<bool(unsigned char*, int)> quelle) { zufallsquelle() = std::move(quelle); }

bool PasswortSpeichern(data::Mandant& m, int bereich, const QString& klartext)
{
    QString wert;
    // On a hash failure nothing is written, so the previous stored value stays in force.
    try {
        wert = PasswortHash(klartext);
    } catch (const basis::Fehler& f) {
        dialoge::MsgBox(QStringLiteral("Das Passwort für „") + BereichsName(bereich)
                            + QStringLiteral("“ konnte nicht verschlüsselt werden; das bisherige Passwort bleibt gültig!")
                            + QStringLiteral("\r\n\r\nFehler: ") + QString::number(f.nummer())
                            + QStringLiteral("\r\nBeschreibung: ") + f.beschreibung(),
                        dialoge::vbNurOK | dialoge::vbKritisch);
        return false;
    }
    // An empty klartext writes an empty value, which removes the password.
    return m.EinstellungSchreiben(BereichsSchluessel(bereich), wert);
}

bool PasswortPasst(const QString& eingabe, const QString& gespeichert)
{
    const QStringList teile = gespeichert.split(QLatin1Char('$'));
    // Exactly four "$"-separated parts are needed; a value with an extra "$" fails here.
    if (teile.size() != 4 || teile[0] != Kennung)
        return false;
    bool ok = false;
    const int iterationen = teile[1].toInt(&ok);
    // The bound limits how long one stored value can make a single check run.
    if (!ok || iterationen < 1 || iterationen > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromHex(teile[2].toLatin1());
    const QByteArray soll = QByteArray::fromHex(teile[3].toLatin1());
    // A hash of the wrong length is rejected before any derivation.
    if (salt.isEmpty() || soll.size() != HashLaenge)
        return false;
    const QByteArray ist = ableiten(eingabe, salt, iterationen);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so the timing does not tell how
    // many leading bytes matched.
    return ist.size() == soll.size() && CRYPTO_memcmp(ist.constData(), soll.constData(), static_cast<std::size_t>(soll.size())) == 0;
}

void setzePasswortAbfrage(PasswortAbfrage a) { abfrage() = std::move(a); }

bool BereichsPasswort(data::Mandant& m, int bereich)
{
    // Read raw: the stored form must come back exactly as written.
    const QString gespeichert = m.EinstellungLesen(BereichsSchluessel(bereich), std::nullopt, false, true);
    if (!PasswortGesetzt(gespeichert))
        return true;
    // With no prompt installed a guarded area is refused without a message.
    if (!abfrage())
        return false;
    const QString eingabe = abfrage()(m.MandantNr);
    // The typed text goes through the same derivation as any other, an empty entry included.
    if (PasswortPasst(eingabe, gespeichert))
        return true;
    dialoge::MsgBox(FalschesPasswortText, dialoge::vbNurOK);
    return false;
}

} // namespace frame

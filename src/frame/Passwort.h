#pragma once
// Area passwords. Each client can guard 39 program areas (0 is the client itself) with a password
// of up to five characters. A password is stored as a salted PBKDF2-HMAC-SHA256 hash under the
// client setting "VGStatus" + area + ":"; an empty value means the area is open. The plain text is
// never stored and cannot be recovered from the database.
#include <QString>
#include <functional>

namespace data {
class Mandant;
}

namespace frame {

inline constexpr int AnzahlBereiche = 39;
inline constexpr int MaxPasswortLaenge = 5;

// The name under which the options dialog lists an area ("Mandanten-Passwort", ...).
QString BereichsName(int bereich);
// "VGStatus7:".
QString BereichsSchluessel(int bereich);

// The number of PBKDF2 iterations of a new hash. The count is part of the stored value, so hashes
// made with an earlier count still verify.
inline constexpr int PasswortIterationen = 600000;

// The stored form of a password: empty for an empty password, else
// "PBKDF2-SHA256$<iterations>$<salt hex>$<hash hex>" with a fresh random salt. Raises basis::Fehler
// when the random source or the key derivation fails, so a failure never reads as "no password".
QString PasswortHash(const QString& klartext);
// For tests: replaces the random source of the salt (false: no random bytes); empty restores it.
void setzeZufallsquelle(std::function<bool(unsigned char* puffer, int laenge)> quelle);

// Stores the password of an area of the open client (the empty text removes it). When no hash can
// be made or the setting cannot be written, the user is told and the old password stays in force;
// returns whether the new one was stored.
bool PasswortSpeichern(data::Mandant& m, int bereich, const QString& klartext);
// Whether the typed text is the stored password (exact, case-sensitive). A stored value that is no
// hash of ours never matches.
bool PasswortPasst(const QString& eingabe, const QString& gespeichert);
// Whether a stored value sets a password at all.
inline bool PasswortGesetzt(const QString& gespeichert) { return !gespeichert.isEmpty(); }

// The prompt: shows the password window for the client number and returns the typed text. The
// main window installs it; without one every guarded area is refused.
using PasswortAbfrage = std::function<QString(int mandantNr)>;
void setzePasswortAbfrage(PasswortAbfrage abfrage);

inline const QString FalschesPasswortText =
    QStringLiteral("Leider wurde das falsche Passwort eingegeben!\r\rDie gewünschte Aktion kann nicht durchgeführt werden!");

// The gate: true when the area of the client has no password or the right one was typed. One try;
// a wrong or empty entry shows the wrong-password message and gives false.
bool BereichsPasswort(data::Mandant& m, int bereich);

} // namespace frame

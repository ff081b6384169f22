#pragma once
// The secret store for what the program must hand on in plain form: the proxy password ("Pwd" of
// the registry section "ElsterLohnProxy"), the certificate PIN ("ElsterLStBeschPIN") and the PIN of
// the private security environment (ElsterPSEPIN). They are stored as AES-256-GCM text under one
// random key that never enters the client database (which goes into backups and tax-audit copies):
// the key lives in the desktop's secret service when one answers, else in an owner-only key file
// in the config folder. A stored value this machine cannot decrypt reads as the empty text and the
// caller says so.
#include <QString>

namespace data {
class Mandant;
}

namespace elster {

// Where the key is kept. Automatisch asks the secret service (bounded in time) and falls back to
// the key file; Datei never asks it (tests, and machines without a desktop session).
enum class SchluesselQuelle { Automatisch, Datei };
void setzeSchluesselQuelle(SchluesselQuelle q);
// The key file (config folder of the settings store + "/ZQLOHN30.schluessel").
QString SchluesselDatei();
// Forgets the key held in memory (tests switch folders).
void SchluesselVergessen();

// "ZQG1:" + Base64 of nonce, cipher text and tag; the empty text stays empty. Empty on failure.
QString GeheimnisVerschluesseln(const QString& klartext);
// The plain text, or empty with ok false when the value cannot be decrypted here (other key,
// damaged, not ours). An empty stored value is an empty secret with ok true.
QString GeheimnisEntschluesseln(const QString& gespeichert, bool* ok = nullptr);

// Every secret this process has encrypted or decrypted (four characters or more) replaced by
// "********", for what goes into logs and diagnosis files.
QString GeheimnisseSchwaerzen(const QString& text);
// Adds a secret that reached the program another way (a PIN typed in) to those blacked out.
void GeheimnisMerken(const QString& geheim);

// The proxy values of section "ElsterLohnProxy"; a missing value gives the empty text, a password
// that cannot be decrypted too (pwdOk false).
void ElsterProxyLesen(QString& Server, QString& Port, QString& User, QString& Pwd, bool* pwdOk = nullptr);
// Stores them, the password protected. False when it could not be protected (nothing is written).
bool ElsterProxySpeichern(const QString& Server, const QString& Port, const QString& User, const QString& Pwd);

// A PIN from the client settings ("ElsterLStBeschPIN", "ElsterPSEPIN"), decrypted.
QString ElsterPinLesen(data::Mandant& m, const QString& schluessel, bool* ok = nullptr);
// Stores a PIN protected; false when it could not be protected or written.
bool ElsterPinSchreiben(data::Mandant& m, const QString& schluessel, const QString& pin);

} // namespace elster

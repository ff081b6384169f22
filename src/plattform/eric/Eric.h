#pragma once
// Our local stand-in for the tax administration's ELSTER client library, behind the library's call
// names. Nothing here talks to a network: a document handed over for sending is written into the
// outbox folder "ElsterAusgang" of the data folder and the call returns NichtUebermittelt, so no
// caller ever records a transmission that did not happen.
//
// Entry points (all return 0 on success, else a code of Fehlercodes.h with a German text):
//   EricInitialisiere / EricBeende            program folder (schemas, layouts) and data folder
//   EricEinstellungSetzen                     "http.proxy_*" values (kept, never used: no network)
//   EricRueckgabepuffer{Erzeugen,Laenge,Inhalt,Freigeben}   return buffers as handles
//   EricHoleFehlerText                        the German text of a code
//   EricBearbeiteVorgang                      flags 2 check (libxml2 + XSD), 4 send (outbox),
//                                             32 print copy (PDF through the report engine)
//   EricCreateTH                              wraps a data part in the transfer header
//   EricGetErrormessagesFromXMLAnswer         ticket, header code and text, data-block texts
//   EricGetHandleToCertificate / EricCloseHandleToCertificate   .pfx/.p12 file or PSE folder
//   EricGetPublicKey / EricHoleZertifikatEigenschaften / EricDekodiereDaten
//   EricCreateKey                             a private PSE: RSA key, self-signed certificate,
//                                             PKCS#12 under the PIN and "eric_public.cer"
//   EricMakeElsterStnr                        tax number into its 13-digit form
//   EricPruefeIdentifikationsMerkmal          tax identification number (IdNr) check
//   EricVersion, EricHoleFinanzamtLandNummern, EricHoleFinanzaemter
//
// Texts: documents travel as UTF-8 bytes (QByteArray), encoded once by the caller; what the stand-in
// puts into a return buffer is UTF-8 as well. Names, paths and PINs are QString.
//
// Data kinds (DatenartVersion) the check knows, each with a schema written by us in
// resources/elster (see the comment at the top of each file): "LStA_" + year, "ElsterLohn"
// (wage tax certificates), "ElsterLohnDaten_18" (retrieval of protocols), DatenartELStAM (our own
// ELStAM request document). Official schemas a user places in DatenPfad/"ElsterSchemas" as
// <DatenartVersion>.xsd take precedence.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace eric {

using Puffer = std::int32_t;   // a return-buffer handle; 0 is none

// Flags of EricBearbeiteVorgang.
inline constexpr std::uint32_t FlagPruefen = 2;
inline constexpr std::uint32_t FlagSenden = 4;
inline constexpr std::uint32_t FlagDrucken = 32;

// The vendor number the program sends in its transfer headers.
inline const QString HerstellerID = QStringLiteral("46213");
// Our own data kind for ELStAM requests (there is no local description of the official one).
// Transfer header: procedure "ElsterLohn", data kind "ELStAM_Lokal"; one data block, recipient
// <Empfaenger id="F"> with the four-digit office number; data part <ELStAMAnfragen version="1">
// with <Arbeitgeber> (Name, 13-digit Steuernummer) and one or more <Anfrage art="Anmeldung|
// Ummeldung|Abmeldung"> (PersonalNr, IdNr, Geburtsdatum, RefDatum as yyyymmdd, optional
// Hauptarbeitgeber 0/1 and Abmeldedatum). resources/elster/ELStAM_Lokal_1.xsd is the reference.
inline const QString DatenartELStAM = QStringLiteral("ELStAM_Lokal_1");
// The namespace of the wage tax return's data part (Anmeldungssteuern) from 2021 on; up to 2020
// the part has no namespace and art="LStA". The check's schema of each year declares exactly this.
QString LStANamensraum(int jahr);

// The print record (PDF protocol).
struct DruckParameter {
    std::uint32_t version = 2;
    std::uint32_t vorschau = 0;
    std::uint32_t ersteSeite = 0;
    std::uint32_t duplex = 0;
    QString pdfDatei;
    QString fusszeile;
};

// The encryption record.
struct KryptoParameter {
    std::uint32_t version = 2;
    std::int32_t zertifikatHandle = 0;
    QString pin;
    QString abrufcode;
};

// The record for creating a private key.
struct ZertifikatParameter {
    std::uint32_t version = 1;
    QString name;
    QString land = QStringLiteral("DE");
    QString ort;
    QString adresse;
    QString email;
    QString organisation;
    QString abteilung;
    QString beschreibung;
};

std::int32_t EricInitialisiere(const QString& programmPfad, const QString& datenPfad);
std::int32_t EricBeende();
std::int32_t EricEinstellungSetzen(const QString& name, const QString& wert);
// What was set (for the check that no proxy value is ever used); empty when not set.
QString EricEinstellung(const QString& name);

Puffer EricRueckgabepufferErzeugen();
std::int32_t EricRueckgabepufferLaenge(Puffer p);
QByteArray EricRueckgabepufferInhalt(Puffer p);
std::int32_t EricRueckgabepufferFreigeben(Puffer p);
// How many buffers are open (tests check that callers release theirs).
int EricOffenePuffer();

std::int32_t EricHoleFehlerText(std::int32_t code, Puffer p);

std::int32_t EricGetHandleToCertificate(std::int32_t& handle, std::uint32_t& pinSupport, const QString& pfad);
std::int32_t EricCloseHandleToCertificate(std::int32_t handle);
std::int32_t EricGetPublicKey(const KryptoParameter& krypto, Puffer p);
std::int32_t EricHoleZertifikatEigenschaften(std::int32_t handle, const QString& pin, Puffer p);
std::int32_t EricCreateKey(const QString& pin, const QString& ordner, const ZertifikatParameter& z);
std::int32_t EricDekodiereDaten(std::int32_t handle, const QString& pin, const QByteArray& base64, Puffer p);

std::int32_t EricCreateTH(const QByteArray& xml, const QString& verfahren, const QString& datenArt, const QString& vorgang,
                          const QString& testmerker, const QString& herstellerId, const QByteArray& datenLieferant,
                          const QString& versionClient, const QByteArray& publicKey, Puffer p);
std::int32_t EricBearbeiteVorgang(const QByteArray& xml, const QString& datenartVersion, std::uint32_t flags,
                                  const DruckParameter* druck, const KryptoParameter* krypto, std::int32_t* transferHandle,
                                  Puffer rueckgabe, Puffer serverantwort);
std::int32_t EricGetErrormessagesFromXMLAnswer(const QByteArray& antwort, Puffer transferticket, Puffer thCode,
                                               Puffer thText, Puffer ndhTexte);

std::int32_t EricVersion(Puffer p);
std::int32_t EricHoleFinanzamtLandNummern(Puffer p);
std::int32_t EricHoleFinanzaemter(const QString& landNummer, Puffer p);
std::int32_t EricMakeElsterStnr(const QString& steuernummer, const QString& landNummer, const QString& bufaNummer, Puffer p);
std::int32_t EricPruefeIdentifikationsMerkmal(const QString& idNr);

// ---- The seam behind "send" -------------------------------------------------------------------
// The product has exactly one sender, the outbox. Tests install a simulated server (it lives in
// tests/ only) that answers with "SIM-" tickets; the product has no code that could reach one.
class Uebermittlung {
public:
    virtual ~Uebermittlung() = default;
    // dokument: the checked document with transfer header. antwort: the server's answer. Returns the
    // code of the call (0 only when a server really processed it).
    virtual std::int32_t senden(const QByteArray& dokument, const QString& datenartVersion, QByteArray& antwort) = 0;
};
// Installs a sender for tests (not owned); nullptr returns to the outbox. Returns the previous one.
Uebermittlung* setzeUebermittlungFuerTests(Uebermittlung* u);

// The outbox folder of the data folder (created 0700 on first use).
QString AusgangOrdner();
// The file the last send wrote into the outbox (empty when none).
QString LetzteAusgangsDatei();

} // namespace eric

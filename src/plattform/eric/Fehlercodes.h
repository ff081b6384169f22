#pragma once
// The result codes of the ELSTER stand-in and their German texts, in one table (Fehlercodes.cpp).
// The codes the callers test by number keep the numbers the program has always compared with;
// everything the stand-in adds lies in the range 619xxxxxx, which the official library does not use
// for anything the program reacts to, so a caller's "any other code" branch handles them.
#include <QString>
#include <cstdint>

namespace eric {

inline constexpr std::int32_t Ok = 0;
inline constexpr std::int32_t Plausibilitaetsfehler = 610001002;   // findings in the return buffer
inline constexpr std::int32_t UngueltigeSteuernummer = 610001034;
inline constexpr std::int32_t UnbekannteLandesnummer = 610001037;
inline constexpr std::int32_t TransferheaderFehler = 610101210;
inline constexpr std::int32_t NutzdatenheaderFehler = 610101292;

inline constexpr std::int32_t NichtUebermittelt = 619000001;       // the document lies in the outbox
inline constexpr std::int32_t ZertifikatFehlt = 619000002;
inline constexpr std::int32_t PinFalsch = 619000003;
inline constexpr std::int32_t KeinXml = 619000004;
inline constexpr std::int32_t UnbekannteDatenart = 619000005;
inline constexpr std::int32_t TokenNichtUnterstuetzt = 619000006;
inline constexpr std::int32_t UngueltigesHandle = 619000007;
inline constexpr std::int32_t UngueltigerPuffer = 619000008;
inline constexpr std::int32_t AusgangNichtSchreibbar = 619000009;
inline constexpr std::int32_t DruckFehlgeschlagen = 619000010;
inline constexpr std::int32_t SchluesselNichtErzeugt = 619000011;
inline constexpr std::int32_t EntschluesselungFehlgeschlagen = 619000012;
inline constexpr std::int32_t UngueltigeIdNr = 619000013;
inline constexpr std::int32_t NichtInitialisiert = 619000014;
inline constexpr std::int32_t UngueltigerParameter = 619000015;
inline constexpr std::int32_t SchemaFehlt = 619000016;
inline constexpr std::int32_t KeineAntwort = 619000017;
// What EricHoleFehlerText returns for a code it has no text for; it has no text itself, so a caller
// that asks again ends at its own last resort.
inline constexpr std::int32_t KeinFehlertext = 619000018;

// The text of a code; empty when the table has none.
QString FehlerText(std::int32_t code);

} // namespace eric

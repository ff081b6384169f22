#pragma once
// The ELSTER layer of the program (no widgets). Include this header for all of it.
//
// Entry points:
//   EricAufrufe.h   EricVorgangBearbeiten (the one hand-over, record choice EricParameterWahl),
//                   EricTransferheaderErzeugen (EricCreateTH with UTF-8 once),
//                   RueckgabepufferLesen, EricFehlerText, TextBereinigen, XmlMaskieren,
//                   TextElementeAuslesen, DateiLesen, ZertifikatEigenschaftenText
//   ElsterHilfen.h  LogSchreiben, AttributWert, Utf8Umlaute, XmlElement, DiagnoseDateiSchreiben,
//                   ELStAMProtokollZeigen, DateiOeffnen (replaceable opener for tests)
//   ETin.h          ETinSchluessel (eTIN), BundeslandAusAGS (state of residence)
//   Anfragen.h      AbholIdsErmitteln, AbholungNutzdatenHeader, OeffentlichenSchluesselHolen,
//                   FehlermeldungenAusAntwort
//   ElsterEinstellungen.h  ElsterDatenschutzBestaetigt (consent), EinstellungGeprueftSpeichern,
//                   MandantOrdner, PseOrdner, ElsterPSEPIN (random, protected, never shown)
//   ZertifikatSuche.h  Laufwerke, ZertifikateSuchen (no links, one file system, no /proc /sys /dev /run),
//                   NamensanfangPasst, FundeSortieren
//   ELStAM.h        the ELStAM lists, entries, sending of one kind, direct entry
//   LStB.h          the wage tax certificates: typed lists, employer data and check, the check of marked
//                   rows, the certificate document (LStBXmlErzeugen) and its amount mapping table
//   PLZOrtAGS.h     the municipality key table "PLZOrtAGS" (built from resources/plzortags)
// The windows over it (src/elster/fenster, registered by ElsterFensterRegistrieren): mElsterProxy,
// mElsterZertifikat, SucheZertfikat, mElsterVersion (ElsterVersionZeigen).
//   Geheimnisse.h   the secret store: ElsterProxyLesen/ElsterProxySpeichern ("Pwd"),
//                   ElsterPinLesen/ElsterPinSchreiben ("ElsterLStBeschPIN", "ElsterPSEPIN"),
//                   GeheimnisVerschluesseln/GeheimnisEntschluesseln, GeheimnisseSchwaerzen
// Below it, src/plattform/eric/Eric.h is the library stand-in with the official call names.
//
// Rules every caller keeps: build documents as QString and hand them over only through
// EricVorgangBearbeiten/EricTransferheaderErzeugen (UTF-8 once); escape values with XmlMaskieren (XmlElement
// does it); never put a PIN or password into a document, log, diagnosis file or message; a send
// with the stand-in returns eric::NichtUebermittelt, never 0.
#include "elster/Anfragen.h"
#include "elster/ELStAM.h"
#include "elster/ETin.h"
#include "elster/LStB.h"
#include "elster/PLZOrtAGS.h"
#include "elster/ElsterEinstellungen.h"
#include "elster/ElsterHilfen.h"
#include "elster/EricAufrufe.h"
#include "elster/Geheimnisse.h"
#include "elster/ZertifikatSuche.h"
#include "plattform/eric/Eric.h"
#include "plattform/eric/Fehlercodes.h"

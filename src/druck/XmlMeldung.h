#pragma once
// The stored annual wage tax certificate as report variables: the certificate print hands the
// document of every printed record (XMLMeldung1 followed by XMLMeldung2) to XmlMeldungAuswerten,
// which reads it with an XML parser (no DTD, no entities of its own, nothing fetched) and puts the
// values a certificate form shows into 125 variables whose names begin with "LStB.". Which
// variables exist depends on the client's payroll year, not on the year in the document.
#include "druck/DruckKontext.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace druck {

// The number of certificate variables behind the base.
inline constexpr std::size_t XmlMeldungSlots = 125;

// Appends the certificate variables behind the last element of the list and returns the base:
// variable k (1 to 125) is element base + k. Every slot starts empty (no name, type 0).
std::size_t XmlMeldungSlotsAnlegen(std::vector<DruckVariable>& variablen);

// Fills the certificate variables at base + 1 to base + 125 from one document. Every slot is
// emptied first, so nothing of the previous record survives a missing or broken part: a missing
// element gives the empty text, a missing or impossible date gives no date, an unreadable
// document (not well-formed, with a document type declaration, or beyond the size, nesting and
// attributes a certificate has) leaves every slot empty. Texts
// come out with their character references decoded. Slots the payroll year does not use keep an
// empty name.
void XmlMeldungAuswerten(const QString& dokument, int abrJahr, std::vector<DruckVariable>& variablen, std::size_t basis);

// The document of a certificate row: the two stored parts joined, a Null part counting as empty.
QString XmlMeldungText(const QVariant& meldung1, const QVariant& meldung2);

} // namespace druck

#pragma once
// The program's one version number. Every place that names it (title and info window, the ELSTER
// documents and transfer headers, the stand-in's own version, the DLS export, "VersionsInfo") reads
// it from here, so that they never disagree. The build reads the three numbers from the lines below
// for its project version: keep their form "inline constexpr int Version... = n;".
#include <QString>
#include <QStringView>

namespace basis {

inline constexpr int VersionHaupt = 27;
inline constexpr int VersionNeben = 0;
inline constexpr int VersionRevision = 3;

// The product name as users see it.
inline constexpr QStringView ProduktName = u"ZQ-Lohn";

// The product name with the major version ("ZQ-Lohn 27"): the program's title.
inline QString ProgrammTitel() { return ProduktName.toString() + u' ' + QString::number(VersionHaupt); }

// Major and minor version ("27.0"): the client version of the transfer headers.
inline QString VersionKurz() { return QString::number(VersionHaupt) + u'.' + QString::number(VersionNeben); }

// Major, minor and revision ("27.0.3"): the product version of the data headers, of the payroll
// data export and of the ELSTER version list.
inline QString VersionVoll() { return VersionKurz() + u'.' + QString::number(VersionRevision); }

} // namespace basis

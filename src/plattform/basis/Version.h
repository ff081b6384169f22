#pragma once
// The program's one version number. Every place that names it (title and info window, the ELSTER
// documents and transfer headers, the stand-in's own version, the DLS export, "VersionsInfo") reads
// it from here, so that they never disagree.
namespace basis {

inline constexpr int VersionHaupt = 27;
inline constexpr int VersionNeben = 0;
inline constexpr int VersionRevision = 3;

} // namespace basis

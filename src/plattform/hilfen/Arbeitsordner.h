#pragma once
// Private work folders in the data folder. Work whose half-done state must not be seen where the
// user looks (a reduced client copy before it goes to the auditor) runs in a folder
// ".zq-arbeit-<zweck>-XXXXXX" of the data folder, for the owner only; the finished result is moved
// out of it. What a killed run left behind is removed at the next run of the same work and at the
// program's start, when no work of this program can be running (one instance per user).
#include <QString>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>

namespace hilfen {

// A new work folder for zweck (letters only, e.g. "archiv") in datenPfad, removed with the object;
// nullptr when it cannot be made.
std::unique_ptr<QTemporaryDir> ArbeitsordnerAnlegen(const QString& datenPfad, const QString& zweck);

// A new work file for zweck in ordner, named like the work folders (so ArbeitsresteEntfernen finds
// it after a kill), owner only, open for writing and removed with the object unless kept; nullptr
// when it cannot be made. For a result that must be written beside its final place.
std::unique_ptr<QTemporaryFile> ArbeitsdateiAnlegen(const QString& ordner, const QString& zweck);

// Removes the work folders (and files) of zweck left in datenPfad, or those of every zweck when it is
// empty. Only entries of this user, never through a link.
void ArbeitsresteEntfernen(const QString& datenPfad, const QString& zweck = {});

} // namespace hilfen

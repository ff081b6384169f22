#pragma once
// Private work files and folders in the data folder. Work whose half-done state must not be seen
// where the user looks (a reduced client copy before it goes to the auditor) runs in a folder
// ".zq-arbeit-<zweck>-XXXXXX" of the data folder, for the owner only; the finished result is moved
// out of it. What a killed run left behind is removed at the next run of the same work and at the
// program's start, when no work of this program can be running (one instance per user).
#include <QString>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <array>
#include <memory>

namespace hilfen {

// Every kind of private work file or folder the program makes in the data folder or in a folder it
// keeps there (the reports, the backups, the outbox, a client's certificates). Each is used only by
// the run that made it and is renamed into place or removed at its end, so whatever is found of them
// at the start was left by a run that was killed. A new kind is added here, or the start would leave
// it lying.
enum class Arbeitsrest {
    Arbeit,       // work folders and files of ArbeitsordnerAnlegen / ArbeitsdateiAnlegen (the purpose
                  // comes before the random part)
    Entpacken,    // a restored entry (a whole client file) before its check and rename
    Kopie,        // the copy of a client file before it takes its name
    Retten,       // the new archive of a repair
    Protokoll,    // a printed transmission protocol before it takes its name
    Ausgang,      // a document of the outbox before it takes its name
    Schluessel,   // a certificate and its private key while they are made
};

struct ArbeitsrestArt {
    Arbeitsrest art;
    const char* vorlage;   // the name as QTemporaryFile/QTemporaryDir get it: "XXXXXX" is the random part
    const char* muster;    // what start looks for
};

inline constexpr std::array<ArbeitsrestArt, 7> Arbeitsreste = {{
    {Arbeitsrest::Arbeit, ".zq-arbeit-XXXXXX", ".zq-arbeit-*"},
    {Arbeitsrest::Entpacken, ".zq-entpacken-XXXXXX", ".zq-entpacken-*"},
    {Arbeitsrest::Kopie, ".zq-kopie-XXXXXX", ".zq-kopie-*"},
    {Arbeitsrest::Retten, ".zq-retten-XXXXXX", ".zq-retten-*"},
    {Arbeitsrest::Protokoll, ".zq-XXXXXX.pdf", ".zq-??????.pdf"},
    {Arbeitsrest::Ausgang, ".zq-XXXXXX.tmp", ".zq-??????.tmp"},
    {Arbeitsrest::Schluessel, ".zq-pse-XXXXXX", ".zq-pse-*"},
}};
static_assert(
    [] {
        for (std::size_t i = 0; i < Arbeitsreste.size(); ++i)
            if (static_cast<std::size_t>(Arbeitsreste[i].art) != i)
                return false;
        return true;
    }(),
    "Arbeitsreste in the order of Arbeitsrest");

inline const ArbeitsrestArt& ArbeitsrestEintrag(Arbeitsrest a)
{
    return Arbeitsreste[static_cast<std::size_t>(a)];
}

// The template for a new work entry of kind a in ordner (for QTemporaryFile/QTemporaryDir).
inline QString ArbeitsVorlage(const QString& ordner, Arbeitsrest a)
{
    QString o = ordner;
    if (!o.isEmpty() && !o.endsWith(QLatin1Char('/')))
        o += QLatin1Char('/');
    return o + QLatin1String(ArbeitsrestEintrag(a).vorlage);
}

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

// Removes what killed runs of kind a left in ordner (files and folders, only this user's, never
// through a link). For the run that cleans up before it makes its own.
void ArbeitsresteEntfernen(const QString& ordner, Arbeitsrest a);

// At the program's start, before any work can run: every kind, in datenPfad and in the folders
// up to two levels below it.
void AlleArbeitsresteEntfernen(const QString& datenPfad);

} // namespace hilfen

#include "plattform/hilfen/Arbeitsordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace hilfen {

namespace {
// ".zq-arbeit-", followed by the purpose and the random part.
const QString Praefix = QLatin1String(ArbeitsrestEintrag(Arbeitsrest::Arbeit).vorlage).chopped(6);

const QDir::Filters Alles = QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

void entfernen(const QDir& d, const QStringList& muster)
{
    const uint ich = ::getuid();
    for (const QFileInfo& e : d.entryInfoList(muster, Alles)) {
        if (e.isSymLink()) {
            QFile::remove(e.absoluteFilePath());   // the link itself, never what it points to
            continue;
        }
        if (e.ownerId() != ich)
            continue;
        if (e.isDir())
            QDir(e.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(e.absoluteFilePath());
    }
}
} // namespace

std::unique_ptr<QTemporaryDir> ArbeitsordnerAnlegen(const QString& datenPfad, const QString& zweck)
{
    auto d = std::make_unique<QTemporaryDir>(QDir(datenPfad).filePath(Praefix + zweck + QStringLiteral("-XXXXXX")));
    if (!d->isValid())
        return nullptr;
    // QTemporaryDir makes its folder 0700 already; the files in it are the caller's.
    return d;
}

std::unique_ptr<QTemporaryFile> ArbeitsdateiAnlegen(const QString& ordner, const QString& zweck)
{
    auto f = std::make_unique<QTemporaryFile>(QDir(ordner).filePath(Praefix + zweck + QStringLiteral("-XXXXXX")));
    if (!f->open())
        return nullptr;
    f->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f;
}

void ArbeitsresteEntfernen(const QString& datenPfad, const QString& zweck)
{
    if (datenPfad.isEmpty())
        return;
    entfernen(QDir(datenPfad), {Praefix + (zweck.isEmpty() ? QString() : zweck + QLatin1Char('-')) + QLatin1Char('*')});
}

void ArbeitsresteEntfernen(const QString& ordner, Arbeitsrest a)
{
    if (ordner.isEmpty())
        return;
    entfernen(QDir(ordner), {QLatin1String(ArbeitsrestEintrag(a).muster)});
}

void AlleArbeitsresteEntfernen(const QString& datenPfad)
{
    if (datenPfad.isEmpty())
        return;
    QStringList muster;
    for (const ArbeitsrestArt& a : Arbeitsreste)
        muster << QLatin1String(a.muster);
    // The program's folders in the data folder go two levels deep (the certificates of a client in
    // "Mandant001/PSE"); no link is followed, and a leftover work folder is not looked into but goes
    // as a whole.
    const auto durchgehen = [&](const auto& selbst, const QDir& d, int tiefe) -> void {
        if (tiefe > 0)
            for (const QFileInfo& u : d.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
                if (!QDir::match(muster, u.fileName()))
                    selbst(selbst, QDir(u.absoluteFilePath()), tiefe - 1);
        entfernen(d, muster);
    };
    durchgehen(durchgehen, QDir(datenPfad), 2);
}

} // namespace hilfen

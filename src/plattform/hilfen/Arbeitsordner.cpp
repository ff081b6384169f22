#include "plattform/hilfen/Arbeitsordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace hilfen {

namespace {
const QString Praefix = QStringLiteral(".zq-arbeit-");
}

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
    const QDir d(datenPfad);
    const QString muster = Praefix + (zweck.isEmpty() ? QString() : zweck + QLatin1Char('-')) + QLatin1Char('*');
    const uint ich = ::getuid();
    for (const QFileInfo& e : d.entryInfoList({muster}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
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

} // namespace hilfen

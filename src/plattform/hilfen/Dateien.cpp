/*
 * Path helpers that accept '/' and '\' alike. DateiExistiert turns the path into '/' form and
 * splits it into a folder and a last part. A last part without wildcards is first tried as a file
 * directly; if that fails, or when it has wildcards, the folder is listed and every ordinary file
 * name is matched against it with passt. Verzeichnis, Dateiname and MitBackslash work on the text
 * through letzterTrenner, and Verzeichnis falls back to the program folder.
 */
#include "plattform/hilfen/Dateien.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace hilfen {

namespace {
bool istTrenner(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

qsizetype letzterTrenner(const QString& p)
{
    for (qsizetype i = p.size() - 1; i >= 0; --i)
        if (istTrenner(p[i])) return i;
    return -1;
}

bool hatLaufwerk(const QString& p)
{
    return p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].unicode() < 128 && p[0].isLetter();
}

// '*' any run, '?' one character; letters compared case-insensitively.
bool passt(QStringView name, QStringView muster)
{
    // sternM is the pattern position of the last '*' seen, and sternN is the name position from
    // which that star started matching. On a mismatch the star takes one more character and
    // matching resumes after it. Example "ab*.mdb" against "abx.mdb": 'a' and 'b' match, '*' sets
    // sternM=2 and sternN=2, '.' fails on 'x', so n becomes 3, and ".mdb" then matches.
    qsizetype n = 0, m = 0, sternM = -1, sternN = 0;
    while (n < name.size()) {
        if (m < muster.size() && muster[m] == QLatin1Char('*')) {
            sternM = m++;
            sternN = n;
        } else if (m < muster.size() && (muster[m] == QLatin1Char('?') || muster[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++m;
            ++n;
        } else if (sternM >= 0) {
            m = sternM + 1;
            n = ++sternN;
        } else {
            // Without an earlier star a mismatch cannot be absorbed.
            return false;
        }
    }
    while (m < muster.size() && muster[m] == QLatin1Char('*')) ++m;
    return m == muster.size();
}

bool gewoehnlich(const QFileInfo& fi) { return fi.isFile() && !fi.fileName().startsWith(QLatin1Char('.')); }
} // namespace

bool DateiExistiert(const QString& pfad)
{
    // A NUL character makes the path malformed, as it did for the original's file search.
    if (pfad.isEmpty() || pfad.contains(QChar(0)))
        return false;
    QString p = pfad;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype t = p.lastIndexOf(QLatin1Char('/'));
    // No separator searches the current folder ".", and a separator at position 0 searches the
    // root "/".
    const QString ordner = t < 0 ? QStringLiteral(".") : (t == 0 ? QStringLiteral("/") : p.left(t));
    QString muster = p.mid(t + 1);
    // A path ending in a separator leaves an empty last part, and "*" then lets any ordinary file
    // in the folder count.
    if (muster.isEmpty())
        muster = QStringLiteral("*");
    const bool wild = muster.contains(QLatin1Char('*')) || muster.contains(QLatin1Char('?'));
    // This direct test is case-sensitive on a case-sensitive file system, so a miss still falls
    // through to the folder scan, which ignores case.
    if (!wild && gewoehnlich(QFileInfo(p)))
        return true;
    const QDir d(ordner);
    if (!d.exists())
        return false;
    // Ordinary files only: QDir::Files without Hidden and System leaves out folders, hidden files,
    // devices, sockets and broken links.
    const QFileInfoList liste = d.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : liste)
        if (gewoehnlich(fi) && passt(fi.fileName(), muster))
            return true;
    return false;
}

QString Verzeichnis(const QString& pfad)
{
    // "C:\A\b.mdb" gives "C:\A\", and "C:b.mdb" has no separator and gives "C:\".
    const qsizetype t = letzterTrenner(pfad);
    if (t >= 0)
        return pfad.left(t + 1);
    if (hatLaufwerk(pfad))
        return pfad.left(2) + QLatin1Char('\\');
    // Without an application object there is no program folder, so the current folder is used.
    const QString programm = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return MitBackslash(programm);
}

QString Dateiname(const QString& pfad)
{
    const qsizetype t = letzterTrenner(pfad);
    return t < 0 ? QString() : pfad.mid(t + 1);
}

QString MitBackslash(const QString& pfad)
{
    if (!pfad.isEmpty() && istTrenner(pfad.back()))
        return pfad;
    const qsizetype t = letzterTrenner(pfad);
    // The added separator copies the path's last one: "C:\DATEN\X" gets '\', "daten" gets '/'.
    return pfad + (t >= 0 ? pfad[t] : QLatin1Char('/'));
}

} // namespace hilfen

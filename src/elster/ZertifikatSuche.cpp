/*
 * Walks a folder tree to find certificate files, and sorts the files found. musterAusdruck turns
 * the name pattern into an anchored, case-insensitive regular expression. The Suche object carries
 * the start device, the pattern, the endings and the caller's two callbacks through a recursive
 * walk in ordner. The walk leaves out symbolic links, pseudo file systems and folders on other
 * devices. The caller stops it by returning false from nachOrdner, which sets gestoppt and ends
 * every level of the recursion.
 */
#include "elster/ZertifikatSuche.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

bool pseudo(const QString& pfad)
{
    for (const QString& p : {u"/proc"_s, u"/sys"_s, u"/dev"_s, u"/run"_s})
        if (pfad == p || pfad.startsWith(p + u'/'))
            return true;
    return false;
}

bool geraet(const QString& pfad, dev_t& d)
{
    struct stat st {};
    // lstat does not follow links, so a link to a folder is not taken as a folder here.
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    d = st.st_dev;
    return true;
}

// The pattern as a regular expression over the whole name part.
QRegularExpression musterAusdruck(const QString& muster)
{
    QString re;
    for (qsizetype i = 0; i < muster.size(); ++i) {
        const QChar c = muster.at(i);
        if (c == u'*')
            re += u".*"_s;
        else if (c == u'?')
            re += u'.';
        else if (c == u'#')
            re += u"[0-9]"_s;
        else if (c == u'[') {
            // For example "[a-c]x" becomes "[a-c]x", and "[!0]" becomes "[^0]".
            const qsizetype zu = muster.indexOf(u']', i + 1);
            if (zu < 0) {
                re += u"\\["_s;   // unbalanced: the bracket itself
                continue;
            }
            QString liste = muster.mid(i + 1, zu - i - 1);
            bool nicht = liste.startsWith(u'!');
            if (nicht)
                liste.remove(0, 1);
            QString klasse;
            for (const QChar k : liste)
                klasse += (k == u'-') ? QString(k) : QRegularExpression::escape(QString(k));
            // An empty "[]" becomes "(?!)", which never matches, and "[!]" becomes ".", which
            // matches any one character.
            re += klasse.isEmpty() ? (nicht ? u"."_s : u"(?!)"_s) : (nicht ? u"[^"_s : u"["_s) + klasse + u']';
            // Skips past the closing bracket; the loop's ++i then moves to the character after it.
            i = zu;
        } else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

struct Suche {
    dev_t start = 0;
    QRegularExpression muster;
    bool mitMuster = false;
    qsizetype musterLaenge = 0;
    QStringList endungen;
    // These are references to the caller's callbacks, so a Suche must not outlive the
    // ZertifikateSuchen call that holds them.
    const std::function<bool()>& nachOrdner;
    const std::function<void(const Fund&)>& gefunden;
    bool gestoppt = false;

    int ordner(const QString& pfad)
    {
        if (gestoppt)
            return 0;
        // The callback runs before the folder is listed, and stopping also stops every caller up
        // the recursion.
        if (nachOrdner && !nachOrdner()) {
            gestoppt = true;
            return 0;
        }
        QDir d(pfad);
        const QFileInfoList eintraege =
            d.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                            QDir::NoSort);
        int anzahl = 0;
        const QString mitTrenner = pfad.endsWith(u'/') ? pfad : pfad + u'/';
        for (const QFileInfo& e : eintraege) {
            if (e.isSymLink())
                continue;
            if (e.isDir()) {
                const QString unter = mitTrenner + e.fileName();
                dev_t dv = 0;
                // A subfolder is entered only when its device equals the start's, so other mounts
                // are skipped.
                if (!pseudo(unter) && geraet(unter, dv) && dv == start)
                    anzahl += ordner(unter);
            } else if (e.isFile() && passt(e.fileName())) {
                gefunden(Fund{e.fileName(), mitTrenner,
                              e.lastModified().toUTC().toString(u"dd.MM.yyyy     HH:mm:ss"_s)});
                ++anzahl;
            }
            // Checked after each entry so that a stop raised deeper ends this loop as well.
            if (gestoppt)
                break;
        }
        return anzahl;
    }

    bool passt(const QString& name) const
    {
        // Only the first musterLaenge characters are matched: with the pattern "ab*" (3
        // characters), the name "abc.pfx" is tested as "abc".
        if (mitMuster && !muster.match(name.left(musterLaenge)).hasMatch())
            return false;
        return std::any_of(endungen.begin(), endungen.end(),
                           [&](const QString& e) { return name.endsWith(e, Qt::CaseInsensitive); });
    }
};

} // namespace

QList<Laufwerk> Laufwerke()
{
    QList<Laufwerk> l;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady() || pseudo(s.rootPath()))
            continue;
        l << Laufwerk{s.rootPath(), s.rootPath()};
    }
    const QString heim = QDir::homePath();
    // The home folder is always appended, even when a listed mount already contains it.
    l << Laufwerk{heim, heim};
    return l;
}

bool NamensanfangPasst(const QString& name, const QString& muster)
{
    if (muster.isEmpty())
        return true;
    return musterAusdruck(muster).match(name.left(muster.size())).hasMatch();
}

int ZertifikateSuchen(const QString& start, const QString& namensMuster, const QStringList& endungen,
                      const std::function<bool()>& nachOrdner, const std::function<void(const Fund&)>& gefunden)
{
    // musterLaenge is the pattern's length in characters, so "*" and "?" count one each.
    Suche s{0, musterAusdruck(namensMuster), !namensMuster.isEmpty(), namensMuster.size(), endungen, nachOrdner, gefunden};
    // The start itself may be reached through a link (a home folder on another disk); below it none is followed.
    const QString pfad = QFileInfo(start).canonicalFilePath();
    if (pfad.isEmpty() || pseudo(pfad) || !geraet(pfad, s.start))
        return 0;
    return s.ordner(pfad);
}

void FundeSortieren(QList<Fund>& funde)
{
    std::stable_sort(funde.begin(), funde.end(), [](const Fund& a, const Fund& b) {
        int c = a.datei.compare(b.datei, Qt::CaseInsensitive);
        // Names equal apart from case then fall back to an exact comparison, so the order does not
        // depend on the input order.
        if (c == 0)
            c = a.datei.compare(b.datei);
        if (c == 0)
            c = a.ordner.compare(b.ordner, Qt::CaseInsensitive);
        if (c == 0)
            c = a.ordner.compare(b.ordner);
        return c < 0;
    });
}

} // namespace elster

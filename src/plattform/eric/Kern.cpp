#include "plattform/eric/Fehlercodes.h"
#include "plattform/eric/Intern.h"
#include "plattform/hilfen/Arbeitsordner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace eric {

namespace intern {

Zustand& zustand()
{
    // Built on the first call and shared by every caller in the process, so all windows see the
    // same buffers, settings and certificates.
    static Zustand z;
    return z;
}

bool pufferGueltig(Puffer p) { return zustand().puffer.count(p) > 0; }

bool pufferSetzen(Puffer p, const QByteArray& inhalt)
{
    // find rather than operator[], so an unknown handle is reported as false instead of quietly
    // creating a new buffer.
    auto it = zustand().puffer.find(p);
    if (it == zustand().puffer.end())
        return false;
    it->second = inhalt;
    return true;
}

QString datenUnterordner(const QString& name)
{
    const QString basis = zustand().datenPfad;
    // Empty until EricInitialisiere has given a data path, so no folder is ever made relative to
    // the working directory.
    if (basis.isEmpty())
        return QString();
    const QString pfad = QDir(basis).filePath(name);
    // mkpath also succeeds for a folder that already exists, so the chmod below narrows an
    // existing folder to the owner as well.
    if (!QDir().mkpath(pfad))
        return QString();
    ::chmod(QFile::encodeName(pfad).constData(), 0700);
    return pfad;
}

QString neueDateiAtomar(const QString& ordner, const QString& stamm, const QString& endung, const QByteArray& inhalt)
{
    QTemporaryFile tmp(hilfen::ArbeitsVorlage(ordner, hilfen::Arbeitsrest::Ausgang));
    if (!tmp.open())
        return QString();
    tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The content is written, flushed and fsync'd before any name is linked, so a linked name
    // never shows a partial file. On a short write the temporary file is removed when tmp goes out
    // of scope.
    if (tmp.write(inhalt) != inhalt.size() || !tmp.flush() || ::fsync(tmp.handle()) != 0)
        return QString();
    const QByteArray quelle = QFile::encodeName(tmp.fileName());
    // With stamm "A" and endung ".xml" the names tried are "A.xml", then "A_1.xml", "A_2.xml" and
    // so on up to "A_9999.xml".
    for (int n = 0; n < 10000; ++n) {
        const QString name = n == 0 ? stamm + endung : u"%1_%2%3"_s.arg(stamm).arg(n).arg(endung);
        const QString ziel = QDir(ordner).filePath(name);
        // link() refuses an existing name, so nothing already in the folder is ever replaced.
        if (::link(quelle.constData(), QFile::encodeName(ziel).constData()) == 0)
            return ziel;
        // Any error other than an existing name, such as missing rights or a full disk, ends the
        // search at once instead of trying further names.
        if (errno != EEXIST)
            return QString();
    }
    // Reached only when all 10000 names are taken. The temporary name is removed on return in
    // every case, and only a linked name stays behind.
    return QString();
}

QByteArray xmlText(const QString& s)
{
    // Characters XML cannot carry at all (control characters, lone surrogates) are left out.
    QString t;
    t.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A high surrogate is kept only together with the low surrogate that follows it. Both are
        // copied and i skips past the pair.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            t += c;
            t += s[++i];
        } else if (!c.isSurrogate() && (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && c.unicode() < 0xFFFE) {
            t += c;
        }
    }
    // toHtmlEscaped covers &, <, > and the double quote. The apostrophe is added here, so the
    // result also fits into single-quoted attributes.
    return t.toHtmlEscaped().replace(u"'"_s, u"&apos;"_s).toUtf8();
}

} // namespace intern

using intern::zustand;

QString LStANamensraum(int jahr)
{
    // The year forms the version part, so 2025 gives a namespace ending in "v2025".
    return u"http://finkonsens.de/elster/elsteranmeldung/lsta/v%1"_s.arg(jahr);
}

std::int32_t EricInitialisiere(const QString& programmPfad, const QString& datenPfad)
{
    auto& z = zustand();
    z.programmPfad = programmPfad;
    z.datenPfad = datenPfad;
    z.initialisiert = true;
    // Counts each call, even when the state is already initialised. The paths are those of the
    // most recent caller.
    ++z.anmeldungen;
    return Ok;
}

// As the library is loaded once for every window that uses it, it stays ready until the last of
// them has ended: one window closing must not leave another open one without it.
std::int32_t EricBeende()
{
    auto& z = zustand();
    if (z.anmeldungen > 0)
        --z.anmeldungen;
    if (z.anmeldungen > 0)
        return Ok;
    // Buffers, the handle counter and the last outbox path are kept; only settings and
    // certificates are reset.
    z.initialisiert = false;
    z.einstellungen.clear();
    z.zertifikate.clear();
    return Ok;
}

std::int32_t EricEinstellungSetzen(const QString& name, const QString& wert)
{
    if (name.isEmpty())
        return UngueltigerParameter;
    // Kept only for the session; the stand-in opens no connection, so a proxy is never used.
    zustand().einstellungen.insert(name, wert);
    return Ok;
}

// An unknown name gives an empty string, the same as a setting stored with an empty value.
QString EricEinstellung(const QString& name) { return zustand().einstellungen.value(name); }

Puffer EricRueckgabepufferErzeugen()
{
    auto& z = zustand();
    // Post-increment, so the first handle is 1. The counter is not reset in EricBeende, so a freed
    // number is not handed out again by this counter.
    const Puffer p = z.naechsterPuffer++;
    z.puffer.emplace(p, QByteArray());
    return p;
}

std::int32_t EricRueckgabepufferLaenge(Puffer p)
{
    auto it = zustand().puffer.find(p);
    // An unknown handle reports 0, the same as an empty buffer.
    return it == zustand().puffer.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

QByteArray EricRueckgabepufferInhalt(Puffer p)
{
    auto it = zustand().puffer.find(p);
    return it == zustand().puffer.end() ? QByteArray() : it->second;
}

std::int32_t EricRueckgabepufferFreigeben(Puffer p)
{
    // erase returns the number of entries removed, so freeing the same handle twice gives
    // UngueltigerPuffer the second time.
    return zustand().puffer.erase(p) ? Ok : UngueltigerPuffer;
}

int EricOffenePuffer() { return static_cast<int>(zustand().puffer.size()); }

std::int32_t EricHoleFehlerText(std::int32_t code, Puffer p)
{
    // The buffer is checked before the code is looked up, so an invalid buffer is reported even
    // for a code that has a text.
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    const QString t = FehlerText(code);
    // The buffer is left unchanged here, so it still holds whatever it held before.
    if (t.isEmpty())
        return KeinFehlertext;
    intern::pufferSetzen(p, t.toUtf8());
    return Ok;
}

Uebermittlung* setzeUebermittlungFuerTests(Uebermittlung* u)
{
    // The previous seam is returned so a test can put it back. A null seam sends documents to the
    // outbox in EricBearbeiteVorgang.
    Uebermittlung* vorher = zustand().uebermittlung;
    zustand().uebermittlung = u;
    return vorher;
}

// Empty when no data path is set or the folder cannot be made; ablegen turns that into
// AusgangNichtSchreibbar.
QString AusgangOrdner() { return intern::datenUnterordner(u"ElsterAusgang"_s); }

QString LetzteAusgangsDatei() { return zustand().letzteAusgangsDatei; }

} // namespace eric

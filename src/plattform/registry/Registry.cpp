/*
 * A settings store over INI files. Each application name maps to "<ordner>/<app>.ini", and a
 * section and name become one QSettings key "section/name" with '/' and '\' escaped. Every call
 * opens its own QSettings on that file, and writes are synced before the call returns. The folder
 * is set with setzeOrdner, or chosen and created by ordner() on first use.
 */
#include "plattform/registry/Registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace registry {

namespace {
// Empty until setzeOrdner or the first call of ordner().
QString g_ordner;

QString datei(const QString& app)
{
    return ordner() + QLatin1Char('/') + app + QStringLiteral(".ini");
}

// Group and key as QSettings wants them; '/' and '\' inside names would nest groups, so they are kept
// as part of one name by escaping.
QString schluessel(const QString& abschnitt, const QString& name)
{
    QString a = abschnitt;
    QString n = name;
    a.replace(QLatin1Char('/'), QStringLiteral("%2F")).replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    n.replace(QLatin1Char('/'), QStringLiteral("%2F")).replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    // An empty name gives the section alone, which DeleteSetting removes whole and Schluessel
    // opens as a group. ("Pfade", "Daten/Alt") gives "Pfade/Daten%2FAlt".
    return n.isEmpty() ? a : a + QLatin1Char('/') + n;
}
} // namespace

void setzeOrdner(const QString& o) { g_ordner = o; }

QString ordner()
{
    if (g_ordner.isEmpty()) {
        g_ordner = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/ZQLohn");
        // The folder is created together with the first path decision.
        QDir().mkpath(g_ordner);
    }
    return g_ordner;
}

QString GetSetting(const QString& app, const QString& abschnitt, const QString& name, const QString& vorgabe)
{
    QSettings s(datei(app), QSettings::IniFormat);
    const QVariant v = s.value(schluessel(abschnitt, name));
    // Only a missing key gives `vorgabe`; a stored empty text comes back empty.
    return v.isValid() ? v.toString() : vorgabe;
}

void SaveSetting(const QString& app, const QString& abschnitt, const QString& name, const QString& wert)
{
    // The folder is created again in case it was removed after ordner() made it.
    QDir().mkpath(ordner());
    QSettings s(datei(app), QSettings::IniFormat);
    s.setValue(schluessel(abschnitt, name), wert);
    // sync writes the file now rather than when the QSettings object is destroyed.
    s.sync();
}

void DeleteSetting(const QString& app, const QString& abschnitt, const QString& name)
{
    QSettings s(datei(app), QSettings::IniFormat);
    s.remove(schluessel(abschnitt, name));
    s.sync();
}

QStringList Schluessel(const QString& app, const QString& abschnitt)
{
    QSettings s(datei(app), QSettings::IniFormat);
    s.beginGroup(schluessel(abschnitt, QString()));
    QStringList l = s.childKeys();
    for (auto& k : l)
        k.replace(QStringLiteral("%2F"), QStringLiteral("/")).replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    return l;
}

bool LiesBool(const QString& text, bool vorgabe)
{
    // trimmed() removes all white space, not just blanks.
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("Wahr"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("Falsch"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // "-1" gives true and "0" false; "1.5" is no whole number and gives the default.
    const long long n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    return vorgabe;
}

} // namespace registry

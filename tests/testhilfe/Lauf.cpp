#include "testhilfe/TestUmgebung.h"
#include "plattform/registry/Registry.h"

#include <QDir>
#include <memory>

namespace testhilfe {

namespace {
std::unique_ptr<QTemporaryDir> g_lauf;
}

QString laufOrdner()
{
    if (!g_lauf)
        g_lauf = std::make_unique<QTemporaryDir>();
    return g_lauf->path();
}

// Points HOME, XDG folders and the settings store into the run folder before anything else runs.
void laufVorbereiten()
{
    const QString o = laufOrdner();
    qputenv("HOME", o.toUtf8());
    qputenv("XDG_CONFIG_HOME", (o + QStringLiteral("/xdg-config")).toUtf8());
    qputenv("XDG_DATA_HOME", (o + QStringLiteral("/xdg-data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (o + QStringLiteral("/xdg-cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    registry::setzeOrdner(o + QStringLiteral("/config"));
    // The tests run under the locale of a server, whatever the developer's machine uses: the
    // program must read German by its own setting, not by the system's.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LANGUAGE");
    // No test asks a desktop secret service: the secret store keeps its key in a file of the run.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void laufBeenden() { g_lauf.reset(); }

} // namespace testhilfe

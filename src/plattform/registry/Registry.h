#pragma once
// The per-user settings store: GetSetting, SaveSetting and DeleteSetting over an INI file, with the
// application, section and value names exactly as the program uses them. Every value is text;
// Booleans are written "True"/"False" and read with LiesBool.
#include <QString>
#include <QStringList>

namespace registry {

// The INI file of an application name (default: "<config folder>/ZQLOHN30.ini"). Tests point the
// store at a temporary folder with setzeOrdner before touching any setting.
void setzeOrdner(const QString& ordner);
QString ordner();

QString GetSetting(const QString& app, const QString& abschnitt, const QString& schluessel, const QString& vorgabe = QString());
void SaveSetting(const QString& app, const QString& abschnitt, const QString& schluessel, const QString& wert);
// Without a key the whole section goes.
void DeleteSetting(const QString& app, const QString& abschnitt, const QString& schluessel = QString());
// The value names of a section.
QStringList Schluessel(const QString& app, const QString& abschnitt);

// The program's own Boolean reading of a stored text: "True"/"False" in any case, or a whole number
// (not 0 is true); anything else gives the default.
bool LiesBool(const QString& text, bool vorgabe = false);
inline QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

inline const QString App = QStringLiteral("ZQLOHN30");

} // namespace registry

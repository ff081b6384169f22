#pragma once
// The client of a command-line tool: opened from the data folder and number given on the command
// line.
#include "data/Mandant.h"

#include <QFileInfo>

// Opens client nr in the folder; an empty text when it is open, else the tool's message.
inline QString WerkzeugMandantOeffnen(data::Mandant& m, const QString& ordner, int nr)
{
    m.DatenPfad = QFileInfo(ordner).absoluteFilePath();
    m.MandantNr = nr;
    if (!QFileInfo::exists(data::Mandant::DateiPfad(m.DatenPfad, nr)))
        return QStringLiteral("Der Mandant %1 ist in %2 nicht vorhanden.").arg(nr).arg(m.DatenPfad);
    bool ok = false;
    m.MandantOeffnen(ok);
    if (!ok || !m.offen())
        return QStringLiteral("Der Mandant %1 ließ sich nicht öffnen.").arg(nr);
    return {};
}

#pragma once
// The shared pictures every window takes by key: ImageList1 (32 x 32) and ImageList2 (20 x 20),
// drawn for this program and kept in the resources.
#include <QIcon>
#include <QPixmap>
#include <QStringList>

namespace frame {

const QStringList& Bild1Schluessel();
const QStringList& Bild2Schluessel();
// An unknown key gives a null icon.
QIcon Bild1(const QString& schluessel);
QIcon Bild2(const QString& schluessel);
QPixmap Logo();

} // namespace frame

/*
 * Turns a change notice into the geaendert signal, passing table, key and source unchanged.
 */
#include "data/Aenderungsmelder.h"

namespace data {

void Aenderungsmelder::melden(const QString& tabelle, const QVariant& schluessel, const QObject* quelle)
{
    emit geaendert(tabelle, schluessel, quelle);
}

} // namespace data

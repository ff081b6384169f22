#pragma once

#include "zqbuttonxp_global.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The container's property bag: an ordered key-value store. The order of writing is kept, so a saved
// control lists its keys in the order the control wrote them.
class ZQBUTTONXP_EXPORT ZQPropertyBag
{
public:
    // Writes a value. With a valid default, a value equal to it is not written (and an older entry of
    // that key is removed), as the container's WriteProperty does.
    void WriteProperty(const QString& name, const QVariant& wert, const QVariant& vorgabe = QVariant());

    // Reads a value; a missing key gives the default. `gelesen` is false when the key is missing.
    QVariant ReadProperty(const QString& name, const QVariant& vorgabe = QVariant(), bool* gelesen = nullptr) const;

    bool contains(const QString& name) const;
    void remove(const QString& name);
    QStringList keys() const;
    int size() const { return m_eintraege.size(); }
    void clear() { m_eintraege.clear(); }

    // Serialised form (QDataStream); fromByteArray gives false and an empty bag for unreadable data.
    QByteArray toByteArray() const;
    bool fromByteArray(const QByteArray& daten);

private:
    QList<QPair<QString, QVariant>> m_eintraege;
};

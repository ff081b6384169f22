/*
 * Keeps named QVariant values in an ordered list, matched by name regardless of case, and converts
 * that list to bytes and back. WriteProperty drops an existing entry of that name, and it stores
 * nothing when the value equals a valid default, so a later ReadProperty returns the caller's
 * default. contains and remove use the same case-insensitive match. The byte form is an
 * identifier, a format number and a count, followed by name-value pairs. fromByteArray clears the
 * bag first, so a rejected buffer leaves it empty.
 */
#include "zqpropertybag.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr quint32 kKennung = 0x5A515042; // "ZQPB"
constexpr quint16 kFormat = 1;
}

void ZQPropertyBag::WriteProperty(const QString& name, const QVariant& wert, const QVariant& vorgabe)
{
    // Removing first keeps each name at most once, even when the new spelling differs in case.
    remove(name);
    if (vorgabe.isValid() && wert == vorgabe)
        return;
    m_eintraege.append({name, wert});
}

QVariant ZQPropertyBag::ReadProperty(const QString& name, const QVariant& vorgabe, bool* gelesen) const
{
    for (const auto& e : m_eintraege) {
        if (e.first.compare(name, Qt::CaseInsensitive) == 0) {
            if (gelesen)
                *gelesen = true;
            return e.second;
        }
    }
    if (gelesen)
        *gelesen = false;
    return vorgabe;
}

bool ZQPropertyBag::contains(const QString& name) const
{
    bool gelesen = false;
    ReadProperty(name, {}, &gelesen);
    return gelesen;
}

void ZQPropertyBag::remove(const QString& name)
{
    m_eintraege.removeIf([&](const auto& e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList ZQPropertyBag::keys() const
{
    QStringList l;
    for (const auto& e : m_eintraege)
        l << e.first;
    return l;
}

QByteArray ZQPropertyBag::toByteArray() const
{
    QByteArray daten;
    QDataStream s(&daten, QIODevice::WriteOnly);
    // The stream version is fixed so the bytes do not depend on the Qt version that runs the code.
    s.setVersion(QDataStream::Qt_6_4);
    s << kKennung << kFormat << qint32(m_eintraege.size());
    for (const auto& e : m_eintraege)
        s << e.first << e.second;
    return daten;
}

bool ZQPropertyBag::fromByteArray(const QByteArray& daten)
{
    m_eintraege.clear();
    QDataStream s(daten);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 kennung = 0;
    quint16 format = 0;
    qint32 anzahl = 0;
    s >> kennung >> format >> anzahl;
    // A negative count is rejected before it can drive the loop.
    if (s.status() != QDataStream::Ok || kennung != kKennung || format != kFormat || anzahl < 0)
        return false;
    QList<QPair<QString, QVariant>> eintraege;
    for (qint32 i = 0; i < anzahl; ++i) {
        QString name;
        QVariant wert;
        s >> name >> wert;
        if (s.status() != QDataStream::Ok)
            return false;
        eintraege.append({name, wert});
    }
    m_eintraege = std::move(eintraege);
    return true;
}

#pragma once
// The dynamic value in which field values travel: Null (a field without value), Empty (never
// assigned), a whole or floating-point number, a currency amount, a date, a Boolean or a text.
// It is a QVariant: the default-constructed (invalid) QVariant is Null, Empty is a QVariant holding
// basis::Leer, a currency amount one holding basis::Currency, a date a QDate or QDateTime.
#include "plattform/basis/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace basis {

using Wert = QVariant;

// The marker type of Empty.
struct Leer {
    constexpr bool operator==(const Leer&) const noexcept { return true; }
};

} // namespace basis

Q_DECLARE_METATYPE(basis::Leer)

namespace basis {

enum class WertArt { Null, Leer, Boolean, Ganzzahl, Gleitkomma, Currency, Datum, Text, Sonstiges };

inline Wert LeerWert() { return QVariant::fromValue(Leer{}); }
inline Wert NullWert() { return QVariant(); }
inline Wert alsWert(Currency c) { return QVariant::fromValue(c); }

WertArt ArtVon(const Wert& w);

inline bool IstNull(const Wert& w) { return w.isNull(); }
inline bool IstLeer(const Wert& w) { return w.metaType() == QMetaType::fromType<Leer>(); }
inline bool IstCurrency(const Wert& w) { return w.metaType() == QMetaType::fromType<Currency>(); }
// A date value (QDate, QDateTime or QTime), not a text that reads as one.
bool IstDatum(const Wert& w);
// A number kind (whole, floating, currency, Boolean); texts are not numbers here, see IsNumeric.
bool IstZahl(const Wert& w);

} // namespace basis

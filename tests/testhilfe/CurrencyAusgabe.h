#pragma once
// Amounts in test failure messages as "12.34" instead of raw bytes.
#include "plattform/basis/Currency.h"

#include <ostream>

namespace basis {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.text().toStdString(); }
} // namespace basis

#pragma once
// The one exception type of the platform layers. It carries a number and a description as the
// original run time's error object did: the database engine's own numbers where a layer knows them
// (3022 duplicate key, ...), the run time's (6 overflow, 13 type mismatch, ...) or our own.
#include <QString>
#include <exception>
#include <string>

namespace basis {

class Fehler : public std::exception {
public:
    Fehler(long nummer, QString beschreibung)
        : nummer_(nummer), beschreibung_(std::move(beschreibung)), utf8_(beschreibung_.toStdString()) {}
    long nummer() const noexcept { return nummer_; }
    const QString& beschreibung() const noexcept { return beschreibung_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    long nummer_;
    QString beschreibung_;
    std::string utf8_;
};

// Error numbers of the run time that our layers raise.
namespace fehlernr {
inline constexpr long Ueberlauf = 6;          // "Überlauf"
inline constexpr long DivisionDurchNull = 11; // "Division durch Null"
inline constexpr long Typenkonflikt = 13;     // "Typen unverträglich"
inline constexpr long Abbruch = 18;           // the user cancelled a common dialog
inline constexpr long NullUnzulaessig = 94;    // "Unzulässige Verwendung von Null"
} // namespace fehlernr

} // namespace basis

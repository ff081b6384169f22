#pragma once
// The booking accounts of the client row: which fields the window "FiBu-Konten für
// Buchungs-Schnittstelle" edits, the default accounts of the standard charts SKR 03 and SKR 04, the
// proposed bookkeeping database and the writing of what was changed.
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace data {
class Mandant;
}

namespace abschluss {

// One row of the window: booking text (its default is the row's tag), debit and credit account with
// cost centre; an empty field name means the row has no such side.
struct FiBuZeile {
    QString tag;
    QString text;
    QString sollKonto, sollKosten;
    QString habenKonto, habenKosten;
};
const QList<FiBuZeile>& FiBuZeilen();

// The ten accounts of the first nine rows for chart 1 (SKR 03) or 2 (SKR 04): field name and account.
QList<std::pair<QString, QString>> SkrKonten(int chart);

// The bookkeeping database proposed for the client while none is set: "C:\RIZEVIR\ZQBU" + the
// three-digit client number + ".MDB" when that file exists, else "C:\RIZEVIR\RIZO000.MDB" when it
// exists, else empty. The stored form (as the original stored it); it exists after the path mapping.
QString BuchDatenbankVorschlag(data::Mandant& m);

// Writes the given fields of the client row (and only those), so that a path chosen meanwhile in
// the database dialog is not overwritten by the window's older copy. Raises basis::Fehler.
void MandantenFelderSchreiben(data::Mandant& m, const QMap<QString, QVariant>& felder);

} // namespace abschluss

/*
 * Prepares the children's birth dates for the birth-date grid and checks them on the way back.
 * Loading parses the stored semicolon list and sorts it, and the declared size of the
 * PVKinderGeburtsdaten column decides how many dates fit. Each check for adding, for a date and
 * for saving shows a message box itself when it refuses, so the caller only has to stop. Parsing
 * and formatting of the list are left to the data layer's KinderGeburtsdaten functions.
 */
#include "stammdaten/Kinder.h"

#include "data/KinderGeburtsdaten.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <algorithm>

namespace stammdaten {

namespace {
constexpr int DatumLaenge = 10;   // "dd.MM.yyyy"
}

QList<QDate> KinderDatenLaden(const QString& liste)
{
    // Only the first 99 parts are read, as many as the dialog ever held.
    const QStringList teile = liste.split(QLatin1Char(';'));
    QList<QDate> daten = data::KinderGeburtsdatenLesen(teile.mid(0, 99).join(QLatin1Char(';')));
    // The stable sort puts dates oldest first and keeps equal dates in stored order; saving later
    // writes the grid's order, not this one.
    std::stable_sort(daten.begin(), daten.end());
    return daten;
}

QString KindBeschriftung(int n) { return QString::number(n) + QStringLiteral(". Kind"); }

QString KinderHinweisText()
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("Bearbeitungshinweise:") + cr +
           QStringLiteral("Die eingegebenen Geburtsdaten der Kinder werden bei einer Abrechnung geprüft, ob das 25. Lebensjahr noch "
                          "nicht vollendet ist. ") +
           QStringLiteral("Ab dem 2. Kind bis zum 5. Kind ergibt sich daraus eine Reduzierung für den Beitrag zur Pflegeversicherung.") +
           cr +
           QStringLiteral("In der Personalmaske muss auf Seite 2-SV die Angaben 'Pflegeversicherung' auf 'Ja' und 'Kein Zuschlag' muss "
                          "eingeschaltet sein, ") +
           QStringLiteral("damit die Prüfung und eventuelle Umsetzung durchgeführt wird. Die Spalte 'Kind' wird automatisch ausgefüllt "
                          "und ist für die Eingabe gesperrt, ") +
           QStringLiteral("bitte geben Sie das Geburtsdatum in der Spalte 'Geboren am' an.");
}

// Every date takes 10 characters and each one after the first adds a separator, so n dates need
// 11n−1 characters and the capacity is (size+1)/11. E.g. 250 gives 251/11 = 22, 10 gives 1, and
// anything below 10 gives 0.
int KinderHoechstzahl(int feldGroesse) { return feldGroesse < DatumLaenge ? 0 : (feldGroesse + 1) / (DatumLaenge + 1); }

int KinderFeldGroesse(dao::Database& db)
{
    try {
        // Nr = -1 is meant to select no rows; the query only serves to read the column's declared
        // size. A size of 0 or less, or any basis::Fehler, falls back to 250, that is 22 dates.
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT PVKinderGeburtsdaten FROM Personal WHERE Nr = -1"),
                                             dao::dbOpenSnapshot, dao::dbReadOnly);
        const long n = rs["PVKinderGeburtsdaten"].Size();
        return n > 0 ? static_cast<int>(n) : 250;
    } catch (const basis::Fehler&) {
        return 250;
    }
}

namespace {
void zuVieleMelden(int feldGroesse)
{
    dialoge::MsgBox(QStringLiteral("Es können höchstens ") + QString::number(KinderHoechstzahl(feldGroesse)) +
                        QStringLiteral(" Geburtsdaten gespeichert werden!"),
                    dialoge::vbNurOK);
}
} // namespace

bool KindHinzufuegenErlaubt(int anzahl, int feldGroesse)
{
    // anzahl is the current row count, so with 250 characters 22 rows are allowed and adding the
    // 23rd is refused with the message.
    if (anzahl < KinderHoechstzahl(feldGroesse))
        return true;
    zuVieleMelden(feldGroesse);
    return false;
}

bool KindDatumPruefen(const QDate& datum)
{
    // Only four-digit years are accepted; a null or invalid date gets the same message.
    if (datum.isValid() && datum.year() >= 1000 && datum.year() <= 9999)
        return true;
    dialoge::MsgBox(QStringLiteral("Bitte ein gültiges Datum eingeben!"), dialoge::vbNurOK);
    return false;
}

bool KinderDatenText(const QList<QDate>& zeilen, int feldGroesse, QString& liste)
{
    const QString text = data::KinderGeburtsdatenText(zeilen);
    // The limit is checked on the formatted text's length, so the data layer's output decides; on
    // refusal liste keeps its old value.
    if (text.size() > feldGroesse) {
        zuVieleMelden(feldGroesse);
        return false;
    }
    liste = text;
    return true;
}

} // namespace stammdaten

#pragma once
// The statutory values of the client's federal state as the client window lists them: the 17 states
// and, for a payroll year and month, up to 37 rows of caption and formatted value. The values come
// from the pure year-constants function; nothing program-wide is changed.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace stammdaten {

// The 17 federal states in list order; the stored number is the position + 1 (17 "Berlin-Ost").
const QStringList& Bundeslaender();

// The list position selected for a stored number: n - 1 for 1..17, 0 for a number above 17, -1 (no
// entry) for 0, an empty or a non-numeric value.
int BundeslandPosition(const QVariant& gespeichert);

struct Landeswert {
    QString sachverhalt;
    QString wert;
};

// The caption of the value column: "Wert für das Jahr: 2024".
QString LandeswerteSpaltentitel(int jahr);

// The rows for payroll year jahr, month monat and federal state land (1..17): 30 rows up to 2008,
// 34 for 2009 to 2014, 35 for 2015 to 2019 and 37 from 2020. Amounts are in the currency of the
// period for a client whose euro date is euroDatum (null: kept in DM); a levy-exempt client shows 0
// as the insolvency levy.
std::vector<Landeswert> Landeswerte(int jahr, int monat, int land, bool insolvenzgeldUmlageBefreit, const QDate& euroDatum);

} // namespace stammdaten

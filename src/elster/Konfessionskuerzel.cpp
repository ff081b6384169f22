/*
 * Derives the ELStAM denomination codes of the employees from the program's denominations, stores
 * them in Personal, and copies them from Personal into the Lohnjournal rows of a year and month
 * range. KonfessionskuerzelAus finds a code by asking the pay run which program denomination each
 * code maps to. Both writers first read every Personal row from a read-only snapshot into a
 * vector, then run all UPDATEs in one transaction, then notify the change listeners of the table.
 * KonfessionskuerzelInAbrechnungen copies whatever Personal holds, so KonfessionskuerzelAbleiten
 * has to run first for derived codes to reach the pay runs.
 */
#include "elster/Konfessionskuerzel.h"

#include "abrechnung/Abrechnung.h"
#include "data/Aenderungsmelder.h"
#include "data/Mandant.h"
#include "plattform/dao/Dao.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace elster {

int KonfessionskuerzelAus(data::Mandant& m, int konfession)
{
    // No denomination gives 0 without building a pay run object.
    if (konfession == 0)
        return 0;
    abrechnung::Abrechnung a(m);
    // "ev" and "rk" first: the two most common denominations keep their usual letters where other
    // codes map to the same program denomination.
    static const int reihenfolge[] = {1, 16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19};
    // The first code in the order above that maps back wins: if 1 and a later code both map to the
    // same denomination, 1 is returned.
    for (int c : reihenfolge)
        if (a.KonfessionUmsetzen(c) == konfession)
            return c;
    // No code maps back to this denomination, so it is treated as none.
    return 0;
}

int KonfessionskuerzelAbleiten(data::Mandant& m)
{
    dao::Database* db = m.MandantDB();
    if (!db)
        return 0;
    struct Zeile {
        long nr;
        int an;
        int ehe;
    };
    // The rows are collected first so that the snapshot's block has ended before any UPDATE runs
    // inside the transaction.
    std::vector<Zeile> zeilen;
    {
        dao::Recordset rs = db->OpenRecordset(u"SELECT Nr, Konfession, [Konfession Ehegatte], Familienstand FROM Personal ORDER BY Nr"_s,
                                              dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
        while (!rs.Eof()) {
            const int k = rs["Konfession"].istNull() ? 0 : static_cast<int>(rs["Konfession"].alsLong());
            const int ke = rs["Konfession Ehegatte"].istNull() ? 0 : static_cast<int>(rs["Konfession Ehegatte"].alsLong());
            const bool ledig = rs["Familienstand"].alsText().trimmed().compare(u"L"_s, Qt::CaseInsensitive) == 0;
            // The spouse gets -1 only when the employee is single ("L", any case, trimmed) and has
            // no spouse denomination; a married employee without one gets 0.
            zeilen.push_back({rs["Nr"].alsLong(), KonfessionskuerzelAus(m, k), ledig && ke == 0 ? -1 : KonfessionskuerzelAus(m, ke)});
            rs.MoveNext();
        }
    }
    m.Arbeitsbereich().Transaktion([&] {
        for (const Zeile& z : zeilen)
            db->Execute(u"UPDATE Personal SET KonfessionskürzelAN = ?, KonfessionskürzelEhegatte = ? WHERE Nr = ?"_s,
                        dao::Parameter{z.an, z.ehe, static_cast<qlonglong>(z.nr)}, dao::dbFailOnError);
    });
    m.melder().melden(u"Personal"_s);
    // The count is the number of Personal rows read, each of which received an UPDATE.
    return static_cast<int>(zeilen.size());
}

long KonfessionskuerzelInAbrechnungen(data::Mandant& m, int jahr, int von, int bis)
{
    dao::Database* db = m.MandantDB();
    if (!db)
        return 0;
    struct Zeile {
        long nr;
        QVariant an;
        QVariant ehe;
    };
    std::vector<Zeile> zeilen;
    {
        dao::Recordset rs = db->OpenRecordset(u"SELECT Nr, KonfessionskürzelAN, KonfessionskürzelEhegatte FROM Personal ORDER BY Nr"_s,
                                              dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
        while (!rs.Eof()) {
            // A code never set counts as "--" for the employee and as no spouse.
            const QVariant an = rs["KonfessionskürzelAN"].istNull() ? QVariant(0) : QVariant(static_cast<int>(rs["KonfessionskürzelAN"].alsLong()));
            const QVariant ehe = rs["KonfessionskürzelEhegatte"].istNull() ? QVariant(-1)
                                                                            : QVariant(static_cast<int>(rs["KonfessionskürzelEhegatte"].alsLong()));
            zeilen.push_back({rs["Nr"].alsLong(), an, ehe});
            rs.MoveNext();
        }
    }
    long anzahl = 0;
    m.Arbeitsbereich().Transaktion([&] {
        for (const Zeile& z : zeilen)
            anzahl += db->Execute(u"UPDATE Lohnjournal SET KonfessionskürzelAN = ?, KonfessionskürzelEhegatte = ? "
                                  "WHERE PersonalNr = ? AND Abrechnungsjahr = ? AND Abrechnungsmonat BETWEEN ? AND ?"_s,
                                  dao::Parameter{z.an, z.ehe, static_cast<qlonglong>(z.nr), jahr, von, bis}, dao::dbFailOnError);
    });
    // The notification is sent even when no pay run matched.
    m.melder().melden(u"Lohnjournal"_s);
    return anzahl;
}

} // namespace elster

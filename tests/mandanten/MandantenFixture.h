#pragma once
// Test support of the client files: a data folder with client files made from the template (with its
// sample data: bank 1, fund 1 with a rate, wage types 1 and 2, wage group 1, employee 1 with a fixed
// pay item) and the duplicate-key pair of clients for the table copy.
#include "frame/TestMandanten.h"
#include "plattform/dao/Database.h"

#include <QDir>
#include <QFile>

namespace mandantentest {

// The client file nr in daten, copied from the template of programm, with its client row's Suchname.
inline QString MandantDatei(const QString& programm, const QString& daten, int nr, const QString& suchname = {})
{
    const QString ziel = QDir(daten).filePath(QStringLiteral("DUDE%1.MDB").arg(nr, 3, 10, QLatin1Char('0')));
    QFile::copy(programm + QStringLiteral("/ZQLOHN.MDB"), ziel);
    QFile::setPermissions(ziel, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    dao::Database db = dao::Database::Oeffnen(ziel, dao::Modus::Exklusiv);
    db.Execute(QStringLiteral("UPDATE Mandanten SET Nr = ?, Suchname = ?, [Aktueller Abrechnungsmonat] = 3, [Aktuelles Abrechnungsjahr] = 2024"),
               {nr, suchname.isEmpty() ? QStringLiteral("Test %1").arg(nr) : suchname}, dao::dbFailOnError);
    db.Close();
    return ziel;
}

// Source and target of the table copy. Both have employee 1 (in the target another person) with a
// fixed pay item. The source's employee 1 has a second item (line 7) that the target lacks, and the
// source has employee 2 with an item of its own.
inline void DoppelteSchluessel(const QString& quelle, const QString& ziel)
{
    {
        dao::Database db = dao::Database::Oeffnen(quelle, dao::Modus::Exklusiv);
        db.Execute(QStringLiteral("INSERT INTO Festbezug (PersonalNr, Zeile, Lohnart, Menge, Zeitraum) VALUES (1, 7, 2, 3, 'JJJJJJJJJJJJ')"), dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], Aktiv, Steuerklasse) VALUES (2, 'Quelle, Zwei', 'Quelle, Zwei', True, 1)"),
                   dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Festbezug (PersonalNr, Zeile, Lohnart, Menge, Zeitraum) VALUES (2, 8, 1, 5, 'JJJJJJJJJJJJ')"), dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Banken (Nr, Bezeichnung, BLZ) VALUES (5, 'Quellbank', '20000000')"), dao::dbFailOnError);
        db.Close();
    }
    dao::Database db = dao::Database::Oeffnen(ziel, dao::Modus::Exklusiv);
    db.Execute(QStringLiteral("UPDATE Personal SET Suchname = 'Ziel, Erna' WHERE Nr = 1"), dao::dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO Banken (Nr, Bezeichnung, BLZ) VALUES (5, 'Zielbank', '30000000')"), dao::dbFailOnError);
    db.Close();
}

// Source and target of the table copy made from the same template, whose counters (the line numbers
// of fixed pay items and deductions, the rate numbers) run in step: the source's employee 8 with a
// fixed pay item and a fixed deduction and its fund 9 with a rate get the very numbers that the
// target gave to further rows of its employee 1 and its fund 1.
inline void ZaehlerKollision(const QString& quelle, const QString& ziel)
{
    {
        dao::Database db = dao::Database::Oeffnen(quelle, dao::Modus::Exklusiv);
        db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], Aktiv, Steuerklasse) VALUES (8, 'Acht, Anna', 'Acht, Anna', True, 1)"),
                   dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Festbezug (PersonalNr, Lohnart, Menge, Zeitraum) VALUES (8, 2, 8, 'JJJJJJJJJJJJ')"), dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Festabzug (PersonalNr, Lohnart, Menge, Zeitraum, Verwendungszweck) VALUES (8, 1, 1, 'JJJJJJJJJJJJ', 'Miete Acht')"),
                   dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname, [Adresse 1]) VALUES (9, 'Neun BKK', 'Neun BKK')"), dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO KKBeitragssätze (Nr, Von, Normal) VALUES (9, #01-01-2024#, 14.6)"), dao::dbFailOnError);
        db.Close();
    }
    dao::Database db = dao::Database::Oeffnen(ziel, dao::Modus::Exklusiv);
    db.Execute(QStringLiteral("INSERT INTO Festbezug (PersonalNr, Lohnart, Menge, Zeitraum) VALUES (1, 1, 1, 'JJJJJJJJJJJJ')"), dao::dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO Festabzug (PersonalNr, Lohnart, Menge, Zeitraum, Verwendungszweck) VALUES (1, 1, 1, 'JJJJJJJJJJJJ', 'Ziel eigen')"),
               dao::dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO KKBeitragssätze (Nr, Von, Normal) VALUES (1, #01-01-2025#, 14.6)"), dao::dbFailOnError);
    db.Close();
}

// One value of a query on a closed file.
inline QVariant Wert(const QString& datei, const QString& sql)
{
    dao::Database db = dao::Database::Oeffnen(datei, dao::Modus::NurLesen);
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    const QVariant v = rs.Eof() ? QVariant() : rs[0].Value();
    rs.Close();
    db.Close();
    return v;
}

} // namespace mandantentest

/*
 * Each test gets a fresh scratch database, DUDE007.MDB in the fixture's folder, created in SetUp
 * and closed in TearDown, with db_ as the state every helper works on. stammdatenAnlegen builds
 * the tables Personal and Lohnjournal, each with a primary key, and optionally the cascading
 * relation between them. It must run before mitarbeiter and journal, since both open those tables
 * by name. zeilen reads any SQL text back as comparable strings, and fehlerNummer turns a thrown
 * basis::Fehler into its number so tests can compare error codes.
 */
#pragma once
// A scratch client database built through the layer itself: employees, pay runs with an
// auto-increment key beside a composite primary key, and the cascading relation between them.
#include "plattform/dao/Dao.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QFile>

class DaoTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        pfad_ = QDir(ordner()).filePath(QStringLiteral("DUDE007.MDB"));
        // The path is kept in pfad_ so tests can reach the file by name as well as through db_.
        db_ = ws_.CreateDatabase(pfad_);
    }
    void TearDown() override
    {
        // db_ is closed before the base teardown, the reverse of the order in SetUp.
        db_.Close();
        TestMitDialogen::TearDown();
    }

    // Only creates the field; the caller still has to Append it. groesse is the text length (20,
    // 30, 50 here) and stays 0 for fixed-size types.
    static dao::Field feld(const dao::TableDef& t, const QString& name, dao::Typ typ, long groesse = 0)
    {
        dao::Field f = t.CreateField(name, typ, groesse);
        return f;
    }

    // The fields are appended in list order, so {"PersonalNr", "Jahr", "Monat"} gives a composite
    // key. stammdatenAnlegen calls this before appending the table itself to the database.
    static void primaerschluessel(dao::TableDef& t, const QStringList& felder, const QString& name = QStringLiteral("PrimaryKey"))
    {
        dao::Index i = t.CreateIndex(name);
        for (const QString& f : felder) i.Fields().Append(i.CreateField(f));
        i.SetUnique(true);
        i.SetPrimary(true);
        t.Indexes().Append(i);
    }

    // Personal (Nr, Suchname, Name, Aktiv, Brutto, Eintritt, Bemerkung) and Lohnjournal (LfdNr auto,
    // PersonalNr, Jahr, Monat, Brutto Gesamt, Netto, Bemerkung) with "PrimaryKey" on both.
    void stammdatenAnlegen(bool mitBeziehung = true)
    {
        dao::TableDef p = db_.CreateTableDef(QStringLiteral("Personal"));
        p.Fields().Append(feld(p, QStringLiteral("Nr"), dao::dbLong));
        p.Fields().Append(feld(p, QStringLiteral("Suchname"), dao::dbText, 20));
        dao::Field name = feld(p, QStringLiteral("Name"), dao::dbText, 30);
        name.SetAllowZeroLength(true);
        p.Fields().Append(name);
        p.Fields().Append(feld(p, QStringLiteral("Aktiv"), dao::dbBoolean));
        p.Fields().Append(feld(p, QStringLiteral("Brutto"), dao::dbCurrency));
        p.Fields().Append(feld(p, QStringLiteral("Eintritt"), dao::dbDate));
        p.Fields().Append(feld(p, QStringLiteral("Bemerkung"), dao::dbMemo));
        primaerschluessel(p, {QStringLiteral("Nr")});
        db_.TableDefs().Append(p);

        dao::TableDef j = db_.CreateTableDef(QStringLiteral("Lohnjournal"));
        dao::Field lfd = feld(j, QStringLiteral("LfdNr"), dao::dbLong);
        // LfdNr counts up on its own but is not part of the key. The key is PersonalNr, Jahr and
        // Monat, so two journal calls with the same employee, year and month clash on it.
        lfd.SetAttributes(dao::dbAutoIncrField);
        j.Fields().Append(lfd);
        j.Fields().Append(feld(j, QStringLiteral("PersonalNr"), dao::dbLong));
        j.Fields().Append(feld(j, QStringLiteral("Jahr"), dao::dbInteger));
        j.Fields().Append(feld(j, QStringLiteral("Monat"), dao::dbInteger));
        j.Fields().Append(feld(j, QStringLiteral("Brutto Gesamt"), dao::dbCurrency));
        j.Fields().Append(feld(j, QStringLiteral("Netto"), dao::dbCurrency));
        j.Fields().Append(feld(j, QStringLiteral("Bemerkung"), dao::dbText, 50));
        primaerschluessel(j, {QStringLiteral("PersonalNr"), QStringLiteral("Jahr"), QStringLiteral("Monat")});
        db_.TableDefs().Append(j);

        // Tests that copy Personal into another file pass false; with true, changing or deleting
        // an employee's Nr cascades to the Lohnjournal rows whose PersonalNr equals it.
        if (mitBeziehung) {
            dao::Relation r = db_.CreateRelation(QStringLiteral("PersonalLohnjournal"), QStringLiteral("Personal"),
                                                 QStringLiteral("Lohnjournal"), dao::dbRelationUpdateCascade | dao::dbRelationDeleteCascade);
            dao::Field f = r.CreateField(QStringLiteral("Nr"));
            f.SetForeignName(QStringLiteral("PersonalNr"));
            r.Fields().Append(f);
            db_.Relations().Append(r);
        }
    }

    // Each call opens its own recordset and adds exactly one row. Brutto goes in as text through
    // Currency::ausText, so "0.0001" keeps all four places. Bemerkung stays unset, which is why
    // later queries see it as Null.
    void mitarbeiter(int nr, const QString& such, bool aktiv, const char* brutto, QDate eintritt = QDate(2020, 1, 1))
    {
        dao::Recordset rs = db_.OpenRecordset(QStringLiteral("Personal"));
        rs.AddNew();
        rs["Nr"] = nr;
        rs["Suchname"] = such;
        rs["Name"] = such.toLower();
        rs["Aktiv"] = aktiv;
        rs["Brutto"] = basis::Currency::ausText(QString::fromLatin1(brutto));
        rs["Eintritt"] = eintritt;
        rs.Update();
    }

    long journal(int nr, int jahr, int monat, const char* brutto, const char* netto)
    {
        dao::Recordset rs = db_.OpenRecordset(QStringLiteral("Lohnjournal"));
        rs.AddNew();
        // The auto value is read between AddNew and Update; the number returned is whatever the
        // layer reports for LfdNr at that point.
        const long lfd = rs["LfdNr"].alsLong();
        rs["PersonalNr"] = nr;
        rs["Jahr"] = jahr;
        rs["Monat"] = monat;
        rs["Brutto Gesamt"] = basis::Currency::ausText(QString::fromLatin1(brutto));
        rs["Netto"] = basis::Currency::ausText(QString::fromLatin1(netto));
        rs.Update();
        return lfd;
    }

    // The rows of an SQL text, each as its values joined by '|' (Null as "<Null>").
    QStringList zeilen(const QString& sql)
    {
        QStringList r;
        // The recordset is opened read-only, since rows are only read. Values are joined in column
        // order, e.g. "5000.5|3400.34" for two currency sums.
        dao::Recordset rs = db_.OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
        while (!rs.Eof()) {
            QStringList z;
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const dao::Wert w = rs[i].Value();
                // Null is tested first, so a Null of any type prints as "<Null>". Currency is
                // recognised by its meta type before the generic toString fallback.
                if (w.isNull()) z << QStringLiteral("<Null>");
                else if (w.metaType() == QMetaType::fromType<basis::Currency>()) z << w.value<basis::Currency>().text();
                else if (w.typeId() == QMetaType::QDate) z << w.toDate().toString(Qt::ISODate);
                else if (w.typeId() == QMetaType::Bool) z << (w.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
                else z << w.toString();
            }
            r << z.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return r;
    }

    static QByteArray dateiInhalt(const QString& p)
    {
        QFile f(p);
        // An unreadable or missing file returns an empty array, the same as an empty file.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

    dao::Workspace ws_;
    QString pfad_;
    dao::Database db_;
};

// Runs a statement expecting a Fehler; returns its number (0 when none was raised).
template <class F>
long fehlerNummer(F&& f)
{
    try {
        f();
    } catch (const basis::Fehler& e) {
        return e.nummer();
    }
    return 0;
}

// These overloads let gtest print QString and QStringList values in failure messages, with a
// list's items joined by " ¦ ".
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral(" ¦ ")).toStdString() << '}'; }

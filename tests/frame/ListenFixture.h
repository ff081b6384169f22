#pragma once
// An open client with a handful of employees for the list and search tests, and a reader of a
// recordset's rows.
#include "TestMandanten.h"
#include "frame/Listendefinition.h"
#include "plattform/dao/Dao.h"

namespace listentest {

struct Mitarbeiter {
    int nr;
    const char* suchname;
    const char* ort;
    bool aktiv;
};

inline const Mitarbeiter Belegschaft[] = {
    {1, "Meier", "Bonn", true},      {2, "Müller", "Köln", true},   {3, "Mayer", "Bonn", false},
    {4, "Schmidt", "Köln", true},    {5, "Mülheim", "Aachen", true}, {6, "O'Neil", "Bonn", true},
    {7, "50*Rabatt", "Köln", false}, {8, "Maier", "Bonn", true},
};

class MitListe : public testmandanten::MitMandanten {
protected:
    void SetUp() override
    {
        MitMandanten::SetUp();
        testmandanten::MandantVorbereiten(programm_, daten_, 1);
        ASSERT_TRUE(oeffnen(1));
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("Personal"));
        for (const auto& m : Belegschaft) {
            rs.AddNew();
            rs["Nr"] = m.nr;
            rs["Suchname"] = QString::fromUtf8(m.suchname);
            rs["Adresse 3"] = QString::fromUtf8(m.ort);
            rs["Aktiv"] = m.aktiv;
            rs["Geburtsdatum"] = QDate(1980, 1, m.nr);
            rs.Update();
        }
    }
    dao::Database& db() { return *m_.MandantDB(); }

    // One column of a recordset from its first row on.
    static QStringList spalte(dao::Recordset& rs, const QString& feld)
    {
        QStringList r;
        if (rs.RecordCount() == 0) return r;
        rs.MoveFirst();
        while (!rs.Eof()) {
            r << rs[feld].alsText();
            rs.MoveNext();
        }
        return r;
    }
    // Every row of every user table, to show that nothing was changed.
    QString alleDaten()
    {
        QStringList r;
        const dao::TableDefs t = db().TableDefs();
        for (int i = 0; i < t.Count(); ++i) {
            const dao::TableDef td = t[i];
            // The settings hold the remembered search field, which a search writes on purpose.
            if ((td.Attributes() & dao::dbSystemObject) || td.Name() == QLatin1String("Einstellungen")) continue;
            r << td.Name() + QLatin1Char(':') + QString::number(td.RecordCount());
            dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM [") + td.Name() + QLatin1Char(']'), dao::dbOpenDynaset,
                                                   dao::dbReadOnly);
            while (!rs.Eof()) {
                QStringList z;
                for (int k = 0; k < rs.Fields().Count(); ++k) z << rs[k].Value().toString();
                r << z.join(QLatin1Char('|'));
                rs.MoveNext();
            }
        }
        return r.join(QLatin1Char('\n'));
    }
};

} // namespace listentest

#pragma once
// Shared fixture of the client-database tests: a program folder with the template (built once per
// test run from the schema definition), a data folder per test, a client object with a fixed
// "today" and a fake environment that records what the open shows in the frame.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QMap>
#include <QStringList>

namespace datatest {

struct FalscheUmgebung : data::MandantUmgebung {
    bool passwortOk = true;
    int passwortFragen = 0;
    int jahresParameter = 0;
    QMap<int, QString> panel;
    QMap<int, QString> tooltip;
    QStringList hilfe;
    QList<bool> listenZustand;

    bool BereichsPasswort(data::Mandant&, int bereich) override
    {
        EXPECT_EQ(bereich, 0);
        ++passwortFragen;
        return passwortOk;
    }
    void JahresParameterSetzen(data::Mandant& m, bool mitWaehrung) override
    {
        ++jahresParameter;
        data::MandantUmgebung::JahresParameterSetzen(m, mitWaehrung);
    }
    void StatusPanel(int p, const QString& text, const QString& tip) override
    {
        panel[p] = text;
        if (!tip.isNull())
            tooltip[p] = tip;
    }
    void Hilfe(const QString& text) override { hilfe << text; }
    void ListenZustand(data::Mandant&, bool laden) override { listenZustand << laden; }
};

// The template of this test run (built on first use).
QString vorlageOrdner();

class DataTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override;
    void TearDown() override;

    QString datenOrdner() const { return ordner() + QStringLiteral("/daten"); }
    QString datei(int nr) const { return data::Mandant::DateiPfad(datenOrdner(), nr); }

    // Creates client nr from the template (empty) and opens it without a password.
    void neuerMandant(int nr);
    // Opens client nr without asking the password; fails the test when it does not open.
    void oeffnen(int nr);
    // Opens nr expecting the messages of the queue to be answered as scripted by the caller.
    bool oeffnenMitPasswort(int nr);
    void schliessen();

    // Changes a closed client file directly.
    dao::Database direkt(int nr);
    void ausfuehren(int nr, const QString& sql, const dao::Parameter& p = {});
    // Removes a table with the relations that hang on it, as an older file may lack it.
    void tabelleLoeschen(int nr, const QString& tabelle);

    FalscheUmgebung umgebung_;
    data::Mandant m_{&umgebung_};
};

// The schema of a database as text: tables, fields (type, size, zero length, default, attributes),
// indexes and relations; catalogue tables left out.
QString schemaAbbild(dao::Database& db);
// Every row of every user table as text.
QString datenAbbild(dao::Database& db);

} // namespace datatest

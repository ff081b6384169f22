#pragma once
// A fixture client built by code: the template generated from the schema definition, a client
// database in the test's own folder, opened through the data layer, and small helpers that insert
// employees, wage types, funds with rates and fixed items.
#include "abrechnung/Abrechnung.h"
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "plattform/dao/Dao.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QStringList>
#include <utility>
#include <vector>

namespace abrechnungtest {

struct Umgebung : data::MandantUmgebung {
    QStringList hilfe;
    void Hilfe(const QString& text) override { hilfe << text; }
};

using Werte = std::vector<std::pair<const char*, QVariant>>;

inline QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

class MandantFixture : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        static QString vorlage;
        if (vorlage.isEmpty()) {
            vorlage = testhilfe::laufOrdner() + QStringLiteral("/programm");
            QDir().mkpath(vorlage);
            data::VorlageErzeugen(vorlage + QStringLiteral("/ZQLOHN.MDB"), false);
        }
        QDir().mkpath(ordner() + QStringLiteral("/daten"));
        m_.ProgrammPfad = vorlage;
        m_.DatenPfad = ordner() + QStringLiteral("/daten");
        m_.heute = [] { return QDate(2024, 5, 15); };
        m_.MandantNr = 1;
        dialoge_.antworte(dialoge::vbOK);   // the notice about the new client
        bool ok = false;
        m_.MandantOeffnen(ok);
        ASSERT_TRUE(ok);
        dialoge_.leeren();
        periode(2024, 5, 7);
    }
    void TearDown() override
    {
        if (m_.offen())
            m_.MandantSchliessen();
        TestMitDialogen::TearDown();
    }

    // Payroll year, window month and federal state; every month open unless status says otherwise.
    void periode(int jahr, int monat, int land, const QString& status = QString(12, QLatin1Char(' ')))
    {
        m_.AbrJahr = jahr;
        m_.MandantBundesland = land;
        m_.MonatsStatus = status;
        a_.MonatWaehlen(monat);
    }

    dao::Database& db() { return *m_.MandantDB(); }

    void einfuegen(const char* tabelle, const Werte& werte)
    {
        QStringList spalten;
        QStringList fragen;
        dao::Parameter p;
        for (const auto& [name, wert] : werte) {
            spalten << QStringLiteral("[%1]").arg(QString::fromUtf8(name));
            fragen << QStringLiteral("?");
            p << wert;
        }
        db().Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                         .arg(QString::fromUtf8(tabelle), spalten.join(QLatin1Char(',')), fragen.join(QLatin1Char(','))),
                     p, dao::dbFailOnError);
    }

    // An employee with the fields given (Nr first).
    void mitarbeiter(int nr, Werte werte = {})
    {
        werte.insert(werte.begin(), {"Nr", nr});
        bool suchname = false;
        for (const auto& w : werte)
            suchname = suchname || QByteArray(w.first) == "Suchname";
        if (!suchname)
            werte.push_back({"Suchname", QStringLiteral("Person %1").arg(nr)});
        einfuegen("Personal", werte);
    }

    void lohnart(int nr, const char* lst, bool art, int kennz = 0, const QString& formel = {}, int lzz = 2, bool sv = true)
    {
        einfuegen("Lohnart", {{"Nr", nr},
                              {"Bezeichnung", QStringLiteral("Lohnart %1").arg(nr)},
                              {"Einheit", QStringLiteral("Std")},
                              {"Art", art},
                              {"Lohnzahlungszeitraum", lzz},
                              {"Kennzeichen", kennz},
                              {"Lohnsteuerpflicht", QString::fromLatin1(lst)},
                              {"Sozialversicherungspflicht", sv},
                              {"Formel", formel.isNull() ? QVariant() : QVariant(formel)}});
    }

    void kasse(int nr) { einfuegen("Krankenkassen", {{"Nr", nr}, {"Suchname", QStringLiteral("Kasse %1").arg(nr)}}); }

    data::Mandant& mandant() { return m_; }

    Umgebung umgebung_;
    data::Mandant m_{&umgebung_};
    abrechnung::Abrechnung a_{m_};
};

// The sample client the program ships, made from the template as a new client 1 is made (the
// program and data folders below the test's folder, today 15 March 2024); not yet opened.
class BeispielMandantFixture : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        const QString programm = ordner() + QStringLiteral("/programm");
        QDir().mkpath(programm);
        QDir().mkpath(ordner() + QStringLiteral("/daten"));
        data::VorlageErzeugen(programm + QStringLiteral("/ZQLOHN.MDB"), true);
        m_.ProgrammPfad = programm;
        m_.DatenPfad = ordner() + QStringLiteral("/daten");
        m_.heute = [] { return QDate(2024, 3, 15); };
        dialoge_.antworte(dialoge::vbOK);   // "Der Beispiel-Mandant wurde angelegt!"
        ASSERT_TRUE(m_.MandantAnlegen(1, false));
        dialoge_.leeren();
    }
    void TearDown() override
    {
        if (m_.offen())
            m_.MandantSchliessen();
        TestMitDialogen::TearDown();
    }

    Umgebung umgebung_;
    data::Mandant m_{&umgebung_};
};

} // namespace abrechnungtest

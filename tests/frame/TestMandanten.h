#pragma once
// Test support of the frame: a program folder with the template database, a data folder, and client
// files prepared without dialogs (payroll year 2024, March, converted to the euro, so that opening
// them later shows no notice), optionally with a client password.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "frame/Passwort.h"
#include "frame/Umgebung.h"
#include "plattform/dao/Recordset.h"
#include "plattform/dialoge/Dialoge.h"
#include "testhilfe/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <vector>

namespace testmandanten {

// Answers every dialog with OK, Yes or Cancel; for preparing files only.
class Zustimmer final : public dialoge::DialogDienst {
public:
    dialoge::Antwort meldung(const QString&, int stil, const QString&) override
    {
        const int k = stil & 15;
        return k == dialoge::vbJaNein || k == dialoge::vbJaNeinAbbrechen ? dialoge::vbJa : dialoge::vbOK;
    }
    std::optional<QString> eingabe(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    QString datei(const dialoge::DateiDialog&) override { return {}; }
    QString ordner(const QString&, const QString&) override { return {}; }
    std::optional<dialoge::Schrift> schrift(const dialoge::Schrift&) override { return std::nullopt; }
};

inline QDate Heute() { return QDate(2024, 3, 15); }

// The template, built once per test program and copied into each program folder.
inline void VorlageBereitstellen(const QString& programmPfad)
{
    const QString vorrat = testhilfe::laufOrdner() + QStringLiteral("/vorlage/ZQLOHN.MDB");
    if (!QFile::exists(vorrat)) {
        QDir().mkpath(testhilfe::laufOrdner() + QStringLiteral("/vorlage"));
        data::VorlageErzeugen(vorrat);
    }
    QDir().mkpath(programmPfad);
    QFile::copy(vorrat, programmPfad + QStringLiteral("/ZQLOHN.MDB"));
}

// Creates client nr in datenPfad: year 2024, the given month, converted, with a client password
// when one is given.
inline void MandantVorbereiten(const QString& programmPfad, const QString& datenPfad, int nr, const QString& passwort = {},
                               int monat = 3)
{
    Zustimmer z;
    dialoge::DialogDienst* vorher = dialoge::setzeDienst(&z);
    {
        data::Mandant m;
        m.heute = Heute;
        m.ProgrammPfad = programmPfad + QLatin1Char('/');
        m.DatenPfad = datenPfad + QLatin1Char('/');
        m.MandantNr = nr;
        bool ok = false;
        m.MandantOeffnen(ok);
        if (dao::Recordset* rs = m.GlobaleRecordsets(data::Mandant::TabMandanten)) {
            rs->MoveFirst();
            rs->Edit();
            (*rs)["Aktuelles Abrechnungsjahr"] = 2024;
            (*rs)["Aktueller Abrechnungsmonat"] = monat;
            (*rs)["EuroDatum"] = QDate(2002, 1, 1);
            (*rs)["Suchname"] = QStringLiteral("Test %1").arg(nr);
            rs->Update();
        }
        if (!passwort.isEmpty())
            m.EinstellungSchreiben(frame::BereichsSchluessel(0), frame::PasswortHash(passwort));
        m.MandantSchliessen();
    }
    dialoge::setzeDienst(vorher);
}

// The frame's environment of a client, recording what the client and the commands ask of it. Without
// an answer function the real password gate runs.
class AufzeichnendeUmgebung : public frame::RahmenUmgebung {
public:
    std::vector<int> bereiche;
    std::function<bool(int)> antwort;
    std::map<int, QString> panels;
    int jahresParameter = 0;
    int jahresMonat = 0;

    bool BereichsPasswort(data::Mandant& m, int bereich) override
    {
        bereiche.push_back(bereich);
        return antwort ? antwort(bereich) : frame::RahmenUmgebung::BereichsPasswort(m, bereich);
    }
    void StatusPanel(int panel, const QString& text, const QString& tooltip) override
    {
        panels[panel] = text;
        frame::RahmenUmgebung::StatusPanel(panel, text, tooltip);
    }
    void JahresParameterSetzen(data::Mandant& m, bool mitWaehrung) override
    {
        ++jahresParameter;
        jahresMonat = m.AbrMonat;
        frame::RahmenUmgebung::JahresParameterSetzen(m, mitWaehrung);
    }
};

// A test with a program folder (holding the template) and a data folder of its own.
class MitMandanten : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        testhilfe::TestMitDialogen::SetUp();
        programm_ = ordner() + QStringLiteral("/programm");
        daten_ = ordner() + QStringLiteral("/daten");
        QDir().mkpath(daten_);
        VorlageBereitstellen(programm_);
        m_.heute = Heute;
        m_.setzeUmgebung(&umgebung_);
        m_.ProgrammPfad = programm_ + QLatin1Char('/');
        m_.DatenPfad = daten_ + QLatin1Char('/');
    }
    void TearDown() override
    {
        dialoge::DialogDienst* vorher = dialoge::setzeDienst(&zustimmer_);
        m_.MandantSchliessen();
        dialoge::setzeDienst(vorher);
        frame::setzePasswortAbfrage({});
        testhilfe::TestMitDialogen::TearDown();
    }
    // Opens client nr without its password and without dialogs.
    bool oeffnen(int nr)
    {
        dialoge::DialogDienst* vorher = dialoge::setzeDienst(&zustimmer_);
        m_.MandantNr = nr;
        bool ok = false;
        const bool offen = m_.MandantOeffnen(ok);
        dialoge::setzeDienst(vorher);
        return offen;
    }
    QString datei(int nr) const { return data::Mandant::DateiPfad(m_.DatenPfad, nr); }

    QString programm_;
    QString daten_;
    AufzeichnendeUmgebung umgebung_;
    data::Mandant m_;
    Zustimmer zustimmer_;
};

} // namespace testmandanten

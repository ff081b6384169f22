#pragma once
// The main window as window tests need it: it keeps the help line and records the windows a test
// window asks it to open; everything else it leaves undone. A test that must open a window for real,
// or keep the help line otherwise, overrides that function.
#include "frame/Rahmen.h"

#include <QString>
#include <vector>

namespace testhilfe {

class StillerRahmen : public frame::Rahmen {
public:
    QString hilfezeile;
    std::vector<frame::FensterAufruf> aufrufe;

    void hilfe(const QString& text) override { hilfezeile = text; }
    QString hilfe() const override { return hilfezeile; }
    void statusPanel(int, const QString&, const QString&) override {}
    void sanduhr(bool) override {}
    bool alleFensterSchliessen() override { return true; }
    bool fensterAktivieren(const QString&, const QString&) override { return false; }
    void fensterOeffnen(const frame::FensterAufruf& aufruf) override { aufrufe.push_back(aufruf); }
    void fensterAnordnen(int) override {}
    void alleFensterEntladen() override {}
    void hilfeDateiOeffnen(int) override {}
    void schriftartEinstellen() override {}
    void beenden() override {}
    void optionenZeigen() override {}
    int monatWaehlen(int) override { return 0; }
    void infoZeigen() override {}
    void aktivieren() override {}
    void mandantGeaendert() override {}
};

} // namespace testhilfe

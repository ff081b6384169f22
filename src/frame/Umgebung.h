#pragma once
// The frame's side of the client context: the client password, the year constants, the status bar,
// the help line and the program's version, as the client open needs them.
#include "data/Mandant.h"

namespace frame {

class RahmenUmgebung : public data::MandantUmgebung {
public:
    bool BereichsPasswort(data::Mandant& m, int bereich) override;
    void JahresParameterSetzen(data::Mandant& m, bool mitWaehrung) override;
    void StatusPanel(int panel, const QString& text, const QString& tooltip) override;
    void Hilfe(const QString& text) override;
    void Sanduhr(bool an) override;
    void ListenZustand(data::Mandant& m, bool laden) override;
    QString AnwendungsTitel() const override;
    QString ProduktName() const override;
    int VersionHaupt() const override;
    int VersionNeben() const override;
    int VersionRevision() const override;
};

// The running program's environment of the client context.
RahmenUmgebung& rahmenUmgebung();

} // namespace frame

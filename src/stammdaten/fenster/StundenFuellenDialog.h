#pragma once
// The hours fill dialog `StundenAusfuellhilfe` ("Ausfüllhilfe Stundendaten"): a weekly pattern (a
// check box, normal hours and overtime per weekday) and three options; "Speichern" writes one row of
// `Stunden` per matching day of the month (stammdaten/Stunden.h). The pattern and the options are
// read from the client settings when the dialog opens and written back whenever it closes.
#include "plattform/steuerelemente/Fensterbasis.h"
#include "stammdaten/Stunden.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace data {
class Mandant;
}
namespace steuerelemente {
class RealEingabe;
}

namespace stammdaten::fenster {

class StundenAusfuellhilfe : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit StundenAusfuellhilfe(data::Mandant& m, QWidget* eltern = nullptr);

    // The employee, year and month to fill; the header names them. Checks nothing.
    void DatenUebernahme(long personalNr, const QString& suchname, int jahr, int monat, const QString& monatsname);

    // The pattern as the controls hold it.
    StundenMuster muster() const;
    void setzeMuster(const StundenMuster& muster);
    // Rows written by the last "Speichern"; -1 after a failure, 0 when none ran.
    int geschrieben() const { return geschrieben_; }

    QLabel* kopf() const { return kopf_; }                                           // ElasticOne2
    QCheckBox* tag(int d) const { return tage_[static_cast<size_t>(d - 1)]; }         // Mh3dCheck1(d - 1)
    steuerelemente::RealEingabe* normalstunden(int d) const { return normal_[static_cast<size_t>(d - 1)]; }   // MhRealInput1(d - 1)
    steuerelemente::RealEingabe* ueberstunden(int d) const { return ueber_[static_cast<size_t>(d - 1)]; }     // MhRealInput1(d + 6)
    QCheckBox* bemerkung() const { return optionen_[0]; }            // Mh3dCheck1(7)
    QCheckBox* feiertageAuslassen() const { return optionen_[1]; }   // Mh3dCheck1(8)
    QCheckBox* vorhandeneUeberspringen() const { return optionen_[2]; }   // Mh3dCheck1(9)
    QPushButton* speichernKnopf() const { return speichern_; }       // Command1(1)
    QPushButton* abbruchKnopf() const { return abbruch_; }           // Command1(0)

    // Fills and closes.
    void speichern();

    // The caller's side: creates, hands over, shows modally.
    static void zeigen(data::Mandant& m, QWidget* eltern, long personalNr, const QString& suchname, int jahr, int monat,
                       const QString& monatsname);

protected:
    void done(int r) override;

private:
    data::Mandant& m_;
    QLabel* kopf_;
    std::array<QCheckBox*, 7> tage_{};
    std::array<steuerelemente::RealEingabe*, 7> normal_{};
    std::array<steuerelemente::RealEingabe*, 7> ueber_{};
    std::array<QCheckBox*, 3> optionen_{};
    QPushButton* speichern_;
    QPushButton* abbruch_;
    long nr_ = 0;
    int jahr_ = 0;
    int monat_ = 0;
    int geschrieben_ = 0;
    bool gemerkt_ = false;
};

} // namespace stammdaten::fenster

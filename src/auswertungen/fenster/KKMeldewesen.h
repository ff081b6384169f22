#pragma once
// "Krankenkassen-Meldewesen": the social-insurance notifications on the paper form. Opened from the
// main window it lists the employees pending a registration, deregistration or annual notification
// and prints their forms in one run; opened from the employee window it fills one notification from
// that employee (and, on request, from his pay runs) and prints it as the user left it. The values
// and the print come from auswertungen/SVMeldung and SVMeldungDruck; the window shows and collects.
#include "auswertungen/SVMeldungDruck.h"
#include "frame/ListenQuelle.h"
#include "frame/SuchStatus.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QMap>
#include <QPointer>
#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace bericht {
class Job;
}
namespace data {
class Mandant;
}
namespace frame {
struct FensterAufruf;
}
namespace steuerelemente {
class CodeCombo;
class DatumEingabe;
class DropDown;
class Gitter;
class SchluesselLeiste;
} // namespace steuerelemente

namespace auswertungen::fenster {

class KKMeldewesen : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit KKMeldewesen(data::Mandant& m, QWidget* eltern = nullptr);
    ~KKMeldewesen() override;

    // Set before the window is shown: the preset notification kinds and the employee (-1: none, the
    // list mode).
    void PersonalNummer(int anmeldung, int abmeldung, int jahresmeldung, const QVariant& nr);
    bool einzelModus() const { return einzelModus_; }
    bool aktiviert() const { return aktiviert_; }

    // The toolbar command of a key ("Suchen", "Drucken", "Schließen").
    void befehl(const QString& schluessel);

    // The controls, for the tests.
    QTabWidget* karteien() const { return tabs_; }                          // VSIndexTab1
    QTabWidget* innereKarteien() const { return innereTabs_; }              // VideoSoftIndexTab1
    steuerelemente::Gitter* gitter() const { return gitter_; }              // SSDBGrid1
    QComboBox* sortierfeld() const { return combo1_; }                      // Combo1
    QComboBox* grundListe() const { return combo2_; }                       // Combo2
    QComboBox* kassen() const { return combo3_; }                           // Combo3
    QComboBox* gleitzone() const { return combo4_; }                        // Combo4
    QRadioButton* option(int i) const { return optionen_[static_cast<std::size_t>(i)]; }   // Option1(i)
    QCheckBox* selektivdruck() const { return selektiv_; }
    QCheckBox* nachDruckAktualisieren() const { return aktualisieren_; }    // Mh3dCheck1(0)
    QComboBox* personal() const { return personal_; }
    QLabel* anzeige(int i) const { return labels_[static_cast<std::size_t>(i)]; }         // Mh3dLabel1(i)
    steuerelemente::CodeCombo* abgabegrund() const { return grund_; }       // SSDBCombo1
    steuerelemente::DatumEingabe* datum(int i) const { return daten_[static_cast<std::size_t>(i)]; }   // MhDateInput1(i)
    QLineEdit* text(int i) const { return texte_[static_cast<std::size_t>(i)]; }           // Text1(i)
    steuerelemente::SchluesselLeiste* leiste() const { return leiste_; }
    const QString& rentenEntgelt() const { return rentenEntgelt_; }
    const QString& listenSQL() const { return listenSQL_; }
    // The reason key chosen in the reason box, 0 when none.
    int grundSchluessel() const;

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aufbauen();
    QWidget* listenSeite();
    QWidget* einzelSeite();
    QRadioButton* optionErzeugen(int i, const QString& text, QWidget* eltern);
    QLineEdit* textErzeugen(int i, const QString& tag, int laenge, bool ziffern, QWidget* eltern);
    void hilfe(const QString& text) const;

    // The list: its condition and record source, reading it, its columns and the employee box.
    void listeAbfragen();
    void listeLesen();
    void gebunden();
    void sortieren();
    void kopfKlick(int spalte);
    void gitterZeichen(int& zeichen);
    void selektivGeklickt(bool an);
    void zeileMarkieren();
    int zeileVonNr(const QVariant& nr);
    dao::Recordset* aktuelleZeile();
    QVariant feld(const QString& name);

    // The notification of the current employee.
    void zeileGewechselt();
    void felderFuellen();
    void personalGewaehlt();
    void sonderformGewaehlt(Sonderform f);
    void grundGewaehlt();
    void bruttoSetzen(const QString& text);
    void datumVerlassen(steuerelemente::DatumEingabe* d);

    // The value determination from the pay runs.
    MeldePerson person();
    void wertermittlungEin();
    void wertermittlungAus();
    void kasseGewaehlt(int index);
    void werteZeigen(const Meldewerte& w);

    void suchen();
    void drucken();
    SVEinzelMeldung einzelMeldung();
    void fokusZurueck();

    data::Mandant& m_;
    std::unique_ptr<bericht::Job> eigenerJob_;
    frame::ListenAbfrage data1_;
    frame::SuchStatus suche_;
    QString suchSchalter_;
    bool aktiviert_ = false;
    bool geschlossen_ = false;
    bool einzelModus_ = false;
    QVariant vorgabeNr_ = -1;
    int anmeldung_ = 0, abmeldung_ = 0, jahresmeldung_ = 0;
    QString listenBedingung_;
    QString listenSQL_;
    QString sortierfolge_ = QStringLiteral(" ASC");
    QString suchbuchstaben_;
    QString personalAlt_;
    QString rentenEntgelt_;
    QMap<QWidget*, QString> datumVorher_;
    QPointer<QWidget> fokus_;

    QTabWidget* tabs_ = nullptr;
    QTabWidget* innereTabs_ = nullptr;
    steuerelemente::Gitter* gitter_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QComboBox* combo4_ = nullptr;
    std::array<QRadioButton*, 16> optionen_{};
    QCheckBox* selektiv_ = nullptr;
    QCheckBox* aktualisieren_ = nullptr;
    steuerelemente::DropDown* personalListe_ = nullptr;
    QComboBox* personal_ = nullptr;
    std::array<QLabel*, 4> labels_{};
    steuerelemente::CodeCombo* grund_ = nullptr;
    std::array<steuerelemente::DatumEingabe*, 3> daten_{};
    std::array<QLineEdit*, 12> texte_{};
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
};

// The window of a call: its input "PersonalNummer" holds the three kinds and the employee number.
KKMeldewesen* KKMeldewesenErzeugen(data::Mandant& m, const frame::FensterAufruf& aufruf, QWidget* eltern = nullptr);

// Registers the window with the frame under "KKMeldewesen".
void KKMeldewesenRegistrieren();

} // namespace auswertungen::fenster

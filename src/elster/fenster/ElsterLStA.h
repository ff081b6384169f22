#pragma once
// "Elster-Datenübergabe": the window in which the user hands a finished wage tax return to the tax
// office. The wage tax return window gives it the Kennzahl figures (daten) and shows it modally.
// It keeps sender, adviser and recipient (the tax office by its number), opens the certificate at
// the first activation, offers the options of the protocol print, and starts the protocol run or
// the send run of the core (elster::LStASenden). ERiC lives as long as the window.
#include "auswertungen/LStAKennzahlen.h"
#include "elster/LStADokument.h"
#include "elster/LStASenden.h"
#include "elster/LStAUebergabe.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QFont>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace data {
class Mandant;
}

namespace elster::fenster {

class mElster : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit mElster(data::Mandant& m, QWidget* eltern = nullptr);
    ~mElster() override;

    // The figures of the caller: the array is kept by reference (the run sorts it in place);
    // Summenwert and ArtderAnmeldung are kept, not evaluated.
    void daten(const QFont& ft, auswertungen::LStAWertArray* WertArray, std::int64_t Summenwert, int Jahr, int Zeitraum,
               int ArtderAnmeldung);
    // Load: fields from the settings, ERiC, the Land and office lists, options, proxy, font.
    void laden();

    // Checks the data, converts the tax number and sets status line and send buttons.
    void AngabenPruefen(bool MitFokus);
    // The buttons "Schließen" (0), "Übertragung vornehmen" (1), "Nur Protokollausdruck (ohne
    // Übertragung)" (2), "Proxy..." (3), "Elster-Versionsinfo" (4), "Authentifizierung" (5).
    void knopfGedrueckt(int index);

    QString ZeitraumText() const { return zeitraumText_; }
    QString PdfBasisName() const { return pdfBasisName_; }
    bool Testmodus() const { return testmodus_; }
    bool Aktiviert() const { return aktiviert_; }
    const LStASendeErgebnis& letzterLauf() const { return letzterLauf_; }

    QLabel* titel() const { return titel_; }                                           // LblTitel
    QLineEdit* text(int i) const { return texte_[static_cast<std::size_t>(i)]; }        // TDBText1(i)
    QLabel* steuerNr() const { return steuerNr_; }                                      // LblSteuerNr
    QComboBox* bundesland() const { return bundesland_; }
    QComboBox* finanzamt() const { return finanzamt_; }
    QCheckBox* berichtigt() const { return berichtigt_; }
    QCheckBox* verrechnung() const { return verrechnung_; }
    QCheckBox* einzugWiderruf() const { return einzug_; }
    QCheckBox* meldungenAusblenden() const { return ausblenden_; }
    QCheckBox* manuelleBearbeitung() const { return manuell_; }
    QLabel* status() const { return status_; }                                          // StatusInfo
    QCheckBox* druckDialog() const { return druckDialog_; }
    QSpinBox* kopien() const { return kopien_; }
    QRadioButton* option(int i) const { return optionen_[static_cast<std::size_t>(i)]; }   // Option1(i)
    QPushButton* knopf(int i) const { return knoepfe_[static_cast<std::size_t>(i)]; }     // Command1(i)

    // How the modal windows it opens are shown (certificate, proxy, PDF viewer); tests drive
    // them. The default shows them modally.
    std::function<void(QDialog&)> unterfensterZeigen;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;

private:
    void aufbauen();
    void zeigen(QDialog& d);
    void bundeslandGewaehlt(int index);
    void optionGewaehlt();
    void zertifikatPruefen();
    bool zertifikatOeffnen(std::int32_t& ergebnis);
    void zertifikatSchliessen();
    void senden(bool nurProtokoll);
    void pdfZeigen(const QString& pdf, LStAPdfAnzeige anzeige, bool dialog, int kopien, bool protokoll);
    void titelSetzen();
    void entladen();
    LStAAngaben angaben() const;
    LStAPdfAnzeige anzeige() const;

    data::Mandant& m_;
    QFont ft_;
    auswertungen::LStAWertArray* wertArray_ = nullptr;
    std::int64_t summenwert_ = 0;
    int artderAnmeldung_ = 0;
    int jahr_ = 0;
    int zeitraum_ = 0;
    QString zeitraumText_;
    QString pdfBasisName_;
    QString elsterSteuerNr_;
    bool testmodus_ = false;
    QString meldungsTitel_;
    QString proxyServer_, proxyPort_, proxyBenutzer_, proxyPasswort_;
    QString zertifikatPfad_, zertifikatPIN_;
    std::int32_t zertifikatHandle_ = 0;
    std::int32_t zertifikatErgebnis_ = 0;
    bool aktiviert_ = false;
    bool aktivierungVersucht_ = false;
    bool zertifikatDialogGezeigt_ = false;
    bool geladen_ = false;
    bool entladen_ = false;
    bool listenFuellen_ = false;
    QList<FinanzamtEintrag> laender_;
    QList<FinanzamtEintrag> aemter_;
    LStASendeErgebnis letzterLauf_;

    QLabel* titel_ = nullptr;
    std::array<QLineEdit*, 11> texte_{};
    QLabel* steuerNr_ = nullptr;
    QComboBox* bundesland_ = nullptr;
    QComboBox* finanzamt_ = nullptr;
    QCheckBox* berichtigt_ = nullptr;
    QCheckBox* verrechnung_ = nullptr;
    QCheckBox* einzug_ = nullptr;
    QCheckBox* ausblenden_ = nullptr;
    QCheckBox* manuell_ = nullptr;
    QLabel* begruendungLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QCheckBox* druckDialog_ = nullptr;
    QSpinBox* kopien_ = nullptr;
    std::array<QRadioButton*, 4> optionen_{};
    std::array<QPushButton*, 6> knoepfe_{};
};

} // namespace elster::fenster

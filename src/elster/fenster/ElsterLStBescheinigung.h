#pragma once
// "Elster-Datenübergabe": the window in which the clerk sends the annual wage tax certificates of
// the payroll year, fetches their protocols, prints and cancels them, and keeps the employer data
// and the authentication every transmission needs. The lists, checks, documents, transmissions and
// prints are the core's (src/elster/LStB*.h); the window shows them and hands the marked rows on.
//
// The caller sets daten(font, year) before showing it modally. On its first showing the window runs
// its activation once: employer check, first list, proxy values, the certificate (with the
// authentication dialog offered at most once), the data-protection consent and the public key.
#include "plattform/steuerelemente/Fensterbasis.h"
#include "elster/LStB.h"
#include "elster/LStBVersand.h"
#include "plattform/eric/Eric.h"

#include <QFont>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTabWidget;

namespace data {
class Mandant;
}
namespace steuerelemente {
class Gitter;
}

namespace elster::fenster {

class mElsterLStBescheinigung : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    // The list tabs and the indexes of the window's command buttons.
    enum Liste { Senden = 0, Protokoll = 1, Erledigt = 2 };
    enum Knopf { Schliessen = 0, Knopf1 = 1, Knopf2 = 2, AlleMarkieren = 3, MarkierungAufheben = 4, Zertifikat = 5,
                 Adressen = 6, Konfession = 7, Proxy = 8 };
    static constexpr int ArbeitgeberFelder = 12;

    explicit mElsterLStBescheinigung(data::Mandant& m, QWidget* eltern = nullptr);
    ~mElsterLStBescheinigung() override;

    // Font and payroll year; sets the title line. Called before the window is shown.
    void daten(const QFont& schrift, int jahr);

    // --- what a clerk sees (tests find the controls here) ---
    QLabel* titel() const { return titel_; }
    QTabWidget* seiten() const { return seiten_; }        // "&Sendungen" / "&Allgemeine Angaben"
    QTabBar* listen() const { return listen_; }           // the three list tabs
    steuerelemente::Gitter* gitter() const { return gitter_; }
    QLabel* gitterTitel() const { return gitterTitel_; }
    QLabel* statusInfo() const { return statusInfo_; }
    QLabel* steuerNrElster() const { return lblSteuerNr_; }
    QPushButton* knopf(int index) const { return knoepfe_[index]; }
    // The employer field TDBText1(i): a line edit, except 10 (the data supplier, several lines).
    QWidget* arbeitgeberFeld(int i) const { return felder_[i]; }
    QString arbeitgeberText(int i) const;
    void setzeArbeitgeberText(int i, const QString& text);
    bool testModus() const { return testModus_; }
    bool diagnoseModus() const { return diagnoseModus_; }
    bool aktiviert() const { return aktivierungErledigt_; }
    std::int32_t zertifikatStatus() const { return zertifikatStatus_; }

    // --- the window's procedures ---
    // Builds the list of a tab anew (also the captions of the two send buttons and the status text).
    void listeAufbauen(int tab);
    // The page switch of the outer tabs.
    void seiteGewechselt(int seite);
    // One click of a command button (preparation, the button's work, closing step).
    void befehl(int index);
    // The activation sequence; runs once, started by the first showing.
    void aktivieren();
    // The employer check; with fokus the focus goes to the field of the finding.
    void arbeitgeberPruefen(bool fokus);

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void escape() override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    struct Zustand;
    LStBArbeitgeber arbeitgeberAusFeldern() const;
    LStBBescheinigungErzeuger erzeuger();
    LStBKontext kontext();
    void uebernehmen(const LStBKontext& k);
    void ende(const LStBBefehlsende& e);
    // The failed and the passed rows; none when the data could not be read (reported, every
    // row keeps the verdict it showed).
    std::optional<std::pair<int, int>> markierteZeilenPruefen();
    // Runs one step of a slot; a database failure is reported and leaves the window usable (with
    // mitAbschluss also the command's closing step).
    void abgesichert(const std::function<void()>& arbeit, bool mitAbschluss = false);
    void befehlAusfuehren(int index);
    std::optional<std::int32_t> aktuelleLfdNr() const;
    void felderLaden();
    void felderSpeichern();
    void titelSetzen();
    void entladen();
    bool zertifikatOeffnen();
    void zertifikatDialog(bool authOK);
    void zertifikatBefehl();
    void adressenBefehl(int art);
    void proxyBefehl();
    void alleMarkieren();
    void zeilenLoeschen();
    bool gemeinsamePruefungen();
    void senden();
    void protokollAnfordern();
    void drucken();
    void druckvorschau();
    void nachforschung();
    void stornieren();
    void abschluss();
    int aktuelleListe() const;
    QList<int> markierte() const;

    data::Mandant& m_;
    QFont schrift_;
    int jahr_ = 0;
    QString herstellerID_;
    bool testModus_ = false;
    QString testMerker_;
    bool diagnoseModus_ = false;
    QString diagnoseText_;
    QString gemerkterStatus_;
    QString datenLieferant_;
    eric::DruckParameter druck_;
    eric::KryptoParameter krypto_;
    QString oeffentlicherSchluessel_;
    QString zertifikatPfad_;
    QString zertifikatPin_;
    std::int32_t zertifikatHandle_ = 0;
    std::int32_t transferHandle_ = 0;
    std::unique_ptr<Zustand> z_;
    std::uint32_t pinInfo_ = 0;
    std::int32_t zertifikatStatus_ = -1;
    QString proxyServer_, proxyPort_, proxyUser_, proxyPasswort_;
    bool aktivierungErledigt_ = false;
    bool aktivierungLaeuft_ = false;
    bool authDialogGezeigt_ = false;
    bool entladen_ = false;
    bool ladend_ = true;

    QLabel* titel_ = nullptr;
    QTabWidget* seiten_ = nullptr;
    QTabBar* listen_ = nullptr;
    QLabel* gitterTitel_ = nullptr;
    steuerelemente::Gitter* gitter_ = nullptr;
    QLabel* statusInfo_ = nullptr;
    QLabel* lblSteuerNr_ = nullptr;
    QWidget* felder_[ArbeitgeberFelder]{};
    QPushButton* knoepfe_[9]{};
    QWidget* panel_ = nullptr;
};

// Registers mElsterLStBescheinigung and mElsterAdressen with the window factory.
void LStBescheinigungRegistrieren();

} // namespace elster::fenster

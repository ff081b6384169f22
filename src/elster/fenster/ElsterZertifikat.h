#pragma once
// "Zertifikat/Authentifizierung für Elster-Datenübertragungen": the path and PIN of the certificate
// that authenticates every ELSTER transmission (client settings "ElsterLStBeschDLL" and, protected,
// "ElsterLStBeschPIN"), its properties, and the older private certificate (PSE) of the client,
// which can be created here while the caller reports its data as incomplete.
//
// Callers set daten, ZertifakatOK and AuthOK, call laden() (the factory does) and show it modally;
// afterwards they open the certificate again from the settings.
#include "plattform/steuerelemente/Fensterbasis.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Mandant;
}

namespace elster::fenster {

class mElsterZertifikat : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit mElsterZertifikat(data::Mandant& m, QWidget* eltern = nullptr);

    void setDaten(const QString& d) { daten_ = d; }
    QString daten() const { return daten_; }
    void setZertifakatOK(bool ok) { zertifikatOK_ = ok; }
    void setAuthOK(bool ok) { authOK_ = ok; }
    // Texts, fields from the settings, captions and enablement.
    void laden();

    QGroupBox* obererBereich() const { return oben_; }
    QGroupBox* untererBereich() const { return unten_; }
    QLabel* obererText() const { return obenText_; }
    QLabel* untererText() const { return untenText_; }
    QLineEdit* nameFeld() const { return name_; }
    QLineEdit* emailFeld() const { return email_; }
    QLineEdit* ortFeld() const { return ort_; }
    QLineEdit* pfadFeld() const { return pfad_; }
    QLineEdit* pinFeld() const { return pin_; }
    QPushButton* aendernOben() const { return aendernOben_; }
    QPushButton* speichernOben() const { return speichernOben_; }
    QPushButton* auswaehlen() const { return auswaehlen_; }
    QPushButton* info() const { return info_; }
    QPushButton* suchen() const { return suchen_; }
    QPushButton* aendernUnten() const { return aendernUnten_; }
    QPushButton* speichernUnten() const { return speichernUnten_; }
    QPushButton* schliessen() const { return schliessen_; }

    void privatesZertifikatErzeugen();
    void authentifizierungAendern();
    void dateiAuswaehlen();
    void dateiSuchen();
    void authentifizierungSpeichern();
    void infoZeigen();

private:
    void authentifizierungFreigeben(bool frei);

    data::Mandant& m_;
    QString daten_;
    bool zertifikatOK_ = false;
    bool authOK_ = false;
    QGroupBox* oben_ = nullptr;
    QGroupBox* unten_ = nullptr;
    QLabel* obenText_ = nullptr;
    QLabel* untenText_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* ort_ = nullptr;
    QLineEdit* pfad_ = nullptr;
    QLineEdit* pin_ = nullptr;
    QPushButton* aendernOben_ = nullptr;
    QPushButton* speichernOben_ = nullptr;
    QPushButton* auswaehlen_ = nullptr;
    QPushButton* info_ = nullptr;
    QPushButton* suchen_ = nullptr;
    QPushButton* aendernUnten_ = nullptr;
    QPushButton* speichernUnten_ = nullptr;
    QPushButton* schliessen_ = nullptr;
};

// Registers mElsterProxy, mElsterZertifikat, SucheZertfikat and mElsterVersion with the window factory.
void ElsterFensterRegistrieren();

} // namespace elster::fenster

#pragma once
// "Proxy-Einstellungen": server, port, user and password of a proxy for the ELSTER transmissions,
// stored per user in section "ElsterLohnProxy" (the password protected). An empty server means no
// proxy.
#include "plattform/steuerelemente/Fensterbasis.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace elster::fenster {

class mElsterProxy : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit mElsterProxy(QWidget* eltern = nullptr);

    QLineEdit* server() const { return felder_[0]; }
    QLineEdit* port() const { return felder_[1]; }
    QLineEdit* benutzer() const { return felder_[2]; }
    QLineEdit* passwort() const { return felder_[3]; }
    QLabel* hinweis() const { return hinweis_; }
    QPushButton* speichernKnopf() const { return speichern_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }

    // Writes the four values; the window closes only when they arrived.
    void speichern();

private:
    QLabel* hinweis_ = nullptr;
    QLineEdit* felder_[4]{};
    QPushButton* speichern_ = nullptr;
    QPushButton* abbruch_ = nullptr;
};

} // namespace elster::fenster

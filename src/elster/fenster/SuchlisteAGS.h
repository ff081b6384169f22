#pragma once
// "Amtlicher Gemeindeschlüssel": finds official municipality keys by post code in the table
// "PLZOrtAGS" and copies the key of a found row into one of the two key fields of the employee,
// "AGS von der LSt-Karte" and "AGS Wohnsitzbundesland". "Speichern" hands both back to the caller,
// "Abbruch" hands nothing back.
#include "elster/PLZOrtAGS.h"
#include "plattform/steuerelemente/Fensterbasis.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace steuerelemente {
class Gitter;
}

namespace elster::fenster {

class SuchlisteAGS : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    // tabelle: the municipality key table (not owned; may be unopened: nothing is found then).
    explicit SuchlisteAGS(const PLZOrtAGSTabelle& tabelle, QWidget* eltern = nullptr);

    // Before showing: the address text captions the group of the two key fields; the keys preset them.
    void daten(const QString& adresse, const QString& agsKarte, const QString& agsWohnsitz);
    // After closing: the two key fields as they stand (the tax card's key first); true after
    // "Speichern", false after "Abbruch" or closing.
    bool Rueckdaten(QString& agsKarte, QString& agsWohnsitz) const;

    // The caller's side: shows the window modally over the table beside the program; true and the
    // new keys after "Speichern", else the keys stay as they were.
    static bool zeigen(QWidget* eltern, const QString& programmPfad, const QString& adresse, QString& agsKarte,
                       QString& agsWohnsitz);

    QLineEdit* plzFeld() const { return plz_; }
    steuerelemente::Gitter* liste() const { return gitter_; }
    QLineEdit* karteFeld() const { return karte_; }
    QLineEdit* wohnsitzFeld() const { return wohnsitz_; }
    QRadioButton* zielKarte() const { return zielKarte_; }
    QRadioButton* zielWohnsitz() const { return zielWohnsitz_; }
    QPushButton* einsetzenKnopf() const { return einsetzen_; }
    QPushButton* speichernKnopf() const { return speichern_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }
    QGroupBox* schluesselGruppe() const { return gruppe_; }

    // Fills the list with the rows whose post code begins with the text of the post code field.
    void suchen();
    // Copies the key of the current row into the chosen key field.
    void einsetzen();

private:
    const PLZOrtAGSTabelle& tabelle_;
    QLineEdit* plz_ = nullptr;
    steuerelemente::Gitter* gitter_ = nullptr;
    QGroupBox* gruppe_ = nullptr;
    QLineEdit* karte_ = nullptr;
    QLineEdit* wohnsitz_ = nullptr;
    QRadioButton* zielKarte_ = nullptr;
    QRadioButton* zielWohnsitz_ = nullptr;
    QPushButton* einsetzen_ = nullptr;
    QPushButton* speichern_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    bool gespeichert_ = false;
};

// Installs the window as the employee window's "Suchliste AGS", over the table in the program folder
// (programmPfad unset: the running client's).
void SuchlisteAGSRegistrieren(std::function<QString()> programmPfad = {});

} // namespace elster::fenster

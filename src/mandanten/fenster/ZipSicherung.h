#pragma once
// "Datensicherung" / "Rücksicherung": backs up the client files or the report files into the set's
// ZIP archive in a chosen folder, and restores chosen entries from it, tests and salvages it. Shown
// while no client is open.
#include "mandanten/Sicherungssatz.h"

#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace data {
class Mandant;
}

namespace mandanten::fenster {

class ZipSicherung : public QDialog {
    Q_OBJECT
public:
    // optionen: Sichern, Kommentar, HauptDatei, SicherungsMaske, ZipDateiname.
    ZipSicherung(data::Mandant& m, const QVariantList& optionen, QWidget* eltern = nullptr);
    ~ZipSicherung() override;

    void aktivieren();
    QString sicherungsPfad() const { return pfad_; }

    // Controls, for the tests.
    QListWidget* liste1() const { return liste_[0]; }
    QListWidget* liste2() const { return liste_[1]; }
    QRadioButton* satz(int i) const { return satz_[i]; }           // 0 none, 1 clients, 2 additional
    QRadioButton* sicherungsArt(int i) const { return art_[i]; }   // 0 clients, 1 additional
    QRadioButton* mandantAuswahl(int i) const { return auswahl_[i]; } // 0/1 restore, 2/3 backup
    QLineEdit* mandantenNr(int i) const { return nr_[i]; }
    QCheckBox* diskAufteilung() const { return disk_; }
    QCheckBox* backupKopie() const { return kopie_; }
    QPushButton* knopf(int i) const { return knopf_[i]; }
    QLabel* byteAnzahl() const { return bytes_; }
    QLabel* status() const { return status_; }
    QLabel* info() const { return info_; }

    // The stop request of the running operation ("Abbruch").
    bool abbruchAngefordert() const { return abbruch_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void backupListeFuellen();
    void mandantMarkieren(int liste);
    void alleMarkieren(int liste);
    void auswahlGeaendert();
    void satzLesen();
    void ausfuehren();
    void pruefen(bool reparieren);
    void ordnerWaehlen();
    void laeuft(bool ja);
    bool mandantenSatz() const;
    ziparchiv::ZipEreignisse ereignisse();

    data::Mandant& m_;
    bool sichern_ = true;
    QString kommentar_, stamm_, pfad_;
    QList<MaskenTeil> teile_;
    QString satzBezeichnung_;
    bool abbruch_ = false;
    bool laeuft_ = false;
    bool aktiviert_ = false;
    QList<SicherungsDatei> dateien_;

    QLabel* pfadAnzeige_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QListWidget* liste_[2] = {};
    QRadioButton* satz_[3] = {};
    QRadioButton* art_[2] = {};
    QRadioButton* auswahl_[4] = {};
    QLineEdit* nr_[2] = {};
    QCheckBox* disk_ = nullptr;
    QCheckBox* kopie_ = nullptr;
    QPushButton* knopf_[5] = {};
    QLabel* bytes_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* info_ = nullptr;
    QProgressBar* balken_ = nullptr;
    QWidget* statusAnzeige_ = nullptr;
};

void ZipSicherungRegistrieren();

} // namespace mandanten::fenster

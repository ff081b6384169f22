#pragma once
// "FiBu-Konten für Buchungs-Schnittstelle": the booking texts, accounts and cost centres of the
// client row that the booking list is built from, with the default charts SKR 03 and SKR 04; and the
// dialog "Datenbanken für ZQ-Programme einstellen" that chooses the databases of the bookkeeping and
// banking programs.
#include "plattform/steuerelemente/Fensterbasis.h"

#include <QMap>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;
class QFileSystemModel;

namespace data {
class Mandant;
}

namespace abschluss::fenster {

class ZQDatenBank : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    ZQDatenBank(data::Mandant& m, bool sepa, QWidget* eltern = nullptr);

    // One panel: 0 bookkeeping, 1 banking.
    void ordnerWaehlen(int panel, const QString& ordner);
    QListWidget* dateiListe(int panel) const { return dateien_[panel]; }
    QTreeView* ordnerBaum(int panel) const { return baum_[panel]; }
    QLabel* einstellung(int panel) const { return einstellung_[panel]; }
    QPushButton* okKnopf() const { return ok_; }
    QPushButton* abbruchKnopf() const { return abbruch_; }
    void uebernehmen();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void dateiGewaehlt(int panel);
    data::Mandant& m_;
    bool sepa_;
    QString bankFeld_;
    QString pfad_[2];
    QString ordner_[2];
    QString muster_[2];
    QFileSystemModel* modell_[2];
    QTreeView* baum_[2];
    QListWidget* dateien_[2];
    QLabel* einstellung_[2];
    QPushButton* ok_;
    QPushButton* abbruch_;
    bool gezeigt_ = false;
};

class FiBuKonten : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit FiBuKonten(data::Mandant& m, QWidget* eltern = nullptr);

    // The popup choice of "Vorgabewerte einsetzen"; tests replace it. 1 SKR 03, 2 SKR 04, else nothing.
    using ChartWahl = std::function<int(QWidget* knopf)>;
    static void setzeChartWahl(ChartWahl f);
    // How the database dialog is shown; tests replace it.
    using DatenbankZeigen = std::function<void(ZQDatenBank&)>;
    static void setzeDatenbankZeigen(DatenbankZeigen f);
    static void zeigeDatenbank(ZQDatenBank& d);

    void vorgabenEinsetzen();
    void datenbankEinstellen();
    QLineEdit* feld(const QString& name) const { return felder_.value(name); }
    QLineEdit* datenbankFeld() const { return datenbank_; }
    QPushButton* vorgabeKnopf() const { return vorgabe_; }
    QPushButton* datenbankKnopf() const { return datenbankKnopf_; }
    QPushButton* schliessenKnopf() const { return schliessen_; }

protected:
    void done(int r) override;

private:
    data::Mandant& m_;
    QMap<QString, QLineEdit*> felder_;
    QMap<QString, QString> geladen_;
    QLineEdit* datenbank_;
    QString datenbankGeladen_;
    QPushButton* vorgabe_;
    QPushButton* datenbankKnopf_;
    QPushButton* schliessen_;
};

void FiBuKontenRegistrieren();

} // namespace abschluss::fenster

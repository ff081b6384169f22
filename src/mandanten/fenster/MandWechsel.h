#pragma once
// The client dialogs shown while no client is open: "MandWechsel" creates, deletes or switches a
// client (actionart 0, 1, 5), "MandKopie" copies a client into a new number or chosen tables into
// another client. Their result is the client number of the data::Mandant they get.
#include "mandanten/Mandantenbestand.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QRadioButton;
class QCheckBox;

namespace data {
class Mandant;
}

namespace mandanten::fenster {

class MandWechsel : public QDialog {
    Q_OBJECT
public:
    MandWechsel(data::Mandant& m, int actionart, QWidget* eltern = nullptr);

    QTableWidget* gitter() const { return gitter_; }
    QLineEdit* nummer() const { return nummer_; }
    QPushButton* aktion() const { return aktion_; }
    QPushButton* abbruch() const { return abbruch_; }
    // The first activation (mode texts, the message of an empty folder, the open client's row).
    void aktivieren();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ausfuehren();
    void zeileSuchen();
    bool existiert(int nr) const;
    // The four columns as shares of the grid's width: 0.1, 0.45, 0.2 and 0.15.
    void spaltenBreiten();

    data::Mandant& m_;
    int art_;
    QList<MandantZeile> liste_;
    QTableWidget* gitter_ = nullptr;
    QLineEdit* nummer_ = nullptr;
    QPushButton* aktion_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    int offeneZeile_ = 0;
    bool aktiviert_ = false;
};

class MandKopie : public QDialog {
    Q_OBJECT
public:
    explicit MandKopie(data::Mandant& m, QWidget* eltern = nullptr);

    QTableWidget* quelle() const { return gitter_[0]; }
    QTableWidget* ziel() const { return gitter_[1]; }
    QRadioButton* option(int i) const { return option_[i]; }
    QCheckBox* box(int i) const { return box_[i]; }
    QLineEdit* nummer() const { return nummer_; }
    QPushButton* kopieren() const { return kopieren_; }

private:
    void optionGewaehlt(int i);
    void ausfuehren();

    data::Mandant& m_;
    QTableWidget* gitter_[2] = {};
    QRadioButton* option_[4] = {};
    QCheckBox* box_[6] = {};
    QLineEdit* nummer_ = nullptr;
    QPushButton* kopieren_ = nullptr;
};

void MandWechselRegistrieren();

} // namespace mandanten::fenster

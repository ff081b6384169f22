#pragma once
// The choice field of a bank (or, in the client window, of the levy fund): a drop-down over a
// read-only list of the table in Nr order that shows the display field and stores the key. Typing a
// letter A..Z completes the text with the first row (by Nr) whose display field begins with what was
// typed and selects the proposed rest; the letters found so far stay unselected. Up and Down open the
// list, F5 opens the search list over the table, and a blank text stores no value.
#include "plattform/steuerelemente/Datensteuerung.h"
#include "stammdaten/StammBefehle.h"

#include <QComboBox>
#include <functional>

namespace frame {
class Suchliste;
}

namespace stammdaten::fenster {

struct AuswahlArt {
    QString tabelle;             // "Banken"
    QString anzeigeFeld;         // "Bezeichnung"
    QString sql;                 // the list: "SELECT * FROM Banken ORDER BY Nr"
    int listenNr = 4;            // the search list's list definition
    QString hilfetext;           // help line on focus
    QString tooltip;
};
// The bank field of the employee, fund and client windows.
AuswahlArt BankAuswahlArt();

class BankAuswahl : public QComboBox, public steuerelemente::BindbaresFeld {
    Q_OBJECT
public:
    BankAuswahl(dao::Database db, AuswahlArt art, QWidget* eltern = nullptr);

    const AuswahlArt& art() const { return art_; }
    // Re-reads the list (new banks appear) and keeps the value.
    void neuLesen();
    dao::Recordset& liste() { return liste_; }

    // The key chosen; Null for none (blank text).
    QVariant wert() const;
    void setzeWert(const QVariant& nr);
    // BuchstabenZaehler: letters that found a row since the field got the focus.
    int buchstabenZaehler() const { return zaehler_; }

    dao::Wert feldWert() const override { return wert(); }
    void setzeFeldWert(const dao::Wert& w) override { setzeWert(w); }

    // F5: the search list over the table; true when a row was chosen (the test or the frame may
    // supply the dialog, else the program's search list is shown).
    std::function<bool(frame::Suchliste&)> suchlisteOeffnen;
    // The help line (the window's); nothing when unset.
    std::function<void(const QString&)> hilfe;
    void suchliste();

    void hidePopup() override;

signals:
    void CloseUp();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void buchstabensuche();
    int zeileVon(const QVariant& nr) const;

    dao::Database db_;
    AuswahlArt art_;
    dao::Recordset liste_;
    QList<QVariant> schluessel_;   // per item of the list
    QVariant wert_;                // the key of the row chosen last
    int zaehler_ = 0;
};

} // namespace stammdaten::fenster

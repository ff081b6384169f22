#pragma once
// The main window "ZQ-Lohn 27": an MDI frame with the menu bar, the toolbar of 20 keyed buttons,
// the status bar with the help line and four more panels, the shared popup menu and the print job
// of the run. It carries out what the command layer asks of the frame.
#include "frame/Befehle.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"

#include <QMainWindow>
#include <QPointer>
#include <QMap>
#include <array>
#include <map>
#include <memory>

class QKeyEvent;
class QLabel;
class QMdiArea;
class QMenu;

namespace data {
class Mandant;
}
namespace steuerelemente {
class SchluesselLeiste;
}
namespace bericht {
class Job;
namespace fenster {
class BerichtOberflaeche;
}
}

namespace frame {

inline const QString LeistenAbschnitt = QStringLiteral("ZQLOHN30Toolbar1");
inline const QString LeistenWert = QStringLiteral("Benutzer");

class HauptFenster : public QMainWindow, public Rahmen {
    Q_OBJECT
public:
    explicit HauptFenster(data::Mandant& m, QWidget* eltern = nullptr);
    ~HauptFenster() override;

    // ---- Rahmen ----
    void hilfe(const QString& text) override;
    QString hilfe() const override;
    void statusPanel(int panel, const QString& text, const QString& tooltip) override;
    void sanduhr(bool an) override;
    bool alleFensterSchliessen() override;
    bool fensterAktivieren(const QString& name, const QString& captionTeil) override;
    void fensterOeffnen(const FensterAufruf& aufruf) override;
    void fensterAnordnen(int art) override;
    void alleFensterEntladen() override;
    void hilfeDateiOeffnen(int befehl) override;
    void schriftartEinstellen() override;
    void beenden() override;
    void optionenZeigen() override;
    int monatWaehlen(int monatsnr) override;
    void infoZeigen() override;
    void aktivieren() override;
    void mandantGeaendert() override;

    // ---- shared services ----
    void PopupMenueFuellen(const QStringList& texte);
    QMenu* popupMenue() const { return popup_; }
    // The item chosen since the menu was filled (1-based), 0 when none; reading resets it and
    // removes the items from 1 on.
    int PopupSelected();
    // Shows the popup at the mouse position (blocks until chosen or dismissed).
    void popupZeigen(const QPoint& global);

    // Applies the stored state and rectangle (twips) read at start-up.
    void platzAnwenden(const HauptfensterPlatz& platz);
    // The toolbar and status bar visibility, the stored toolbar layout and the "Schrift" button.
    void leistenAnwenden();
    void leisteAnpassen();
    // After the options dialog: bars, layout, "Schrift" button and print-job option 135.
    void optionenAnwenden();
    bool leisteSichtbar() const;
    bool statusSichtbar() const;

    // Start-up ended the program at once: nothing may be saved when the window goes.
    void ohneEndbehandlung() { ohneEndbehandlung_ = true; }

    // ---- for the command layer, start-up and tests ----
    Befehle& befehle() { return befehle_; }
    steuerelemente::SchluesselLeiste* leiste() const { return leiste_; }
    QLabel* panel(int n) const { return panels_[static_cast<std::size_t>(n - 1)]; }
    QAction* menueAktion(Menue menue, int index) const;
    QMenu* menue(Menue menue) const;
    QMdiArea* arbeitsflaeche() const { return mdi_; }
    // The report generator's job of the run: open while the window lives, with its options.
    bool druckJobOffen() const;
    long druckJobOption(int nummer) const;
    bericht::Job* druckJob() const { return druckJob_.get(); }

signals:
    // A window of a command was created: work windows after they are shown, dialogs just before
    // they run modally.
    void fensterGeoeffnet(QWidget* fenster);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void menuesAufbauen();
    void leisteAufbauen();
    void statusAufbauen();
    void fensterListeFuellen();
    void leisteSpeichern();
    int twipsPx(double twips) const;
    double pxTwips(int px) const;
    // Alt plus a letter inside a work window: the window's own control of that mnemonic, or nullptr.
    QWidget* kuerzelZiel(QObject* empfaenger, const QKeyEvent& taste) const;

    data::Mandant& m_;
    Befehle befehle_;
    QMdiArea* mdi_;
    steuerelemente::SchluesselLeiste* leiste_ = nullptr;
    std::array<QLabel*, 5> panels_{};
    QMap<int, QAction*> aktionen_;   // key: menu * 100 + index
    QMap<int, QMenu*> menues_;
    QMenu* fensterMenue_ = nullptr;
    QList<QAction*> fensterListe_;
    QMenu* popup_;
    QList<QAction*> popupEintraege_;
    int popupGewaehlt_ = 0;
    std::unique_ptr<bericht::fenster::BerichtOberflaeche> druckOberflaeche_;
    std::unique_ptr<bericht::Job> druckJob_;
    bool ohneEndbehandlung_ = false;
    bool beendet_ = false;
    // The control that the pending Alt+letter goes to (found at its shortcut check, used at its press).
    QPointer<QWidget> kuerzelZiel_;
    int kuerzelTaste_ = 0;
};

} // namespace frame

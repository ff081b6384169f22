#pragma once
// The dialog service of the running program: Qt message boxes and common dialogs with German texts.
#include "plattform/dialoge/Dialoge.h"

class QFileDialog;
class QWidget;

namespace dialoge {

class QtDialoge final : public DialogDienst {
public:
    // Dialogs are modal and centred over the main window when one is set.
    void setzeHauptfenster(QWidget* w) { hauptfenster_ = w; }

    Antwort meldung(const QString& text, int stil, const QString& titel) override;
    std::optional<QString> eingabe(const QString& text, const QString& titel, const QString& vorgabe, bool verdeckt) override;
    QString datei(const DateiDialog& d) override;
    QString ordner(const QString& text, const QString& startOrdner) override;
    std::optional<Schrift> schrift(const Schrift& start) override;

    // Qt's own file dialog (not the desktop's) with sizes and dates in the program's locale; the
    // file and folder dialogs are made with it.
    static void deutscheAnsicht(QFileDialog& dlg);

private:
    QWidget* hauptfenster_ = nullptr;
};

} // namespace dialoge

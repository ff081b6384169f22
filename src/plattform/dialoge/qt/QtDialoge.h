#pragma once
// The dialog service of the running program: Qt message boxes and common dialogs with German texts.
#include "plattform/dialoge/Dialoge.h"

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

private:
    QWidget* hauptfenster_ = nullptr;
};

} // namespace dialoge

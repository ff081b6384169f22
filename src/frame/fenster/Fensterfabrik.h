#pragma once
// The windows that commands open, by class name. A subsystem registers the factory of its window;
// until it does, a placeholder window with the window's name, caption and input values stands in,
// so that every command of the main window can already be chosen.
#include "frame/Rahmen.h"

#include <QDialog>
#include <functional>

namespace frame {

// Creates the window for a call. A modal window must be a QDialog; any other becomes a work window
// (an MDI child) of the main window.
using FensterErzeuger = std::function<QWidget*(const FensterAufruf& aufruf, QWidget* eltern)>;
void registriereFenster(const QString& name, FensterErzeuger erzeuger);
// The registered factory's window, else a placeholder.
QWidget* fensterErzeugen(const FensterAufruf& aufruf, QWidget* eltern);

// A command that reuses an open window hands it the call's inputs as setting the property of the
// open form did (a pay run for another employee); a window that takes inputs while open registers how.
using EingabenUebergabe = std::function<void(QWidget* fenster, const FensterAufruf& aufruf)>;
void registriereEingabenUebergabe(const QString& name, EingabenUebergabe uebergabe);
void eingabenUebergeben(QWidget* fenster, const FensterAufruf& aufruf);

// The caption a window of this call carries.
QString FensterTitel(const FensterAufruf& aufruf);

// The stand-in: objectName is the class name, the caption the window's, and every input value is a
// property of the same name (also listed in the window).
class PlatzhalterFenster : public QDialog {
    Q_OBJECT
public:
    PlatzhalterFenster(const FensterAufruf& aufruf, QWidget* eltern);
    const QVariantMap& eingaben() const { return eingaben_; }

private:
    QVariantMap eingaben_;
};

} // namespace frame

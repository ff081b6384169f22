#pragma once
// Helpers every window calls from its own handlers, so that all windows behave alike: their stored
// place, the program font, the field help in the help line, the answer to an out-of-range number and
// Enter acting as Tab.
//
// Kinds of controls: a single-line text box is a QLineEdit; a whole-number field a QSpinBox (or a
// widget with the properties "Min"/"Max"/"Value"), a real-number field a QDoubleSpinBox (or one with
// "MinReal"/"MaxReal"/"Value"); a grid a QAbstractItemView; a field label a QLabel. A control's
// description is its property "Tag", its bound field the property "DataField".
#include <QString>

class QWidget;

namespace frame {

// The main window over which windows are centred (set by the main window).
void setzeHauptfensterWidget(QWidget* w);
QWidget* hauptfensterWidget();

// Restores (laden) or stores the window's state and place in the section named by its objectName
// (its caption with nachCaption). With prozent > 0 the window is sized relative to the main window
// and centred, whatever is stored.
void FormPosition(QWidget* form, bool laden, bool nachCaption = false, int prozent = 0, bool schmal = false, bool flach = false);
// Gives the window's controls the program font while VariableSchriften is on; a work window opens in
// the normal state unless work windows are to be maximised.
void SchriftAnwenden(QWidget* form);
// "Eingabefeld " + Tag, DataField or beschreibung in the help line; selects the text of a text box.
// A check box shows its caption + " ein/aus", a combo its tag, label or tool tip + " eingeben oder
// auswählen per F4".
void FeldFokus(QWidget* feld, const QString& beschreibung = QString());
// The text in the main window's help line; nothing without a main window.
void Hilfezeile(const QString& text);
// The hourglass while a step runs, also when it leaves early.
struct Sanduhr {
    Sanduhr();
    ~Sanduhr();
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};
// The help line of a control that is not a bound field: shown while it has the focus. It is kept
// as the control's status tip, which Qt itself would show only on mouse-over, never on the focus.
void HilfezeileSetzen(QWidget* feld, const QString& text);
// Every control of a window that carries a status tip shows it on the help line when it gets the
// focus.
void StatusTippsAlsHilfezeile(QWidget* fenster);
// Explains an out-of-range entry, puts the lower bound in and gives the focus back.
void BereichsFehler(QWidget* feld);
// Moves the focus to the next control once the present key handler has returned; returns 0, which
// the caller stores as the pressed key so that the Enter is dropped.
int NaechstesFeld();

// Installs these helpers as the services of the window base (steuerelemente::Fensterbasis): the
// help line, F1, the stored place, the program font and the range message. The main window does it
// when it registers; tests that drive a window without one call it themselves.
void FensterdiensteEinrichten();
// F1: opens the help file at the window's topic when a help file exists (the context number picks
// the topic in the help viewer). Without one the first F1 of the run says so in a message, every
// later one on the help line.
void HilfeKontextZeigen(int kontext);
// Opens the help file, or says as above that none is installed.
void HilfedateiOeffnen();
inline const QString KeineHilfedateiText = QStringLiteral("Es ist keine Hilfedatei installiert.");

// The message of BereichsFehler (for tests and callers that check ranges themselves).
QString BereichsFehlerText(const QString& tag, const QString& dataField, const QString& eingabe, const QString& art,
                           const QString& minimum, const QString& maximum);

} // namespace frame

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
void FeldFokus(QWidget* feld, const QString& beschreibung = QString());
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
// the topic in the help viewer; without a help file nothing opens).
void HilfeKontextZeigen(int kontext);

// The message of BereichsFehler (for tests and callers that check ranges themselves).
QString BereichsFehlerText(const QString& tag, const QString& dataField, const QString& eingabe, const QString& art,
                           const QString& minimum, const QString& maximum);

} // namespace frame

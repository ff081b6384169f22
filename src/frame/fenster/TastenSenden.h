#pragma once
// Types keys into the program's own focused widget: the key strokes of the key language (see
// frame/Tastensprache.h) become key events that are posted, in order, and handed to the widget that
// has the focus when each is delivered. So a dialog that types its result and closes in the same
// handler reaches the field that gets the focus back. Nothing goes to another program.
#include "frame/Tastensprache.h"

namespace frame {

void SendeTasten(const QString& text);
void TextSenden(const QString& text, int umschaltung = 0);
// Posts the strokes (both functions end here).
void TastenPosten(const std::vector<Tastendruck>& folge);

} // namespace frame

#pragma once
// The field copy "Feldinhalt kopieren" (F6 in a bound field): the values the focused field already
// has in its table; Enter or a double-click types the chosen one into the field, Esc closes.
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/Fensterbasis.h"

namespace steuerelemente {
class Gitter;
}

namespace frame {

class F6Kopie : public steuerelemente::Fensterbasis {
    Q_OBJECT
public:
    explicit F6Kopie(QWidget* eltern = nullptr);

    // Shows the list of the value query over db; false (and nothing shown) when it cannot be opened.
    bool werteZeigen(dao::Database& db, const QString& sql);
    steuerelemente::Gitter* gitter() const { return gitter_; }
    // Types the current row's text into the focused field after the dialog has closed.
    void uebernehmen();

protected:
    bool tasteVorschau(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    steuerelemente::Gitter* gitter_;
};

// F6 in a bound field: the values of the control's data field in the table of rs, to copy one into
// the control. Nothing happens for a control without data field, a Boolean or long binary field,
// or a list that cannot be opened. The caller gives the focus back to the control afterwards.
void FeldWerteListe(QWidget* steuerelement, const dao::Recordset& rs, dao::Database& db);

} // namespace frame

#include "frame/FontViewDlg.h"

#include "plattform/basis/Fehler.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dialoge/Dialoge.h"

namespace frame {

long FontViewDLG::SchriftHoehe(long punkte, double dpi)
{
    return -static_cast<long>(basis::RundeHalbGerade(static_cast<double>(punkte) * dpi / 72.0));
}

bool FontViewDLG::Show()
{
    bold_ = italic_ = underline_ = false;
    dialoge::Schrift start;
    start.name = FontName;   // an empty face leaves the dialog's own choice
    start.groesse = FontSize > 0 ? static_cast<double>(FontSize) : 0.0;
    const std::optional<dialoge::Schrift> s = dialoge::dienst().schrift(start);
    if (!s) {
        if (CancelError)
            throw basis::Fehler(basis::fehlernr::Abbruch, QStringLiteral("Abbruch durch den Benutzer"));
        return false;
    }
    bold_ = s->fett;
    italic_ = s->kursiv;
    underline_ = s->unterstrichen;
    strikeOut_ = s->durchgestrichen;
    color_ = 0;
    FontName = s->name;
    // The dialog reports tenths of a point; the whole size rounds halves to even.
    FontSize = static_cast<long>(basis::RundeHalbGerade(basis::RundeHalbGerade(s->groesse * 10.0) / 10.0));
    return !FontName.isEmpty();
}

} // namespace frame

#pragma once
// Helpers of the ELSTER requests and answers that the certificate, ELStAM and wage tax return
// windows share: the Id list of a retrieval answer, the data block header of a retrieval request,
// the public key of the user's certificate and the errors of a server answer.
#include "plattform/eric/Eric.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace elster {

// The next place of `muster` (case ignored) from `ab` on, remembered for the readers of answers: a
// search starts again only when the place found last lies before `ab`, and a pattern missing once is
// never searched again. Called with growing `ab`, every character of the text is looked at once per
// pattern, so a reader stays linear on answers whose tags are never closed.
class NaechsteStelle {
public:
    NaechsteStelle(QStringView text, QStringView muster) : text_(text), muster_(muster) {}
    qsizetype ab(qsizetype von)
    {
        if (stelle_ == -1 || stelle_ >= von)
            return stelle_;
        stelle_ = text_.indexOf(muster_, von, Qt::CaseInsensitive);
        return stelle_;
    }

private:
    QStringView text_;
    QStringView muster_;
    qsizetype stelle_ = -2;   // not searched yet
};

// The Ids of the "Id" elements inside the answer's "Anfrage" element; index 0 stays empty, so a list
// without Ids has size 1 (upper bound 0). The answer comes from outside: it is read in one pass (each
// character looked at a bounded number of times), at most AbholIdsHoechstens Ids are taken (each
// one a retrieval of its own) and an Id is cut at AbholIdLaengeHoechstens characters.
inline constexpr qsizetype AbholIdsHoechstens = 1000;
inline constexpr qsizetype AbholIdLaengeHoechstens = 256;
QStringList AbholIdsErmitteln(const QString& Antwort);

// The NutzdatenHeader of a retrieval request (DatenLieferant already escaped).
QString AbholungNutzdatenHeader(const QString& DatenLieferant, const QString& NutzdatenTicket);

// Fills Krypto (version 2, handle, PIN) and fetches the public key into OeffentlicherSchluessel.
// A failure shows "Fehler bei der Umsetzung der Authentifizierung!" with number and text, and an
// empty key the four-line warning (title: Fenstertitel); FehlerText (when given) then becomes
// "Fehler bei der Authentifizierung". Returns whether a key was obtained.
bool OeffentlichenSchluesselHolen(eric::KryptoParameter& Krypto, std::int32_t ZertifikatHandle, const QString& ZertifikatPIN,
                                  QString& OeffentlicherSchluessel, const QString& Fenstertitel = QString(),
                                  QString* FehlerText = nullptr);

// The errors of a server answer: Code becomes the transfer header's code (0: no error, the message
// stays) and Meldung its text, with the data block headers' texts on a further line.
void FehlermeldungenAusAntwort(std::int32_t& Code, const QString& Antwort, QString& Meldung);

} // namespace elster

/*
 * Builds the enquiry letter for a sending whose protocol does not arrive and hands it to the user.
 * LStBNachforschung asks first, reads ticket and date through NachforschungsAngaben and the
 * client's address lines from Mandanten, composes the text with NachforschungsBrief, puts it on
 * the clipboard and opens the contact form through the page opener. The opener is one
 * function-local static shared by LStBNachforschung and setzeSeitenOeffner, so a replacement holds
 * for every later call until it is swapped back.
 */
#include "elster/LStBBrief.h"

#include "data/Mandant.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace elster {

namespace {

// Created on first use with the desktop opener; returning a reference lets setzeSeitenOeffner
// replace it in place.
SeitenOeffner& oeffner()
{
    static SeitenOeffner o = [](const QString& adresse) { return QDesktopServices::openUrl(QUrl(adresse)); };
    return o;
}

} // namespace

QString NachforschungsBrief(const QString& Ticket, const QString& Versanddatum, const QString& Adresse1, const QString& Adresse2,
                            const QString& Adresse3)
{
    const QString crlf = u"\r\n"_s;
    return u"Sehr geehrte Damen und Herren,"_s + crlf + crlf
        + u"für die nachfolgend aufgeführte Sendung ist es uns leider nicht möglich, ein Protokoll zu bekommen:"_s + crlf + crlf
        + u"Transferticket: "_s + Ticket + u"\r"_s + u"Versanddatum: "_s + Versanddatum + crlf + crlf
        + u"Wir bitten um Prüfung und Nachricht darüber an uns."_s + crlf + crlf + u"Mit freundlichen Grüßen"_s + crlf + crlf
        + Adresse1 + crlf + Adresse2 + crlf + Adresse3 + crlf;
}

void NachforschungsAngaben(dao::Database& db, std::int32_t LfdNr, QString& Ticket, QString& Versanddatum)
{
    // Cleared first, so every early return below leaves both texts empty and the letter then names
    // no ticket.
    Ticket.clear();
    Versanddatum.clear();
    // Query errors are not caught here; LStBNachforschung catches basis::Fehler around this call.
    dao::Recordset rs = db.OpenRecordset(
        u"SELECT Status, TransferTicket, VersandDatum, StornoTransferTicket, StornoVersandDatum FROM LStBescheinigung WHERE LfdNr = ?"_s,
        dao::Parameter{LfdNr}, dao::dbOpenSnapshot, dao::dbReadOnly);
    if (rs.Eof())
        return;
    const int status = static_cast<int>(rs["Status"].alsLong());
    // Only an open sending (1) or an open cancellation (3) has a ticket to ask about; any other
    // status, like a missing row, yields empty texts.
    if (status != 1 && status != 3)
        return;
    const bool storno = status == 3;
    Ticket = rs[storno ? "StornoTransferTicket" : "TransferTicket"].alsText();
    const dao::Field& datum = rs[storno ? "StornoVersandDatum" : "VersandDatum"];
    // A null date stays empty instead of being formatted.
    if (!datum.istNull())
        Versanddatum = QLocale().toString(datum.alsDatumZeit(), QLocale::ShortFormat);
}

SeitenOeffner setzeSeitenOeffner(SeitenOeffner o)
{
    // Returns the opener in force before, so a caller can restore it.
    SeitenOeffner vorher = oeffner();
    oeffner() = std::move(o);
    return vorher;
}

LStBBefehlsende LStBNachforschung(LStBKontext& k, std::int32_t LfdNr)
{
    LStBBefehlsende ende;
    const QString cr = u"\r"_s;
    const QString frage = u"Soll die markierte Bescheinigung jetzt per "_s + cr + u"Nachforschungs-Formular bei ELSTER angefragt werden?"_s
        + cr + cr + u"Die Sendungsangaben werden dazu in die Zwischenablage"_s + cr
        + u"kopiert und das Nachforschungsformular auf Ihrem System gestartet."_s + cr
        + u"Aus der Zwischenablage kopieren Sie die Sendungsangaben"_s + cr
        + u"mit Shift-Einfg bzw. Strg-V in den entsprechenden Text hinein."_s + cr + cr
        + u"Da im Formular einzelne, strukturierte Daten abgefragt werden,"_s + cr
        + u"müssen Sie diese Angaben noch manuell in das Formular eintragen."_s + cr + cr
        + u"Eine Nachforschung sollte dann erfolgen, wenn nach 5 Tagen"_s + cr
        + u"noch kein abschließender Status ermittelt werden konnte."_s;
    // Any answer but Yes ends the command without a closing step.
    if (dialoge::MsgBox(frage, dialoge::vbJaNein | dialoge::vbFrage) != dialoge::vbJa) {
        ende.Abschlussschritt = false;
        return ende;
    }
    QString ticket, datum, a1, a2, a3;
    // Without a client database the letter is still built, with empty ticket, date and address,
    // and still copied and opened.
    if (k.Mandant && k.Mandant->MandantDB()) {
        dao::Database& db = *k.Mandant->MandantDB();
        try {
            NachforschungsAngaben(db, LfdNr, ticket, datum);
            // Only the first row of Mandanten supplies the three address lines; an empty table
            // leaves them empty.
            dao::Recordset rs = db.OpenRecordset(u"SELECT [Adresse 1], [Adresse 2], [Adresse 3] FROM Mandanten"_s, dao::Parameter{},
                                                 dao::dbOpenSnapshot, dao::dbReadOnly);
            if (!rs.Eof()) {
                a1 = rs["Adresse 1"].alsText();
                a2 = rs["Adresse 2"].alsText();
                a3 = rs["Adresse 3"].alsText();
            }
        } catch (const basis::Fehler& f) {
            // Without the sending's data the letter would name no ticket: nothing is copied or opened.
            dialoge::MsgBox(LStBDatenbankFehlerText(u"Die Angaben zur Nachforschung konnten nicht gelesen werden!"_s, f),
                            dialoge::vbNurOK);
            return ende;
        }
    }
    const QString brief = NachforschungsBrief(ticket, datum, a1, a2, a3);
    // The clipboard needs a GUI application; under a plain QCoreApplication the cast yields null
    // and nothing is copied, while the form is still opened.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QClipboard* ablage = QGuiApplication::clipboard();
        ablage->clear();
        ablage->setText(brief);
    }
    // An empty opener function is skipped instead of being called.
    if (oeffner())
        oeffner()(LStBNachforschungsAdresse);
    return ende;
}

} // namespace elster

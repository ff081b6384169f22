#include "frame/fenster/Anwendung.h"
#include "frame/Umgebung.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/dao/Zuruecksetzen.h"

using namespace Qt::StringLiterals;

namespace frame {

QString UnerwarteterFehlerText(long nummer, const QString& beschreibung)
{
    return u"Bei der Ausführung ist ein Fehler aufgetreten! Der Vorgang wurde abgebrochen.\r\rNr: "_s + QString::number(nummer)
           + u"\rBeschreibung: "_s + beschreibung;
}

namespace detail {

namespace {
// The client's work runs in the standard workspace of the thread that dispatches the events.
dao::Workspace& standard()
{
    thread_local dao::Workspace ws = dao::Workspace::Standard();
    return ws;
}
} // namespace

int ZustellTiefe() { return standard().TransaktionsTiefe(); }

void ZustellFehlerMelden(int tiefe)
{
    long nummer = dao::fehler::Allgemein;
    QString beschreibung;
    try {
        throw;
    } catch (const basis::Fehler& f) {
        nummer = f.nummer();
        beschreibung = f.beschreibung();
    } catch (const std::exception& e) {
        beschreibung = QString::fromUtf8(e.what());
    }
    // What the handler began and could not finish is undone before the message waits, so that
    // nothing stays locked and no later commit takes half of it along.
    dao::Workspace& ws = standard();
    dao::ZuruecksetzenAuf(ws, tiefe);
    try {
        dialoge::MsgBox(UnerwarteterFehlerText(nummer, beschreibung), dialoge::vbNurOK | dialoge::vbKritisch,
                        rahmenUmgebung().AnwendungsTitel());
    } catch (const std::exception&) {
        // without a dialog service there is nobody to tell; the program still goes on
    }
}

} // namespace detail

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv) {}

bool Anwendung::notify(QObject* empfaenger, QEvent* ereignis)
{
    return AbgesichertZustellen([&] { return QApplication::notify(empfaenger, ereignis); });
}

} // namespace frame

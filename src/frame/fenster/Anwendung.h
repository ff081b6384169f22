#pragma once
// The program's application object and the last guard of its event dispatch.
//
// Every command of a window catches the failures it expects where its slot runs and reports them in
// its own words. A failure that still leaves an event handler (a database that is locked or fails
// where nobody expected it) must not end the program with the client open: the dispatch reports it
// with its number and description, undoes the transaction levels the handler left open and goes on
// with the next event.
#include <QApplication>
#include <QString>
#include <exception>

namespace frame {

// "Bei der Ausführung ist ein Fehler aufgetreten! ..." with "Nr: " and "Beschreibung: ".
QString UnerwarteterFehlerText(long nummer, const QString& beschreibung);

namespace detail {
// The transaction depth of the standard workspace before a delivery.
int ZustellTiefe();
// Called inside the catch of a failed delivery: rolls back to tiefe and reports the failure.
void ZustellFehlerMelden(int tiefe);
} // namespace detail

// Runs one delivery of an event. A basis::Fehler or any other std::exception that leaves it is
// reported through the dialog service and swallowed (the result is then false); the transaction
// levels of the standard workspace opened during the delivery are rolled back, those that were
// open before it stay. A template, so that the dispatch of every event stays free of allocation.
template <class Zustellung>
bool AbgesichertZustellen(Zustellung&& zustellen)
{
    const int tiefe = detail::ZustellTiefe();
    try {
        return zustellen();
    } catch (const std::exception&) {
        detail::ZustellFehlerMelden(tiefe);
        return false;
    }
}

class Anwendung : public QApplication {
    Q_OBJECT
public:
    Anwendung(int& argc, char** argv);
    bool notify(QObject* empfaenger, QEvent* ereignis) override;
};

} // namespace frame

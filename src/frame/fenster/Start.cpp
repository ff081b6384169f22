#include "frame/fenster/Start.h"
#include "plattform/dialoge/qt/QtDialoge.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace frame {

int programmStarten(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQLOHN30"));
    dialoge::QtDialoge dialoge;
    dialoge::setzeDienst(&dialoge);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("ZQ-Lohn 27"));
    fenster.setCentralWidget(new QMdiArea(&fenster));
    dialoge.setzeHauptfenster(&fenster);
    fenster.show();
    const int rc = app.exec();
    dialoge::setzeDienst(nullptr);
    return rc;
}

} // namespace frame

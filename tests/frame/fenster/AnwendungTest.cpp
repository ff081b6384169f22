// The last guard of the event dispatch: a failure that escapes a window's handler is reported with
// its number and description, what the handler left open in the database is undone, and the
// program goes on with the next event.
#include "frame/fenster/Anwendung.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "testhilfe/TestUmgebung.h"

#include <QApplication>
#include <QEvent>
#include <functional>
#include <stdexcept>

namespace {

// A window's handler, standing in for any slot or event function of the program.
class Handler : public QObject {
public:
    std::function<void()> tun;
    int aufrufe = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++aufrufe;
        tun();
        return true;
    }
};

class Anwendung : public testhilfe::TestMitDialogen {
protected:
    // The event as the program's dispatch delivers it.
    bool zustellen(Handler& h)
    {
        QEvent e(QEvent::User);
        return frame::AbgesichertZustellen([&] { return qApp->QApplication::notify(&h, &e); });
    }
};

TEST_F(Anwendung, FehlerAusEinemHandlerWirdGemeldetUndDasProgrammLaeuftWeiter)
{
    dao::Workspace ws = dao::Workspace::Standard();
    dao::Database db = ws.CreateDatabase(ordner() + QStringLiteral("/Test.MDB"));
    db.Execute(QStringLiteral("CREATE TABLE Zahlen (Nr INTEGER)"));
    const auto zeilen = [&] { return db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Zahlen")).Fields(0).alsLong(); };

    struct Fall {
        const char* name;
        std::function<void()> tun;
        QString meldung;
    };
    const std::vector<Fall> faelle{
        // A locked database met halfway through a handler's transaction.
        {"Datenbank",
         [&] {
             ws.BeginTrans();
             db.Execute(QStringLiteral("INSERT INTO Zahlen (Nr) VALUES (1)"));
             throw basis::Fehler(3260, QStringLiteral("Die Datenbank ist gesperrt."));
         },
         QStringLiteral("Bei der Ausführung ist ein Fehler aufgetreten! Der Vorgang wurde abgebrochen.\r\r"
                        "Nr: 3260\rBeschreibung: Die Datenbank ist gesperrt.")},
        {"andere Ausnahme", [] { throw std::runtime_error("vector::_M_range_check"); },
         QStringLiteral("Bei der Ausführung ist ein Fehler aufgetreten! Der Vorgang wurde abgebrochen.\r\r"
                        "Nr: 3146\rBeschreibung: vector::_M_range_check")},
    };
    // The guard undoes only what the failing handler began: a level open before it stays.
    for (const int vorher : {0, 1}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + " bei Tiefe " + std::to_string(vorher));
            if (vorher)
                ws.BeginTrans();
            Handler h;
            h.tun = f.tun;
            dialoge_.antworte(dialoge::vbOK);
            EXPECT_FALSE(zustellen(h));
            EXPECT_EQ(h.aufrufe, 1);
            EXPECT_EQ(dialoge_.texte(), QStringList{f.meldung});
            EXPECT_EQ(ws.TransaktionsTiefe(), vorher);
            EXPECT_EQ(zeilen(), 0);
            dialoge_.leeren();

            // The next event is delivered as before.
            h.tun = [&] { db.Execute(QStringLiteral("INSERT INTO Zahlen (Nr) VALUES (2)")); };
            EXPECT_TRUE(zustellen(h));
            EXPECT_TRUE(dialoge_.gezeigt().empty());
            EXPECT_EQ(zeilen(), 1);
            if (vorher)
                ws.Rollback();
            db.Execute(QStringLiteral("DELETE FROM Zahlen"));
        }
    }
    db.Close();
}

} // namespace

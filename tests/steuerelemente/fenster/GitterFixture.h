#pragma once
// A scratch database with one table of every field type the grids show (wage lines with an amount,
// a quantity, a factor, a flag, a date, a memo and texts), a list of wage types for the drop-down,
// and notes that hang on a line without cascading, so that deleting such a line fails. The grid
// sits in a shown, active window, driven by keys as a clerk drives it.
#include "plattform/dao/Dao.h"
#include "plattform/steuerelemente/Gitter.h"
#include "testhilfe/TestUmgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <memory>

namespace gittertest {

inline void taste(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}

class GitterTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        db_ = ws_.CreateDatabase(QDir(ordner()).filePath(QStringLiteral("DUDE001.MDB")));
        db_.Execute(QStringLiteral("CREATE TABLE Lohnzeilen (Zeile INTEGER PRIMARY KEY, Lohnart INTEGER, [Text] TEXT(10), "
                                   "Menge SINGLE, Faktor DOUBLE, Betrag CURRENCY, SV BOOLEAN, Datum DATETIME, Bemerkung MEMO TEXT)"));
        db_.Execute(QStringLiteral("CREATE TABLE Lohnart (Nr INTEGER PRIMARY KEY, Bezeichnung TEXT(30))"));
        db_.Execute(QStringLiteral("CREATE TABLE Notiz (Nr INTEGER PRIMARY KEY, Zeile INTEGER)"));
        dao::Relation r = db_.CreateRelation(QStringLiteral("ZeileNotiz"), QStringLiteral("Lohnzeilen"), QStringLiteral("Notiz"));
        dao::Field f = r.CreateField(QStringLiteral("Zeile"));
        f.SetForeignName(QStringLiteral("Zeile"));
        r.Fields().Append(f);
        db_.Relations().Append(r);
        zeilenAnlegen();
        db_.Execute(QStringLiteral("INSERT INTO Lohnart VALUES (100, 'Gehalt'), (200, 'Prämie'), (300, 'Überstunden')"));
    }
    void TearDown() override
    {
        fenster_.reset();
        db_.Close();
        TestMitDialogen::TearDown();
    }

    void zeilenAnlegen()
    {
        db_.Execute(QStringLiteral("DELETE FROM Lohnzeilen"));
        zeile(1, 100, "Gehalt", 1, 2500, "2500", true);
        zeile(2, 200, "Prämie", 1, 300, "300", false);
        zeile(3, 300, "Überstd", 10, 15, "150", true);
    }
    void zeile(int nr, int lohnart, const char* text, double menge, double faktor, const char* betrag, bool sv)
    {
        db_.Execute(QStringLiteral("INSERT INTO Lohnzeilen (Zeile, Lohnart, [Text], Menge, Faktor, Betrag, SV) VALUES (?,?,?,?,?,?,?)"),
                    {nr, lohnart, QString::fromUtf8(text), menge, faktor,
                     QVariant::fromValue(basis::Currency::ausText(QString::fromLatin1(betrag))), sv},
                    dao::dbFailOnError);
    }

    // The grid over the wage lines in a shown window, the cursor on the first cell.
    steuerelemente::Gitter* gitter() { return gitter(spalten()); }
    steuerelemente::Gitter* gitter(std::vector<steuerelemente::GitterSpalte> spalten)
    {
        fenster_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(fenster_.get());
        g_ = new steuerelemente::Gitter(fenster_.get());
        layout->addWidget(g_);
        rs_ = db_.OpenRecordset(QStringLiteral("SELECT * FROM Lohnzeilen ORDER BY Zeile"));
        g_->modell()->setzeDatenbank(db_);
        g_->binden(rs_, std::move(spalten));
        fenster_->resize(900, 300);
        fenster_->show();
        fenster_->activateWindow();
        QApplication::setActiveWindow(fenster_.get());
        g_->setFocus();
        g_->gehe(0, 0);
        QApplication::processEvents();
        return g_;
    }

    static std::vector<steuerelemente::GitterSpalte> spalten()
    {
        using steuerelemente::GitterSpalte;
        using steuerelemente::SpaltenStil;
        std::vector<GitterSpalte> s(9);
        const char* namen[] = {"Zeile", "Lohnart", "Text", "Menge", "Faktor", "Betrag", "SV", "Datum", "Bemerkung"};
        for (int i = 0; i < 9; ++i)
            s[static_cast<size_t>(i)].name = s[static_cast<size_t>(i)].caption = s[static_cast<size_t>(i)].feld = QString::fromLatin1(namen[i]);
        s[0].gesperrt = true;
        s[5].format = QStringLiteral("Standard");
        s[5].ausrichtung = Qt::AlignRight;
        s[6].stil = SpaltenStil::Kontrollkaestchen;
        return s;
    }

    // Types into the open editor, or into the grid, which opens one.
    void tippen(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* ziel = g_->delegat()->offenerEditor() ? g_->delegat()->offenerEditor() : static_cast<QWidget*>(g_);
            if (auto* box = qobject_cast<QComboBox*>(ziel); box && box->lineEdit())
                ziel = box->lineEdit();
            taste(ziel, c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_A, QString(c));
        }
    }
    // A key where it lands: in the open editor, else in the grid.
    void druecke(int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QWidget* ziel = g_->delegat()->offenerEditor() ? g_->delegat()->offenerEditor() : static_cast<QWidget*>(g_);
        taste(ziel, key, key == Qt::Key_Return ? QStringLiteral("\r") : key == Qt::Key_Escape ? QStringLiteral("\x1b") : QString(), mod);
    }
    // Puts text into a cell as a user does: cell, text, Enter.
    void eingeben(int zeile, int spalte, const QString& text)
    {
        ASSERT_TRUE(g_->gehe(zeile, spalte));
        taste(g_, Qt::Key_F2);
        ASSERT_NE(g_->delegat()->offenerEditor(), nullptr);
        if (auto* e = qobject_cast<QLineEdit*>(g_->delegat()->offenerEditor()))
            e->clear();
        tippen(text);
        druecke(Qt::Key_Return);
    }

    QString gespeichert(int zeile, const char* feld)
    {
        dao::Recordset r = db_.OpenRecordset(QStringLiteral("SELECT [%1] FROM Lohnzeilen WHERE Zeile = ?").arg(QString::fromLatin1(feld)),
                                             {zeile}, dao::dbOpenDynaset, dao::dbReadOnly);
        if (r.Eof())
            return QStringLiteral("<keine Zeile>");
        const dao::Wert w = r[0].Value();
        if (w.isNull())
            return QStringLiteral("<Null>");
        return steuerelemente::RecordsetModel::anzeigeVon(w, r[0].Type(), QString());
    }
    long anzahl(const QString& tabelle = QStringLiteral("Lohnzeilen"))
    {
        dao::Recordset r = db_.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle, dao::dbOpenDynaset, dao::dbReadOnly);
        return r[0].alsLong();
    }
    bool gitterHatFokus() const
    {
        QWidget* f = QApplication::focusWidget();
        return f == g_ || (f && g_->isAncestorOf(f));
    }

    dao::Workspace ws_;
    dao::Database db_;
    dao::Recordset rs_;
    std::unique_ptr<QWidget> fenster_;
    steuerelemente::Gitter* g_ = nullptr;
};

} // namespace gittertest

// The shared dialogs of the master-data window base, reached by their keys: the search dialog (F3),
// the search list (F5), the calculator (Shift+F2), the field copy (F6) and the date picker (F4), each
// only where the keyboard rules allow it; and the search list's own context menu. The employee
// window stands in for every master-data window.
#include "stammdaten/StammFixture.h"

#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/Suche.h"
#include "frame/Suchliste.h"
#include "frame/fenster/ListenGitter.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/fenster/PersonalFenster.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>

namespace {

using stammdaten::fenster::PersonalFenster;

void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    w->setFocus();
    QKeyEvent druck(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod);
    QApplication::sendEvent(w, &los);
}

class StammdatenfensterTest : public stammtest::StammFixture {
protected:
    void SetUp() override
    {
        StammFixture::SetUp();
        frame::ListenZustand(m_, true);
        frame::programm().opt = frame::Optionen{};
        mitarbeiter(1, {{"Suchname", QStringLiteral("Albers")}, {"Eintrittsdatum", QDate(2020, 3, 1)}});
        mitarbeiter(2, {{"Suchname", QStringLiteral("Berger")}, {"Eintrittsdatum", QDate(2021, 4, 1)}});
        f_ = std::make_unique<PersonalFenster>(m_);
        f_->show();
        QCoreApplication::processEvents();
        // Every dialog records that it was asked for and what it was given.
        f_->suchDialogOeffnen = [this](frame::Datensuche&) {
            offen_ << QStringLiteral("Datensuche");
            frame::SuchErgebnis e;
            e.SuchArt = -2;
            return e;
        };
        f_->suchlisteOeffnen = [this](frame::Suchliste& s) {
            offen_ << QStringLiteral("Suchliste");
            s.suchfeld = QStringLiteral("Suchname");
            s.suchen(QStringLiteral("Berger"));
            s.auswaehlen();
            return true;
        };
        f_->rechnerOeffnen = [this](QWidget* feld, bool uebernahme) {
            offen_ << QStringLiteral("Rechner %1 %2").arg(feld ? feld->property("DataField").toString() : QString()).arg(uebernahme);
        };
        f_->feldKopieOeffnen = [this](QWidget* feld, dao::Recordset&) {
            offen_ << QStringLiteral("Feldkopie ") + feld->property("DataField").toString();
        };
        f_->datumOeffnen = [this](QDate& d, const QString& feld) {
            offen_ << QStringLiteral("Datum ") + feld + d.toString(QStringLiteral(" dd.MM.yyyy"));
            d = QDate(2024, 2, 29);
            return true;
        };
    }
    void TearDown() override
    {
        f_.reset();
        frame::setzeListenMenueZeigen({});
        StammFixture::TearDown();
    }
    QWidget* eingabe(const char* feld) { return f_->eingabe(QString::fromUtf8(feld)); }

    std::unique_ptr<PersonalFenster> f_;
    QStringList offen_;
};

TEST_F(StammdatenfensterTest, TastenOeffnenDieGemeinsamenDialoge)
{
    struct Fall {
        const char* name;
        bool bearbeiten;
        const char* fokus;   // a bound field, or nullptr for the search list
        int taste;
        Qt::KeyboardModifiers mod;
        const char* erwartet;   // nullptr: no dialog
    };
    const Fall faelle[] = {
        {"F3 ansehen", false, nullptr, Qt::Key_F3, Qt::NoModifier, "Datensuche"},
        {"F3 bearbeiten", true, "Suchname", Qt::Key_F3, Qt::NoModifier, nullptr},
        {"F5 ansehen", false, nullptr, Qt::Key_F5, Qt::NoModifier, "Suchliste"},
        {"F5 bearbeiten", true, "Suchname", Qt::Key_F5, Qt::NoModifier, nullptr},
        {"Umschalt+F2 Liste", false, nullptr, Qt::Key_F2, Qt::ShiftModifier, "Rechner  0"},
        {"Umschalt+F2 Feld", true, "Kindergeld", Qt::Key_F2, Qt::ShiftModifier, "Rechner Kindergeld 1"},
        {"Strg+Umschalt+F2", true, "Kindergeld", Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier, "Rechner Kindergeld 1"},
        {"F6 Feld", true, "Suchname", Qt::Key_F6, Qt::NoModifier, "Feldkopie Suchname"},
        {"F6 Liste", false, nullptr, Qt::Key_F6, Qt::NoModifier, nullptr},
        {"F4 Datum", true, "Eintrittsdatum", Qt::Key_F4, Qt::NoModifier, "Datum Eintrittsdatum 01.03.2020"},
        {"F4 Text", true, "Suchname", Qt::Key_F4, Qt::NoModifier, nullptr},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        offen_.clear();
        ASSERT_TRUE(f_->geheZuNr(1));
        if (fall.bearbeiten)
            f_->befehl(QStringLiteral("Ändern"));
        taste(fall.fokus ? eingabe(fall.fokus) : f_->suchliste(), fall.taste, fall.mod);
        EXPECT_EQ(offen_, fall.erwartet ? QStringList{QString::fromUtf8(fall.erwartet)} : QStringList{});
        EXPECT_EQ(f_->bearbeitung(), fall.bearbeiten);
        if (fall.bearbeiten)
            f_->befehl(QStringLiteral("Schließen"));
    }
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(StammdatenfensterTest, GewaehlteWerteKommenAn)
{
    // F5: the row chosen in the search list becomes the current record.
    ASSERT_TRUE(f_->geheZuNr(1));
    taste(f_->suchliste(), Qt::Key_F5);
    EXPECT_EQ(f_->aktuelleNr().toInt(), 2);

    // F4: the picked date stands in the input and is saved; a cancelled picker changes nothing.
    f_->befehl(QStringLiteral("Ändern"));
    taste(eingabe("Eintrittsdatum"), Qt::Key_F4);
    EXPECT_EQ(steuerelemente::steuerelementWert(eingabe("Eintrittsdatum")).toDate(), QDate(2024, 2, 29));
    f_->datumOeffnen = [](QDate& d, const QString&) {
        d = QDate(1999, 1, 1);
        return false;
    };
    taste(eingabe("Eintrittsdatum"), Qt::Key_F4);
    EXPECT_EQ(steuerelemente::steuerelementWert(eingabe("Eintrittsdatum")).toDate(), QDate(2024, 2, 29));
    f_->befehl(QStringLiteral("Neu"));
    EXPECT_FALSE(f_->bearbeitung());
    EXPECT_EQ(wert(QStringLiteral("SELECT Eintrittsdatum FROM Personal WHERE Nr = 2")).toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(StammdatenfensterTest, SuchlisteHatIhrEigenesKontextmenueUndZebra)
{
    EXPECT_TRUE(f_->suchliste()->alternatingRowColors());
    QStringList gezeigt;
    frame::setzeListenMenueZeigen([&gezeigt](QWidget*, const QStringList& texte, bool) {
        gezeigt = texte;
        return 2;   // "Erweiterte Buchstabensuche"
    });
    const bool vorher = frame::programm().opt.ErweiterteBuchstabensuche;
    emit f_->suchliste()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(gezeigt, frame::ListenMenueTexte);
    EXPECT_NE(frame::programm().opt.ErweiterteBuchstabensuche, vorher);

    // While editing the list is locked and shows no menu.
    gezeigt.clear();
    f_->befehl(QStringLiteral("Ändern"));
    emit f_->suchliste()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(gezeigt.isEmpty());
    f_->befehl(QStringLiteral("Schließen"));

    // Without the zebra option the next window's list is plain.
    frame::programm().opt.TabellenOhneZebramuster = true;
    PersonalFenster g(m_);
    EXPECT_FALSE(g.suchliste()->alternatingRowColors());
}

} // namespace

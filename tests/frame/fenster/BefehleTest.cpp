// Every menu item, toolbar key and status-bar panel of the main window: the wait text in the help
// line when the area password is asked, the close-all question, the area, and the window opened with
// its inputs (placeholders stand in for the windows of later subsystems).
#include "../TestMandanten.h"
#include "frame/Befehle.h"
#include "frame/fenster/HauptFenster.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>

namespace {

using frame::Menue;

// Help-line text expected when a command asks its area password after showing the wait text.
const QString W = QStringLiteral("Bitte warten! Programmteil wird geladen...");
// Help-line text expected at the password for commands that do not show the wait text first.
const QString B = QStringLiteral("Bereit");
// The question before commands that need every work window closed; "\r" separates lines, as in the
// program's other messages.
const QString FrageAlle = QStringLiteral("Für diese Aktion müssen alle offenen Fenster zuerst geschlossen werden!\rMöchten Sie fortfahren?");

// What fensterGeoeffnet reported: object name, caption, and the window's dynamic properties as its
// inputs.
struct Geoeffnet {
    QString name;
    QString titel;
    QVariantMap eingaben;
};

// One row of the expected behaviour of a command; the table and the toolbar and panel tests share
// these rows.
struct Zeile {
    Menue menue;
    int index;
    int bereich;          // -1: none asked
    bool alleSchliessen;
    // Only compared when an area is asked.
    QString hilfeBeimPasswort;
    QString fenster;      // empty: none opened
    QString titel;
    // Dynamic properties of the opened window, without the "platzhalter" marker and Qt's own "_q_"
    // properties.
    QVariantMap eingaben;
    // Dialogs of the command after its password, answered in this order.
    QList<QVariant> antworten = {};
};

class Befehlstabelle : public testmandanten::MitMandanten {
protected:
    // Client 0 is prepared, opened and shown in a main window; each password request records the
    // help line at that moment, which is how the rows check the wait text, and is then granted.
    void SetUp() override
    {
        testmandanten::MitMandanten::SetUp();
        testmandanten::MandantVorbereiten(programm_, daten_, 0);
        ASSERT_TRUE(oeffnen(0));
        h_ = std::make_unique<frame::HauptFenster>(m_);
        h_->show();
        umgebung_.antwort = [this](int) {
            hilfeBeimPasswort_ << h_->hilfe();
            return true;
        };
        // Each opened window is recorded; a dialog is rejected once the event loop runs, inside
        // its own exec or in pruefen's processEvents, so the command can finish.
        QObject::connect(h_.get(), &frame::HauptFenster::fensterGeoeffnet, h_.get(), [this](QWidget* w) {
            QVariantMap e;
            for (const QByteArray& n : w->dynamicPropertyNames())
                if (n != "platzhalter" && !n.startsWith("_q_"))
                    e[QString::fromUtf8(n)] = w->property(n.constData());
            geoeffnet_.push_back({w->objectName(), w->windowTitle(), e});
            if (auto* d = qobject_cast<QDialog*>(w))
                QTimer::singleShot(0, d, &QDialog::reject);
        });
    }
    // The main window goes before the base class closes the client it was built on.
    void TearDown() override
    {
        h_->ohneEndbehandlung();
        h_.reset();
        testmandanten::MitMandanten::TearDown();
    }

    // A plain MDI window standing for an open work window, so commands that need all windows
    // closed have something to ask about.
    void arbeitsfensterOeffnen()
    {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("Dummy"));
        w->setWindowTitle(QStringLiteral("Dummy"));
        h_->arbeitsflaeche()->addSubWindow(w)->show();
    }

    // Each row starts from one open window and empty records; answers are queued in the order the
    // dialogs come: "Ja" to the close question first, then the row's own answers.
    void pruefen(const Zeile& z, const std::function<void()>& ausloesen, const std::string& wo)
    {
        h_->alleFensterEntladen();
        arbeitsfensterOeffnen();
        h_->hilfe(QString());
        umgebung_.bereiche.clear();
        hilfeBeimPasswort_.clear();
        geoeffnet_.clear();
        dialoge_.leeren();
        QStringList erwartet;
        if (z.alleSchliessen) {
            dialoge_.antworte(dialoge::vbJa);
            erwartet << FrageAlle;
        }
        for (const QVariant& a : z.antworten) {
            // Int values are button answers, any other value a text typed into an input dialog; an
            // empty QString answers the input with nothing.
            if (a.typeId() == QMetaType::Int)
                dialoge_.antworte(static_cast<dialoge::Antwort>(a.toInt()));
            else
                dialoge_.antworteText(a.toString());
        }
        ausloesen();
        QCoreApplication::processEvents();

        // A row with an area expects exactly that one password request; a row without one expects
        // none.
        EXPECT_EQ(umgebung_.bereiche, z.bereich < 0 ? std::vector<int>{} : std::vector<int>{z.bereich}) << wo;
        if (z.bereich >= 0) {
            EXPECT_EQ(hilfeBeimPasswort_, QStringList{z.hilfeBeimPasswort}) << wo;
        }
        const QStringList texte = dialoge_.texte();
        // Only the leading messages are compared: the close question must come first, while the
        // command's later dialogs are covered by the count of unused answers.
        EXPECT_EQ(texte.mid(0, erwartet.size()), erwartet) << wo;
        if (!z.alleSchliessen) {
            EXPECT_FALSE(texte.contains(FrageAlle)) << wo;
        }
        // Zero left over means the command showed exactly as many answerable dialogs as the row
        // queued.
        EXPECT_EQ(dialoge_.offeneAntworten(), 0u) << wo;
        // A row without a window expects nothing opened; the streamed name shows what opened
        // instead.
        if (z.fenster.isEmpty()) {
            EXPECT_TRUE(geoeffnet_.empty()) << wo << " " << (geoeffnet_.empty() ? "" : geoeffnet_[0].name.toStdString());
        } else {
            ASSERT_EQ(geoeffnet_.size(), 1u) << wo;
            EXPECT_EQ(geoeffnet_[0].name, z.fenster) << wo;
            EXPECT_EQ(geoeffnet_[0].titel, z.titel) << wo;
            EXPECT_EQ(geoeffnet_[0].eingaben, z.eingaben) << wo;
        }
        // The client must stay open after every command, even those that close all windows.
        EXPECT_TRUE(m_.offen()) << wo;
    }

    std::vector<Zeile> tabelle() const
    {
        const QVariant schrift = QVariant::fromValue(frame::programm().ProgrammSchrift);
        const QString haupt = data::Mandant::DateiPfad(m_.DatenPfad, 0);
        const QString berichte = m_.DatenPfad + QStringLiteral("Reports/");
        const QString maske = m_.DatenPfad + QStringLiteral("*.MDB;") + berichte + QStringLiteral("*.LST;") + berichte +
                              QStringLiteral("*.CRD;") + berichte + QStringLiteral("*.LBL");
        // The "daten" input of a list window, e.g. liste(0, 7) gives {"daten": [0, 7]}.
        const auto liste = [](int zusatz, int art) { return QVariantMap{{QStringLiteral("daten"), QVariantList{zusatz, art}}}; };
        const QString listeTitel = QStringLiteral("Liste");
        using D = dialoge::Antwort;
        // Rows with area -1 ask no password; Fenster items and Info items 0 and 1 open nothing;
        // Reparatur rows answer their first dialog with No or Cancel, so nothing opens;
        // PersonalNummer 17 comes from personalAnlegen and ELStAM gets year 2024 from the prepared
        // client.
        return {
            {Menue::Datei, 0, 1, false, W, QStringLiteral("OptAllg"), QStringLiteral("Allgemeine Einstellungen"), {}},
            {Menue::Datei, 2, 2, true, W, QStringLiteral("ZipSicherung"), QStringLiteral("Datensicherung"),
             {{QStringLiteral("SicherungOptionen"),
               QVariantList{true, QStringLiteral("Datensicherung ZQ-Lohn 27"), haupt, maske, QStringLiteral("ZQLohnSicherung")}}}},
            {Menue::Datei, 3, 3, true, W, QStringLiteral("ZipSicherung"), QStringLiteral("Datensicherung"),
             {{QStringLiteral("SicherungOptionen"),
               QVariantList{false, QStringLiteral("Datensicherung ZQ-Lohn 27"), haupt, maske, QStringLiteral("ZQLohnSicherung")}}}},
            {Menue::Datei, 5, 4, true, W, {}, {}, {}, {QString()}},
            {Menue::Reparatur, 0, 5, true, B, {}, {}, {}, {static_cast<int>(D::vbNein)}},
            {Menue::Reparatur, 1, 5, true, B, {}, {}, {}, {static_cast<int>(D::vbAbbrechen)}},
            {Menue::Reparatur, 3, 5, true, B, {}, {}, {}, {static_cast<int>(D::vbNein)}},
            {Menue::Stammdaten, 0, 6, false, W, QStringLiteral("Personal"), QStringLiteral("Personaldaten"), {}},
            {Menue::Stammdaten, 1, 7, false, W, QStringLiteral("LohnMask"), QStringLiteral("Lohnarten"), {}},
            {Menue::Stammdaten, 2, 8, false, W, QStringLiteral("LGrpMask"), QStringLiteral("Lohngruppen bearbeiten"), {{QStringLiteral("DatArt"), 1}}},
            {Menue::Stammdaten, 3, 10, false, W, QStringLiteral("KKMask"), QStringLiteral("Krankenkassen"), {}},
            {Menue::Stammdaten, 4, 11, false, W, QStringLiteral("LGrpMask"), QStringLiteral("Bankverbindungen bearbeiten"), {{QStringLiteral("DatArt"), 2}}},
            {Menue::Stammdaten, 6, 12, false, W, QStringLiteral("LohnKonto"), QStringLiteral("Lohnkonto"), {{QStringLiteral("PersonalNummer"), 17}}},
            {Menue::Stammdaten, 7, 13, false, W, QStringLiteral("LohnKonto"), QStringLiteral("Lohnkonto"), {{QStringLiteral("PersonalNummer"), -1}}},
            {Menue::Stammdaten, 9, 14, false, W, QStringLiteral("Mandant"), QStringLiteral("Mandanten bearbeiten"), {}},
            {Menue::Stammdaten, 10, 15, false, W, QStringLiteral("FiBuKonten"), QStringLiteral("FiBu-Konten für Buchungs-Schnittstelle"), {}},
            {Menue::Stammdaten, 11, 16, true, W, QStringLiteral("MandWechsel"), QStringLiteral("Mandanten"), {{QStringLiteral("actionart"), 0}}},
            {Menue::Stammdaten, 12, 17, true, W, QStringLiteral("MandWechsel"), QStringLiteral("Mandanten"), {{QStringLiteral("actionart"), 1}}},
            {Menue::Stammdaten, 14, 18, true, W, QStringLiteral("MandKopie"), QStringLiteral("Mandanten-Daten umkopieren"), {}},
            {Menue::Stammdaten, 15, 19, true, W, {}, {}, {}, {QString()}},
            {Menue::Stammdaten, 16, 20, true, W, QStringLiteral("MandWechsel"), QStringLiteral("Mandanten"), {{QStringLiteral("actionart"), 5}}},
            {Menue::Stammdaten, 17, 38, true, W, QStringLiteral("Archivierung"), QStringLiteral("Archivierungsfunktion"), {}},
            {Menue::Abrechnung, 0, 21, false, W, QStringLiteral("AbrgMask"), QStringLiteral("Abrechnung bearbeiten"), {}},
            {Menue::Abrechnung, 2, 22, false, W, QStringLiteral("ListeFrm"), listeTitel, liste(0, 7)},
            {Menue::Abrechnung, 3, 23, false, W, QStringLiteral("ListeFrm"), listeTitel, liste(-1, 7)},
            {Menue::Abrechnung, 4, 24, false, W, QStringLiteral("ListeFrm"), listeTitel, liste(0, 8)},
            {Menue::Abrechnung, 8, 27, false, W, QStringLiteral("MonWechsel"), QStringLiteral("Abrechnungsmonat einstellen"), {}},
            {Menue::Abrechnung, 9, 28, true, W, QStringLiteral("MonAbschluss"), QStringLiteral("Monatsabschluß / Buchungsliste"), {}},
            {Menue::Abrechnung, 10, 29, true, W, QStringLiteral("JahresWechsel"), QStringLiteral("Jahreswechsel"), {}},
            {Menue::Abrechnung, 11, -1, false, W, QStringLiteral("mElsterELStAM"), QStringLiteral("Elektronische Lohnsteuerkarten bearbeiten (ELStAM)"),
             {{QStringLiteral("daten"), QVariantList{schrift, 2024}}}},
            {Menue::Abrechnung, 13, 30, false, W, QStringLiteral("Prfg"), QStringLiteral("Abrechnungen prüfen"), {}},
            {Menue::LStMeldungen, 0, 25, false, B, QStringLiteral("LStAnm"), QStringLiteral("Lohnsteuer-Anmeldung"), {}},
            {Menue::LStMeldungen, 1, 25, false, B, QStringLiteral("mElsterLStBescheinigung"), QStringLiteral("Elster-Datenübergabe"),
             {{QStringLiteral("daten"), QVariantList{schrift, 2024}}}},
            {Menue::KKMeldungen, 0, 26, false, B, QStringLiteral("KKAbrg"), QStringLiteral("Krankenkassen-Abrechnung"), {}},
            {Menue::KKMeldungen, 1, 26, false, B, QStringLiteral("KKMeldewesen"), QStringLiteral("Krankenkassen-Meldewesen"),
             {{QStringLiteral("PersonalNummer"), QVariantList{0, 0, 0, -1}}}},
            {Menue::Listen, 0, 31, false, W, QStringLiteral("ListeFrm"), listeTitel, liste(0, 1)},
            {Menue::Listen, 1, 32, false, W, QStringLiteral("ListeFrm"), listeTitel, liste(0, 3)},
            {Menue::Listen, 2, 33, false, W, QStringLiteral("ListeFrm"), listeTitel, liste(0, 4)},
            {Menue::Listen, 3, 34, false, W, QStringLiteral("ListeFrm"), listeTitel, liste(0, 2)},
            {Menue::Listen, 4, 35, false, W, QStringLiteral("ListeFrm"), listeTitel, liste(0, 5)},
            {Menue::Listen, 6, 36, false, W, QStringLiteral("LStTab"), QStringLiteral("Lohnsteuertabelle"), {}},
            {Menue::Fenster, 0, -1, false, {}, {}, {}, {}},
            {Menue::Fenster, 1, -1, false, {}, {}, {}, {}},
            {Menue::Fenster, 2, -1, false, {}, {}, {}, {}},
            {Menue::Fenster, 3, -1, false, {}, {}, {}, {}},
            {Menue::Fenster, 4, -1, false, {}, {}, {}, {}},
            {Menue::Info, 0, -1, false, {}, {}, {}, {}},
            {Menue::Info, 1, -1, false, {}, {}, {}, {}},
            {Menue::Info, 3, -1, true, {}, QStringLiteral("WebUpdate"), QStringLiteral("Web-Update"), {}},
            {Menue::Info, 4, -1, false, {}, QStringLiteral("about"), QStringLiteral("ZQ-Lohn 27"), {}},
        };
    }

    // Employee 17 is what the Lohnkonto row expects as its input; without any employee that
    // command only reports, as the last but one test shows.
    void personalAnlegen()
    {
        dao::Recordset* rs = m_.GlobaleRecordsets(data::Mandant::TabPersonal);
        ASSERT_NE(rs, nullptr);
        rs->AddNew();
        (*rs)["Nr"] = 17;
        (*rs)["Suchname"] = QStringLiteral("Muster");
        rs->Update();
    }

    std::unique_ptr<frame::HauptFenster> h_;
    QStringList hilfeBeimPasswort_;
    std::vector<Geoeffnet> geoeffnet_;
};

// Names a row in failure output by the menu's enum value and the item index.
std::string name(const Zeile& z) { return "Menü " + std::to_string(static_cast<int>(z.menue)) + " Eintrag " + std::to_string(z.index); }

// Every row through its menu action, which must exist and be enabled with a client open.
TEST_F(Befehlstabelle, JederMenueeintrag)
{
    personalAnlegen();
    for (const Zeile& z : tabelle()) {
        QAction* a = h_->menueAktion(z.menue, z.index);
        ASSERT_NE(a, nullptr) << name(z);
        ASSERT_TRUE(a->isEnabled()) << name(z);
        pruefen(z, [a] { a->trigger(); }, name(z));
    }
}

TEST_F(Befehlstabelle, JedeTasteDerFunktionsleisteUndDiePanels)
{
    personalAnlegen();
    const std::vector<Zeile> t = tabelle();
    // An unknown menu and index records a failure and returns the first row, so the loop goes on
    // and reports the remaining keys.
    const auto zeile = [&](Menue m, int i) {
        for (const Zeile& z : t)
            if (z.menue == m && z.index == i)
                return z;
        ADD_FAILURE();
        return t.front();
    };
    // Each toolbar key, by caption, must behave exactly like the menu row it names.
    const struct {
        const char* taste;
        Menue menue;
        int index;
    } tasten[] = {
        {"Personal", Menue::Stammdaten, 0},     {"Lohnart", Menue::Stammdaten, 1},       {"Abrechnung", Menue::Abrechnung, 0},
        {"Lohnjournal", Menue::Abrechnung, 2},  {"Sichern", Menue::Datei, 2},             {"Optionen", Menue::Datei, 0},
        {"Personalliste", Menue::Listen, 0},    {"Lohnartliste", Menue::Listen, 3},       {"Meldewesen", Menue::KKMeldungen, 1},
        {"Krankenkassen", Menue::Stammdaten, 3}, {"Banken", Menue::Stammdaten, 4},        {"Lohngruppen", Menue::Stammdaten, 2},
        {"Lohnkonto", Menue::Stammdaten, 6},    {"Zahlungsliste", Menue::Abrechnung, 3},  {"Festabzugsliste", Menue::Abrechnung, 4},
        {"Lohnsteueranmeldung", Menue::LStMeldungen, 0}, {"Beitragsnachweis", Menue::KKMeldungen, 0}, {"ELStAM", Menue::Abrechnung, 11},
    };
    for (const auto& taste : tasten) {
        QAction* a = h_->leiste()->knopf(QString::fromUtf8(taste.taste));
        ASSERT_NE(a, nullptr) << taste.taste;
        pruefen(zeile(taste.menue, taste.index), [a] { a->trigger(); }, taste.taste);
    }

    // "Schrift": the font dialog, cancelled.
    dialoge_.leeren();
    // A queued empty font answer means the dialog is cancelled; exactly one font dialog must be
    // recorded.
    dialoge_.antworteSchrift(std::nullopt);
    h_->leiste()->knopf(QStringLiteral("Schrift"))->trigger();
    EXPECT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].art, dialoge::Aufzeichnung::SchriftDialog);

    // Panels: 2 the month, 3 and 4 the client switch, 1 and 5 nothing.
    const auto klick = [this](int panel) {
        QLabel* p = h_->panel(panel);
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), p->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p, &e);
    };
    pruefen(zeile(Menue::Abrechnung, 8), [&] { klick(2); }, "Panel 2");
    pruefen(zeile(Menue::Stammdaten, 16), [&] { klick(3); }, "Panel 3");
    pruefen(zeile(Menue::Stammdaten, 16), [&] { klick(4); }, "Panel 4");
    // No password, no close question, no window; the menu and index only fill the row and are not
    // used by pruefen.
    const Zeile nichts{Menue::Info, 0, -1, false, {}, {}, {}, {}};
    pruefen(nichts, [&] { klick(1); }, "Panel 1");
    pruefen(nichts, [&] { klick(5); }, "Panel 5");
}

// Captions in creation order: seven commands leave five windows, since the second wage-group
// command reuses its window while each list command adds one.
TEST_F(Befehlstabelle, WiederverwendungUndMehrfacheFenster)
{
    h_->befehle().ausfuehren(Menue::Stammdaten, 2);   // wage groups
    h_->befehle().ausfuehren(Menue::Stammdaten, 4);   // banks: "Bank" is not in the wage-group caption
    h_->befehle().ausfuehren(Menue::Stammdaten, 2);   // reuses the wage-group window
    h_->befehle().ausfuehren(Menue::Listen, 0);
    h_->befehle().ausfuehren(Menue::Listen, 0);       // each list command opens one more
    h_->befehle().ausfuehren(Menue::Stammdaten, 0);
    // The default order is creation order, so last() is the personnel window, minimized before its
    // command runs again.
    h_->arbeitsflaeche()->subWindowList().last()->showMinimized();
    h_->befehle().ausfuehren(Menue::Stammdaten, 0);   // asks its password again, brings it back
    QStringList namen;
    for (QMdiSubWindow* s : h_->arbeitsflaeche()->subWindowList(QMdiArea::CreationOrder))
        namen << s->windowTitle();
    EXPECT_EQ(namen, (QStringList{QStringLiteral("Lohngruppen bearbeiten"), QStringLiteral("Bankverbindungen bearbeiten"), QStringLiteral("Liste"),
                                  QStringLiteral("Liste"), QStringLiteral("Personaldaten")}));
    // Every command asks its area password, including those that only reuse a window: 8, 11, 8,
    // 31, 31, 6, 6.
    EXPECT_EQ(umgebung_.bereiche, (std::vector<int>{8, 11, 8, 31, 31, 6, 6}));
    EXPECT_FALSE(h_->arbeitsflaeche()->subWindowList().last()->isMinimized());
    EXPECT_EQ(h_->arbeitsflaeche()->activeSubWindow()->windowTitle(), QStringLiteral("Personaldaten"));
}

TEST_F(Befehlstabelle, AbgelehntesAlleSchliessenUndPasswortAendernNichts)
{
    arbeitsfensterOeffnen();
    // Declining the close question must stop the client switch before its password, leaving the
    // work window and the client as they were.
    dialoge_.antworte(dialoge::vbNein);
    h_->befehle().ausfuehren(Menue::Stammdaten, 16);
    EXPECT_TRUE(umgebung_.bereiche.empty());
    EXPECT_EQ(h_->arbeitsflaeche()->subWindowList().size(), 1);
    EXPECT_TRUE(m_.offen());

    // A refused password must open nothing: the work area keeps its single window.
    umgebung_.antwort = [](int) { return false; };
    h_->befehle().ausfuehren(Menue::Stammdaten, 0);
    EXPECT_EQ(h_->arbeitsflaeche()->subWindowList().size(), 1);
}

// ELStAM opens from 2013, the certificate for 2004 to 2024; each refused command shows one OK
// message, ELStAM's first. E.g. 2003 gives both messages and no window, 2025 only the certificate
// message and one window.
TEST_F(Befehlstabelle, JahresgrenzenVonELStAMUndBescheinigung)
{
    const QString elstam = QStringLiteral("Die elektronische Lohnsteuerkarte (ELStAM) ist\rerst ab 2013 im Programm enthalten!");
    const QString bescheinigung = QStringLiteral(
        "Die elektronische Lohnsteuerbescheinigung ist\rmomentan für die Jahre 2004 bis 2024 enthalten!\r\r"
        "Künftige Jahre werden von uns in einem Update bereitgestellt.");
    const struct {
        int jahr;
        bool elstam, bescheinigung;
    } faelle[] = {{2003, false, false}, {2004, false, true}, {2013, true, true}, {2024, true, true}, {2025, true, false}};
    for (const auto& f : faelle) {
        m_.AbrJahr = f.jahr;
        dialoge_.leeren();
        geoeffnet_.clear();
        QStringList erwartet;
        if (!f.elstam) {
            dialoge_.antworte(dialoge::vbOK);
            erwartet << elstam;
        }
        if (!f.bescheinigung) {
            dialoge_.antworte(dialoge::vbOK);
            erwartet << bescheinigung;
        }
        h_->befehle().ausfuehren(Menue::Abrechnung, 11);
        h_->befehle().ausfuehren(Menue::LStMeldungen, 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialoge_.texte(), erwartet) << f.jahr;
        // The two bools add up to the number of windows expected.
        EXPECT_EQ(geoeffnet_.size(), static_cast<std::size_t>(f.elstam + f.bescheinigung)) << f.jahr;
    }
}

// Without any employee, item 7 reports this before asking a password and leaves the help line at
// "Bereit".
TEST_F(Befehlstabelle, LohnkontenOhnePersonalMeldenSichOhnePasswort)
{
    dialoge_.antworte(dialoge::vbOK);
    h_->befehle().ausfuehren(Menue::Stammdaten, 7);
    EXPECT_EQ(dialoge_.texte(), QStringList{frame::KeinePersonalDatenText});
    EXPECT_TRUE(umgebung_.bereiche.empty());
    EXPECT_EQ(h_->hilfe(), B);
}

TEST_F(Befehlstabelle, OhneMandantNurWasKeinenBraucht)
{
    m_.MandantSchliessen();
    // mandantGeaendert updates the enabled state: with no client only items not needing one stay
    // enabled, such as Datei 9, Info 4 and the "Ende" key.
    h_->mandantGeaendert();
    EXPECT_FALSE(h_->menueAktion(Menue::Stammdaten, 0)->isEnabled());
    EXPECT_FALSE(h_->menueAktion(Menue::Datei, 0)->isEnabled());
    EXPECT_FALSE(h_->leiste()->knopf(QStringLiteral("Personal"))->isEnabled());
    EXPECT_TRUE(h_->menueAktion(Menue::Datei, 9)->isEnabled());
    EXPECT_TRUE(h_->menueAktion(Menue::Info, 4)->isEnabled());
    EXPECT_TRUE(h_->leiste()->knopf(QStringLiteral("Ende"))->isEnabled());
    // Called directly, bypassing disabled actions, the client switch and the month panel must
    // still do nothing: no password and no dialog.
    h_->befehle().ausfuehren(Menue::Stammdaten, 16);
    h_->befehle().panelKlick(2);
    EXPECT_TRUE(umgebung_.bereiche.empty());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    ASSERT_TRUE(oeffnen(0));
    // After reopening, the same update enables the client's commands again.
    h_->mandantGeaendert();
    EXPECT_TRUE(h_->menueAktion(Menue::Stammdaten, 0)->isEnabled());
}

} // namespace

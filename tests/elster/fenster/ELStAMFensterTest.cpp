// The ELStAM windows driven as a clerk would: the lists, sending into the outbox, the retrieval that
// cannot happen offline, and one employee's display.
#include "abrechnung/MandantFixture.h"
#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "elster/Elster.h"
#include "elster/fenster/ELStAMDirektEingabe.h"
#include "elster/fenster/ELStAMFenster.h"
#include "elster/fenster/ElsterZertifikat.h"
#include "frame/Listendefinition.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"
#include "frame/fenster/Fensterfabrik.h"
#include "frame/fenster/SuchlisteMaske.h"
#include "frame/fenster/TabellenDruckFenster.h"
#include "plattform/bericht/Job.h"
#include "plattform/registry/Registry.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/DropDown.h"
#include "plattform/steuerelemente/Gitter.h"
#include "stammdaten/fenster/PersonalFenster.h"
#include "testhilfe/StillerRahmen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Sends the press and then the release straight to the widget with sendEvent, so both are handled
// before this returns and no event loop is needed; the text carries the typed character, as "\r"
// does for Return.
void taste(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

// Plays the user's part in the next modal window once it is shown (waiting for it a little while).
void imDialog(std::function<void(QWidget*)> f, int versuche = 200)
{
    // Only the default call waits 0 ms; each retry waits 10 ms, so up to 200 retries give a modal
    // window about two seconds to appear. If none appears, f is never called and nothing reports
    // it. The timer fires inside the modal window's own exec loop, so callers arm it before the
    // click that opens the window.
    QTimer::singleShot(versuche == 200 ? 0 : 10, [f, versuche] {
        // The topmost modal widget is taken. A nested imDialog inside f waits for the next window
        // the same way, so each step is armed before the action that opens it.
        if (QWidget* w = QApplication::activeModalWidget())
            f(w);
        else if (versuche > 0)
            imDialog(f, versuche - 1);
    });
}

// The text of a PDF as pdftotext reads it.
QString pdfText(const QString& pdf)
{
    // An empty result fails the expectation but the test goes on; the process then cannot start
    // and the returned text is empty, so later contains checks fail too.
    const QString programm = QStandardPaths::findExecutable(u"pdftotext"_s);
    EXPECT_FALSE(programm.isEmpty()) << "pdftotext fehlt (poppler-utils, scripts/abhaengigkeiten.sh)";
    QProcess p;
    // "-layout" keeps the columns of the page side by side, and "-" sends the text to standard
    // output.
    p.start(programm, {u"-layout"_s, pdf, u"-"_s});
    // Waits at most 30 seconds; whatever the process wrote by then is read afterwards.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A print captured as the preview's PDF (copied, since the job removes its preview file).
struct PdfAufnahme : bericht::Oberflaeche {
    // Hooks into the print path for the object's lifetime. It becomes the job's surface, so
    // previews come to vorschau, and the job becomes the program's job. The print context is reset
    // so settings from an earlier print do not leak in. The print dialog is replaced by one that
    // records each kind and file and answers without cancelling.
    explicit PdfAufnahme(QString ziel) : ziel_(std::move(ziel))
    {
        job_.setzeOberflaeche(this);
        bericht::setzeProgrammJob(&job_);
        druck::kontext() = druck::DruckKontext{};
        // The installed report folder with a trailing slash, so report names can be appended
        // directly.
        druck::kontext().ReportPfad = druck::InstallierteBerichte() + u'/';
        druck::setzeDruckLLDialog([this](druck::DruckLL& d) {
            arten << d.art;
            for (const auto& e : d.eintraege)
                dateien << e.datei;
            // No cancel, button 1 and target 0 are the dialog's answers for every print while this
            // object lives.
            d.abbruch = false;
            d.knopf = 1;
            d.ziel = 0;
        });
    }
    // Both hooks are removed before job_ is destroyed, so the program never points at a destroyed
    // job.
    ~PdfAufnahme() override
    {
        druck::setzeDruckLLDialog({});
        bericht::setzeProgrammJob(nullptr);
    }
    void vorschau(const QString& pdf, const QString&) override
    {
        // QFile::copy does not overwrite an existing file, so an earlier capture is removed first.
        QFile::remove(ziel_);
        QFile::copy(pdf, ziel_);
        text = pdfText(ziel_);
    }
    // The kind of every print in order; checks compare the whole list, so a second print would
    // show up here.
    QStringList arten;
    QStringList dateien;
    // The text of the last preview only; each preview replaces it.
    QString text;

private:
    QString ziel_;
    // Declared after ziel_ and built before the constructor body runs, so it can be handed over
    // there.
    bericht::Job job_;
};

// A frame that opens the ELStAM display for the fixture's client (the program's factory serves the
// program's client), modal with exec.
struct OeffnenderRahmen : testhilfe::StillerRahmen {
    // Holds only a reference: the client must outlive the frame.
    explicit OeffnenderRahmen(data::Mandant& m) : m_(m) {}
    data::Mandant& m_;
    QStringList geoeffnet;
    // Every request is recorded by name, but only a modal request for the ELStAM display builds a
    // window. exec blocks until the test's imDialog callback ends the dialog, and the unique_ptr
    // deletes it afterwards.
    void fensterOeffnen(const frame::FensterAufruf& a) override
    {
        geoeffnet << a.name;
        if (a.name == u"mELStAMAnzeige"_s && a.modal) {
            std::unique_ptr<QDialog> d(elster::fenster::ELStAMAnzeigeErzeugen(m_, a));
            d->exec();
        }
    }
};

class ELStAMFensterTest : public abrechnungtest::MandantFixture {
protected:
    // The registry folder is moved into the test folder, and the old one is kept for TearDown. The
    // file opener is replaced by one that opens nothing and reports success. ERiC is started on
    // the program folder and the client's data path. Employee 1 gets a tax id and birth date, and
    // the client row gets the address, tax number and tax office used by the sending tests.
    void SetUp() override
    {
        MandantFixture::SetUp();
        vorherRegistry_ = registry::ordner();
        registry::setzeOrdner(ordner() + u"/config"_s);
        vorherOeffner_ = elster::setzeDateiOeffner([](const QString&) { return true; });
        eric::EricInitialisiere(QCoreApplication::applicationDirPath(), mandant().DatenPfad);
        mitarbeiter(1, {{"Identifikationsnummer", u"86095742719"_s}, {"Geburtsdatum", QDate(1980, 4, 2)}});
        db().Execute(u"UPDATE Mandanten SET [Adresse 1] = 'Firma GmbH', [Steuer-Nr] = '181/815/08155', [Finanzamt-Nr] = '9181'"_s);
        frame::ListenZustand(mandant(), true);
        // The static initializer runs ELStAMRegistrieren only in the first SetUp of the process;
        // later tests reuse that registration.
        static const bool registriert = [] {
            elster::fenster::ELStAMRegistrieren();
            return true;
        }();
        (void)registriert;
    }
    // Undoes SetUp in reverse order; the base fixture goes last because the other steps use its
    // client and folder.
    void TearDown() override
    {
        eric::EricBeende();
        elster::setzeDateiOeffner(vorherOeffner_);
        registry::setzeOrdner(vorherRegistry_);
        MandantFixture::TearDown();
    }
    // Employee 1's registration from May 2024, stored and not yet sent.
    void anmeldungEingeben()
    {
        elster::ELStAMNeueingabe e;
        e.PersonalNr = 1;
        e.ReferenzdatumAG = QDate(2024, 5, 1);
        e.Eintrittsdatum = QDate(2024, 5, 1);
        // An ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop the test too.
        ASSERT_EQ(elster::ELStAMNeuEingeben(db(), e), QString());
    }
    QPushButton* knopf(QWidget& w, const QString& text)
    {
        // Ampersands are removed before comparing, so a caption "&Senden" matches "Senden". The
        // first match wins, and the result is nullptr when no button matches.
        for (auto* b : w.findChildren<QPushButton*>())
            if (b->text().remove(u'&') == text)
                return b;
        return nullptr;
    }
    QString vorherRegistry_;
    elster::DateiOeffner vorherOeffner_;
};

TEST_F(ELStAMFensterTest, AnmeldungSendenUndAbholen)
{
    ASSERT_NO_FATAL_FAILURE(anmeldungEingeben());

    elster::fenster::ELStAMFenster w(mandant());
    EXPECT_EQ(w.windowTitle(), u"Elektronische Lohnsteuerkarten bearbeiten (ELStAM)"_s);
    EXPECT_EQ(w.tabs()->count(), 8);
    ASSERT_EQ(w.tabelle(0)->rowCount(), 1);
    EXPECT_EQ(w.tabelle(0)->item(0, 4)->text(), u"Anmeldung gespeichert nicht gesendet"_s);

    // Queues the answer for the next message box; texte() collects every message shown.
    dialoge_.antworte(dialoge::vbOK);
    knopf(w, u"Senden"_s)->click();
    ASSERT_EQ(dialoge_.texte().size(), 1);
    // Sending cannot get past the local outbox here, so the window reports this and no
    // registration is marked as sent.
    EXPECT_TRUE(dialoge_.texte().value(0).startsWith(u"Die Anmeldungen wurden nicht übermittelt: Das Dokument liegt im lokalen Ausgang."_s))
        << dialoge_.texte().value(0).toStdString();
    EXPECT_EQ(w.tabelle(0)->rowCount(), 1);   // still to send

    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    knopf(w, u"Listen abholen"_s)->click();
    EXPECT_TRUE(dialoge_.texte().value(0).startsWith(u"Das Abholen der ELStAM-Listen ist nicht möglich"_s));

    dialoge_.leeren();
    // No to the question, so the direct entry window is not opened.
    dialoge_.antworte(dialoge::vbNein);
    knopf(w, u"Direkteingabe"_s)->click();
    EXPECT_EQ(dialoge_.texte().value(0), u"Möchten Sie die ELStAM-Daten direkt bearbeiten?"_s);
}

// The sending names the client's tax office and converts the tax number as the wage tax return
// does; what is missing or cannot be converted is said plainly and nothing reaches the outbox.
TEST_F(ELStAMFensterTest, SendenMitSteuernummerUndFinanzamtDesMandanten)
{
    ASSERT_NO_FATAL_FAILURE(anmeldungEingeben());
    // An empty message means the document must reach the outbox with the converted number. For
    // example, 14/123/45678 with office 1114 is expected as 1114012345678.
    const struct {
        const char* steuerNr;
        const char* finanzamt;
        QString meldung;   // empty: sent into the outbox
        const char* elsterNr;
    } faelle[] = {
        {"14/123/45678", "1114", QString(), "1114012345678"},
        {"", "1114", u"Die Steuer-Nr des Mandanten fehlt. Bitte tragen Sie sie im Mandantenstamm ein."_s, nullptr},
        {"14/123/45678", "", u"Die Finanzamt-Nr des Mandanten fehlt. Bitte tragen Sie sie im Mandantenstamm ein."_s, nullptr},
        {"12/3", "1114", u"Fehler bei der automatischen Umsetzung der Steuer-Nr!\rUngültige Steuernummer"_s, nullptr},
    };
    elster::fenster::ELStAMFenster w(mandant());
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.steuerNr);
        // The values are bound as parameters; an empty char string becomes an empty QString, which
        // gives the missing-field cases.
        db().Execute(u"UPDATE Mandanten SET [Steuer-Nr] = ?, [Finanzamt-Nr] = ?"_s,
                     dao::Parameter{QString::fromLatin1(f.steuerNr), QString::fromLatin1(f.finanzamt)});
        // Taken before each click: an unchanged name afterwards shows that nothing was written to
        // the outbox.
        const QString vorher = eric::LetzteAusgangsDatei();
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        knopf(w, u"Senden"_s)->click();
        ASSERT_EQ(dialoge_.texte().size(), 1);
        if (!f.meldung.isEmpty()) {
            EXPECT_EQ(dialoge_.texte().value(0), f.meldung);
            EXPECT_EQ(eric::LetzteAusgangsDatei(), vorher);
            // A refused case skips the document checks.
            continue;
        }
        const QString datei = eric::LetzteAusgangsDatei();
        ASSERT_NE(datei, vorher) << dialoge_.texte().value(0).toStdString();
        // The success message names the outbox file.
        EXPECT_TRUE(dialoge_.texte().value(0).contains(datei));
        QFile x(datei);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        const QByteArray dok = x.readAll();
        EXPECT_TRUE(dok.contains("<Steuernummer>" + QByteArray(f.elsterNr) + "</Steuernummer>")) << dok.toStdString();
        EXPECT_TRUE(dok.contains("<Empfaenger id=\"F\">1114</Empfaenger>")) << dok.toStdString();
        // One version of the program in every document.
        EXPECT_TRUE(dok.contains("<ProduktVersion>27.0.3</ProduktVersion>")) << dok.toStdString();
        EXPECT_TRUE(dok.contains("<VersionClient>27.0</VersionClient>")) << dok.toStdString();
    }
}

// An error list goes as a whole after the question, the other list untouched; the test mode
// empties the table before a retrieval when the user wants it.
TEST_F(ELStAMFensterTest, FehlerlisteUndTestbetriebLoeschen)
{
    for (const int st : {41, 42, 51, 31}) {
        elster::ELStAMZeile z;
        z.PersonalNr = 1;
        z.Status = st;
        z.gueltigAb = QDate(2024, 1, 1);
        ASSERT_EQ(elster::ELStAMDirektSpeichern(db(), z), QString());
    }
    // Counts the rows that match a condition in a read-only snapshot; the condition is appended to
    // the text as given.
    const auto anzahl = [this](const QString& wo) {
        return db().OpenRecordset(u"SELECT COUNT(*) AS n FROM ELStAM WHERE "_s + wo, dao::Parameter{}, dao::dbOpenSnapshot,
                                  dao::dbReadOnly)["n"].alsLong();
    };
    elster::fenster::ELStAMFenster w(mandant());
    QPushButton* alle = knopf(w, u"Alle Löschen"_s);
    ASSERT_NE(alle, nullptr);
    // The first tab, a list to send, is current, so deleting everything is not offered.
    EXPECT_FALSE(alle->isEnabled());   // not in the lists to send
    const struct {
        elster::ELStAMListe liste;
        dialoge::Antwort antwort;
        long ungelesen, gelesen;
    } schritte[] = {
        {elster::ELStAMListe::FehlerGelesen, dialoge::vbNein, 2, 1},
        {elster::ELStAMListe::FehlerUngelesen, dialoge::vbJa, 0, 1},
        {elster::ELStAMListe::FehlerGelesen, dialoge::vbJa, 0, 0},
    };
    for (const auto& s : schritte) {
        // The tab index is the list's enum value.
        w.tabs()->setCurrentIndex(static_cast<int>(s.liste));
        EXPECT_TRUE(alle->isEnabled());
        dialoge_.leeren();
        dialoge_.antworte(s.antwort);
        alle->click();
        EXPECT_EQ(dialoge_.texte(), QStringList{u"Möchten Sie alle angezeigten Fehler löschen?"_s});
        EXPECT_EQ(anzahl(u"Status BETWEEN 41 AND 45"_s), s.ungelesen);
        EXPECT_EQ(anzahl(u"Status BETWEEN 51 AND 55"_s), s.gelesen);
        // The current tab shows exactly the rows of its kind that are left.
        EXPECT_EQ(w.tabelle(static_cast<int>(s.liste))->rowCount(),
                  s.liste == elster::ELStAMListe::FehlerGelesen ? s.gelesen : s.ungelesen);
    }
    EXPECT_EQ(anzahl(u"Status = 31"_s), 1);

    // Ctrl+T: test mode; its retrieval asks whether to delete every row first.
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbJa);
    // Only the press is sent; the shortcut is handled on it, after one Yes to the question.
    QKeyEvent strgT(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier, u"t"_s);
    QApplication::sendEvent(&w, &strgT);
    EXPECT_EQ(dialoge_.texte(), QStringList{u"Umschalten auf Testbetrieb?"_s});
    EXPECT_TRUE(w.testmodus());
    EXPECT_EQ(w.windowTitle(), u"Elektronische Lohnsteuerkarten bearbeiten (ELStAM) (nur Testsendungen möglich)"_s);
    dialoge_.leeren();
    // Two answers in order: Yes to deleting all rows first, then OK to the message that retrieval
    // is impossible offline.
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    knopf(w, u"Listen abholen"_s)->click();
    EXPECT_EQ(dialoge_.texte().value(0), u"Sollen die vorhandenen ELStAM's gelöscht werden?"_s);
    // With "1 = 1" every row counts, so the status 31 row is gone too.
    EXPECT_EQ(anzahl(u"1 = 1"_s), 0);
}

// The factories take "daten": the ELStAM window its font and year, the display its font (the
// program font when the caller gives none).
TEST_F(ELStAMFensterTest, FabrikenNehmenSchriftUndJahr)
{
    QFont gross(u"Serif"_s);
    gross.setPointSize(17);
    // The daten list holds the font first and then the year.
    const frame::FensterAufruf aufruf{u"mElsterELStAM"_s, true, false, {{u"daten"_s, QVariantList{QVariant::fromValue(gross), 2024}}}};
    std::unique_ptr<elster::fenster::ELStAMFenster> w(elster::fenster::ELStAMFensterErzeugen(mandant(), aufruf));
    EXPECT_EQ(w->font().pointSize(), 17);
    EXPECT_EQ(w->jahr(), 2024);

    // As the menu hands it over: the frame's font record.
    dialoge::Schrift menue;
    menue.name = u"Sans"_s;
    menue.groesse = 15;
    const frame::FensterAufruf ausMenue{u"mElsterELStAM"_s, true, false,
                                        {{u"daten"_s, QVariantList{QVariant::fromValue(menue), 2023}}}};
    std::unique_ptr<elster::fenster::ELStAMFenster> w2(elster::fenster::ELStAMFensterErzeugen(mandant(), ausMenue));
    EXPECT_EQ(w2->font().pointSize(), 15);
    EXPECT_EQ(w2->jahr(), 2023);

    // The program font is saved and restored at the end, because the display without a font falls
    // back to it.
    const dialoge::Schrift vorher = frame::programm().ProgrammSchrift;
    dialoge::Schrift programm;
    programm.name = u"Sans"_s;
    programm.groesse = 13;
    frame::programm().ProgrammSchrift = programm;
    // Without a font, daten holds only the info text and the number, and the display takes the
    // program font of 13 points.
    const frame::FensterAufruf ohne{u"mELStAMAnzeige"_s, true, false, {{u"daten"_s, QVariantList{u"Info"_s, 1}}}};
    std::unique_ptr<QDialog> a(elster::fenster::ELStAMAnzeigeErzeugen(mandant(), ohne));
    EXPECT_EQ(a->font().pointSize(), 13);
    EXPECT_EQ(a->findChild<QLabel*>(u"Info"_s)->text(), u"Info"_s);
    // With a font in front, the info text and the number move one place back and are still read
    // correctly.
    const frame::FensterAufruf mit{u"mELStAMAnzeige"_s, true, false,
                                   {{u"daten"_s, QVariantList{QVariant::fromValue(gross), u"Info"_s, 1}}}};
    std::unique_ptr<QDialog> b(elster::fenster::ELStAMAnzeigeErzeugen(mandant(), mit));
    EXPECT_EQ(b->font().pointSize(), 17);
    EXPECT_EQ(b->findChild<QLabel*>(u"Info"_s)->text(), u"Info"_s);
    frame::programm().ProgrammSchrift = vorher;
}

TEST_F(ELStAMFensterTest, AnzeigeNachGueltigAb)
{
    // Three rows of employee 1; status 11 is an unsent registration, so the display shows only the
    // other two.
    for (const auto& [st, ab] : {std::pair{34, QDate(2024, 2, 1)}, std::pair{31, QDate(2023, 1, 1)}, std::pair{11, QDate(2022, 1, 1)}}) {
        elster::ELStAMZeile z;
        z.PersonalNr = 1;
        z.Status = st;
        z.gueltigAb = ab;
        z.Steuerklasse = 1;
        ASSERT_EQ(elster::ELStAMDirektSpeichern(db(), z), QString());
    }
    elster::fenster::ELStAMAnzeige w(mandant(), u"Personal-Nr: 1"_s, 1);
    ASSERT_EQ(w.tabelle()->rowCount(), 2);
    // Column 6 is sorted by gueltigAb ascending, so 2023 comes before 2024 although it was stored
    // second.
    EXPECT_EQ(w.tabelle()->item(0, 6)->text(), u"01.01.2023"_s);
    EXPECT_EQ(w.tabelle()->item(1, 6)->text(), u"01.02.2024"_s);
}

// A new entry as the clerk makes it: "Neueingabe" opens the search list over the employees, the
// chosen one's form refuses what cannot be sent (with the field named) and keeps the form open;
// a sound registration lands in the first list with status 11.
TEST_F(ELStAMFensterTest, NeueingabeUeberDieSuchliste)
{
    // Employee 2's tax id is refused as invalid by the form, which gives the first case.
    mitarbeiter(2, {{"Identifikationsnummer", u"86095742718"_s}, {"Geburtsdatum", QDate(1975, 1, 1)}});
    struct Fall {
        const char* name;
        int zeile;   // in the search list, by personnel number
        QString ref, eintritt, meldung;
    } const faelle[] = {
        {"ungültige IdNr", 1, u"01.05.2024"_s, u"01.05.2024"_s, u"Die Identifikationsnummer \"86095742718\" des Mitarbeiters ist ungültig."_s},
        {"Referenzdatum 2012", 0, u"01.12.2012"_s, u"01.12.2012"_s, u"Das Referenzdatum Arbeitgeber darf nicht vor dem 01.01.2013 liegen."_s},
        {"vor dem Eintritt", 0, u"01.04.2024"_s, u"01.05.2024"_s, u"Das Referenzdatum Arbeitgeber darf nicht vor dem Eintrittsdatum liegen."_s},
        {"ohne Eintritt", 0, u"01.05.2024"_s, QString(), u"Bitte geben Sie das Eintrittsdatum (Beginn der Beschäftigung) ein."_s},
        {"Anmeldung", 0, u"01.05.2024"_s, u"01.05.2024"_s, QString()},
    };
    elster::fenster::ELStAMFenster w(mandant());
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        dialoge_.leeren();
        QString titel;
        QString mitarbeiterText;
        bool offenNachSpeichern = true;
        imDialog([&](QWidget* m) {
            auto* liste = qobject_cast<frame::SuchlisteMaske*>(m);
            ASSERT_NE(liste, nullptr);
            titel = liste->windowTitle();
            liste->gitter()->gehe(c.zeile, 0);
            imDialog([&](QWidget* f) {
                mitarbeiterText = f->findChild<QLabel*>(u"Mitarbeiter"_s)->text();
                EXPECT_EQ(f->findChild<QComboBox*>(u"Art"_s)->currentText(), u"Anmeldung"_s);
                f->findChild<steuerelemente::DatumEingabe*>(u"ReferenzdatumAG"_s)->setText(c.ref);
                f->findChild<steuerelemente::DatumEingabe*>(u"Eintrittsdatum"_s)->setText(c.eintritt);
                auto* knoepfe = f->findChild<QDialogButtonBox*>();
                knoepfe->button(QDialogButtonBox::Ok)->click();
                offenNachSpeichern = f->isVisible();
                if (offenNachSpeichern)
                    knoepfe->button(QDialogButtonBox::Cancel)->click();
            });
            taste(liste->gitter(), Qt::Key_Return, u"\r"_s);
        });
        // One OK is queued only when a refusal message is expected.
        if (!c.meldung.isEmpty())
            dialoge_.antworte(dialoge::vbOK);
        knopf(w, u"Neueingabe"_s)->click();
        EXPECT_EQ(titel, u"Personal auswählen für Neueingabe ELStAM-Daten"_s);
        // Row 0 is employee 1 and row 1 is employee 2, so the expected label is, for example,
        // "Person 1 (Personal-Nr. 1)".
        EXPECT_EQ(mitarbeiterText, u"Person %1 (Personal-Nr. %1)"_s.arg(c.zeile + 1));
        EXPECT_EQ(dialoge_.texte(), c.meldung.isEmpty() ? QStringList() : QStringList{c.meldung});
        EXPECT_EQ(offenNachSpeichern, !c.meldung.isEmpty());
        // Only the last case stores a row, so each refused case leaves the first list empty.
        EXPECT_EQ(w.tabelle(0)->rowCount(), c.meldung.isEmpty() ? 1 : 0);
    }
    ASSERT_EQ(w.tabelle(0)->rowCount(), 1);
    EXPECT_EQ(w.tabelle(0)->item(0, 1)->text(), u"1"_s);
    EXPECT_EQ(w.tabelle(0)->item(0, 4)->text(), u"Anmeldung gespeichert nicht gesendet"_s);

    // A secondary employment: the desired allowance is typed as an amount and stored exactly.
    imDialog([&](QWidget* m) {
        auto* liste = qobject_cast<frame::SuchlisteMaske*>(m);
        ASSERT_NE(liste, nullptr);
        liste->gitter()->gehe(0, 0);
        imDialog([&](QWidget* f) {
            f->findChild<steuerelemente::DatumEingabe*>(u"ReferenzdatumAG"_s)->setText(u"01.06.2024"_s);
            f->findChild<steuerelemente::DatumEingabe*>(u"Eintrittsdatum"_s)->setText(u"01.06.2024"_s);
            // Unchecking the main employer box enables the desired allowance field, which the next
            // lines check and fill.
            f->findChild<QCheckBox*>(u"istHauptarbeitgeber"_s)->setChecked(false);
            auto* fb = f->findChild<steuerelemente::RealEingabe*>(u"gewuenschterFreibetrag"_s);
            EXPECT_TRUE(fb->isEnabled());
            // German notation: "1.234,56" must be stored as 123456 cents, with no rounding.
            fb->setText(u"1.234,56"_s);
            f->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        taste(liste->gitter(), Qt::Key_Return, u"\r"_s);
    });
    knopf(w, u"Neueingabe"_s)->click();
    dao::Recordset rs = db().OpenRecordset(u"SELECT gewuenschterFreibetrag FROM ELStAM WHERE istHauptarbeitgeber = 0"_s,
                                           dao::Parameter{}, dao::dbOpenSnapshot, dao::dbReadOnly);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["gewuenschterFreibetrag"].alsCurrency(), basis::Currency::ausCent(123456));

    // Cancelling the search list makes no entry and asks nothing.
    dialoge_.leeren();
    // Escape closes the modal search list; the count stays at the two rows made above.
    imDialog([](QWidget* m) { taste(m, Qt::Key_Escape); });
    knopf(w, u"Neueingabe"_s)->click();
    EXPECT_EQ(w.tabelle(0)->rowCount(), 2);
    EXPECT_TRUE(dialoge_.texte().isEmpty());
}

// The lists print through the print path with the kind "ELStAM" and the tab's caption, and through
// the grid print from the lists' context menu.
TEST_F(ELStAMFensterTest, ListenDrucken)
{
    ASSERT_NO_FATAL_FAILURE(anmeldungEingeben());
    elster::fenster::ELStAMFenster w(mandant());
    EXPECT_EQ(w.tabs()->tabText(0), u"&1 Anmeldungen senden"_s);
    EXPECT_EQ(w.tabs()->tabText(7), u"&8 Fehler gelesen"_s);
    {
        // The braces end the capture before the later steps, so the print hooks are removed again.
        PdfAufnahme druck(ordner() + u"/liste.pdf"_s);
        knopf(w, u"Drucken"_s)->click();
        // The kind is "ELStAM" followed by the tab caption without its "&1 " mnemonic.
        EXPECT_EQ(druck.arten, QStringList{u"ELStAMAnmeldungen senden"_s});
        EXPECT_EQ(druck.dateien, QStringList{u"ELStAMAnmeldungen senden.LST"_s});
        EXPECT_TRUE(druck.text.contains(u"Zu sendende Anmeldungen (ELStAM)"_s)) << druck.text.toStdString();
        EXPECT_TRUE(druck.text.contains(u"Person 1"_s)) << druck.text.toStdString();
        EXPECT_TRUE(druck.text.contains(u"86095742719"_s)) << druck.text.toStdString();
        EXPECT_TRUE(druck.text.contains(u"01.05.2024"_s)) << druck.text.toStdString();
    }
    w.tabs()->setCurrentIndex(4);
    EXPECT_EQ(w.berichtsArt(), u"ELStAMAngemeldete Mitarbeiter"_s);

    // The context menu of a list offers the grid print; the preview carries the list's name.
    w.tabs()->setCurrentIndex(0);
    QStringList eintraege;
    // The menu runs its own event loop, so this timer fires while it is open, records its entries
    // and closes it.
    QTimer::singleShot(0, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions())
                eintraege << a->text();
            m->close();
        }
    });
    // The signal is emitted directly, so no mouse event is needed.
    emit w.tabelle(0)->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(eintraege, QStringList{u"Tabellendruck durchführen"_s});
    int seiten = 0;
    QString titel;
    w.tabellendruck([&](frame::TabellenVorschau& v) {
        titel = v.windowTitle();
        // The preview must be shown and updated before pageCount is known.
        v.show();
        v.vorschau()->updatePreview();
        seiten = v.vorschau()->pageCount();
    });
    EXPECT_EQ(titel, u"ELStAM: Anmeldungen senden"_s);
    EXPECT_EQ(seiten, 1);
}

// "ELStAM anzeigen" in the employee window opens the display of that employee's confirmed rows in
// gueltigAb order, which prints them with the kind "ELStAMAngemeldet".
TEST_F(ELStAMFensterTest, AnzeigeAusDemPersonalfensterUndDruck)
{
    struct Zeile {
        int status;
        QDate ab;
        int klasse;
        qint64 freibetragCent;
    } const zeilen[] = {{34, QDate(2024, 2, 1), 3, 120000}, {31, QDate(2023, 1, 1), 1, 0}, {11, QDate(2022, 1, 1), 4, 0}};
    for (const Zeile& r : zeilen) {
        elster::ELStAMZeile z;
        z.PersonalNr = 1;
        z.Status = r.status;
        z.gueltigAb = r.ab;
        z.Steuerklasse = r.klasse;
        z.FreibetragJaehrlich = basis::Currency::ausCent(r.freibetragCent);
        ASSERT_EQ(elster::ELStAMDirektSpeichern(db(), z), QString());
    }
    OeffnenderRahmen rahmen(mandant());
    // The employee window's open request goes to this frame; the frame is reset right after the
    // click, before it goes out of scope.
    frame::setzeRahmen(&rahmen);
    stammdaten::fenster::PersonalFenster personal(mandant());
    personal.show();
    // Lets the employee window finish showing before its button is clicked.
    QCoreApplication::processEvents();
    QStringList daten;
    QString info;
    // Set up before the click, so the display's print is captured.
    PdfAufnahme druck(ordner() + u"/angemeldet.pdf"_s);
    imDialog([&](QWidget* w) {
        auto* anzeige = dynamic_cast<elster::fenster::ELStAMAnzeige*>(w);
        // Any other modal window is closed so the click can return before the assertion fails.
        if (!anzeige)
            w->close();
        ASSERT_NE(anzeige, nullptr) << w->metaObject()->className() << " " << w->objectName().toStdString();
        info = anzeige->findChild<QLabel*>(u"Info"_s)->text();
        for (int r = 0; r < anzeige->tabelle()->rowCount(); ++r)
            daten << anzeige->tabelle()->item(r, 6)->text();
        anzeige->drucken();
        // Rejecting ends the display's exec inside OeffnenderRahmen, and only then does the click
        // return.
        anzeige->reject();
    });
    personal.knopf(u"ELStAM anzeigen"_s)->click();
    frame::setzeRahmen(nullptr);
    EXPECT_EQ(rahmen.geoeffnet, QStringList{u"mELStAMAnzeige"_s});
    // The info line joins the personnel number, search name and tax id.
    EXPECT_EQ(info, u"Personal-Nr: 1 Suchname: Person 1 IdNr: 86095742719"_s);
    EXPECT_EQ(daten, (QStringList{u"01.01.2023"_s, u"01.02.2024"_s}));
    EXPECT_EQ(druck.arten, QStringList{u"ELStAMAngemeldet"_s});
    const QString& text = druck.text;
    EXPECT_TRUE(text.contains(u"ELStAM-Lohnsteuerabzugsmerkmale"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Person 1"_s)) << text.toStdString();
    const auto a = text.indexOf(u"01.01.2023"_s);
    const auto b = text.indexOf(u"01.02.2024"_s);
    EXPECT_GE(a, 0) << text.toStdString();
    EXPECT_GT(b, a) << text.toStdString();
    EXPECT_TRUE(text.contains(u"1.200,00"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"01.01.2022"_s)) << text.toStdString();   // the unsent row is not confirmed
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(u'|').toStdString();
}

// At its first activation the window needs a certificate that opens and the consent to the notice;
// it closes when either is missing.
TEST_F(ELStAMFensterTest, AktivierungPrueftZertifikatUndEinwilligung)
{
    // Several event rounds let the activation checks and their messages run after show.
    auto anzeigen = [](QWidget& w) {
        w.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    {
        // No certificate: the hint, the certificate window once (as the ELStAM caller opens it), then
        // the closing message.
        // The certificate window as it is called; the real one comes back afterwards.
        QVariantMap eingaben;
        // The factory records the inputs it receives and returns an empty dialog, so no real
        // certificate window opens.
        frame::registriereFenster(u"mElsterZertifikat"_s, [&eingaben](const frame::FensterAufruf& a, QWidget* eltern) -> QWidget* {
            eingaben = a.eingaben;
            return new QDialog(eltern);
        });
        // At the end of the block its destructor registers the real windows again, even after a
        // failed assertion.
        struct Zurueck {
            ~Zurueck() { elster::fenster::ElsterFensterRegistrieren(); }
        } zurueck;
        elster::fenster::ELStAMFenster w(mandant());
        // Closes the empty certificate dialog as soon as it is shown modally.
        imDialog([](QWidget* z) { z->close(); });
        // One OK for the hint and one for the closing message.
        dialoge_.antworte(dialoge::vbOK);
        dialoge_.antworte(dialoge::vbOK);
        anzeigen(w);
        EXPECT_EQ(eingaben, (QVariantMap{{u"daten"_s, u"46213"_s}, {u"ZertifakatOK"_s, true}, {u"AuthOK"_s, false}}));
        const QStringList t = dialoge_.texte();
        ASSERT_EQ(t.size(), 2) << t.join(u'|').toStdString();
        EXPECT_TRUE(t[0].startsWith(u"Ab 2013 ist eine authentifizierte Übertragung für ELStAM-An-, Um- und Abmeldungen"_s));
        EXPECT_EQ(t[1], u"Ohne korrekte und vollständige Angaben zur Authentifizierung können\rab 2013 leider keine ELStAM-Daten versandt werden."_s);
        EXPECT_EQ(dialoge_.gezeigt().at(1).titel, w.windowTitle());
        EXPECT_FALSE(w.isVisible());
    }
    // A key with this password in zert/PSE, stored in the client setting, is a certificate that
    // opens, so only the consent is asked next.
    const QString pse = ordner() + u"/zert/PSE"_s;
    eric::ZertifikatParameter z;
    z.name = u"Firma GmbH"_s;
    // EricCreateKey returns 0 on success.
    ASSERT_EQ(eric::EricCreateKey(u"Richtig-123"_s, pse, z), 0);
    mandant().EinstellungSchreiben(u"ElsterLStBeschDLL"_s, pse);
    for (const bool einverstanden : {false, true}) {
        SCOPED_TRACE(einverstanden);
        dialoge_.leeren();
        elster::fenster::ELStAMFenster w(mandant());
        // Cancel refuses the privacy notice and the window closes; OK keeps it visible.
        dialoge_.antworte(einverstanden ? dialoge::vbOK : dialoge::vbAbbrechen);
        anzeigen(w);
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt().at(0).titel, u"Datenschutzhinweis der Finanzverwaltung"_s);
        EXPECT_EQ(w.isVisible(), einverstanden);
        w.close();
    }
    // The consent is kept: the next activation asks nothing.
    dialoge_.leeren();
    // The consent given in the loop is kept, so no dialog is shown now.
    elster::fenster::ELStAMFenster w(mandant());
    anzeigen(w);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_TRUE(w.isVisible());
}

// The direct entry: every row in the grid; a row is written only when the checks pass, so an unknown
// status or employee stays in the grid with the message and nothing is stored.
TEST_F(ELStAMFensterTest, DirekteingabeImGitter)
{
    elster::ELStAMZeile z;
    z.PersonalNr = 1;
    z.Status = 31;
    z.gueltigAb = QDate(2024, 1, 1);
    z.Steuerklasse = 1;
    // The one stored row the grid starts with; the cases below edit it.
    ASSERT_EQ(elster::ELStAMDirektSpeichern(db(), z), QString());

    elster::fenster::ELStAMDirektEingabe d(mandant());
    d.show();
    steuerelemente::Gitter* g = d.gitter();
    steuerelemente::RecordsetModel* mod = g->modell();
    ASSERT_EQ(mod->zeilenAnzahl(), 1);
    // Columns are found by name, and only the allowance column's index is checked.
    const int status = mod->spalteNachName(u"Status"_s);
    const int personal = mod->spalteNachName(u"PersonalNr"_s);
    const int ab = mod->spalteNachName(u"gueltigAb"_s);
    const int klasse = mod->spalteNachName(u"Steuerklasse"_s);
    const int freibetrag = mod->spalteNachName(u"Freibetrag monatlich"_s);
    ASSERT_GE(freibetrag, 0);
    // Status and denominations are offered as code and text.
    steuerelemente::DropDown* liste = mod->spalte(status).dropDown;
    ASSERT_NE(liste, nullptr);
    // Twenty-one statuses are offered; entry 6 is code 31 with its text.
    EXPECT_EQ(liste->modell()->zeilenAnzahl(), 21);
    EXPECT_EQ(liste->modell()->anzeigeText(6, 0) + u";"_s + liste->modell()->anzeigeText(6, 1),
              u"31;Anmeldung gesendet und bestätigt ohne Fehler"_s);
    ASSERT_NE(mod->spalte(mod->spalteNachName(u"KonfessionskürzelAN"_s)).dropDown, nullptr);

    struct Fall {
        const char* name;
        int zeile;
        int spalte;
        QString eingabe;
        QString meldung;
    } const faelle[] = {
        {"unbekannter Status", 0, status, u"99"_s, u"Der Status 99 ist nicht zulässig. Bitte wählen Sie einen Status aus der Liste."_s},
        {"Steuerklasse 7", 0, klasse, u"7"_s, u"Die Steuerklasse muss zwischen 1 und 6 liegen."_s},
        {"ohne gültig ab", 0, ab, QString(), u"Bitte geben Sie das Datum \"gültig ab\" ein."_s},
    };
    // Each case edits the stored row; Update refuses with the message, and CancelUpdate drops the
    // edit so the next case starts from the stored values.
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        dialoge_.leeren();
        g->gehe(c.zeile, c.spalte);
        ASSERT_TRUE(mod->spalteAendern(c.zeile, c.spalte, c.eingabe));
        dialoge_.antworte(dialoge::vbOK);
        EXPECT_FALSE(g->Update());
        EXPECT_EQ(dialoge_.texte(), QStringList{c.meldung});
        g->CancelUpdate();
    }
    // The monthly allowance typed as an amount is stored exactly.
    dialoge_.leeren();
    g->gehe(0, freibetrag);
    ASSERT_TRUE(mod->spalteAendern(0, freibetrag, u"1.234,56"_s));
    // The edit passes the checks, and the stored row keeps status 31 with the exact amount.
    EXPECT_TRUE(g->Update());
    EXPECT_TRUE(dialoge_.texte().isEmpty()) << dialoge_.texte().join(u'|').toStdString();
    dao::Recordset rs = db().OpenRecordset(u"SELECT [Freibetrag monatlich] AS f, Status FROM ELStAM"_s, dao::Parameter{},
                                           dao::dbOpenSnapshot, dao::dbReadOnly);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["f"].alsCurrency(), basis::Currency::ausCent(123456));
    EXPECT_EQ(rs["Status"].alsLong(), 31);

    // A new row for an employee who does not exist is refused with the message; corrected, it is stored.
    g->gehe(1, personal);
    // Personnel number 7 does not exist; the other fields are valid, so only that check refuses.
    ASSERT_TRUE(mod->spalteAendern(1, personal, u"7"_s));
    ASSERT_TRUE(mod->spalteAendern(1, status, u"31"_s));
    ASSERT_TRUE(mod->spalteAendern(1, ab, u"01.03.2024"_s));
    ASSERT_TRUE(mod->spalteAendern(1, klasse, u"3"_s));
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(g->Update());
    EXPECT_EQ(dialoge_.texte(),
              QStringList{u"Der Mitarbeiter mit der Personalnummer 7 ist nicht vorhanden. Die Zeile wurde nicht gespeichert."_s});
    // Corrected to employee 1 it is stored, and both rows, each with status 31, count as confirmed
    // rows.
    ASSERT_TRUE(mod->spalteAendern(1, personal, u"1"_s));
    EXPECT_TRUE(g->Update());
    EXPECT_EQ(elster::ELStAMAngemeldeteZeilen(db(), 1).size(), 2);

    // Delete removes the marked row after the question.
    dialoge_.leeren();
    g->gehe(0, 0);
    // Yes to the delete question; the marked row 0 is removed and one confirmed row remains.
    dialoge_.antworte(dialoge::vbJa);
    EXPECT_TRUE(g->zeilenLoeschen());
    EXPECT_EQ(elster::ELStAMAngemeldeteZeilen(db(), 1).size(), 1);
}

} // namespace

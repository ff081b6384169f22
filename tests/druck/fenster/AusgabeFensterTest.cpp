// What a clerk meets around a print: the progress box only while the job runs, a cancelled PDF that
// is not written (and the message saying so), the real cause when no printer or no folder is there,
// and the report preview at 90 % of the main window that closes on Esc.
#include "druck/DruckFixture.h"
#include "druck/fenster/DruckLLDialog.h"
#include "druck/fenster/PDFAnzeige.h"
#include "frame/fenster/HauptFenster.h"
#include "plattform/bericht/fenster/BerichtOberflaeche.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPdfDocument>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace drucktest {
namespace {

const QString Praefix = QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!\r\r");

void taste(QWidget* w, int key)
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

// The shown progress boxes of the whole application.
int sichtbareBoxen()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
            ++n;
    return n;
}

// The report preview on screen; without one, a modal dialog in its place is closed so that the
// test does not hang, and nothing is returned.
druck::fenster::PDFAnzeige* gezeigteAnzeige()
{
    druck::fenster::PDFAnzeige* a = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<druck::fenster::PDFAnzeige*>(w); p && p->isVisible())
            a = p;
    if (!a)
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    return a;
}

// Calls tun with the report preview once its dialog runs. Asked every 100 ms, and only on the second
// sight in a row (the first may come from the events the viewer lets run while it is being shown,
// before its own loop takes keys), so that a slow machine or a sanitizer build finds it as a fast
// one does; after 30 s without it a modal dialog in its place is closed, so that the test fails
// instead of hanging.
std::unique_ptr<QTimer> sobaldGezeigt(std::function<void(druck::fenster::PDFAnzeige*)> tun)
{
    auto t = std::make_unique<QTimer>();
    QTimer* z = t.get();
    auto seit = std::make_shared<QElapsedTimer>();
    seit->start();
    auto gesehen = std::make_shared<int>(0);
    QObject::connect(z, &QTimer::timeout, z, [z, seit, gesehen, tun = std::move(tun)] {
        druck::fenster::PDFAnzeige* a = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<druck::fenster::PDFAnzeige*>(w); p && p->isVisible())
                a = p;
        *gesehen = a ? *gesehen + 1 : 0;
        if (*gesehen < 2 && seit->elapsed() < 30000)
            return;
        z->stop();
        if (a)
            tun(a);
        else
            gezeigteAnzeige();
    });
    z->start(100);
    return t;
}

// The window side of the program, with the box at once and a hand on its "Abbrechen".
class Oberflaeche : public bericht::fenster::BerichtOberflaeche {
public:
    using BerichtOberflaeche::BerichtOberflaeche;
    int abbrechenNach = -1;   // clicks "Abbrechen" in the box after so many progress texts
    int texte = 0;
    int boxenWaehrendDesLaufs = 0;
    bool boxText(const QString& text, int prozent) override
    {
        const bool r = BerichtOberflaeche::boxText(text, prozent);
        boxenWaehrendDesLaufs = std::max(boxenWaehrendDesLaufs, sichtbareBoxen());
        if (++texte == abbrechenNach && box())
            box()->findChild<QPushButton*>()->click();
        return r || BerichtOberflaeche::boxText(text, prozent);
    }
    bool optionenAbbrechen = false;
    bool optionenDialog(const QString& titel, const QString& text, bericht::DruckOptionen& o) override
    {
        return !optionenAbbrechen && BerichtOberflaeche::optionenDialog(titel, text, o);
    }
    QStringList vorschauen;
    void vorschau(const QString& pdf, const QString&) override
    {
        vorschauen << pdf;
        boxenBeiVorschau = sichtbareBoxen();
    }
    int boxenBeiVorschau = -1;
};

class Ausgabe : public DruckFixture {
protected:
    void SetUp() override
    {
        DruckFixture::SetUp();
        oberflaeche_.setzeBoxVerzoegerung(0);
        job_.setzeOberflaeche(&oberflaeche_);
        mitarbeiter(2, {{"Suchname", QStringLiteral("Zweite, Zoe")}, {"Adresse 1", QStringLiteral("Zoe Zweite")}});
        lauf(2, 5, geld(1000), geld(800));
    }
    void TearDown() override
    {
        job_.setzeOberflaeche(nullptr);
        bericht::fenster::BerichtOberflaeche::setzeDruckerListe({});
        bericht::fenster::BerichtOberflaeche::setzeVorschauFenster({});
        druck::setzeDruckLLDialog({});
        DruckFixture::TearDown();
    }
    void drucken(int ziel)
    {
        druck::DruckKontext& k = druck::kontext();
        k.FelderDefinieren = true;
        k.OhneSortierung = true;
        k.DruckAbrechnung = true;
        k.DruckDatenquellen = druck::AbrechnungDatenquellen();
        std::vector<druck::DruckVariable> v(1);
        int kopien = 1;
        dao::Recordset daten = journal();
        druck::ReportDrucken(m_, job_, daten, bericht::LL_PROJECT_LIST, false, {dao::Bookmark()}, false,
                             k.ReportPfad + QStringLiteral("Abrechnung.LST"), ziel, v, kopien, fenster_);
    }
    static void nachlaufen()
    {
        // Longer than the old box's own show timer.
        for (int i = 0; i < 5; ++i) {
            QThread::msleep(100);
            QCoreApplication::processEvents();
        }
    }
    Oberflaeche oberflaeche_;
};

TEST_F(Ausgabe, FortschrittNurWaehrendDesLaufs)
{
    drucken(bericht::ZielVorschau);
    EXPECT_EQ(oberflaeche_.boxenWaehrendDesLaufs, 1);
    ASSERT_EQ(oberflaeche_.vorschauen.size(), 1);
    EXPECT_EQ(oberflaeche_.boxenBeiVorschau, 0);
    EXPECT_EQ(oberflaeche_.box(), nullptr);
    nachlaufen();
    EXPECT_EQ(sichtbareBoxen(), 0);
    EXPECT_TRUE(dialoge_.gezeigt().empty());

    // A short job with the usual delay shows no box at all, now or later.
    Oberflaeche kurz;
    kurz.boxStart(QStringLiteral("Reportausgabe"));
    EXPECT_FALSE(kurz.boxText(QStringLiteral("1"), 50));
    kurz.boxEnde();
    nachlaufen();
    EXPECT_EQ(sichtbareBoxen(), 0);
}

TEST_F(Ausgabe, AbgebrochenesPdfWirdNichtGeschriebenUndGemeldet)
{
    {
        QFile alt(pdf_);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alte Datei");
    }
    oberflaeche_.abbrechenNach = 1;
    dialoge_.antworte(dialoge::vbOK);
    drucken(bericht::ZielPdfDatei);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Die Ausgabe wurde abgebrochen.\rDie PDF-Datei \"%1\" wurde nicht geschrieben.").arg(QDir::toNativeSeparators(pdf_)));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, QStringLiteral("Reportausgabe"));
    QFile f(pdf_);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("alte Datei"));
    nachlaufen();
    EXPECT_EQ(sichtbareBoxen(), 0);

    // "Abbruch" in the output options: nothing is put out, not even an empty page, and no message.
    dialoge_.leeren();
    oberflaeche_.abbrechenNach = -1;
    oberflaeche_.optionenAbbrechen = true;
    drucken(0);
    oberflaeche_.optionenAbbrechen = false;
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_TRUE(oberflaeche_.vorschauen.isEmpty());
    EXPECT_TRUE(job_.vorschauDatei().isEmpty());
    EXPECT_EQ(oberflaeche_.texte, 1);

    // Without a cancel the file is replaced, readable only by its owner.
    dialoge_.leeren();
    oberflaeche_.abbrechenNach = -1;
    drucken(bericht::ZielPdfDatei);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    EXPECT_EQ(seiten().size(), 2);
    EXPECT_EQ(QFile::permissions(pdf_) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(Ausgabe, GeraetefehlerNennenDieUrsache)
{
    struct Fall {
        const char* name;
        QStringList drucker;
        int ziel;
        QString pdf;
        QString text;
    };
    const QString fehlt = ordner() + QStringLiteral("/gibtsnicht");
    const Fall faelle[] = {
        {"kein Drucker", {}, bericht::ZielDrucker, pdf_,
         QStringLiteral("Es ist kein Drucker installiert.\rBitte richten Sie einen Drucker ein oder wählen Sie die Ausgabe in eine PDF-Datei.")},
        {"Ordner fehlt", {QStringLiteral("Laser")}, bericht::ZielPdfDatei, fehlt + QStringLiteral("/a.pdf"),
         QStringLiteral("Der Ordner \"%1\" für die PDF-Datei existiert nicht.\rBitte wählen Sie einen vorhandenen Ordner.")
             .arg(QDir::toNativeSeparators(fehlt))},
        {"Ordner schreibgeschützt", {QStringLiteral("Laser")}, bericht::ZielPdfDatei, ordner() + QStringLiteral("/nurlesen/a.pdf"),
         QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden.\rBitte prüfen Sie, ob der Ordner \"%2\" beschreibbar ist und "
                        "die Datei nicht von einem anderen Programm geöffnet ist.")
             .arg(QDir::toNativeSeparators(ordner() + QStringLiteral("/nurlesen/a.pdf")),
                  QDir::toNativeSeparators(ordner() + QStringLiteral("/nurlesen")))},
    };
    QDir().mkpath(ordner() + QStringLiteral("/nurlesen"));
    QFile::setPermissions(ordner() + QStringLiteral("/nurlesen"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.pdf.contains(QStringLiteral("/nurlesen/"))) {
            QFile probe(ordner() + QStringLiteral("/nurlesen/probe"));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                continue;   // root writes anywhere; the other cases still run
            }
        }
        dialoge_.leeren();
        const QStringList drucker = f.drucker;
        bericht::fenster::BerichtOberflaeche::setzeDruckerListe([drucker] { return drucker; });
        job_.setzePdfDatei(f.pdf);
        dialoge_.antworte(dialoge::vbOK);
        drucken(f.ziel);
        ASSERT_FALSE(dialoge_.gezeigt().empty());
        EXPECT_EQ(dialoge_.gezeigt()[0].text, Praefix + f.text);
        EXPECT_FALSE(QFileInfo::exists(f.pdf));
    }
    QFile::setPermissions(ordner() + QStringLiteral("/nurlesen"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Ausgabe, BerichtsvorschauGrossUndEscSchliesst)
{
    frame::HauptFenster h(m_);
    h.setGeometry(50, 50, 1200, 900);
    h.show();
    druck::fenster::DruckRegistrieren();
    job_.setzeOberflaeche(nullptr);
    bericht::fenster::BerichtOberflaeche echt(&h);
    echt.setzeBoxVerzoegerung(0);
    job_.setzeOberflaeche(&echt);
    abrechnungDrucken(journal());   // the file to show
    bool gesehen = false;
    const auto warten = sobaldGezeigt([&](druck::fenster::PDFAnzeige* a) {
        gesehen = true;
        EXPECT_TRUE(a->berichtsVorschau());
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Lohnabrechnung Mai"));
        EXPECT_FALSE(a->knopf(2)->isVisible());
        EXPECT_TRUE(a->knopf(0)->isVisible());
        EXPECT_TRUE(a->knopf(1)->isVisible());
        EXPECT_EQ(a->size(), QSize(qRound(h.frameGeometry().width() * 0.9), qRound(h.frameGeometry().height() * 0.9)));
        EXPECT_EQ(sichtbareBoxen(), 0);
        taste(a->knopf(1), Qt::Key_Escape);
    });
    echt.vorschau(pdf_, QStringLiteral("Lohnabrechnung Mai"));
    EXPECT_TRUE(gesehen);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    job_.setzeOberflaeche(&oberflaeche_);

    // The wage tax return viewer keeps its own role: Esc asks for another return.
    druck::fenster::PDFAnzeige lsta(&h);
    lsta.DateinamezurAnzeige(pdf_);
    lsta.show();
    QApplication::processEvents();
    EXPECT_EQ(lsta.size(), QSize(qRound(h.frameGeometry().width() * 0.9), qRound(h.frameGeometry().height() * 0.9)));
    EXPECT_TRUE(lsta.knopf(2)->isVisible());
    dialoge_.antworteText(QString());
    taste(lsta.knopf(1), Qt::Key_Escape);
    EXPECT_TRUE(lsta.isVisible());
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, QStringLiteral("Lohnsteueranmeldung auswählen"));
    lsta.knopf(0)->click();   // "Schließen"
    EXPECT_FALSE(lsta.isVisible());
    h.ohneEndbehandlung();
}

// "Drucken" in a report's preview paints the report again for the printer: the printed PDF holds
// the report's text, page by page as the preview shows it, not pictures of the preview's pages.
TEST_F(Ausgabe, VorschauDrucktDenBerichtMitText)
{
    druck::fenster::DruckRegistrieren();
    bericht::fenster::BerichtOberflaeche echt;
    echt.setzeBoxVerzoegerung(0);
    job_.setzeOberflaeche(&echt);
    const QString gedruckt = ordner() + QStringLiteral("/gedruckt.pdf");
    const auto texte = [](QPdfDocument& d) {
        QStringList s;
        for (int i = 0; i < d.pageCount(); ++i)
            s << d.getAllText(i).text();
        return s;
    };
    QStringList vorschau;
    const auto warten = sobaldGezeigt([&](druck::fenster::PDFAnzeige* a) {
        vorschau = texte(*a->dokument());
        a->druckerErzeugen = [&gedruckt] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(gedruckt);
            return p;
        };
        a->druckDialog = [](QPrinter&) { return true; };
        a->knopf(1)->click();   // "Drucken"
        a->knopf(0)->click();   // "Schließen"
    });
    druck::DruckKontext& k = druck::kontext();
    k.OhneSortierung = true;
    k.FelderDefinieren = true;
    k.DruckAbrechnung = true;
    k.DruckDatenquellen = druck::AbrechnungDatenquellen();
    std::vector<druck::DruckVariable> v(1);
    int kopien = 1;
    dao::Recordset daten = journal();
    druck::ReportDrucken(m_, job_, daten, bericht::LL_PROJECT_LIST, false, {dao::Bookmark()}, false, k.ReportPfad + QStringLiteral("Abrechnung.LST"),
                         bericht::ZielVorschau, v, kopien, fenster_);
    job_.setzeOberflaeche(&oberflaeche_);

    ASSERT_FALSE(vorschau.isEmpty());
    EXPECT_TRUE(vorschau.join(QString()).contains(QStringLiteral("Zweite, Zoe"))) << vorschau.join(QLatin1Char('|')).toStdString();
    QPdfDocument druck;
    ASSERT_EQ(druck.load(gedruckt), QPdfDocument::Error::None);
    EXPECT_EQ(texte(druck), vorschau);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

} // namespace
} // namespace drucktest

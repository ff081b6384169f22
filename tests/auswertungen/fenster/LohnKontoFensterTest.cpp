// The payroll account window driven as a clerk drives it: the grid of an employee and of the firm,
// groups and hidden columns, the correction of the carried-forward row (Tab, Esc, a cleared cell,
// F9, leaving the row), the print of another year than the client's, the chart of marked values
// with its copy to the clipboard, and the choices that survive reopening.
#include "abrechnung/MandantFixture.h"
#include "auswertungen/fenster/DruckAufnahme.h"
#include "auswertungen/fenster/Grafik1.h"
#include "auswertungen/fenster/LohnKontoFenster.h"
#include "druck/DruckKontext.h"
#include "frame/fenster/Formhilfen.h"
#include "plattform/steuerelemente/Eingaben.h"
#include "plattform/steuerelemente/SchluesselLeiste.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPieSeries>
#include <QPointer>
#include <QAbstractAxis>
#include <functional>

using namespace Qt::StringLiterals;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u" | "_s).toStdString() << ']'; }

namespace {

using abrechnungtest::geld;
using auswertungen::fenster::Grafik1;
using auswertungen::fenster::LohnKonto;

void taste(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent druck(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod);
    QApplication::sendEvent(w, &los);
}

class LohnKontoFenster : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        mitarbeiter(1, {{"Suchname", u"Müller, Jürgen"_s}, {"Sozialversicherungs-Nr", u"12150380M123"_s}});
        mitarbeiter(2, {{"Suchname", u"Schäfer, Anna"_s}});
        konto(1, 2024, 0, {{"Lohnsteuer", geld(100)}, {"Gesamt-Brutto", geld(1000)}});
        konto(1, 2024, 3, {{"Lohnsteuer", geld(444.44)}, {"Gesamt-Brutto", geld(2500)}, {"Auszahlung", geld(1800)}});
        konto(2, 2024, 3, {{"Lohnsteuer", geld(55.5)}, {"KV AGAnteil", geld(120)}});
        konto(1, 2022, 3, {{"Lohnsteuer", geld(222.22)}, {"Gesamt-Brutto", geld(2100)}});
    }
    void TearDown() override
    {
        Grafik1::setzeMenueWahl({});
        MandantFixture::TearDown();
    }

    void konto(int nr, int jahr, int monat, abrechnungtest::Werte werte)
    {
        werte.insert(werte.begin(), {{"PersonalNr", nr}, {"Jahr", jahr}, {"Monat", monat}});
        einfuegen("Lohnkonto", werte);
    }

    std::unique_ptr<LohnKonto> fenster(long nr)
    {
        auto f = std::make_unique<LohnKonto>(m_, nr);
        f->show();
        QApplication::processEvents();
        return f;
    }

    // The carried-forward value of employee 1 in 2024 as stored.
    QString vortrag(const char* feld)
    {
        dao::Recordset rs = db().OpenRecordset(
            u"SELECT [%1] AS w FROM Lohnkonto WHERE PersonalNr = 1 AND Jahr = 2024 AND Monat = 0"_s.arg(QString::fromUtf8(feld)));
        return rs.Eof() ? u"<keine Zeile>"_s : rs[u"w"_s].istNull() ? u"<Null>"_s : rs[u"w"_s].alsText();
    }

    static int spalte(const LohnKonto& f, const QString& name) { return f.tabelle().spalteVon(name); }

    // Opens the editor of the current cell, types the text into it and returns the editor.
    static QLineEdit* tippen(LohnKonto& f, const QString& text)
    {
        if (!f.gitter()->offenerEditor())
            f.gitter()->edit(f.gitter()->currentIndex());
        auto* e = qobject_cast<QLineEdit*>(f.gitter()->offenerEditor());
        if (e)
            e->setText(text);
        return e;
    }

    // The 4-byte change counter in the header of the client file.
    QByteArray aenderungszaehler()
    {
        QFile f(m_.MandantDatei);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.read(28).mid(24, 4);
    }
};

TEST_F(LohnKontoFenster, KontoGruppenUndLeerspalten)
{
    auto f = fenster(1);
    EXPECT_EQ(f->windowTitle(), u"Lohnkonto für Personal-Nr: 1"_s);
    EXPECT_EQ(f->kopfName()->text(), u"Müller, Jürgen"_s);
    EXPECT_EQ(f->kopfSvNr()->text(), u"12150380M123"_s);
    EXPECT_EQ(f->jahrFeld()->text(), u"2024"_s);
    const int lst = spalte(*f, u"Lohnsteuer"_s) + 1;
    EXPECT_EQ((QStringList{f->zelltext(0, 0), f->zelltext(0, lst), f->zelltext(1, lst), f->zelltext(3, lst), f->zelltext(13, 0),
                           f->zelltext(13, lst)}),
              (QStringList{u"Vortrag"_s, u"100,00"_s, QString(), u"444,44"_s, u"Jahres-Summen"_s, u"544,44"_s}));
    EXPECT_FALSE(f->leiste()->knopf(u"Grafik"_s)->isEnabled());

    f->gruppenListe()->setCurrentIndex(auswertungen::GruppeNurANEingeschraenkt);
    f->leerKasten()->setChecked(true);
    EXPECT_EQ(f->sichtbareSpalten(), (QStringList{u"Monat"_s, u"Lohnsteuer"_s, u"Gesamt-Brutto"_s, u"Auszahlung"_s}));
    f->leerKasten()->setChecked(false);
    EXPECT_EQ(f->sichtbareSpalten().size(), 1 + auswertungen::LohnKontoGruppenNamen(auswertungen::GruppeNurANEingeschraenkt).size());

    // Another employee typed into the field; a number that no employee has is put back.
    f->personalFeld()->setEditText(u"2"_s);
    f->LohnKontoKopf();
    EXPECT_EQ(f->windowTitle(), u"Lohnkonto für Personal-Nr: 2"_s);
    EXPECT_EQ(f->zelltext(3, lst), u"55,50"_s);
    f->personalFeld()->setEditText(u"99"_s);
    f->LohnKontoKopf();
    EXPECT_EQ(f->personalFeld()->currentText(), u"2"_s);
    EXPECT_EQ(f->personalNummer(), 2);

    // The year typed: the rows of 2022 (none for this employee).
    f->jahrFeld()->setText(u"2022"_s);
    EXPECT_EQ(f->zelltext(3, lst), QString());
    f->close();

    auto firma = fenster(-1);
    EXPECT_EQ(firma->windowTitle(), u"Firmen-Lohnkonto"_s);
    EXPECT_EQ(firma->kopfName()->text(), u"Firmen-Lohnkonto"_s);
    EXPECT_FALSE(firma->personalFeld()->isEnabled());
    EXPECT_FALSE(firma->leiste()->knopf(u"Ändern"_s)->isEnabled());
    EXPECT_FALSE(firma->leiste()->knopf(u"Suchen"_s)->isEnabled());
    EXPECT_EQ(firma->zelltext(3, lst), u"499,94"_s);
    EXPECT_EQ(firma->zelltext(1, lst), u" "_s);
    // F5 and Ctrl+K do nothing in a firm account.
    taste(firma->gitter(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(firma->korrekturAktiv());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST_F(LohnKontoFenster, KorrekturDesVortrags)
{
    // An account whose columns are all hidden as empty: the box is unticked so that values can be typed.
    auto leer = fenster(2);
    leer->jahrFeld()->setText(u"2023"_s);
    leer->leerKasten()->setChecked(true);
    EXPECT_EQ(leer->sichtbareSpalten(), QStringList{u"Monat"_s});
    leer->befehl(u"Ändern"_s);
    EXPECT_TRUE(leer->korrekturAktiv());
    EXPECT_FALSE(leer->leerKasten()->isChecked());
    leer->befehl(u"Schließen"_s);
    EXPECT_FALSE(leer->korrekturAktiv());
    EXPECT_TRUE(leer->isVisible());

    auto f = fenster(1);
    const int lst = spalte(*f, u"Lohnsteuer"_s);
    const int kist = spalte(*f, u"Kirchensteuer"_s);
    f->befehl(u"Ändern"_s);
    ASSERT_TRUE(f->korrekturAktiv());
    EXPECT_EQ(f->leiste()->knopf(u"Ändern"_s)->text(), u"Speichern<F9>"_s);
    EXPECT_EQ(f->leiste()->knopf(u"Schließen"_s)->text(), u"Abbruch"_s);
    EXPECT_FALSE(f->leiste()->knopfSichtbar(u"Drucken"_s));
    EXPECT_FALSE(f->jahrFeld()->isEnabled());
    EXPECT_FALSE(f->leerKasten()->isEnabled());
    EXPECT_EQ(f->gitter()->currentIndex().row(), 0);
    EXPECT_EQ(f->gitter()->currentIndex().column(), lst);

    // Two cells changed: the first is left with Tab, the second is still being edited when Esc comes.
    QLineEdit* e = tippen(*f, u"150,25"_s);
    ASSERT_NE(e, nullptr);
    taste(e, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(f->gitter()->currentIndex().column(), kist);
    e = tippen(*f, u"12,34"_s);
    ASSERT_NE(e, nullptr);
    taste(e, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(f->korrekturAktiv());
    EXPECT_EQ(vortrag("Lohnsteuer"), u"150.25"_s);
    EXPECT_EQ(vortrag("Kirchensteuer"), u"<Null>"_s);
    EXPECT_EQ(f->zelltext(0, lst + 1), u"150,25"_s);
    EXPECT_EQ(f->zelltext(13, lst + 1), u"594,69"_s);
    EXPECT_EQ(f->leiste()->knopf(u"Schließen"_s)->text(), u"Schließen"_s);
    EXPECT_EQ(f->leiste()->knopf(u"Ändern"_s)->toolTip(), u"Korrekturmodus einschalten"_s);

    // A cleared cell stores Null; F9 while still in the cell takes it and ends the mode.
    f->befehl(u"Ändern"_s);
    e = tippen(*f, u"  "_s);
    ASSERT_NE(e, nullptr);
    taste(e, Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_FALSE(f->korrekturAktiv());
    EXPECT_EQ(vortrag("Lohnsteuer"), u"<Null>"_s);
    EXPECT_EQ(f->zelltext(0, lst + 1), u" "_s);
    EXPECT_EQ(f->zelltext(13, lst + 1), u"444,44"_s);

    // Letters in an amount column store nothing; leaving the row ends the mode.
    f->befehl(u"Ändern"_s);
    e = tippen(*f, u"abc"_s);
    ASSERT_NE(e, nullptr);
    f->gitter()->setCurrentIndex(f->gitter()->model()->index(3, lst));
    QApplication::processEvents();
    EXPECT_FALSE(f->korrekturAktiv());
    EXPECT_EQ(vortrag("Lohnsteuer"), u"<Null>"_s);
    EXPECT_EQ(vortrag("Gesamt-Brutto"), u"1000"_s);
    EXPECT_TRUE(dialoge_.gezeigt().empty());

    // A write the database refuses is reported.
    db().Execute(u"CREATE TRIGGER gesperrt BEFORE UPDATE ON Lohnkonto BEGIN SELECT RAISE(ABORT, 'Zeile gesperrt'); END"_s);
    f->befehl(u"Ändern"_s);
    e = tippen(*f, u"7"_s);
    ASSERT_NE(e, nullptr);
    dialoge_.antworte(dialoge::vbOK);
    f->befehl(u"Ändern"_s);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Fehler beim Speichern der Daten!\rNr: "_s));
    EXPECT_EQ(dialoge_.gezeigt()[0].titel, u"Lohnkonto für Personal-Nr: 1"_s);
}

TEST_F(LohnKontoFenster, DruckEinesAnderenJahresSchreibtDenMandantenNicht)
{
    auswertungstest::DruckAufnahme leser;
    const QStringList& arten = leser.arten;
    // The report choice of this kind is already remembered.
    m_.EinstellungSchreiben(u"VorgabeRPTPersonalListeLohnkonto"_s, u"PersonalListeLohnkonto.LST"_s);
    m_.EinstellungSchreiben(u"VorgabeRPTEinstellungenPersonalListeLohnkonto"_s, u"0,1"_s);
    const QVariant mandantenJahr = db().OpenRecordset(u"SELECT [Aktuelles Abrechnungsjahr] AS j FROM Mandanten"_s)[u"j"_s].Value();
    auto f = fenster(1);
    f->jahrFeld()->setText(u"2022"_s);
    const QByteArray zaehler = aenderungszaehler();
    ASSERT_EQ(zaehler.size(), 4);
    f->befehl(u"Drucken"_s);
    EXPECT_EQ(arten, QStringList{u"PersonalListeLohnkonto"_s});
    EXPECT_TRUE(leser.text.contains(u"Lohnkonto 2022"_s)) << leser.text.toStdString();
    EXPECT_TRUE(leser.text.contains(u"222,22"_s));
    EXPECT_FALSE(leser.text.contains(u"444,44"_s));
    EXPECT_EQ(aenderungszaehler(), zaehler);
    EXPECT_EQ(m_.AbrJahr, 2024);
    EXPECT_EQ(db().OpenRecordset(u"SELECT [Aktuelles Abrechnungsjahr] AS j FROM Mandanten"_s)[u"j"_s].Value(), mandantenJahr);
    EXPECT_FALSE(druck::kontext().DruckLohnkonto);
    EXPECT_EQ(druck::kontext().DruckLohnkontoJahr, 0);

    // The firm account prints the sums of all employees of the year shown.
    leser.text.clear();
    auto firma = fenster(-1);
    firma->befehl(u"Drucken"_s);
    EXPECT_TRUE(leser.text.contains(u"Firmen-Lohnkonto 2024"_s)) << leser.text.toStdString();
    EXPECT_TRUE(leser.text.contains(u"499,94"_s));

    // A text in the employee field that is no number reads no data row.
    leser.text.clear();
    f->personalFeld()->setEditText(u"1 OR 1=1"_s);
    dialoge_.antworte(dialoge::vbOK);
    f->befehl(u"Drucken"_s);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Fehler beim Ermitteln der Lohnkonto-Werte!\r\rNr: 13\rBeschreibung: Typen unverträglich"_s);
    EXPECT_TRUE(leser.text.isEmpty());
    EXPECT_FALSE(druck::kontext().DruckLohnkonto);
}

TEST_F(LohnKontoFenster, GrafikAusMarkiertenWerten)
{
    auto f = fenster(1);
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_EQ(f->grafikErzeugen(), nullptr);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text, u"Bitte erst Spalten oder Zeilen markieren, die in eine Grafik umgesetzt werden sollen!"_s);

    const int lst = spalte(*f, u"Lohnsteuer"_s);
    f->gitter()->selectColumn(lst);
    EXPECT_TRUE(f->leiste()->knopf(u"Grafik"_s)->isEnabled());
    std::unique_ptr<Grafik1> g(f->grafikErzeugen());
    ASSERT_TRUE(g);
    const auswertungen::GrafikDaten& d = g->daten();
    EXPECT_EQ(d.titel, u"Lohnkonto 2024 - Müller, Jürgen"_s);
    ASSERT_EQ(d.punkte.size(), 13);
    EXPECT_EQ(d.punkte.first(), u"Vortrag"_s);
    EXPECT_EQ(d.punkte.last(), u"Dez"_s);
    ASSERT_EQ(d.saetze.size(), 1u);
    EXPECT_EQ(d.saetze[0].legende, u"Lohnsteuer"_s);
    EXPECT_EQ(d.saetze[0].werte[3], std::optional<float>(444.44f));
    EXPECT_FALSE(d.saetze[0].werte[1].has_value());
    EXPECT_EQ(g->art(), Grafik1::Balken3D);
    EXPECT_EQ(g->schriftFamilie(), 0);
    EXPECT_EQ(g->raster(), 0);

    // The window shows its title; "Kreis 2D" redraws as a pie at once.
    g->show();
    QApplication::processEvents();
    EXPECT_EQ(g->windowTitle(), u"Grafik: Lohnkonto 2024 - Müller, Jürgen"_s);
    g->liste(0)->setCurrentIndex(0);
    ASSERT_FALSE(g->chart()->series().isEmpty());
    EXPECT_NE(qobject_cast<QPieSeries*>(g->chart()->series().first()), nullptr);

    // Copying: the picture, and as "metafile" a PDF beside it; no choice copies nothing.
    QApplication::clipboard()->setMimeData(new QMimeData);
    int wahl = 0;
    Grafik1::setzeMenueWahl([&wahl](QWidget*, const QStringList& texte) {
        EXPECT_EQ(texte, (QStringList{u"als Bitmap in Zwischenablage"_s, u"als Metafile in Zwischenablage"_s}));
        return wahl;
    });
    taste(g->chartView(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasImage());
    wahl = 1;
    g->befehl(u"Kopieren"_s);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(u"application/pdf"_s));
    wahl = 2;
    g->befehl(u"Kopieren"_s);
    const QMimeData* ablage = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(ablage->hasImage());
    EXPECT_TRUE(ablage->data(u"application/pdf"_s).startsWith("%PDF"));

    // The print "Grafik" with the chart as its picture.
    {
        auswertungstest::DruckAufnahme leser;
        taste(g->chartView(), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(leser.arten, QStringList{u"Grafik"_s});
        EXPECT_TRUE(leser.text.contains(u"Geschäftsgrafik"_s)) << leser.text.toStdString();
    }
    g->close();

    // A row chart of the group "Nur AG": one point per visible column.
    f->gitter()->clearSelection();
    f->gruppenListe()->setCurrentIndex(auswertungen::GruppeNurAG);
    f->leerKasten()->setChecked(true);
    f->gitter()->selectRow(3);
    std::unique_ptr<Grafik1> z(f->grafikErzeugen());
    ASSERT_TRUE(z);
    EXPECT_EQ(z->daten().punkte, (QStringList{u"Auszahlung"_s}));
    ASSERT_EQ(z->daten().saetze.size(), 1u);
    EXPECT_EQ(z->daten().saetze[0].legende, u"Mär"_s);
    f->leerKasten()->setChecked(false);
    f->gitter()->selectRow(13);
    std::unique_ptr<Grafik1> s(f->grafikErzeugen());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->daten().punkte.size(), static_cast<int>(f->sichtbareSpalten().size()) - 1);
    EXPECT_EQ(s->daten().saetze[0].legende, u"Jahres-Summen"_s);
}

// The chart opened from the account in the main window's area: Esc and "Schließen" close its frame
// too, so that no empty frame stays in the area (and under "Fenster"). Each drawing replaces the
// axes of the one before; the replaced ones are gone, not left behind.
TEST_F(LohnKontoFenster, GrafikSchliesstMitIhremRahmen)
{
    const std::function<void(Grafik1&)> schliessen[] = {
        [](Grafik1& g) { taste(g.chartView(), Qt::Key_Escape); },
        [](Grafik1& g) { g.befehl(u"Schließen"_s); },
    };
    for (std::size_t fall = 0; fall < std::size(schliessen); ++fall) {
        SCOPED_TRACE(fall);
        QMdiArea flaeche;
        flaeche.resize(1000, 700);
        flaeche.show();
        auto* konto = new LohnKonto(m_, 1);
        konto->setAttribute(Qt::WA_DeleteOnClose);
        flaeche.addSubWindow(konto)->show();
        QApplication::processEvents();
        konto->gitter()->selectColumn(spalte(*konto, u"Lohnsteuer"_s));
        konto->befehl(u"Grafik"_s);
        QApplication::processEvents();
        ASSERT_EQ(flaeche.subWindowList().size(), 2);
        auto* g = qobject_cast<Grafik1*>(flaeche.subWindowList().last()->widget());
        ASSERT_TRUE(g);
        EXPECT_EQ(flaeche.subWindowList().last()->windowTitle(), u"Grafik: Lohnkonto 2024 - Müller, Jürgen"_s);

        QList<QPointer<QAbstractAxis>> alteAchsen;
        for (QAbstractAxis* a : g->chart()->axes())
            alteAchsen << a;
        ASSERT_FALSE(alteAchsen.isEmpty());
        g->liste(2)->setCurrentIndex(1);
        for (const QPointer<QAbstractAxis>& a : alteAchsen)
            EXPECT_TRUE(a.isNull());
        EXPECT_FALSE(g->chart()->axes().isEmpty());

        const QPointer<QMdiSubWindow> rahmen = flaeche.subWindowList().last();
        schliessen[fall](*g);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(rahmen.isNull() || rahmen->isHidden());
        ASSERT_EQ(flaeche.subWindowList().size(), 1);
        EXPECT_EQ(flaeche.subWindowList().first()->widget(), konto);
    }
}

// The bold "Jahres-Summen" of the month column shows whole in the grid's font, small or large, and
// the sums row is bold in that font, not in another.
TEST_F(LohnKontoFenster, JahresSummenGanzInDerSchriftDesGitters)
{
    for (const double punkte : {8.0, 12.0, 16.0}) {
        SCOPED_TRACE(punkte);
        auto f = fenster(1);
        // As the program font comes: on the grid and on its headers.
        QHeaderView* monate = f->gitter()->verticalHeader();
        QFont schrift = f->gitter()->font();
        schrift.setPointSizeF(punkte);
        f->gitter()->setFont(schrift);
        monate->setFont(schrift);
        QApplication::processEvents();
        const QFont zeile = f->gitter()->model()->headerData(auswertungen::LohnKontoSummenZeile, Qt::Vertical, Qt::FontRole).value<QFont>();
        EXPECT_TRUE(zeile.bold());
        EXPECT_EQ(zeile.pointSizeF(), punkte);
        EXPECT_EQ(f->gitter()->model()->index(auswertungen::LohnKontoSummenZeile, 0).data(Qt::FontRole).value<QFont>(), zeile);
        // The label with the padding of the column's style on both sides.
        EXPECT_GE(monate->width(), QFontMetrics(zeile).horizontalAdvance(u"Jahres-Summen"_s) + 12);
    }
}

// A year outside 1900 to 2100 gets the range message and the lower bound.
TEST_F(LohnKontoFenster, JahrAusserhalbDesBereichs)
{
    steuerelemente::Fensterdienste* vorher = steuerelemente::setzeFensterdienste(nullptr);
    frame::FensterdiensteEinrichten();
    auto f = fenster(1);
    for (const char* eingabe : {"1899", "2101"}) {
        SCOPED_TRACE(eingabe);
        dialoge_.antworte(dialoge::vbOK);
        f->jahrFeld()->setFocus();
        f->jahrFeld()->setText(QString::fromUtf8(eingabe));
        f->jahrFeld()->setModified(true);
        emit f->jahrFeld()->editingFinished();
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(u"Die Eingabe liegt nicht im festgelegten Bereich!"_s));
        EXPECT_EQ(f->jahrFeld()->text(), u"1900"_s);
        dialoge_.leeren();
    }
    f.reset();
    steuerelemente::setzeFensterdienste(vorher);
}

TEST_F(LohnKontoFenster, AuswahlUeberstehtDasWiederOeffnen)
{
    {
        auto firma = fenster(-1);
        firma->gruppenListe()->setCurrentIndex(auswertungen::GruppeNurAG);
        firma->leerKasten()->setChecked(true);
        firma->close();
    }
    auto firma = fenster(-1);
    EXPECT_EQ(firma->gruppenListe()->currentIndex(), auswertungen::GruppeNurAG);
    EXPECT_TRUE(firma->leerKasten()->isChecked());
    EXPECT_EQ(firma->sichtbareSpalten(), (QStringList{u"Monat"_s, u"KV AGAnteil"_s, u"Auszahlung"_s}));
    auto einzel = fenster(1);
    EXPECT_EQ(einzel->gruppenListe()->currentIndex(), auswertungen::GruppeAlle);
    EXPECT_FALSE(einzel->leerKasten()->isChecked());
}

} // namespace

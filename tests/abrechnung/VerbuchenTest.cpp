// Posting pay runs into the payroll accounts and reversing them: the field mapping, replacing
// instead of adding, the choice of runs, the leave carried into the year values, and the rollback
// of a whole call after a failure.
#include "MandantFixture.h"

#include "abrechnung/Verbuchen.h"
#include "abrechnung/VerbuchenZuordnung.h"
#include "konstanten/JahresKonstanten.h"

#include <QSet>

using abrechnung::Verbuchen;
using abrechnung::testhaken::nachVerbuchtemLauf;
using abrechnungtest::geld;
using abrechnungtest::Werte;
using basis::Currency;

namespace {

Currency eur(double d) { return Currency::ausDouble(d); }

class VerbuchenTest : public abrechnungtest::MandantFixture {
protected:
    void SetUp() override
    {
        MandantFixture::SetUp();
        // The minimum pension base of the posting comes from the program's current constants.
        konstanten::aktuellSetzen(konstanten::JahresParameter(2024, 5, 7, false));
        for (int nr = 1; nr <= 5; ++nr)
            mitarbeiter(nr);
    }
    void TearDown() override
    {
        nachVerbuchtemLauf = nullptr;
        MandantFixture::TearDown();
    }

    // A run of employee nr in month 5 of 2024 (or the given month) with the fields given.
    void lauf(int nr, Werte werte = {}, int monat = 5)
    {
        werte.insert(werte.begin(), {{"PersonalNr", nr}, {"Abrechnungsjahr", 2024}, {"Abrechnungsmonat", monat}});
        einfuegen("Lohnjournal", werte);
    }
    void portalZeile(int nr, int monat = 5)
    {
        einfuegen("SVMeldeportal", {{"PersonalNr", nr}, {"Jahr", 2024}, {"Monat", monat}, {"SVTage", 30}});
    }

    // The month's runs as the pay-run window lists them.
    dao::Recordset monatsliste()
    {
        return db().OpenRecordset(
            QStringLiteral("SELECT * FROM Lohnjournal WHERE Abrechnungsjahr = 2024 AND Abrechnungsmonat = 5 ORDER BY PersonalNr"),
            dao::dbOpenDynaset);
    }

    bool verbuchen(dao::Recordset& journal, bool nurAktuelle, const QList<dao::Bookmark>& liste, bool storno)
    {
        bool fehler = false;
        Verbuchen(m_, journal, nurAktuelle, liste, storno, fehler);
        return fehler;
    }
    bool alleVerbuchen(bool storno = false)
    {
        dao::Recordset j = monatsliste();
        return verbuchen(j, false, {dao::Bookmark()}, storno);
    }

    dao::Recordset lesen(const QString& sql, const dao::Parameter& p = {})
    {
        return db().OpenRecordset(sql, p, dao::dbOpenDynaset, dao::dbReadOnly);
    }
    dao::Recordset konto(int nr, int monat = 5)
    {
        return lesen(QStringLiteral("SELECT * FROM Lohnkonto WHERE PersonalNr = ? AND Jahr = 2024 AND Monat = ?"), {nr, monat});
    }
    long anzahl(const QString& sql, const dao::Parameter& p = {}) { return lesen(sql, p).Fields(0).alsLong(); }
    bool verbucht(int nr)
    {
        return anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnjournal WHERE PersonalNr = ? AND Abrechnungsmonat = 5 "
                                     "AND Verbucht = True"),
                      {nr})
               == 1;
    }
    // Employees whose month-5 run is marked as posted.
    QSet<int> verbuchte()
    {
        QSet<int> s;
        for (int nr = 1; nr <= 5; ++nr)
            if (verbucht(nr))
                s << nr;
        return s;
    }

    // Every row of the tables a posting touches, as sorted text lines.
    QStringList abbild()
    {
        QStringList zeilen;
        for (const char* t : {"Lohnjournal", "Lohnkonto", "Jahreswerte", "SVMeldeportal"}) {
            dao::Recordset rs = lesen(QStringLiteral("SELECT * FROM %1").arg(QString::fromUtf8(t)));
            if (rs.RecordCount() == 0)
                continue;
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                QString z = QString::fromUtf8(t);
                for (int i = 0; i < rs.Fields().Count(); ++i)
                    z += QLatin1Char('|') + (rs.Fields(i).istNull() ? QStringLiteral("<Null>") : rs.Fields(i).alsText());
                zeilen << z;
            }
        }
        zeilen.sort();
        return zeilen;
    }
};

// Every mapped field of the run reaches its account field; a second posting replaces the row's
// values (a value gone Null becomes Null) and never adds a row or an amount.
TEST_F(VerbuchenTest, VerbuchenUebertraegtJedesFeldUndErsetztBeimErneutenVerbuchen)
{
    // A distinct value in every source field (amounts with four decimals).
    const auto& zuordnung = abrechnung::LohnkontoZuordnung();
    std::vector<QByteArray> namen;
    Werte werte;
    for (int i = 0; i < abrechnung::AnzahlKontoFelder; ++i)
        namen.push_back(QString::fromUtf16(zuordnung[i].journal).toUtf8());
    for (int i = 0; i < abrechnung::AnzahlKontoFelder; ++i) {
        QVariant w = geld(i + 1 + 0.1234);
        if (namen[i] == "Akkordstunden" || namen[i] == "Urlaub genommen")
            w = float(i + 1.5);
        else if (namen[i] == "SV-Tage")
            w = 30;
        werte.push_back({namen[i].constData(), w});
    }
    lauf(1, werte);

    ASSERT_FALSE(alleVerbuchen());
    {
        dao::Recordset k = konto(1);
        ASSERT_EQ(k.RecordCount(), 1);
        dao::Recordset j = lesen(QStringLiteral("SELECT * FROM Lohnjournal WHERE PersonalNr = 1"));
        for (int i = 0; i < abrechnung::AnzahlKontoFelder; ++i) {
            const QString kf = QString::fromUtf16(zuordnung[i].konto);
            if (i == abrechnung::IndexPauschalGeringfuegig)
                continue;
            EXPECT_EQ(k[kf].alsText(), j[QString::fromUtf16(zuordnung[i].journal)].alsText()) << kf.toStdString();
        }
        // Top-up above 0 and a full month: the account keeps the minimum base, the run its own value.
        EXPECT_EQ(k["Pauschal Geringfügig"].alsCurrency(), eur(175));
        EXPECT_EQ(j["Pauschal Geringfügig"].alsCurrency(), eur(48.1234));
        EXPECT_TRUE(j["Verbucht"].alsBool());
    }
    // The shared account recordset stands on the row just written.
    EXPECT_EQ((*m_.GlobaleRecordsets(data::Mandant::TabLohnkonto))["Monat"].alsLong(), 5);

    db().Execute(QStringLiteral("UPDATE Lohnjournal SET [Brutto KV] = 180, Lohnsteuer = Null WHERE PersonalNr = 1"));
    ASSERT_FALSE(alleVerbuchen());
    dao::Recordset k = konto(1);
    EXPECT_EQ(k.RecordCount(), 1);
    EXPECT_EQ(k["KVPV-Brutto"].alsCurrency(), eur(180));
    EXPECT_TRUE(k["Lohnsteuer"].istNull());
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto")), 1);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

TEST(VerbuchenZuordnung, PauschalGeringfuegigMitAnteiligerMindestbemessungsgrundlage)
{
    const QVariant null;
    const struct {
        const char* fall;
        double minimum;
        QVariant aufstockung, svTage, geringfuegig;
        QVariant erwartet;
    } faelle[] = {
        {"15 Tage: 175/30 auf vier Stellen, mal Tage", 175, geld(3.5), 15, geld(80), geld(87.4995)},
        {"10 Tage bei 155", 155, geld(1), 10, geld(40), geld(51.667)},
        {"30 Tage: voller Monat", 175, geld(1), 30, geld(100), geld(175)},
        {"0 Tage: voller Monat", 175, geld(1), 0, geld(100), geld(175)},
        {"leere Tage: voller Monat", 175, geld(1), null, geld(100), geld(175)},
        {"über dem Minimum", 175, geld(1), 30, geld(200), geld(200)},
        {"ohne Aufstockung bleibt der Wert", 175, geld(0), 30, geld(50), geld(50)},
        {"leere Aufstockung, leerer Wert bleibt leer", 175, null, 30, null, null},
        {"leerer Wert mit Aufstockung wird Minimum", 175, geld(2), 30, null, geld(175)},
    };
    for (const auto& f : faelle) {
        const QVariant w = abrechnung::PauschalGeringfuegigImKonto(f.geringfuegig, f.aufstockung, f.svTage, eur(f.minimum));
        EXPECT_EQ(w.isNull(), f.erwartet.isNull()) << f.fall;
        EXPECT_EQ(dao::alsCurrency(w), dao::alsCurrency(f.erwartet)) << f.fall;
    }
}

// Reversal leaves a key-only account row, clears the mark and deletes the run's portal row, also
// for a run that was never posted; the portal rows of other months stay.
TEST_F(VerbuchenTest, StornoHinterlaesstNurDenSchluesselUndLoeschtDieMeldeportalZeile)
{
    lauf(1, {{"Brutto KV", geld(250)}, {"Lohnsteuer", geld(12.5)}});
    lauf(2, {{"Brutto KV", geld(100)}});
    ASSERT_FALSE(alleVerbuchen());
    db().Execute(QStringLiteral("DELETE FROM Lohnkonto WHERE PersonalNr = 2"));
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = False WHERE PersonalNr = 2"));
    for (int nr : {1, 2})
        portalZeile(nr);
    portalZeile(1, 4);

    ASSERT_FALSE(alleVerbuchen(true));
    for (int nr : {1, 2}) {
        dao::Recordset k = konto(nr);
        ASSERT_EQ(k.RecordCount(), 1) << nr;
        for (int i = 3; i < k.Fields().Count(); ++i)
            EXPECT_TRUE(k.Fields(i).istNull()) << nr << " " << k.Fields(i).Name().toStdString();
        EXPECT_FALSE(verbucht(nr));
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM SVMeldeportal WHERE PersonalNr = ? AND Monat = 5"), {nr}), 0);
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM SVMeldeportal WHERE PersonalNr = 1 AND Monat = 4")), 1);
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// The current row, a list of bookmarks (in its order, element 0 unused) or every row; the
// caller's cursor stays where it was.
TEST_F(VerbuchenTest, AuswahlDerAbrechnungen)
{
    for (int nr = 1; nr <= 5; ++nr)
        lauf(nr);
    dao::Recordset j = monatsliste();
    std::vector<dao::Bookmark> b(6);
    for (j.MoveFirst(); !j.Eof(); j.MoveNext())
        b[j["PersonalNr"].alsLong()] = j.GetBookmark();

    const struct {
        const char* fall;
        bool nurAktuelle;
        QList<dao::Bookmark> liste;
        QSet<int> erwartet;
    } faelle[] = {
        {"nur die aktuelle, die Liste wird nicht gelesen", true, {dao::Bookmark(), b[1], b[5]}, {3}},
        {"Liste 4 und 2", false, {dao::Bookmark(), b[4], b[2]}, {2, 4}},
        {"Element 0 der Liste wird nie gelesen", false, {b[1], b[5]}, {5}},
        {"nur Element 0: alle", false, {dao::Bookmark()}, {1, 2, 3, 4, 5}},
        {"leere Liste: alle", false, {}, {1, 2, 3, 4, 5}},
    };
    for (const auto& f : faelle) {
        db().Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = False"));
        db().Execute(QStringLiteral("DELETE FROM Lohnkonto"));
        j.SetBookmark(b[3]);
        EXPECT_FALSE(verbuchen(j, f.nurAktuelle, f.liste, false)) << f.fall;
        EXPECT_EQ(verbuchte(), f.erwartet) << f.fall;
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto")), f.erwartet.size()) << f.fall;
        EXPECT_EQ(j["PersonalNr"].alsLong(), 3) << f.fall;
    }
    EXPECT_TRUE(dialoge_.gezeigt().empty());
}

// A failure anywhere in a call undoes all of it: marks, account rows, year rows and portal rows,
// also of the runs treated before; the message is shown once and the help line is cleared.
TEST_F(VerbuchenTest, FehlerImDrittenVonFuenfLaeufenRolltAllesZurueck)
{
    m_.UrlaubsVerbuchung = true;
    for (int nr = 1; nr <= 5; ++nr) {
        lauf(nr, {{"Brutto Gesamt", geld(1000 + nr)}, {"Urlaub genommen", 2.0f}});
        portalZeile(nr);
    }
    einfuegen("Jahreswerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Urlaubsanspruch", 30.0f}, {"Urlaub genommen", 1.0f}});
    // Runs 1 and 4 were posted before with other values.
    ASSERT_FALSE(alleVerbuchen());
    db().Execute(QStringLiteral("UPDATE Lohnjournal SET [Brutto Gesamt] = 2000, [Urlaub genommen] = 4, Verbucht = False "
                                "WHERE PersonalNr IN (2, 3, 5)"));
    db().Execute(QStringLiteral("DELETE FROM Lohnkonto WHERE PersonalNr IN (2, 3, 5)"));
    db().Execute(QStringLiteral("DELETE FROM Jahreswerte WHERE PersonalNr IN (2, 3, 5)"));
    umgebung_.hilfe.clear();

    for (bool storno : {false, true}) {
        const QStringList vorher = abbild();
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        int laeufe = 0;
        nachVerbuchtemLauf = [&](int lauf) {
            laeufe = lauf;
            if (lauf == 3)
                throw basis::Fehler(3146, QStringLiteral("Testfehler im dritten Lauf"));
        };
        bool fehler = false;
        dao::Recordset j = monatsliste();
        Verbuchen(m_, j, false, {dao::Bookmark()}, storno, fehler);

        EXPECT_TRUE(fehler) << storno;
        EXPECT_EQ(laeufe, 3) << "no run after the failure";
        EXPECT_EQ(abbild(), vorher) << storno;
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
        EXPECT_EQ(dialoge_.gezeigt()[0].text,
                  QStringLiteral("Beim Verbuchen der Abrechnung ist ein Fehler aufgetreten!\r\rNr: 3146\rBeschreibung: Testfehler im dritten Lauf"));
        EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbNurOK);
        EXPECT_EQ(umgebung_.hilfe, QStringList({QStringLiteral("Verbuchung wird durchgeführt! Bitte warten..."), QString()}));
        EXPECT_EQ(m_.Arbeitsbereich().TransaktionsTiefe(), 0);
        umgebung_.hilfe.clear();
    }
    nachVerbuchtemLauf = nullptr;

    // The database works on after the rollback, and a caller's failure flag is never cleared.
    bool fehler = true;
    dao::Recordset j = monatsliste();
    Verbuchen(m_, j, false, {dao::Bookmark()}, false, fehler);
    EXPECT_TRUE(fehler);
    EXPECT_EQ(verbuchte(), QSet<int>({1, 2, 3, 4, 5}));
}

// Inside a caller's transaction a failure undoes the failing run only: each run stays equal to its
// posting, the runs before it stay posted until the caller rolls back, and the caller's level is
// left as it was.
TEST_F(VerbuchenTest, FehlerInnerhalbEinerTransaktionRolltDenLaufZurueck)
{
    m_.UrlaubsVerbuchung = true;
    for (int nr = 1; nr <= 5; ++nr)
        lauf(nr, {{"Brutto Gesamt", geld(1000 + nr)}, {"Urlaub genommen", 2.0f}});
    const QStringList vorher = abbild();
    dialoge_.antworte(dialoge::vbOK);
    nachVerbuchtemLauf = [](int lauf) {
        if (lauf == 3)
            throw basis::Fehler(3146, QStringLiteral("Testfehler im dritten Lauf"));
    };
    m_.Arbeitsbereich().BeginTrans();
    EXPECT_TRUE(alleVerbuchen());
    EXPECT_EQ(m_.Arbeitsbereich().TransaktionsTiefe(), 1);
    EXPECT_EQ(verbuchte(), QSet<int>({1, 2}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto")), 2);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto WHERE PersonalNr = 3")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Jahreswerte WHERE PersonalNr = 3")), 0);
    ASSERT_EQ(dialoge_.gezeigt().size(), 1u);
    EXPECT_EQ(dialoge_.gezeigt()[0].text,
              QStringLiteral("Beim Verbuchen der Abrechnung ist ein Fehler aufgetreten!\r\rNr: 3146\rBeschreibung: Testfehler im dritten Lauf"));
    m_.Arbeitsbereich().Rollback();
    EXPECT_EQ(abbild(), vorher);

    // Without a failure the runs posted inside the caller's transaction commit with it.
    nachVerbuchtemLauf = nullptr;
    m_.Arbeitsbereich().BeginTrans();
    EXPECT_FALSE(alleVerbuchen());
    m_.Arbeitsbereich().CommitTrans();
    EXPECT_EQ(verbuchte(), QSet<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto")), 5);
}

// Failures the caller causes: no current row, a bookmark of another recordset, an account row that
// cannot be written. Nothing is posted and the database layer's number and text are shown.
TEST_F(VerbuchenTest, FehlerDesAufrufersWerdenGemeldet)
{
    lauf(1);
    lauf(2);
    dao::Recordset j = monatsliste();
    dao::Recordset fremd = lesen(QStringLiteral("SELECT * FROM Personal"));
    fremd.MoveFirst();
    const dao::Bookmark fremdesLesezeichen = fremd.GetBookmark();
    j.MoveFirst();
    const dao::Bookmark erstes = j.GetBookmark();
    j.MoveLast();
    j.MoveNext();   // no current row

    struct Fall {
        const char* fall;
        std::function<bool()> aufruf;
        long nummer;
    };
    const Fall faelle[] = {
        {"ohne aktuelle Zeile", [&] { return verbuchen(j, true, {}, false); }, dao::fehler::KeinAktuellerDatensatz},
        {"fremdes Lesezeichen", [&] { return verbuchen(j, false, {dao::Bookmark(), erstes, fremdesLesezeichen}, false); },
         dao::fehler::UngueltigesLesezeichen},
    };
    for (const Fall& f : faelle) {
        dialoge_.leeren();
        dialoge_.antworte(dialoge::vbOK);
        EXPECT_TRUE(f.aufruf()) << f.fall;
        ASSERT_EQ(dialoge_.gezeigt().size(), 1u) << f.fall;
        EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(
            QStringLiteral("Beim Verbuchen der Abrechnung ist ein Fehler aufgetreten!\r\rNr: %1\rBeschreibung: ").arg(f.nummer)))
            << f.fall << " " << dialoge_.gezeigt()[0].text.toStdString();
        EXPECT_TRUE(verbuchte().isEmpty()) << f.fall;
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Lohnkonto")), 0) << f.fall;
    }
}

// With the leave option on, the year row gets the leave taken over the account months 0 to 12 of
// the year and the rest of carry-over plus entitlement; reversal takes the month out again.
TEST_F(VerbuchenTest, UrlaubstageInDieJahreswerte)
{
    m_.UrlaubsVerbuchung = true;
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 0}, {"Urlaubstage", 2.0f}});
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Monat", 2}, {"Urlaubstage", 3.0f}});
    einfuegen("Lohnkonto", {{"PersonalNr", 1}, {"Jahr", 2023}, {"Monat", 7}, {"Urlaubstage", 9.0f}});
    einfuegen("Jahreswerte", {{"PersonalNr", 1}, {"Jahr", 2024}, {"Resturlaub Vorjahr", 4.0f}, {"Urlaubsanspruch", 30.0f}});
    lauf(1, {{"Urlaub genommen", 3.0f}});
    lauf(2, {{"Urlaub genommen", 1.5f}});

    auto jahreswerte = [&](int nr) {
        dao::Recordset r = lesen(QStringLiteral("SELECT * FROM Jahreswerte WHERE PersonalNr = ? AND Jahr = 2024"), {nr});
        return std::pair<double, double>{r["Urlaub genommen"].alsDouble(), r["Urlaub Rest"].alsDouble()};
    };
    ASSERT_FALSE(alleVerbuchen());
    EXPECT_EQ(jahreswerte(1), (std::pair<double, double>{8, 26}));
    // A missing year row is added; empty carry-over and entitlement count as 0.
    EXPECT_EQ(jahreswerte(2), (std::pair<double, double>{1.5, -1.5}));
    EXPECT_EQ((*m_.GlobaleRecordsets(data::Mandant::TabJahreswerte))["PersonalNr"].alsLong(), 2);

    ASSERT_FALSE(alleVerbuchen(true));
    EXPECT_EQ(jahreswerte(1), (std::pair<double, double>{5, 29}));
    EXPECT_EQ(jahreswerte(2), (std::pair<double, double>{0, 0}));

    // Option off: the year rows are not touched, and none is added.
    m_.UrlaubsVerbuchung = false;
    mitarbeiter(6);
    lauf(6, {{"Urlaub genommen", 2.0f}});
    ASSERT_FALSE(alleVerbuchen());
    EXPECT_EQ(jahreswerte(1), (std::pair<double, double>{5, 29}));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM Jahreswerte WHERE PersonalNr = 6")), 0);
}

// The posting dialog's answers: recalculation of the marked rows in their order first, then the
// posting of the current row or of the marked rows; a cancelled dialog posts nothing.
TEST_F(VerbuchenTest, AntwortenDesVerbuchenDialogs)
{
    using abrechnung::WelcheAction;
    using abrechnung::WelcheDaten;
    for (int nr = 1; nr <= 5; ++nr)
        lauf(nr);
    dao::Recordset j = monatsliste();
    std::vector<dao::Bookmark> b(6);
    for (j.MoveFirst(); !j.Eof(); j.MoveNext())
        b[j["PersonalNr"].alsLong()] = j.GetBookmark();

    const struct {
        const char* fall;
        WelcheDaten daten;
        WelcheAction aktion;
        QList<dao::Bookmark> markiert;
        QList<int> berechnet;
        QSet<int> verbucht;
    } faelle[] = {
        {"markierte neu berechnen und verbuchen", WelcheDaten::Markierte, WelcheAction::NeuBerechnenUndVerbuchen,
         {dao::Bookmark(), b[4], b[2]}, {4, 2}, {2, 4}},
        {"nur die aktuelle: die markierte wird die aktuelle", WelcheDaten::NurAktuelle,
         WelcheAction::NeuBerechnenUndVerbuchen, {dao::Bookmark(), b[5]}, {5}, {5}},
        {"keine markiert: alle verbuchen", WelcheDaten::Markierte, WelcheAction::Verbuchen, {dao::Bookmark()}, {},
         {1, 2, 3, 4, 5}},
        {"Abbruch", WelcheDaten::Abbruch, WelcheAction::Abbruch, {dao::Bookmark(), b[1]}, {}, {}},
    };
    for (const auto& f : faelle) {
        db().Execute(QStringLiteral("UPDATE Lohnjournal SET Verbucht = False"));
        j.SetBookmark(b[1]);
        QList<int> berechnet;
        bool fehler = false;
        abrechnung::AbrechnungenVerbuchen(m_, j, f.markiert, f.daten, f.aktion,
                                          [&](const dao::Bookmark&) { berechnet << int(j["PersonalNr"].alsLong()); }, fehler);
        EXPECT_FALSE(fehler) << f.fall;
        EXPECT_EQ(berechnet, f.berechnet) << f.fall;
        EXPECT_EQ(verbuchte(), f.verbucht) << f.fall;
    }
}

} // namespace

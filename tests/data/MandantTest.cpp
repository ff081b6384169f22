// Opening and closing a client: the client row, the client values with their bounds, the client
// password, the warnings, the levy-fund column, the settings and the next free key.
#include "DataTestHilfe.h"

#include <QFile>

using namespace datatest;

// The fixture supplies the client object m_, the recorded environment umgebung_ (status-bar
// panels, tooltips, password prompt, list states), the scripted dialog answers dialoge_ and
// helpers that create, open, close and directly edit client files by number; MandantTest adds
// nothing to it.
class MandantTest : public DataTest {};

TEST_F(MandantTest, NeuerMandantBekommtSeineZeileUndDieStatusleiste)
{
    // neuerMandant(7) creates client 7 and leaves it open, so the fields of m_ and the status bar
    // can be read straight away.
    neuerMandant(7);
    EXPECT_EQ(m_.MandantNr, 7);
    // The file name pads the number to three digits: client 7 becomes DUDE007.MDB in the data
    // folder.
    EXPECT_EQ(m_.MandantDatei, datenOrdner() + QStringLiteral("/DUDE007.MDB"));
    EXPECT_EQ(m_.AbrMonat, 5);
    EXPECT_EQ(m_.AbrJahr, 2024);
    EXPECT_EQ(m_.MandantBundesland, 1);
    // MonatsStatus holds one character per month, so a client with no recorded month status has
    // twelve blanks.
    EXPECT_EQ(m_.MonatsStatus, QString(12, QLatin1Char(' ')));
    EXPECT_TRUE(m_.EuroAktiv);  // a row made in 2002 or later is in euro from 1999 on
    // A plain open asks no password, and the year parameters are loaded exactly once.
    EXPECT_EQ(umgebung_.passwortFragen, 0);
    EXPECT_EQ(umgebung_.jahresParameter, 1);
    // Panels 2 to 5 show the period as month name and year, the client number, the client name and
    // the currency; the tooltip of panel 3 names number and database file, and panel 4 repeats it.
    EXPECT_EQ(umgebung_.panel[2], QStringLiteral("Mai - 2024"));
    EXPECT_EQ(umgebung_.panel[3], QStringLiteral("7"));
    EXPECT_EQ(umgebung_.panel[4], QStringLiteral("Neuer Mandant 7"));
    EXPECT_EQ(umgebung_.panel[5], QStringLiteral("EUR"));
    EXPECT_EQ(umgebung_.tooltip[3], QStringLiteral("Mandant-Nr: 7  Datenbank: ") + m_.MandantDatei);
    EXPECT_EQ(umgebung_.tooltip[4], umgebung_.tooltip[3]);
    // listenZustand records each list-state change the client reports: the open adds true and the
    // close below adds false.
    EXPECT_EQ(umgebung_.listenZustand, QList<bool>{true});

    // GlobaleRecordsets(i) hands out the recordsets the client keeps open; the Mandanten one
    // stands on this client's row, whose start fields, euro date and currency are checked here.
    dao::Recordset* rs = m_.GlobaleRecordsets(data::Mandant::TabMandanten);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ((*rs)["Startjahr Lohnkonten"].alsLong(), 2024);
    EXPECT_EQ((*rs)["Startmonat Lohnkonten"].alsLong(), 1);
    EXPECT_EQ((*rs)["EuroDatum"].alsDatum(), QDate(1999, 1, 1));
    EXPECT_EQ((*rs)[QStringLiteral("Währung")].alsText(), QStringLiteral("EUR"));
    // Every kept recordset must be opened on its PrimaryKey index, because lookups such as the
    // Seek in NaechsteNr rely on it.
    for (int i = 0; i < data::Mandant::AnzahlGlobaleRecordsets; ++i)
        EXPECT_EQ(m_.GlobaleRecordsets(i)->Index(), QStringLiteral("PrimaryKey")) << i;

    schliessen();
    EXPECT_FALSE(m_.offen());
    EXPECT_EQ(umgebung_.listenZustand, (QList<bool>{true, false}));
    // direkt(n) opens the file apart from the Mandant object, so what the close wrote can be
    // checked on disk: the version string in the settings table.
    dao::Database db = direkt(7);
    dao::Recordset v = db.OpenRecordset(QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = 'VersionsInfo'"));
    EXPECT_EQ(v["Wert"].alsText(), QStringLiteral("27.0.3"));
    db.Close();
}

// A file copied under another number opens under that number: the row's Nr and the status bar
// follow the number it was opened as, not the number stored in the copy.
TEST_F(MandantTest, EinVonEinemAnderenMandantenKopierterBekommtDieNummer)
{
    neuerMandant(7);
    schliessen();
    ASSERT_TRUE(QFile::copy(datei(7), datei(12)));
    oeffnen(12);
    EXPECT_EQ(m_.MandantNr, 12);
    EXPECT_EQ((*m_.GlobaleRecordsets(data::Mandant::TabMandanten))["Nr"].alsLong(), 12);
    EXPECT_EQ(umgebung_.panel[3], QStringLiteral("12"));
}

TEST_F(MandantTest, MandantenwerteWerdenBegrenzt)
{
    // Each case writes raw month, year and state into the row and expects them bounded on open:
    // month to 1..12, year to 1997..2100, state to 1..17, with Null taken as the lower bound.
    struct Fall {
        QVariant monat, jahr, land;
        int abrMonat, abrJahr, bundesland;
    };
    const Fall faelle[] = {
        {0, 1990, 0, 1, 1997, 1},
        {13, 2100, 17, 12, 2100, 17},
        {12, 2200, 18, 12, 2100, 17},
        {QVariant(), QVariant(), QVariant(), 1, 1997, 1},
        {7, 2010, 16, 7, 2010, 16},
    };
    neuerMandant(1);
    schliessen();
    for (const Fall& f : faelle) {
        ausfuehren(1, QStringLiteral("UPDATE Mandanten SET [Aktueller Abrechnungsmonat] = ?, [Aktuelles Abrechnungsjahr] = ?, "
                                     "Bundesland = ?"),
                   {f.monat, f.jahr, f.land});
        // Years after 2024 raise the year warning, which needs one OK queued before the open.
        if (f.abrJahr > 2024)
            dialoge_.antworte(dialoge::vbOK);  // the year warning
        oeffnen(1);
        EXPECT_EQ(m_.AbrMonat, f.abrMonat) << f.monat.toString().toStdString();
        EXPECT_EQ(m_.AbrJahr, f.abrJahr) << f.jahr.toString().toStdString();
        EXPECT_EQ(m_.MandantBundesland, f.bundesland) << f.land.toString().toStdString();
        schliessen();
    }
}

// A declined password must leave no database open, while the upgrade that ran before the prompt
// stays in the file.
TEST_F(MandantTest, AbgelehntesPasswortSchliesstDieDatenbankWieder)
{
    neuerMandant(4);
    schliessen();
    // An older file without ELStAM: the upgrade runs before the password is asked.
    tabelleLoeschen(4, QStringLiteral("ELStAM"));
    // passwortOk scripts the answer of the password prompt and passwortFragen counts how often it
    // was shown.
    umgebung_.passwortOk = false;
    EXPECT_FALSE(oeffnenMitPasswort(4));
    EXPECT_EQ(umgebung_.passwortFragen, 1);
    EXPECT_FALSE(m_.offen());
    EXPECT_EQ(m_.MandantDB(), nullptr);
    dao::Database db = direkt(4);
    // The ELStAM table made by the upgrade remains, although the open itself was refused.
    EXPECT_TRUE(db.TableDefs().enthaelt(QStringLiteral("ELStAM")));
    db.Close();

    umgebung_.passwortOk = true;
    // Accepted, the same file opens; the prompt was shown once more, so the count reaches 2.
    EXPECT_TRUE(oeffnenMitPasswort(4));
    EXPECT_EQ(umgebung_.passwortFragen, 2);
}

// A settings table that does not open leaves the client password unchecked: asked for it, the
// client does not open; without it the client opens as before, and every setting written then is
// reported as lost instead of vanishing.
TEST_F(MandantTest, OhneEinstellungstabelleKeinPasswortUndKeineStilleSchreibfehler)
{
    neuerMandant(5);
    schliessen();
    // Without Einstellungen the settings table cannot be opened.
    tabelleLoeschen(5, QStringLiteral("Einstellungen"));

    // The queued answers are used in order: No to the repair question, then OK to the refusal;
    // three dialogs appear, the second ending with the repair question and the third refusing the
    // open.
    dialoge_.antworte(dialoge::vbNein);   // no repair
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(oeffnenMitPasswort(5));
    EXPECT_EQ(umgebung_.passwortFragen, 0);
    EXPECT_FALSE(m_.offen());
    ASSERT_EQ(dialoge_.gezeigt().size(), 3u);
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.endsWith(QStringLiteral("Möchten Sie jetzt eine Reparatur versuchen?")));
    EXPECT_EQ(dialoge_.gezeigt()[2].text,
              QStringLiteral("Das Mandanten-Passwort konnte nicht geprüft werden.\r\n\r\nDer Mandant wird nicht geöffnet!"));

    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbNein);
    // oeffnen opens without the password check, so with repair declined the client still opens.
    oeffnen(5);
    ASSERT_TRUE(m_.offen());
    dialoge_.antworte(dialoge::vbOK);
    // The failed write returns false and shows a message with error number and description, which
    // takes the queued OK.
    EXPECT_FALSE(m_.EinstellungSchreiben(QStringLiteral("AbgeschlosseneMonate2024"), QStringLiteral("J")));
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_EQ(dialoge_.gezeigt()[1].text,
              QStringLiteral("Die Einstellung „AbgeschlosseneMonate2024“ konnte nicht gespeichert werden!\r\n\r\n"
                             "Fehler: 3420\r\nBeschreibung: Die Tabelle „Einstellungen“ ist nicht geöffnet."));
    // Closing writes VersionsInfo, which fails the same way and shows one more message.
    dialoge_.antworte(dialoge::vbOK);   // the version written at the close is lost as well
    schliessen();
    EXPECT_FALSE(m_.offen());
    EXPECT_TRUE(dialoge_.texte().last().startsWith(QStringLiteral("Die Einstellung „VersionsInfo“")));
}

// Opening shows the euro warning when the year is 2002 or later and EuroDatum is Null, and the
// year warning when the year is after 2024; when both apply the euro warning comes first.
TEST_F(MandantTest, EuroHinweisUndJahreshinweis)
{
    const QString euroText = QStringLiteral(
        "Achtung! Euro-Umstellung ist notwendig!\r\n\r\n"
        "Ab 2002 sind Abrechnungen und damit verbundene Auswertungen nur noch\r\n"
        "in Euro möglich. Die Lohnsteuertabellen und diverse Bemessungsgrenzen\r\n"
        "werden ebenfalls nur noch in Euro vom Gesetzgeber festgelegt.\r\n\r\n"
        "Sie müssen daher mit Stammdaten / Mandanten-Angaben die Euro-Umstellung\r\n"
        "durchführen!");
    const QString jahrText = QStringLiteral(
        "Achtung!\r\n"
        "Im Programm sind diverse jahresabhängige Sozialversicherungswerte wie Bemessungsgrenzen etc. und die gesetzlich "
        "festgelegten Lohnsteuertabellen nur bis einschließlich 2024 enthalten!\r\n\r\n"
        "Eine korrekte Erstellung von Abrechnungen ist daher in der Regel nicht mehr möglich! Bitte erkundigen Sie sich bei "
        "uns nach einem aktualisierten Update.");
    struct Fall {
        int jahr;
        QVariant euroDatum;
        QStringList texte;
    };
    const Fall faelle[] = {
        {2001, QVariant(), {}},
        {2002, QVariant(), {euroText}},
        {2002, QDate(2002, 1, 1), {}},
        {2024, QDate(1999, 1, 1), {}},
        {2025, QDate(1999, 1, 1), {jahrText}},
        {2025, QVariant(), {euroText, jahrText}},
    };
    neuerMandant(2);
    schliessen();
    for (const Fall& f : faelle) {
        ausfuehren(2, QStringLiteral("UPDATE Mandanten SET [Aktuelles Abrechnungsjahr] = ?, EuroDatum = ?"),
                   {f.jahr, f.euroDatum});
        dialoge_.leeren();
        // One OK is queued for each expected message.
        for (int i = 0; i < f.texte.size(); ++i)
            dialoge_.antworte(dialoge::vbOK);
        oeffnen(2);
        EXPECT_EQ(dialoge_.texte(), f.texte) << f.jahr;
        if (!f.texte.isEmpty()) {
            const auto& letzte = dialoge_.gezeigt().back();
            EXPECT_EQ(letzte.stil, dialoge::vbNurOK | dialoge::vbAusruf);
            // The title of the last message tells the warnings apart: the year warning for years
            // after 2024, else the euro warning.
            EXPECT_EQ(letzte.titel, f.jahr > 2024 ? QStringLiteral("ZQ-Lohn 27 / Jahreshinweis") : QStringLiteral("ZQ-Lohn Euro-Hinweis"));
        }
        // Panel 5 follows EuroAktiv: EUR when the client runs in euro, DM otherwise.
        EXPECT_EQ(umgebung_.panel[5], m_.EuroAktiv ? QStringLiteral("EUR") : QStringLiteral("DM"));
        schliessen();
    }
}

// When Lohnjournal lacks UmlagenKKNr, the open adds the column and fills every existing row with
// the company health-fund number from Mandanten.
TEST_F(MandantTest, UmlagenkasseWirdAlsSpalteErgaenztUndGefuellt)
{
    neuerMandant(5);
    schliessen();
    {
        dao::Database db = direkt(5);
        // Dropping the column makes the file look older; the two journal rows give the fill
        // something to count.
        db.TableDefs()[QStringLiteral("Lohnjournal")].Fields().Delete(QStringLiteral("UmlagenKKNr"));
        db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname) VALUES (1, 'A')"), dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat) VALUES (1, 2024, 1)"),
                   dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Lohnjournal (PersonalNr, Abrechnungsjahr, Abrechnungsmonat) VALUES (1, 2024, 2)"),
                   dao::dbFailOnError);
        db.Execute(QStringLiteral("UPDATE Mandanten SET [Krankenkassen-Nr] = 44"), dao::dbFailOnError);
        db.Close();
    }
    oeffnen(5);
    EXPECT_EQ(m_.FirmenKrankenkasseNr, 44);
    dao::Recordset rs = m_.MandantDB()->OpenRecordset(
        QStringLiteral("SELECT Count(*) AS n FROM Lohnjournal WHERE UmlagenKKNr = 44"), dao::dbOpenSnapshot);
    // Both rows received 44.
    EXPECT_EQ(rs["n"].alsLong(), 2);
    rs.Close();
    schliessen();

    // With the column present nothing is changed.
    ausfuehren(5, QStringLiteral("UPDATE Lohnjournal SET UmlagenKKNr = 3"));
    oeffnen(5);
    rs = m_.MandantDB()->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM Lohnjournal WHERE UmlagenKKNr = 3"),
                                       dao::dbOpenSnapshot);
    // Rows set to 3 keep it, so the fill runs only when the column had to be added.
    EXPECT_EQ(rs["n"].alsLong(), 2);
}

TEST_F(MandantTest, Einstellungen)
{
    // With no client open, reading yields the default and the write that follows is run before any
    // client exists.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("X"), QStringLiteral("vorgabe")), QStringLiteral("vorgabe"));  // nothing open
    m_.EinstellungSchreiben(QStringLiteral("X"), QStringLiteral("y"));
    neuerMandant(6);

    const QString lang = QStringLiteral("StundenAusfüllhilfeVorhandeneDatenüberspringen");
    // A 46-character key checks that keys of that length are stored and read back whole.
    ASSERT_EQ(lang.size(), 46);
    // Each case optionally writes inhalt, to the memo field when memo is set, then reads with a
    // default, a field choice and a raw flag: reading trims blanks unless roh is set, an empty or
    // all-blank value yields the default, and the memo field of a key written only to the plain
    // value yields the default.
    struct Fall {
        QString schluessel;
        QString inhalt;
        bool memo;
        std::optional<QString> vorgabe;
        bool leseMemo;
        bool roh;
        QString erwartet;
    };
    const Fall faelle[] = {
        {QStringLiteral("Fehlt"), QString(), false, std::nullopt, false, false, QString()},
        {QStringLiteral("Fehlt"), QString(), false, QStringLiteral("0"), false, false, QStringLiteral("0")},
        {QStringLiteral("Wort"), QStringLiteral("  Wort  "), false, std::nullopt, false, false, QStringLiteral("Wort")},
        {QStringLiteral("Wort"), QStringLiteral("  Wort  "), false, std::nullopt, false, true, QStringLiteral("  Wort  ")},
        {QStringLiteral("Blanks"), QStringLiteral("   "), false, QStringLiteral("d"), false, false, QStringLiteral("d")},
        {QStringLiteral("Blanks"), QStringLiteral("   "), false, QStringLiteral("d"), false, true, QStringLiteral("   ")},
        {QStringLiteral("Leer"), QString(""), false, QStringLiteral("d"), false, false, QStringLiteral("d")},
        {QStringLiteral("NurWert"), QStringLiteral("w"), false, QStringLiteral("d"), true, false, QStringLiteral("d")},
        {QStringLiteral("PersonalZustand:"), QStringLiteral(" lang "), true, std::nullopt, true, false, QStringLiteral("lang")},
        {lang, QStringLiteral("1"), false, std::nullopt, false, false, QStringLiteral("1")},
    };
    for (const Fall& f : faelle) {
        // A null inhalt writes nothing, so the read tests a missing key.
        if (!f.inhalt.isNull())
            m_.EinstellungSchreiben(f.schluessel, f.inhalt, f.memo);
        EXPECT_EQ(m_.EinstellungLesen(f.schluessel, f.vorgabe, f.leseMemo, f.roh), f.erwartet) << f.schluessel.toStdString();
    }

    // Writing a key again replaces only the chosen value field and adds no second row.
    m_.EinstellungSchreiben(QStringLiteral("Wort"), QStringLiteral("memo"), true);
    m_.EinstellungSchreiben(QStringLiteral("Wort"), QStringLiteral("neu"));
    // The plain and memo values of one key are kept apart.
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("Wort")), QStringLiteral("neu"));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("Wort"), std::nullopt, true), QStringLiteral("memo"));
    // A value too long for its field is not stored; the earlier one stays, and the user is told.
    dialoge_.antworte(dialoge::vbOK);
    // A 300-character value does not fit, so the write returns false and shows a message taking
    // the queued OK.
    EXPECT_FALSE(m_.EinstellungSchreiben(QStringLiteral("Wort"), QString(300, QLatin1Char('x'))));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("Wort")), QStringLiteral("neu"));
    ASSERT_FALSE(dialoge_.texte().isEmpty());
    EXPECT_TRUE(dialoge_.texte().last().startsWith(QStringLiteral("Die Einstellung „Wort“ konnte nicht gespeichert werden!\r\n\r\nFehler: ")));
    // Still exactly one row for the key after all writes, the failed one included.
    dao::Recordset rs = m_.MandantDB()->OpenRecordset(
        QStringLiteral("SELECT Count(*) AS n FROM Einstellungen WHERE Einstellung = 'Wort'"), dao::dbOpenSnapshot);
    EXPECT_EQ(rs["n"].alsLong(), 1);
    rs.Close();

    // The open reads the month status and the three options from the settings.
    m_.EinstellungSchreiben(QStringLiteral("AbgeschlosseneMonate2024"), QStringLiteral("JJSNN"));
    m_.EinstellungSchreiben(QStringLiteral("AkkordAusblenden"), QStringLiteral("True"));
    m_.EinstellungSchreiben(QStringLiteral("UrlaubsVerbuchung"), QStringLiteral("Unsinn"));
    schliessen();
    oeffnen(6);
    // The stored five-character status is padded with blanks to twelve months.
    EXPECT_EQ(m_.MonatsStatus, QStringLiteral("JJSNN       "));
    EXPECT_TRUE(m_.AkkordAusblenden);
    // "Unsinn" is not read as true, and UrlaubVerbuchungNurmitLohnzeile is false as well.
    EXPECT_FALSE(m_.UrlaubsVerbuchung);
    EXPECT_FALSE(m_.UrlaubVerbuchungNurmitLohnzeile);
}

// NaechsteNr returns one more than the highest Nr of the table behind the index, and 1 for an
// empty table or an index such as 99 that names no table.
TEST_F(MandantTest, NaechsteNr)
{
    neuerMandant(8);
    EXPECT_EQ(m_.NaechsteNr(data::Mandant::TabPersonal).toDouble(), 1.0);
    EXPECT_EQ(m_.NaechsteNr(99).toDouble(), 1.0);
    m_.MandantDB()->Execute(QStringLiteral("INSERT INTO Lohnart (Nr, Suchname) VALUES (2, 'b')"), dao::dbFailOnError);
    m_.MandantDB()->Execute(QStringLiteral("INSERT INTO Lohnart (Nr, Suchname) VALUES (40, 'c')"), dao::dbFailOnError);
    m_.MandantDB()->Execute(QStringLiteral("INSERT INTO Lohnart (Nr, Suchname) VALUES (1, 'a')"), dao::dbFailOnError);
    dao::Recordset* la = m_.GlobaleRecordsets(data::Mandant::TabLohnart);
    // Requery lets the kept recordset see the rows inserted by SQL; the Seek leaves it on Nr 1,
    // showing the result does not depend on the current record.
    la->Requery();
    la->Seek(QStringLiteral("="), 1);
    ASSERT_FALSE(la->NoMatch());
    // With Nr 1, 2 and 40 present the result is 40 + 1 = 41, not the free 3.
    EXPECT_EQ(m_.NaechsteNr(data::Mandant::TabLohnart).toDouble(), 41.0);  // gaps are never filled
}

TEST_F(MandantTest, SchliessenOhneOffeneDatenbankTutNichts)
{
    // Closing with nothing open reports no list-state change.
    m_.MandantSchliessen();
    EXPECT_FALSE(m_.offen());
    EXPECT_TRUE(umgebung_.listenZustand.isEmpty());
}

// Creating a client from the template, repairing and compacting a client file, and the open's
// offer of a repair when the file cannot be opened.
#include "DataTestHilfe.h"

#include "data/Reparatur.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <sys/stat.h>

using namespace datatest;

namespace {

QByteArray inhalt(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<fehlt>");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString groesse(qint64 n)
{
    QLocale l;
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l.toString(n);
}

// The permission bits of a file, as `stat` shows them.
unsigned modus(const QString& pfad)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

void garbage(const QString& pfad)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
}

} // namespace

class DateiTest : public DataTest {};

TEST_F(DateiTest, BeispielMandantIstDieVorlage)
{
    m_.MandantNr = 1;
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_TRUE(m_.MandantAnlegen(123, false));
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Der Beispiel-Mandant wurde angelegt!")});
    EXPECT_EQ(m_.MandantNr, 123);
    EXPECT_EQ(inhalt(datenOrdner() + QStringLiteral("/DUDE123.MDB")), inhalt(vorlageOrdner() + QStringLiteral("/ZQLOHN.MDB")));
    // Payroll data for its user only, whatever the template's mode.
    EXPECT_EQ(modus(datenOrdner() + QStringLiteral("/DUDE123.MDB")), 0600u);
    EXPECT_EQ(umgebung_.hilfe, (QStringList{QStringLiteral("Mandanten-Datenbank wird umkopiert..."), QString()}));

    // The sample client opens as client 123: its row is renumbered. It is kept in euro, so no
    // notice about the conversion comes.
    dialoge_.leeren();
    oeffnen(123);
    EXPECT_EQ(m_.MandantNr, 123);
    EXPECT_EQ(umgebung_.panel[4], QStringLiteral("Beispiel-Mandant"));
    EXPECT_TRUE(dialoge_.gezeigt().empty()) << dialoge_.texte().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_.EuroAktiv);
}

TEST_F(DateiTest, LeererMandantHatKeineZeilenMehr)
{
    // The sample holds an employee with a pay run, which the relations protect: emptying must
    // still get every table empty.
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_TRUE(m_.MandantAnlegen(7, true));
    EXPECT_EQ(m_.MandantNr, 7);
    dao::Database db = direkt(7);
    const dao::TableDefs tds = db.TableDefs();
    for (int i = 0; i < tds.Count(); ++i) {
        const dao::TableDef td = tds[i];
        if ((td.Attributes() & dao::dbSystemObject) == 0) {
            EXPECT_EQ(td.RecordCount(), 0) << td.Name().toStdString();
        }
    }
    EXPECT_EQ(db.QueryDefs().Count(), 0);
    db.Close();
}

TEST_F(DateiTest, FehlendeVorlageUndFehlschlaege)
{
    m_.MandantNr = 3;
    const QString vorlage = ordner() + QStringLiteral("/programm");
    QDir().mkpath(vorlage);
    m_.ProgrammPfad = vorlage;  // without a trailing separator
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(m_.MandantAnlegen(9, true));
    EXPECT_EQ(dialoge_.texte(),
              QStringList{QStringLiteral("Die Datenbank\r\n") + vorlage + QStringLiteral("/ZQLOHN.MDB ist nicht vorhanden!\r\n\r\n"
                                                                                         "Das Programm muss neu installiert werden, wobei die Komponente Muster-Datenbank\r\n"
                                                                                         "einzuschalten ist! Erst danach können Sie einen neuen Mandanten erzeugen!")});
    EXPECT_EQ(m_.MandantNr, 3);
    EXPECT_TRUE(umgebung_.hilfe.isEmpty());

    // A template that is no database: the copy cannot be emptied, so it is removed and no
    // success is reported.
    garbage(vorlage + QStringLiteral("/ZQLOHN.MDB"));
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(m_.MandantAnlegen(9, true));
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(QStringLiteral("Die neue Mandanten-Datenbank konnte nicht geleert werden!\r\n"
                                                              "Zieldatei: ")
                                               + datei(9)));
    EXPECT_FALSE(QFile::exists(datei(9)));
    EXPECT_EQ(m_.MandantNr, 3);

    // An existing client file is never replaced.
    m_.ProgrammPfad = vorlageOrdner();
    garbage(datei(9));
    const QByteArray vorher = inhalt(datei(9));
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    EXPECT_FALSE(m_.MandantAnlegen(9, false));
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].startsWith(QStringLiteral("Fehler beim Umkopieren der Mandanten-Datenbank!\r\nQuelldatei: ")));
    EXPECT_TRUE(dialoge_.texte()[0].contains(QStringLiteral("\r\n\r\nNr: 58\r\nBeschreibung: ")));
    EXPECT_EQ(inhalt(datei(9)), vorher);
    EXPECT_EQ(m_.MandantNr, 3);
}

TEST_F(DateiTest, ReparaturMeldetBeideGroessenUndBehaeltDieSicherung)
{
    neuerMandant(7);
    schliessen();
    // Leftovers of an earlier run do not disturb.
    garbage(data::ArbeitsName(datei(7)));
    garbage(data::BackupName(datei(7)));
    const qint64 alt = QFileInfo(datei(7)).size();
    const QByteArray altInhalt = inhalt(datei(7));

    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    long fehler = -1;
    m_.MandantReparieren(fehler);
    EXPECT_EQ(fehler, 0);
    const qint64 neu = QFileInfo(datei(7)).size();
    EXPECT_EQ(dialoge_.texte(), QStringList{QStringLiteral("Die Mandanten-Datenbank\r\n\r\n") + datei(7)
                                            + QStringLiteral("\r\n\r\nwurde erfolgreich komprimiert/repariert!\r\n\r\n"
                                                             "Alte Größe: ")
                                            + groesse(alt) + QStringLiteral(" Bytes\r\nNeue Größe: ") + groesse(neu)
                                            + QStringLiteral(" Bytes")});
    EXPECT_EQ(inhalt(data::BackupName(datei(7))), altInhalt);
    EXPECT_FALSE(QFile::exists(data::ArbeitsName(datei(7))));
    EXPECT_EQ(modus(datei(7)), 0600u);
    EXPECT_EQ(umgebung_.hilfe.mid(umgebung_.hilfe.size() - 3),
              (QStringList{datei(7) + QStringLiteral(" wird repariert..."), datei(7) + QStringLiteral(" wird komprimiert..."), QString()}));
    oeffnen(7);
    EXPECT_EQ(umgebung_.panel[4], QStringLiteral("Neuer Mandant 7"));
}

// The repair's message groups both sizes as the German user reads them.
TEST_F(DateiTest, GroessenMitTausendergruppen)
{
    neuerMandant(7);
    schliessen();
    const qint64 alt = QFileInfo(datei(7)).size();
    ASSERT_GE(alt, 1000);
    QString erwartet = QString::number(alt);
    for (qsizetype i = erwartet.size() - 3; i > 0; i -= 3)
        erwartet.insert(i, QLatin1Char('.'));

    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    long fehler = -1;
    m_.MandantReparieren(fehler);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(fehler, 0);
    ASSERT_EQ(dialoge_.texte().size(), 1);
    EXPECT_TRUE(dialoge_.texte()[0].contains(QStringLiteral("Alte Größe: ") + erwartet + QStringLiteral(" Bytes\r\n")))
        << dialoge_.texte()[0].toStdString();
    EXPECT_TRUE(dialoge_.texte()[0].contains(QRegularExpression(QStringLiteral("Neue Größe: \\d{1,3}(\\.\\d{3})+ Bytes$"))))
        << dialoge_.texte()[0].toStdString();
}

TEST_F(DateiTest, FehlschlagInJedemSchrittLaesstDieDatenUnversehrt)
{
    neuerMandant(7);
    m_.EinstellungSchreiben(QStringLiteral("Kennung"), QStringLiteral("unversehrt"));
    schliessen();
    garbage(data::BackupName(datei(7)));
    const QByteArray alteSicherung = inhalt(data::BackupName(datei(7)));
    const QByteArray vorher = inhalt(datei(7));

    for (auto s : {data::ReparaturSchritt::Pruefen, data::ReparaturSchritt::Komprimieren, data::ReparaturSchritt::ErgebnisPruefen,
                   data::ReparaturSchritt::Sichern, data::ReparaturSchritt::Ersetzen}) {
        data::setzeReparaturSonde([s](data::ReparaturSchritt jetzt) {
            if (jetzt == s)
                throw basis::Fehler(3146, QStringLiteral("eingespeister Fehler"));
        });
        long fehler = 0;
        m_.MandantReparieren(fehler);
        data::setzeReparaturSonde({});
        EXPECT_EQ(fehler, 3146) << static_cast<int>(s);
        EXPECT_EQ(inhalt(datei(7)), vorher) << static_cast<int>(s);
        EXPECT_FALSE(QFile::exists(data::ArbeitsName(datei(7)))) << static_cast<int>(s);
        // The backup is the earlier one, or (failure after it was made) the present state.
        const QByteArray sicherung = inhalt(data::BackupName(datei(7)));
        EXPECT_TRUE(sicherung == alteSicherung || sicherung == vorher) << static_cast<int>(s);
    }
    EXPECT_TRUE(dialoge_.texte().size() == 1);  // only the creation message
    oeffnen(7);
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("Kennung")), QStringLiteral("unversehrt"));
}

TEST_F(DateiTest, ReparaturOhneDateiOderMitFalschemNamen)
{
    m_.MandantDatei = datei(5);
    long fehler = 0;
    m_.MandantReparieren(fehler);
    EXPECT_NE(fehler, 0);
    EXPECT_TRUE(dialoge_.texte().isEmpty());

    neuerMandant(5);
    schliessen();
    const QString anders = datenOrdner() + QStringLiteral("/dude005.mdb");
    ASSERT_TRUE(QFile::rename(datei(5), anders));
    m_.MandantDatei = anders;
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbOK);
    m_.MandantReparieren(fehler);
    EXPECT_EQ(fehler, 0);
    EXPECT_EQ(dialoge_.texte(),
              QStringList{QStringLiteral("Der Name der aktuellen Datenbank ist nicht korrekt! Die Endung muß .MDB sein")});
    EXPECT_FALSE(QFile::exists(datenOrdner() + QStringLiteral("/dude005.BAK")));
}

TEST_F(DateiTest, OeffnungsfehlerBietetReparatur)
{
    const auto meldung = [this](int nr, long fehlerNr) {
        return QStringLiteral("Fehler beim Öffnen der Mandanten-Datenbank\r\n") + datei(nr) + QStringLiteral("\r\nFehler: ")
               + QString::number(fehlerNr) + QStringLiteral("\r\nBeschreibung: ");
    };
    const QString frage = QStringLiteral("\r\n\r\nMöchten Sie jetzt eine Reparatur versuchen?");

    // A file that is no database: the repair fails, the open ends without a client.
    garbage(datei(3));
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);
    m_.MandantNr = 3;
    bool ok = false;
    m_.MandantOeffnen(ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(dialoge_.gezeigt().size(), 2u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(meldung(3, 3049))) << dialoge_.gezeigt()[0].text.toStdString();
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.endsWith(frage));
    EXPECT_EQ(dialoge_.gezeigt()[0].stil, dialoge::vbJaNein | dialoge::vbFrage);
    EXPECT_EQ(dialoge_.gezeigt()[1].text, QStringLiteral("Die Reparatur konnte nicht erfolgreich durchgeführt werden!"));

    // Answering No ends the attempt at once.
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbNein);
    ok = false;
    m_.MandantOeffnen(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dialoge_.gezeigt().size(), 1u);

    // A sound file without its settings table: the repair succeeds, the open fails again and
    // asks again; with No the file counts as open, because the file itself was opened.
    neuerMandant(4);
    schliessen();
    tabelleLoeschen(4, QStringLiteral("Einstellungen"));
    dialoge_.leeren();
    dialoge_.antworte(dialoge::vbJa);
    dialoge_.antworte(dialoge::vbOK);   // repaired
    dialoge_.antworte(dialoge::vbNein);
    m_.MandantNr = 4;
    ok = false;
    m_.MandantOeffnen(ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(dialoge_.gezeigt().size(), 3u);
    EXPECT_TRUE(dialoge_.gezeigt()[0].text.startsWith(QStringLiteral("Fehler beim Öffnen der Mandanten-Datenbank\r\n") + datei(4)));
    EXPECT_TRUE(dialoge_.gezeigt()[1].text.startsWith(QStringLiteral("Die Mandanten-Datenbank\r\n\r\n")));
    EXPECT_TRUE(dialoge_.gezeigt()[2].text.startsWith(QStringLiteral("Fehler beim Öffnen der Mandanten-Datenbank\r\n")));
    EXPECT_EQ(m_.EinstellungLesen(QStringLiteral("X"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_THROW(m_.GlobaleRecordsets(0)->MoveFirst(), basis::Fehler);
    // The version the close writes has nowhere to go; that is said, not swallowed.
    dialoge_.antworte(dialoge::vbOK);
    schliessen();
    EXPECT_TRUE(dialoge_.texte().last().startsWith(QStringLiteral("Die Einstellung „VersionsInfo“ konnte nicht gespeichert werden!")));
}

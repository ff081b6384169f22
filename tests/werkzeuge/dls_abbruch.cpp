// dls_abbruch anlegen ORDNER MITARBEITER | exportieren ORDNER a|b | pruefen ORDNER ALT NEU
//
// The tool of the crash test of the payroll data export (scripts/dls_abbruchtest.sh): a process that
// is killed at any moment while it writes the DLS files of a year must leave in the export folder the
// set that was there before or the new one, whole, never files of both.
//   anlegen      builds client 1 twice, in ORDNER/a and ORDNER/b, with MITARBEITER employees and their
//                twelve 2024 runs; the two differ in every file of the set (employer, addresses, wage
//                types, wage lines, amounts, health fund, the index statement). Writes the two sets
//                once into ORDNER/ref/a and ORDNER/ref/b and prints the milliseconds of one export.
//   exportieren  writes the set of client a or b into ORDNER/ziel; prints "los" when the export
//                begins.
//   pruefen      compares ORDNER/ziel's year folder with the reference sets: it must equal the set
//                ALT ("-" for none: then it may also be missing) or the set NEU, file for file. Prints
//                "alt", "neu" or "keiner" and the private folders left beside it; exits with 1 when
//                the folder is neither.
#include "data/Mandant.h"
#include "data/Vorlage.h"
#include "mandanten/DLSExport.h"
#include "plattform/basis/Currency.h"
#include "plattform/basis/Fehler.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"
#include "plattform/registry/Registry.h"
#include "KonsolenDialoge.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <map>

namespace {

constexpr int Jahr = 2024;

QTextStream& aus()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& fehler()
{
    static QTextStream s(stderr);
    return s;
}

QVariant geld(double d) { return QVariant::fromValue(basis::Currency::ausDouble(d)); }

QString satzOrdner(const QString& basis) { return basis + QStringLiteral("/DLS_Mandant001/%1").arg(Jahr); }

bool oeffnen(data::Mandant& m, const QString& ordner, const QString& variante)
{
    m.ProgrammPfad = ordner + QStringLiteral("/programm");
    m.DatenPfad = ordner + QLatin1Char('/') + variante;
    m.MandantNr = 1;
    m.heute = [] { return QDate(Jahr, 12, 15); };
    bool ok = false;
    m.MandantOeffnen(ok);
    return ok && m.offen();
}

mandanten::DLSErgebnis exportieren(data::Mandant& m, const QString& variante, const QString& ziel)
{
    return mandanten::DLSDateienErstellen(m, Jahr, ziel, mandanten::TrennerWennVorhanden,
                                          {QStringLiteral("Firma ") + variante.toUpper(), QStringLiteral("Kiel"), {}, {}},
                                          QCoreApplication::applicationDirPath(), true);
}

int anlegen(const QString& ordner, int anzahl)
{
    QDir().mkpath(ordner + QStringLiteral("/programm"));
    QDir().mkpath(ordner + QStringLiteral("/a"));
    QDir().mkpath(ordner + QStringLiteral("/b"));
    data::VorlageErzeugen(ordner + QStringLiteral("/programm/ZQLOHN.MDB"), false);
    {
        data::Mandant m;
        if (!oeffnen(m, ordner, QStringLiteral("a")))
            return 1;
        dao::Database& db = *m.MandantDB();
        m.Arbeitsbereich().BeginTrans();
        db.Execute(QStringLiteral("INSERT INTO Krankenkassen (Nr, Suchname) VALUES (3, 'Kasse A')"), dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('ElsterAbsenderName', 'Arbeitgeber A')"),
                   dao::dbFailOnError);
        for (int l = 1; l <= 20; ++l)
            db.Execute(QStringLiteral("INSERT INTO Lohnart (Nr, Bezeichnung, Art, Kennzeichen, Lohnsteuerpflicht) VALUES (?, ?, -1, ?, 'L')"),
                       {l, QStringLiteral("Lohnart %1").arg(l), l % 7 == 0 ? 12 : 0}, dao::dbFailOnError);
        long lfd = 0;
        for (int p = 1; p <= anzahl; ++p) {
            db.Execute(QStringLiteral("INSERT INTO Personal (Nr, Suchname, [Adresse 1], [Adresse 2], [Adresse 3], Geburtsdatum, "
                                      "Identifikationsnummer) VALUES (?, ?, ?, 'Weg 1', '24103 Kiel', ?, '12345678903')"),
                       {p, QStringLiteral("P%1").arg(p), QStringLiteral("Muster%1, Erika").arg(p), QDate(1980, 1, 1 + p % 28)},
                       dao::dbFailOnError);
            for (int mo = 1; mo <= 12; ++mo) {
                ++lfd;
                db.Execute(QStringLiteral("INSERT INTO Lohnjournal (LfdNr, PersonalNr, Abrechnungsjahr, Abrechnungsmonat, [Brutto LSt], "
                                          "Lohnsteuer, KrankenkassenNr, PV) VALUES (?, ?, ?, ?, ?, ?, 3, 0)"),
                           {qlonglong(lfd), p, Jahr, mo, geld(3000), geld(400)}, dao::dbFailOnError);
                for (int z = 0; z < 8; ++z)
                    db.Execute(QStringLiteral("INSERT INTO Lohnzeilen (JournalLfdNr, Lohnart, Text, Lohnsteuerpflicht, Betrag, Kennzeichen) "
                                              "VALUES (?, ?, ?, 'L', ?, ?)"),
                               {qlonglong(lfd), 1 + z, QStringLiteral("Zeile %1").arg(z), geld(100 + z), z == 6 ? 12 : 0},
                               dao::dbFailOnError);
            }
        }
        m.Arbeitsbereich().CommitTrans();
        m.MandantSchliessen();
    }
    const QString datei = data::Mandant::DateiPfad(ordner + QStringLiteral("/a"), 1);
    if (!QFile::copy(datei, data::Mandant::DateiPfad(ordner + QStringLiteral("/b"), 1)))
        return 1;
    {
        data::Mandant m;
        if (!oeffnen(m, ordner, QStringLiteral("b")))
            return 1;
        dao::Database& db = *m.MandantDB();
        for (const char* sql : {"UPDATE Krankenkassen SET Suchname = 'Kasse B'",
                                "UPDATE Einstellungen SET Wert = 'Arbeitgeber B' WHERE Einstellung = 'ElsterAbsenderName'",
                                "UPDATE Personal SET [Adresse 2] = 'Weg 2'", "UPDATE Lohnart SET Bezeichnung = Bezeichnung || ' B'",
                                "UPDATE Lohnzeilen SET Text = Text || ' B'", "UPDATE Lohnjournal SET [Brutto LSt] = 3001"})
            db.Execute(QString::fromUtf8(sql), dao::dbFailOnError);
        m.MandantSchliessen();
    }
    qint64 dauer = 0;
    for (const char* variante : {"a", "b"}) {
        const QString v = QString::fromUtf8(variante);
        data::Mandant m;
        if (!oeffnen(m, ordner, v))
            return 1;
        QElapsedTimer uhr;
        uhr.start();
        const mandanten::DLSErgebnis e = exportieren(m, v, ordner + QStringLiteral("/ref/") + v);
        dauer = std::max(dauer, uhr.elapsed());
        m.MandantSchliessen();
        if (!e.ok) {
            fehler() << e.meldung << Qt::endl;
            return 1;
        }
    }
    aus() << dauer << Qt::endl;
    return 0;
}

std::map<QString, QByteArray> inhalt(const QString& ordner)
{
    std::map<QString, QByteArray> r;
    for (const QFileInfo& i : QDir(ordner).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(i.filePath());
        r[i.fileName()] = i.isDir() ? QByteArray("<Ordner>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>"));
    }
    return r;
}

// The names of the files in which a differs from b.
QStringList unterschiede(const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b)
{
    QStringList r;
    for (const auto& [name, daten] : a)
        if (!b.contains(name) || b.at(name) != daten)
            r << name;
    for (const auto& [name, daten] : b)
        if (!a.contains(name))
            r << name;
    return r;
}

int pruefen(const QString& ordner, const QString& alt, const QString& neu)
{
    const QString ziel = satzOrdner(ordner + QStringLiteral("/ziel"));
    const QDir mand(QFileInfo(ziel).path());
    const QStringList reste = mand.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".neu-"))
                              + mand.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".alt-"));
    const QString rest = reste.isEmpty() ? QString() : QStringLiteral(" (Reste: %1)").arg(reste.join(QLatin1Char(' ')));
    if (!QFileInfo::exists(ziel)) {
        aus() << "keiner" << rest << Qt::endl;
        return alt == QLatin1String("-") ? 0 : 1;
    }
    const std::map<QString, QByteArray> da = inhalt(ziel);
    if (alt != QLatin1String("-") && unterschiede(da, inhalt(satzOrdner(ordner + QStringLiteral("/ref/") + alt))).isEmpty()) {
        aus() << "alt" << rest << Qt::endl;
        return 0;
    }
    const QStringList zuNeu = unterschiede(da, inhalt(satzOrdner(ordner + QStringLiteral("/ref/") + neu)));
    if (zuNeu.isEmpty()) {
        aus() << "neu" << rest << Qt::endl;
        return 0;
    }
    aus() << "gemischt" << rest << Qt::endl;
    fehler() << "Vom neuen Satz (" << neu << ") weichen ab: " << zuNeu.join(QStringLiteral(", ")) << Qt::endl;
    if (alt != QLatin1String("-"))
        fehler() << "Vom alten Satz (" << alt << ") weichen ab: "
                 << unterschiede(da, inhalt(satzOrdner(ordner + QStringLiteral("/ref/") + alt))).join(QStringLiteral(", ")) << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString art = a.value(1);
    const QString ordner = QFileInfo(a.value(2)).absoluteFilePath();
    if (a.size() < 3 || (art != QLatin1String("anlegen") && art != QLatin1String("exportieren") && art != QLatin1String("pruefen"))) {
        fehler() << "Aufruf: dls_abbruch anlegen ORDNER MITARBEITER | exportieren ORDNER a|b | pruefen ORDNER ALT NEU" << Qt::endl;
        return 2;
    }
    registry::setzeOrdner(ordner + QStringLiteral("/konfig"));
    KonsolenDialoge dialoge(fehler(), dialoge::vbNein);
    dialoge::setzeDienst(&dialoge);
    try {
        if (art == QLatin1String("anlegen"))
            return anlegen(ordner, a.value(3, QStringLiteral("100")).toInt());
        if (art == QLatin1String("pruefen"))
            return pruefen(ordner, a.value(3), a.value(4));
        const QString v = a.value(3);
        if (v != QLatin1String("a") && v != QLatin1String("b"))
            return 2;
        data::Mandant m;
        if (!oeffnen(m, ordner, v))
            return 1;
        aus() << "los" << Qt::endl;
        const mandanten::DLSErgebnis e = exportieren(m, v, ordner + QStringLiteral("/ziel"));
        m.MandantSchliessen();
        if (!e.ok)
            fehler() << e.meldung << Qt::endl;
        return e.ok ? 0 : 1;
    } catch (const basis::Fehler& f) {
        fehler() << f.beschreibung() << Qt::endl;
        return 1;
    }
}

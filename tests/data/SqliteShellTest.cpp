// A client file stays checkable with the stock sqlite3 shell: with the collation extension loaded
// it passes the integrity check and compares and sorts text as the program does.
#include "DataTestHilfe.h"

#include <QProcess>
#include <QStandardPaths>

using namespace datatest;

namespace {

struct ShellErgebnis {
    int status = -1;
    QString ausgabe;
};

ShellErgebnis shell(const QString& datei, const QString& sql, bool mitErweiterung)
{
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(programm.isEmpty()) << "sqlite3 fehlt (scripts/abhaengigkeiten.sh)";
    QStringList argumente{QStringLiteral("-bail")};
    if (mitErweiterung)
        argumente << QStringLiteral("-cmd") << QStringLiteral(".load ") + QStringLiteral(ZQ_JET_ERWEITERUNG);
    argumente << datei << sql;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

class SqliteShellTest : public DataTest {};

TEST_F(SqliteShellTest, MitDerErweiterungPruefbarUndSortierbar)
{
    neuerMandant(3);
    ASSERT_NO_THROW(m_.MandantDB()->Execute(
        QStringLiteral("INSERT INTO Banken (Nr, Bezeichnung) VALUES (1, 'Zollbank'), (2, 'ärztebank'), (3, 'Bank')"),
        dao::dbFailOnError));
    schliessen();

    const ShellErgebnis pruefung = shell(datei(3), QStringLiteral("PRAGMA integrity_check; VACUUM;"), true);
    EXPECT_EQ(pruefung.status, 0) << pruefung.ausgabe.toStdString();
    EXPECT_EQ(pruefung.ausgabe, QStringLiteral("ok\n"));

    const ShellErgebnis abfrage = shell(
        datei(3),
        QStringLiteral("SELECT Bezeichnung FROM Banken ORDER BY Bezeichnung; SELECT Nr FROM Mandanten WHERE Suchname = 'NEUER MANDANT 3';"),
        true);
    EXPECT_EQ(abfrage.status, 0) << abfrage.ausgabe.toStdString();
    EXPECT_EQ(abfrage.ausgabe, QStringLiteral("ärztebank\nBank\nZollbank\n3\n"));

    // Why the extension is needed: without it the shell knows no collation "JET".
    const ShellErgebnis ohne = shell(datei(3), QStringLiteral("PRAGMA integrity_check;"), false);
    EXPECT_NE(ohne.status, 0);
    EXPECT_TRUE(ohne.ausgabe.contains(QStringLiteral("no such collation sequence: JET"))) << ohne.ausgabe.toStdString();
}

} // namespace

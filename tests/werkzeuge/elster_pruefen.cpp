// elster_pruefen DOKUMENT.xml DATENARTVERSION
// Checks an ELSTER document as the program's stand-in does before any send (schema of the data
// kind beside the program, or an official one in DATENORDNER/ElsterSchemas when ZQ_DATENPFAD names
// a data folder). Prints the code, its text and one line per finding; exit 0 only when valid.
#include "plattform/eric/Eric.h"
#include "plattform/eric/Fehlercodes.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream aus(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "Aufruf: elster_pruefen DOKUMENT.xml DATENARTVERSION\n";
        return 2;
    }
    QFile f(args[1]);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024 * 1024) {
        QTextStream(stderr) << "Datei nicht lesbar: " << args[1] << "\n";
        return 2;
    }
    const QByteArray dokument = f.readAll();
    eric::EricInitialisiere(QCoreApplication::applicationDirPath(), qEnvironmentVariable("ZQ_DATENPFAD"));
    const eric::Puffer rueck = eric::EricRueckgabepufferErzeugen();
    const eric::Puffer antwort = eric::EricRueckgabepufferErzeugen();
    std::int32_t transfer = 0;
    const std::int32_t code =
        eric::EricBearbeiteVorgang(dokument, args[2], eric::FlagPruefen, nullptr, nullptr, &transfer, rueck, antwort);
    aus << "Code: " << code << "\n";
    aus << "Text: " << (code == 0 ? eric::FehlerText(0) : eric::FehlerText(code)) << "\n";
    static const QRegularExpression text(QStringLiteral("<Text>(.*?)</Text>"), QRegularExpression::DotMatchesEverythingOption);
    const QString befunde = QString::fromUtf8(eric::EricRueckgabepufferInhalt(rueck));
    for (auto it = text.globalMatch(befunde); it.hasNext();) {
        QString t = it.next().captured(1);
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        aus << "- " << t << "\n";
    }
    eric::EricRueckgabepufferFreigeben(rueck);
    eric::EricRueckgabepufferFreigeben(antwort);
    eric::EricBeende();
    return code == 0 ? 0 : 1;
}

/*
 * Builds two dialogs on the shared window base: the about box and the web-update window. The about
 * box is placed absolutely from twip measures turned into pixels at the primary screen's density;
 * the web-update window uses box layouts. Both switch off the base's stored placement and font
 * handling, so their size comes only from their constructors. Texts are built with '\r' line
 * breaks, which are turned into '\n' before going into plain-text labels.
 */
#include "frame/fenster/InfoFenster.h"
#include "frame/Fensterplatz.h"
#include "frame/Programm.h"
#include "frame/fenster/Symbole.h"
#include "plattform/registry/Registry.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace frame {

namespace {
// Rounds to the nearest whole pixel at the primary screen's logical DPI, and uses 96 DPI when
// there is no screen (e.g. during tests without a display).
int px(double twips)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return qRound(PixelAusTwips(twips, s ? s->logicalDotsPerInch() : 96.0));
}

// The size is fractional, so setPointSizeF is needed; setPointSize would take only whole points.
QFont tahoma()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.5);
    return f;
}
} // namespace

// Lines are joined with '\r', so a caller showing the text in a label must turn them into '\n'
// first, as the constructor does.
QString InfoText()
{
    return ProduktName + QStringLiteral(" Version: ") + QString::number(VersionHaupt) + QStringLiteral("  Release: ") +
           QString::number(VersionRevision) + QStringLiteral("\r(c) ZQ-Software 1997-2024") +
           QStringLiteral("\rLohn- und Gehaltsabrechnung, Anschrift und Kontakt im Handbuch") +
           QStringLiteral("\rReport-/Druckmodul List & Label® Version 20") + QStringLiteral("\rBerichtsausgabe in ZQ-Lohn selbst umgesetzt");
}

// The version here comes from basis::VersionKurz(), while InfoText uses the bare VersionHaupt
// number, so the two windows can show the version differently.
QString WebUpdateText()
{
    const QString p = ProduktName;
    return QStringLiteral("Aktueller Programmstand: ") + p + QStringLiteral(" Version: ") + basis::VersionKurz() +
           QStringLiteral(" Release: ") + QString::number(VersionRevision) +
           QStringLiteral("\r\r"
                          "Bevor Sie ein Update herunterladen, sollten Sie die Release-Informationen anzeigen lassen. "
                          "Damit wird eine Textdatei im Explorer angezeigt, so dass Sie erkennen können, ob ein neuerer Release-Stand "
                          "verfügbar ist. In der Datei wird detailliert aufgeführt, welche Anpassungen genau erfolgt sind.\r"
                          "Nur wenn ein höherer Release-Stand vorhanden ist, sollte ein Herunterladen erfolgen.\r\r"
                          "Bitte beachten Sie folgende Punkte:\r\r"
                          "1. Falls ein Update vorhanden ist, wird die Installationsdatei Tervansetup.Exe heruntergeladen.\r\r") +
           QStringLiteral("2. Nach dem Herunterladen ist ") + p + QStringLiteral(" zu beenden und die heruntergeladene Datei Tervansetup.Exe\r") +
           QStringLiteral("aufzurufen, wodurch das Programm aktualisiert wird\r\r"
                          "3. Alternativ kann die o.g. Installationsdatei Tervansetup.Exe auch direkt ausgeführt werden.\r") +
           QStringLiteral("Beachten Sie bitte, dass ") + p + QStringLiteral(" vor dem weiteren Ausführen der Installation zwingend zu beenden ist.\r\r") +
           QStringLiteral("Hinweis: Falls im Verlauf der Installation ein Fehler 5 (Fehler beim Ersetzen einer Datei) angezeigt wird,\r") +
           QStringLiteral("liegt die Ursache in der Regel darin, dass ") + p + QStringLiteral(" noch aktiv ist. Dann ist ") + p +
           QStringLiteral(" zu beenden, bevor mit\rder Installation fortgefahren wird.");
}

// CustomizeWindowHint with only WindowTitleHint leaves a title bar without a close button, so the
// dialog is left through its own button or the keyboard.
InfoFenster::InfoFenster(QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("about"));
    setzeHilfekontext(HilfeInfo);
    setzePlatzSpeichern(false);
    setzeSchriftAnwenden(false);
    setWindowTitle(ProgrammTitel);
    // The dialog is not deleted when it closes, so whoever creates it keeps ownership and can show
    // it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(px(5410), px(5650));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Logo"));
    logo->setPixmap(Logo().scaled(px(1872), px(1872), Qt::KeepAspectRatio));
    logo->setAlignment(Qt::AlignCenter);
    logo->setGeometry(px(840), px(120), px(3624), px(1872));

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("Label1"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text_->setFont(tahoma());
    // The label height is twice the converted 1530 twips; each conversion is rounded on its own,
    // so this can differ by a pixel from converting 3060.
    text_->setGeometry(px(180), px(2160), px(5070), px(1530) * 2);
    text_->setText(QString(InfoText()).replace(QLatin1Char('\r'), QLatin1Char('\n')));

    weiter_ = new QPushButton(QStringLiteral("Weiter"), this);
    weiter_->setFont(tahoma());
    // The top edge is the converted 5040 minus the converted 200 twips, each rounded separately.
    weiter_->setGeometry(px(2940), px(5040) - px(200), px(1368), px(360));
    weiter_->setDefault(true);
    // Hidden until weiterZeigen(true), and it is the only widget wired to accept the dialog.
    weiter_->hide();
    connect(weiter_, &QPushButton::clicked, this, &QDialog::accept);
}

void InfoFenster::weiterZeigen(bool ja) { weiter_->setVisible(ja); }

void InfoFenster::showEvent(QShowEvent* e)
{
    Fensterbasis::showEvent(e);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        // Centres horizontally and puts 30% of the free height above the window; e.g. a 1080 px
        // high screen and a 600 px window give 144 px above it. Done after the base's showEvent so
        // it overrides any placement made there.
        move(g.left() + (g.width() - width()) / 2, g.top() + static_cast<int>((g.height() - height()) * 0.3));
    }
}

// A "ReleaseInfo" value in the "WebUpdate" settings section replaces the built-in address; the
// default is used only when the setting is absent.
QString WebUpdateFenster::ReleaseAdresse()
{
    return registry::GetSetting(registry::App, QStringLiteral("WebUpdate"), QStringLiteral("ReleaseInfo"),
                                QStringLiteral("https://update.zq-lohn.invalid/zqlohn27/Release.txt"));
}

QString WebUpdateFenster::DownloadAdresse()
{
    return registry::GetSetting(registry::App, QStringLiteral("WebUpdate"), QStringLiteral("Download"),
                                QStringLiteral("https://update.zq-lohn.invalid/zqlohn27/Tervansetup.Exe"));
}

WebUpdateFenster::WebUpdateFenster(QWidget* eltern) : Fensterbasis(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WebUpdate"));
    // F1 opens this window's topic (through the base) and goes no further, so the main window's
    // F1 command does not also open the contents.
    setzeHilfekontext(HilfeWebUpdate);
    setzePlatzSpeichern(false);
    setzeSchriftAnwenden(false);
    setWindowTitle(QStringLiteral("Web-Update"));
    resize(px(10020), px(6600));
    // The label text is built once at construction, so the version shown is the one current at
    // that moment.
    auto* text = new QLabel(QString(WebUpdateText()).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    text->setObjectName(QStringLiteral("C1Elastic2"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* release = new QPushButton(QStringLiteral("Release-Information anzeigen"), this);
    auto* download = new QPushButton(QStringLiteral("Update herunterladen"), this);
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    for (auto* k : {release, download, schliessen})
        k->setFont(tahoma());
    // The shell's answer is not looked at; the window stays open.
    connect(release, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(ReleaseAdresse())); });
    connect(download, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(DownloadAdresse())); });
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    auto* reihe = new QHBoxLayout;
    // The stretch factors are the buttons' widths in twips, so spare width is shared in the ratio
    // 4365:2925:2310.
    reihe->addWidget(release, 4365);
    reihe->addWidget(download, 2925);
    reihe->addWidget(schliessen, 2310);
    auto* l = new QVBoxLayout(this);
    // Only the text gets a stretch factor, so extra height on resize goes to it and the button row
    // keeps its height.
    l->addWidget(text, 1);
    l->addLayout(reihe);
}

} // namespace frame

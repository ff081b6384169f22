// The text of a printed PDF as a reader or a search gets it (pdftotext): words as they are written,
// without typographic ligatures ("fl" as U+FB02 would hide "Pflegeversicherung" from a search).
#include "druck/DruckFixture.h"

#include <QProcess>

namespace drucktest {
namespace {

using PdfText = DruckFixture;

TEST_F(PdfText, AbrechnungOhneLigaturen)
{
    abrechnungDrucken(journal());
    EXPECT_TRUE(dialoge_.gezeigt().empty());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf_, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* wort : {"Pflegeversicherung", "Auszahlungsbetrag", "Überstunden 25 %"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(wort))) << wort << "\n" << text.toStdString();
    QString ligaturen;
    for (const QChar c : text)
        if (c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06)
            ligaturen += c;
    EXPECT_EQ(ligaturen.toStdString(), "");
}

} // namespace
} // namespace drucktest

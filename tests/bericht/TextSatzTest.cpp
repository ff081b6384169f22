// The job lays a text out once per print and draws it again from there. What it draws must be
// what QPainter::drawText(box, flags, text) draws: the same words, lines and places on every
// page, including wrapped, aligned, clipped and tabbed texts.
#include "bericht/BerichtHilfe.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

namespace berichttest {
namespace {

struct Fall {
    QRectF position;   // mm
    const char* ausrichtung;
    QString inhalt;    // as the layout file writes it ("\n" for a line break)
};

const std::vector<Fall> faelle = {
    {{20, 15, 60, 8}, "Links", QStringLiteral("Verdienstabrechnung")},
    {{20, 25, 60, 8}, "Rechts", QStringLiteral("3.200,00")},
    {{20, 35, 60, 8}, "Mitte", QStringLiteral("Mai 2024")},
    {{20, 45, 60, 30}, "Links", QStringLiteral("Personal-Nr.\\nName\\nZeitraum")},
    {{90, 45, 60, 30}, "Rechts", QStringLiteral("1\\nMitarbeiter 1\\n01.05.2024 – 31.05.2024")},
    {{20, 80, 30, 30}, "Links", QStringLiteral("Überweisung an die Sparkasse Bremen zum Monatsende")},
    {{90, 80, 12, 8}, "Rechts", QStringLiteral("Fahrtkostenzuschuss")},            // wider than its box
    {{20, 115, 60, 4}, "Mitte", QStringLiteral("Lohnsteuer\\nKirchensteuer\\nSolidaritätszuschlag")},   // lower than its lines
    {{90, 115, 60, 8}, "Links", QStringLiteral("Bank:\tSparkasse")},
};

QString inhaltMitUmbruechen(const QString& t) { return QString(t).replace(QStringLiteral("\\n"), QStringLiteral("\n")); }

// The text and the places of its characters, page by page.
struct Seite {
    QString text;
    std::vector<QRectF> orte;
};

std::vector<Seite> lesen(const QString& pdf)
{
    QPdfDocument dok;
    std::vector<Seite> s;
    if (dok.load(pdf) != QPdfDocument::Error::None)
        return s;
    for (int i = 0; i < dok.pageCount(); ++i) {
        Seite seite;
        seite.text = dok.getAllText(i).text();
        for (int z = 0; z < seite.text.size(); ++z) {
            const QPdfSelection zeichen = dok.getSelectionAtIndex(i, z, 1);
            seite.orte.push_back(zeichen.boundingRectangle());
        }
        s.push_back(std::move(seite));
    }
    return s;
}

TEST_F(BerichtTest, TexteWieQPainterDrawTextAufJederSeite)
{
    QString text = QStringLiteral("[Description]\nText=Satz\n[Seite]\nFormat=A4\nSchrift=DejaVu Sans,9\n");
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        const Fall& f = faelle[i];
        QTextStream(&text) << "[Text:T" << i << "]\nPosition=" << f.position.x() << ',' << f.position.y() << ',' << f.position.width() << ','
                           << f.position.height() << "\nAusrichtung=" << f.ausrichtung << "\nInhalt=" << f.inhalt << '\n';
    }
    ASSERT_EQ(starten(layout(QStringLiteral("satz.CRD"), text), bericht::LL_PROJECT_CARD), bericht::LL_OK);
    ASSERT_EQ(job_.Print(), bericht::LL_OK);
    ASSERT_EQ(job_.Print(), bericht::LL_OK);   // the second page draws from the laid-out texts
    ASSERT_EQ(job_.PrintEnd(0), bericht::LL_OK);

    // The same boxes drawn straight with QPainter on a writer set up as the job sets up its own.
    const QString referenz = ordner() + QStringLiteral("/referenz.pdf");
    {
        QPdfWriter pdf(referenz);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        p.setRenderHint(QPainter::Antialiasing, true);
        const double mm = pdf.logicalDpiX() / 25.4;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9);
        font.setKerning(false);
        font.setHintingPreference(QFont::PreferNoHinting);
        for (int seite = 0; seite < 2; ++seite) {
            if (seite > 0)
                pdf.newPage();
            for (const Fall& f : faelle) {
                const QString a = QString::fromLatin1(f.ausrichtung);
                const int flags = Qt::TextWordWrap | Qt::AlignTop
                                  | (a == QLatin1String("Rechts") ? Qt::AlignRight : a == QLatin1String("Mitte") ? Qt::AlignHCenter : Qt::AlignLeft);
                p.setFont(font);
                p.setPen(Qt::black);
                const QRectF r = f.position;
                p.drawText(QRectF(r.x() * mm, r.y() * mm, r.width() * mm, r.height() * mm), flags, inhaltMitUmbruechen(f.inhalt));
            }
        }
    }

    const std::vector<Seite> erwartet = lesen(referenz);
    const std::vector<Seite> gedruckt = lesen(pdf_);
    ASSERT_EQ(erwartet.size(), 2u);
    ASSERT_EQ(gedruckt.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s + 1);
        EXPECT_TRUE(gedruckt[s].text.contains(QStringLiteral("Mitarbeiter 1")));
        ASSERT_EQ(gedruckt[s].text, erwartet[s].text);
        ASSERT_EQ(gedruckt[s].orte.size(), erwartet[s].orte.size());
        for (std::size_t z = 0; z < erwartet[s].orte.size(); ++z) {
            const QRectF a = gedruckt[s].orte[z];
            const QRectF b = erwartet[s].orte[z];
            EXPECT_TRUE(std::abs(a.left() - b.left()) < 0.01 && std::abs(a.top() - b.top()) < 0.01 && std::abs(a.right() - b.right()) < 0.01
                        && std::abs(a.bottom() - b.bottom()) < 0.01)
                << "Zeichen " << z << " '" << qPrintable(erwartet[s].text.mid(static_cast<qsizetype>(z), 1)) << "'";
        }
    }
}

} // namespace
} // namespace berichttest

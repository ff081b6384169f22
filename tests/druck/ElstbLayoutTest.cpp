// The certificate layouts of every payroll year print a stored certificate: the employee, the
// identification number, the period, gross pay and wage tax come out on the page, and a second
// certificate never shows what the first one had.
#include "druck/DruckFixture.h"
#include "druck/ElstbFixture.h"

#include <QFile>

namespace drucktest {
namespace {

class ElstbLayout : public DruckFixture {
protected:
    // Stores a finished certificate of the given employee for the full year of b with Status 2.
    void bescheinigung(int personalNr, const elstbtest::Bescheinigung& b)
    {
        // The document is stored in two parts; the print joins them.
        const QString d = elstbtest::ElstbDokument(b);
        // The split is at half the length, e.g. 1001 characters give 500 to XMLMeldung1 and 501 to
        // XMLMeldung2, so a print reading one column alone loses fields.
        const qsizetype mitte = d.size() / 2;
        einfuegen("LStBescheinigung", {{"PersonalNr", personalNr}, {"Von", QDate(b.jahr, 1, 1)}, {"Bis", QDate(b.jahr, 12, 31)},
                                       {"Status", 2}, {"TransferTicket", QStringLiteral("ET123")},
                                       {"XMLMeldung1", d.left(mitte)}, {"XMLMeldung2", d.mid(mitte)}});
    }
    QString drucken(int jahr)
    {
        // The payroll year is set to the certificate's year before the layout of that year is
        // printed.
        m_.AbrJahr = jahr;
        druck::DruckKontext& k = druck::kontext();
        k.OhneSortierung = true;
        k.DruckXmlMeldung = true;
        dao::Recordset daten = db().OpenRecordset(QStringLiteral("SELECT * FROM LStBescheinigung ORDER BY PersonalNr"), dao::dbOpenDynaset,
                                                  dao::dbReadOnly);
        std::vector<druck::DruckVariable> v(1);
        int kopien = 1;
        // The layout is picked by year, e.g. 2012 prints ELStB2012.CRD.
        druck::ReportDrucken(m_, job_, daten, bericht::LL_PROJECT_CARD, false, {dao::Bookmark()}, false,
                             k.ReportPfad + QStringLiteral("ELStB%1.CRD").arg(jahr), bericht::ZielPdfDatei, v, kopien, fenster_);
        // pdftotext separates pages by form feeds, which the second test splits on.
        return elstbtest::PdfText(pdf_);
    }
};

TEST_F(ElstbLayout, JedesJahrDrucktDieBescheinigung)
{
    // Every year from 2004 to 2024 has its own layout, covering both the ELStAM form of 2012 on
    // and the older Steuerklasse form.
    for (int jahr = 2004; jahr <= 2024; ++jahr) {
        SCOPED_TRACE(jahr);
        // Only this year's certificate may stay in the table, else the print would mix years.
        db().Execute(QStringLiteral("DELETE FROM LStBescheinigung"), dao::dbFailOnError);
        elstbtest::Bescheinigung b;
        b.jahr = jahr;
        bescheinigung(1, b);
        ASSERT_TRUE(QFile::exists(druck::kontext().ReportPfad + QStringLiteral("ELStB%1.CRD").arg(jahr)));
        const QString t = drucken(jahr);
        // "35.123,45" and "4.321,09" are the stored 35123.45 and 4321.09 in German number format.
        for (const QString& erwartet :
             {QStringLiteral("Lohnsteuerbescheinigung für %1").arg(jahr), QStringLiteral("Jörg Schäfer"), QStringLiteral("12345678903"),
              QStringLiteral("01.01.%1 - 31.12.%1").arg(jahr), QStringLiteral("35.123,45"), QStringLiteral("4.321,09"),
              QStringLiteral("Bruttoarbeitslohn"), QStringLiteral("Einbehaltene Lohnsteuer von 3."), QStringLiteral("Bäckerei Korn GmbH")})
            EXPECT_TRUE(t.contains(erwartet)) << erwartet.toStdString() << "\n" << t.toStdString();
        // Besides the page text, the print must report itself as finished.
        EXPECT_TRUE(druck::LetzterDruck().beendet);
    }
}

TEST_F(ElstbLayout, ZweiteBescheinigungZeigtNichtsVonDerErsten)
{
    mitarbeiter(2, {{"Suchname", QStringLiteral("Kurz, Karla")}});
    bescheinigung(1, {});
    elstbtest::Bescheinigung ohne;
    ohne.name = QStringLiteral("Kurz");
    ohne.vorname = QStringLiteral("Karla");
    ohne.idnr = QStringLiteral("98765432106");
    // A null tax amount leaves out the LSteuer element, so the second certificate has no tax value
    // of its own.
    ohne.lohnsteuer = QString();
    bescheinigung(2, ohne);
    // SkipEmptyParts drops the empty piece after the last form feed.
    const QStringList seiten = drucken(2024).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(seiten.size(), 2);
    EXPECT_TRUE(seiten[0].contains(QStringLiteral("4.321,09")));
    EXPECT_TRUE(seiten[1].contains(QStringLiteral("Karla Kurz")));
    // If fields of the first certificate carried over, its tax and identification number would
    // show on the second page.
    EXPECT_FALSE(seiten[1].contains(QStringLiteral("4.321,09"))) << seiten[1].toStdString();
    EXPECT_FALSE(seiten[1].contains(QStringLiteral("12345678903")));
}

} // namespace
} // namespace drucktest

#pragma once
// Certificate documents as the certificate window stores them, and the text of a printed PDF as
// pdftotext reads it, for the certificate print tests.
#include "plattform/bericht/Job.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace elstbtest {

struct Bescheinigung {
    int jahr = 2024;
    QString name = QStringLiteral("Schäfer");
    QString vorname = QStringLiteral("Jörg");
    QString idnr = QStringLiteral("12345678903");
    QString brutto = QStringLiteral("35123.45");
    QString lohnsteuer = QStringLiteral("4321.09");
};

// The document of one certificate: a full year, the tax attributes in the form of its year.
inline QString ElstbDokument(const Bescheinigung& b)
{
    const QString j = QString::number(b.jahr);
    const QString merkmale = b.jahr >= 2012 ? QStringLiteral("<ELStAM gueltig_ab=\"%1-01-01\"><Steuerklasse>1</Steuerklasse></ELStAM>").arg(j)
                                            : QStringLiteral("<Steuerklasse gueltig_ab=\"0101\">1</Steuerklasse>");
    QString d = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Lohnsteuerbescheinigung><Allgemein><Dauer jahr=\"%1\">"
                               "<Anfang>0101</Anfang><Ende>3112</Ende></Dauer></Allgemein><Arbeitnehmer><IdNr>%2</IdNr>"
                               "<Familienname><Name>%3</Name><Vorname>%4</Vorname></Familienname><Geburtsdatum>19800315</Geburtsdatum>"
                               "<Adresse><Str>Lindenstraße</Str><Hausnummer>12</Hausnummer><PLZ>28203</PLZ><Ort>Bremen</Ort></Adresse>"
                               "</Arbeitnehmer><Arbeitgeber><ArbGName>Bäckerei Korn GmbH</ArbGName><Adresse><Str>Mühlenweg</Str>"
                               "<Hausnummer>3</Hausnummer><PLZ>28195</PLZ><Ort>Bremen</Ort></Adresse><ArbGFAName>Bremen-Mitte</ArbGFAName>"
                               "<ArbGFANr>2457</ArbGFANr></Arbeitgeber><Besteuerungsmerkmale>%5</Besteuerungsmerkmale><Besteuerung>")
                    .arg(j, b.idnr, b.name, b.vorname, merkmale);
    if (!b.brutto.isNull())
        d += QStringLiteral("<BruttoArbLohn lstTab=\"A\">%1</BruttoArbLohn>").arg(b.brutto);
    if (!b.lohnsteuer.isNull())
        d += QStringLiteral("<LSteuer>%1</LSteuer>").arg(b.lohnsteuer);
    return d + QStringLiteral("</Besteuerung></Lohnsteuerbescheinigung>");
}

// The text of a PDF file as pdftotext reads it (pages separated by form feeds).
inline QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A preview that keeps the text of every PDF it is shown.
struct PdfTextLeser : bericht::Oberflaeche {
    QStringList texte;
    std::function<void()> beiVorschau;
    std::vector<bericht::DesignerAufruf> entwuerfe;
    void designer(const bericht::DesignerAufruf& a) override { entwuerfe.push_back(a); }
    void vorschau(const QString& pdf, const QString&) override
    {
        texte << PdfText(pdf);
        if (beiVorschau)
            beiVorschau();
    }
};

} // namespace elstbtest

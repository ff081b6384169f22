#pragma once
// A print of the window tests captured as text: the report choice answers with the first report of
// the kind and the screen as target, the preview's PDF is read back, the kinds asked for are kept.
// With mitLayout each print is also kept as pdftotext -layout writes it (a form's lines and columns).
#include "druck/DruckKontext.h"
#include "druck/ReportWahl.h"
#include "plattform/bericht/Job.h"

#include <QPdfDocument>
#include <QProcess>
#include <QStringList>

namespace auswertungstest {

class DruckAufnahme : bericht::Oberflaeche {
public:
    explicit DruckAufnahme(bool mitLayout = false) : mitLayout_(mitLayout)
    {
        druck::kontext().ReportPfad = druck::InstallierteBerichte() + QLatin1Char('/');
        job_.setzeOberflaeche(this);
        bericht::setzeProgrammJob(&job_);
        druck::setzeDruckLLDialog([this](druck::DruckLL& d) {
            arten << d.art;
            d.abbruch = abbrechen;
            d.knopf = 1;
            d.ziel = 0;
        });
    }
    ~DruckAufnahme() override
    {
        druck::setzeDruckLLDialog({});
        bericht::setzeProgrammJob(nullptr);
    }
    DruckAufnahme(const DruckAufnahme&) = delete;
    DruckAufnahme& operator=(const DruckAufnahme&) = delete;

    QString text;          // the text of every page printed
    QStringList texte;     // with mitLayout: per print, its pages as pdftotext -layout writes them
    QStringList arten;     // the report kinds of the choices
    bool abbrechen = false;

private:
    void vorschau(const QString& pdf, const QString&) override
    {
        QPdfDocument d;
        if (d.load(pdf) == QPdfDocument::Error::None)
            for (int i = 0; i < d.pageCount(); ++i)
                text += d.getAllText(i).text() + QLatin1Char('\n');
        if (mitLayout_) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            p.waitForFinished(30000);
            texte << QString::fromUtf8(p.readAllStandardOutput());
        }
    }
    bool mitLayout_;
    bericht::Job job_;
};

} // namespace auswertungstest

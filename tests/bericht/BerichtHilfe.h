#pragma once
// Test support for the report job: a layout file written into the test folder, the job writing to a
// PDF file there, and the text of that PDF read back page by page.
#include "plattform/bericht/Job.h"
#include "testhilfe/TestUmgebung.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringList>

namespace berichttest {

class BerichtTest : public testhilfe::TestMitDialogen {
protected:
    void SetUp() override
    {
        TestMitDialogen::SetUp();
        pdf_ = ordner() + QStringLiteral("/ausgabe.pdf");
        job_.setzePdfDatei(pdf_);
        job_.setzeErlaubteOrdner({ordner()});
    }

    QString layout(const QString& name, const QString& text)
    {
        const QString pfad = ordner() + QLatin1Char('/') + name;
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return pfad;
    }

    int starten(const QString& pfad, int typ = bericht::LL_PROJECT_LIST)
    {
        const int r = job_.PrintWithBoxStart(typ, pfad, 0x800, 0, QStringLiteral("Reportausgabe"));
        if (r == bericht::LL_OK)
            job_.PrintSetOption(bericht::LL_PRNOPT_TARGET, bericht::ZielPdfDatei);
        return r;
    }

    QStringList seiten() const
    {
        QPdfDocument dok;
        if (dok.load(pdf_) != QPdfDocument::Error::None)
            return {};
        QStringList s;
        for (int i = 0; i < dok.pageCount(); ++i)
            s << dok.getAllText(i).text();
        return s;
    }

    bericht::Job job_;
    QString pdf_;
};

} // namespace berichttest

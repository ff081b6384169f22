#pragma once
// The dialog service of the command-line tools: every message is counted and written to a stream;
// a question gets the tool's fixed answer; input, file, folder and font dialogs give nothing.
#include "plattform/dialoge/Dialoge.h"

#include <QTextStream>

class KonsolenDialoge : public dialoge::DialogDienst {
public:
    KonsolenDialoge(QTextStream& ziel, dialoge::Antwort aufFragen, QString vorsatz = {})
        : ziel_(ziel), aufFragen_(aufFragen), vorsatz_(std::move(vorsatz))
    {
    }
    int meldungen = 0;
    dialoge::Antwort meldung(const QString& text, int stil, const QString&) override
    {
        ++meldungen;
        ziel_ << vorsatz_ << dialoge::zeilenumbrueche(text) << Qt::endl;
        const int knoepfe = stil & 7;
        return knoepfe == dialoge::vbJaNein || knoepfe == dialoge::vbJaNeinAbbrechen ? aufFragen_ : dialoge::vbOK;
    }
    std::optional<QString> eingabe(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    QString datei(const dialoge::DateiDialog&) override { return {}; }
    QString ordner(const QString&, const QString&) override { return {}; }
    std::optional<dialoge::Schrift> schrift(const dialoge::Schrift&) override { return std::nullopt; }

private:
    QTextStream& ziel_;
    dialoge::Antwort aufFragen_;
    QString vorsatz_;
};

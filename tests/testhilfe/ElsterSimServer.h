#pragma once
// A simulated ELSTER server for tests only: it sits behind the stand-in's send seam
// (eric::setzeUebermittlungFuerTests) and answers every document with "SIM-" tickets. The product
// has no code that installs it, so it cannot reach it.
#include "plattform/eric/Eric.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testhilfe {

class ElsterSimServer : public eric::Uebermittlung {
public:
    ElsterSimServer() { vorher_ = eric::setzeUebermittlungFuerTests(this); }
    ~ElsterSimServer() override { eric::setzeUebermittlungFuerTests(vorher_); }
    ElsterSimServer(const ElsterSimServer&) = delete;
    ElsterSimServer& operator=(const ElsterSimServer&) = delete;

    // What the next answers report: the transfer header's code and text, and per data block a code
    // and text (0 is fine).
    int thCode = 0;
    QString thText = QStringLiteral("Verarbeitung fehlerfrei (simuliert).");
    int ndhCode = 0;
    QString ndhText;
    // Extra elements placed into the answer's DatenTeil (for example an "Anfrage" with Ids).
    QString datenTeil;

    struct Eingang {
        QByteArray dokument;
        QString datenartVersion;
    };
    QList<Eingang> eingaenge;

    std::int32_t senden(const QByteArray& dokument, const QString& datenartVersion, QByteArray& antwort) override
    {
        eingaenge.append({dokument, datenartVersion});
        const QString ticket = QStringLiteral("SIM-%1").arg(eingaenge.size(), 6, 10, QLatin1Char('0'));
        QString a = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Elster><TransferHeader version=\"11\"><TransferTicket>")
            + ticket + QStringLiteral("</TransferTicket><RC><Rueckgabe><Code>") + QString::number(thCode) + QStringLiteral("</Code><Text>")
            + thText.toHtmlEscaped() + QStringLiteral("</Text></Rueckgabe></RC></TransferHeader><DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>1</NutzdatenTicket><RC><Rueckgabe><Code>")
            + QString::number(ndhCode) + QStringLiteral("</Code><Text>") + ndhText.toHtmlEscaped()
            + QStringLiteral("</Text></Rueckgabe></RC></NutzdatenHeader>") + datenTeil
            + QStringLiteral("</Nutzdatenblock></DatenTeil></Elster>");
        antwort = a.toUtf8();
        return thCode == 0 ? 0 : 610101210;
    }

private:
    eric::Uebermittlung* vorher_ = nullptr;
};

} // namespace testhilfe

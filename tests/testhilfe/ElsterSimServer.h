#pragma once
// A simulated ELSTER server for tests only: it sits behind the stand-in's send seam
// (eric::setzeUebermittlungFuerTests) and answers every document with "SIM-" tickets. The product
// has no code that installs it, so it cannot reach it.
//
// For the wage tax certificates it also plays the clearing office of the protocol retrieval
// ("ElsterLohnDaten_18"): an Anfrage lists the Ids of the protocols a test registered for the
// ticket, an Abholung returns the protocol as the real office does (gzip, CMS for the certificate
// of the request's transport key, Base64), an Empfangsbestaetigung is recorded.
#include "plattform/eric/Eric.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <utility>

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
    // Extra elements placed into the answer's DatenTeil (for example an "Anfrage" with Ids). When
    // set, it is used for every document, retrievals included.
    QString datenTeil;

    struct Eingang {
        QByteArray dokument;
        QString datenartVersion;
    };
    QList<Eingang> eingaenge;

    // ---- The clearing office of the certificates' protocols ----
    struct Protokoll {
        QString id;
        QString text;   // the decoded protocol
    };
    // The protocols ready per ticket (the "lieferticket" of an Anfrage).
    QMap<QString, QList<Protokoll>> protokolle;
    // Whether an Abholung marks its package as UTF-8.
    bool protokollUtf8 = true;
    // A package the certificate cannot open (for the decoding failure).
    QStringList kaputtePakete;
    QStringList anfragen;        // tickets asked for
    QStringList abholungen;      // Ids fetched
    QStringList bestaetigungen;  // Ids whose receipt was confirmed

    // A protocol with the code of the whole delivery (nullopt: none) and of each data block.
    static QString protokollText(std::optional<int> code, const QList<std::pair<QString, int>>& bloecke = {})
    {
        QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Verarbeitungsprotokoll><DatenTeil");
        if (code)
            t += QStringLiteral(" code=\"%1\"").arg(*code);
        t += QStringLiteral(" version=\"1\">");
        for (const auto& [ticket, c] : bloecke)
            t += QStringLiteral("<Nutzdatenblock nutzdatenTicket=\"%1\" code=\"%2\"><Text>Nutzdatenblock %1: %3</Text></Nutzdatenblock>")
                     .arg(ticket)
                     .arg(c)
                     .arg(c == 2 ? QStringLiteral("verarbeitet") : QStringLiteral("Fehler in der Bescheinigung (Größe)"));
        t += QStringLiteral("</DatenTeil></Verarbeitungsprotokoll>");
        return t;
    }

    std::int32_t senden(const QByteArray& dokument, const QString& datenartVersion, QByteArray& antwort) override
    {
        eingaenge.append({dokument, datenartVersion});
        const QString ticket = QStringLiteral("SIM-%1").arg(eingaenge.size(), 6, 10, QLatin1Char('0'));
        QString inhalt = datenTeil;
        if (inhalt.isEmpty() && datenartVersion == QStringLiteral("ElsterLohnDaten_18"))
            inhalt = abholung(QString::fromUtf8(dokument));
        QString a = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Elster><TransferHeader version=\"11\"><TransferTicket>")
            + ticket + QStringLiteral("</TransferTicket><RC><Rueckgabe><Code>") + QString::number(thCode) + QStringLiteral("</Code><Text>")
            + thText.toHtmlEscaped() + QStringLiteral("</Text></Rueckgabe></RC></TransferHeader><DatenTeil><Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>1</NutzdatenTicket><RC><Rueckgabe><Code>")
            + QString::number(ndhCode) + QStringLiteral("</Code><Text>") + ndhText.toHtmlEscaped()
            + QStringLiteral("</Text></Rueckgabe></RC></NutzdatenHeader>") + inhalt
            + QStringLiteral("</Nutzdatenblock></DatenTeil></Elster>");
        antwort = a.toUtf8();
        return thCode == 0 ? 0 : 610101210;
    }

private:
    static QString attribut(const QString& dok, const QString& element, const QString& name)
    {
        const QRegularExpression m(QStringLiteral("<%1\\s+%2\\s*=\\s*\"([^\"]*)\"").arg(element, name));
        return m.match(dok).captured(1);
    }

    QString abholung(const QString& dok)
    {
        if (dok.contains(QStringLiteral("<Anfrage "))) {
            const QString ticket = attribut(dok, QStringLiteral("Anfrage"), QStringLiteral("lieferticket"));
            anfragen << ticket;
            QString x = QStringLiteral("<Datenabholung><Anfrage lieferticket=\"%1\">").arg(ticket.toHtmlEscaped());
            for (const Protokoll& p : protokolle.value(ticket))
                x += QStringLiteral("<Id id=\"%1\"/>").arg(p.id);
            return x + QStringLiteral("</Anfrage></Datenabholung>");
        }
        if (dok.contains(QStringLiteral("<Abholung "))) {
            const QString id = attribut(dok, QStringLiteral("Abholung"), QStringLiteral("id"));
            abholungen << id;
            const QString schluessel = QRegularExpression(QStringLiteral("<TransportSchluessel>([^<]*)</TransportSchluessel>"))
                                           .match(dok)
                                           .captured(1);
            QByteArray paket = "AAAA";
            for (const auto& liste : protokolle)
                for (const Protokoll& p : liste)
                    if (p.id == id && !kaputtePakete.contains(id))
                        paket = verschluesseln(p.text.toUtf8(), schluessel.toLatin1());
            return QStringLiteral("<Datenabholung><Abholung id=\"%1\"%2><Datenpaket>%3</Datenpaket></Abholung></Datenabholung>")
                .arg(id, protokollUtf8 ? QStringLiteral(" encoding=\"UTF-8\"") : QString(), QString::fromLatin1(paket));
        }
        if (dok.contains(QStringLiteral("<Empfangsbestaetigung "))) {
            bestaetigungen << attribut(dok, QStringLiteral("Empfangsbestaetigung"), QStringLiteral("id"));
            return QStringLiteral("<Datenabholung><Empfangsbestaetigung/></Datenabholung>");
        }
        return QString();
    }

    // gzip, CMS (AES-256) for the certificate whose DER arrives as Base64, Base64.
    static QByteArray verschluesseln(const QByteArray& klar, const QByteArray& zertifikatBase64)
    {
        QByteArray gz(static_cast<qsizetype>(compressBound(static_cast<uLong>(klar.size())) + 64), '\0');
        z_stream s{};
        deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(klar.constData()));
        s.avail_in = static_cast<uInt>(klar.size());
        s.next_out = reinterpret_cast<Bytef*>(gz.data());
        s.avail_out = static_cast<uInt>(gz.size());
        deflate(&s, Z_FINISH);
        gz.resize(static_cast<qsizetype>(s.total_out));
        deflateEnd(&s);

        const QByteArray der = QByteArray::fromBase64(zertifikatBase64.trimmed());
        const unsigned char* z = reinterpret_cast<const unsigned char*>(der.constData());
        std::unique_ptr<X509, decltype(&X509_free)> cert(d2i_X509(nullptr, &z, der.size()), X509_free);
        if (!cert)
            return "AAAA";
        std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)>
            stapel(sk_X509_new_null(), [](STACK_OF(X509)* st) { sk_X509_free(st); });
        sk_X509_push(stapel.get(), cert.get());
        std::unique_ptr<BIO, decltype(&BIO_free)> ein(BIO_new_mem_buf(gz.constData(), static_cast<int>(gz.size())), BIO_free);
        std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
            CMS_encrypt(stapel.get(), ein.get(), EVP_aes_256_cbc(), CMS_BINARY), CMS_ContentInfo_free);
        if (!cms)
            return "AAAA";
        unsigned char* aus = nullptr;
        const int n = i2d_CMS_ContentInfo(cms.get(), &aus);
        QByteArray ergebnis(reinterpret_cast<const char*>(aus), n);
        OPENSSL_free(aus);
        return ergebnis.toBase64();
    }

    eric::Uebermittlung* vorher_ = nullptr;
};

} // namespace testhilfe

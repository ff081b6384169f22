#include "listen/ListenExport.h"

#include "frame/Rahmen.h"
#include "plattform/basis/Ansi.h"
#include "plattform/basis/Konvertierung.h"
#include "plattform/dao/Dao.h"
#include "plattform/dialoge/Dialoge.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

namespace listen {

namespace {

const QString CR = QStringLiteral("\r");

void hilfe(const QString& text)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->hilfe(text);
}

void sanduhr(bool an)
{
    if (frame::Rahmen* r = frame::rahmen())
        r->sanduhr(an);
}

} // namespace

QString ExportStandardDatei(const QString& datenPfad) { return QDir(datenPfad).absoluteFilePath(QStringLiteral("Export.TXT")); }

QString ExportPfad(const QString& datei, const QString& datenPfad)
{
    if (QFileInfo(datei).isAbsolute() || datenPfad.isEmpty())
        return datei;
    return QDir(datenPfad).absoluteFilePath(datei);
}

QString ExportText(const QVariant& wert)
{
    if (wert.isNull() || !wert.isValid())
        return QString();
    switch (wert.metaType().id()) {
    case QMetaType::QString: return wert.toString();
    case QMetaType::Int: return QString::number(wert.toInt());
    case QMetaType::Bool: return wert.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    default: break;
    }
    try {
        return basis::CStr(wert);
    } catch (const basis::Fehler&) {
        return wert.toString();
    }
}

bool ListeExportieren(const dao::Recordset& rs, const ExportParameter& p)
{
    sanduhr(true);
    hilfe(QStringLiteral("Bitte warten! Export wird erzeugt..."));
    // Written to a temporary file beside the target and put in its place at the end: an export that
    // fails leaves no partial file and an existing file as it was.
    QSaveFile datei(p.datei);
    try {
        if (!datei.open(QIODevice::WriteOnly))
            throw basis::Fehler(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + datei.errorString());
        const dao::Fields felder = rs.Fields();
        const int n = felder.Count();
        std::vector<dao::Field> f;
        std::vector<bool> memo;
        std::vector<bool> binaer;
        for (int i = 0; i < n; ++i) {
            f.push_back(felder[i]);
            memo.push_back(f.back().Type() == dao::Typ::Memo);
            binaer.push_back(f.back().Type() == dao::Typ::LongBinary);
        }
        const QString crlf = QStringLiteral("\r\n");
        // The lines are gathered in one buffer, already in the ANSI code page, and written in large pieces.
        QByteArray puffer;
        puffer.reserve(1 << 16);
        const auto anhaengen = [&](const QString& t) {
            // Plain ASCII is copied as it is; the ANSI table is asked only for the other characters.
            const qsizetype laenge = t.size();
            const qsizetype alt = puffer.size();
            puffer.resize(alt + laenge);
            char* z = puffer.data() + alt;
            const QChar* c = t.constData();
            for (qsizetype i = 0; i < laenge; ++i) {
                if (c[i].unicode() < 0x80) {
                    *z++ = static_cast<char>(c[i].unicode());
                } else {
                    // A character outside the plane of two-byte codes is one "?", as the codec writes it.
                    if (c[i].isHighSurrogate() && i + 1 < laenge && c[i + 1].isLowSurrogate())
                        ++i;
                    *z++ = static_cast<char>(basis::AnsiCode(c[i]));
                }
            }
            puffer.truncate(z - puffer.data());
        };
        const auto schreiben = [&](bool alles) {
            if (!alles && puffer.size() < (1 << 15))
                return;
            if (datei.write(puffer) != puffer.size())
                throw basis::Fehler(57, QStringLiteral("Geräte-E/A-Fehler: ") + datei.errorString());
            puffer.truncate(0);
        };
        if (p.feldnamen) {
            for (int i = 0; i < n; ++i) {
                if (binaer[static_cast<size_t>(i)])
                    continue;
                anhaengen(f[static_cast<size_t>(i)].Name());
                if (i < n - 1)
                    anhaengen(p.trennzeichen);
            }
            puffer += "\r\n";
        }
        // One forward pass over the list's query: the rows go straight from the statement into the file.
        rs.VorwaertsLesen([&](const dao::VorwaertsZeile& z) {
            for (int i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(i);
                if (binaer[k])
                    continue;
                QString t = z.istNull(i) ? QString() : ExportText(z.Value(i));
                if (memo[k])
                    t.replace(crlf, QStringLiteral(" "));
                if (p.anfuehrungszeichen) {
                    const char q = t.contains(QLatin1Char('"')) ? '\'' : '"';
                    puffer += q;
                    anhaengen(t);
                    puffer += q;
                } else {
                    anhaengen(t);
                }
                if (i < n - 1)
                    anhaengen(p.trennzeichen);
            }
            puffer += "\r\n";
            schreiben(false);
        });
        schreiben(true);
        if (!datei.commit())
            throw basis::Fehler(57, QStringLiteral("Geräte-E/A-Fehler: ") + datei.errorString());
    } catch (const basis::Fehler& e) {
        datei.cancelWriting();
        sanduhr(false);
        hilfe(QString());
        dialoge::MsgBox(QStringLiteral("Beim Export ist ein Fehler aufgetreten!") + CR + CR + QStringLiteral("Fehler: ") + QString::number(e.nummer())
                            + CR + QStringLiteral("Beschreibung: ") + e.beschreibung(),
                        dialoge::vbNurOK);
        return false;
    }
    sanduhr(false);
    hilfe(QString());
    return true;
}

} // namespace listen

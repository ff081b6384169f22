// Processing a document: check (flag 2), print copy (flag 32), send (flag 4: the outbox, or a test
// server behind the seam), the transfer header and the reading of answers.
#include "plattform/basis/Version.h"
#include "plattform/bericht/Job.h"
#include "plattform/eric/Fehlercodes.h"
#include "plattform/eric/Intern.h"
#include "plattform/eric/Xml.h"
#include "plattform/hilfen/Arbeitsordner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <libxml/xmlversion.h>
#include <openssl/crypto.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace eric {

// A result other than Ok is handed straight back by EricBearbeiteVorgang, before any print or
// send.
std::int32_t zertifikatPruefen(const KryptoParameter& krypto);   // Zertifikate.cpp

namespace {

using intern::zustand;

// The return buffer of a check: one <Text> per finding.
QByteArray befundeXml(const QStringList& befunde)
{
    QByteArray x = "<EricBearbeiteVorgang><Fehler>";
    // Each finding is escaped on its own. An empty list still gives an empty <Fehler> element.
    for (const QString& b : befunde)
        x += "<FehlerRegelpruefung><Text>" + intern::xmlText(b) + "</Text></FehlerRegelpruefung>";
    x += "</Fehler></EricBearbeiteVorgang>";
    return x;
}

QByteArray hinweisXml(const QString& text)
{
    return "<EricBearbeiteVorgang><Hinweis><Text>" + intern::xmlText(text) + "</Text></Hinweis></EricBearbeiteVorgang>";
}

bool lStA(const QString& dav, int* jahr = nullptr)
{
    // Anchored on both ends: "LStA_2025" matches with year 2025, while "LStA_25" and "LStA_2025x"
    // do not. jahr is written only on a match and only when given.
    static const QRegularExpression muster(u"^LStA_(\\d{4})$"_s);
    const auto m = muster.match(dav);
    if (m.hasMatch() && jahr)
        *jahr = m.captured(1).toInt();
    return m.hasMatch();
}

bool bekannteDatenart(const QString& dav)
{
    return lStA(dav) || dav == u"ElsterLohn"_s || dav == u"ElsterLohnDaten_18"_s || dav == DatenartELStAM;
}

// The schema of a data kind: an official one the user placed in the data folder, else ours.
QString schemaDatei(const QString& dav)
{
    // Only letters, digits and underscores up to 40 characters are allowed, so a data kind cannot
    // carry "/" or ".." out of the schema folders. "../x" gives an empty result, which
    // EricBearbeiteVorgang reports.
    static const QRegularExpression name(u"^[A-Za-z0-9_]{1,40}$"_s);
    if (!name.match(dav).hasMatch())
        return QString();
    const QString datei = dav + u".xsd"_s;
    const auto& z = zustand();
    // The data folder's ElsterSchemas is tried before the program folder's elster, and the first
    // existing file wins. A folder whose base path is empty is skipped.
    for (const auto& [basis, unter] : {std::pair{z.datenPfad, u"ElsterSchemas"_s}, std::pair{z.programmPfad, u"elster"_s}}) {
        if (basis.isEmpty())
            continue;
        const QString p = QDir(QDir(basis).filePath(unter)).filePath(datei);
        if (QFileInfo(p).isFile())
            return p;
    }
    return QString();
}

QString titel(const QString& dav)
{
    int jahr = 0;
    if (lStA(dav, &jahr))
        return u"Lohnsteuer-Anmeldung %1"_s.arg(jahr);
    if (dav == u"ElsterLohn"_s)
        return u"Lohnsteuerbescheinigungen"_s;
    if (dav == u"ElsterLohnDaten_18"_s)
        return u"Abholung von Verarbeitungsprotokollen"_s;
    if (dav == DatenartELStAM)
        return u"ELStAM-Anfragen"_s;
    // An unknown data kind is shown under its own name.
    return dav;
}

bool imOrdner(const QString& pfad, const QString& ordner)
{
    if (ordner.isEmpty())
        return false;
    // canonicalPath resolves links and "..". It is empty for a folder that does not exist, and
    // that case gives false.
    const QString o = QDir(ordner).canonicalPath();
    // Takes the canonical folder of the file, so the file itself need not exist yet. If that
    // folder does not exist either, p is empty and the result is false.
    const QString p = QFileInfo(QFileInfo(pfad).absolutePath()).canonicalFilePath();
    // The added "/" keeps a sibling from matching. With ordner "/a/zq", "/a/zq/b/x.pdf" is inside,
    // but "/a/zq2/x.pdf" is not.
    return !o.isEmpty() && (p == o || p.startsWith(o + u'/'));
}

// The leaves below Nutzdaten as rows "Parent / Name" and value.
void blaetter(xmlNode* n, QList<std::pair<QString, QString>>& zeilen)
{
    // Walks n and its following siblings. An element with element children is entered recursively;
    // any other element becomes one row. Rows stop at 5000, while the recursion still runs through
    // the whole subtree.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        bool hatKinder = false;
        for (xmlNode* k = n->children; k; k = k->next)
            hatKinder |= k->type == XML_ELEMENT_NODE;
        if (hatKinder) {
            blaetter(n->children, zeilen);
        } else if (zeilen.size() < 5000) {
            // For <Lohn><Betrag>12</Betrag></Lohn> this gives the row ("Lohn / Betrag", "12").
            QString feld = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
            if (n->parent && n->parent->type == XML_ELEMENT_NODE)
                feld = QString::fromUtf8(reinterpret_cast<const char*>(n->parent->name)) + u" / "_s + feld;
            zeilen.append({feld, intern::knotenText(n)});
        }
    }
}

// The print copy: a PDF of the document's data through the report engine, marked as made locally.
std::int32_t drucken(xmlDoc* dok, const QString& dav, const DruckParameter& druck)
{
    const auto& z = zustand();
    // Refuses an empty target and any target whose folder lies inside the program folder.
    if (druck.pdfDatei.isEmpty() || imOrdner(druck.pdfDatei, z.programmPfad))
        return UngueltigerParameter;
    const QString layout = QDir(z.programmPfad).filePath(u"berichte/ElsterProtokoll.LST"_s);
    xmlNode* wurzel = xmlDocGetRootElement(dok);
    QString lieferant = intern::elementText(wurzel, "DatenLieferant");
    QList<std::pair<QString, QString>> zeilen;
    if (xmlNode* nd = intern::elementSuchen(wurzel, "Nutzdaten"))
        blaetter(nd->children, zeilen);

    QFileInfo ziel(druck.pdfDatei);
    if (!QDir().mkpath(ziel.absolutePath()))
        return DruckFehlgeschlagen;
    // The temporary file is placed by the target folder, so the rename below stays on one file
    // system. It is closed at once so the report engine can write to its name.
    QTemporaryFile tmp(hilfen::ArbeitsVorlage(ziel.absolutePath(), hilfen::Arbeitsrest::Protokoll));
    if (!tmp.open())
        return DruckFehlgeschlagen;
    tmp.close();

    QString fuss = u"Lokal erstellt – nicht übermittelt"_s;
    // The caller's footer "Übermittelt mit ZQ-Lohn 27" (also with its umlaut as UTF-8 byte pair).
    static const QRegularExpression uebermittelt(u"^\\s*\\S{1,2}bermittelt mit\\s*"_s);
    QString rest = druck.fusszeile;
    // For "Übermittelt mit ZQ-Lohn 27" the footer becomes "Lokal erstellt – nicht übermittelt ·
    // ZQ-Lohn 27". A footer that does not match is left out.
    if (rest.contains(uebermittelt))
        fuss += u" · "_s + rest.remove(uebermittelt);

    bericht::Job job;
    job.setzePdfDatei(tmp.fileName());
    // If the job cannot start, nothing is printed and the function returns before any temporary
    // output is kept.
    if (job.PrintWithBoxStart(bericht::LL_PROJECT_LIST, layout, 0x800, 0, u"ELSTER"_s) != bericht::LL_OK)
        return DruckFehlgeschlagen;
    job.PrintSetOption(bericht::LL_PRNOPT_TARGET, bericht::ZielPdfDatei);
    job.DefineVariableExt(u"Protokoll.Titel"_s, titel(dav) + (druck.vorschau ? u" – Vorschau"_s : QString()), bericht::LL_TEXT);
    job.DefineVariableExt(u"Protokoll.Datenlieferant"_s, lieferant, bericht::LL_TEXT);
    job.DefineVariableExt(u"Protokoll.Datenart"_s, dav, bericht::LL_TEXT);
    job.DefineVariableExt(u"Protokoll.Datum"_s, QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm"_s), bericht::LL_TEXT);
    job.DefineVariableExt(u"Protokoll.Fusszeile"_s, fuss, bericht::LL_TEXT);
    // The first Print call uses the variables defined above. ok then decides whether rows are
    // printed at all.
    bool ok = job.Print() == bericht::LL_OK;
    for (const auto& [feld, wert] : zeilen) {
        if (!ok)
            break;
        job.DefineFieldExt(u"Daten.Feld"_s, feld, bericht::LL_TEXT);
        job.DefineFieldExt(u"Daten.Wert"_s, wert, bericht::LL_TEXT);
        int r = job.PrintFields();
        // On LL_WRN_REPEAT_DATA the same row is retried after a Print, at most three times. Any
        // result still not LL_OK ends the row loop.
        for (int versuch = 0; r == bericht::LL_WRN_REPEAT_DATA && versuch < 3; ++versuch) {
            job.Print();
            r = job.PrintFields();
        }
        ok = r == bericht::LL_OK;
    }
    if (ok) {
        int r = job.PrintFieldsEnd();
        for (int versuch = 0; r == bericht::LL_WRN_REPEAT_DATA && versuch < 3; ++versuch) {
            job.Print();
            r = job.PrintFieldsEnd();
        }
    }
    // PrintEnd is called before ok is tested, so the job is always closed, even after a failed
    // row.
    ok = job.PrintEnd(0) == bericht::LL_OK && ok;
    // An output file of zero bytes counts as a failure, even when every call reported LL_OK.
    if (!ok || QFileInfo(tmp.fileName()).size() == 0)
        return DruckFehlgeschlagen;
    QFile::setPermissions(tmp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The copy of a period replaces the earlier one of the same name, whole or not at all.
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(druck.pdfDatei).constData()) != 0)
        return DruckFehlgeschlagen;
    // After the rename the temporary name no longer exists, so the file must not be removed under
    // its old name. If the rename fails, the temporary file is removed on return.
    tmp.setAutoRemove(false);
    return Ok;
}

// The outbox: the document as it would have been sent, under a new name that never replaces one.
std::int32_t ablegen(const QByteArray& xml, const QString& dav, Puffer rueckgabe)
{
    const QString ordner = AusgangOrdner();
    if (ordner.isEmpty())
        return AusgangNichtSchreibbar;
    // The name is the data kind, "_" and the local time as yyyyMMdd-HHmmss. Two documents in the
    // same second get "_1", "_2" and so on from neueDateiAtomar.
    const QString stamm = dav + u"_"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    const QString pfad = intern::neueDateiAtomar(ordner, stamm, u".xml"_s, xml);
    if (pfad.isEmpty())
        return AusgangNichtSchreibbar;
    // Kept for LetzteAusgangsDatei.
    zustand().letzteAusgangsDatei = pfad;
    intern::pufferSetzen(rueckgabe, hinweisXml(FehlerText(NichtUebermittelt) + u": "_s + pfad));
    // Returns NichtUebermittelt even when the file was written, so a caller never takes a filed
    // document for a sent one. The hint in the buffer carries the path.
    return NichtUebermittelt;
}

QByteArray ohneDeklaration(const QByteArray& xml)
{
    // Removes a UTF-8 byte order mark and the XML declaration, so the document can be embedded
    // inside <Elster>. A second declaration there would make the result not well-formed. For
    // example, "<?xml version=\"1.0\"?>\n<A/>" becomes "<A/>".
    QByteArray t = xml.trimmed();
    if (t.startsWith("\xEF\xBB\xBF"))
        t = t.mid(3);
    if (t.startsWith("<?xml")) {
        const qsizetype e = t.indexOf("?>");
        if (e >= 0)
            t = t.mid(e + 2).trimmed();
    }
    return t;
}

} // namespace

std::int32_t EricCreateTH(const QByteArray& xml, const QString& verfahren, const QString& datenArt, const QString& vorgang,
                          const QString& testmerker, const QString& herstellerId, const QByteArray& datenLieferant,
                          const QString& versionClient, const QByteArray& publicKey, Puffer p)
{
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    if (!zustand().initialisiert)
        return NichtInitialisiert;
    const QByteArray daten = ohneDeklaration(xml);
    QString fehler;
    // A document that does not parse gives KeinXml, with the parser's message as the one finding.
    if (!intern::xmlLesen(daten, fehler)) {
        intern::pufferSetzen(p, befundeXml({fehler}));
        return KeinXml;
    }
    // The data supplier arrives escaped for XML; it must be a well-formed text content.
    if (!intern::xmlLesen("<DatenLieferant>" + datenLieferant + "</DatenLieferant>", fehler)) {
        intern::pufferSetzen(p, befundeXml({u"DatenLieferant: "_s + fehler}));
        return KeinXml;
    }
    // Every field is escaped here except DatenLieferant, which arrives already escaped and was
    // checked above.
    QByteArray th = "<TransferHeader version=\"11\"><Verfahren>" + intern::xmlText(verfahren) + "</Verfahren><DatenArt>"
        + intern::xmlText(datenArt) + "</DatenArt><Vorgang>" + intern::xmlText(vorgang) + "</Vorgang>";
    // The Testmerker element appears only when a marker is given.
    if (!testmerker.isEmpty())
        th += "<Testmerker>" + intern::xmlText(testmerker) + "</Testmerker>";
    th += "<HerstellerID>" + intern::xmlText(herstellerId) + "</HerstellerID><DatenLieferant>" + datenLieferant
        + "</DatenLieferant><Datei><TransportSchluessel>" + intern::xmlText(QString::fromLatin1(publicKey.trimmed()))
        + "</TransportSchluessel></Datei><VersionClient>" + intern::xmlText(versionClient) + "</VersionClient></TransferHeader>";
    // Result: a declaration, the <Elster> root, the transfer header, then the data without its own
    // declaration.
    intern::pufferSetzen(p, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Elster>" + th + daten + "</Elster>\n");
    return Ok;
}

std::int32_t EricBearbeiteVorgang(const QByteArray& xml, const QString& datenartVersion, std::uint32_t flags,
                                  const DruckParameter* druck, const KryptoParameter* krypto, std::int32_t* transferHandle,
                                  Puffer rueckgabe, Puffer serverantwort)
{
    (void)transferHandle;   // the program never reads it; no transfer is ever opened here
    // Both buffers are checked before either is changed.
    if (!intern::pufferGueltig(rueckgabe) || !intern::pufferGueltig(serverantwort))
        return UngueltigerPuffer;
    if (!zustand().initialisiert)
        return NichtInitialisiert;
    // Both buffers are cleared first, so content from an earlier call is never read as the answer
    // to this one.
    intern::pufferSetzen(rueckgabe, QByteArray());
    intern::pufferSetzen(serverantwort, QByteArray());

    QString fehler;
    intern::Dok dok = intern::xmlLesen(xml, fehler);
    if (!dok) {
        intern::pufferSetzen(rueckgabe, befundeXml({fehler}));
        return KeinXml;
    }
    // Every run is checked, whatever the flags: nothing unchecked reaches the outbox or a print.
    const QString xsd = schemaDatei(datenartVersion);
    if (xsd.isEmpty()) {
        // A known kind without a schema file gives SchemaFehlt, and any other kind gives
        // UnbekannteDatenart. The text names at most the first 60 characters of the kind, so "Foo"
        // gives UnbekannteDatenart together with "(Foo)".
        intern::pufferSetzen(rueckgabe, befundeXml({FehlerText(bekannteDatenart(datenartVersion) ? SchemaFehlt : UnbekannteDatenart)
                                                    + u" ("_s + datenartVersion.left(60) + u")"_s}));
        return bekannteDatenart(datenartVersion) ? SchemaFehlt : UnbekannteDatenart;
    }
    QStringList befunde;
    // false means the schema could not be used at all. When that comes with no findings, the
    // generic SchemaFehlt text is the only finding.
    if (!intern::schemaPruefen(dok.get(), xsd, befunde)) {
        intern::pufferSetzen(rueckgabe, befundeXml(befunde.isEmpty() ? QStringList{FehlerText(SchemaFehlt)} : befunde));
        return SchemaFehlt;
    }
    // Findings from a usable schema give Plausibilitaetsfehler, the code callers test for findings
    // in the return buffer.
    if (!befunde.isEmpty()) {
        intern::pufferSetzen(rueckgabe, befundeXml(befunde));
        return Plausibilitaetsfehler;
    }
    // The certificate is checked only when crypto parameters are given. On failure rueckgabe stays
    // empty.
    if (krypto) {
        const std::int32_t r = zertifikatPruefen(*krypto);
        if (r != Ok)
            return r;
    }
    // Printing comes before sending, so a failed print stops the send. With neither flag set, a
    // passing check returns Ok.
    if (flags & FlagDrucken) {
        if (!druck)
            return UngueltigerParameter;
        const std::int32_t r = drucken(dok.get(), datenartVersion, *druck);
        if (r != Ok)
            return r;
    }
    if (flags & FlagSenden) {
        if (Uebermittlung* u = zustand().uebermittlung) {
            QByteArray antwort;
            // The test seam gets the document exactly as passed, and its result code is returned
            // unchanged. Its answer goes into serverantwort.
            const std::int32_t r = u->senden(xml, datenartVersion, antwort);
            intern::pufferSetzen(serverantwort, antwort);
            return r;
        }
        return ablegen(xml, datenartVersion, rueckgabe);
    }
    return Ok;
}

std::int32_t EricGetErrormessagesFromXMLAnswer(const QByteArray& antwort, Puffer transferticket, Puffer thCode, Puffer thText,
                                               Puffer ndhTexte)
{
    // All four handles are checked before any of them is written.
    for (Puffer p : {transferticket, thCode, thText, ndhTexte})
        if (!intern::pufferGueltig(p))
            return UngueltigerPuffer;
    QString fehler;
    intern::Dok dok = intern::xmlLesen(antwort, fehler);
    if (!dok)
        return KeinXml;
    xmlNode* wurzel = xmlDocGetRootElement(dok.get());
    xmlNode* th = intern::elementSuchen(wurzel, "TransferHeader");
    // Without a TransferHeader all four buffers are left untouched.
    if (!th)
        return KeineAntwort;
    intern::pufferSetzen(transferticket, intern::elementText(th->children, "TransferTicket").trimmed().toUtf8());
    xmlNode* rc = intern::elementSuchen(th->children, "Rueckgabe");
    intern::pufferSetzen(thCode, intern::elementText(rc ? rc->children : nullptr, "Code").trimmed().toUtf8());
    intern::pufferSetzen(thText, intern::elementText(rc ? rc->children : nullptr, "Text").trimmed().toUtf8());
    QStringList ndh;
    // Starts at the first NutzdatenHeader found and walks its following siblings, taking only
    // those with that name. An empty code or "0" is not an error, while Code 610101292 with Text X
    // gives "610101292: X".
    for (xmlNode* n = intern::elementSuchen(wurzel, "NutzdatenHeader"); n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, BAD_CAST "NutzdatenHeader") != 0)
            continue;
        xmlNode* r = intern::elementSuchen(n->children, "Rueckgabe");
        if (!r)
            continue;
        const QString code = intern::elementText(r->children, "Code").trimmed();
        if (!code.isEmpty() && code != u"0"_s)
            ndh << code + u": "_s + intern::elementText(r->children, "Text").trimmed();
    }
    // Several data blocks: their headers are siblings of other elements, so walk all blocks.
    if (ndh.isEmpty()) {
        // Used only when the first walk found nothing. Each Nutzdatenblock is searched for its own
        // header and return.
        for (xmlNode* b = intern::elementSuchen(wurzel, "Nutzdatenblock"); b; b = b->next) {
            if (b->type != XML_ELEMENT_NODE)
                continue;
            xmlNode* h = intern::elementSuchen(b->children, "NutzdatenHeader");
            xmlNode* r = h ? intern::elementSuchen(h->children, "Rueckgabe") : nullptr;
            if (!r)
                continue;
            const QString code = intern::elementText(r->children, "Code").trimmed();
            if (!code.isEmpty() && code != u"0"_s)
                ndh << code + u": "_s + intern::elementText(r->children, "Text").trimmed();
        }
    }
    // Lines are joined by newlines. The buffer is empty when every header reports 0 or has no
    // Rueckgabe.
    intern::pufferSetzen(ndhTexte, ndh.join(u'\n').toUtf8());
    return Ok;
}

std::int32_t EricVersion(Puffer p)
{
    if (!intern::pufferGueltig(p))
        return UngueltigerPuffer;
    auto bibliothek = [](const QString& name, const QString& version, const QString& datei) {
        // Builds one Bibliothek element, with each part escaped.
        return "<Bibliothek><Name>" + intern::xmlText(name) + "</Name><Produktversion>" + intern::xmlText(version)
            + "</Produktversion><Dateiversion>" + intern::xmlText(datei) + "</Dateiversion></Bibliothek>";
    };
    QByteArray x = "<EricVersion>";
    x += bibliothek(u"ZQ-Lohn ELSTER (lokal, ohne Übermittlung)"_s, basis::VersionVoll(), u"zq_eric"_s);
    // OpenSSL_version reports the library loaded at run time, while LIBXML_DOTTED_VERSION is the
    // libxml2 version the program was compiled against.
    x += bibliothek(u"OpenSSL"_s, QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION_STRING)), u"libcrypto"_s);
    x += bibliothek(u"libxml2"_s, QString::fromLatin1(LIBXML_DOTTED_VERSION), u"libxml2"_s);
    x += "</EricVersion>";
    intern::pufferSetzen(p, x);
    return Ok;
}

} // namespace eric

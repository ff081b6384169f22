#include "druck/XmlMeldung.h"

#include "plattform/basis/Currency.h"
#include "plattform/basis/Fehler.h"
#include "plattform/basis/Format.h"

#include <QBuffer>
#include <QDate>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace druck {

namespace {

const QString CrLf = u"\r\n"_s;
const QChar Nbsp(0x00A0);
QString nbsp(int n) { return QString(n, Nbsp); }

// The document as a tree in document order: node 0 is the root above the document element, and
// the descendants of node i are the nodes i+1 to ende.
struct Knoten {
    QString name;
    QXmlStreamAttributes attribute;
    QString text;
    int ende = 0;
};

// The stored document comes from the client file and is read as outside input: a certificate is a
// few kilobytes with some hundred elements a handful deep, so a document beyond these bounds is
// refused as a whole (every slot stays empty) before it costs time or memory.
constexpr qsizetype ZeichenHoechstens = 16 * 1024 * 1024;
constexpr std::size_t TiefeHoechstens = 64;
constexpr std::size_t ElementeHoechstens = 20000;
// A value of a certificate is short; what an element holds beyond this is not kept.
constexpr qsizetype TextHoechstens = 64 * 1024;
// The elements of a certificate carry at most three attributes, a few dozen in all, and their start
// tags are a few dozen characters long. Qt's reader takes time growing with the square of an
// element's attributes, and every attribute read is kept, so the attributes of an element and of
// the document and the length of every tag are bounded before the reader sees the document.
constexpr int AttributeHoechstens = 64;
constexpr int AttributeImDokumentHoechstens = 20000;
constexpr qsizetype MarkeHoechstens = 8 * 1024;

// Whether the text keeps within the bounds of its tags: at most AttributeHoechstens attributes in
// a tag and AttributeImDokumentHoechstens in all, and at most MarkeHoechstens characters from a
// tag's "<" to its ">". One pass over the text; comments, CDATA sections and processing
// instructions are stepped over, and an attribute is counted at its "=" outside quotes. Anything
// else that is not well-formed is left to the reader, which refuses it; a document type
// declaration is refused here already, as the reader would.
bool markenInGrenzen(QStringView xml)
{
    const qsizetype n = xml.size();
    qsizetype i = 0;
    int imDokument = 0;
    const auto ueberspringen = [&](QStringView schluss) {
        const qsizetype ende = xml.indexOf(schluss, i);
        i = ende < 0 ? n : ende + schluss.size();
    };
    while ((i = xml.indexOf(u'<', i)) >= 0) {
        const QStringView rest = xml.sliced(i);
        if (rest.startsWith(u"<!--")) {
            i += 4;
            ueberspringen(u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            i += 9;
            ueberspringen(u"]]>");
        } else if (rest.startsWith(u"<?")) {
            i += 2;
            ueberspringen(u"?>");
        } else if (rest.startsWith(u"<!")) {
            return false;
        } else {
            const qsizetype anfang = i;
            int attribute = 0;
            QChar anfuehrung;
            for (++i; i < n; ++i) {
                if (i - anfang >= MarkeHoechstens)
                    return false;
                const QChar c = xml[i];
                if (!anfuehrung.isNull()) {
                    if (c == anfuehrung)
                        anfuehrung = QChar();
                } else if (c == u'"' || c == u'\'') {
                    anfuehrung = c;
                } else if (c == u'=') {
                    if (++attribute > AttributeHoechstens || ++imDokument > AttributeImDokumentHoechstens)
                        return false;
                } else if (c == u'>') {
                    break;
                }
            }
        }
    }
    return true;
}

class Dokument {
public:
    explicit Dokument(const QString& xml)
    {
        k_.push_back({});
        if (xml.size() > ZeichenHoechstens || xml.trimmed().isEmpty() || !markenInGrenzen(xml))
            return;
        // The reader gets the text as UTF-8 through a device, so that it decodes a few kilobytes at a
        // time instead of a second copy of the whole. The text is decoded already: a declaration at
        // its start goes, so that no other encoding named there applies to the bytes.
        QByteArray utf8 = xml.toUtf8();
        if (utf8.startsWith("<?xml")) {
            const qsizetype ende = utf8.indexOf("?>");
            if (ende > 0 && ende < 512)
                utf8.remove(0, ende + 2);
        }
        QBuffer quelle(&utf8);
        quelle.open(QIODevice::ReadOnly);
        QXmlStreamReader r(&quelle);
        // Entities are expanded only from a document type declaration, which a certificate never
        // has: such a document is refused as a whole rather than expanded.
        r.setEntityExpansionLimit(0);
        std::vector<int> offen{0};
        while (!r.atEnd()) {
            switch (r.readNext()) {
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                k_.resize(1);
                return;
            case QXmlStreamReader::StartElement:
                if (offen.size() > TiefeHoechstens || k_.size() > ElementeHoechstens) {
                    k_.resize(1);
                    return;
                }
                offen.push_back(static_cast<int>(k_.size()));
                k_.push_back({r.name().toString(), r.attributes(), {}, 0});
                break;
            case QXmlStreamReader::EndElement:
                k_[static_cast<std::size_t>(offen.back())].ende = static_cast<int>(k_.size()) - 1;
                offen.pop_back();
                break;
            case QXmlStreamReader::Characters: {
                QString& text = k_[static_cast<std::size_t>(offen.back())].text;
                if (text.size() < TextHoechstens)
                    text += r.text().left(TextHoechstens - text.size());
                break;
            }
            default: break;
            }
        }
        if (r.hasError()) {
            k_.resize(1);
            return;
        }
        k_[0].ende = static_cast<int>(k_.size()) - 1;
    }

    bool leer() const { return k_.size() <= 1; }

    // The first element named `name` below node `in` (-1: none), names compared ignoring case.
    int finde(int in, QStringView name, int ab = -1) const
    {
        if (in < 0)
            return -1;
        const int start = ab < 0 ? in + 1 : ab;
        for (int i = start; i <= k_[static_cast<std::size_t>(in)].ende; ++i)
            if (k_[static_cast<std::size_t>(i)].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Every element named `name` below node `in`, in document order.
    std::vector<int> alle(int in, QStringView name) const
    {
        std::vector<int> r;
        for (int i = finde(in, name); i >= 0; i = finde(in, name, i + 1))
            r.push_back(i);
        return r;
    }
    QString text(int k) const { return k < 0 ? QString() : k_[static_cast<std::size_t>(k)].text.trimmed(); }
    // The text of the first element `name` below `in`.
    QString text(int in, QStringView name) const { return text(finde(in, name)); }
    std::optional<QString> attribut(int k, QStringView name) const
    {
        if (k < 0)
            return std::nullopt;
        for (const QXmlStreamAttribute& a : k_[static_cast<std::size_t>(k)].attribute)
            if (a.name().compare(name, Qt::CaseInsensitive) == 0)
                return a.value().toString().trimmed();
        return std::nullopt;
    }
    bool liegtIn(int k, int vorfahr) const { return vorfahr >= 0 && k > vorfahr && k <= k_[static_cast<std::size_t>(vorfahr)].ende; }
    // Whether an element or attribute name or an attribute value contains `muster`.
    bool enthaeltKennung(QStringView muster) const
    {
        for (const Knoten& n : k_) {
            if (n.name.contains(muster, Qt::CaseInsensitive))
                return true;
            for (const QXmlStreamAttribute& a : n.attribute)
                if (a.name().contains(muster, Qt::CaseInsensitive) || a.value().contains(muster, Qt::CaseInsensitive))
                    return true;
        }
        return false;
    }

private:
    std::vector<Knoten> k_;
};

// Only a plain decimal number with a point as decimal mark is a number; anything else is none.
std::optional<basis::Currency> betrag(const QString& t)
{
    static const QRegularExpression zahl(u"^[+-]?\\d{1,15}(\\.\\d{1,4})?$"_s);
    if (!zahl.match(t).hasMatch())
        return std::nullopt;
    try {
        QString s = t;
        return basis::Currency::ausText(s.replace(u'.', u','));
    } catch (const basis::Fehler&) {
        return std::nullopt;
    }
}

QVariant betragWert(const QString& t)
{
    const auto b = betrag(t);
    return b ? QVariant::fromValue(*b) : QVariant();
}

// "ddmm" in the given year; an impossible date is none (no calendar carry).
QDate ausTagMonat(const QString& t, int jahr)
{
    static const QRegularExpression ddmm(u"^\\d{4}$"_s);
    if (!ddmm.match(t).hasMatch() || jahr <= 0)
        return {};
    return QDate(jahr, t.mid(2, 2).toInt(), t.left(2).toInt());
}

QString datumText(const QDate& d) { return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString(); }

QString zeitraum(const QDate& von, const QDate& bis) { return datumText(von) + u" - "_s + datumText(bis); }

QString tausender(double d, bool mitCent) { return basis::Format(d, mitCent ? u"#,##0.00"_s : u"#,##0"_s); }

double zahl(const QString& t)
{
    const auto b = betrag(t);
    return b ? b->alsDouble() : 0.0;
}

class Auswertung {
public:
    Auswertung(const Dokument& d, int jahr, std::vector<DruckVariable>& v, std::size_t basis) : d_(d), jahr_(jahr), v_(v), basis_(basis) {}

    void setzen(std::size_t slot, const QString& name, long typ, const QVariant& wert)
    {
        DruckVariable& e = v_[basis_ + slot];
        e.Name = name;
        e.Typ = typ;
        e.Wert = wert;
    }
    void text(std::size_t slot, const QString& name, const QString& wert) { setzen(slot, name, LL_TEXT, wert); }
    void betragSlot(std::size_t slot, const QString& name, const QString& element)
    {
        setzen(slot, name, LL_NUMERIC, d_.leer() ? QVariant() : betragWert(d_.text(0, element)));
    }
    void datum(std::size_t slot, const QString& name, const QDate& d) { setzen(slot, name, LL_DATE_OLE, d.isValid() ? QVariant(d) : QVariant()); }

    void ausfuehren();

private:
    QString arbeitgeber() const;
    QString arbeitnehmer() const;
    QString kirchensteuerCodes(int k) const;
    QString elstamEintrag(int e) const;
    // A list of period entries: `name` entries of the tax attributes with a validity start.
    void liste(std::size_t erster, const QString& variable, const QString& element,
               const std::function<QString(int eintrag)>& eintragText);

    const Dokument& d_;
    const int jahr_;
    std::vector<DruckVariable>& v_;
    const std::size_t basis_;
    int merkmale_ = -1;
    QDate beschaeftigtBis_;
};

QString Auswertung::arbeitgeber() const
{
    const int ag = d_.finde(0, u"Arbeitgeber");
    if (ag < 0)
        return {};
    QString t = d_.text(ag, u"ArbGName") + CrLf;
    const int adr = d_.finde(ag, u"Adresse");
    const QString str = d_.text(adr, u"Str");
    if (str.isEmpty()) {
        t += u"Postfach "_s + d_.text(adr, u"Postfach") + CrLf + d_.text(adr, u"PostfachPLZ");
        if (jahr_ >= 2005)
            t += u' ' + d_.text(adr, u"PostfachOrt");
    } else {
        t += str + u' ' + d_.text(adr, u"Hausnummer") + CrLf + d_.text(adr, u"PLZ");
        if (jahr_ >= 2005)
            t += u' ' + d_.text(adr, u"Ort");
    }
    if (jahr_ == 2004)
        t += u' ' + d_.text(adr, u"Ort");
    return t;
}

QString Auswertung::arbeitnehmer() const
{
    // The employee's address is the first one that is not the employer's.
    const int ag = d_.finde(0, u"Arbeitgeber");
    int adr = -1;
    for (int a : d_.alle(0, u"Adresse"))
        if (!d_.liegtIn(a, ag)) {
            adr = a;
            break;
        }
    if (adr < 0)
        return {};
    QString t;
    const QString str = d_.text(adr, u"Str");
    if (!str.isEmpty())
        t += str + u' ' + d_.text(adr, u"Hausnummer") + d_.text(adr, u"HNrZusatz") + CrLf;
    const QString plz = d_.text(adr, u"PLZ");
    if (plz.isEmpty()) {
        const int ausland = d_.finde(adr, u"AuslandsPLZ");
        if (jahr_ >= 2009 && ausland >= 0) {
            const QString land = d_.attribut(ausland, u"laenderkennzeichen").value_or(QString());
            t += land.isEmpty() ? d_.text(ausland) : land + u' ' + d_.text(ausland);
        } else {
            t += d_.text(ausland);
        }
    } else {
        t += plz;
    }
    return t + u' ' + d_.text(adr, u"Ort");
}

QString Auswertung::kirchensteuerCodes(int k) const
{
    const QString an = d_.attribut(k, u"konfession").value_or(QString());
    const QString eheg = d_.attribut(k, u"ehegkonfession").value_or(QString());
    return eheg.isEmpty() ? an + u" /  "_s + nbsp(2) : an + u" / "_s + eheg;
}

QString Auswertung::elstamEintrag(int e) const
{
    static const QRegularExpression iso(u"^(\\d{4})-(\\d{2})-(\\d{2})$"_s);
    const auto m = iso.match(d_.attribut(e, u"gueltig_ab").value_or(QString()));
    const QDate ab = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    QString t = u"Lohnsteuerabzugsmerkmale ab: "_s + datumText(ab);
    const QString einzug = CrLf + nbsp(6);
    if (const int s = d_.finde(e, u"Steuerklasse"); s >= 0)
        t += einzug + u"Steuerklasse: "_s + d_.text(s);
    for (int i = e; i == e || d_.liegtIn(i, e); ++i)
        if (const auto f = d_.attribut(i, u"faktor")) {
            t += nbsp(6) + u"Faktor: "_s + f->left(5);
            break;
        }
    if (const int k = d_.finde(e, u"Kirchensteuerabzug"); k >= 0)
        t += einzug + u"Konfession AN / Ehegatte: "_s + kirchensteuerCodes(k);
    if (const int k = d_.finde(e, u"Kinder"); k >= 0)
        t += einzug + u"Kinderfreibetrag: "_s + d_.text(k);
    for (const auto& [element, bezeichnung] : {std::pair{u"Steuerfreibetrag"_s, u"Steuerfreibetrag: "_s},
                                               std::pair{u"Hinzurechnungsbetrag"_s, u"Hinzurechnungsbetrag: "_s}}) {
        for (int b : d_.alle(e, element))
            if (const auto jahr = d_.attribut(b, u"jahr")) {
                t += einzug + bezeichnung + tausender(zahl(*jahr), false);
                break;
            }
    }
    return t;
}

void Auswertung::liste(std::size_t erster, const QString& variable, const QString& element,
                       const std::function<QString(int eintrag)>& eintragText)
{
    std::vector<int> eintraege;
    for (int e : d_.alle(merkmale_, element))
        if (d_.attribut(e, u"gueltig_ab"))
            eintraege.push_back(e);
    // Twelve lines on the form: the newest entries are the ones that must not be missing.
    if (eintraege.size() > 12)
        eintraege.erase(eintraege.begin(), eintraege.end() - 12);
    std::vector<QDate> von;
    for (int e : eintraege)
        von.push_back(ausTagMonat(d_.attribut(e, u"gueltig_ab").value_or(QString()), jahr_));
    for (std::size_t i = 0; i < 12; ++i) {
        QString wert;
        if (i < eintraege.size()) {
            // An entry ends the day before the next one begins, the last one with the employment.
            QDate bis = beschaeftigtBis_;
            if (i + 1 < eintraege.size() && von[i + 1].isValid())
                bis = von[i + 1].addDays(-1);
            wert = eintragText(eintraege[i]) + zeitraum(von[i], bis);
        }
        text(erster + i, variable + u"%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')), wert);
    }
}

void Auswertung::ausfuehren()
{
    // Employment period: the year of "Dauer" with day and month of its start and end.
    const int dauer = d_.finde(0, u"Dauer");
    static const QRegularExpression jahrMuster(u"^\\d{1,4}$"_s);
    int jahr = 0;
    if (const auto j = d_.attribut(dauer, u"jahr"); j && jahrMuster.match(*j).hasMatch()) {
        jahr = j->toInt();
        if (jahr < 30)
            jahr += 2000;
        else if (jahr < 100)
            jahr += 1900;
    }
    const QDate von = ausTagMonat(d_.text(dauer, u"Anfang"), jahr);
    beschaeftigtBis_ = ausTagMonat(d_.text(dauer, u"Ende"), jahr);
    datum(1, u"LStB.BeschäftigtVon"_s, von);
    datum(2, u"LStB.BeschäftigtBis"_s, beschaeftigtBis_);

    setzen(3, u"LStB.AnzahlU"_s, LL_NUMERIC, betragWert(d_.text(0, u"AnzahlU")));
    text(4, u"LStB.Grossbuchstaben"_s, d_.text(0, u"Grossbuchstaben"));
    const int brutto = d_.finde(0, u"BruttoArbLohn");
    text(5, u"LStB.Tabelle"_s, d_.attribut(brutto, u"lstTab").value_or(QString()).left(1));
    text(6, u"LStB.eTIN"_s, d_.text(0, u"ETIN"));
    text(7, u"LStB.AGS"_s, d_.text(0, u"AGS"));

    static const QRegularExpression jjjjmmtt(u"^(\\d{4})(\\d{2})(\\d{2})$"_s);
    const auto g = jjjjmmtt.match(d_.text(0, u"Geburtsdatum"));
    datum(8, u"LStB.Geburtsdatum"_s, g.hasMatch() ? QDate(g.captured(1).toInt(), g.captured(2).toInt(), g.captured(3).toInt()) : QDate());

    text(9, u"LStB.Finanzamt"_s, d_.text(0, u"ArbGFAName"));
    text(10, u"LStB.FinanzamtNr"_s, d_.text(0, u"ArbGFANr"));
    const int familienname = d_.finde(0, u"Familienname");
    text(11, u"LStB.Name"_s, d_.text(familienname, u"Name"));
    text(12, u"LStB.Vorname"_s, d_.text(familienname, u"Vorname"));
    text(13, u"LStB.AGAdresse"_s, arbeitgeber());

    static const char* const werte[] = {"BruttoArbLohn",     "LSteuer",          "Soli",           "ArbnKiSteuer",
                                        "EhegKiSteuer",      "KurzArbGeld",      "StFreiArbgLeistg", "PauschArbgLeistg",
                                        "StFreiVerpfleg",    "StFreiDopHaushalt", "StFreiArbgZuschKrankVers", "ArbnAnteilSozVers",
                                        "AusgezKinderGeld"};
    for (std::size_t i = 0; i < 13; ++i)
        betragSlot(14 + i, u"LStB.Wert%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')), QString::fromLatin1(werte[i]));

    merkmale_ = d_.finde(0, u"Besteuerungsmerkmale");
    const QString einzug6 = nbsp(6);
    if (jahr_ >= 2012) {
        std::vector<int> eintraege = d_.alle(merkmale_, u"ELStAM");
        // The newest attributes stay on the form when there are more than twelve.
        if (eintraege.size() > 12)
            eintraege.erase(eintraege.begin(), eintraege.end() - 12);
        for (std::size_t i = 0; i < 12; ++i)
            text(27 + i, u"LStB.Lohnsteuerabzugsmerkmal.Wert%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')),
                 i < eintraege.size() ? elstamEintrag(eintraege[i]) : QString());
    } else {
        liste(27, u"LStB.Steuerklasse.Wert"_s, u"Steuerklasse"_s, [&](int e) {
            QString t = u"Steuerklasse: "_s + d_.text(e);
            if (const auto f = d_.attribut(e, u"faktor"))
                t += u" Faktor: "_s + f->left(5);
            return t + einzug6;
        });
    }
    liste(39, u"LStB.Kirchensteuer.Wert"_s, u"Kirchensteuerabzug"_s, [&](int e) {
        if (jahr_ <= 2005)
            return u"Kirchensteuer Arbeitnehmer: "_s + d_.attribut(e, u"konfession").value_or(QString()) + einzug6;
        return u"AN / Ehegatte: "_s + kirchensteuerCodes(e) + einzug6;
    });
    liste(51, u"LStB.KirchensteuerEhegatte.Wert"_s, u"KirchensteuerabzugEheg"_s,
          [&](int e) { return u"Kirchensteuer Ehegatte: "_s + d_.attribut(e, u"konfession").value_or(QString()) + einzug6; });

    text(63, u"LStB.ANAdresse"_s, arbeitnehmer());
    text(64, u"LStB.BesondereLohnsteuerbescheinigung"_s, d_.enthaeltKennung(u"besLSTB") ? u"Besondere Lohnsteuerbescheinigung"_s : QString());
    {
        // The chamber contribution is the "Wert" named "Kammer".
        QVariant kammer;
        for (int w : d_.alle(0, u"Wert"))
            if (d_.attribut(w, u"name").value_or(QString()).compare(u"Kammer"_s, Qt::CaseInsensitive) == 0) {
                kammer = betragWert(d_.text(w));
                break;
            }
        setzen(65, u"LStB.Kammerbeitrag"_s, LL_NUMERIC, kammer);
    }
    if (jahr_ == 2004) {
        betragSlot(66, u"LStB.Steuerfreibetrag"_s, u"Steuerfreibetrag"_s);
        betragSlot(67, u"LStB.Hinzurechnungsbetrag"_s, u"Hinzurechnungsbetrag"_s);
        betragSlot(68, u"LStB.Kinderfreibetrag"_s, u"Kinder"_s);
    }
    if (jahr_ >= 2005) {
        betragSlot(66, u"LStB.Wert14"_s, u"ArbgAnteilRenVers"_s);
        betragSlot(67, u"LStB.Wert15"_s, u"ArbnAnteilRenVers"_s);
        const auto betragListe = [&](const QString& bezeichnung, bool mitCent, int abstand) {
            return [&, bezeichnung, mitCent, abstand](int e) {
                // The amount is the entry's text; the Kinder count keeps one decimal.
                const double z = zahl(d_.text(e));
                const QString t = mitCent ? tausender(z, true) : basis::Format(z, u"#0.0"_s);
                return bezeichnung + t + nbsp(abstand);
            };
        };
        liste(68, u"LStB.Steuerfreibetrag.Wert"_s, u"Steuerfreibetrag"_s, betragListe(u"Steuerfreibetrag: "_s, true, 4));
        liste(80, u"LStB.Hinzurechnungsbetrag.Wert"_s, u"Hinzurechnungsbetrag"_s, betragListe(u"Hinzurechnungsbetrag: "_s, true, 4));
        liste(92, u"LStB.Kinderfreibetrag.Wert"_s, u"Kinder"_s, betragListe(u"Kinderfreibetrag: "_s, false, 6));
        static const char* const mehr[] = {"ArbnAnteilKrankVers", "ArbnAnteilPflegVers", "ArbnAnteilArblVers", "BeitrPrKrankVers",
                                           "StFreiGeKrankVers",   "StFreiPrKrankVers",   "StFreiGePflegeVers"};
        for (std::size_t i = 0; i < 7; ++i)
            betragSlot(104 + i, u"LStB.Wert%1"_s.arg(16 + i), QString::fromLatin1(mehr[i]));
    }
    text(125, u"LStB.IdNr"_s, d_.text(0, u"IdNr"));
}

} // namespace

std::size_t XmlMeldungSlotsAnlegen(std::vector<DruckVariable>& variablen)
{
    if (variablen.empty())
        variablen.resize(1);
    const std::size_t basis = variablen.size() - 1;
    variablen.resize(basis + 1 + XmlMeldungSlots, DruckVariable{QString(), QVariant(), 0});
    return basis;
}

void XmlMeldungAuswerten(const QString& dokument, int abrJahr, std::vector<DruckVariable>& variablen, std::size_t basis)
{
    if (variablen.size() < basis + 1 + XmlMeldungSlots)
        variablen.resize(basis + 1 + XmlMeldungSlots, DruckVariable{QString(), QVariant(), 0});
    for (std::size_t k = 1; k <= XmlMeldungSlots; ++k)
        variablen[basis + k] = DruckVariable{QString(), QVariant(), 0};
    const Dokument d(dokument);
    Auswertung a(d, abrJahr, variablen, basis);
    a.ausfuehren();
}

QString XmlMeldungText(const QVariant& meldung1, const QVariant& meldung2)
{
    return (meldung1.isNull() ? QString() : meldung1.toString()) + (meldung2.isNull() ? QString() : meldung2.toString());
}

} // namespace druck

// The stored certificate read as outside input: a document beyond the bounds of a certificate
// (nesting, number of elements, size, attributes of an element and of the document, length of a
// tag) is refused as a whole and leaves every slot empty, while the same values within the bounds
// are read.
#include "druck/ReportDrucken.h"
#include "druck/XmlMeldung.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString anfang(int n, const QString& tag) { return tag.repeated(n); }

// " a0=\"\" a1=\"\" ..." with n attributes.
QString attribute(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += u" a%1=\"\""_s.arg(i);
    return s;
}

// Empty elements with `n` attributes in all, at most 50 in each.
QString elementeMitAttributen(int n)
{
    QString s;
    for (; n > 0; n -= 50)
        s += u"<a"_s + attribute(std::min(n, 50)) + u"/>"_s;
    return s;
}

// An empty element whose start tag is `laenge` characters long from "<" to ">".
QString marke(qsizetype laenge) { return u"<a b=\""_s + QString(laenge - 9, u'x') + u"\"/>"_s; }

QString wertVon(const QString& dok, const QString& name)
{
    std::vector<druck::DruckVariable> v{1};
    const std::size_t basis = druck::XmlMeldungSlotsAnlegen(v);
    druck::XmlMeldungAuswerten(dok, 2023, v, basis);
    for (std::size_t k = 1; k <= druck::XmlMeldungSlots; ++k)
        if (v[basis + k].Name == name)
            return druck::WertText(v[basis + k].Wert, v[basis + k].Typ);
    return u"<fehlt>"_s;
}

TEST(XmlMeldungGrenzen, UeberDenGrenzenEinerBescheinigungBleibtAllesLeer)
{
    const QString kern = u"<Arbeitgeber><ArbGFANr>2457</ArbGFANr></Arbeitgeber>"_s;
    const auto umhuellt = [&](int tiefe, const QString& davor = QString()) {
        return u"<Lohnsteuerbescheinigung version=\"1\">"_s + davor + anfang(tiefe, u"<x>"_s) + kern + anfang(tiefe, u"</x>"_s)
            + u"</Lohnsteuerbescheinigung>"_s;
    };
    const struct {
        const char* name;
        QString dokument;
        QString erwartet;
    } faelle[] = {
        {"flach", umhuellt(0), u"2457"_s},
        {"60 Ebenen tief", umhuellt(60), u"2457"_s},
        {"100 Ebenen tief", umhuellt(100), QString()},
        {"10000 Elemente davor", umhuellt(0, u"<a/>"_s.repeated(10000)), u"2457"_s},
        {"30000 Elemente davor", umhuellt(0, u"<a/>"_s.repeated(30000)), QString()},
        {"17 Mio. Zeichen Leerraum", umhuellt(0, QString(17 * 1024 * 1024, u' ')), QString()},
        {"64 Attribute", umhuellt(0, u"<a"_s + attribute(64) + u"/>"_s), u"2457"_s},
        {"65 Attribute", umhuellt(0, u"<a"_s + attribute(65) + u"/>"_s), QString()},
        // With the document element's own attribute.
        {"20000 Attribute im Dokument", umhuellt(0, elementeMitAttributen(19999)), u"2457"_s},
        {"20001 Attribute im Dokument", umhuellt(0, elementeMitAttributen(20000)), QString()},
        {"Marke mit 8192 Zeichen", umhuellt(0, marke(8192)), u"2457"_s},
        {"Marke mit 8193 Zeichen", umhuellt(0, marke(8193)), QString()},
        // What only looks like attributes is no attribute: in values, comments, CDATA sections,
        // processing instructions and text.
        {"Gleichheitszeichen außerhalb von Attributen",
         umhuellt(0, u"<a b=\"'=>"_s + QString(100, u'=') + u"\" c='\"'/><!--"_s + attribute(100) + u"--><?p"_s + attribute(100)
                         + u"?><t><![CDATA["_s + attribute(100) + u"<a"_s + attribute(100) + u">]]>"_s + attribute(100)
                         + u" > "_s + u"</t>"_s),
         u"2457"_s},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(wertVon(f.dokument, u"LStB.FinanzamtNr"_s), f.erwartet) << f.name;
}

} // namespace

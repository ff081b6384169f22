// The stored certificate read as outside input: a document beyond the bounds of a certificate
// (nesting, number of elements, size) is refused as a whole and leaves every slot empty, while the
// same values within the bounds are read.
#include "druck/ReportDrucken.h"
#include "druck/XmlMeldung.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString anfang(int n, const QString& tag) { return tag.repeated(n); }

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
    };
    for (const auto& f : faelle)
        EXPECT_EQ(wertVon(f.dokument, u"LStB.FinanzamtNr"_s), f.erwartet) << f.name;
}

} // namespace

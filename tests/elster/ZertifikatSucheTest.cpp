// The name patterns of the certificate search and the places it never walks.
#include "elster/ZertifikatSuche.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ZertifikatSuche, Namensmuster)
{
    struct Fall {
        const char* name;
        const char* muster;
        bool passt;
    } const faelle[] = {
        {"ABC_cert.pfx", "abc", true},    {"xabc.pfx", "abc", false},   {"x.pfx", "", true},
        {"Lohn2024.pfx", "Lohn####", true}, {"LohnAB24.pfx", "Lohn##", false}, {"abc.pfx", "a?c", true},
        {"abc.pfx", "[!x]bc*", true},      {"xbc.pfx", "[!x]bc*", false}, {"mbc.pfx", "[k-n]bc*", true},
        {"mbc.pfx", "[k-n]bc", false},     // six characters of the name against a pattern for three
        {"[ab.pfx", "[ab", true},          {"a.pfx", "[ab", false},       // unbalanced "[" stands for itself
        {"a.b(c).pfx", "a.b(", true},      {"axb(c).pfx", "a.b(", false}, // other characters are literal
        {"ab", "abc", false},              {"abcdef.pfx", "*f", false},   // only as many characters as the pattern
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(elster::NamensanfangPasst(QString::fromUtf8(f.name), QString::fromUtf8(f.muster)), f.passt)
            << f.name << " / " << f.muster;
}

TEST(ZertifikatSuche, PseudoDateisystemeWerdenNichtBetreten)
{
    for (const QString& start : {u"/proc"_s, u"/sys/kernel"_s, u"/dev"_s, u"/run"_s, u"/gibt/es/nicht"_s}) {
        int ordner = 0;
        EXPECT_EQ(elster::ZertifikateSuchen(start, QString(), {u".pfx"_s}, [&] { return ++ordner > 0; }, [](const elster::Fund&) {}),
                  0);
        EXPECT_EQ(ordner, 0) << start.toStdString();
    }
}

} // namespace

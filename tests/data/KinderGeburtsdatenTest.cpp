// The children's birth-date field: what the reader accepts, that the writer's text reads back, and
// the completed years of life by the end of a month.
#include "data/KinderGeburtsdaten.h"

#include <gtest/gtest.h>

namespace {

TEST(KinderGeburtsdaten, LesenNimmtNurTagMonatJahr)
{
    struct Fall {
        const char* text;
        QList<QDate> erwartet;
    };
    const Fall faelle[] = {
        {"", {}},
        {"01.02.2010;15.11.2013", {QDate(2010, 2, 1), QDate(2013, 11, 15)}},
        {" 01.02.2010 ; 15.11.2013 ", {QDate(2010, 2, 1), QDate(2013, 11, 15)}},
        {"15.11.2013;01.02.2010", {QDate(2013, 11, 15), QDate(2010, 2, 1)}},
        {"1.2.2010;2010-02-01;01.02.10;abc;;01-02-2010", {}},
        {"31.02.2010;29.02.2012;29.02.2011", {QDate(2012, 2, 29)}},
        {"01.02.2010;", {QDate(2010, 2, 1)}},
        {"01.02.2010x;+1.02.2010", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(data::KinderGeburtsdatenLesen(QString::fromLatin1(f.text)), f.erwartet);
    }
}

TEST(KinderGeburtsdaten, TextLiestSichZurueck)
{
    const QList<QDate> daten{QDate(2010, 2, 1), QDate(2013, 11, 15)};
    EXPECT_EQ(data::KinderGeburtsdatenText(daten), QStringLiteral("01.02.2010;15.11.2013"));
    EXPECT_EQ(data::KinderGeburtsdatenLesen(data::KinderGeburtsdatenText(daten)), daten);
    EXPECT_EQ(data::KinderGeburtsdatenText({}), QString());
    EXPECT_EQ(data::KinderGeburtsdatenText({QDate(), QDate(2001, 1, 1)}), QStringLiteral("01.01.2001"));
}

// A year of life ends on the day before the birthday, so a person born on the 1st completes it in
// the month before.
TEST(KinderGeburtsdaten, VollendeteJahreBisMonatsende)
{
    struct Fall {
        QDate geburt;
        int jahre;
        int jahr;
        int monat;
        bool vollendet;
    };
    const Fall faelle[] = {
        {QDate(1999, 7, 1), 25, 2024, 6, true},
        {QDate(1999, 7, 1), 25, 2024, 5, false},
        {QDate(1999, 7, 2), 25, 2024, 6, false},
        {QDate(1999, 7, 2), 25, 2024, 7, true},
        {QDate(1999, 6, 30), 25, 2024, 6, true},
        {QDate(1960, 1, 1), 64, 2024, 0, true},    // month 0: December of the year before
        {QDate(1960, 1, 2), 64, 2024, 0, false},
        {QDate(2000, 3, 1), 24, 2024, 2, true},    // the day before is 29 February
        {QDate(2000, 2, 29), 1, 2001, 2, true},
        {QDate(2000, 2, 29), 1, 2001, 1, false},
        {QDate(), 25, 2024, 6, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.geburt.toString(Qt::ISODate).toStdString() + " " + std::to_string(f.monat));
        EXPECT_EQ(data::JahreVollendetBisMonatsende(f.geburt, f.jahre, f.jahr, f.monat), f.vollendet);
    }
}

} // namespace

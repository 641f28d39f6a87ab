/*
 * Tests COleDateTime::ParseDateTime on the date texts that sites print. Numeric, ISO, month-name
 * and weekday forms, with an optional time, must parse to the ISO text shown. Leading words,
 * impossible days or months, extra fields and out-of-range hours must fail and leave the date
 * invalid.
 */
#include <gtest/gtest.h>

#include "filter/OleDateTime.h"

TEST(ParseDateTime, AcceptsTheFormsPagesUse)
{
    const std::pair<const char *, const char *> cases[] = {
        {"3/21/2000", "2000-03-21"},
        {"03/21/00", "2000-03-21"},
        {"10/5/99", "1999-10-05"},
        {"2000-03-21", "2000-03-21"},
        {"March 21, 2000", "2000-03-21"},
        {"Mar. 21 2000", "2000-03-21"},
        {"21 Mar 2000", "2000-03-21"},
        {"Tuesday, March 21, 2000", "2000-03-21"},
        {"Sept 9, 1999", "1999-09-09"},
        {"  3/21/2000 ", "2000-03-21"},
        {"3/21/2000 1:30 PM", "2000-03-21 13:30:00"},
        {"3/21/2000 12:05:09 am", "2000-03-21 00:05:09"},
        {"2/29/2000", "2000-02-29"},
    };
    for (const auto &[in, out] : cases) {
        COleDateTime date;
        EXPECT_TRUE(date.ParseDateTime(in)) << in;
        EXPECT_EQ(date.ToIsoText(), out) << in;
    }
    COleDateTime date;
    // Passing true as the second argument keeps only the date part, so the 1:30 PM is dropped from
    // the result.
    EXPECT_TRUE(date.ParseDateTime("3/21/2000 1:30 PM", true));
    EXPECT_EQ(date.ToIsoText(), "2000-03-21");
}

TEST(ParseDateTime, RejectsWordsAndImpossibleDates)
{
    for (const char *bad : {"Street date 3/21/2000", "date 3/21/2000", "", "TBA", "2/30/2000", "13/1/2000",
                            "3/21/2000/7", "3/21/2000 13:00 PM", "Coming soon"}) {
        // The date starts valid, which shows that a failed parse marks it invalid rather than
        // leaving the old value in place.
        COleDateTime date(2001, 1, 1);
        EXPECT_FALSE(date.ParseDateTime(bad)) << bad;
        EXPECT_EQ(date.GetStatus(), COleDateTime::invalid) << bad;
    }
}

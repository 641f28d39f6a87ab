// The Tuesdays of the upcoming-release pages and their addresses.
#include <gtest/gtest.h>

#include "shell/UpcomingReleases.h"

using namespace std::chrono;

// This week's Tuesday is the first Tuesday on or after today, and next week's is seven days later.
// Wednesday 5 June gives 11 June (6 days) and 18 June (13 days). Tuesday 4 June gives itself.
TEST(UpcomingReleases, TuesdaysFromEveryWeekday)
{
    // 2024-06-02 is a Sunday.
    struct Case {
        int day; // of June 2024
        int thisWeek, nextWeek;
    } cases[] = {{2, 2, 9}, {3, 1, 8}, {4, 0, 7}, {5, 6, 13}, {6, 5, 12}, {7, 4, 11}, {8, 3, 10}};
    for (const Case &c : cases) {
        const year_month_day today{year{2024}, June, day{unsigned(c.day)}};
        EXPECT_EQ(sys_days{ThisWeeksTuesday(today)} - sys_days{today}, days{c.thisWeek}) << c.day;
        EXPECT_EQ(sys_days{NextWeeksTuesday(today)} - sys_days{today}, days{c.nextWeek}) << c.day;
        EXPECT_EQ(weekday{sys_days{ThisWeeksTuesday(today)}}, Tuesday);
    }
    // Across the end of a month and of a year.
    EXPECT_EQ(ThisWeeksTuesday(year_month_day{year{2024}, December, day{29}}),
              (year_month_day{year{2024}, December, day{31}}));
    // Sunday 29 December gives Tuesday 31 December, and the Tuesday a week after that falls in the
    // next year, on 7 January.
    EXPECT_EQ(NextWeeksTuesday(year_month_day{year{2024}, December, day{29}}),
              (year_month_day{year{2025}, January, day{7}}));
}

TEST(UpcomingReleases, DatesAndAddresses)
{
    const year_month_day day{year{2024}, June, std::chrono::day{4}};
    // Release dates are month/day/year with zero-padded numbers. Menu dates show the full month
    // name and a two-digit day.
    EXPECT_EQ(FormatReleaseDate(day), "06/04/2024");
    EXPECT_EQ(FormatMenuDate(day), "June 04");
    EXPECT_EQ(UpcomingReleasesAddress("127.0.0.1:8080", day),
              "http://127.0.0.1:8080/clients/dvdfile/disc/action.lasso?-db=dvddisc.fp3&-lay=Quick%20Report"
              "&-format=search_results.htm&-op=eq&Release+Date=06/04/2024&-SortField=Disc+Title&-search");
    EXPECT_EQ(LaserviewsAnnouncementsAddress("lv.test"), "http://lv.test/new-announce-dvd.html");
    EXPECT_EQ(LaserviewsByReleaseDateAddress("lv.test"), "http://lv.test/street-date-dvd.html");
}

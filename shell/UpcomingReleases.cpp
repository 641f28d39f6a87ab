/*
 * Works out the Tuesday of this week and of next week from a date, then builds the date texts and
 * web addresses that go with them. A day's weekday is numbered 1 for Sunday through 7 for
 * Saturday, and the two day counts are added to the date through sys_days, so month and year ends
 * roll over. The addresses are plain http strings with the date put into the search text as
 * MM/DD/YYYY.
 */
#include "shell/UpcomingReleases.h"

#include "db/TextFormat.h"

using namespace std::chrono;

// Tuesday is 3 in this numbering. Thursday (5) gives 3 - 5 = -2, which is below zero, so the
// result is 10 - 5 = 5 days ahead. Tuesday itself gives 0.
int DaysToThisWeeksTuesday(int weekday) { return 3 - weekday >= 0 ? 3 - weekday : 10 - weekday; }

// The result is always 7 more than DaysToThisWeeksTuesday for the same day; Sunday (1) gives 9.
int DaysToNextWeeksTuesday(int weekday) { return 3 - weekday >= 0 ? 10 - weekday : 17 - weekday; }

namespace {

// Going through sys_days lets the count cross month and year ends, for example December 30 plus 5
// days gives January 4.
year_month_day AddDays(year_month_day day, int days) { return year_month_day{sys_days{day} + std::chrono::days{days}}; }

int WeekdayNumber(year_month_day day)
{
    // c_encoding counts Sunday as 0, so adding 1 gives the 1 to 7 numbering that the day counts
    // expect.
    return static_cast<int>(weekday{sys_days{day}}.c_encoding()) + 1; // Sunday is 1
}

const char *const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

} // namespace

year_month_day ThisWeeksTuesday(year_month_day today)
{
    return AddDays(today, DaysToThisWeeksTuesday(WeekdayNumber(today)));
}

year_month_day NextWeeksTuesday(year_month_day today)
{
    return AddDays(today, DaysToNextWeeksTuesday(WeekdayNumber(today)));
}

std::string FormatReleaseDate(year_month_day day)
{
    return quill::StrFormat("%02u/%02u/%04d", static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                            static_cast<int>(day.year()));
}

std::string FormatMenuDate(year_month_day day)
{
    // The month runs 1 to 12, so subtracting 1 picks the name: month 6 gives "June".
    return quill::StrFormat("%s %02u", kMonthNames[static_cast<unsigned>(day.month()) - 1],
                            static_cast<unsigned>(day.day()));
}

std::string UpcomingReleasesAddress(const std::string &server, year_month_day day)
{
    // The %% in the format puts a literal %20 into the query. The date is inserted as produced by
    // FormatReleaseDate, for example 06/04/2024.
    return "http://" + server + "/clients/dvdfile/disc/action.lasso?" +
           quill::StrFormat("-db=dvddisc.fp3&-lay=Quick%%20Report&-format=search_results.htm&-op=eq&Release+Date=%s"
                            "&-SortField=Disc+Title&-search",
                            FormatReleaseDate(day).c_str());
}

std::string LaserviewsAnnouncementsAddress(const std::string &host)
{
    return "http://" + host + "/new-announce-dvd.html";
}

std::string LaserviewsByReleaseDateAddress(const std::string &host)
{
    return "http://" + host + "/street-date-dvd.html";
}

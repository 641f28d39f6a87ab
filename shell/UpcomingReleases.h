// The upcoming-release pages of the two sites that list them: the Tuesday
// of "this week" and "next week" (new discs come out on Tuesdays) and the
// addresses of the pages.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <chrono>
#include <string>

// Days from a day of the week (1 Sunday ... 7 Saturday) to the coming
// Tuesday (0 on a Tuesday), and to the Tuesday a week after that one.
int DaysToThisWeeksTuesday(int weekday);
int DaysToNextWeeksTuesday(int weekday);

std::chrono::year_month_day ThisWeeksTuesday(std::chrono::year_month_day today);
std::chrono::year_month_day NextWeeksTuesday(std::chrono::year_month_day today);

// "06/04/2024": month, day and year as the site's search wants them.
std::string FormatReleaseDate(std::chrono::year_month_day day);
// "June 04": the menu entry's text while the menu is shown.
std::string FormatMenuDate(std::chrono::year_month_day day);

// The disc database's search for the discs released on the day, on the
// server given as host or host:port.
std::string UpcomingReleasesAddress(const std::string &server, std::chrono::year_month_day day);
// The Laserviews pages of new announcements and of discs by release date.
std::string LaserviewsAnnouncementsAddress(const std::string &host);
std::string LaserviewsByReleaseDateAddress(const std::string &host);

// The page views' settings as this run of the program has them: the theme,
// the at-a-glance actor limit, the picture of a disc without a cover, the
// user's short date and the ignored vendors.
#pragma once

#include "views/DVDHtmlView.h"

PageViewSettings CurrentPageViewSettings();

// The user's short date of the system locale ("" for a date that is not
// valid), as the pages and the disc lists show dates.
std::string FormatShortDate(const COleDateTime &date);

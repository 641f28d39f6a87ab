/*
 * Builds the page views' settings from the program settings on each call, with the system locale's
 * short date as the date formatter.
 */
#include "views/PageSettings.h"

#include <QDate>
#include <QLocale>

#include "filter/OleDateTime.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"

std::string FormatShortDate(const COleDateTime &date)
{
    if (!date.IsValid())
        return {};
    // Only the calendar day is kept; any time of day in the date is dropped.
    const QDate day(date.GetYear(), date.GetMonth(), date.GetDay());
    return ToStdString(QLocale::system().toString(day, QLocale::ShortFormat));
}

PageViewSettings CurrentPageViewSettings()
{
    const CQuillSettings &settings = QuillSettings();
    PageViewSettings page;
    page.themeDirectory = settings.GetThemeDirectory();
    page.actorLimit = static_cast<unsigned>(ActorLimitWord(settings.GetAtAGlanceActorLimit()));
    page.noCoverImage = settings.GetNoCoverImagePath();
    page.formatDate = FormatShortDate;
    for (const QString &vendor : settings.GetIgnoredVendors())
        page.ignoredVendors.push_back(ToStdString(vendor));
    return page;
}

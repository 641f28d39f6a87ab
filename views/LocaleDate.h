// Dates shown to the user: the system locale's short date.
#pragma once

#include <QDate>
#include <QLocale>
#include <string>

#include "app/QtStrings.h"
#include "filter/OleDateTime.h"

inline std::string LocaleShortDate(const COleDateTime &date)
{
    if (!date.IsValid())
        return {};
    const QDate day(date.GetYear(), date.GetMonth(), date.GetDay());
    return ToStdString(QLocale::system().toString(day, QLocale::ShortFormat));
}

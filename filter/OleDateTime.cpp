#include "OleDateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
// 1899-12-30 counted from 1970-01-01.
constexpr long kEpochShift = 25569;
} // namespace

long COleDateTime::DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468 + kEpochShift;
}

void COleDateTime::CivilFromDays(long days, int &y, int &m, int &d)
{
    long z = days - kEpochShift + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe) + static_cast<int>(era * 400) + (m <= 2);
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec);
}

COleDateTime COleDateTime::Null()
{
    COleDateTime d;
    d.m_status = null;
    return d;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay)
{
    return SetDateTime(nYear, nMonth, nDay, 0, 0, 0);
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 ||
        nDay > DaysInMonth(nYear, nMonth) || nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 ||
        nSec < 0 || nSec > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    const double days = static_cast<double>(DaysFromCivil(nYear, nMonth, nDay));
    const double time = (nHour * 3600.0 + nMin * 60.0 + nSec) / 86400.0;
    // Before the epoch the fraction still counts forward within the day.
    m_dt = days >= 0 ? days + time : days - time;
    m_status = valid;
    return 0;
}

COleDateTime COleDateTime::DateOnly() const
{
    COleDateTime d(*this);
    d.m_dt = std::trunc(m_dt);
    return d;
}

bool COleDateTime::Split(Parts &p) const
{
    if (m_status != valid || !std::isfinite(m_dt) || std::fabs(m_dt) > 3e6)
        return false;
    const double whole = std::trunc(m_dt);
    long seconds = std::lround(std::fabs(m_dt - whole) * 86400.0);
    long days = static_cast<long>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += m_dt >= 0 ? 1 : -1;
    }
    CivilFromDays(days, p.y, p.mo, p.d);
    p.h = static_cast<int>(seconds / 3600);
    p.mi = static_cast<int>(seconds / 60 % 60);
    p.s = static_cast<int>(seconds % 60);
    return true;
}

int COleDateTime::GetYear() const { Parts p; return Split(p) ? p.y : -1; }
int COleDateTime::GetMonth() const { Parts p; return Split(p) ? p.mo : -1; }
int COleDateTime::GetDay() const { Parts p; return Split(p) ? p.d : -1; }
int COleDateTime::GetHour() const { Parts p; return Split(p) ? p.h : -1; }
int COleDateTime::GetMinute() const { Parts p; return Split(p) ? p.mi : -1; }
int COleDateTime::GetSecond() const { Parts p; return Split(p) ? p.s : -1; }

int COleDateTime::GetDayOfWeek() const
{
    if (m_status != valid)
        return -1;
    // Day 0 (1899-12-30) was a Saturday.
    long days = static_cast<long>(std::trunc(m_dt));
    long w = ((days % 7) + 7 + 6) % 7; // 0 = Sunday
    return static_cast<int>(w) + 1;
}

std::string COleDateTime::ToIsoText() const
{
    Parts p;
    if (!Split(p))
        return {};
    char buf[32];
    if (p.h || p.mi || p.s)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.y, p.mo, p.d, p.h, p.mi, p.s);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.y, p.mo, p.d);
    return buf;
}

COleDateTime COleDateTime::FromIsoText(const std::string &text)
{
    if (text.empty())
        return Null();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    COleDateTime result;
    const int n = std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &y, &mo, &d, &sep, &h, &mi, &s);
    if (n == 3 || (n == 7 && (sep == ' ' || sep == 'T')))
        result.SetDateTime(y, mo, d, h, mi, s);
    else
        result.m_status = invalid;
    return result;
}

std::string COleDateTime::ToSqlLiteral() const
{
    Parts p;
    if (!Split(p))
        return "Null";
    char buf[48];
    if (p.h || p.mi || p.s)
        std::snprintf(buf, sizeof buf, "#%d/%d/%d %d:%02d:%02d#", p.mo, p.d, p.y, p.h, p.mi, p.s);
    else
        std::snprintf(buf, sizeof buf, "#%d/%d/%d#", p.mo, p.d, p.y);
    return buf;
}

std::string COleDateTime::ToShortText() const
{
    Parts p;
    if (!Split(p))
        return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d/%d", p.mo, p.d, p.y);
    return buf;
}

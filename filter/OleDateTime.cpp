/*
 * Converts between calendar dates and the day-count value, validates and encodes dates, decodes
 * them for the getters and the text forms, and reads dates from storage text and free text.
 * SetDateTime range-checks the parts and encodes them with DaysFromCivil; the int constructor,
 * SetDate, FromIsoText and ParseDateTime all end in it. In the other direction, Split decodes a
 * valid value with CivilFromDays into whole-second parts, and every getter except GetDayOfWeek, as
 * well as the three formatters, starts from Split. Free text is read in two passes: Tokenize
 * splits it into numbers, words and colons, and ParseDateTime assigns these to time, month, day
 * and year by position and size.
 */
#include "OleDateTime.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
// 2000 is a leap year; 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12. SetDateTime tests the month range before calling this, and its || chain
    // stops at the first failing test.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
// 1899-12-30 counted from 1970-01-01.
constexpr long kEpochShift = 25569;
} // namespace

// Counts in years that start on 1 March, so the leap day falls last; eras of 400 years (146097
// days) repeat exactly. Worked: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080;
// then 4*146097 + 135080 - 719468 = 0, plus kEpochShift gives 25569.
long COleDateTime::DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    // Floor division, so a negative year falls into the era below.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month index counts March as 0, and (153*i+2)/5 is the number of days before that month;
    // January (index 10) gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468 + kEpochShift;
}

// Inverse of DaysFromCivil: 25569 goes back through z 719468, era 4, doe 135080, yoe 369, doy 306
// and mp 10 to 1 January 1970.
void COleDateTime::CivilFromDays(long days, int &y, int &m, int &d)
{
    long z = days - kEpochShift + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removing the leap days per 4, 100 and 400 years before dividing by 365 keeps the last day of
    // each leap cycle in its own year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // In the March-based count, January and February belong to the following calendar year.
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
    // localtime_r is the POSIX reentrant form; its months are 0-based and its years count from
    // 1900, hence the adjustments below.
    localtime_r(&now, &local);
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

// Truncates the current moment to midnight.
COleDateTime COleDateTime::GetToday() { return GetCurrentTime().DateOnly(); }

// The value stays 0.0; only the status marks the date as null.
COleDateTime COleDateTime::Null()
{
    COleDateTime d;
    d.m_status = null;
    return d;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    // Accepts only years 100 to 9999. The day is checked against that month's length, so
    // 2001-02-29 fails and 2000-02-29 passes.
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth) ||
        nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
        // A failed set zeroes the value and returns 1, so no half-set date remains.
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
    // Truncation toward zero drops the fraction on both sides of day 0, matching the encoding:
    // -1.25 becomes -1, still 1899-12-29.
    d.m_dt = std::trunc(m_dt);
    return d;
}

bool COleDateTime::Split(Parts &p) const
{
    // Only valid, finite values within 3e6 days are decoded. That range covers every year
    // SetDateTime accepts and keeps the conversion to long in range.
    if (m_status != valid || !std::isfinite(m_dt) || std::fabs(m_dt) > 3e6)
        return false;
    const double whole = std::trunc(m_dt);
    // The fraction is rounded to whole seconds. A fraction that rounds up to a full day moves one
    // day away from zero, so 0.9999999 reads as 1899-12-31 00:00:00.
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

// Each getter decodes the whole value again through Split.
int COleDateTime::GetYear() const
{
    Parts p;
    return Split(p) ? p.y : -1;
}
int COleDateTime::GetMonth() const
{
    Parts p;
    return Split(p) ? p.mo : -1;
}
int COleDateTime::GetDay() const
{
    Parts p;
    return Split(p) ? p.d : -1;
}
int COleDateTime::GetHour() const
{
    Parts p;
    return Split(p) ? p.h : -1;
}
int COleDateTime::GetMinute() const
{
    Parts p;
    return Split(p) ? p.mi : -1;
}
int COleDateTime::GetSecond() const
{
    Parts p;
    return Split(p) ? p.s : -1;
}

int COleDateTime::GetDayOfWeek() const
{
    if (m_status != valid)
        return -1;
    // Day 0 (1899-12-30) was a Saturday.
    long days = static_cast<long>(std::trunc(m_dt));
    // Adding 7 keeps a negative remainder positive, and adding 6 moves day 0 to Saturday: day 0
    // gives 7, day 1 gives 1 (Sunday), and day -1 gives 6 (Friday).
    long w = ((days % 7) + 7 + 6) % 7; // 0 = Sunday
    return static_cast<int>(w) + 1;
}

std::string COleDateTime::ToIsoText() const
{
    Parts p;
    if (!Split(p))
        return {};
    char buf[32];
    // At exactly midnight the time part is dropped, so a date-only value is written and read back
    // as three fields.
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
    // %c takes the character after the day. "2000-03-21" stops there with 3 fields, while
    // "2000-03-21T08:05:00" fills all 7; any other count, such as a letter right after the day,
    // makes the result invalid. SetDateTime still rejects out-of-range parts.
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
    // Returns "Null" when the date is not valid, so the result can go into a statement as it is.
    if (!Split(p))
        return "Null";
    char buf[48];
    // Month comes first, with no zero padding on the date or the hour: 21 March 2000 at 08:05
    // gives "#3/21/2000 8:05:00#".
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

namespace {
// One piece of free date text; only the fields for its kind are set.
struct DateToken {
    enum Kind { number, word, colon } kind;
    explicit DateToken(Kind k) : kind(k) {}
    long value = 0;   // number
    int digits = 0;   // number
    std::string text; // word, in lower case
};

// Separators (space, tab, line breaks, / - . ,) only split tokens and are dropped, so "3/21/2000"
// and "3 21 2000" tokenize alike. Any other character fails the whole text.
bool Tokenize(const std::string &text, std::vector<DateToken> &tokens)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= '0' && c <= '9') {
            DateToken t(DateToken::number);
            // At most 9 digits are read, so the value fits in any long; a tenth digit fails the
            // text.
            while (i < text.size() && text[i] >= '0' && text[i] <= '9' && t.digits < 9) {
                t.value = t.value * 10 + (text[i] - '0');
                ++t.digits;
                ++i;
            }
            if (i < text.size() && text[i] >= '0' && text[i] <= '9')
                return false; // no date has a number this long
            tokens.push_back(t);
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            DateToken t(DateToken::word);
            // A word starts at an ASCII letter and runs while isalpha holds; it is lower-cased, so
            // matching ignores case.
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
                t.text += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
            tokens.push_back(t);
        } else if (c == ':') {
            tokens.push_back(DateToken(DateToken::colon));
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '-' || c == '.' || c == ',') {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// 1..12 for a month name or its abbreviation, 0 otherwise.
int MonthFromWord(const std::string &word)
{
    static const char *const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};
    for (int m = 0; m < 12; ++m) {
        const std::string name = kMonths[m];
        // Matches the full name or its first three letters, plus "sept"; "may" matches either way.
        if (word == name || word == name.substr(0, 3) || (m == 8 && word == "sept"))
            return m + 1;
    }
    return 0;
}

bool IsWeekdayWord(const std::string &word)
{
    static const char *const kDays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    for (const char *day : kDays) {
        const std::string name = day;
        if (word == name || word == name.substr(0, 3))
            return true;
    }
    return false;
}

int FullYear(const DateToken &t)
{
    // One- or two-digit years: 0 to 29 give 2000 to 2029, and 30 to 99 give 1930 to 1999. Longer
    // numbers are taken as written, so "0099" is 99 and fails SetDateTime's year check.
    if (t.digits <= 2)
        return static_cast<int>(t.value < 30 ? 2000 + t.value : 1900 + t.value);
    return static_cast<int>(t.value);
}

// "2000" and "45" count as years; "12" and "31" do not.
bool LooksLikeYear(const DateToken &t) { return t.digits >= 3 || t.value > 31; }
} // namespace

bool COleDateTime::ParseDateTime(const std::string &text, bool bDateOnly)
{
    std::vector<DateToken> tokens;
    std::vector<DateToken> numbers;
    int month = 0, hour = -1, minute = 0, second = 0;
    bool pm = false, am = false;
    bool ok = Tokenize(text, tokens);
    // The first pass sorts tokens into the time, the month word, ignored weekday words and plain
    // numbers. The second pass chooses the date layout from the month word and the count of plain
    // numbers.
    for (size_t i = 0; ok && i < tokens.size(); ++i) {
        const DateToken &t = tokens[i];
        // Only the first number:number pair becomes the time. In a later pair, the colon reaches
        // the final else and fails the text.
        if (t.kind == DateToken::number && i + 2 < tokens.size() && tokens[i + 1].kind == DateToken::colon &&
            tokens[i + 2].kind == DateToken::number && hour < 0) {
            hour = static_cast<int>(t.value);
            minute = static_cast<int>(tokens[i + 2].value);
            i += 2;
            // Seconds are optional: "8:05" and "8:05:30" both parse.
            if (i + 2 < tokens.size() && tokens[i + 1].kind == DateToken::colon &&
                tokens[i + 2].kind == DateToken::number) {
                second = static_cast<int>(tokens[i + 2].value);
                i += 2;
            }
        } else if (t.kind == DateToken::number) {
            // Every number outside the time is kept, in order, for the layout step.
            numbers.push_back(t);
        } else if (t.kind == DateToken::word && (t.text == "am" || t.text == "pm") && hour >= 0) {
            (t.text == "pm" ? pm : am) = true;
        } else if (t.kind == DateToken::word && MonthFromWord(t.text) && !month) {
            month = MonthFromWord(t.text);
        } else if (!(t.kind == DateToken::word && IsWeekdayWord(t.text))) {
            // Reached by a colon outside a time, a second month word, AM or PM before any time, or
            // any other word.
            ok = false;
        }
    }
    // With no date in the text these give day 0.
    int year = 1899, day = 30;
    if (ok && (am || pm)) {
        // Twelve-hour clock: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15; an hour of 0 or
        // 13 with AM or PM fails.
        ok = hour >= 1 && hour <= 12;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (ok && month) {
        // A month name with a day and a year in either order, or a year alone.
        if (numbers.size() == 2) {
            // The first number is the year only when it looks like one and the second does not.
            // "March 21, 2000" and "21 Mar 2000" both give day 21 of 2000, and "2000 March 21" is
            // read year first.
            const bool yearFirst = LooksLikeYear(numbers[0]) && !LooksLikeYear(numbers[1]);
            day = static_cast<int>(numbers[yearFirst ? 1 : 0].value);
            year = FullYear(numbers[yearFirst ? 0 : 1]);
        } else if (numbers.size() == 1 && LooksLikeYear(numbers[0])) {
            // "March 2000" means 1 March 2000.
            day = 1;
            year = FullYear(numbers[0]);
        } else {
            ok = false;
        }
    } else if (ok && numbers.size() == 3) {
        // With three numbers, the text is read year first when the first number looks like a year
        // ("2000-03-21"); otherwise it is month, day, year, and "3/21/00" gives 2000.
        if (LooksLikeYear(numbers[0])) { // year-month-day
            year = FullYear(numbers[0]);
            month = static_cast<int>(numbers[1].value);
            day = static_cast<int>(numbers[2].value);
        } else { // month/day/year
            month = static_cast<int>(numbers[0].value);
            day = static_cast<int>(numbers[1].value);
            year = FullYear(numbers[2]);
        }
    } else if (ok && numbers.size() == 2) {
        // "3/2000" is 1 March 2000; "3/21" is 21 March of the current local year.
        month = static_cast<int>(numbers[0].value);
        if (LooksLikeYear(numbers[1])) { // month/year
            day = 1;
            year = FullYear(numbers[1]);
        } else { // month/day of this year
            day = static_cast<int>(numbers[1].value);
            year = GetCurrentTime().GetYear();
        }
    } else if (ok && !(numbers.empty() && hour >= 0)) {
        ok = false; // nothing that makes a date, and no time either
    }
    if (!ok) {
        m_dt = 0.0;
        m_status = invalid;
        return false;
    }
    if (month == 0)
        month = 12; // a time alone sits on day 0, 30 December 1899
    // hour < 0 means no time was seen; minutes and seconds are then zeroed as well.
    if (bDateOnly || hour < 0)
        hour = minute = second = 0;
    // SetDateTime does the final check: "2/30/2000" or "25:00" returns false and leaves the value
    // invalid.
    return SetDateTime(year, month, day, hour, minute, second) == 0;
}

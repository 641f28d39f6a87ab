// The date value shared by the collection core and the movie record: a day
// count since 30 December 1899 (fraction = time of day) with a status of
// valid, invalid or null. In the collection file a date is ISO-8601 text.
#pragma once

#include <string>

#include "filter/QuillFilterApi.h"

class QUILLFILTER_API COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    explicit COleDateTime(double dt) : m_dt(dt) {}
    COleDateTime(int nYear, int nMonth, int nDay, int nHour = 0, int nMin = 0, int nSec = 0);

    // The local date and time; GetToday is its date part, the one "today"
    // every comparison with the current date uses.
    static COleDateTime GetCurrentTime();
    static COleDateTime GetToday();
    static COleDateTime Null();

    // Both return 0 on success; on bad input the value becomes invalid.
    int SetDate(int nYear, int nMonth, int nDay);
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }
    bool IsNull() const { return m_status == null; }

    double GetValue() const { return m_dt; }
    void SetValue(double dt)
    {
        m_dt = dt;
        m_status = valid;
    }
    // The whole days of the value: a release date carries no time.
    COleDateTime DateOnly() const;

    // Calendar parts of a valid value; -1 for an invalid or null one.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday

    // "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" when the time is not midnight;
    // empty for a date that is not valid.
    std::string ToIsoText() const;
    // Parses the storage form (also accepts a "T" between date and time);
    // returns a null date for empty text and an invalid one for bad text.
    static COleDateTime FromIsoText(const std::string &text);
    // Reads a date as a person or a web page writes it in the default (US)
    // form: "3/21/2000", "3/21/00", "2000-03-21", "March 21, 2000",
    // "21 Mar 2000", "Tuesday, March 21, 2000", with an optional time
    // "h:mm[:ss] [AM|PM]". Two-digit years below 30 are in the 2000s. With
    // bDateOnly the time is dropped. Any other word, or an impossible date,
    // fails: the value becomes invalid and the result is false.
    bool ParseDateTime(const std::string &text, bool bDateOnly = false);
    // "#m/d/yyyy#", the form dates take inside statements.
    std::string ToSqlLiteral() const;
    // "m/d/yyyy", the short form shown to the user; empty when not valid.
    std::string ToShortText() const;

    COleDateTime operator+(double days) const
    {
        COleDateTime d(*this);
        d.m_dt += days;
        return d;
    }
    COleDateTime operator-(double days) const
    {
        COleDateTime d(*this);
        d.m_dt -= days;
        return d;
    }
    bool operator==(const COleDateTime &o) const { return m_status == o.m_status && m_dt == o.m_dt; }
    bool operator!=(const COleDateTime &o) const { return !(*this == o); }
    bool operator<(const COleDateTime &o) const { return m_dt < o.m_dt; }
    bool operator>(const COleDateTime &o) const { return m_dt > o.m_dt; }
    bool operator<=(const COleDateTime &o) const { return m_dt <= o.m_dt; }
    bool operator>=(const COleDateTime &o) const { return m_dt >= o.m_dt; }

    // Days from 1899-12-30 to the given civil date (proleptic Gregorian).
    static long DaysFromCivil(int y, int m, int d);
    static void CivilFromDays(long days, int &y, int &m, int &d);

private:
    struct Parts {
        int y, mo, d, h, mi, s;
    };
    bool Split(Parts &p) const;

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

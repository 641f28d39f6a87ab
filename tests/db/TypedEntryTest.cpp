// What the entry fields store for typed amounts, dates, barcodes and texts
// of a fixed length, and what they refuse.
#include <gtest/gtest.h>

#include <cstdio>

#include "db/TypedEntry.h"

namespace {

using quill::NumberStyle;

// Each style gives the decimal point first, then the group separator; the French group is the
// narrow no-break space.
const NumberStyle kEnglish{".", ","};
const NumberStyle kGerman{",", "."};
const NumberStyle kFrench{",", "\u202f"};

TEST(TypedAmount, PlainAndLocaleFormsAreReadExactly)
{
    // ReadAmount gives hundredths: "1,099.00" is 109900. When both separators appear the last one
    // is the decimal point, whatever the locale; a lone separator with two digits after it is a
    // decimal point, and the locale's group separator with three digits after it is a group. A
    // plain space groups in French, and a currency sign or surrounding spaces are dropped.
    const struct {
        const char *typed;
        NumberStyle style;
        long long hundredths;
    } cases[] = {
        {"1099", kEnglish, 109900},
        {"1,099.00", kEnglish, 109900},
        {"1.099,00", kEnglish, 109900},
        {"1,099.00", kGerman, 109900},
        {"1.099,00", kGerman, 109900},
        {"19.99", kEnglish, 1999},
        {"19,99", kGerman, 1999},
        {"19,99", kEnglish, 1999}, // two decimals can only be decimals
        {"1,099", kEnglish, 109900},
        {"1.099", kGerman, 109900},
        {"1\u202f099,50", kFrench, 109950},
        {"1 099,50", kFrench, 109950},
        {"1,234,567.8", kEnglish, 123456780},
        {"$24.98", kEnglish, 2498},
        {"24,98 \u20ac", kGerman, 2498},
        {"  7  ", kEnglish, 700},
        {"12.", kEnglish, 1200},
        {".5", kEnglish, 50},
        {"0", kEnglish, 0},
        {"0.00", kEnglish, 0},
    };
    for (const auto &c : cases) {
        // Every form must read, give the exact hundredths and not be flagged empty.
        const quill::AmountReading reading = quill::ReadAmount(c.typed, c.style);
        EXPECT_TRUE(reading.ok) << c.typed << ": " << reading.message;
        EXPECT_EQ(reading.hundredths, c.hundredths) << c.typed;
        EXPECT_FALSE(reading.empty) << c.typed;
    }
}

TEST(TypedAmount, UnreadableAmountsAreRefusedNeverGuessed)
{
    const struct {
        const char *typed;
        NumberStyle style;
    } cases[] = {
        {"1.099", kEnglish},   // the locale's decimal point with three decimals
        {"1,099", kGerman},    // the same in a comma locale
        {"19.995", kEnglish},  // amounts have two decimals
        {"1,09.00", kEnglish}, // groups are of three digits
        {"1.2.3", kEnglish},     {"1,099.00.5", kEnglish},
        {"1.099,00,5", kGerman}, {"1.000,000.00", kEnglish}, // the group separator after the decimal one
        {"twelve", kEnglish},    {"12 dollars", kEnglish},
        {"-5", kEnglish},        {"1e3", kEnglish},
        {".", kEnglish},         {"$", kEnglish},
        {"0,099.00", kEnglish},  {"99999999999999999", kEnglish}, // past what an amount column holds
    };
    // Each refusal quotes the typed text in its message, and the test reports any hundredths a
    // refused reading carries.
    for (const auto &c : cases) {
        const quill::AmountReading reading = quill::ReadAmount(c.typed, c.style);
        EXPECT_FALSE(reading.ok) << c.typed << " read as " << reading.hundredths;
        EXPECT_NE(reading.message.find(c.typed), std::string::npos) << reading.message;
    }
    // Blank input is no error: it reads as ok and empty with 0 hundredths.
    const quill::AmountReading empty = quill::ReadAmount("  ", kEnglish);
    EXPECT_TRUE(empty.ok && empty.empty);
    EXPECT_EQ(empty.hundredths, 0);
}

TEST(TypedAmount, TheFieldsShowTwoDecimals)
{
    // Hundredths are shown with two decimals and no group separator: 109900 gives 1099.00 and 5
    // gives 0.05.
    EXPECT_EQ(quill::AmountText(109900), "1099.00");
    EXPECT_EQ(quill::AmountText(5), "0.05");
    EXPECT_EQ(quill::AmountText(0), "0.00");
}

// Accepts only "<day> December <year>"; %15s keeps the month within its 16-byte buffer, and any
// other shape yields a null date.
COleDateTime ReadDayMonthYear(const std::string &text)
{
    // A stand-in for the locale's long form: "18 December 2007".
    int day = 0, year = 0;
    char month[16] = {};
    if (std::sscanf(text.c_str(), "%d %15s %d", &day, month, &year) == 3 && std::string(month) == "December")
        return COleDateTime(year, 12, day);
    return COleDateTime::Null();
}

TEST(TypedDate, IsoAndTheLocaleFormsAreReadTheRestRefused)
{
    // The example text given here is quoted in every refusal message, as the expected message
    // below shows.
    const quill::DateForms forms{{ReadDayMonthYear}, "18 December 2007"};
    const struct {
        const char *typed;
        const char *stored; // empty: refused; "null": no date
    } cases[] = {
        {"2007-12-18", "2007-12-18"},
        {" 2007-1-5 ", "2007-01-05"},
        {"18 December 2007", "2007-12-18"},
        {"", "null"},
        {"   ", "null"},
        {"2007-02-30", ""},
        {"2007-13-01", ""},
        {"07-12-18", ""},
        {"2007/12/18", ""},
        {"18 Dezember 2007", ""},
        {"tomorrow", ""},
        {"2007-12-18x", ""},
    };
    // ISO dates may lack leading zeros and be padded with spaces, impossible days such as
    // 2007-02-30 are refused, and blank text reads as no date.
    for (const auto &c : cases) {
        const quill::DateReading reading = quill::ReadTypedDate(c.typed, forms);
        const std::string stored = c.stored;
        if (stored.empty()) {
            EXPECT_FALSE(reading.ok) << c.typed;
            EXPECT_EQ(reading.message,
                      "\"" + std::string(c.typed) + "\" is not a date. Type it as 2007-12-18 or as 18 December 2007.");
        } else if (stored == "null") {
            EXPECT_TRUE(reading.ok && reading.date.IsNull()) << c.typed;
        } else {
            EXPECT_TRUE(reading.ok) << c.typed << ": " << reading.message;
            EXPECT_EQ(reading.date.ToIsoText(), stored) << c.typed;
        }
    }
}

// Spaces and dashes are dropped, 12 or 13 digits are accepted and the last must be the check
// digit: for 036000291452, 3×(0+6+0+2+1+5) + (3+0+0+9+4) = 58, so the check digit is 2. An empty
// code is accepted as empty.
TEST(TypedBarcode, UpcAndEanWithTheirCheckDigit)
{
    const struct {
        const char *typed;
        const char *stored; // nullptr: refused
        const char *says;   // part of the message
    } cases[] = {
        {"036000291452", "036000291452", nullptr},       // UPC-A
        {"0 36000 29145 2", "036000291452", nullptr},    // as printed under the bars
        {"4006381333931", "4006381333931", nullptr},     // EAN-13
        {"978-0-306-40615-7", "9780306406157", nullptr}, // an ISBN-13 is an EAN
        {"", "", nullptr},
        {"036000291453", nullptr, "its last one would be 2"},
        {"4006381333932", nullptr, "its last one would be 1"},
        {"03600029145", nullptr, "has 11 digits"},
        {"40063813339310", nullptr, "has 14 digits"},
        {"03600029145X", nullptr, "more than digits"},
    };
    for (const auto &c : cases) {
        const quill::TextReading reading = quill::ReadBarcode(c.typed);
        EXPECT_EQ(reading.ok, c.stored != nullptr) << c.typed;
        if (c.stored)
            EXPECT_EQ(reading.value, c.stored) << c.typed;
        else
            EXPECT_NE(reading.message.find(c.says), std::string::npos) << c.typed << ": " << reading.message;
    }
}

TEST(TypedText, ALongerTextIsRefusedNotCut)
{
    EXPECT_TRUE(quill::ReadLimitedText("0306406152", 10, "ISBN").ok);
    // The limit counts characters, not bytes: ten accented letters take 20 bytes in UTF-8 yet fit
    // a limit of 10.
    EXPECT_TRUE(quill::ReadLimitedText("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 10, "ISBN").ok);
    // A longer text is refused with its length in characters rather than cut to fit.
    const quill::TextReading longer = quill::ReadLimitedText("978-0306406157", 10, "ISBN");
    EXPECT_FALSE(longer.ok);
    EXPECT_EQ(longer.message, "The ISBN holds at most 10 characters; \"978-0306406157\" has 14.");
}

} // namespace

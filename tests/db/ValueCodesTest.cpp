/*
 * Checks the conversions between stored codes and display text: ratings, video formats, disc
 * format spellings, audio encodings, money in hundredths, aspect ratio forms, UTF-8 character
 * counting and CDbValue's reading of reals as integers. Each case pairs an input with the exact
 * expected output, including the empty and unknown inputs that give empty text or -1.
 */
#include <gtest/gtest.h>

#include <limits>

#include "db/DbValue.h"
#include "db/DiscFormats.h"
#include "db/ValueCodes.h"

using namespace quill;

TEST(ValueCodes, Ratings)
{
    EXPECT_EQ(RatingToText(3), "PG-13");
    EXPECT_EQ(RatingToText(255), "");
    // Lower-case "pg-13" is not recognized while "PG13" without its hyphen is; "NR" and "not
    // rated" both give 0.
    const std::pair<const char *, int> cases[] = {{"PG-13", 3}, {"pg-13", -1},    {"PG13", 3}, {"NC17", 5},
                                                  {"NR", 0},    {"not rated", 0}, {"X", 6},    {"", -1}};
    for (const auto &[text, code] : cases)
        EXPECT_EQ(RatingFromText(text), code) << text;
}

TEST(ValueCodes, VideoFormats)
{
    EXPECT_EQ(VideoFormatToText(1), "PAL");
    EXPECT_EQ(VideoFormatToText(7), "");
    EXPECT_EQ(VideoFormatFromText("ntsc"), 0);
    EXPECT_EQ(VideoFormatFromText("Pal"), 1);
    EXPECT_EQ(VideoFormatFromText("SECAM"), -1);
    EXPECT_EQ(VideoFormatFromText(""), -1);
}

TEST(ValueCodes, FormatSpellingsBecomeTheListedName)
{
    // Spellings differing in case, spaces or added words map to one listed name; text that matches
    // none, such as "Blu", comes back unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"Blu-ray", "Blu-ray"},
        {"BLU RAY", "Blu-ray"},
        {"bd", "Blu-ray"},
        {"Blu-ray Disc", "Blu-ray"},
        {"4K", "4K UHD"},
        {"UHD", "4K UHD"},
        {"4K Ultra HD", "4K UHD"},
        {"Ultra HD Blu-ray", "4K UHD"},
        {"laser disc", "Laserdisc"},
        {"LD", "Laserdisc"},
        {"dvd-video", "DVD"},
        {"Video CD", "VCD"},
        {"HD DVD", "HD DVD"},
        {"", ""},
        {"Blu", "Blu"},
    };
    for (const auto &[text, listed] : cases)
        EXPECT_EQ(CanonicalFormatName(text), listed) << text;
}

TEST(ValueCodes, AudioEncodingsFromFreeText)
{
    // The channel layout settles the code where one is given: "DTS 5.1" gets 6 as Dolby Digital
    // 5.1 does, while bare "DTS" is 7; a format such as PCM gives -1.
    const std::pair<const char *, int> cases[] = {{"Dolby Digital 5.1 EX", 6},
                                                  {"DTS 5.1", 6},
                                                  {"DTS", 7},
                                                  {"Stereo", 2},
                                                  {"Dolby Digital 2.0", 2},
                                                  {"Mono", 0},
                                                  {"1.0", 0},
                                                  {"Dolby Digital 4.1", 9},
                                                  {"Mono 2ch", 0},
                                                  {"dolby digital 4.0", 4},
                                                  {"PCM", -1},
                                                  {"", -1}};
    for (const auto &[text, code] : cases)
        EXPECT_EQ(AudioEncodingFromFreeText(text), code) << text;
    std::string text = "kept";
    // An unknown code leaves the output string as it was.
    AudioEncodingToText(10, text);
    EXPECT_EQ(text, "kept");
    AudioEncodingToText(7, text);
    EXPECT_EQ(text, "dts");
    // AudioEncodingFromText has codes of its own: "STEREO" is 1 there but 2 from free text.
    EXPECT_EQ(AudioEncodingFromText("STEREO"), 1);
}

TEST(ValueCodes, MoneyKeepsHundredthsExactly)
{
    // Amounts round to the nearest hundredth: 19.995f gives 2000, and 4.99f, which a float holds
    // slightly below 4.99, still gives 499.
    EXPECT_EQ(MoneyToHundredths(19.995f), 2000);
    EXPECT_FLOAT_EQ(MoneyFromHundredths(2000), 20.0f);
    EXPECT_EQ(MoneyToHundredths(4.99f), 499);
    EXPECT_EQ(MoneyToHundredths(327.67f), 32767);
    // Beyond 16 bits nothing wraps.
    EXPECT_EQ(MoneyToHundredths(1249.95f), 124995);
    EXPECT_EQ(MoneyToHundredths(-400.0f), -40000);
    EXPECT_EQ(MoneyToHundredths(0.0f), 0);
    // Amounts no price can hold have no stored form at all.
    for (float absurd :
         {1e20f, -1e20f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(MoneyToHundredths(absurd), std::nullopt) << absurd;
    EXPECT_EQ(MoneyToHundredths(1e300), std::nullopt);
}

TEST(ValueCodes, AspectRatioForms)
{
    // The stored form keeps the ratio before ":1", or the FF or P&S marker when present; "16:9"
    // keeps only 16.
    const std::pair<const char *, const char *> stored[] = {{"Widescreen 2.35:1", "2.35"},
                                                            {"4:3 P&S", "P&S"},
                                                            {"1.33:1", "1.33"},
                                                            {"2.35", "2.35"},
                                                            {"16:9", "16"},
                                                            {"1.85:1", "1.85"},
                                                            {"1.33:1 FF", "FF"},
                                                            {"", ""}};
    for (const auto &[text, form] : stored)
        EXPECT_EQ(AspectRatioToStored(text), form) << text;
    // Display adds ":1" to a bare number and puts 1.33:1 before FF and P&S, so "16" shows as
    // "16:1"; text already holding a colon is left as is.
    const std::pair<const char *, const char *> shown[] = {
        {"16", "16:1"}, {"FF", "1.33:1 FF"}, {"P&S", "1.33:1 P&S"}, {"2.35", "2.35:1"}, {"4:3", "4:3"}, {"", ""}};
    for (const auto &[form, text] : shown)
        EXPECT_EQ(AspectRatioToDisplay(form), text) << form;
}

TEST(ValueCodes, Utf8PrefixCountsCharacters)
{
    EXPECT_EQ(Utf8Prefix("ABCDEFGHIJKL", 10), "ABCDEFGHIJ");
    // Each two-byte é counts as one character, so a prefix of 2 keeps "ét" as three bytes.
    EXPECT_EQ(Utf8Prefix("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(Utf8Length("\xC3\xA9t\xC3\xA9"), 3u);
}

TEST(ValueCodes, RealsPastTheIntegerRangeReadAsTheNearestWholeNumber)
{
    // Reals beyond the int64 range clamp to its limits, NaN yields the given default 7, and -2.5
    // reads as -2.
    EXPECT_EQ(CDbValue(1e20).AsInt(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(CDbValue(-1e20).AsInt(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(CDbValue(std::numeric_limits<double>::quiet_NaN()).AsInt(7), 7);
    EXPECT_EQ(CDbValue(-2.5).AsInt(), -2);
}

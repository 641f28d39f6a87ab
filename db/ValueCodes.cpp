/*
 * Converts between stored codes and their texts for ratings, video formats, audio encodings,
 * aspect ratios and order statuses, and provides UTF-8 counting and money conversion to integer
 * hundredths. Code-to-text lookups index fixed tables and give an empty text outside them;
 * text-to-code lookups answer -1 when nothing matches.
 */
#include "db/ValueCodes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quill {

namespace {
const char *const kRatings[] = {"not rated", "G", "PG", "PG-13", "R", "NC-17", "X"};
const char *const kAudioEncodings[kAudioEncodingCount] = {"Mono",
                                                          "Stereo",
                                                          "Dolby Surround",
                                                          "Dolby Digital 2.0",
                                                          "Dolby Digital 4.0",
                                                          "Dolby Digital 5.0",
                                                          "Dolby Digital 5.1",
                                                          "dts",
                                                          "Mono 2ch",
                                                          "Dolby Digital 4.1"};
bool Contains(const std::string &s, const char *part) { return s.find(part) != std::string::npos; }
} // namespace

std::string Utf8Prefix(const std::string &text, size_t count)
{
    size_t i = 0;
    // Each step counts a lead byte and skips its continuation bytes (10xxxxxx), so a two-byte "é"
    // counts as one and the cut never splits a character.
    for (size_t n = 0; i < text.size() && n < count; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

size_t Utf8Length(const std::string &text)
{
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string ToLowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return text;
}

bool EqualsNoCase(const std::string &a, const std::string &b)
{
    // ASCII letters are compared without case; the size test avoids lowering texts that cannot
    // match.
    return a.size() == b.size() && ToLowerAscii(a) == ToLowerAscii(b);
}

std::string RatingToText(int code) { return code >= 0 && code < 7 ? kRatings[code] : ""; }

int RatingFromText(const std::string &text)
{
    for (int i = 0; i < 7; ++i)
        if (text == kRatings[i])
            return i;
    // After the exact, case-sensitive names, the spellings without a hyphen and "NR" are also
    // read.
    if (text == "PG13")
        return 3;
    if (text == "NC17")
        return 5;
    if (text == "NR")
        return 0;
    return -1;
}

std::string VideoFormatToText(int code) { return code == 0 ? "NTSC" : code == 1 ? "PAL" : ""; }

int VideoFormatFromText(const std::string &text)
{
    if (EqualsNoCase(text, "NTSC"))
        return 0;
    if (EqualsNoCase(text, "PAL"))
        return 1;
    return -1;
}

void AudioEncodingToText(int code, std::string &text)
{
    // An out-of-range code leaves text as it was.
    if (code >= 0 && code < kAudioEncodingCount)
        text = kAudioEncodings[code];
}

std::string AudioEncodingToText(int code)
{
    std::string text;
    AudioEncodingToText(code, text);
    return text;
}

int AudioEncodingFromFreeText(const std::string &text)
{
    const std::string lower = ToLowerAscii(text);
    // Tests run in this order and the first hit wins, so a text holding both "mono" and "5.1"
    // gives 0; only when none hits is an exact name looked up.
    if (Contains(lower, "mono") || Contains(lower, "1.0"))
        return 0;
    if (Contains(lower, "2.0") || Contains(lower, "sur") || Contains(lower, "stereo"))
        return 2;
    if (Contains(lower, "5.1"))
        return 6;
    if (Contains(lower, "dts"))
        return 7;
    return AudioEncodingFromText(text);
}

int AudioEncodingFromText(const std::string &text)
{
    for (int i = 0; i < kAudioEncodingCount; ++i)
        if (EqualsNoCase(text, kAudioEncodings[i]))
            return i;
    return -1;
}

std::optional<int64_t> MoneyToHundredths(float amount)
{
    // A single-precision amount carries about seven decimal digits; take it
    // back to that decimal value first so that 19.995 rounds to 2000 as the
    // user typed it, not to the binary neighbour just below.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(amount));
    return MoneyToHundredths(std::strtod(text, nullptr));
}

std::optional<int64_t> MoneyToHundredths(double amount)
{
    // Past 2^53 a double no longer names every whole number, and sums over
    // the collection could overflow; converting such a value to an integer
    // would be undefined besides.
    const double hundredths = std::floor(amount * 100.0 + 0.5);
    // Rounding adds a half before flooring, so 19.99, held as 1998.99... after scaling, reaches
    // 1999. The negated <= also refuses NaN, for which every comparison is false.
    if (!(std::fabs(hundredths) <= static_cast<double>(kMoneyLimitHundredths)))
        return std::nullopt;
    return static_cast<int64_t>(hundredths);
}

// The product is formed in double and only then narrowed, so 1999 gives the float nearest 19.99.
float MoneyFromHundredths(int64_t hundredths) { return static_cast<float>(static_cast<double>(hundredths) * 0.01); }

std::string AspectRatioToStored(const std::string &text)
{
    if (text.empty())
        return text;
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return text;
    // Only the last word before the colon is kept: "Widescreen 1.85:1" is stored as "1.85".
    std::string s = text.substr(0, colon);
    const size_t blank = s.rfind(' ');
    if (blank != std::string::npos)
        s = s.substr(blank + 1);
    // A full-frame ratio, given as "1.33" or as the "4" of 4:3, is stored as "FF" or "P&S" when
    // the text carries that mark, and as "1.33" otherwise.
    if (s != "1.33" && s != "4")
        return s;
    if (Contains(text, "FF"))
        return "FF";
    if (Contains(text, "P&S"))
        return "P&S";
    return "1.33";
}

std::string AspectRatioToDisplay(const std::string &stored)
{
    // Texts with a colon are already in displayed form; the stored marks expand back, so "P&S"
    // shows as "1.33:1 P&S" and "1.85" as "1.85:1".
    if (stored.empty() || Contains(stored, ":"))
        return stored;
    if (Contains(stored, "FF"))
        return "1.33:1 FF";
    if (Contains(stored, "P&S"))
        return "1.33:1 P&S";
    return stored + ":1";
}

namespace {
const char *const kOrderStatusTexts[kOrderStatusCount] = {"Processing", "Shipped", "Backordered", "Cancelled"};
} // namespace

std::string OrderStatusToText(int code)
{
    return (code >= 0 && code < kOrderStatusCount) ? kOrderStatusTexts[code] : std::string();
}

int OrderStatusFromText(const std::string &text)
{
    // Reading ignores ASCII case, so "shipped" gives 1.
    for (int code = 0; code < kOrderStatusCount; ++code)
        if (EqualsNoCase(text, kOrderStatusTexts[code]))
            return code;
    return -1;
}

} // namespace quill

/*
 * Turns what a person typed into stored values: amounts into integer hundredths, dates through ISO
 * and then the locale's readers, barcodes into checked digit strings, and texts checked against a
 * character limit. Each reader returns a reading, and the caller inspects its ok flag, value and
 * message; an empty entry comes back ok with no value rather than refused. The cover picker's
 * filter and pattern list are both built from one table of image formats, so they name the same
 * formats in the same order.
 */
#include "db/TypedEntry.h"

#include <algorithm>
#include <cctype>

#include "db/TextFormat.h"
#include "db/ValueCodes.h"

namespace quill {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(const std::string &text) { return std::all_of(text.begin(), text.end(), IsDigit); }

void ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // Searching resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Trimmed(const std::string &text)
{
    // Only blanks and tabs are trimmed; a text made of nothing else becomes empty.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Takes one currency sign off either end; true when one was there.
bool StripCurrency(std::string &text)
{
    // Signs are tried in this order, front and then back for each, and only the first match is
    // removed. "US$" precedes "$", so "5 US$" loses the whole sign instead of leaving "5 US".
    static const char *const kSigns[] = {"US$", "$", "\u20ac", "\u00a3", "\u00a5", "EUR", "USD", "GBP"};
    for (const char *sign : kSigns) {
        const std::string s(sign);
        // The text must be longer than the sign, so a sign typed alone is kept and later refused.
        if (text.size() > s.size() && text.compare(0, s.size(), s) == 0) {
            text = Trimmed(text.substr(s.size()));
            return true;
        }
        if (text.size() > s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0) {
            text = Trimmed(text.substr(0, text.size() - s.size()));
            return true;
        }
    }
    return false;
}

AmountReading Refused(const std::string &typed)
{
    AmountReading reading;
    reading.message = StrFormat("\"%s\" is not an amount. Type it with at most two decimals, "
                                "for example 1099.00, 1,099.00 or 1.099,00.",
                                typed.c_str());
    return reading;
}

// Digits grouped by threes with `group` (or spaces): "1,099,000".
bool ReadGroupedDigits(const std::string &text, char group, std::string &digits)
{
    // Parts are split at the group mark or at a space, so both may appear in one number; with
    // group 0 only spaces split.
    digits.clear();
    size_t start = 0;
    bool first = true;
    for (;;) {
        size_t end = start;
        while (end < text.size() && text[end] != group && text[end] != ' ')
            ++end;
        const std::string part = text.substr(start, end - start);
        if (!AllDigits(part))
            return false;
        // A trailing separator leaves an empty last part, which fails the three-digit rule, so
        // "1,099," is refused.
        const bool last = end == text.size();
        // A single ungrouped part may be any run of digits, even an empty one, as in "1099" or the
        // whole part of ".50".
        if (!(first && last)) {
            // Grouped: 1 to 3 digits first, exactly 3 after.
            if (first ? (part.empty() || part.size() > 3 || part[0] == '0') : part.size() != 3)
                return false;
        }
        digits += part;
        if (last)
            return true;
        first = false;
        start = end + 1;
    }
}

COleDateTime ReadIsoDate(const std::string &text)
{
    // The text must have the shape year-month-day, with a four-digit year and a one- or two-digit
    // month and day. Extra dashes land in the day and fail the digit test, and a nonzero SetDate
    // result also gives null.
    const size_t dash1 = text.find('-');
    const size_t dash2 = dash1 == std::string::npos ? dash1 : text.find('-', dash1 + 1);
    if (dash2 == std::string::npos)
        return COleDateTime::Null();
    const std::string year = text.substr(0, dash1), month = text.substr(dash1 + 1, dash2 - dash1 - 1),
                      day = text.substr(dash2 + 1);
    if (year.size() != 4 || month.empty() || month.size() > 2 || day.empty() || day.size() > 2 || !AllDigits(year) ||
        !AllDigits(month) || !AllDigits(day))
        return COleDateTime::Null();
    COleDateTime date;
    if (date.SetDate(std::stoi(year), std::stoi(month), std::stoi(day)) != 0)
        return COleDateTime::Null();
    return date;
}

} // namespace

AmountReading ReadAmount(const std::string &typed, const NumberStyle &style)
{
    std::string text = typed;
    // Spaces of any width group digits.
    for (const char *space : {"\u00a0", "\u202f", "\u2009", "'"})
        ReplaceAll(text, space, " ");
    // A group separator of several bytes is turned into a space here; one-byte separators are
    // found by the point and comma analysis below.
    if (style.group.size() > 1)
        ReplaceAll(text, style.group, " ");
    text = Trimmed(text);
    if (text.empty()) {
        AmountReading reading;
        reading.ok = reading.empty = true;
        return reading;
    }
    // At most one sign is removed; whatever remains must be digits, points, commas and spaces.
    StripCurrency(text);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.' || c == ',' || c == ' '; }))
        return Refused(typed);

    const size_t points = std::count(text.begin(), text.end(), '.');
    const size_t commas = std::count(text.begin(), text.end(), ',');
    char decimal = 0, group = 0;
    if (points && commas) {
        // With both marks present, whichever comes last is the decimal: "1.099,50" gives a decimal
        // comma and a group point. The decimal must appear once and after every group mark, so
        // "1,099.50.00" is refused.
        decimal = text.find_last_of(".,") == text.rfind('.') ? '.' : ',';
        group = decimal == '.' ? ',' : '.';
        if ((decimal == '.' ? points : commas) != 1 || text.rfind(group) > text.rfind(decimal))
            return Refused(typed);
    } else if (points || commas) {
        const char c = points ? '.' : ',';
        // Two or more of one mark can only be grouping, as in "1.099.000".
        if ((points ? points : commas) > 1) {
            group = c;
        } else {
            // With one mark, three digits after it mean grouping unless the locale uses that mark
            // as its decimal. So "1,099" reads as 1099 where the decimal is a point, and "1,5"
            // reads as 1.5 in any locale.
            const size_t after = text.size() - text.find(c) - 1;
            const bool localeDecimal = style.decimal == std::string(1, c);
            if (after == 3 && !localeDecimal)
                group = c;
            else
                decimal = c;
        }
    }
    const size_t split = decimal ? text.find(decimal) : std::string::npos;
    const std::string whole = text.substr(0, split);
    const std::string fraction = split == std::string::npos ? std::string() : text.substr(split + 1);
    std::string digits;
    if (fraction.size() > 2 || !AllDigits(fraction) || !ReadGroupedDigits(Trimmed(whole), group, digits))
        return Refused(typed);
    // A lone separator such as "." leaves neither digits nor fraction and is refused, while ".5"
    // reads as 50 hundredths.
    if (digits.empty() && fraction.empty())
        return Refused(typed);
    // Leading zeros are removed first so they do not count toward the length limit; an all-zero
    // part such as "000" becomes empty and reads as zero.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // 2^53 hundredths have 16 digits: anything longer is past the limit.
    if (digits.size() > 15)
        return Refused(typed);
    int64_t hundredths = digits.empty() ? 0 : std::stoll(digits) * 100;
    if (!fraction.empty())
        hundredths += std::stoll(fraction) * (fraction.size() == 1 ? 10 : 1);
    if (hundredths > kMoneyLimitHundredths)
        return Refused(typed);
    AmountReading reading;
    reading.ok = true;
    reading.hundredths = hundredths;
    return reading;
}

std::string AmountText(int64_t hundredths)
{
    // Sign and magnitude are split so the remainder is never negative: -1050 gives "-10.50".
    const char *sign = hundredths < 0 ? "-" : "";
    const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    return StrFormat("%s%lld.%02lld", sign, static_cast<long long>(magnitude / 100),
                     static_cast<long long>(magnitude % 100));
}

DateReading ReadTypedDate(const std::string &typed, const DateForms &forms)
{
    DateReading reading;
    const std::string text = Trimmed(typed);
    if (text.empty()) {
        reading.ok = true;
        return reading;
    }
    // ISO is tried first; each locale reader then runs only while no valid date has been found,
    // and null readers are skipped.
    COleDateTime date = ReadIsoDate(text);
    for (size_t i = 0; !date.IsValid() && i < forms.readers.size(); ++i)
        if (forms.readers[i])
            date = forms.readers[i](text);
    if (!date.IsValid()) {
        reading.message = forms.example.empty()
                              ? StrFormat("\"%s\" is not a date. Type it as 2007-12-18.", text.c_str())
                              : StrFormat("\"%s\" is not a date. Type it as 2007-12-18 or as %s.", text.c_str(),
                                          forms.example.c_str());
        return reading;
    }
    reading.ok = true;
    reading.date = date.DateOnly();
    return reading;
}

int BarcodeCheckDigit(const std::string &digits)
{
    // From the right, the digits before the check digit weigh 3, 1, 3, ...
    int sum = 0;
    bool three = true;
    // Weights count from the right, so one rule serves both 11 and 12 digits. For "12345678901"
    // the weighted sum is 98 and the check digit is (10-8)%10 = 2; the outer %10 turns a sum
    // ending in 0 into 0 rather than 10.
    for (auto c = digits.rbegin(); c != digits.rend(); ++c, three = !three)
        sum += (*c - '0') * (three ? 3 : 1);
    return (10 - sum % 10) % 10;
}

TextReading ReadBarcode(const std::string &typed)
{
    TextReading reading;
    std::string digits;
    for (char c : typed) {
        if (c == ' ' || c == '-' || c == '\t')
            continue;
        if (!IsDigit(c)) {
            reading.message = StrFormat("The barcode \"%s\" holds more than digits. A barcode is the 12 digits of "
                                        "a UPC or the 13 of an EAN.",
                                        typed.c_str());
            return reading;
        }
        digits += c;
    }
    // Text made of nothing but separators counts as no barcode: ok with an empty value.
    if (digits.empty()) {
        reading.ok = true;
        return reading;
    }
    if (digits.size() != 12 && digits.size() != 13) {
        reading.message = StrFormat("The barcode \"%s\" has %d digits. A barcode is the 12 digits of a UPC or "
                                    "the 13 of an EAN.",
                                    typed.c_str(), static_cast<int>(digits.size()));
        return reading;
    }
    // The check is computed from all but the last digit, which must equal it; the stored value is
    // the digits alone, without separators.
    const int check = BarcodeCheckDigit(digits.substr(0, digits.size() - 1));
    if (digits.back() - '0' != check) {
        reading.message = StrFormat("The barcode \"%s\" does not check: with these digits its last one would be "
                                    "%d. Look at the digits again.",
                                    typed.c_str(), check);
        return reading;
    }
    reading.ok = true;
    reading.value = digits;
    return reading;
}

TextReading ReadLimitedText(const std::string &text, size_t limit, const char *field)
{
    TextReading reading;
    // The limit counts code points, not bytes, so a two-byte letter counts once; the text is
    // stored unchanged.
    const size_t length = Utf8Length(text);
    if (length > limit) {
        reading.message = StrFormat("The %s holds at most %d characters; \"%s\" has %d.", field,
                                    static_cast<int>(limit), text.c_str(), static_cast<int>(length));
        return reading;
    }
    reading.ok = true;
    reading.value = text;
    return reading;
}

namespace {

struct CoverFormat {
    const char *name;
    std::vector<std::string> patterns;
};

const std::vector<CoverFormat> &CoverFormats()
{
    static const std::vector<CoverFormat> formats = {
        {"PNG images", {"*.png"}}, {"JPEG images", {"*.jpg", "*.jpeg"}}, {"GIF images", {"*.gif"}},
        {"Bitmaps", {"*.bmp"}},    {"WebP images", {"*.webp"}},
    };
    return formats;
}

std::string Joined(const std::vector<std::string> &patterns)
{
    std::string text;
    for (const std::string &pattern : patterns)
        text += (text.empty() ? "" : " ") + pattern;
    return text;
}

} // namespace

const std::vector<std::string> &CoverFilePatterns()
{
    static const std::vector<std::string> patterns = [] {
        std::vector<std::string> all;
        for (const CoverFormat &format : CoverFormats())
            all.insert(all.end(), format.patterns.begin(), format.patterns.end());
        return all;
    }();
    return patterns;
}

std::string CoverPickerFilter()
{
    std::string filter = "Image files (" + Joined(CoverFilePatterns()) + ")";
    for (const CoverFormat &format : CoverFormats())
        filter += ";;" + std::string(format.name) + " (" + Joined(format.patterns) + ")";
    return filter + ";;All Files (*)";
}

unsigned char StoredPersonalRating(int rating)
{
    // Any negative rating means none and is stored as 255; a rating above the top is clamped, so
    // 150 is stored as 100 and 42 stays 42.
    if (rating < 0)
        return 255;
    return static_cast<unsigned char>(std::min(rating, kPersonalRatingMax));
}

} // namespace quill

/*
 * Byte-level text helpers: percent-encoding and decoding, HTML escaping, splitting of delimited
 * lines, lenient number reading, trimming, ASCII case folding, and reading and writing UTF-8 code
 * points. ParseLine is the one multi-step path: ScanField cuts one field from the line, and
 * AppendField strips its end quotes, trims it and appends it, field after field until the line
 * ends. The other functions stand alone, share no state and can be called in any order.
 */
#include "filter/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

namespace {
bool IsAsciiAlnum(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Gives the value of one hex digit. A non-hex byte yields 0, so DecodeURI turns "%zz" into a zero
// byte and stops there.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // anything else counts as 0
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Takes the field by value so the quote stripping works on its own copy. For example, the raw text
// "Say "when"" (after ScanField merged its doubled quotes) loses its outer quotes and becomes Say
// "when". A one-byte field such as a lone quote is kept as it is.
void AppendField(std::string field, CStringList &fields)
{
    // Surrounding quotes go only when they are the raw field's very ends.
    if (field.size() >= 2 && field.front() == field.back() && (field.front() == '\'' || field.front() == '"'))
        field = field.substr(1, field.size() - 2);
    fields.push_back(quilltext::Trim(field));
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One field from `start` to the next separator outside quotes (or the end);
// its raw text, a doubled quote inside quotes made one, goes to `raw`.
// Returns where the field stops. A quote opens only where the field begins
// (after blanks): an apostrophe inside a word ("Child's Play") is text. A
// quote that never closes opens nothing, so it cannot swallow the rest of
// the line; the field is then read again with its quote as text.
size_t ScanField(const char *line, size_t length, size_t start, char separator, bool quoting, std::string &raw)
{
    raw.clear();
    bool atStart = true; // nothing but blanks so far
    char quote = 0;
    for (size_t i = start; i < length; ++i) {
        const char c = line[i];
        // Inside quotes every byte is text, the separator included. The quote bytes themselves
        // stay in `raw` so AppendField can find them at the ends.
        if (quote) {
            if (c != quote) {
                raw += c;
            } else if (i + 1 < length && line[i + 1] == quote) {
                raw += c; // a doubled quote stands for one
                ++i;
            } else {
                raw += c;
                quote = 0;
            }
            continue;
        }
        if (c == separator)
            return i;
        raw += c;
        // The escaped byte is appended without any test, so an escaped separator or quote neither
        // ends the field nor opens a quote. A backslash as the last byte stays alone.
        if (c == '\\') {
            if (i + 1 < length)
                raw += line[++i]; // the next character is plain text
        } else if ((c == '\'' || c == '"') && atStart && quoting) {
            quote = c;
        }
        // Blanks keep the field at its start; the first other byte, an opening quote included,
        // ends the start for good.
        atStart = atStart && IsBlank(c);
    }
    // The second pass runs with quoting off, so it never opens a quote and the recursion goes at
    // most one level deep. Example: in "a,'b,c" the quote never closes, so the rescan stops at the
    // second comma and gives "a", "'b" and "c".
    if (quote)
        return ScanField(line, length, start, separator, false, raw);
    return length;
}
} // namespace

std::string &EncodeURI(const char *input, std::string &output)
{
    output.clear();
    if (!input)
        return output;
    static const char kHex[] = "0123456789abcdef";
    const size_t length = std::strlen(input);
    // Reserves for the worst case, in which every byte becomes a three-byte escape.
    output.reserve(length * 3);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(input[i]);
        if (IsAsciiAlnum(c) || std::strchr("-_.!~*'()", c)) {
            output += static_cast<char>(c);
        } else {
            output += '%';
            output += kHex[c >> 4];
            output += kHex[c & 0x0f];
        }
    }
    return output;
}

std::string &DecodeURI(const char *input, std::string &output)
{
    output.clear();
    if (!input)
        return output;
    const size_t length = std::strlen(input);
    output.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char c = input[i];
        if (c == '%') {
            // The escape needs two bytes after the '%'. For "ab%4" (length 4), i is 2 and i + 2 =
            // 4 reaches the length, so the output is just "ab".
            if (i + 2 >= length)
                break; // an escape cut short by the end of the text
            c = static_cast<char>(HexDigitValue(input[i + 1]) * 16 + HexDigitValue(input[i + 2]));
            i += 2;
            // A decoded zero byte, from "%00" or from two non-hex digits, ends the output at that
            // point.
            if (c == '\0')
                break;
        }
        output += c;
    }
    return output;
}

std::string &EncodeHTML(const char *input, std::string &output)
{
    output.clear();
    if (!input)
        return output;
    const size_t length = std::strlen(input);
    output.reserve(length + length / 4);
    for (size_t i = 0; i < length; ++i) {
        switch (input[i]) {
        case '"': output += "&quot;"; break;
        case '&': output += "&amp;"; break;
        case '<': output += "&lt;"; break;
        case '>': output += "&gt;"; break;
        default: output += input[i]; break;
        }
    }
    return output;
}

int ParseLine(char *line, char separator, CStringList &fields)
{
    // Reads the line without writing to it, so it is unchanged on return.
    if (!line)
        return 1;
    const size_t length = std::strlen(line);
    // Only spaces count here, and all_of is true on an empty line too, so an empty line adds no
    // field. A line of tabs goes on and yields one empty field when the separator is not a tab.
    if (std::all_of(line, line + length, [](char c) { return c == ' '; }))
        return 1;
    size_t start = 0;
    // Each separator starts a new field, so a trailing one yields a last empty field: "a,b," split
    // at ',' gives "a", "b" and "".
    for (;;) {
        std::string raw;
        const size_t end = ScanField(line, length, start, separator, true, raw);
        AppendField(raw, fields);
        if (end >= length)
            break;
        start = end + 1; // past the separator
    }
    return 1;
}

int ParseLine(const std::string &line, char separator, CStringList &fields)
{
    // Copies into a writable buffer for the char* overload. Building it from c_str() keeps only
    // the bytes before the first zero byte.
    std::string buffer(line.c_str());
    return ParseLine(buffer.data(), separator, fields);
}

bool ParseBool(const std::string &text)
{
    return !text.empty() && (text[0] == '1' || text[0] == 'Y' || text[0] == 'y');
}

long ParseValueLong(const std::string &text)
{
    const size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos)
        return 0;
    long value = 0;
    // Neither a sign nor a separator is read: "-1,500" gives 1 and "v2.5" gives 2.
    for (size_t i = first; i < text.size() && IsDecimalDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // The test comes before the multiplication, so value * 10 + digit can never pass LONG_MAX.
        if (value > (LONG_MAX - digit) / 10)
            return LONG_MAX; // a run too long for a number reads as the largest one
        value = value * 10 + digit;
    }
    return value;
}

double ParseValueDouble(const std::string &text)
{
    static const char kNumberChars[] = "0123456789.,";
    const size_t first = text.find_first_of(kNumberChars);
    if (first == std::string::npos)
        return 0.0;
    size_t end = text.find_first_not_of(kNumberChars, first);
    if (end == std::string::npos)
        end = text.size();
    double value = 0.0;
    // from_chars reads no ',' and stops there without error, so "1,234.50" gives 1 and "12.5.3"
    // gives 12.5. A run that starts with ',', or a number out of range, sets ec and gives 0.0.
    const auto result = std::from_chars(text.data() + first, text.data() + end, value, std::chars_format::fixed);
    return result.ec == std::errc() ? value : 0.0;
}

void SanitizeList(CStringList &list)
{
    // The match is exact and case-sensitive: "And" or " and " stays in the list.
    list.erase(std::remove(list.begin(), list.end(), std::string("and")), list.end());
}

namespace quilltext {
std::string TrimLeft(const std::string &text, const char *chars)
{
    // A text made only of `chars` gives an empty string here and in TrimRight.
    const size_t first = text.find_first_not_of(chars);
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string &text, const char *chars)
{
    const size_t last = text.find_last_not_of(chars);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string Trim(const std::string &text, const char *chars) { return TrimLeft(TrimRight(text, chars), chars); }

std::string ToLower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string ToUpper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool EqualsNoCase(const std::string &a, const std::string &b)
{
    // Comparing sizes first skips the two lowered copies when the lengths differ. Folding keeps
    // byte counts, so equal folds need equal sizes anyway.
    return a.size() == b.size() && ToLower(a) == ToLower(b);
}

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // With an empty `from`, every position matches and the loop below would never end.
    if (from.empty())
        return text;
    // The search resumes after the inserted text, so `to` is never scanned again: replacing "a" by
    // "aa" in "aa" gives "aaaa".
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

char32_t DecodeUtf8(const std::string &text, size_t pos, size_t &length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(pos);
    // `length` stays 0 on every failure, which tells a rejected byte apart from a real zero byte
    // (length 1).
    length = 0;
    if (c < 0x80) {
        length = 1;
        return c;
    }
    size_t need;
    char32_t cp, min;
    // The lead byte's pattern fixes how many continuation bytes follow, how many bits it
    // contributes, and the smallest code point that may use that many bytes.
    if ((c & 0xE0) == 0xC0) {
        need = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        need = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // All continuation bytes must lie inside the text; otherwise the sequence is rejected.
    if (pos + need >= text.size())
        return 0;
    for (size_t i = 1; i <= need; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        // Example: C3 A9 starts with cp 0x03, then (0x03 << 6) | 0x29 gives 0xE9, with length 2.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum of 0x80), values past 0x10FFFF
    // and the surrogate range.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    length = need + 1;
    return cp;
}

void AppendUtf8(std::string &out, char32_t c)
{
    // Each branch writes the shortest form: 0xE9 becomes C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace quilltext

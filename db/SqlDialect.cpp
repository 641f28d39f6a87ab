#include "db/SqlDialect.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "db/BoundedFunctions.h"
#include "db/UnicodeText.h"

namespace quill {

namespace {

void DecodeInto(const std::string &text, std::vector<char32_t> &out)
{
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        out.push_back(SimpleCaseFold(NextCodePoint(text, i)));
}

std::vector<char32_t> Decode(const std::string &text)
{
    std::vector<char32_t> out;
    DecodeInto(text, out);
    return out;
}

enum class Tok { Any, One, Digit, Lit };
struct PatternItem {
    Tok tok;
    char32_t cp;
};

std::vector<PatternItem> CompilePattern(const std::string &pattern, char32_t escape)
{
    std::vector<PatternItem> items;
    const std::vector<char32_t> cps = Decode(pattern);
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (escape && c == escape && i + 1 < cps.size()) {
            items.push_back({Tok::Lit, cps[++i]});
        } else if (c == '*') {
            if (items.empty() || items.back().tok != Tok::Any)
                items.push_back({Tok::Any, 0});
        } else if (c == '?') {
            items.push_back({Tok::One, 0});
        } else if (c == '#') {
            items.push_back({Tok::Digit, 0});
        } else if (c == '[') {
            // [x] quotes a wildcard character, as in "[*]".
            size_t close = i + 2;
            if (close < cps.size() && cps[close] == ']') {
                items.push_back({Tok::Lit, cps[i + 1]});
                i = close;
            } else {
                items.push_back({Tok::Lit, c});
            }
        } else {
            items.push_back({Tok::Lit, c});
        }
    }
    return items;
}

bool MatchItems(const std::vector<PatternItem> &p, const std::vector<char32_t> &t)
{
    // Iterative glob matching with one backtrack point: linear in practice
    // and never recursive.
    size_t pi = 0, ti = 0, starP = std::string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const PatternItem &it = p[pi];
            if (it.tok == Tok::Any) {
                starP = pi++;
                starT = ti;
                continue;
            }
            const bool ok = it.tok == Tok::One || (it.tok == Tok::Digit && t[ti] >= '0' && t[ti] <= '9') ||
                            (it.tok == Tok::Lit && it.cp == t[ti]);
            if (ok) {
                ++pi;
                ++ti;
                continue;
            }
        }
        if (starP == std::string::npos)
            return false;
        pi = starP + 1;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi].tok == Tok::Any)
        ++pi;
    return pi == p.size();
}

// An upper bound of the comparisons MatchItems makes: a mismatch goes back
// only to the last "*", so each text position retries at most the longest
// run of pattern items between two "*".
uint64_t MatchWork(const std::vector<PatternItem> &p, size_t textLength)
{
    uint64_t longest = 0, run = 0;
    for (const PatternItem &item : p) {
        run = item.tok == Tok::Any ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return (static_cast<uint64_t>(textLength) + p.size() + 1) * (longest + 1);
}

// Well under a second of matching, and far beyond what any name or note of
// a collection needs.
constexpr uint64_t kLikeWorkLimit = 200'000'000;

void LikeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const unsigned char *pattern = sqlite3_value_text(argv[0]);
    const unsigned char *text = sqlite3_value_text(argv[1]);
    if (!pattern || !text) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const unsigned char *esc = sqlite3_value_text(argv[2]);
        if (esc && *esc) {
            std::string e(reinterpret_cast<const char *>(esc));
            size_t i = 0;
            escape = NextCodePoint(e, i);
        }
    }
    // A statement matches many rows against one pattern: the compiled
    // pattern is kept with the statement (two-argument form), and the text
    // is decoded into a buffer that stays.
    using Items = std::vector<PatternItem>;
    auto *kept = argc == 2 ? static_cast<Items *>(sqlite3_get_auxdata(ctx, 0)) : nullptr;
    std::unique_ptr<Items> compiled;
    if (!kept)
        compiled = std::make_unique<Items>(CompilePattern(reinterpret_cast<const char *>(pattern), escape));
    const Items &items = kept ? *kept : *compiled;
    thread_local std::string bytes;
    thread_local std::vector<char32_t> folded;
    bytes.assign(reinterpret_cast<const char *>(text), static_cast<size_t>(sqlite3_value_bytes(argv[1])));
    DecodeInto(bytes, folded);
    // One call must not hold the connection for minutes: a statement can
    // only be interrupted between calls.
    if (MatchWork(items, folded.size()) > kLikeWorkLimit) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    sqlite3_result_int(ctx, MatchItems(items, folded) ? 1 : 0);
    // Last: the engine may free what it is given at once.
    if (compiled && argc == 2)
        sqlite3_set_auxdata(ctx, 0, compiled.release(), [](void *p) { delete static_cast<Items *>(p); });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an unsigned number at s[i]; false when there is none.
bool ReadNumber(const std::string &s, size_t &i, int &value, size_t maxDigits = 4)
{
    size_t start = i;
    value = 0;
    while (i < s.size() && IsDigit(s[i]) && i - start < maxDigits)
        value = value * 10 + (s[i++] - '0');
    return i > start;
}

// Parses "m/d/y[ h:mm[:ss]]" between the two '#' at s[open] and the next '#'.
bool TryDateLiteral(const std::string &s, size_t open, size_t &close, std::string &iso)
{
    size_t i = open + 1;
    int m, d, y, h = 0, mi = 0, sec = 0;
    if (!ReadNumber(s, i, m, 2) || i >= s.size() || s[i++] != '/')
        return false;
    if (!ReadNumber(s, i, d, 2) || i >= s.size() || s[i++] != '/')
        return false;
    size_t yStart = i;
    if (!ReadNumber(s, i, y, 4))
        return false;
    if (i - yStart <= 2)
        y += y < 30 ? 2000 : 1900;
    bool hasTime = false;
    if (i < s.size() && s[i] == ' ') {
        size_t j = i + 1;
        if (ReadNumber(s, j, h, 2) && j < s.size() && s[j] == ':') {
            ++j;
            if (!ReadNumber(s, j, mi, 2))
                return false;
            if (j < s.size() && s[j] == ':') {
                ++j;
                if (!ReadNumber(s, j, sec, 2))
                    return false;
            }
            hasTime = true;
            i = j;
        }
    }
    if (i >= s.size() || s[i] != '#')
        return false;
    close = i;
    static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    if (m < 1 || m > 12 || d < 1 || d > kMonthDays[m - 1] || (m == 2 && d == 29 && !leap) || h > 23 || mi > 59 ||
        sec > 59) {
        // A date no calendar has (#2/30/2001#) must not become text that
        // compares as if it were one: as a name it stops the statement with
        // an error that shows it.
        iso = "[impossible date " + s.substr(open, close - open + 1) + "]";
        return true;
    }
    char buf[64];
    if (hasTime && (h || mi || sec))
        std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", y, m, d, h, mi, sec);
    else
        std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d'", y, m, d);
    iso = buf;
    return true;
}

// The end of the quoted text, quoted name or comment that starts at s[i]
// (the whole rest when it is not closed), or i when none starts there.
// Quotes are doubled inside quoted text and names, as the engine reads them.
size_t SkipQuotedOrComment(const std::string &s, size_t i)
{
    const char c = s[i];
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        const size_t eol = s.find('\n', i + 2);
        return eol == std::string::npos ? s.size() : eol + 1;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        const size_t close = s.find("*/", i + 2);
        return close == std::string::npos ? s.size() : close + 2;
    }
    if (c != '\'' && c != '"' && c != '`' && c != '[')
        return i;
    const char end = c == '[' ? ']' : c;
    size_t j = i + 1;
    while (j < s.size()) {
        if (s[j] == end) {
            if (end != ']' && j + 1 < s.size() && s[j + 1] == end) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

} // namespace

std::string FoldCase(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        AppendUtf8(out, SimpleCaseFold(NextCodePoint(text, i)));
    return out;
}

std::string SqlQuote(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

std::string LikePatternText(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\'')
            out += "''";
        else if (c == '*' || c == '?' || c == '#' || c == '[')
            out += std::string("[") + c + "]";
        else if (c != '\0')
            out += c;
    }
    return out;
}

std::string SqlQuoteName(const std::string &name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

bool LikeMatch(const std::string &pattern, const std::string &text)
{
    return MatchItems(CompilePattern(pattern, 0), Decode(text));
}

std::string TranslateDialect(const std::string &sql)
{
    if (sql.find('#') == std::string::npos)
        return sql;
    std::string out;
    out.reserve(sql.size() + 16);
    for (size_t i = 0; i < sql.size(); ++i) {
        // Quoted text, quoted names and comments are copied untouched: a
        // date-like text inside them is not a literal, and a quote inside a
        // comment opens nothing.
        if (const size_t end = SkipQuotedOrComment(sql, i); end != i) {
            out.append(sql, i, end - i);
            i = end - 1;
            continue;
        }
        size_t close;
        std::string iso;
        if (sql[i] == '#' && TryDateLiteral(sql, i, close, iso)) {
            out += iso;
            i = close;
            continue;
        }
        out += sql[i];
    }
    return out;
}

bool InstallDialect(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr) == SQLITE_OK &&
           InstallBoundedFunctions(db);
}

} // namespace quill

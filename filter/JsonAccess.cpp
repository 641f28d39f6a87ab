/*
 * Guards and reads JSON for the filters. Parse refuses text that is too long or nested too deeply
 * before nlohmann-json parses it with exceptions off, so every failure comes back as a discarded
 * value. The accessors turn members into text or numbers, and give a shared null or a fallback
 * instead of throwing when a member is missing or has another type.
 */
#include "filter/JsonAccess.h"

#include <cmath>
#include <cstdio>

namespace quill::json {

namespace {
// The deepest nesting of brackets outside strings, stopping early once past
// `limit`.
int NestingDepth(std::string_view text, int limit)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            // Deepest grows only with depth, so the limit is checked once per new level; with a
            // limit of 64, the 65th nested opener returns 65 at once without scanning the rest.
            if (++depth > deepest && (deepest = depth) > limit)
                return deepest;
            break;
        case ']':
        case '}':
            // A stray closer never takes the depth below zero, so later brackets still count from
            // the true top level.
            if (depth > 0)
                --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

const Json kNull;
} // namespace

Json Parse(std::string_view text)
{
    if (text.size() > kMaxTextBytes || NestingDepth(text, kMaxDepth) > kMaxDepth)
        return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

std::string AsText(const Json &value)
{
    if (value.is_string())
        return value.get_ref<const std::string &>();
    if (value.is_number_integer())
        return std::to_string(value.get<long long>());
    if (value.is_number_unsigned())
        return std::to_string(value.get<unsigned long long>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d))
            return std::string();
        char buffer[64];
        // %g keeps six significant digits: 2.5 gives "2.5" and 1234567.0 gives "1.23457e+06".
        std::snprintf(buffer, sizeof buffer, "%g", d);
        return buffer;
    }
    return std::string();
}

// A missing member gives kNull, a namespace-level constant, so the returned reference stays valid
// and calls can chain, as in Member(Member(v, "a"), "b").
const Json &Member(const Json &value, const char *key)
{
    if (!value.is_object())
        return kNull;
    const auto it = value.find(key);
    return it == value.end() ? kNull : *it;
}

std::string YearOf(const std::string &date)
{
    // The size is checked inside the loop, so a short text such as "99" gives empty without
    // reading past its end.
    for (size_t i = 0; i < 4; ++i)
        if (i >= date.size() || date[i] < '0' || date[i] > '9')
            return std::string();
    return date.substr(0, 4);
}

std::string Text(const Json &value, const char *key) { return AsText(Member(value, key)); }

long long Integer(const Json &value, const char *key, long long fallback)
{
    const Json &member = Member(value, key);
    if (member.is_number_integer() || member.is_number_unsigned())
        return member.get<long long>();
    if (member.is_number_float()) {
        const double d = member.get<double>();
        // The ±1e15 bound keeps the cast defined; inside it the fraction is dropped toward zero,
        // so 3.9 gives 3 and -2.5 gives -2.
        if (std::isfinite(d) && d > -1e15 && d < 1e15)
            return static_cast<long long>(d);
    }
    return fallback;
}

} // namespace quill::json

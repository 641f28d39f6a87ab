// Reading JSON from web pages and web services, kept in one place so every
// reader shares the same limits. Internal to quillfilter: nlohmann-json stays
// out of the library's public headers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quill::json {

using Json = nlohmann::json;

// A text longer than this is not read at all: a page's record or a service
// answer is a few kilobytes, so anything near it is junk or an attack.
inline constexpr std::size_t kMaxTextBytes = 4 * 1024 * 1024;
// Deeper nesting is refused before parsing, so nothing downstream (parser,
// copies, the readers' own walks) can exhaust the stack.
inline constexpr int kMaxDepth = 64;

// Parses `text` within the limits; a discarded value (is_discarded()) when it
// is too long, too deep or not JSON. Never throws.
Json Parse(std::string_view text);

// The member `key` of an object as text: strings as they are, numbers written
// out; empty for anything else or when `value` is no object.
std::string Text(const Json &value, const char *key);
// The value itself as text, by the same rules.
std::string AsText(const Json &value);
// The member `key` when `value` is an object holding it, else null.
const Json &Member(const Json &value, const char *key);
// The year of a date text that starts with one ("1999-10-15"); else empty.
std::string YearOf(const std::string &date);
// The member as a whole number; `fallback` when absent or not a number.
long long Integer(const Json &value, const char *key, long long fallback);

} // namespace quill::json

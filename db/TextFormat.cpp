/*
 * Formats printf-style arguments into a std::string: one pass measures the length, and a second
 * pass writes the text.
 */
#include "db/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace quill {

std::string StrFormat(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses a copy, because vsnprintf consumes the list that the writing pass still
    // needs.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);
    return out;
}

} // namespace quill

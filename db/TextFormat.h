// printf-style formatting of the system's message and statement texts.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>

namespace quill {
std::string StrFormat(const char *format, ...) __attribute__((format(printf, 1, 2)));
}

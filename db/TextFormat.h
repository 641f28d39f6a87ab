// printf-style formatting of the system's message and statement texts.
#pragma once

#include <string>

namespace quill {
std::string StrFormat(const char *format, ...) __attribute__((format(printf, 1, 2)));
}

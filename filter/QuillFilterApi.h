// Export marker and the text types shared by quillfilter and its callers.
#pragma once

#include <string>
#include <vector>

#if defined(QUILLFILTER_BUILD)
#define QUILLFILTER_API __attribute__((visibility("default")))
#else
#define QUILLFILTER_API
#endif

// A list of texts in insertion order. Callers on both sides of the library
// read and fill these members directly, so it is a plain vector.
using CStringList = std::vector<std::string>;

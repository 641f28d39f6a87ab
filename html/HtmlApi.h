// Symbol visibility of the quillhtml shared library.
#pragma once

#if defined(QUILLHTML_BUILD)
#define QUILLHTML_API __attribute__((visibility("default")))
#else
#define QUILLHTML_API
#endif

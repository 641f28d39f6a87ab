// Export marker of quillhtml: only the wrapper classes, the handle they share
// and the few free functions below leave the library.
#pragma once

#if defined(QUILLHTML_BUILD)
#define QUILLHTML_API __attribute__((visibility("default")))
#else
#define QUILLHTML_API
#endif

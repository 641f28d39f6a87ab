/*
 * Holds the registered frame in a file-level pointer, null until SetQuillFrame is called.
 */
#include "gui/QuillFrame.h"

namespace {
IQuillFrame *g_frame = nullptr;
}

const char *const kCommandFailed = "Command failed.";

IQuillFrame *QuillFrame() { return g_frame; }

void SetQuillFrame(IQuillFrame *frame) { g_frame = frame; }

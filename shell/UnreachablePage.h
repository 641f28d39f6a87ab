// The page the web browser shows in place of a site it could not reach:
// what failed, and that the film can be entered by hand with the New Movie
// Wizard, with a button for it. The engine's own error page stays away.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>

namespace quill {

// The address the page's button leads to; the browser answers it by
// opening the wizard instead of loading anything.
std::string EnterByHandAddress();
bool IsEnterByHandAddress(const std::string &address);

// The page for a failed load of `address`, `reason` being the engine's
// text; both are shown as text, never as markup.
std::string UnreachablePageHtml(const std::string &address, const std::string &reason);

// Whether a failed load gets the page: not when it was cancelled (the user
// stopped it or went elsewhere, the engine's code -3) and not for a page of
// the program's own.
bool ShowsUnreachablePage(int errorCode, const std::string &address);

} // namespace quill

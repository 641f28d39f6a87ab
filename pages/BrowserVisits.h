// What the web browser window remembers of its pages: the address of the
// last page it processed, whether a navigation is under way, and the list of
// visited addresses its address bar offers.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <vector>

namespace quill {

// Puts `text` at the top of `list`, removing an older copy first (compared
// exactly, or without regard to letter case).
void PutOnTop(std::vector<std::string> &list, const std::string &text, bool ignoreCase);

// A secure page: the address begins with "https:" in any letter case.
bool IsSecureAddress(const std::string &address);

class CBrowserVisits {
public:
    // A navigation starts; going again to the page just processed forgets
    // it, so that it is processed again.
    void BeforeNavigate(const std::string &address);
    // Refresh processes the page again.
    void Refresh();
    // A document finished loading: false when it is the page already
    // processed and no navigation happened since (frames, repeated
    // notifications); otherwise it becomes the processed page and goes to
    // the top of the visited list.
    bool DocumentComplete(const std::string &address);

    const std::string &GetLastURL() const { return m_strLastURL; }
    bool IsNavigating() const { return m_bNavigating; }
    const std::vector<std::string> &GetVisited() const { return m_visited; }

private:
    std::string m_strLastURL;
    bool m_bNavigating = false;
    std::vector<std::string> m_visited;
};

} // namespace quill

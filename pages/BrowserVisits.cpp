/*
 * Tracks which loaded page was last processed, together with the list of visited addresses.
 * BeforeNavigate and Refresh mark a navigation and may forget the last address, so that the next
 * DocumentComplete accepts its page; DocumentComplete turns away a repeated completion of the same
 * address when no navigation came between.
 */
#include "pages/BrowserVisits.h"

#include <algorithm>

#include "filter/TextUtil.h"

namespace quill {

void PutOnTop(std::vector<std::string> &list, const std::string &text, bool ignoreCase)
{
    // Every equal copy is removed, not only the first, so the list holds each text once.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::string &entry) {
                                  return ignoreCase ? quilltext::EqualsNoCase(entry, text) : entry == text;
                              }),
               list.end());
    list.insert(list.begin(), text);
}

// For an address shorter than six characters, substr gives the whole address, which then never
// matches.
bool IsSecureAddress(const std::string &address) { return quilltext::EqualsNoCase(address.substr(0, 6), "https:"); }

void CBrowserVisits::BeforeNavigate(const std::string &address)
{
    m_bNavigating = true;
    // Only an exact, case-sensitive match forgets the last page.
    if (address == m_strLastURL)
        m_strLastURL.clear();
}

void CBrowserVisits::Refresh()
{
    m_bNavigating = true;
    m_strLastURL.clear();
}

bool CBrowserVisits::DocumentComplete(const std::string &address)
{
    if (!m_bNavigating && address == m_strLastURL)
        return false;
    m_strLastURL = address;
    m_bNavigating = false;
    PutOnTop(m_visited, address, false);
    return true;
}

} // namespace quill

/*
 * Decides which pages the New Movie Wizard (add mode) and the properties sheet show, and does the
 * small list edits those pages need. CWizardPageSet keeps the mode, the begin choice and the
 * status, and Build makes m_pages from them. LeaveBegin rebuilds the whole list, while LeaveStatus
 * and ChangeStatus only edit its tail in place. The free functions work on vectors the caller
 * owns: cast rows, audio tracks, and name lists with their parallel selected or ticked flags.
 */
#include "shell/WizardPages.h"

#include <algorithm>

#include "db/DiscProperties.h"
#include "db/ValueCodes.h"

// Any status without a page of its own, statusNone included, maps to pageStatus.
WizardPage PageOfStatus(int status)
{
    switch (status) {
    case statusOwned: return pagePurchase;
    case statusWished: return pageWishlist;
    case statusOrdered: return pageOrder;
    default: return pageStatus;
    }
}

// In add mode the status starts as statusOwned whatever is passed, so the first Build already puts
// pagePurchase after pageStatus.
CWizardPageSet::CWizardPageSet(bool addMode, int beginChoice, int status)
    : m_bAddMode(addMode), m_nBeginChoice(beginChoice), m_nStatus(addMode ? statusOwned : status)
{
    Build();
}

void CWizardPageSet::Build()
{
    m_pages.clear();
    if (m_bAddMode)
        m_pages.push_back(pageBegin);
    if (m_bAddMode && m_nBeginChoice == beginExistingMovie)
        m_pages.push_back(pageFindMovie);
    for (WizardPage page :
         {pageMovie, pageCast, pageCrew, pageSynopsis, pagePersonal, pageDisc, pageLanguages, pageFeatures})
        m_pages.push_back(page);
    // Add mode gets the Status page, followed by the page of the current status unless none is
    // chosen. Properties mode has only the page of the current status, which is pageStatus itself
    // for any status other than the three.
    if (m_bAddMode) {
        m_pages.push_back(pageStatus);
        if (m_nStatus != statusNone)
            m_pages.push_back(PageOfStatus(m_nStatus));
    } else {
        m_pages.push_back(PageOfStatus(m_nStatus));
    }
    m_pages.push_back(pageFolders);
    if (m_bAddMode)
        m_pages.push_back(pageFinished);
}

bool CWizardPageSet::Contains(WizardPage page) const
{
    return std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end();
}

int CWizardPageSet::NextAfter(WizardPage page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    // The iterator is advanced only when the page was found; the short-circuit keeps it from
    // moving past end.
    if (it == m_pages.end() || ++it == m_pages.end())
        return -1;
    return *it;
}

bool CWizardPageSet::LeaveBegin(int choice)
{
    // Leaving with the same choice changes nothing. A rebuild keeps m_nStatus, so the status pages
    // come back as they were.
    if (!m_bAddMode || choice == m_nBeginChoice)
        return false;
    m_nBeginChoice = choice;
    Build();
    return true;
}

bool CWizardPageSet::LeaveStatus(int choice)
{
    // Only the tail is edited. Pages appended after pageFolders stay there, so a change from Owned
    // to Wished ends the list with pageFolders, pageWishlist, pageFinished. Choosing none (-1)
    // leaves pageFinished out.
    if (!m_bAddMode || choice == m_nStatus)
        return false;
    auto remove = [this](WizardPage page) {
        m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
    };
    remove(pageFinished);
    // The guard is needed because PageOfStatus(statusNone) is pageStatus, which must stay in the
    // list.
    if (m_nStatus != statusNone)
        remove(PageOfStatus(m_nStatus));
    if (choice != statusNone) {
        m_pages.push_back(PageOfStatus(choice));
        m_pages.push_back(pageFinished);
    }
    m_nStatus = choice;
    return true;
}

WizardPage CWizardPageSet::ChangeStatus(WizardPage from, int status)
{
    // The new status page is first removed wherever it already is, so it appears exactly once, at
    // the end. For example, going from pagePurchase to statusWished drops pagePurchase and appends
    // pageWishlist.
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), from), m_pages.end());
    const WizardPage page = PageOfStatus(status);
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
    m_pages.push_back(page);
    m_nStatus = status;
    return page;
}

WizardButtons ButtonsOf(WizardPage page, const std::string &title, int statusChoice)
{
    WizardButtons buttons;
    switch (page) {
    case pageBegin: buttons.next = true; break;
    case pageMovie:
        buttons.back = true;
        buttons.next = !title.empty();
        break;
    case pageStatus:
        buttons.back = true;
        // Next stays off until a radio button is chosen (-1 means none).
        buttons.next = statusChoice != statusNone;
        break;
    // Back and Next stay false here.
    case pageFinished: buttons.finishOnly = true; break;
    default:
        buttons.back = true;
        buttons.next = true;
        break;
    }
    return buttons;
}

std::string PropertiesSheetTitle(const std::string &format, const std::string &title)
{
    std::string text;
    // ("", "Heat") gives "Properties - Heat", and ("DVD", "") gives "DVD Properties".
    if (!format.empty())
        text = format + " ";
    text += "Properties";
    if (!title.empty())
        text += " - " + title;
    return text;
}

size_t AddCastRow(std::vector<CastRow> &cast, const std::string &actor, const std::string &character)
{
    // The first row whose actor matches, ignoring case, is reused; its actor text keeps its old
    // spelling.
    for (size_t i = 0; i < cast.size(); ++i)
        if (quill::EqualsNoCase(cast[i].actor, actor)) {
            cast[i].character = character;
            return i;
        }
    cast.push_back({actor, character});
    return cast.size() - 1;
}

void MoveRows(std::vector<CastRow> &rows, std::vector<bool> &selected, bool up)
{
    // selected is padded with false up to the row count, so missing flags count as unselected.
    selected.resize(rows.size(), false);
    const size_t n = rows.size();
    for (size_t k = 0; k < n; ++k) {
        // Moving up walks from the top and moving down from the bottom, so a block keeps its
        // order. With rows 1 and 2 selected, moving up swaps row 1 into 0 and then row 2 into 1.
        const size_t i = up ? k : n - 1 - k;
        if (!selected[i])
            continue;
        const size_t j = up ? i - 1 : i + 1;
        // The short-circuit checks for the edge before reading selected[j], so i - 1 at i == 0 is
        // never used. A block that touches the edge does not move at all, because each row finds
        // its neighbour still selected.
        if ((up && i == 0) || (!up && i + 1 == n) || selected[j])
            continue;
        std::swap(rows[i], rows[j]);
        // The flag moves with its row, which frees place i for the next selected row in the walk.
        selected[i] = false;
        selected[j] = true;
    }
}

std::string AudioTrackText(const AudioTrack &track) { return track.language + " - " + track.format; }

size_t AddAudioTracks(std::vector<AudioTrack> &tracks, const std::string &language,
                      const std::vector<std::string> &formats)
{
    size_t added = 0;
    for (const std::string &format : formats) {
        const AudioTrack track{language, format};
        // An empty language adds nothing. Duplicates are compared on language and format together,
        // and a format repeated in formats is caught because the first copy was already pushed.
        if (language.empty() || std::find(tracks.begin(), tracks.end(), track) != tracks.end())
            continue;
        tracks.push_back(track);
        ++added;
    }
    return added;
}

int FindTypedName(const std::vector<std::string> &names, const std::string &typed)
{
    // Only ASCII letters are lowered on either side.
    const std::string text = quill::ToLowerAscii(typed);
    if (text.empty())
        return -1;
    int containing = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t at = quill::ToLowerAscii(names[i]).find(text);
        // A prefix match returns at once, at any position in the list. Otherwise the first name
        // that contains the text is kept. For {"Ben Stiller", "Stan"} and "st", "ben stiller"
        // contains it at 4, but "stan" starts with it, so the result is 1.
        if (at == 0)
            return static_cast<int>(i);
        if (at != std::string::npos && containing == -1)
            containing = static_cast<int>(i);
    }
    return containing;
}

int TickTypedName(std::vector<std::string> &names, std::vector<bool> &ticked, const std::string &typed)
{
    // Only spaces and tabs are trimmed, at both ends.
    const size_t first = typed.find_first_not_of(" \t");
    if (first == std::string::npos)
        return -1;
    const std::string name = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    // Ticks that are already set stay as they are; only the matched or new name gets ticked.
    ticked.resize(names.size(), false);
    for (size_t i = 0; i < names.size(); ++i)
        if (quill::EqualsNoCase(names[i], name)) {
            ticked[i] = true;
            return static_cast<int>(i);
        }
    // The appended name is the trimmed text; ticked grows along with names.
    names.push_back(name);
    ticked.push_back(true);
    return static_cast<int>(names.size() - 1);
}

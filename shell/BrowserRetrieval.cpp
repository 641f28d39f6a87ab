/*
 * Carries one retrieval of a disc record through a web view. Each finished page goes to a filter,
 * and the filter's result decides what the pane shows next. The data found gathers in m_info,
 * while m_nTreeMode records which list a choice may be taken from. A choice resets that mode, so
 * each list answers one choice only. Apply finally writes m_info to the catalogue, adding a disc
 * or updating the target set by SetUpdateTarget.
 */
#include "shell/BrowserRetrieval.h"

#include <strings.h>

#include "filter/HtmlView.h"
#include "shell/RetrievalRecord.h"

namespace quill {

CBrowserRetrieval::~CBrowserRetrieval() { delete m_pFilter; }

void CBrowserRetrieval::SetUpdateTarget(long movieid, long dvdid)
{
    m_nMovieID = movieid;
    m_nDVDID = dvdid;
    m_bUpdateMode = true;
}

void CBrowserRetrieval::SetStatusFlags(bool owned, bool ordered, bool wishlist)
{
    m_bAddOwned = owned;
    m_bAddOrdered = ordered;
    m_bAddWishlist = wishlist;
}

CPaneState CBrowserRetrieval::OnDocumentComplete(CHtmlView *view, const std::string &url,
                                                 const CRetrievalPreferences &prefs)
{
    CPaneState pane;
    // processed is false when no filter is found for the URL or the filter rejects the page.
    // TryStructuredRecord receives that flag, and when it answers false the pane stays empty.
    const bool processed = FindFilter(m_pFilter, url) && m_pFilter->ProcessDocument(view, m_info);
    if (!TryStructuredRecord(m_pFilter, view, m_info, processed))
        return pane;
    switch (m_info.m_nResult) {
    case resultMovieList:
        pane.content = CPaneState::movieList;
        m_nTreeMode = treePickMovie;
        // A single match with the singleMatch preference set navigates straight to that match
        // while the list stays shown.
        if (m_info.m_FuzzyMatchURLs.size() == 1 && prefs.singleMatch) {
            pane.status = kStatusAutoRetrieving;
            view->Navigate2(m_info.m_FuzzyMatchURLs.front());
        } else {
            pane.status = kStatusSelectMovie;
        }
        return pane;
    case resultMovieDetails:
        // When GetDiscInfo answers true, the record waits with the loading status; otherwise the
        // record is completed now.
        if (m_pFilter->GetDiscInfo(view, m_info, static_cast<Format>(m_nFormat))) {
            pane.content = CPaneState::record;
            pane.status = kStatusLoadingDisc;
            return pane;
        }
        return CompleteRecord(prefs);
    case resultDiscList:
        pane.content = CPaneState::discList;
        m_nTreeMode = treePickDisc;
        pane.status = kStatusSelectDisc;
        return pane;
    case resultComplete: return CompleteRecord(prefs);
    default:
        // A page the filter took without telling what it was: the pane
        // stays open with nothing to do.
        pane.content = CPaneState::record;
        return pane;
    }
}

CPaneState CBrowserRetrieval::CompleteRecord(const CRetrievalPreferences &prefs)
{
    CPaneState pane;
    pane.content = CPaneState::record;
    // With auto-add, postAction tells the caller to act without a click; otherwise the pane offers
    // the button.
    if (prefs.autoAdd) {
        pane.status = kStatusAutoAdding;
        pane.postAction = true;
    } else {
        pane.showButton = true;
    }
    return pane;
}

CPaneState CBrowserRetrieval::TakeRecord(CMovieFilterInfo info, const CRetrievalPreferences &prefs)
{
    m_info = std::move(info);
    // Any pending movie or disc choice is dropped along with the new record.
    m_nTreeMode = treeNothing;
    return CompleteRecord(prefs);
}

std::string CBrowserRetrieval::ChooseMovie(size_t index)
{
    if (m_nTreeMode != treePickMovie)
        return std::string();
    m_nTreeMode = treeNothing;
    // An index past the matches still ends the choice and answers empty.
    return index < m_info.m_FuzzyMatchURLs.size() ? m_info.m_FuzzyMatchURLs[index] : std::string();
}

CPaneState CBrowserRetrieval::ChooseDisc(CHtmlView *view, size_t index)
{
    CPaneState pane;
    if (m_nTreeMode != treePickDisc || !m_pFilter || index >= m_info.m_DiscMatchKeys.size())
        return pane;
    m_nTreeMode = treeNothing;
    m_pFilter->SelectDisc(view, m_info, m_info.m_DiscMatchKeys[index]);
    pane.content = CPaneState::record;
    pane.showButton = true;
    return pane;
}

bool CBrowserRetrieval::Apply(ICatalogue &db, const ICatalogue::AddFromInfoSettings &settings,
                              const std::vector<bool> &ticked, const CRetrievalPreferences &prefs, long &movieid,
                              long &dvdid)
{
    const bool adding = !IsUpdateMode();
    ApplyNewDiscStatus(m_info, m_bAddOwned, m_bAddOrdered, m_bAddWishlist, prefs.markOwned, adding);
    // Only an update passes the ticked choices to StrikeOutUnticked.
    if (!adding)
        StrikeOutUnticked(m_info, ticked);
    // The ids start as the update target and come back from AddOrUpdateFromInfo through the
    // reference parameters.
    movieid = m_nMovieID;
    dvdid = m_nDVDID;
    return db.AddOrUpdateFromInfo(m_info, movieid, dvdid, false, settings);
}

std::string SearchTitleOf(const std::string &title)
{
    // Trailing spaces, parentheses and digits are removed, so "Alien (1979)" gives "Alien". A
    // title made only of these characters, such as "1984", comes back whole.
    const size_t end = title.find_last_not_of(" ()0123456789");
    return end == std::string::npos ? title : title.substr(0, end + 1);
}

int DiscFormatOfMedia(const std::string &mediaName)
{
    // Media names compare without regard to case.
    if (strcasecmp(mediaName.c_str(), "DVD") == 0)
        return formatDVD;
    if (strcasecmp(mediaName.c_str(), "Laserdisc") == 0)
        return formatLaserdisc;
    return 2;
}

} // namespace quill

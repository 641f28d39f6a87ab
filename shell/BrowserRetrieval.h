// What the web browser does with a finished page of an information site:
// which filter reads it, what the information pane shows next, where the
// browser goes by itself, and how the finished record enters the
// collection. The window only shows the outcome and reports the user's
// choices back.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <string>
#include <vector>

#include "db/Catalogue.h"
#include "filter/Filter.h"

class CHtmlView;

namespace quill {

// The preferences the browser's retrieval follows.
struct CRetrievalPreferences {
    bool singleMatch = false; // "Assume match is correct, if only one match"
    bool autoAdd = false;     // "Automatically add movie (don't prompt)"
    bool markOwned = false;   // "Automatically mark movie o&wned."
    bool properties = false;  // "Bring up Properties after adding movie"
    bool autoClose = false;   // "Automatically &close consultation window "
};

// The information pane's texts.
inline constexpr const char *kStatusAutoRetrieving = "Automatically retrieving movie information";
inline constexpr const char *kStatusSelectMovie = "Select movie from list";
inline constexpr const char *kStatusLoadingDisc = "Please wait... loading disc information";
inline constexpr const char *kStatusSelectDisc = "Select disc from list";
inline constexpr const char *kStatusAutoAdding = "Automatically adding DVD";
inline constexpr const char *kAddMovieCaption = "Add Movie";
inline constexpr const char *kUpdateMovieCaption = "Update Movie";
inline constexpr const char *kEnterTitleFirst = "Please enter a movie title first.";

// What a click in the pane's tree means.
enum TreeMode { treeNothing = 0, treePickMovie = 1, treePickDisc = 2 };

// What the pane shows after a page.
struct CPaneState {
    enum Content { closed, movieList, record, discList };
    Content content = closed;
    std::string status;
    bool showButton = false;
    // The action runs by itself (automatic add).
    bool postAction = false;
};

class CBrowserRetrieval {
public:
    CBrowserRetrieval() = default;
    ~CBrowserRetrieval();
    CBrowserRetrieval(const CBrowserRetrieval &) = delete;
    CBrowserRetrieval &operator=(const CBrowserRetrieval &) = delete;

    // Switches to update mode for that movie and disc.
    void SetUpdateTarget(long movieid, long dvdid);
    bool IsUpdateMode() const { return m_bUpdateMode; }
    // 0 DVD, 1 laserdisc, 2 no disc page.
    void SetDiscFormat(int format) { m_nFormat = format; }
    void SetAddAsOwned() { SetStatusFlags(true, false, false); }
    void SetAddAsOrdered() { SetStatusFlags(false, true, false); }
    void SetAddToWishlist() { SetStatusFlags(false, false, true); }

    // A page finished loading and was not ignored: finds the filter, reads
    // the page, and may navigate the view (a candidate, the disc page).
    CPaneState OnDocumentComplete(CHtmlView *view, const std::string &url, const CRetrievalPreferences &prefs);
    // A pick in the tree while it offers movies (their addresses) or discs.
    // The address to go to for a movie; empty when nothing is to be loaded.
    std::string ChooseMovie(size_t index);
    // Makes the record describe the chosen disc; the pane then shows it with
    // the action button.
    CPaneState ChooseDisc(CHtmlView *view, size_t index);
    // A whole record that came from a web service rather than a page: it
    // replaces what the pages gave, and the pane shows it as a finished
    // page's record (the action waits for the button, or runs by itself).
    CPaneState TakeRecord(CMovieFilterInfo info, const CRetrievalPreferences &prefs);
    const char *ActionCaption() const { return IsUpdateMode() ? kUpdateMovieCaption : kAddMovieCaption; }

    // The action: the status of a new disc, the strike-outs of update mode
    // (`ticked` in tree order), then the collection's add or update. True
    // when both numbers are valid afterwards; they come back in the two
    // arguments. An add leaves the browser in add mode, so the next movie
    // it retrieves is added too rather than written over this one.
    bool Apply(ICatalogue &db, const ICatalogue::AddFromInfoSettings &settings, const std::vector<bool> &ticked,
               const CRetrievalPreferences &prefs, long &movieid, long &dvdid);

    CMovieFilterInfo &Info() { return m_info; }
    const CMovieFilterInfo &Info() const { return m_info; }
    CFilter *Filter() const { return m_pFilter; }
    TreeMode GetTreeMode() const { return m_nTreeMode; }
    long GetMovieID() const { return m_nMovieID; }
    long GetDVDID() const { return m_nDVDID; }
    int GetDiscFormat() const { return m_nFormat; }
    bool GetAddOwned() const { return m_bAddOwned; }
    bool GetAddOrdered() const { return m_bAddOrdered; }
    bool GetAddWishlist() const { return m_bAddWishlist; }

private:
    void SetStatusFlags(bool owned, bool ordered, bool wishlist);
    CPaneState CompleteRecord(const CRetrievalPreferences &prefs);

    CFilter *m_pFilter = nullptr;
    CMovieFilterInfo m_info;
    long m_nMovieID = -1;
    long m_nDVDID = -1;
    bool m_bUpdateMode = false;
    int m_nFormat = 0;
    bool m_bAddOwned = false;
    bool m_bAddOrdered = false;
    bool m_bAddWishlist = false;
    TreeMode m_nTreeMode = treeNothing;
};

// The title an update searches for: trailing blanks, parentheses and digits
// go (the "(2)" of a second movie of the same title). A title made only of
// those ("1941") is searched as it is.
std::string SearchTitleOf(const std::string &title);

// The disc format of a media name: "DVD" 0, "Laserdisc" 1, any other 2.
int DiscFormatOfMedia(const std::string &mediaName);

} // namespace quill

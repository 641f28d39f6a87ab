// Which pages the New Movie Wizard and the disc properties sheet show, in
// which order, and which buttons they offer: the decisions of the sheet,
// kept apart from its widgets.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <vector>

enum WizardPage {
    pageBegin,
    pageFindMovie,
    pageMovie,
    pageCast,
    pageCrew,
    pageSynopsis,
    pagePersonal,
    pageDisc,
    pageLanguages,
    pageFeatures,
    pageStatus,
    pagePurchase,
    pageWishlist,
    pageOrder,
    pageFolders,
    pageFinished,
    kWizardPageCount
};

// The begin page's choice.
enum BeginChoice { beginNewMovie = 0, beginExistingMovie = 1 };

// The page that edits a status: "Purchase Info", "Wishlist Info", "Order
// Info", or "Status" for none.
WizardPage PageOfStatus(int status);

class CWizardPageSet {
public:
    // Builds the set as the sheet starts.
    CWizardPageSet(bool addMode, int beginChoice, int status);

    const std::vector<WizardPage> &Pages() const { return m_pages; }
    bool Contains(WizardPage page) const;
    // The page after `page`, or -1 at the end (or for a page not in the set).
    int NextAfter(WizardPage page) const;
    bool IsAddMode() const { return m_bAddMode; }
    int GetBeginChoice() const { return m_nBeginChoice; }
    int GetStatus() const { return m_nStatus; }

    // Add mode: the begin page is left with a choice; a changed choice
    // rebuilds every page after it. True when the set changed.
    bool LeaveBegin(int choice);
    // Add mode: the status page is left (either way) with the chosen status
    // (-1: none chosen). True when the set changed.
    bool LeaveStatus(int choice);
    // Properties mode: the status changes on `from` (the page where it
    // happened): that page goes, the page of the new status is appended and
    // returned as the one to show.
    WizardPage ChangeStatus(WizardPage from, int status);

private:
    void Build();

    bool m_bAddMode;
    int m_nBeginChoice;
    int m_nStatus;
    std::vector<WizardPage> m_pages;
};

// The wizard buttons a page offers in add mode.
struct WizardButtons {
    bool back = false;
    bool next = false;
    bool finishOnly = false; // Back and Next give way to one "Finish" button
};
// `title` is the movie title typed on "Basic Movie Info"; `statusChoice` the
// radio button chosen on "Status" (-1: none).
WizardButtons ButtonsOf(WizardPage page, const std::string &title, int statusChoice);

// The title of the properties sheet: "<format> Properties - <title>", each
// part only when its text is not empty.
std::string PropertiesSheetTitle(const std::string &format, const std::string &title);

struct CastRow;
struct AudioTrack;
// Adds an actor to the cast rows: an actor already listed (letter case
// ignored) only gets the new character. The index of the row.
size_t AddCastRow(std::vector<CastRow> &cast, const std::string &actor, const std::string &character);
// Moves the selected rows one place up or down (the selection moves along);
// a row that cannot move stays, and so do those it would pass.
void MoveRows(std::vector<CastRow> &rows, std::vector<bool> &selected, bool up);
// "%s - %s": the language and the format of a track.
std::string AudioTrackText(const AudioTrack &track);
// Appends one track of the language for every format not yet listed; the
// number of tracks added.
size_t AddAudioTracks(std::vector<AudioTrack> &tracks, const std::string &language,
                      const std::vector<std::string> &formats);

// The name lists of the choosers (crew, categories, subtitles), where typing
// finds a name and never ticks one.
// The first name that starts with the typed text (letter case ignored),
// else the first that contains it; -1 for none or an empty text.
int FindTypedName(const std::vector<std::string> &names, const std::string &typed);
// Enter in the chooser's field, as the cast takes a typed actor: the name
// that is the typed text (letter case ignored) is ticked, or the text,
// trimmed, is appended as a new name and ticked. The index ticked; -1 for
// an empty text.
int TickTypedName(std::vector<std::string> &names, std::vector<bool> &ticked, const std::string &typed);

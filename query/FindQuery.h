// The search dialog's fields as plain values, and the query they make.
// The dialog copies its controls into FindFields; BuildQuery turns them
// into criteria in a fixed order, so the same fields always give the same
// statement. Pages the user never looked at add nothing.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "db/ListKinds.h"
#include "filter/OleDateTime.h"

class CDVDMovieQuery;
class IStatements;

namespace quill {

// The dialog's pages, in tab order.
enum FindPage {
    findPageMovie,
    findPageMovieDetails,
    findPagePeople,
    findPageCrew,
    findPageDiscBasics,
    findPageDiscDetails,
    findPageLanguages,
    findPageStatus,
    kFindPageCount
};

// The tab captions of the pages, each a name of its own so that a tab is
// never mistaken for another ("Details" of the movie, "Disc Details").
const char *FindPageCaption(FindPage page);
// What a result window says when its search found nothing.
extern const char kNoDiscsMatch[]; // "No discs match."

// Which pages have been shown at least once. The first page is shown when
// the dialog opens, so it always counts.
class CFindPagesShown {
public:
    CFindPagesShown() { m_shown[findPageMovie] = true; }
    void MarkShown(int page)
    {
        if (page >= 0 && page < kFindPageCount)
            m_shown[page] = true;
    }
    bool WasShown(FindPage page) const { return m_shown[page]; }

private:
    std::array<bool, kFindPageCount> m_shown{};
};

// A check box with three states.
enum TriState { triUndetermined, triChecked, triCleared };

// A comparison choice: 0 "at most (<=)", 1 "is (=)", 2 "at least (>=)".
// Read as a direction by its index minus 1.
inline short ChoiceDirection(int choice) { return static_cast<short>(choice - 1); }

// A single name with its "Exact" box.
struct FindName {
    std::string text;
    bool exact = true;
};

// A name list: the combo's edit text, its entries, "Exact" and the choice
// "One of" / "All of".
struct FindNameList {
    std::string editText;
    std::vector<std::string> entries;
    bool exact = true;
    bool matchAll = true;
    // The edit text (when not empty) first, then the entries.
    std::vector<std::string> Names() const;
};

enum FindStatus { statusAny, statusOwned, statusOrdered, statusWishlist, statusUnclassified };

struct FindFields {
    // "Movie"
    FindName title;
    FindNameList categories;
    // "Details" (movie)
    std::string year;
    int yearChoice = 1;
    std::string runtime;
    int runtimeChoice = 1;
    std::string studio;
    int rating = -1; // -1: none chosen; 0 "not rated" ... 5 "NC-17"
    int ratingChoice = 1;
    // "People"
    FindName director;
    FindNameList actors;
    // "Crew"
    FindName producer, writer, composer, cinematographer;
    // "DVD"
    std::string releaseStudio, edition, aspectRatio;
    int region = -1;      // index of "0 (all)", "1" ... "4"; -1 none
    int videoFormat = -1; // 0 NTSC, 1 PAL; -1 none
    TriState anamorphic = triUndetermined, closedCaption = triUndetermined;
    std::string barcode; // digits of a UPC/EAN, or a part of them
    // "Details" (disc)
    FindNameList features;
    std::string msrp;
    int msrpChoice = 1;
    std::optional<COleDateTime> releaseDate;
    int releaseDateChoice = 1;
    // "Languages"
    std::string audioLanguage, subtitleLanguage;
    int audioFormat = -1; // an audio encoding code; -1 none
    // "Status"
    FindStatus status = statusAny;
    TriState loaned = triUndetermined;
    std::string borrower; // "To:"

    CFindPagesShown shown;
};

// A number typed into a field: the leading decimal number of the text
// (digits with at most one point), 0 when it starts with anything else.
double LeadingNumber(const std::string &text);

// What a typed barcode is looked for as: its digits (spaces, dashes and the
// like dropped), found anywhere in a disc's barcode so a part of one finds
// it too. An EAN-13 that is a UPC-A with a leading 0 is looked for as the
// UPC-A, which both stored forms contain. Empty: no digits, no criterion.
std::string BarcodeSearchKey(const std::string &typed);

// The aspect ratios the discs have, for the "Aspect Ratio" list.
std::vector<std::string> ReadAspectRatios(IStatements &db);

// Adds the fields' criteria to the query, in the dialog's page order.
void BuildQuery(const FindFields &fields, CDVDMovieQuery &query);

// The result window's title: "Search Results - " and "No matches",
// "1 match" or "%d matches".
std::string SearchResultsTitle(long count);

// --- The name picker -----------------------------------------------------------
// "Select Actor".
std::string PickListTitle(ListKind kind);
// "Match": the selected names stay, then the names found for the typed text
// follow, each name once.
std::vector<std::string> MatchPickList(const std::vector<std::string> &selected, const std::vector<std::string> &found);
// Names chosen with "Find" join a list's entries, each name once.
void AddChosenNames(std::vector<std::string> &entries, const std::vector<std::string> &chosen);

} // namespace quill

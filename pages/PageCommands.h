// What the commands of a page window and of the search bar offer and do:
// which menu entries they show, when they are enabled, and the collection
// change each makes. The windows only turn these into menus and boxes.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <string>
#include <vector>

#include "filter/OleDateTime.h"
#include "filter/Vendor.h"
#include "pages/PageAddress.h"

class CQuillDatabase;
class INamedLists;
class IRecordSets;

namespace quill {

// First command id of each run-time menu; an entry's id is this plus its
// position among the entries shown.
constexpr int kFindAtFirstId = 36000;
constexpr int kLoanToFirstId = 37000;
constexpr int kUpdateFromFirstId = 38000;

struct CommandEntry {
    int id = 0;
    std::string label;
    std::string name; // what the command acts with: a vendor's or a person's name
    long itemid = -1; // the person's id for "Loan to"
};

// "Find at": every vendor whose display name is not ignored, labelled
// "Find at " + its name, in list order.
std::vector<CommandEntry> FindAtEntries(const CVendorList &vendors, const std::vector<std::string> &ignoredVendors);
// The sites the search bar offers: the same vendors, labelled by name.
std::vector<CommandEntry> SearchSiteEntries(const CVendorList &vendors, const std::vector<std::string> &ignoredVendors);
// "Loan to": every person but the current one, in name order.
std::vector<CommandEntry> LoanToEntries(INamedLists &db);

// The enabled state of a page window's commands for the page it shows.
struct PageCommandState {
    bool findAt = false;     // a disc is shown
    bool loanTo = false;     // a disc is shown (ownership is checked on choosing)
    bool returned = false;   // the shown disc is loaned
    bool ordered = false;    // the shown disc is on the wishlist
    bool owned = false;      // the shown disc is on the wishlist or ordered
    bool properties = false; // a disc or a list item is shown
};
PageCommandState GetPageCommandState(CQuillDatabase &db, const PageTarget &shown);

// What "Properties" opens for the page shown.
enum class PropertiesTarget { none, discWizard, listItem };
PropertiesTarget GetPropertiesTarget(const PageTarget &shown);

// The title "Find at" searches for: the shown movie's stored title.
std::string ShownMovieTitle(IRecordSets &db, const PageTarget &shown);

// The changes; true when the collection changed and the page is to be
// rebuilt. A loan of a disc the current person does not own changes nothing
// and answers notOwned: the window shows kLoanErrorText under kLoanErrorTitle.
enum class LoanResult { loaned, notOwned, failed };
extern const char kLoanErrorTitle[]; // "Loan Error"
extern const char kLoanErrorText[];  // "You can't loan a DVD you don't own!"
LoanResult LoanShownDisc(CQuillDatabase &db, const PageTarget &shown, long borrowerId);
bool ReturnShownDisc(CQuillDatabase &db, const PageTarget &shown);
// Ordered today, no status, vendor, price or order number.
bool MarkShownDiscOrdered(CQuillDatabase &db, const PageTarget &shown, const COleDateTime &today);
// Owned with no purchase data of its own (an order's data are taken over).
bool MarkShownDiscOwned(CQuillDatabase &db, const PageTarget &shown);

// The search bar's "&Go": enabled while both texts are non-empty; an empty
// search text is refused with kEmptySearchText; otherwise the text goes to
// the top of the history, an older entry of the same text (letter case
// ignored) removed first.
extern const char kEmptySearchText[]; // "Please enter a movie or substring to search for."
bool IsSearchGoEnabled(const std::string &searchText, const std::string &siteText);
void AddToSearchHistory(std::vector<std::string> &history, const std::string &text);

} // namespace quill

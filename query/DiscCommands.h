// The disc list's commands that ask before they change: delete, mark
// unclassified, loan to a person.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/UserMessages.h"
#include "filter/OleDateTime.h"
#include "query/DiscColumns.h"

class IDiscStates;
class ILending;

namespace quill {

// Asks "Are you sure you want to permanently delete the %d selected DVD%s?"
// and deletes each disc; a movie left on no disc is deleted too after
// "Delete associated movie \"%s\"?". The number of discs deleted.
int DeleteDiscs(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids);

// After its question, removes the current person's states of each disc.
// False when the user said No.
bool MarkDiscsUnclassified(IDiscStates &db, IUserMessages &ui, const std::vector<long> &dvdids);

// Loans each disc the current person owns to the borrower; for any other a
// "Loan Error" box names its title. The number of discs loaned.
int LoanDiscsTo(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids, long borrowerId);
// "Loan to > New...": the typed name (trimmed; nothing for an empty one) is
// found or added to the people, then the discs are loaned to them. A person
// that cannot be added is reported with the engine's reason.
int LoanDiscsToNewPerson(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids,
                         const std::string &name);

// The plain status changes of the list, the tree's drops and the quick add:
// owned with no purchase data, ordered today with no status, vendor, price
// or order number. The number of discs changed.
bool MarkOwnedPlain(IDiscStates &db, long dvdid, long personid = -1);
bool MarkOrderedToday(IDiscStates &db, long dvdid, const COleDateTime &today);
int MarkDiscsOwned(IDiscStates &db, const std::vector<long> &dvdids);
int MarkDiscsOrdered(IDiscStates &db, const std::vector<long> &dvdids, const COleDateTime &today);
// On the wishlist with no priority (owned and ordered states go).
int MarkDiscsWished(IDiscStates &db, const std::vector<long> &dvdids);
// Ends the loans of the loaned discs among them.
int ReturnDiscs(ILending &db, const std::vector<long> &dvdids);

// The context menu of the list: the root's own menu under "My Collection",
// "Ordered" and "Wishlist"; elsewhere the wishlist menu when a selected disc
// is neither owned nor ordered, else the ordered menu when one is ordered,
// else the owned menu.
enum class DiscMenu { owned, ordered, wishlist };
DiscMenu DiscMenuFor(uint32_t nodeFlags, const std::vector<DiscStatus> &selected);

// The quick add dialog's choices of status.
enum class QuickAddStatus { owned, ordered, wishlist, unclassified };
extern const char *const kQuickAddStatusNames[4]; // "Owned", "Ordered", "Wishlist", "Unclassified"
// A new movie with one disc of the format, marked with the status (ordered
// today). The title is made unique as AddMovie does. The disc id, or -1
// (with the reason in the database's error text) when nothing was added.
long QuickAddDisc(CQuillDatabase &db, std::string &title, const std::string &format, QuickAddStatus status,
                  const COleDateTime &today);

// Type-ahead: the next row after `focused` whose title starts with `typed`,
// letter case ignored, wrapping round to the rows up to `focused`; -1 when
// none. `titleAt` gives a row's title.
long FindTitleFrom(long rowCount, long focused, const std::string &typed,
                   const std::function<std::string(long)> &titleAt);

// "%d disc%s" of the status bar: empty for no disc.
std::string DiscCountText(long count);
// The same, naming the current person's discs overdue on `today` when there
// are any: "12 discs; overdue: Alien, Brazil" (the first three titles, then
// "and N more").
std::string DiscCountWithOverdueText(ILending &db, long count, const COleDateTime &today);

} // namespace quill

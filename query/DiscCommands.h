// The disc list's commands that ask before they change: delete, mark
// unclassified, loan to a person.
#pragma once

#include <string>
#include <vector>

#include "db/QuillDatabase.h"

namespace quill {

// Asks "Are you sure you want to permanently delete the %d selected DVD%s?"
// and deletes each disc; a movie left on no disc is deleted too after
// "Delete associated movie \"%s\"?". The number of discs deleted.
int DeleteDiscs(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids);

// After its question, removes the current person's states of each disc.
// False when the user said No.
bool MarkDiscsUnclassified(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids);

// Loans each disc the current person owns to the borrower; for any other a
// "Loan Error" box names its title. The number of discs loaned.
int LoanDiscsTo(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids, long borrowerId);

// "%d disc%s" of the status bar: empty for no disc.
std::string DiscCountText(long count);

} // namespace quill

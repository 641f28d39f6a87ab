// Loans as values: the loan out now and the ones that ended, and the rules
// that read them (due date from the loan period, overdue on a given day).
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>

#include "filter/OleDateTime.h"

struct LoanRecord {
    long dvdid = -1;
    long ownerId = -1;
    long borrowerId = -1;
    // Null when not known (a loan from before due dates, or not returned).
    COleDateTime lentOn = COleDateTime::Null();
    COleDateTime dueOn = COleDateTime::Null();
    COleDateTime returnedOn = COleDateTime::Null();
    std::string note;
    // Filled by the listings, for showing.
    std::string title;
    std::string borrowerName;

    bool IsOut() const { return !returnedOn.IsValid(); }
};

namespace quill {

// The preference "Loans are due after N days": 30 unless set; 0 means loans
// have no due date.
constexpr int kDefaultLoanDays = 30;

// The due date of a loan that starts on `lentOn`: `days` later, or null for
// no period (0 or less) or no start.
COleDateTime DueDateFor(const COleDateTime &lentOn, int days);

// Whole days a loan out now is past its due date on `today` (a local date):
// a loan due today is not overdue yet, one due yesterday is 1 day overdue.
// 0 for a loan that came back or has no due date.
long DaysOverdue(const LoanRecord &loan, const COleDateTime &today);
inline bool IsOverdue(const LoanRecord &loan, const COleDateTime &today) { return DaysOverdue(loan, today) > 0; }

} // namespace quill

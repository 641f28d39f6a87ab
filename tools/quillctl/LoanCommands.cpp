// quillctl loans, lend and return: the loans of a collection and the two
// commands that change them, as the windows' "Loan to" and "Returned" do.
#include <cstdio>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/QuillDatabase.h"
#include "db/TextFormat.h"

namespace {

// "YYYY-MM-DD" into a date; false for anything else.
bool ParseDay(const std::string &text, COleDateTime &day)
{
    // The shape is checked before parsing. IsValid then refuses a well-shaped text of an
    // impossible day, such as month 13.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    day = COleDateTime::FromIsoText(text);
    return day.IsValid();
}

std::optional<long> ParseId(const std::string &text)
{
    // Digits only and at most 9 of them, so the value is at most 999,999,999 and std::stol fits
    // even a 32-bit long.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return std::nullopt;
    return std::stol(text);
}

// Takes "NAME VALUE" out of the arguments into `value`; false when the name
// is there without a value.
bool TakeOption(Args &args, const char *name, std::optional<std::string> &value)
{
    // Only the first occurrence is taken out. A repeated option stays in args and upsets the
    // caller's argument count. An absent option returns true and leaves `value` unset.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name)
            continue;
        if (i + 1 >= args.size())
            return false;
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return true;
}

// The disc of the command, owned by the person it acts for; else the
// reason is printed and the exit status returned.
int CheckOwnedDisc(CQuillDatabase &db, const std::string &text, long &dvdid)
{
    // Checks run in order: the id's form, the disc's existence, then ownership by the current
    // person. The result is 0 with dvdid set, or the status already reported.
    const std::optional<long> id = ParseId(text);
    if (!id)
        return Usage(nullptr);
    dvdid = *id;
    if (!db.DVDSet().RowExists("dvdid", {dvdid}))
        return Fail("no disc " + text + " in this collection");
    if (!db.IsOwned(dvdid))
        return Fail("disc " + text + " is not owned by " + db.GetCurrentPersonName() + ": only its owner lends it");
    return 0;
}

} // namespace

int CmdLoans(const Args &given)
{
    Args args = given;
    std::optional<long> person;
    // args[0] is the collection; only the two flags may follow.
    if (!TakePersonOption(args, person) || args.empty())
        return Usage("loans");
    bool overdueOnly = false, history = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--overdue")
            overdueOnly = true;
        else if (args[i] == "--history")
            history = true;
        else
            return Usage("loans");
    }
    if (overdueOnly && history) // the history has no "overdue": loans that ended are not
        return Usage("loans");
    CQuillDatabase db;
    if (const int status = OpenForReading(args[0], db))
        return status;
    if (!SettlePerson(db, person))
        return 1;
    // One "today" is used both to select overdue loans and to count their days, so the two always
    // agree.
    const COleDateTime today = COleDateTime::GetToday();
    std::vector<LoanRecord> loans = overdueOnly ? db.GetOverdueLoans(today) : db.GetLoans(history);
    if (history)
        std::printf("title\tdisc\tborrower\tlent on\tdue on\treturned on\tnote\n");
    else
        std::printf("title\tdisc\tborrower\tlent on\tdue on\tdays overdue\n");
    for (const LoanRecord &loan : loans) {
        std::printf("%s\t%ld\t%s\t%s\t%s\t", loan.title.c_str(), loan.dvdid, loan.borrowerName.c_str(),
                    loan.lentOn.ToIsoText().c_str(), loan.dueOn.ToIsoText().c_str());
        if (history)
            std::printf("%s\t%s\n", loan.returnedOn.ToIsoText().c_str(), loan.note.c_str());
        else
            std::printf("%ld\n", quill::DaysOverdue(loan, today));
    }
    return 0;
}

int CmdLend(const Args &given)
{
    Args args = given;
    std::optional<long> person;
    std::optional<std::string> on, due;
    // Both options are removed before the count, leaving FILE DISC BORROWER in that order.
    if (!TakePersonOption(args, person) || !TakeOption(args, "--on", on) || !TakeOption(args, "--due", due) ||
        args.size() != 3)
        return Usage("lend");
    // Dates are checked before the collection is opened, so a bad date never leads to opening or
    // upgrading the file.
    COleDateTime lentOn = COleDateTime::GetToday();
    if (on && !ParseDay(*on, lentOn))
        return Fail("--on takes a date as YYYY-MM-DD: " + *on);
    // The program's loan period unless a due date (or "none") is given.
    COleDateTime dueOn = quill::DueDateFor(lentOn, quill::kDefaultLoanDays);
    if (due && *due == "none")
        dueOn = COleDateTime::Null();
    else if (due && !ParseDay(*due, dueOn))
        return Fail("--due takes a date as YYYY-MM-DD, or none: " + *due);
    // A null due date ("none") is not valid and skips this check. A due date equal to the lending
    // day is allowed.
    if (dueOn.IsValid() && dueOn < lentOn)
        return Fail("the due date " + dueOn.ToIsoText() + " is before the loan starts");
    CConsoleMessages ui;
    CQuillDatabase db;
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    if (!SettlePerson(db, person))
        return 1;
    long dvdid = -1;
    if (const int status = CheckOwnedDisc(db, args[1], dvdid))
        return status;
    const std::string &name = args[2];
    // LookupName returns -1 for an unknown name; the branch below then adds the borrower as a new
    // person.
    long borrower = db.ListSet(kindPerson)->LookupName(name, false);
    if (borrower == db.GetCurrentPersonId())
        return Fail(name + " owns disc " + args[1] + ": lend it to someone else");
    if (borrower == -1) {
        // As "Loan to > New...": a borrower not yet known is added.
        borrower = db.AddListItem(kindPerson, name);
        if (borrower == -1)
            return Fail("the borrower \"" + name + "\" could not be added: " + db.GetErrorText());
        std::printf("added borrower %s (person %ld)\n", name.c_str(), borrower);
    }
    if (!db.LoanDisc(dvdid, borrower, lentOn, dueOn))
        return Fail("disc " + args[1] + " could not be lent: " + db.GetErrorText());
    // The stored loan is read back so the printed borrower name and dates are the ones the
    // collection now holds.
    LoanRecord loan;
    db.GetLoan(dvdid, loan);
    std::printf("disc %ld lent to %s on %s, due %s\n", dvdid, loan.borrowerName.c_str(),
                loan.lentOn.ToIsoText().c_str(), loan.dueOn.IsValid() ? loan.dueOn.ToIsoText().c_str() : "never");
    return 0;
}

int CmdReturn(const Args &given)
{
    Args args = given;
    std::optional<long> person;
    std::optional<std::string> on;
    if (!TakePersonOption(args, person) || !TakeOption(args, "--on", on) || args.size() != 2)
        return Usage("return");
    COleDateTime returnedOn = COleDateTime::GetToday();
    if (on && !ParseDay(*on, returnedOn))
        return Fail("--on takes a date as YYYY-MM-DD: " + *on);
    CConsoleMessages ui;
    CQuillDatabase db;
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    if (!SettlePerson(db, person))
        return 1;
    long dvdid = -1;
    if (const int status = CheckOwnedDisc(db, args[1], dvdid))
        return status;
    LoanRecord loan;
    // GetLoan fails when the disc has no open loan, so a disc cannot be returned twice.
    if (!db.GetLoan(dvdid, loan))
        return Fail("disc " + args[1] + " is not out on loan");
    // A return dated before the lending day is refused; a loan with no valid lending day skips the
    // check.
    if (loan.lentOn.IsValid() && returnedOn < loan.lentOn)
        return Fail("disc " + args[1] + " was lent on " + loan.lentOn.ToIsoText() + ", after " + *on);
    if (!db.ReturnDisc(dvdid, returnedOn))
        return Fail("disc " + args[1] + " could not be returned: " + db.GetErrorText());
    std::printf("disc %ld returned by %s on %s\n", dvdid, loan.borrowerName.c_str(), returnedOn.ToIsoText().c_str());
    return 0;
}

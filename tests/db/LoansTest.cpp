/*
 * Tests the disc-lending part of CQuillDatabase against a fresh collection file: lending,
 * returning, handing a disc on, editing a loan, the history each loan leaves, who may lend, how
 * the loan period sets the due date, and when a loan is overdue. The fixture makes three people,
 * sets Me as the current person and gives Me one owned disc, so every test starts with a disc at
 * home that Me may lend. Tests drive the public calls and read results back through GetLoan,
 * GetDiscLoans, GetBorrowerLoans, GetLoans, GetOverdueLoans, or History, which flattens a disc's
 * loans into strings that compare easily.
 */
#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"

namespace {

class Loans : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test at once if the collection cannot be created, so no test
        // runs against a missing file.
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        // Each name is looked up with the second argument true; the returned ids replace the -1
        // the fields start with.
        me = db.ListSet(kindPerson)->LookupName("Me", true);
        ann = db.ListSet(kindPerson)->LookupName("Ann", true);
        bob = db.ListSet(kindPerson)->LookupName("Bob", true);
        // Me is the current person, so Me is the lender; OnlyTheOwnerLendsAndOnlyToSomeoneElse
        // shows that lending to Me is refused.
        db.SetCurrentPersonId(me);
        disc = db.DVDSet().AddDisc({});
        // Only an owned disc can be lent: the unowned disc in
        // OnlyTheOwnerLendsAndOnlyToSomeoneElse is refused.
        ASSERT_TRUE(db.MarkOwned(disc, std::nullopt, -1, -1, -1, std::nullopt));
    }
    // "borrower lent..due..returned" for each loan of the disc, oldest first.
    std::vector<std::string> History(long dvdid)
    {
        std::vector<std::string> lines;
        // An unset date prints as empty text, so an open loan ends in "..", e.g. "Bob
        // 2025-03-20..2025-04-19..". A note is appended after a space only when it is not empty.
        for (const LoanRecord &loan : db.GetDiscLoans(dvdid))
            lines.push_back(loan.borrowerName + " " + loan.lentOn.ToIsoText() + ".." + loan.dueOn.ToIsoText() + ".." +
                            loan.returnedOn.ToIsoText() + (loan.note.empty() ? "" : " " + loan.note));
        return lines;
    }
    CTempDir dir;
    CQuillDatabase db;
    long me = -1, ann = -1, bob = -1, disc = -1;
};

// One disc goes through a lend, a return, a refused second return, an open-ended loan edited in
// place, a hand-on to Bob and a repeat lend to Bob. The test then checks every view of the three
// loans that result, and that deleting the disc removes them.
TEST_F(Loans, LendReturnAndLendAgainKeepEveryLoan)
{
    ASSERT_TRUE(db.LoanDisc(disc, ann, COleDateTime(2025, 1, 10), COleDateTime(2025, 2, 9)));
    // The return at 18:30 shows in the history as the date 2025-02-01 alone.
    ASSERT_TRUE(db.ReturnDisc(disc, COleDateTime(2025, 2, 1, 18, 30))) << db.GetErrorText();
    EXPECT_FALSE(db.IsLoaned(disc));
    EXPECT_FALSE(db.ReturnDisc(disc, COleDateTime(2025, 2, 2))); // at home already
    ASSERT_TRUE(db.LoanDisc(disc, ann, COleDateTime(2025, 3, 1), COleDateTime::Null()));
    LoanRecord loan;
    ASSERT_TRUE(db.GetLoan(disc, loan));
    loan.dueOn = COleDateTime(2025, 3, 15);
    loan.note = "with the booklet";
    // EditLoan rewrites the loan that is out; Ann's second loan shows the new due date and the
    // note.
    ASSERT_TRUE(db.EditLoan(disc, loan));
    // Handed on to Bob: Ann's loan ends the day Bob's starts.
    ASSERT_TRUE(db.LoanDisc(disc, bob, COleDateTime(2025, 3, 20), COleDateTime(2025, 4, 19)));
    // Lending to the one who has it changes nothing.
    ASSERT_TRUE(db.LoanDisc(disc, bob, COleDateTime(2025, 3, 25), COleDateTime::Null()));
    // Three loans: Ann's second loan closed on 2025-03-20, when Bob's began, and the repeat lend
    // to Bob on 03-25 added no row.
    EXPECT_EQ(History(disc), (std::vector<std::string>{"Ann 2025-01-10..2025-02-09..2025-02-01",
                                                       "Ann 2025-03-01..2025-03-15..2025-03-20 with the booklet",
                                                       "Bob 2025-03-20..2025-04-19.."}));
    EXPECT_EQ(db.GetBorrowerLoans(ann).size(), 2u);
    ASSERT_EQ(db.GetBorrowerLoans(bob).size(), 1u);
    EXPECT_TRUE(db.GetBorrowerLoans(bob)[0].IsOut());
    // false lists only loans still out (Bob's), true lists all three, and the extra argument
    // narrows the list to one borrower.
    EXPECT_EQ(db.GetLoans(false).size(), 1u);
    EXPECT_EQ(db.GetLoans(true).size(), 3u);
    EXPECT_EQ(db.GetLoans(true, ann).size(), 2u);
    // Deleting the disc takes its history along.
    ASSERT_TRUE(db.DeleteDisc(disc));
    EXPECT_TRUE(db.GetBorrowerLoans(ann).empty());
    // The table is counted directly, so a row hidden from the queries but left in the file would
    // still fail the test.
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM loanhistory").AsInt(-1), 0);
}

// A loan still out when the disc stops being owned, whether through MarkWished or RemoveOwnedFor,
// is closed with today's date and stays in the history. After that no loan is out.
TEST_F(Loans, ADiscThatLeavesTheCollectionKeepsItsLoanInTheHistory)
{
    const std::string today = COleDateTime::GetToday().ToIsoText();
    ASSERT_TRUE(db.LoanDisc(disc, ann, COleDateTime(2025, 1, 10), COleDateTime::Null()));
    ASSERT_TRUE(db.MarkWished(disc, 0));
    // With no due date the middle field is empty, giving "Ann 2025-01-10...." followed by today.
    EXPECT_EQ(History(disc), (std::vector<std::string>{"Ann 2025-01-10...." + today}));
    ASSERT_TRUE(db.MarkOwned(disc, std::nullopt, -1, -1, -1, std::nullopt));
    ASSERT_TRUE(db.LoanDisc(disc, bob, COleDateTime(2025, 2, 1), COleDateTime::Null()));
    ASSERT_TRUE(db.RemoveOwnedFor(disc));
    EXPECT_EQ(History(disc), (std::vector<std::string>{"Ann 2025-01-10...." + today, "Bob 2025-02-01...." + today}));
    EXPECT_TRUE(db.GetLoans(false).empty());
}

TEST_F(Loans, OnlyTheOwnerLendsAndOnlyToSomeoneElse)
{
    const long notMine = db.DVDSet().AddDisc({});
    const COleDateTime day(2025, 1, 1);
    // notMine was never marked owned, so it cannot be lent.
    EXPECT_FALSE(db.LoanDisc(notMine, ann, day, day));
    EXPECT_FALSE(db.LoanDisc(disc, me, day, day));
    EXPECT_FALSE(db.LoanDisc(disc, 999, day, day));     // no such person
    // The fifth argument passes Ann as the lender; Ann owns nothing, so even a loan to Me fails.
    EXPECT_FALSE(db.LoanDisc(disc, me, day, day, ann)); // Ann owns nothing
    LoanRecord loan;
    loan.borrowerId = ann;
    EXPECT_FALSE(db.EditLoan(disc, loan)); // nothing out to edit
    // None of the refused calls left a loan behind.
    EXPECT_TRUE(db.GetLoans(true).empty());
}

// SetLoan lends from today with a due date of today plus the SetLoanDays value, and 0 days means
// no due date. SetLoan with -1 returns the disc today, so each round leaves one closed loan, three
// in all.
TEST_F(Loans, LoanToTakesItsDueDateFromTheLoanPeriod)
{
    const COleDateTime today = COleDateTime::GetToday();
    struct Case {
        int days;
        COleDateTime due;
    } cases[] = {{30, today + 30}, {7, today + 7}, {0, COleDateTime::Null()}};
    for (const Case &c : cases) {
        db.SetLoanDays(c.days);
        ASSERT_TRUE(db.SetLoan(disc, ann)) << c.days;
        LoanRecord loan;
        ASSERT_TRUE(db.GetLoan(disc, loan)) << c.days;
        EXPECT_EQ(loan.lentOn, today) << c.days;
        // Compared as ISO text so a null due date and a null expectation match, e.g. 7 days from
        // the today used above.
        EXPECT_EQ(loan.dueOn.ToIsoText(), c.due.ToIsoText()) << c.days;
        ASSERT_TRUE(db.SetLoan(disc, -1)) << c.days; // returned today
    }
    EXPECT_EQ(db.GetDiscLoans(disc).size(), 3u);
    // The last loan was closed by the -1 call, so it carries today's date.
    EXPECT_EQ(db.GetDiscLoans(disc).back().returnedOn, today);
}

// A loan becomes overdue only after its due day. 23:59 on 2025-06-10 still gives 0, 06-11 gives 1,
// and a year later gives 365. A returned loan and a loan with no due date give 0.
TEST_F(Loans, OverdueOnlyOnceTheDueDayHasPassed)
{
    const COleDateTime due(2025, 6, 10);
    LoanRecord loan;
    loan.dueOn = due;
    struct Case {
        COleDateTime today;
        long days;
    } cases[] = {{COleDateTime(2025, 6, 9), 0},
                 {COleDateTime(2025, 6, 10, 23, 59), 0},
                 {COleDateTime(2025, 6, 11), 1},
                 {COleDateTime(2026, 6, 10), 365}};
    for (const Case &c : cases)
        EXPECT_EQ(quill::DaysOverdue(loan, c.today), c.days) << c.today.ToIsoText();
    loan.returnedOn = COleDateTime(2025, 7, 1);
    EXPECT_EQ(quill::DaysOverdue(loan, COleDateTime(2026, 1, 1)), 0); // back home
    loan = LoanRecord();
    EXPECT_EQ(quill::DaysOverdue(loan, COleDateTime(2099, 1, 1)), 0); // no due date

    // The collection's list agrees with the rule, most overdue first.
    const long second = db.DVDSet().AddDisc({});
    ASSERT_TRUE(db.MarkOwned(second, std::nullopt, -1, -1, -1, std::nullopt));
    ASSERT_TRUE(db.LoanDisc(disc, ann, COleDateTime(2025, 5, 1), due));
    ASSERT_TRUE(db.LoanDisc(second, bob, COleDateTime(2025, 5, 1), COleDateTime(2025, 6, 1)));
    // On 06-01 nothing is past due. On 06-10 only Bob's loan is, while Ann's falls due that day.
    // On 06-11 both are, and Bob's comes first at 10 days.
    EXPECT_EQ(db.GetOverdueLoans(COleDateTime(2025, 6, 1)).size(), 0u);
    EXPECT_EQ(db.GetOverdueLoans(COleDateTime(2025, 6, 10)).size(), 1u);
    const std::vector<LoanRecord> overdue = db.GetOverdueLoans(COleDateTime(2025, 6, 11));
    ASSERT_EQ(overdue.size(), 2u);
    EXPECT_EQ(overdue[0].borrowerName, "Bob");
    EXPECT_EQ(quill::DaysOverdue(overdue[0], COleDateTime(2025, 6, 11)), 10);
}

} // namespace

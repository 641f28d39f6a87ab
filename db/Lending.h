// Loans: lending a person's discs to other persons, with due dates, and the
// history of the loans that ended. The loan out now lives in the owner's
// owned row; a loan that ends moves to the history. A person id of -1 is the
// current person.
//
// Errors: every operation answers bool (or an empty list for a listing) and
// never throws. Every change is one transaction: a failure leaves the loans
// as they were, and GetErrorText() says why.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/CollectionContext.h"
#include "db/Loans.h"

class ILending : public virtual ICollectionContext {
public:
    // "Loan to": the owner is the current person for -1; a borrower of -1 (or
    // the owner) ends the loan today (LoanDisc, ReturnDisc). A new loan
    // starts today and is due after the loan period. False when the owner
    // does not own the disc.
    virtual bool SetLoan(long dvdid, long borrowerId, long ownerId = -1) = 0;
    // Names are looked up without creating a row: an unknown borrower ends
    // the loan, an unknown owner changes nothing (false).
    virtual bool SetLoanByNames(long dvdid, const std::string &borrowerName,
                                const std::optional<std::string> &ownerName = std::nullopt) = 0;
    virtual bool IsLoaned(long dvdid, long personid = -1) = 0;
    virtual bool GetBorrowerName(long dvdid, std::string &name, long personid = -1) = 0;

    // "Loans are due after N days" (quill::kDefaultLoanDays unless set; 0:
    // no due date), used by SetLoan.
    virtual void SetLoanDays(int days) = 0;
    virtual int GetLoanDays() const = 0;
    // Lends the disc: starts a loan to the borrower on `lentOn` with the due
    // date (null: none). A loan out to someone else ends on `lentOn` first; a
    // loan out to the same borrower stays as it is. False when the owner does
    // not own the disc, the borrower is not another person, or on an error.
    virtual bool LoanDisc(long dvdid, long borrowerId, const COleDateTime &lentOn, const COleDateTime &dueOn,
                          long ownerId = -1) = 0;
    // Ends the loan out now on `returnedOn`, keeping it in the history. False
    // when the disc is not out (or not owned).
    virtual bool ReturnDisc(long dvdid, const COleDateTime &returnedOn, long ownerId = -1) = 0;
    // Ends the loan out now, if any, today: for a disc that leaves the
    // owner's collection (marked wished or ordered, or no longer owned), so
    // its loan stays in the history. True when nothing was out.
    virtual bool EndLoanOnLeaving(long dvdid, long ownerId) = 0;
    // The loan out now of the owner's disc; false when it is at home.
    virtual bool GetLoan(long dvdid, LoanRecord &loan, long ownerId = -1) = 0;
    // Changes the loan out now: its borrower (another person), lent-on and
    // due dates and note. False when the disc is not out.
    virtual bool EditLoan(long dvdid, const LoanRecord &loan, long ownerId = -1) = 0;
    // Every loan of the owner's disc, the one out now included, oldest first.
    virtual std::vector<LoanRecord> GetDiscLoans(long dvdid, long ownerId = -1) = 0;
    // Every loan to the borrower, of any owner's discs, oldest first.
    virtual std::vector<LoanRecord> GetBorrowerLoans(long borrowerId) = 0;
    // The owner's loans out now, due first (loans without a due date last),
    // or with `history` every loan ever, oldest first. A borrower id other
    // than -1 keeps only that borrower's loans. Titles and names filled.
    virtual std::vector<LoanRecord> GetLoans(bool history, long borrowerId = -1, long ownerId = -1) = 0;
    // The owner's loans out now that are overdue on `today`, most overdue
    // first.
    virtual std::vector<LoanRecord> GetOverdueLoans(const COleDateTime &today, long ownerId = -1) = 0;

protected:
    ~ILending() = default;
};

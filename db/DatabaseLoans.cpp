// Loans with due dates, and the history of every loan that ended. The loan
// out now is the owner's owneddvd row (borrower, lent on, due on, note); when
// the disc comes back the loan moves to loanhistory in the same transaction.
#include "db/QuillDatabase.h"
#include "db/TextFormat.h"

namespace {

// The columns every listing reads, in LoanRecord order; `source` is an
// owneddvd row (loans out now) or a loanhistory row (loans that ended).
const char kOutColumns[] =
    "o.dvdid, o.personid AS ownerid, o.loanedtopersonid AS borrowerid, o.loaneddate AS lenton, o.loandue AS dueon, "
    "NULL AS returnedon, o.loannote AS note, "
    "(SELECT m.title FROM dvdmovie dm JOIN movie m ON m.movieid = dm.movieid WHERE dm.dvdid = o.dvdid LIMIT 1) "
    "AS title, (SELECT personname FROM person WHERE personid = o.loanedtopersonid) AS borrowername";
const char kEndedColumns[] =
    "h.dvdid, h.personid AS ownerid, h.borrowerid, h.loaneddate AS lenton, h.duedate AS dueon, "
    "h.returneddate AS returnedon, h.loannote AS note, "
    "(SELECT m.title FROM dvdmovie dm JOIN movie m ON m.movieid = dm.movieid WHERE dm.dvdid = h.dvdid LIMIT 1) "
    "AS title, (SELECT personname FROM person WHERE personid = h.borrowerid) AS borrowername";
// A row of owneddvd that is a loan: lent to a person other than its owner.
const char kIsOut[] = "o.loanedtopersonid IS NOT NULL AND o.loanedtopersonid != o.personid "
                      "AND o.loanedtopersonid != -1";

LoanRecord ReadLoan(const CDbStatement &row)
{
    LoanRecord loan;
    loan.dvdid = static_cast<long>(row.GetInt(0));
    loan.ownerId = static_cast<long>(row.GetInt(1));
    loan.borrowerId = row.IsNull(2) ? -1 : static_cast<long>(row.GetInt(2));
    loan.lentOn = row.GetValue(3).AsDate();
    loan.dueOn = row.GetValue(4).AsDate();
    loan.returnedOn = row.GetValue(5).AsDate();
    loan.note = row.GetText(6);
    loan.title = row.GetText(7);
    loan.borrowerName = row.GetText(8);
    return loan;
}

// The loans a statement selects; an engine error ends the list early.
std::vector<LoanRecord> ReadLoans(CQuillDatabase &db, const std::string &sql, std::initializer_list<CDbValue> params)
{
    std::vector<LoanRecord> loans;
    std::unique_ptr<CDbStatement> stmt = db.Connection().Prepare(sql);
    if (!stmt)
        return loans;
    stmt->BindAll(params);
    while (stmt->Step())
        loans.push_back(ReadLoan(*stmt));
    return loans;
}

// Ended loans and the one out now, in the order of their lent-on dates
// (unknown ones first: they are the oldest), the one out now last among
// equal dates.
std::string History(const std::string &ended, const std::string &out)
{
    return "SELECT * FROM (" + ended + " UNION ALL " + out +
           ") ORDER BY lenton IS NOT NULL, lenton, returnedon IS NULL, returnedon, title";
}

} // namespace

namespace quill {

COleDateTime DueDateFor(const COleDateTime &lentOn, int days)
{
    if (days <= 0 || !lentOn.IsValid())
        return COleDateTime::Null();
    return lentOn.DateOnly() + days;
}

long DaysOverdue(const LoanRecord &loan, const COleDateTime &today)
{
    if (!loan.IsOut() || !loan.dueOn.IsValid() || !today.IsValid())
        return 0;
    const double days = today.DateOnly().GetValue() - loan.dueOn.DateOnly().GetValue();
    return days > 0 ? static_cast<long>(days) : 0;
}

} // namespace quill

bool CQuillDatabase::GetLoan(long dvdid, LoanRecord &loan, long ownerId)
{
    loan = LoanRecord();
    const long owner = ResolvePerson(ownerId);
    std::vector<LoanRecord> out = ReadLoans(*this,
                                            std::string("SELECT ") + kOutColumns +
                                                " FROM owneddvd o WHERE o.dvdid = ? AND o.personid = ? AND " + kIsOut,
                                            {dvdid, owner});
    if (out.empty())
        return false;
    loan = out.front();
    return true;
}

namespace {

// Moves the owner's loan out now of the disc to the history, ended on
// `returnedOn`; the owneddvd row is at home afterwards. Inside a transaction.
bool EndLoan(CQuillDatabase &db, const LoanRecord &loan, const COleDateTime &returnedOn)
{
    {
        CDbStatementScope insert(
            db.Connection().Cached("INSERT INTO loanhistory (dvdid, personid, borrowerid, loaneddate, duedate, "
                                   "returneddate, loannote) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        if (!insert)
            return false;
        insert->BindAll({loan.dvdid, loan.ownerId, loan.borrowerId, loan.lentOn, loan.dueOn, returnedOn.DateOnly(),
                         loan.note.empty() ? CDbValue() : CDbValue(loan.note)});
        insert->Step();
        if (insert->Failed())
            return false;
    }
    CDbStatementScope clear(db.Connection().Cached("UPDATE owneddvd SET loanedtopersonid = NULL, loaneddate = NULL, "
                                                   "loandue = NULL, loannote = NULL WHERE dvdid = ? AND personid = ?"));
    if (!clear)
        return false;
    clear->BindAll({loan.dvdid, loan.ownerId});
    clear->Step();
    return !clear->Failed();
}

// Writes the loan out now into the owner's owneddvd row. Inside a transaction.
bool WriteLoan(CQuillDatabase &db, const LoanRecord &loan)
{
    CDbStatementScope write(
        db.Connection().Cached("UPDATE owneddvd SET loanedtopersonid = ?, loaneddate = ?, loandue = ?, "
                               "loannote = ? WHERE dvdid = ? AND personid = ?"));
    if (!write)
        return false;
    write->BindAll({loan.borrowerId, loan.lentOn, loan.dueOn, loan.note.empty() ? CDbValue() : CDbValue(loan.note),
                    loan.dvdid, loan.ownerId});
    write->Step();
    return !write->Failed() && db.Connection().Changes() == 1;
}

} // namespace

bool CQuillDatabase::LoanDisc(long dvdid, long borrowerId, const COleDateTime &lentOn, const COleDateTime &dueOn,
                              long ownerId)
{
    const long owner = ResolvePerson(ownerId);
    if (owner == -1 || borrowerId == -1 || borrowerId == owner || GetPersonName(borrowerId).empty())
        return false;
    CDbTransaction transaction(Connection());
    if (!transaction.IsActive() || !IsOwned(dvdid, owner))
        return false;
    LoanRecord current;
    if (GetLoan(dvdid, current, owner)) {
        if (current.borrowerId == borrowerId)
            return true;
        // Handed on from one borrower to the next: the first loan ends the
        // day the second starts.
        if (!EndLoan(*this, current, lentOn))
            return false;
    }
    LoanRecord loan;
    loan.dvdid = dvdid;
    loan.ownerId = owner;
    loan.borrowerId = borrowerId;
    loan.lentOn = lentOn.IsValid() ? lentOn.DateOnly() : COleDateTime::Null();
    loan.dueOn = dueOn.IsValid() ? dueOn.DateOnly() : COleDateTime::Null();
    return WriteLoan(*this, loan) && transaction.Commit();
}

bool CQuillDatabase::ReturnDisc(long dvdid, const COleDateTime &returnedOn, long ownerId)
{
    const long owner = ResolvePerson(ownerId);
    if (owner == -1 || !returnedOn.IsValid())
        return false;
    CDbTransaction transaction(Connection());
    LoanRecord current;
    if (!transaction.IsActive() || !GetLoan(dvdid, current, owner))
        return false;
    return EndLoan(*this, current, returnedOn) && transaction.Commit();
}

bool CQuillDatabase::EndLoanOnLeaving(long dvdid, long ownerId)
{
    LoanRecord current;
    return !GetLoan(dvdid, current, ownerId) || EndLoan(*this, current, COleDateTime::GetToday());
}

bool CQuillDatabase::EditLoan(long dvdid, const LoanRecord &loan, long ownerId)
{
    const long owner = ResolvePerson(ownerId);
    if (owner == -1 || loan.borrowerId == -1 || loan.borrowerId == owner || GetPersonName(loan.borrowerId).empty())
        return false;
    CDbTransaction transaction(Connection());
    LoanRecord current;
    if (!transaction.IsActive() || !GetLoan(dvdid, current, owner))
        return false;
    current.borrowerId = loan.borrowerId;
    current.lentOn = loan.lentOn.IsValid() ? loan.lentOn.DateOnly() : COleDateTime::Null();
    current.dueOn = loan.dueOn.IsValid() ? loan.dueOn.DateOnly() : COleDateTime::Null();
    current.note = loan.note;
    return WriteLoan(*this, current) && transaction.Commit();
}

bool CQuillDatabase::SetLoan(long dvdid, long borrowerId, long ownerId)
{
    const long owner = ResolvePerson(ownerId);
    if (owner == -1 || !IsOwned(dvdid, owner))
        return false;
    const COleDateTime today = COleDateTime::GetToday();
    if (borrowerId == -1 || borrowerId == owner)
        return !IsLoaned(dvdid, owner) || ReturnDisc(dvdid, today, owner);
    return LoanDisc(dvdid, borrowerId, today, quill::DueDateFor(today, m_loanDays), owner);
}

std::vector<LoanRecord> CQuillDatabase::GetDiscLoans(long dvdid, long ownerId)
{
    const long owner = ResolvePerson(ownerId);
    return ReadLoans(
        *this,
        History(std::string("SELECT ") + kEndedColumns + " FROM loanhistory h WHERE h.dvdid = ?1 AND h.personid = ?2",
                std::string("SELECT ") + kOutColumns + " FROM owneddvd o WHERE o.dvdid = ?1 AND o.personid = ?2 AND " +
                    kIsOut),
        {dvdid, owner});
}

std::vector<LoanRecord> CQuillDatabase::GetBorrowerLoans(long borrowerId)
{
    return ReadLoans(
        *this,
        History(std::string("SELECT ") + kEndedColumns + " FROM loanhistory h WHERE h.borrowerid = ?1",
                std::string("SELECT ") + kOutColumns + " FROM owneddvd o WHERE o.loanedtopersonid = ?1 AND " + kIsOut),
        {borrowerId});
}

std::vector<LoanRecord> CQuillDatabase::GetLoans(bool history, long borrowerId, long ownerId)
{
    const long owner = ResolvePerson(ownerId);
    const std::string out = std::string("SELECT ") + kOutColumns + " FROM owneddvd o WHERE o.personid = ?1 AND " +
                            kIsOut + " AND (?2 = -1 OR o.loanedtopersonid = ?2)";
    if (!history)
        return ReadLoans(*this, out + " ORDER BY dueon IS NULL, dueon, lenton, title", {owner, borrowerId});
    return ReadLoans(*this,
                     History(std::string("SELECT ") + kEndedColumns +
                                 " FROM loanhistory h WHERE h.personid = ?1 AND (?2 = -1 OR h.borrowerid = ?2)",
                             out),
                     {owner, borrowerId});
}

std::vector<LoanRecord> CQuillDatabase::GetOverdueLoans(const COleDateTime &today, long ownerId)
{
    // The dates are ISO text, so "due before today" compares as text.
    const long owner = ResolvePerson(ownerId);
    return ReadLoans(*this,
                     std::string("SELECT ") + kOutColumns + " FROM owneddvd o WHERE o.personid = ? AND " + kIsOut +
                         " AND o.loandue IS NOT NULL AND o.loandue < ? ORDER BY dueon, title",
                     {owner, today.DateOnly()});
}

/*
 * Carries out the disc list's commands on a selection of disc ids: deleting, changing owned,
 * ordered and wishlist states, loaning and returning, picking a context menu, quick-adding a movie
 * with one disc, type-ahead search and the status bar text. Each batch command handles the ids one
 * at a time and counts only the successes, so one failing disc does not stop the rest. Questions
 * and errors go through IUserMessages, and a No answer returns before anything changes.
 * MarkOwnedPlain and MarkOrderedToday are shared by the batch marks and QuickAddDisc, so a status
 * is always set with the same defaults.
 */
#include "query/DiscCommands.h"

#include <cctype>

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "db/TitleOrder.h"
#include "filter/TextUtil.h"
#include "pages/PageTemplate.h"
#include "query/ExplorerNodes.h"

namespace quill {

namespace {

std::string MovieTitle(CQuillDatabase &db, long movieid) { return db.MovieSet().GetMovieTitle(movieid); }

} // namespace

int DeleteDiscs(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids)
{
    // An empty selection returns 0 without asking anything.
    if (dvdids.empty())
        return 0;
    const int count = static_cast<int>(dvdids.size());
    if (!ui.AskYesNo(StrFormat("Are you sure you want to permanently delete the %d selected DVD%s?", count,
                               count == 1 ? "" : "s"),
                     false, "Confirm Delete"))
        return 0;
    int deleted = 0;
    for (long dvdid : dvdids) {
        // The disc's movies are read before the disc is deleted, because the check below looks for
        // movies left with no disc after it.
        const std::vector<long> movies = db.MoviesOfDisc(dvdid);
        // A disc that fails to delete is not counted, and its movies are not offered for deletion.
        if (!db.DeleteDisc(dvdid))
            continue;
        ++deleted;
        for (long movieid : movies) {
            // A movie still on another disc, or whose discs cannot be counted, stays.
            if (db.CountDiscsOfMovie(movieid) != 0)
                continue;
            // Each movie left with no disc gets its own question, and a No keeps that movie.
            if (ui.AskYesNo(StrFormat("Delete associated movie \"%s\"?", MovieTitle(db, movieid).c_str()), false,
                            "Confirm Delete"))
                db.DeleteMovie(movieid);
        }
    }
    return deleted;
}

bool MarkDiscsUnclassified(IDiscStates &db, IUserMessages &ui, const std::vector<long> &dvdids)
{
    // The question is asked even for an empty list. The removal results are not checked, so true
    // means the user said Yes, not that every state was removed.
    if (!ui.AskYesNo("Are you sure you want to mark the selected disc(s) unclassified?"))
        return false;
    for (long dvdid : dvdids) {
        db.RemoveOwnedFor(dvdid);
        db.RemoveOrderedFor(dvdid);
        db.RemoveWishFor(dvdid);
    }
    return true;
}

int LoanDiscsTo(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids, long borrowerId)
{
    int loaned = 0;
    for (long dvdid : dvdids) {
        // A disc that is not owned gets a warning naming its movie and is skipped. The loop goes
        // on with the rest.
        if (!db.IsOwned(dvdid)) {
            const long movieid = db.MovieOfDisc(dvdid);
            ui.ShowMessage(StrFormat("You can't loan a DVD (%s) you don't own!", MovieTitle(db, movieid).c_str()),
                           "Loan Error", IUserMessages::iconWarning);
            continue;
        }
        // A failed loan shows the engine's error text and is not counted.
        if (db.SetLoan(dvdid, borrowerId))
            ++loaned;
        else
            ui.ShowMessage(StrFormat("The DVD (%s) could not be loaned.\n%s",
                                     MovieTitle(db, db.MovieOfDisc(dvdid)).c_str(), db.GetErrorText().c_str()),
                           "Loan Error", IUserMessages::iconError);
    }
    return loaned;
}

int LoanDiscsToNewPerson(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids,
                         const std::string &name)
{
    // An empty or all-blank name, or an empty selection, returns 0 without any message.
    const std::string borrower = quilltext::Trim(name);
    if (borrower.empty() || dvdids.empty())
        return 0;
    // The final true lets the lookup add the borrower when the name is not yet a person. A -1
    // stops the whole loan, so no disc is loaned.
    const long personid = db.LookupListItem(kindPerson, borrower, true);
    if (personid == -1) {
        ui.ShowMessage(StrFormat("The borrower \"%s\" could not be added; nothing was loaned.\n%s", borrower.c_str(),
                                 db.GetErrorText().c_str()),
                       "Loan Error", IUserMessages::iconError);
        return 0;
    }
    return LoanDiscsTo(db, ui, dvdids, personid);
}

bool MarkOwnedPlain(IDiscStates &db, long dvdid, long personid)
{
    // Every purchase field is left empty or -1. personid stays -1 unless a caller, such as a
    // person collection drop, passes an owner.
    return db.MarkOwned(dvdid, std::nullopt, -1, -1, -1, std::nullopt, personid);
}

bool MarkOrderedToday(IDiscStates &db, long dvdid, const COleDateTime &today)
{
    // Ordered on `today`, with the remaining fields left at these defaults, as the header
    // describes.
    return db.MarkOrdered(dvdid, 255, today, -1, 0, std::nullopt);
}

int MarkDiscsOwned(IDiscStates &db, const std::vector<long> &dvdids)
{
    int changed = 0;
    // A disc whose mark fails adds 0, so the count can be lower than dvdids.size().
    for (long dvdid : dvdids)
        changed += MarkOwnedPlain(db, dvdid) ? 1 : 0;
    return changed;
}

int MarkDiscsOrdered(IDiscStates &db, const std::vector<long> &dvdids, const COleDateTime &today)
{
    int changed = 0;
    for (long dvdid : dvdids)
        changed += MarkOrderedToday(db, dvdid, today) ? 1 : 0;
    return changed;
}

int MarkDiscsWished(IDiscStates &db, const std::vector<long> &dvdids)
{
    int changed = 0;
    for (long dvdid : dvdids)
        changed += db.MarkWished(dvdid, 255) ? 1 : 0;
    return changed;
}

int ReturnDiscs(ILending &db, const std::vector<long> &dvdids)
{
    int changed = 0;
    for (long dvdid : dvdids)
        if (db.IsLoaned(dvdid))
            changed += db.SetLoan(dvdid, -1) ? 1 : 0;
    return changed;
}

DiscMenu DiscMenuFor(uint32_t nodeFlags, const std::vector<DiscStatus> &selected)
{
    // Under a root node its own menu wins whatever is selected. Otherwise the choice comes from
    // the selected discs' states.
    switch (nodeFlags & kRootFlagsMask) {
    case nodeMyCollection: return DiscMenu::owned;
    case nodeOrdered: return DiscMenu::ordered;
    case nodeWishlist: return DiscMenu::wishlist;
    default: break;
    }
    bool anyOrdered = false;
    // Example: {owned, ordered} gives ordered. {owned, neither} returns wishlist at once. An empty
    // selection gives owned.
    for (const DiscStatus &status : selected) {
        if (!status.owned && !status.ordered)
            return DiscMenu::wishlist;
        anyOrdered = anyOrdered || status.ordered;
    }
    return anyOrdered ? DiscMenu::ordered : DiscMenu::owned;
}

// The names are in the order of QuickAddStatus, so they can be indexed by its value.
const char *const kQuickAddStatusNames[4] = {"Owned", "Ordered", "Wishlist", "Unclassified"};

long QuickAddDisc(CQuillDatabase &db, std::string &title, const std::string &format, QuickAddStatus status,
                  const COleDateTime &today)
{
    // `title` is passed by reference so the caller sees the title as AddMovie leaves it.
    const long movieid = db.AddMovie(title, std::nullopt, -1, -1, -1, -1, -1, -1);
    if (movieid == -1)
        return -1;
    CQuillDatabase::DiscTexts texts;
    texts.format = format;
    const long dvdid = db.AddDiscFromTexts(texts);
    // If the disc cannot be added or linked, whatever was created is deleted again. This way a
    // failed quick add leaves no movie without a disc.
    if (dvdid == -1 || !db.LinkMovieDisc(movieid, dvdid)) {
        if (dvdid != -1)
            db.DeleteDisc(dvdid);
        db.DeleteMovie(movieid);
        return -1;
    }
    // The status mark's result is not checked, so the disc id is returned even if marking failed.
    switch (status) {
    case QuickAddStatus::owned: MarkOwnedPlain(db, dvdid); break;
    case QuickAddStatus::ordered: MarkOrderedToday(db, dvdid, today); break;
    case QuickAddStatus::wishlist: db.MarkWished(dvdid, 255); break;
    case QuickAddStatus::unclassified: break;
    }
    return dvdid;
}

namespace {

bool StartsWithNoCase(const std::string &text, const std::string &prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

long FindTitleFrom(long rowCount, long focused, const std::string &typed,
                   const std::function<std::string(long)> &titleAt)
{
    // No rows or nothing typed means no match.
    if (rowCount <= 0 || typed.empty())
        return -1;
    // The search starts after the focused row and wraps, so the focused row is checked last.
    // Example: rowCount 5, focused 3 checks rows 4, 0, 1, 2, 3. An out-of-range focus starts at
    // row 0.
    const long start = focused < 0 || focused >= rowCount ? 0 : focused + 1;
    for (long n = 0; n < rowCount; ++n) {
        const long row = (start + n) % rowCount;
        // "thi" finds "The Thing" where the list sorted it, under T.
        const std::string title = titleAt(row);
        if (StartsWithNoCase(title, typed) || StartsWithNoCase(TitleSortKey(title), typed))
            return row;
    }
    return -1;
}

std::string DiscCountText(long count)
{
    // 0 gives "", 1 gives "1 disc", 12 gives "12 discs".
    return count == 0 ? std::string() : StrFormat("%ld disc%s", count, count == 1 ? "" : "s");
}

std::string DiscCountWithOverdueText(ILending &db, long count, const COleDateTime &today)
{
    std::string text = DiscCountText(count);
    const std::vector<LoanRecord> overdue = db.GetOverdueLoans(today);
    if (overdue.empty())
        return text;
    // At most this many overdue titles are named.
    constexpr size_t kNamed = 3;
    std::string titles;
    for (size_t i = 0; i < overdue.size() && i < kNamed; ++i) {
        std::string title = StripNumberSuffix(overdue[i].title);
        while (!title.empty() && title.back() == ' ') // "Alien (2)" shows as "Alien"
            title.pop_back();
        titles += (i ? ", " : "") + title;
    }
    // Example: 5 overdue loans give "A, B, C and 2 more".
    if (overdue.size() > kNamed)
        titles += StrFormat(" and %zu more", overdue.size() - kNamed);
    // With a count of 0 the text starts straight at "overdue:", with no "; " before it.
    return (text.empty() ? std::string() : text + "; ") + "overdue: " + titles;
}

} // namespace quill

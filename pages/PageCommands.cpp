/*
 * Builds the run-time menu entries of a page window and the search bar, and carries out the
 * commands a shown page offers. Every disc command first turns the shown PageTarget into a disc id
 * through ShownDisc, which reads the database when the page was reached by movie only. A result of
 * -1 stops the command before any change. Vendor and person entries take consecutive command ids
 * from a menu's first id.
 */
#include "pages/PageCommands.h"

#include <algorithm>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "pages/BrowserVisits.h"
#include "query/DVDMovieSet.h"
#include "query/DiscCommands.h"

namespace quill {

const char kLoanErrorTitle[] = "Loan Error";
const char kLoanErrorText[] = "You can't loan a DVD you don't own!";
const char kEmptySearchText[] = "Please enter a movie or substring to search for.";

namespace {

bool IsIgnored(const std::vector<std::string> &ignored, const std::string &displayName)
{
    return std::find(ignored.begin(), ignored.end(), displayName) != ignored.end();
}

// Vendors are skipped by m_strDisplayName, but entries carry m_strName. An id is firstId plus the
// count already kept, so skipped vendors leave no gap: with firstId 36000 and vendors A (ignored),
// B and C, B gets 36000 and C gets 36001.
std::vector<CommandEntry> VendorEntries(const CVendorList &vendors, const std::vector<std::string> &ignored,
                                        int firstId, const std::string &labelPrefix)
{
    std::vector<CommandEntry> entries;
    for (const CVendor *vendor : vendors) {
        if (IsIgnored(ignored, vendor->m_strDisplayName))
            continue;
        CommandEntry entry;
        entry.id = firstId + static_cast<int>(entries.size());
        entry.label = labelPrefix + vendor->m_strName;
        entry.name = vendor->m_strName;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The disc a disc page shows: the one it was asked for, or the first disc of
// its movie (a page reached by title), as the page itself reads it.
long ShownDisc(IStatements &db, const PageTarget &shown)
{
    // Only disc pages have a disc. An explicit dvdid wins over the movie, and a disc page with
    // neither id yields -1.
    if (shown.kind != PageKind::disc)
        return -1;
    if (shown.dvdid != -1)
        return shown.dvdid;
    if (shown.movieid == -1)
        return -1;
    CDVDMovieSet rows(&db);
    // When OpenByMovieId finds no row, the movie has no disc and -1 is returned.
    return rows.OpenByMovieId(shown.movieid) ? rows.m_nDVDId : -1;
}

} // namespace

std::vector<CommandEntry> FindAtEntries(const CVendorList &vendors, const std::vector<std::string> &ignoredVendors)
{
    return VendorEntries(vendors, ignoredVendors, kFindAtFirstId, "Find at ");
}

std::vector<CommandEntry> SearchSiteEntries(const CVendorList &vendors, const std::vector<std::string> &ignoredVendors)
{
    // Ids start at 0, so an entry's id equals its position in the list.
    return VendorEntries(vendors, ignoredVendors, 0, "");
}

std::vector<CommandEntry> LoanToEntries(INamedLists &db)
{
    const std::vector<std::string> names = quill::ReadListNames(db, kindPerson);
    std::vector<CommandEntry> entries;
    for (const std::string &name : names) {
        // Each name's id is looked up again. A name with no id (-1) and the current person are
        // skipped, and ids stay consecutive over the entries kept.
        const long id = db.LookupListItem(kindPerson, name, false);
        if (id == -1 || id == db.GetCurrentPersonId())
            continue;
        CommandEntry entry;
        entry.id = kLoanToFirstId + static_cast<int>(entries.size());
        entry.label = name;
        entry.name = name;
        entry.itemid = id;
        entries.push_back(std::move(entry));
    }
    return entries;
}

PageCommandState GetPageCommandState(CQuillDatabase &db, const PageTarget &shown)
{
    PageCommandState state;
    // Properties is decided before the disc check, so a list-item page enables it while every disc
    // command stays off.
    state.properties = GetPropertiesTarget(shown) != PropertiesTarget::none;
    const long dvdid = ShownDisc(db, shown);
    if (dvdid == -1)
        return state;
    state.findAt = state.loanTo = true;
    state.returned = db.IsLoaned(dvdid);
    const bool wished = db.IsWished(dvdid);
    state.ordered = wished;
    state.owned = wished || db.IsOrdered(dvdid);
    return state;
}

PropertiesTarget GetPropertiesTarget(const PageTarget &shown)
{
    if (!shown.shown)
        return PropertiesTarget::none;
    if (shown.kind == PageKind::disc)
        return PropertiesTarget::discWizard;
    if (shown.kind == PageKind::listItem && shown.itemid != -1)
        return PropertiesTarget::listItem;
    return PropertiesTarget::none;
}

std::string ShownMovieTitle(IRecordSets &db, const PageTarget &shown)
{
    if (shown.kind != PageKind::disc || shown.movieid == -1)
        return {};
    return db.MovieSet().GetMovieTitle(shown.movieid);
}

LoanResult LoanShownDisc(CQuillDatabase &db, const PageTarget &shown, long borrowerId)
{
    const long dvdid = ShownDisc(db, shown);
    if (dvdid == -1)
        return LoanResult::failed;
    // Ownership is checked before SetLoan, so a disc the person does not own is never written and
    // the caller can show the loan error.
    if (!db.IsOwned(dvdid))
        return LoanResult::notOwned;
    return db.SetLoan(dvdid, borrowerId) ? LoanResult::loaned : LoanResult::failed;
}

bool ReturnShownDisc(CQuillDatabase &db, const PageTarget &shown)
{
    const long dvdid = ShownDisc(db, shown);
    // Short-circuit order: SetLoan runs only for a disc that is out on loan, so returning a disc
    // that is not lent answers false without a write.
    return dvdid != -1 && db.IsLoaned(dvdid) && db.SetLoan(dvdid, -1, -1);
}

bool MarkShownDiscOrdered(CQuillDatabase &db, const PageTarget &shown, const COleDateTime &today)
{
    const long dvdid = ShownDisc(db, shown);
    // Both mark commands answer false when no disc is shown, without touching the collection.
    return dvdid != -1 && MarkOrderedToday(db, dvdid, today);
}

bool MarkShownDiscOwned(CQuillDatabase &db, const PageTarget &shown)
{
    const long dvdid = ShownDisc(db, shown);
    return dvdid != -1 && MarkOwnedPlain(db, dvdid);
}

bool IsSearchGoEnabled(const std::string &searchText, const std::string &siteText)
{
    return !searchText.empty() && !siteText.empty();
}

void AddToSearchHistory(std::vector<std::string> &history, const std::string &text) { PutOnTop(history, text, true); }

} // namespace quill

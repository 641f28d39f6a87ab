// The disc selections of the reports and the printed catalogue.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <memory>
#include <string>
#include <vector>

class CDVDMovieQuery;
class CQuillDatabase;
class INamedLists;
class IStatements;

namespace quill {

// The "Disc At a Glance" entries with a fixed selection. "Loans" is the
// loans out now by due date: the overdue ones first, the most overdue at
// the top, loans without a due date last.
enum AtAGlanceKind { glanceOwned, glanceOrdered, glanceWishlist, glanceLoaned, glanceLoans };
std::unique_ptr<CDVDMovieQuery> BuildAtAGlanceQuery(INamedLists &db, AtAGlanceKind kind);

// "Items to print" of the catalogue, in the dialog's order.
enum CatalogItems { catalogAll, catalogOwned, catalogOrdered, catalogWishlist, catalogSelected };
enum CatalogKind { catalogOnePerPage, catalogAtAGlance };
// Selected titles are looked up exactly; every disc of a chosen movie is in.
std::unique_ptr<CDVDMovieQuery> BuildCatalogQuery(CQuillDatabase &db, CatalogItems items,
                                                  const std::vector<std::string> &selectedTitles);

// One page of a one-title-per-page catalogue, in the query's order.
struct CatalogPage {
    long dvdid = -1;
    long movieid = -1;
    std::string title;
};
// False when the query cannot be evaluated (kCatalogFilterError).
bool ListCatalogPages(IStatements &db, const CDVDMovieQuery &query, std::vector<CatalogPage> &pages);

// The filled disc pages as one document to print, a page break after each
// disc: the first page's head, then every page's body in order.
std::string CombineCatalogPages(const std::vector<std::string> &pages);

// Where a catalogue printed to a file went: "The catalog was saved as %s."
std::string CatalogSavedText(const std::string &path);

// A file another program wrote for the user owner-only (the page engine's
// PDF) gets the permissions any new file of the user gets: read and write
// for all, less the process's umask. False when they cannot be set.
bool GiveUsualFilePermissions(const std::string &path);
// The umask of this process, read without changing it (022 when unknown).
unsigned CurrentUmask();

extern const char kCatalogFilterError[];            // "An error occurred attempting to evaluate filter"
extern const char kPrintingCaption[];               // "Printing"
std::string PrintingText(const std::string &title); // "Printing %s"

} // namespace quill

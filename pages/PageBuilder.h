// The pages the program shows: given a collection, the current person (the
// database's), a theme directory and an internal address, the final HTML of
// the page. The page views only load and display it.
//
// Errors: a page whose values cannot be read is built without them; nothing here throws.
#pragma once

#include <functional>
#include <string>

#include "db/Loans.h"
#include "html/HtmlDocument.h"
#include "pages/PageAddress.h"
#include "pages/PageTemplate.h"

class CDVDMovieQuery;
class CQuillDatabase;
class IStatistics;

namespace quill {

struct PageOptions {
    std::string themeDirectory; // the current theme's folder
    bool preview = false;       // the preview pane: "dvdpreview.html" for discs
    // "ataglanceactorlimit": bit 0x100 switches the limit on, the low byte
    // is the number of actors listed.
    unsigned actorLimit = 0;
    std::string noCoverImage; // the picture of a disc without a cover
    DateFormatter formatDate; // the user's short date; "m/d/yyyy" when empty
    const CDVDMovieQuery *reportQuery = nullptr;
    // The local date loans are overdue against.
    COleDateTime today = COleDateTime::GetToday();
    // Whether the pages say who has or had a disc: a published site does
    // not tell the world who borrows from whom.
    bool showLoans = true;
    // The desktop is dark: a theme's "dark.css", when it has one, is laid
    // over its own styles.
    bool darkPalette = false;
    // Reports: rows done of the two passes over the rows (done, total).
    std::function<void(long done, long total)> progress;
};

struct BuiltPage {
    PageTarget target;
    bool filled = false; // a template was found and filled
    std::string error;   // why not, when it was not
    std::string html;    // the page to show
    std::string title;   // the caption: the movie's title, "Discs At a Glance" or the page's own
    std::string baseUrl; // the theme directory as a file address, for relative pictures
};

// Decodes, resolves, loads and fills. A target that is not shown (an
// unknown name, an external address) comes back unfilled with no error.
BuiltPage BuildPage(CQuillDatabase &db, const std::string &address, const PageOptions &options);
// The same for an address already resolved (the view keeps its ids).
BuiltPage BuildPage(CQuillDatabase &db, const PageTarget &target, const PageOptions &options);

// The fillers, on a template already loaded into `document`.
// FillMovieDiscPage: one disc (target ids) or, with a query, the report.
// Its "if" + key sections (DropSectionsWithout) go for every value key left
// empty, for prices of nothing and unset dates, for each span item with no
// items ("ifactor", "ifdirector" ...), "ifcrew" when all five crew spans
// are empty and "ifpeople" when the cast is empty too.
void FillMovieDiscPage(CQuillDatabase &db, const IHTMLDocument2 &document, long movieid, long dvdid,
                       const PageOptions &options, BuiltPage &page);
void FillActorPage(CQuillDatabase &db, const IHTMLDocument2 &document, long actorid);
void FillListItemPage(CQuillDatabase &db, const IHTMLDocument2 &document, ListKind kind, long itemid);
void FillAboutPage(IStatistics &db, const IHTMLDocument2 &document);
// A borrower's page: the person's name and every loan to them.
void FillBorrowerPage(CQuillDatabase &db, const IHTMLDocument2 &document, long personid, const PageOptions &options);

// One loan as a line of the history: "lent 1/10/2025, due 2/9/2025,
// returned 2/1/2025" or, out now, "... 12 days overdue"; the note after a
// dash. Dates unknown to the collection read "on an unknown day".
std::string LoanLineText(const LoanRecord &loan, const DateFormatter &formatDate, const COleDateTime &today);

// A local path as a file address ("file:///..."), percent-encoded.
std::string FileUrl(const std::string &path);

} // namespace quill

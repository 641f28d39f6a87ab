#include "io/ReportQueries.h"

#include "db/QuillDatabase.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace quill {

const char kCatalogFilterError[] = "An error occurred attempting to evaluate filter";
const char kPrintingCaption[] = "Printing";

std::string PrintingText(const std::string &title) { return "Printing " + title; }

std::unique_ptr<CDVDMovieQuery> BuildAtAGlanceQuery(CQuillDatabase &db, AtAGlanceKind kind)
{
    auto query = std::make_unique<CDVDMovieQuery>(&db);
    switch (kind) {
    case glanceOwned: query->MatchOwned(-1); break;
    case glanceOrdered: query->MatchOrdered(-1); break;
    case glanceWishlist: query->MatchWishlist(-1); break;
    case glanceLoaned: query->MatchLoaned(-1, true); break;
    }
    return query;
}

std::unique_ptr<CDVDMovieQuery> BuildCatalogQuery(CQuillDatabase &db, CatalogItems items,
                                                  const std::vector<std::string> &selectedTitles)
{
    auto query = std::make_unique<CDVDMovieQuery>(&db);
    switch (items) {
    case catalogAll: break;
    case catalogOwned: query->MatchOwned(-1); break;
    case catalogOrdered: query->MatchOrdered(-1); break;
    case catalogWishlist: query->MatchWishlist(-1); break;
    case catalogSelected: {
        std::vector<long> ids;
        for (const std::string &title : selectedTitles) {
            const long id = db.MovieSet().FindMovieByTitle(title);
            if (id != -1)
                ids.push_back(id);
        }
        if (ids.empty())
            query->AddJoin({}, "0 = 1"); // nothing chosen prints nothing, not everything
        else
            query->MatchMovieIds(ids);
        break;
    }
    }
    return query;
}

bool ListCatalogPages(CQuillDatabase &db, const CDVDMovieQuery &query, std::vector<CatalogPage> &pages)
{
    pages.clear();
    CDVDMovieSet set(&db);
    if (!set.Open(query, CDVDMovieSet::dbReadOnly | CDVDMovieSet::dbForwardOnly))
        return false;
    for (; !set.IsEOF(); set.MoveNext())
        pages.push_back({set.m_nDVDId, set.m_nMovieId, set.m_strTitle});
    return true;
}

} // namespace quill

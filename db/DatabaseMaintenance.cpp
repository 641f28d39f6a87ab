// The clean-up of rows nothing refers to any more.
#include <optional>

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"

using quill::StrFormat;

namespace {

// Finds rows that nothing links to any more, and either lists them as clean-up actions or deletes
// them. RunCleanUpChecks walks kUnusedItemChecks and builds, for each entry, a query for that
// list's items that are missing from the owner's link table. It then checks discs with no movie
// link, and links whose movie is gone. In preview mode it only appends CleanUpAction entries. In
// delete mode every deletion runs in one transaction, and the first failure returns false before
// the commit.
struct UnusedItemCheck {
    const char *owner;
    const char *item;
    ListKind kind;
};

// Crew, cast and extras; the other lists keep their unused names.
const UnusedItemCheck kUnusedItemChecks[] = {
    {"movie", "actor", kindActor},
    {"movie", "director", kindDirector},
    {"movie", "producer", kindProducer},
    {"movie", "writer", kindWriter},
    {"movie", "cinematographer", kindCinematographer},
    {"movie", "composer", kindComposer},
    {"dvd", "feature", kindFeature},
};

// Both disc checks use this text, so a disc with no link and a link to a missing movie look the
// same in the preview.
const char *const kNoMovieAction = "This DVD is no longer associated with a movie.";

} // namespace

// Returns false at the first failed query or deletion. actions is appended to, never cleared, and
// gets entries only when deleteMode is false.
bool CQuillDatabase::RunCleanUpChecks(bool deleteMode, std::vector<CleanUpAction> &actions)
{
    // Reads the first column of every row before anything is deleted.
    const auto ids = [this](const std::string &sql, std::vector<long> &out) {
        std::unique_ptr<CDbStatement> stmt = Prepare(sql);
        if (!stmt)
            return false;
        while (stmt->Step())
            out.push_back(static_cast<long>(stmt->GetInt(0)));
        if (stmt->Failed()) {
            RecordError();
            return false;
        }
        return true;
    };

    // The preview only reads: it takes no write lock.
    std::optional<CDbTransaction> transaction;
    // Short-circuiting means emplace runs only in delete mode. In preview the optional stays
    // empty, and the last line returns true without a commit.
    if (deleteMode && !transaction.emplace(Connection()).IsActive())
        return false;

    for (const UnusedItemCheck &check : kUnusedItemChecks) {
        const char *i = check.item, *o = check.owner;
        std::vector<long> unused;
        // For the actor entry this expands to SELECT actor.actorid FROM actor WHERE actor.actorid
        // NOT IN (SELECT DISTINCT movieactor.actorid from movieactor). The link table's name is
        // the owner followed by the item.
        if (!ids(StrFormat("SELECT %s.%sid FROM %s WHERE %s.%sid NOT IN (SELECT DISTINCT %s%s.%sid from %s%s)", i, i, i,
                           i, i, o, i, i, o, i),
                 unused))
            return false;
        for (long id : unused) {
            if (deleteMode) {
                if (!DeleteListItem(check.kind, id))
                    return false;
            } else {
                actions.push_back({i, std::to_string(id), GetListItemName(check.kind, id),
                                   "This item is no longer in use and will be deleted."});
            }
        }
    }

    std::vector<long> withoutMovie;
    if (!ids("SELECT dvd.dvdid FROM dvd WHERE dvd.dvdid NOT IN(SELECT DISTINCT dvdmovie.dvdid FROM dvdmovie)",
             withoutMovie))
        return false;
    for (long dvdid : withoutMovie) {
        if (!deleteMode)
            actions.push_back({"DVD", std::to_string(dvdid), "N/A", kNoMovieAction});
        else if (!DeleteDisc(dvdid))
            return false;
    }

    std::vector<long> lostLinks;
    if (!ids("SELECT dvdmovie.dvdid from dvdmovie where dvdmovie.movieid NOT IN(SELECT distinct movie.movieid FROM "
             "movie)",
             lostLinks))
        return false;
    for (long dvdid : lostLinks) {
        if (!deleteMode) {
            actions.push_back({"DVD", std::to_string(dvdid), "N/A", kNoMovieAction});
        } else if (QueryValue("SELECT count(*) FROM dvd WHERE dvdid = ?", {dvdid}).AsInt() > 0) {
            if (!DeleteDisc(dvdid))
                return false;
        } else if (!Execute("DELETE FROM dvdmovie WHERE dvdid = " + std::to_string(dvdid))) {
            return false; // a link to neither disc nor movie: the link alone
        }
    }
    // In delete mode the result is the commit's result.
    return transaction ? transaction->Commit() : true;
}

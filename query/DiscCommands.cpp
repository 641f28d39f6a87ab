#include "query/DiscCommands.h"

#include "db/TextFormat.h"

namespace quill {

namespace {

std::vector<long> MoviesOfDisc(CQuillDatabase &db, long dvdid)
{
    std::vector<long> movies;
    if (auto stmt = db.Prepare("SELECT movieid FROM dvdmovie WHERE dvdid = " + std::to_string(dvdid)))
        while (stmt->Step())
            movies.push_back(static_cast<long>(stmt->GetInt(0)));
    return movies;
}

std::string MovieTitle(CQuillDatabase &db, long movieid)
{
    return db.QueryValue("SELECT title FROM movie WHERE movieid = ?", {movieid}).AsText();
}

} // namespace

int DeleteDiscs(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids)
{
    if (dvdids.empty())
        return 0;
    const int count = static_cast<int>(dvdids.size());
    if (!ui.AskYesNo(StrFormat("Are you sure you want to permanently delete the %d selected DVD%s?", count,
                               count == 1 ? "" : "s"),
                     false, "Confirm Delete"))
        return 0;
    int deleted = 0;
    for (long dvdid : dvdids) {
        const std::vector<long> movies = MoviesOfDisc(db, dvdid);
        if (!db.DeleteDisc(dvdid))
            continue;
        ++deleted;
        for (long movieid : movies) {
            long left = -1;
            if (!db.QueryLong(StrFormat("SELECT COUNT(*) from dvdmovie WHERE movieid=%ld", movieid), left) || left != 0)
                continue;
            if (ui.AskYesNo(StrFormat("Delete associated movie \"%s\"?", MovieTitle(db, movieid).c_str()), false,
                            "Confirm Delete"))
                db.DeleteMovie(movieid);
        }
    }
    return deleted;
}

bool MarkDiscsUnclassified(CQuillDatabase &db, IUserMessages &ui, const std::vector<long> &dvdids)
{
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
        if (!db.IsOwned(dvdid)) {
            const long movieid = db.MovieOfDisc(dvdid);
            ui.ShowMessage(StrFormat("You can't loan a DVD (%s) you don't own!", MovieTitle(db, movieid).c_str()),
                           "Loan Error", IUserMessages::iconWarning);
            continue;
        }
        if (db.SetLoan(dvdid, borrowerId))
            ++loaned;
    }
    return loaned;
}

std::string DiscCountText(long count)
{
    return count == 0 ? std::string() : StrFormat("%ld disc%s", count, count == 1 ? "" : "s");
}

} // namespace quill

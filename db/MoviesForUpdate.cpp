/*
 * Reads one row per movie and disc for the update tab with a single statement. Movies are
 * left-joined to their discs and their discs' formats, and three EXISTS tests give the current
 * person's owned, ordered and wished state of each disc. ?1 is the person. ?2 is the disc filter,
 * where -1 keeps every row. A failed prepare gives an empty list.
 */
#include "db/MoviesForUpdate.h"

#include "db/QuillDatabase.h"

namespace quill {

std::vector<CMovieDisc> MoviesForUpdate(IStatements &db, long onlyDisc)
{
    std::vector<CMovieDisc> movies;
    // With a disc number given, a movie without discs drops out, because its null d.dvdid equals
    // no number. With -1, such a movie still gives one row from the LEFT JOINs.
    const auto stmt =
        db.Connection().Prepare("SELECT m.movieid, m.title, d.dvdid, f.formatname, "
                                "EXISTS (SELECT 1 FROM owneddvd s WHERE s.dvdid = d.dvdid AND s.personid = ?1), "
                                "EXISTS (SELECT 1 FROM ordereddvd s WHERE s.dvdid = d.dvdid AND s.personid = ?1), "
                                "EXISTS (SELECT 1 FROM wishlistdvd s WHERE s.dvdid = d.dvdid AND s.personid = ?1) "
                                "FROM movie m LEFT JOIN dvdmovie dm ON dm.movieid = m.movieid "
                                "LEFT JOIN dvd d ON d.dvdid = dm.dvdid "
                                "LEFT JOIN format f ON f.formatid = d.format "
                                "WHERE ?2 = -1 OR d.dvdid = ?2 "
                                "ORDER BY m.title COLLATE NOCASE, d.dvdid");
    // When the prepare failed, binding is skipped and the loop below ends at once, so the answer
    // is empty.
    if (stmt)
        stmt->BindAll({CDbValue(db.GetCurrentPersonId()), CDbValue(onlyDisc)});
    while (stmt && stmt->Step()) {
        CMovieDisc movie;
        movie.movieid = static_cast<long>(stmt->GetInt(0));
        movie.title = stmt->GetText(1);
        // A movie with no disc has a null disc id, stored as -1, and its media name reads empty.
        movie.dvdid = stmt->IsNull(2) ? -1 : static_cast<long>(stmt->GetInt(2));
        movie.media = stmt->GetText(3);
        movie.owned = stmt->GetInt(4) != 0;
        movie.ordered = stmt->GetInt(5) != 0;
        movie.wished = stmt->GetInt(6) != 0;
        movies.push_back(std::move(movie));
    }
    return movies;
}

} // namespace quill

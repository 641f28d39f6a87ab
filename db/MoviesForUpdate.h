// The movies the consultation queue's update tab offers, read from the
// collection with the current person's state of each disc.
//
// Errors: an unreadable collection gives no rows; nothing here throws.
#pragma once

#include <string>
#include <vector>

class IStatements;

namespace quill {

// A movie the update tab offers: one row per disc of the movie.
struct CMovieDisc {
    long movieid = -1;
    long dvdid = -1;
    std::string title;
    std::string media; // the disc's media name; empty without a disc
    // The current person's state of the disc (the update tab's "Select").
    bool owned = false, ordered = false, wished = false;
};
// Every movie with each of its discs, by title; with a disc number, only
// that disc's row.
std::vector<CMovieDisc> MoviesForUpdate(IStatements &db, long onlyDisc = -1);

} // namespace quill

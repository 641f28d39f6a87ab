// Discs with every section of a page filled: cast and crew, categories,
// audio, subtitles, features, notes and a status. For page screenshots and
// the page benchmarks.
#pragma once

#include <string>
#include <vector>

class CQuillDatabase;

struct SampleDisc {
    std::string title, year, studio, synopsis;
    short runtime = 100;
    std::vector<std::string> cast; // the role is made from the name
    std::vector<std::string> directors, writers, categories;
    enum Status { none, owned, ordered, wished } status = none;
    std::string borrower; // an owned disc loaned to this person
};

// The current person must be set. Returns the disc id (-1 on failure).
long AddSampleDisc(CQuillDatabase &db, const SampleDisc &disc);

// `count` discs named "Movie %05d", each with a cast of `castSize`, crew of
// every kind and every disc section; states cycle through the four.
void AddSampleDiscs(CQuillDatabase &db, int count, int castSize);

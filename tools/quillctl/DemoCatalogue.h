// The invented catalogue of the demonstration collection: titles, years,
// studios, cast and crew, categories, synopses and disc details, made from
// word pools by a seeded generator. Movie n is the same every time for the
// same collection size, so tests can rely on what a demo file holds.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DemoRandom.h"
#include "db/Catalogue.h"
#include "filter/MovieFilterInfo.h"

// One disc of a movie: the values the add operation takes, and its tracks
// and extras.
struct DemoDisc {
    ICatalogue::DiscTexts texts;
    std::vector<std::pair<std::string, std::string>> audio; // language, encoding text
    std::vector<std::string> subtitles, features;
};

struct DemoMovie {
    CMovieFilterInfo record;         // the movie and its first disc
    DemoDisc firstDisc;              // the first disc again, as the record got it
    std::vector<DemoDisc> moreDiscs; // further editions of the same movie
};

class CDemoCatalogue {
public:
    // Pools of names sized for a collection of about `discs` discs.
    explicit CDemoCatalogue(long discs);

    DemoMovie Movie(long index) const;

    // Names of the pools, for the parts of the collection the records do
    // not carry (biographies, loans ...).
    std::string ActorName(long index) const { return PersonName(index, 1); }
    std::string Biography(long actorIndex) const;
    static std::string NotesText(uint64_t seed);

private:
    std::string PersonName(long index, int pool) const;
    std::string StudioName(long index) const;
    std::string Title(CDemoRandom &rng) const;
    std::string Synopsis(CDemoRandom &rng, const std::string &place) const;
    DemoDisc Disc(CDemoRandom &rng, const std::string &title, int year, bool laserdisc, int copy) const;

    long m_discs;
    long m_actors, m_directors, m_writers, m_producers, m_composers, m_cinematographers, m_studios;
};

// The first disc as the movie record carries it.
void PutDiscIntoRecord(const DemoDisc &disc, CMovieFilterInfo &record);

/*
 * Fills a collection with discs whose every page section has content. AddSampleDisc adds a movie
 * and a disc and links them, then attaches cast, crew, categories, audio, subtitles, features,
 * notes and one status. AddSampleDiscs builds numbered SampleDisc values whose people and studios
 * repeat on fixed cycles, so many movies share the same names. Only the add and link steps decide
 * the returned id; the calls after them are not checked.
 */
#include "SampleDiscs.h"

#include <cstdio>

#include "db/QuillDatabase.h"

long AddSampleDisc(CQuillDatabase &db, const SampleDisc &sample)
{
    std::string title = sample.title;
    const long movie = db.AddMovieByNames(title, sample.year, sample.runtime, 3, sample.studio, "USA", "English", 1);
    CQuillDatabase::DiscTexts texts;
    texts.releaseStudio = sample.studio + " Home Video";
    texts.edition = "Special Edition";
    texts.isbn = "0-7888-1234-5";
    texts.aspectRatio = "2.35";
    texts.altAspectRatio = "1.33";
    // The catalogue number comes from the year, so a 1999 sample gets "CAT-1999".
    texts.catalogNumber = "CAT-" + sample.year;
    texts.anamorphic = 1;
    texts.closedCaption = 0;
    texts.regionCode = 1;
    texts.videoFormat = "NTSC";
    texts.releaseDate = COleDateTime(2001, 4, 17, 0, 0, 0);
    texts.msrp = 2499;
    texts.chapterStops = 28;
    texts.format = "DVD";
    const long disc = db.AddDiscFromTexts(texts);
    // A failure here returns -1, but any movie or disc row already added stays in the collection.
    if (movie == -1 || disc == -1 || !db.LinkMovieDisc(movie, disc))
        return -1;
    // Billing follows the order of the cast list, starting at 1; as an unsigned char it wraps
    // after 255.
    unsigned char billing = 1;
    for (const std::string &actor : sample.cast)
        db.SetCastByName(movie, actor, "Role of " + actor, billing++);
    for (const std::string &name : sample.directors)
        db.AddLinkByName(linkDirector, movie, name);
    for (const std::string &name : sample.writers)
        db.AddLinkByName(linkWriter, movie, name);
    db.AddLinkByName(linkProducer, movie, "Art Linson");
    db.AddLinkByName(linkComposer, movie, "Elliot Goldenthal");
    db.AddLinkByName(linkCinematographer, movie, "Dante Spinotti");
    for (const std::string &name : sample.categories)
        db.AddLinkByName(linkCategory, movie, name);
    db.AddAudioByNames(disc, "English", "Dolby Digital 5.1");
    db.AddAudioByNames(disc, "French", "Dolby Surround");
    db.AddLinkByName(linkSubtitle, disc, "English");
    db.AddLinkByName(linkSubtitle, disc, "Spanish");
    db.AddLinkByName(linkFeature, disc, "Commentary");
    db.AddLinkByName(linkFeature, disc, "Trailer");
    db.SetMovieSynopsis(movie, sample.synopsis);
    db.SetDiscNotes(disc, "Bought in the spring sale.", 4);
    switch (sample.status) {
    case SampleDisc::owned:
        db.MarkOwnedByNames(disc, COleDateTime(2003, 6, 1, 0, 0, 0), std::string("Corner Video"), 14.99f,
                            std::string("Shelf B"), std::nullopt);
        // The loan is made only when the borrower's lookup as a person gives an id, not -1.
        if (!sample.borrower.empty() && db.LookupListItem(kindPerson, sample.borrower, true) != -1)
            db.SetLoanByNames(disc, sample.borrower);
        break;
    case SampleDisc::ordered:
        db.MarkOrderedByNames(disc, 255, COleDateTime(2004, 2, 3, 0, 0, 0), "Corner Video", 19.5f,
                              std::string("A-1001"));
        break;
    case SampleDisc::wished: db.MarkWished(disc, 1); break;
    case SampleDisc::none: break;
    }
    return disc;
}

void AddSampleDiscs(CQuillDatabase &db, int count, int castSize)
{
    for (int i = 0; i < count; ++i) {
        SampleDisc sample;
        char title[32];
        // Five zero-padded digits make the titles sort in number order: i = 42 gives "Movie
        // 00042".
        std::snprintf(title, sizeof title, "Movie %05d", i);
        sample.title = title;
        // Years cycle through 1950 to 2019, and studios through 40 names.
        sample.year = std::to_string(1950 + i % 70);
        sample.studio = "Studio " + std::to_string(i % 40);
        sample.synopsis = "A story told for the " + std::to_string(i) + "th time.";
        for (int a = 0; a < castSize; ++a)
            sample.cast.push_back("Actor " + std::to_string((i * 7 + a) % 3000));
        sample.directors = {"Director " + std::to_string(i % 300)};
        sample.writers = {"Writer " + std::to_string(i % 500), "Writer " + std::to_string((i + 1) % 500)};
        sample.categories = {"Drama", i % 2 ? "Crime" : "Comedy"};
        // Statuses follow the enum's order, so i = 5 gives owned. The borrower is left empty, so
        // no generated disc is on loan.
        sample.status = static_cast<SampleDisc::Status>(i % 4);
        AddSampleDisc(db, sample);
    }
}

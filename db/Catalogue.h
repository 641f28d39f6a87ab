// Movies and discs: adding, updating and deleting them, linking a movie to
// its discs, and what hangs on them (cast, audio tracks, the cover image).
//
// Errors: every operation answers bool (or -1 for a new or looked-up id) and
// never throws. Every change is one transaction: a failure leaves the
// collection as it was, and GetErrorText() says why.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/CollectionContext.h"
#include "db/CoverCache.h"
#include "filter/MovieFilterInfo.h"

class ICatalogue : public virtual ICollectionContext {
public:
    // What the program passes to AddOrUpdateFromInfo from its settings.
    struct AddFromInfoSettings {
        // "consultactorlimit": bit 0x100 switches the limit on, the low byte
        // is the number of actors kept.
        unsigned actorLimit = 0;
        // "defaultsavecoverdir", already resolved to a directory.
        std::string coverDirectory;
        // The local copies of pictures the browser fetched; null: none.
        ICoverCache *coverCache = nullptr;
    };
    // Adds a movie and a disc (both ids -1; the new ids come back) or updates
    // the given ones from the record. True when both ids are valid at the
    // end. Writes back the unique title chosen and, for a new disc without a
    // release studio, the studio. Quiet suppresses the two add errors.
    virtual bool AddOrUpdateFromInfo(CMovieFilterInfo &info, long &movieid, long &dvdid, bool quiet,
                                     const AddFromInfoSettings &settings) = 0;

    // Adds a movie under a title no other movie has: the title (trimmed) is
    // replaced by "%s (%d)" with 2, 3 ... while taken. -1 on failure.
    virtual long AddMovie(std::string &title, const std::optional<std::string> &year, short runtime, short rating,
                          long studioId, long countryId, long languageId, short color) = 0;
    virtual long AddMovieByNames(std::string &title, const std::optional<std::string> &year, short runtime,
                                 short rating, const std::string &studio, const std::string &country,
                                 const std::string &language, short color) = 0;
    // -1 (or an absent text) leaves a value unchanged; names that are empty
    // leave theirs unchanged, others are resolved with creation.
    virtual bool UpdateMovie(long movieid, const std::optional<std::string> &title,
                             const std::optional<std::string> &year, short runtime, short rating, long studioId,
                             long countryId, long languageId, short color) = 0;
    virtual bool UpdateMovieByNames(long movieid, const std::optional<std::string> &title,
                                    const std::optional<std::string> &year, short runtime, short rating,
                                    const std::string &studio, const std::string &country, const std::string &language,
                                    short color) = 0;

    // One disc as texts and values. Empty names, absent texts and -1/255 are
    // "not given" in updates.
    struct DiscTexts {
        std::string releaseStudio; // created when adding; only looked up when updating
        std::string edition;
        std::optional<std::string> isbn, aspectRatio, altAspectRatio, catalogNumber;
        short anamorphic = -1, closedCaption = -1, thx = -1;
        short regionCode = -1;
        std::string videoFormat; // "NTSC", "PAL"
        std::optional<COleDateTime> releaseDate;
        long long msrp = -1; // hundredths
        long chapterStops = -1;
        unsigned char discCount = 255;
        std::string discType; // the layout, such as "DS-SL"
        std::string format;   // the medium, such as "DVD"
    };
    virtual long AddDiscFromTexts(const DiscTexts &disc) = 0;
    virtual bool UpdateDiscFromTexts(long dvdid, const DiscTexts &disc) = 0;
    virtual bool LinkMovieDisc(long movieid, long dvdid) = 0;
    virtual long MovieOfDisc(long dvdid) = 0;
    // -1 when the count cannot be read, so the movie counts as in use.
    virtual long CountDiscsOfMovie(long movieid) = 0;
    // The discs of a movie in id order, and the movies of a disc; empty when
    // there are none or on an engine error.
    virtual std::vector<long> DiscsOfMovie(long movieid) = 0;
    virtual std::vector<long> MoviesOfDisc(long dvdid) = 0;
    // The disc's UPC/EAN; none when it has none, or on an engine error.
    virtual std::optional<std::string> GetDiscBarcode(long dvdid) = 0;
    // The disc's list price in hundredths; none clears it.
    virtual bool SetDiscMsrp(long dvdid, std::optional<long long> msrp) = 0;

    // A disc with its tracks, links, states, the current person's notes,
    // movie link and folder places; the cover row and other persons' notes
    // stay. False when the disc is missing or on an engine error (nothing is
    // then deleted).
    virtual bool DeleteDisc(long dvdid) = 0;
    // The movie row, its disc links and the current person's synopsis; cast
    // and crew links stay.
    virtual bool DeleteMovie(long movieid) = 0;
    // The movie with the title, its discs first. An unknown title changes
    // nothing and reports success.
    virtual bool DeleteMovieByTitle(const std::string &title) = 0;

    virtual bool SetCastByName(long movieid, const std::string &actorName, const std::string &role,
                               unsigned char billingOrder) = 0;
    virtual bool SetCast(long movieid, long actorid, const std::string &role, unsigned char billingOrder) = 0;
    virtual bool MarkCastUnbilled(long movieid) = 0;
    virtual bool RemoveUnbilledCast(long movieid) = 0;

    virtual bool AddAudio(long dvdid, long languageid, long encoding) = 0;
    // The encoding as one of the ten texts; the language is created when new.
    virtual bool AddAudioByNames(long dvdid, const std::string &language, const std::string &encoding) = 0;
    virtual bool RemoveAudio(long dvdid, long languageid, long encoding) = 0;
    virtual bool RemoveAudioByName(long dvdid, const std::string &language, const std::string &encoding) = 0;

    // The cover image of a disc (media type 0).
    virtual bool SetMedia(long dvdid, const std::string &path) = 0;
    virtual bool GetMedia(long dvdid, std::string &path) = 0;
    virtual bool DeleteMedia(long dvdid) = 0;

protected:
    ~ICatalogue() = default;
};

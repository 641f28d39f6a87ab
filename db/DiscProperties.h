// Everything the New Movie Wizard and the disc properties sheet edit about
// one disc and its movie, as plain values, with the loading from the
// collection and the two ways of storing it back: a new disc (the wizard's
// last page) and the changes to an existing one (the sheet's OK). Each
// store is one transaction: when any step fails nothing of it stays, and the
// user is told.
//
// Errors: loading and storing answer false (with the text for the user) and never throw; a failed step undoes the
// whole store.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "db/TypedEntry.h"
#include "filter/OleDateTime.h"

class CQuillDatabase;

// The person's state of the disc, as the status page offers it.
enum DiscStatus { statusNone = -1, statusOwned = 0, statusWished = 1, statusOrdered = 2 };

// The crew lists, in the order of the crew page.
enum CrewList { crewDirectors, crewProducers, crewComposers, crewWriters, crewCinematographers, kCrewListCount };

struct CastRow {
    std::string actor, character;
    bool operator==(const CastRow &) const = default;
};

struct AudioTrack {
    std::string language;
    std::string format; // one of the audio encoding texts
    bool operator==(const AudioTrack &) const = default;
};

struct DiscEntry {
    // Basic Movie Info
    std::string title, year;
    int rating = -1; // index into the rating texts; -1: none
    int runtime = 0; // minutes
    std::string studio, country, language;
    std::vector<std::string> categories;
    bool color = true; // most movies are
    // Cast (billing order), crew, synopsis
    std::vector<CastRow> cast;
    std::array<std::vector<std::string>, kCrewListCount> crew;
    std::string synopsis;
    // Personal
    int personalRating = -1; // 0 to kPersonalRatingMax; -1: none
    std::string location, notes, personalCatalogId;
    // The loan out now of an owned disc (an empty borrower: at home).
    std::string loanBorrower;
    COleDateTime loanedOn = COleDateTime::Null(), loanDue = COleDateTime::Null();
    std::string loanNote;
    // Basic Disc Info
    std::string releaseStudio, edition, aspectRatio, altAspectRatio; // ratios in display form
    int region = 1;                                                  // index: "0 (all)", "1" ... "6"
    int videoFormat = 0;                                             // index: NTSC, PAL
    COleDateTime releaseDate = COleDateTime::Null();                 // null: not known
    std::string barcode;                                             // UPC or EAN digits, empty: none
    double msrp = 0;
    bool anamorphic = false, closedCaption = false, thx = false;
    std::string catalogNumber, isbn;
    std::string coverPath; // empty: no cover image
    std::string discType, format;
    int discCount = 1;
    int chapterStops = 0;
    // Languages and features
    std::vector<AudioTrack> audio;
    std::vector<std::string> subtitles;
    std::vector<std::string> features;
    // State of the disc for the current person
    int status = statusOwned;
    COleDateTime purchaseDate = COleDateTime::Null();
    std::string purchaseVendor;
    double purchasePrice = 0;
    std::string wishPriority;
    std::string orderVendor, orderNumber;
    double orderPrice = 0;
    COleDateTime orderDate = COleDateTime::Null();
    int orderStatus = -1; // index into the order status texts; -1: none
    // Folders of the current person holding the disc
    std::set<long> folders;

    bool operator==(const DiscEntry &) const = default;
};

// The ratings, region codes, video formats and aspect ratios the pages offer.
const std::vector<std::string> &RatingChoices();
const std::vector<std::string> &RegionChoices();
const std::vector<std::string> &VideoFormatChoices();
const std::vector<std::string> &AspectRatioChoices();

// A new entry: purchase and order dates of today, no release date, region
// 1, NTSC, in colour, owned.
DiscEntry NewDiscEntry();

// Fills the entry from the collection. With a disc id the movie id may be
// -1 (the disc's movie is taken and written back); with only a movie id the
// movie's own values are read and the disc's stay as they are. False when a
// given id names no row.
bool LoadDiscEntry(CQuillDatabase &db, long &movieid, long dvdid, DiscEntry &entry);

// The movie's values alone (the existing-movie choice of the wizard).
bool LoadMovieIntoEntry(CQuillDatabase &db, long movieid, DiscEntry &entry);

// Adds the disc of the entry, and the movie when movieid is -1; with an
// existing movie its values are updated from the entry. `report` receives
// the lines the wizard's last page lists. On success the new ids come back;
// on failure nothing is stored, the ids are as they came and the user has
// been told.
// A cover picked from a file is copied into `coverDirectory` (named after
// the disc) and the copy is what the disc keeps; without a directory the
// file stays where it is.
bool StoreNewDisc(CQuillDatabase &db, const DiscEntry &entry, long &movieid, long &dvdid,
                  std::vector<std::string> &report, const std::string &coverDirectory = {});

// Stores what differs between the loaded entry and the edited one (a new
// cover is copied as for a new disc). A borrower newly named starts a loan
// (on the given day, else today; a borrower not yet known is added), a
// borrower cleared ends the loan today and another borrower takes the disc
// over on the day given. `changed`
// tells whether anything was written. On failure nothing is stored and the
// user has been told.
bool StoreDiscChanges(CQuillDatabase &db, long movieid, long dvdid, const DiscEntry &loaded, const DiscEntry &edited,
                      bool &changed, const std::string &coverDirectory = {});

// Sets (or, with an empty text, clears) the disc's barcode: checked UPC/EAN
// digits. False when it could not be written.
bool SetDiscBarcode(CQuillDatabase &db, long dvdid, const std::string &barcode);

// The discs of the current person's order with the vendor and number, or
// the disc alone when that order has none.
std::vector<long> DiscsOfSameOrder(CQuillDatabase &db, long dvdid, const std::string &vendor,
                                   const std::string &orderNumber);

// One row of the orders dialog.
struct OrderRow {
    long dvdid = -1;
    std::string title, vendor, orderNumber, orderDate, price;
};
// The rows of the discs; `dateText` formats the order date the user's way.
std::vector<OrderRow> OrderRows(CQuillDatabase &db, const std::vector<long> &dvdids,
                                std::string (*dateText)(const COleDateTime &));
// Marks the discs owned, taking each one's order over; one transaction.
bool MarkOrderReceived(CQuillDatabase &db, const std::vector<long> &dvdids);

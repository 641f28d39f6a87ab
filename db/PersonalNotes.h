// Texts kept beside the catalogue: a person's notes and rating of a disc,
// a person's synopsis of a movie, and actor biographies (shared by all
// persons). A person id of -1 is the current person.
//
// Errors: every operation answers bool (or an empty text for a lookup) and
// never throws; a failure changes nothing and GetErrorText() says why.
#pragma once

#include <string>

#include "db/CollectionContext.h"

class IPersonalNotes : public virtual ICollectionContext {
public:
    // Rating 255 is none; empty notes with no rating, or an empty synopsis,
    // remove the row.
    virtual bool SetDiscNotes(long dvdid, const std::string &notes, unsigned char rating, long personid = -1) = 0;
    virtual bool GetDiscNotes(long dvdid, std::string &notes, unsigned char &rating, long personid = -1) = 0;
    virtual bool SetMovieSynopsis(long movieid, const std::string &text, long personid = -1) = 0;
    virtual bool GetMovieSynopsis(long movieid, std::string &text, long personid = -1) = 0;
    virtual std::string GetBiography(long actorid) = 0;
    virtual bool SetBiography(long actorid, const std::string &text) = 0;

protected:
    ~IPersonalNotes() = default;
};

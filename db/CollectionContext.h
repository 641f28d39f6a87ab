// What every concern of an open collection shares: the person it acts for,
// where questions and messages go, and why the last operation failed. Each
// narrow interface of the collection (NamedLists.h, Folders.h, ...) builds
// on it, so a caller that holds one concern can still report a failure.
//
// Errors: these accessors never throw and never fail.
#pragma once

#include <string>

#include "db/UserMessages.h"

class ICollectionContext {
public:
    // The person that operations taking a person id of -1 act for; -1 when
    // nobody is logged in.
    virtual long GetCurrentPersonId() const = 0;
    virtual std::string GetCurrentPersonName() = 0;
    // The engine's description of the last failure.
    virtual const std::string &GetErrorText() const = 0;
    // Where questions and messages meant for the user go; silent until set.
    virtual IUserMessages &Messages() const = 0;

protected:
    ~ICollectionContext() = default;
};

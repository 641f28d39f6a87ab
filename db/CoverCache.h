// Where cover images come from: the program keeps a cache of the pictures its
// browser fetched, and the collection copies a cover out of it rather than
// fetching it again.
//
// Errors: implementations never throw; a cover that cannot be had is an empty answer.
#pragma once

#include <string>

class ICoverCache {
public:
    virtual ~ICoverCache() = default;
    // The local file holding the picture fetched from `address`; false when
    // the cache no longer has it.
    virtual bool LookupFile(const std::string &address, std::string &localPath) = 0;
};

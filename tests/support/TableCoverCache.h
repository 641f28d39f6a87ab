// The program's cache of fetched pictures, as a table of address -> file.
#pragma once

#include <map>
#include <string>

#include "db/CoverCache.h"

class CTableCoverCache : public ICoverCache {
public:
    std::map<std::string, std::string> files;
    bool LookupFile(const std::string &address, std::string &localPath) override
    {
        const auto it = files.find(address);
        if (it == files.end())
            return false;
        localPath = it->second;
        return true;
    }
};

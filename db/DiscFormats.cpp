/*
 * Maps the many ways of writing a disc format onto the six names in kDiscFormatNames and uses that
 * mapping when filling and searching the collection's format list. CanonicalFormatName reduces
 * text to lowercase letters and digits and looks it up in a fixed spelling table.
 * AddMissingFormats and LookupFormat both pass every listed row through it, so a row the user
 * listed as "BD" counts as Blu-ray. AddMissingFormats runs in a transaction of its own;
 * LookupFormat writes only through the list set.
 */
#include "db/DiscFormats.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "db/QuillDatabase.h"
#include "db/Readers.h"

namespace quill {

const char *const kDiscFormatNames[6] = {"DVD", "Laserdisc", "VHS", "VCD", "Blu-ray", "4K UHD"};

std::string CanonicalFormatName(const std::string &text)
{
    // Only letters and digits survive, lowercased: "Blu-ray Disc" gives "bluraydisc" and "4K UHD"
    // gives "4kuhd".
    std::string key;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const struct {
        const char *key;
        int format;
    } kSpellings[] = {
        {"dvd", 0},         {"dvdvideo", 0},   {"laserdisc", 1},
        {"laserdisk", 1},   {"ld", 1},         {"vhs", 2},
        {"vcd", 3},         {"videocd", 3},    {"bluray", 4},
        {"bd", 4},          {"bluraydisc", 4}, {"bdrom", 4},
        {"4kuhd", 5},       {"uhd", 5},        {"4k", 5},
        {"4kultrahd", 5},   {"ultrahd", 5},    {"ultrahdbluray", 5},
        {"uhdbluray", 5},   {"4kbluray", 5},   {"4kultrahdbluray", 5},
        {"4kuhdbluray", 5}, {"uhdbd", 5},
    };
    // Each spelling's format is an index into kDiscFormatNames, so "bd" returns "Blu-ray".
    for (const auto &spelling : kSpellings)
        if (key == spelling.key)
            return kDiscFormatNames[spelling.format];
    // Unknown text comes back exactly as given, with its case and punctuation, not as the reduced
    // key.
    return text;
}

bool AddMissingFormats(CQuillDatabase &db)
{
    CDbTransaction transaction(db.Connection());
    if (!transaction.IsActive())
        return false;
    CDbIdNameSet *set = db.ListSet(kindFormat);
    std::vector<std::string> present;
    for (const std::string &name : ReadListNames(db, kindFormat))
        present.push_back(CanonicalFormatName(name));
    for (const char *name : kDiscFormatNames) {
        // A format the user listed under another spelling ("BD") stays the only one.
        if (std::find(present.begin(), present.end(), name) != present.end())
            continue;
        // Returning here skips Commit, so none of the names added before this one are committed.
        if (set->AddName(name) == -1)
            return false;
    }
    return transaction.Commit();
}

long LookupFormat(CQuillDatabase &db, const std::string &name, bool create)
{
    CDbIdNameSet *set = db.ListSet(kindFormat);
    const long id = set->LookupName(name, false);
    // An exact listed name wins. An empty name never goes through the spelling match and is
    // created only when create is set.
    if (id != -1 || name.empty())
        return id != -1 ? id : set->LookupName(name, create);
    const std::string canonical = CanonicalFormatName(name);
    // "Blu Ray" reduces to "Blu-ray", the same as a listed "BD", so the id of the "BD" row is
    // returned and no second row is made.
    for (const std::string &listed : ReadListNames(db, kindFormat))
        if (CanonicalFormatName(listed) == canonical)
            return set->LookupName(listed, false);
    // With no match, a new row takes the usual spelling ("blu ray" creates "Blu-ray"), while
    // unknown text such as "HD DVD" is created as typed.
    return set->LookupName(canonical, create);
}

} // namespace quill

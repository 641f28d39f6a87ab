/*
 * Maps each table a commit wrote to a change kind and ORs the kinds together. For example,
 * {"actor", "dvdfolder"} gives changeNames | changeFolders | changeDiscs, which is 0x07, and an
 * empty set gives 0.
 */
#include "db/Changes.h"

#include <string_view>

namespace quill {

namespace {

unsigned KindOfTable(std::string_view table)
{
    static constexpr std::string_view kNameTables[] = {
        "actor",    "award",    "awardcategory", "category", "cinematographer", "composer", "country",
        "director", "disctype", "edition",       "feature",  "format",          "language", "location",
        "producer", "store",    "studio",        "writer",   "priority",
    };
    for (std::string_view name : kNameTables)
        if (table == name)
            return changeNames;
    if (table == "folder")
        return changeFolders;
    if (table == "dvdfolder")
        return changeFolders | changeDiscs;
    if (table == "person")
        return changePersons;
    if (table == "quillversion")
        return changeSettings;
    // Every table not listed above, movie and dvd among them, counts as discs.
    return changeDiscs;
}

} // namespace

unsigned ChangeKindsOf(const DbChangedTables &tables)
{
    unsigned kinds = 0;
    for (const std::string &table : tables)
        kinds |= KindOfTable(table);
    return kinds;
}

} // namespace quill

/*
 * Describes each named list and each link table by its kind: display words, bracketed table and
 * column names for SQL text, unbracketed index names for seeks, and how ids are passed to the
 * engine. The rows are not in enum order. For example, kindCategory (5) is the first row, so
 * callers must go through the lookup functions and never index the arrays by kind. Unbracket turns
 * the bracketed names into the plain form that table and index APIs take.
 */
#include "db/ListKinds.h"

#include <cstring>

// Some rows differ from the plain pattern. kindVendor keeps its rows in [store] with storeid and
// storename. kindPriority is keyed by [priorityvalue]. kindMovie names by [title] and has no id or
// name index. kindFormat is the only kind whose ids pass as idByte.
const ListKindInfo kListKindInfo[kListKindCount] = {
    {kindCategory, "category", "categories", "[category]", "[categoryid]", "[categoryname]", "categoryid",
     "categoryname", idLong},
    {kindActor, "actor", "actors", "[actor]", "[actorid]", "[actorname]", "actorid", "actorname", idLong},
    {kindDirector, "director", "directors", "[director]", "[directorid]", "[directorname]", "directorid",
     "directorname", idLong},
    {kindProducer, "producer", "producers", "[producer]", "[producerid]", "[producername]", "producerid",
     "producername", idLong},
    {kindWriter, "writer", "writers", "[writer]", "[writerid]", "[writername]", "writerid", "writername", idLong},
    {kindComposer, "composer", "composers", "[composer]", "[composerid]", "[composername]", "composerid",
     "composername", idLong},
    {kindLanguage, "language", "languages", "[language]", "[languageid]", "[languagename]", "languageid",
     "languagename", idLong},
    {kindFeature, "feature", "features", "[feature]", "[featureid]", "[featurename]", "featureid", "featurename",
     idLong},
    {kindAlias, "alias", "aliases", "[alias]", "[aliasid]", "[aliasname]", "aliasid", "aliasname", idLong},
    {kindCinematographer, "cinematographer", "cinematographers", "[cinematographer]", "[cinematographerid]",
     "[cinematographername]", "cinematographerid", "cinematographername", idLong},
    {kindStudio, "studio", "studios", "[studio]", "[studioid]", "[studioname]", "studioid", "studioname", idLong},
    {kindCountry, "country", "countries", "[country]", "[countryid]", "[countryname]", "countryid", "countryname",
     idLong},
    {kindLocation, "location", "locations", "[location]", "[locationid]", "[locationname]", "locationid",
     "locationname", idLong},
    {kindVendor, "vendor", "vendors", "[store]", "[storeid]", "[storename]", "storeid", "storename", idLong},
    {kindPerson, "person", "people", "[person]", "[personid]", "[personname]", "personid", "personname", idLong},
    {kindEdition, "edition", "editions", "[edition]", "[editionid]", "[editionname]", "editionid", "editionname",
     idLong},
    {kindPriority, "priority", "priorities", "[priority]", "[priorityvalue]", "[priorityname]", "priorityvalue",
     "priorityname", idLong},
    {kindMovie, "movie", "movies", "[movie]", "[movieid]", "[title]", nullptr, nullptr, idLong},
    {kindFolder, "folder", "folders", "[folder]", "[folderid]", "[foldername]", "folderid", "foldername", idLong},
    {kindDiscType, "disctype", "disctypes", "[disctype]", "[disctypeid]", "[disctypename]", "disctypeid",
     "disctypename", idLong},
    {kindFormat, "format", "formats", "[format]", "[formatid]", "[formatname]", "formatid", "formatname", idByte},
    {kindAward, "award", "awards", "[award]", "[awardid]", "[awardname]", "awardid", "awardname", idLong},
    {kindAwardCategory, "award category", "award categories", "[awardcategory]", "[awardcategoryid]",
     "[awardcategoryname]", "awardcategoryid", "awardcategoryname", idLong},
};

// Each link joins an owner, a movie or a disc, to one list. The seek index is named after the
// owner column. kindLanguage is reached only through disc subtitles.
const LinkKindInfo kLinkKindInfo[kLinkKindCount] = {
    {linkCategory, ownerMovie, kindCategory, "[moviecategory]", "[categoryid]", "[movieid]", "movieid"},
    {linkDirector, ownerMovie, kindDirector, "[moviedirector]", "[directorid]", "[movieid]", "movieid"},
    {linkProducer, ownerMovie, kindProducer, "[movieproducer]", "[producerid]", "[movieid]", "movieid"},
    {linkComposer, ownerMovie, kindComposer, "[moviecomposer]", "[composerid]", "[movieid]", "movieid"},
    {linkWriter, ownerMovie, kindWriter, "[moviewriter]", "[writerid]", "[movieid]", "movieid"},
    {linkCinematographer, ownerMovie, kindCinematographer, "[moviecinematographer]", "[cinematographerid]", "[movieid]",
     "movieid"},
    {linkAlias, ownerMovie, kindAlias, "[moviealias]", "[aliasid]", "[movieid]", "movieid"},
    {linkSubtitle, ownerDisc, kindLanguage, "[dvdsubtitle]", "[languageid]", "[dvdid]", "dvdid"},
    {linkFeature, ownerDisc, kindFeature, "[dvdfeature]", "[featureid]", "[dvdid]", "dvdid"},
};

const ListKindInfo *GetListKindInfo(ListKind kind)
{
    // This is a linear scan of the 23 rows. A kind outside the enum values gives null.
    for (const ListKindInfo &info : kListKindInfo)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

const LinkKindInfo *GetLinkKindInfo(LinkKind kind)
{
    for (const LinkKindInfo &info : kLinkKindInfo)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

const LinkKindInfo *GetLinkKindInfoForList(ListKind kind)
{
    // Returns the first link whose list matches. Kinds with no link table, such as kindActor or
    // kindStudio, give null. kindLanguage gives linkSubtitle.
    for (const LinkKindInfo &info : kLinkKindInfo)
        if (info.list == kind)
            return &info;
    return nullptr;
}

namespace quill {
// `bracketed` must not be null, since it builds a std::string. This rules out the idIndex and
// nameIndex of kindMovie.
std::string Unbracket(const char *bracketed)
{
    std::string s(bracketed);
    // "[category]" becomes "category". A string that lacks either bracket, such as "movieid" or a
    // lone "[", is returned unchanged.
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']')
        return s.substr(1, s.size() - 2);
    return s;
}
} // namespace quill

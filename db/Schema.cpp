/*
 * Describes every table of the collection as static data: each field's name, type, size and
 * attribute flags, and each table's indexes. It also turns those descriptions into the SQL
 * statements that create, extend and drop tables, columns and indexes. kSchemaTables lists the
 * tables. FindTableDesc and FindFieldDesc look entries up by exact name for the SQL builders.
 * CreateTableSql and CreateIndexSql ask ExistsAt, field by field, whether a field belongs at the
 * requested version, so one set of descriptions yields the statements for more than one schema.
 */
#include "db/Schema.h"

#include <cstring>

#include "db/SqlDialect.h"

namespace {

// 1. actor
const FieldDesc k_actor_fields[] = {
    {0, true, "actorname", dbText, 255, dbVariableField},
    {0, true, "actorid", dbLong, 0, dbAutoIncrField},
    {1, true, "biography", dbMemo, 0, 0},
};
// CreateIndexSql makes every index here a CREATE UNIQUE INDEX, so this key allows one row per
// actorid. ColumnDefinition already makes actorid the autoincrement primary key.
const IndexFieldDesc k_actor_actorid_ixfields[] = {
    {0, true, "actorid", false},
};
// The index is unique over actorname, a VARCHAR(255) COLLATE NOCASE column. A second actor whose
// name differs only in letter case, such as "SMITH" next to "Smith", is rejected by the engine.
const IndexFieldDesc k_actor_actorname_ixfields[] = {
    {0, true, "actorname", false},
};
// Each entry pairs an index name with its field list. The name given to the engine is table plus
// index, here actor_actorid and actor_actorname.
const IndexDesc k_actor_indexes[] = {
    {0, true, "actorid", k_actor_actorid_ixfields},
    {0, true, "actorname", k_actor_actorname_ixfields},
};

// 2. actoraward
const FieldDesc k_actoraward_fields[] = {
    {1, true, "actorid", dbLong, 0, 0},         {1, true, "movieid", dbLong, 0, 0},
    {1, true, "awardid", dbLong, 0, 0},         {1, true, "year", dbText, 4, dbFixedField},
    {1, true, "awardcategoryid", dbLong, 0, 0},
};

// 3. actorlink
const FieldDesc k_actorlink_fields[] = {
    {1, true, "actorid", dbLong, 0, 0},
    {1, true, "text", dbMemo, 0, 0},
    {1, true, "url", dbMemo, 0, 0},
};

// 4. award
const FieldDesc k_award_fields[] = {
    {1, true, "awardid", dbLong, 0, dbAutoIncrField},
    {1, true, "awardname", dbText, 255, dbVariableField},
};
// award has the same shape as actor: an autoincrement id and a unique name that ignores letter
// case.
const IndexFieldDesc k_award_awardid_ixfields[] = {
    {1, true, "awardid", false},
};
const IndexFieldDesc k_award_awardname_ixfields[] = {
    {1, true, "awardname", false},
};
const IndexDesc k_award_indexes[] = {
    {1, true, "awardid", k_award_awardid_ixfields},
    {1, true, "awardname", k_award_awardname_ixfields},
};

// 5. awardcategory
const FieldDesc k_awardcategory_fields[] = {
    {1, true, "awardcategoryid", dbLong, 0, dbAutoIncrField},
    {1, true, "awardcategoryname", dbText, 255, dbVariableField},
};
// awardcategory, like award, is one of the id-and-name lists; its name index below refuses two
// names that differ only in letter case.
const IndexFieldDesc k_awardcategory_awardcategoryid_ixfields[] = {
    {1, true, "awardcategoryid", false},
};
const IndexFieldDesc k_awardcategory_awardcategoryname_ixfields[] = {
    {1, true, "awardcategoryname", false},
};
const IndexDesc k_awardcategory_indexes[] = {
    {1, true, "awardcategoryid", k_awardcategory_awardcategoryid_ixfields},
    {1, true, "awardcategoryname", k_awardcategory_awardcategoryname_ixfields},
};

// 6. category
const FieldDesc k_category_fields[] = {
    {0, true, "categoryid", dbLong, 0, dbAutoIncrField},
    {0, true, "categoryname", dbText, 255, dbVariableField},
};
// category is an id-and-name list like actor, with both of its fields carrying the same leading 0
// as its table entry.
const IndexFieldDesc k_category_categoryid_ixfields[] = {
    {0, true, "categoryid", false},
};
const IndexFieldDesc k_category_categoryname_ixfields[] = {
    {0, true, "categoryname", false},
};
const IndexDesc k_category_indexes[] = {
    {0, true, "categoryid", k_category_categoryid_ixfields},
    {0, true, "categoryname", k_category_categoryname_ixfields},
};

// 7. cinematographer
const FieldDesc k_cinematographer_fields[] = {
    {1, true, "cinematographerid", dbLong, 0, dbAutoIncrField},
    {1, true, "cinematographername", dbText, 255, dbVariableField},
};
// cinematographer, composer and country follow the id-and-name pattern, each with a unique id
// index and a unique name index.
const IndexFieldDesc k_cinematographer_cinematographerid_ixfields[] = {
    {1, true, "cinematographerid", false},
};
const IndexFieldDesc k_cinematographer_cinematographername_ixfields[] = {
    {1, true, "cinematographername", false},
};
const IndexDesc k_cinematographer_indexes[] = {
    {1, true, "cinematographerid", k_cinematographer_cinematographerid_ixfields},
    {1, true, "cinematographername", k_cinematographer_cinematographername_ixfields},
};

// 8. composer
const FieldDesc k_composer_fields[] = {
    {1, true, "composerid", dbLong, 0, dbAutoIncrField},
    {1, true, "composername", dbText, 255, dbVariableField},
};
const IndexFieldDesc k_composer_composerid_ixfields[] = {
    {1, true, "composerid", false},
};
const IndexFieldDesc k_composer_composername_ixfields[] = {
    {1, true, "composername", false},
};
const IndexDesc k_composer_indexes[] = {
    {1, true, "composerid", k_composer_composerid_ixfields},
    {1, true, "composername", k_composer_composername_ixfields},
};

// 9. country
const FieldDesc k_country_fields[] = {
    {1, true, "countryid", dbLong, 0, dbAutoIncrField},
    {1, true, "countryname", dbText, 255, dbVariableField},
};
const IndexFieldDesc k_country_countryid_ixfields[] = {
    {1, true, "countryid", false},
};
const IndexFieldDesc k_country_countryname_ixfields[] = {
    {1, true, "countryname", false},
};
const IndexDesc k_country_indexes[] = {
    {1, true, "countryid", k_country_countryid_ixfields},
    {1, true, "countryname", k_country_countryname_ixfields},
};

// 10. quillversion
const FieldDesc k_quillversion_fields[] = {
    {1, true, "key", dbText, 255, dbVariableField},
    {1, true, "value", dbText, 255, dbVariableField},
};
// A unique key on the key text keeps one value row per key. Because the column is NOCASE, "Key"
// and "key" are the same key.
const IndexFieldDesc k_quillversion_key_ixfields[] = {
    {1, true, "key", false},
};
const IndexDesc k_quillversion_indexes[] = {
    {1, true, "key", k_quillversion_key_ixfields},
};

// 11. director
const FieldDesc k_director_fields[] = {
    {0, true, "directorid", dbLong, 0, dbAutoIncrField},
    {0, true, "directorname", dbText, 255, dbVariableField},
};
// director is an id-and-name list; its name index refuses two directors whose names match when
// letter case is ignored.
const IndexFieldDesc k_director_directorid_ixfields[] = {
    {0, true, "directorid", false},
};
const IndexFieldDesc k_director_directorname_ixfields[] = {
    {0, true, "directorname", false},
};
const IndexDesc k_director_indexes[] = {
    {0, true, "directorid", k_director_directorid_ixfields},
    {0, true, "directorname", k_director_directorname_ixfields},
};

// 12. disctype
const FieldDesc k_disctype_fields[] = {
    {1, true, "disctypeid", dbLong, 0, dbAutoIncrField},
    {1, true, "disctypename", dbText, 255, dbVariableField},
};
// disctype follows the same id-and-name pattern.
const IndexFieldDesc k_disctype_disctypeid_ixfields[] = {
    {1, true, "disctypeid", false},
};
const IndexFieldDesc k_disctype_disctypename_ixfields[] = {
    {1, true, "disctypename", false},
};
const IndexDesc k_disctype_indexes[] = {
    {1, true, "disctypeid", k_disctype_disctypeid_ixfields},
    {1, true, "disctypename", k_disctype_disctypename_ixfields},
};

// 13. dvd
const FieldDesc k_dvd_fields[] = {
    {0, true, "releasestudioid", dbLong, 0, dbVariableField},
    {0, true, "editionid", dbLong, 0, dbVariableField},
    {0, true, "studiodvdid", dbText, 10, dbVariableField},
    {0, true, "isbn", dbText, 10, dbVariableField},
    {0, true, "aspectratio", dbText, 4, dbFixedField},
    {0, true, "aspectratioalt", dbText, 4, dbFixedField},
    {0, true, "anamorphicallyenhanced", dbBoolean, 0, dbFixedField},
    {0, true, "closedcaption", dbBoolean, 0, dbFixedField},
    {0, true, "dvdid", dbLong, 0, dbAutoIncrField},
    {0, true, "regioncode", dbByte, 0, 0},
    {0, true, "videoformat", dbByte, 0, 0},
    {0, true, "releaseDate", dbDate, 0, 0},
    {0, true, "msrp", dbInteger, 0, 0},
    {1, true, "format", dbByte, 0, 0},
    {1, true, "disctype", dbByte, 0, 0},
    {1, true, "count", dbByte, 0, 0},
    {1, true, "chapterstops", dbLong, 0, 0},
    {1, true, "thx", dbBoolean, 0, 0},
    {2, true, "upc", dbText, 13, dbVariableField},
};
// dvd is indexed only on its autoincrement dvdid; text fields such as isbn or upc get no index.
// Among its types, releaseDate becomes DATETIME, msrp SMALLINT and thx BOOLEAN NOT NULL DEFAULT 0.
const IndexFieldDesc k_dvd_dvdid_ixfields[] = {
    {0, true, "dvdid", false},
};
const IndexDesc k_dvd_indexes[] = {
    {0, true, "dvdid", k_dvd_dvdid_ixfields},
};

// 14. dvdaudio
const FieldDesc k_dvdaudio_fields[] = {
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "languageid", dbLong, 0, 0},
    {0, true, "encoding", dbLong, 0, 0},
};
// The key covers all three columns, so a disc may list one language under several encodings but
// never the same language and encoding twice. DiscAudioReader walks these rows by dvdid.
const IndexFieldDesc k_dvdaudio_dvdid_ixfields[] = {
    {0, true, "dvdid", false},
    {0, true, "languageid", false},
    {0, true, "encoding", false},
};
const IndexDesc k_dvdaudio_indexes[] = {
    {0, true, "dvdid", k_dvdaudio_dvdid_ixfields},
};

// 15. dvdfeature
const FieldDesc k_dvdfeature_fields[] = {
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "featureid", dbLong, 0, 0},
};
// The key is the whole row: one row per disc and feature.
const IndexFieldDesc k_dvdfeature_dvdid_ixfields[] = {
    {0, true, "dvdid", false},
    {0, true, "featureid", false},
};
const IndexDesc k_dvdfeature_indexes[] = {
    {0, true, "dvdid", k_dvdfeature_dvdid_ixfields},
};

// 16. dvdfolder
const FieldDesc k_dvdfolder_fields[] = {
    {1, true, "dvdid", dbLong, 0, 0},
    {1, true, "folderid", dbLong, 0, 0},
    {1, true, "personid", dbByte, 0, 0},
};
// All three dvdfolder columns form the key, so the same disc can sit in the same folder once per
// personid.
const IndexFieldDesc k_dvdfolder_dvdid_ixfields[] = {
    {1, true, "dvdid", false},
    {1, true, "folderid", false},
    {1, true, "personid", false},
};
const IndexDesc k_dvdfolder_indexes[] = {
    {1, true, "dvdid", k_dvdfolder_dvdid_ixfields},
};

// 17. dvdmedia
const FieldDesc k_dvdmedia_fields[] = {
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "mediapath", dbMemo, 0, dbVariableField},
    {0, true, "mediatype", dbByte, 0, 0},
};
// The key (dvdid, mediatype) allows one row, and so one mediapath, per disc and media type.
// mediapath is dbMemo and becomes TEXT COLLATE NOCASE.
const IndexFieldDesc k_dvdmedia_dvdid_ixfields[] = {
    {0, true, "dvdid", false},
    {0, true, "mediatype", false},
};
const IndexDesc k_dvdmedia_indexes[] = {
    {0, true, "dvdid", k_dvdmedia_dvdid_ixfields},
};

// 18. dvdmovie
const FieldDesc k_dvdmovie_fields[] = {
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "movieid", dbLong, 0, 0},
};
// The key (movieid, dvdid) allows a movie to appear on a given disc once.
const IndexFieldDesc k_dvdmovie_movieid_ixfields[] = {
    {0, true, "movieid", false},
    {0, true, "dvdid", false},
};
// This unique key on dvdid alone allows at most one dvdmovie row per disc, which is stricter than
// the pair above.
const IndexFieldDesc k_dvdmovie_dvdid_ixfields[] = {
    {0, true, "dvdid", false},
};
const IndexDesc k_dvdmovie_indexes[] = {
    {0, true, "movieid", k_dvdmovie_movieid_ixfields},
    {0, true, "dvdid", k_dvdmovie_dvdid_ixfields},
};

// 19. dvdnotes
const FieldDesc k_dvdnotes_fields[] = {
    {1, true, "dvdid", dbLong, 0, 0},
    {1, true, "personid", dbLong, 0, 0},
    {1, true, "notes", dbMemo, 0, 0},
    {1, true, "rating", dbByte, 0, 0},
};
// The key allows one notes row per disc and person.
const IndexFieldDesc k_dvdnotes_dvdid_ixfields[] = {
    {1, true, "dvdid", false},
    {1, true, "personid", false},
};
const IndexDesc k_dvdnotes_indexes[] = {
    {1, true, "dvdid", k_dvdnotes_dvdid_ixfields},
};

// 20. dvdprice
const FieldDesc k_dvdprice_fields[] = {
    {0, true, "storeid", dbLong, 0, 0},
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "storeprivateinfo", dbText, 255, dbVariableField},
    {0, true, "updatedate", dbLong, 0, 0},
    {0, true, "dvdnote", dbInteger, 0, 0},
};
const IndexFieldDesc k_dvdprice_storeid_ixfields[] = {
    {0, true, "dvdid", false},
    {0, true, "storeid", false},
};
// This key, like the one named storeid above, covers dvdid then storeid, so there is one price row
// per disc and store.
const IndexFieldDesc k_dvdprice_dvdid_ixfields[] = {
    {0, true, "dvdid", false},
    {0, true, "storeid", false},
};
const IndexDesc k_dvdprice_indexes[] = {
    {0, true, "storeid", k_dvdprice_storeid_ixfields},
    {0, true, "dvdid", k_dvdprice_dvdid_ixfields},
};

// 21. dvdsubtitle
const FieldDesc k_dvdsubtitle_fields[] = {
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "languageid", dbLong, 0, 0},
};
// The key is the whole row: each subtitle language is listed once per disc.
const IndexFieldDesc k_dvdsubtitle_dvdid_ixfields[] = {
    {0, true, "dvdid", false},
    {0, true, "languageid", false},
};
const IndexDesc k_dvdsubtitle_indexes[] = {
    {0, true, "dvdid", k_dvdsubtitle_dvdid_ixfields},
};

// 22. edition
const FieldDesc k_edition_fields[] = {
    {0, true, "editionid", dbLong, 0, dbAutoIncrField},
    {0, true, "editionname", dbText, 255, dbVariableField},
};
// edition and feature are id-and-name lists; each name is unique when letter case is ignored.
const IndexFieldDesc k_edition_editionid_ixfields[] = {
    {0, true, "editionid", false},
};
const IndexFieldDesc k_edition_editionname_ixfields[] = {
    {0, true, "editionname", false},
};
const IndexDesc k_edition_indexes[] = {
    {0, true, "editionid", k_edition_editionid_ixfields},
    {0, true, "editionname", k_edition_editionname_ixfields},
};

// 23. feature
const FieldDesc k_feature_fields[] = {
    {0, true, "featureid", dbLong, 0, dbAutoIncrField},
    {0, true, "featurename", dbText, 255, dbVariableField},
};
const IndexFieldDesc k_feature_featureid_ixfields[] = {
    {0, true, "featureid", false},
};
const IndexFieldDesc k_feature_featurename_ixfields[] = {
    {0, true, "featurename", false},
};
const IndexDesc k_feature_indexes[] = {
    {0, true, "featureid", k_feature_featureid_ixfields},
    {0, true, "featurename", k_feature_featurename_ixfields},
};

// 24. folder
const FieldDesc k_folder_fields[] = {
    {1, true, "folderid", dbLong, 0, dbAutoIncrField},
    {1, true, "personid", dbLong, 0, 0},
    {1, true, "parentfolder", dbLong, 0, 0},
    {1, true, "foldername", dbText, 255, dbVariableField},
};
// The key (foldername, personid) lets different personids each have a folder with the same name,
// but one personid cannot have two folders whose names differ only in case.
const IndexFieldDesc k_folder_foldername_ixfields[] = {
    {1, true, "foldername", false},
    {1, true, "personid", false},
};
const IndexFieldDesc k_folder_folderid_ixfields[] = {
    {1, true, "folderid", false},
};
const IndexDesc k_folder_indexes[] = {
    {1, true, "foldername", k_folder_foldername_ixfields},
    {1, true, "folderid", k_folder_folderid_ixfields},
};

// 25. format
const FieldDesc k_format_fields[] = {
    {1, true, "formatid", dbByte, 0, 0},
    {1, true, "formatname", dbText, 255, dbVariableField},
};
// formatid is dbByte without dbAutoIncrField, so it becomes a plain TINYINT. Its values are
// supplied by whoever inserts the row, not numbered by the engine.
const IndexFieldDesc k_format_formatid_ixfields[] = {
    {1, true, "formatid", false},
};
const IndexFieldDesc k_format_formatname_ixfields[] = {
    {1, true, "formatname", false},
};
const IndexDesc k_format_indexes[] = {
    {1, true, "formatid", k_format_formatid_ixfields},
    {1, true, "formatname", k_format_formatname_ixfields},
};

// 26. language
const FieldDesc k_language_fields[] = {
    {0, true, "languageid", dbLong, 0, dbAutoIncrField},
    {0, true, "languagename", dbText, 255, dbVariableField},
};
// language is an id-and-name list; DiscAudioReader turns the languageid of each dvdaudio row into
// a name through the list lookups.
const IndexFieldDesc k_language_languageid_ixfields[] = {
    {0, true, "languageid", false},
};
const IndexFieldDesc k_language_languagename_ixfields[] = {
    {0, true, "languagename", false},
};
const IndexDesc k_language_indexes[] = {
    {0, true, "languageid", k_language_languageid_ixfields},
    {0, true, "languagename", k_language_languagename_ixfields},
};

// 27. location
const FieldDesc k_location_fields[] = {
    {1, true, "locationid", dbLong, 0, dbAutoIncrField},
    {1, true, "locationname", dbText, 255, dbVariableField},
};
// location, like the other lists, has a unique autoincrement id and a unique NOCASE name.
const IndexFieldDesc k_location_locationid_ixfields[] = {
    {1, true, "locationid", false},
};
const IndexFieldDesc k_location_locationname_ixfields[] = {
    {1, true, "locationname", false},
};
const IndexDesc k_location_indexes[] = {
    {1, true, "locationid", k_location_locationid_ixfields},
    {1, true, "locationname", k_location_locationname_ixfields},
};

// 28. movie
const FieldDesc k_movie_fields[] = {
    {0, true, "title", dbText, 255, dbVariableField},
    {0, true, "year", dbText, 4, dbFixedField},
    {0, true, "runtime", dbInteger, 0, 0},
    {0, true, "rating", dbByte, 0, 0},
    {0, true, "movieid", dbLong, 0, dbAutoIncrField},
    {0, false, "directorid", dbLong, 0, 0},
    {0, true, "studioid", dbLong, 0, 0},
    {1, true, "countryid", dbLong, 0, 0},
    {1, true, "languageid", dbLong, 0, 0},
    {1, true, "color", dbBoolean, 0, 0},
};
// movieid is the autoincrement primary key of movie and the owner column that CastReader and the
// movie link readers filter on.
const IndexFieldDesc k_movie_movieid_ixfields[] = {
    {0, true, "movieid", false},
};
// Unique over a NOCASE title, so two movies cannot share a title that differs only in letter case.
const IndexFieldDesc k_movie_title_ixfields[] = {
    {0, true, "title", false},
};
const IndexDesc k_movie_indexes[] = {
    {0, true, "movieid", k_movie_movieid_ixfields},
    {0, true, "title", k_movie_title_ixfields},
};

// 29. movieactor
const FieldDesc k_movieactor_fields[] = {
    {0, true, "movieid", dbLong, 0, 0},
    {0, true, "actorid", dbLong, 0, 0},
    {0, true, "billingOrder", dbByte, 0, 0},
    {1, true, "role", dbText, 255, dbVariableField},
};
// Both movieactor keys cover the pair, in opposite orders: an actor appears once per movie.
// billingOrder, which CastReader sorts by, is not part of any key.
const IndexFieldDesc k_movieactor_actorid_ixfields[] = {
    {0, true, "actorid", false},
    {0, true, "movieid", false},
};
const IndexFieldDesc k_movieactor_movieid_ixfields[] = {
    {0, true, "movieid", false},
    {0, true, "actorid", false},
};
const IndexDesc k_movieactor_indexes[] = {
    {0, true, "actorid", k_movieactor_actorid_ixfields},
    {0, true, "movieid", k_movieactor_movieid_ixfields},
};

// 30. moviealias
const FieldDesc k_moviealias_fields[] = {
    {1, true, "movieid", dbLong, 0, 0},
    {1, true, "aliastype", dbLong, 0, 0},
    {1, true, "moviealias", dbText, 255, dbVariableField},
};
// The key (movieid, aliastype) allows one alias per movie and alias type.
const IndexFieldDesc k_moviealias_movieid_ixfields[] = {
    {1, true, "movieid", false},
    {1, true, "aliastype", false},
};
const IndexDesc k_moviealias_indexes[] = {
    {1, true, "movieid", k_moviealias_movieid_ixfields},
};

// 31. movieaward
const FieldDesc k_movieaward_fields[] = {
    {1, true, "movieid", dbLong, 0, 0},
    {1, true, "awardid", dbLong, 0, 0},
    {1, true, "year", dbText, 4, dbFixedField},
    {1, true, "awardcategoryid", dbLong, 0, 0},
};

// 32. moviecategory
const FieldDesc k_moviecategory_fields[] = {
    {0, true, "movieid", dbLong, 0, 0},
    {0, true, "categoryid", dbLong, 0, 0},
};
// The key is the whole row: a category is attached to a movie once.
const IndexFieldDesc k_moviecategory_movieid_ixfields[] = {
    {0, true, "movieid", false},
    {0, true, "categoryid", false},
};
const IndexDesc k_moviecategory_indexes[] = {
    {0, true, "movieid", k_moviecategory_movieid_ixfields},
};

// 33. moviecinematographer
const FieldDesc k_moviecinematographer_fields[] = {
    {1, true, "movieid", dbLong, 0, 0},
    {1, true, "cinematographerid", dbLong, 0, 0},
};
// The movie link tables from here to moviewriter share one shape: movieid plus one list id, unique
// as a pair.
const IndexFieldDesc k_moviecinematographer_movieid_ixfields[] = {
    {1, true, "movieid", false},
    {1, true, "cinematographerid", false},
};
const IndexDesc k_moviecinematographer_indexes[] = {
    {1, true, "movieid", k_moviecinematographer_movieid_ixfields},
};

// 34. moviecomposer
const FieldDesc k_moviecomposer_fields[] = {
    {1, true, "movieid", dbLong, 0, 0},
    {1, true, "composerid", dbLong, 0, 0},
};
const IndexFieldDesc k_moviecomposer_movieid_ixfields[] = {
    {1, true, "movieid", false},
    {1, true, "composerid", false},
};
const IndexDesc k_moviecomposer_indexes[] = {
    {1, true, "movieid", k_moviecomposer_movieid_ixfields},
};

// 35. movielink
const FieldDesc k_movielink_fields[] = {
    {1, true, "movieid", dbLong, 0, 0},
    {1, true, "text", dbMemo, 0, 0},
    {1, true, "url", dbMemo, 0, 0},
};

// 36. moviedirector
const FieldDesc k_moviedirector_fields[] = {
    {1, true, "movieid", dbLong, 0, 0},
    {1, true, "directorid", dbLong, 0, 0},
};
const IndexFieldDesc k_moviedirector_movieid_ixfields[] = {
    {1, true, "movieid", false},
    {1, true, "directorid", false},
};
const IndexDesc k_moviedirector_indexes[] = {
    {1, true, "movieid", k_moviedirector_movieid_ixfields},
};

// 37. movieproducer
const FieldDesc k_movieproducer_fields[] = {
    {1, true, "movieid", dbLong, 0, 0},
    {1, true, "producerid", dbLong, 0, 0},
};
const IndexFieldDesc k_movieproducer_movieid_ixfields[] = {
    {1, true, "movieid", false},
    {1, true, "producerid", false},
};
const IndexDesc k_movieproducer_indexes[] = {
    {1, true, "movieid", k_movieproducer_movieid_ixfields},
};

// 38. movierating
const FieldDesc k_movierating_fields[] = {
    {0, true, "movieid", dbLong, 0, 0},
    {0, true, "personid", dbLong, 0, 0},
    {0, true, "rating", dbByte, 0, 0},
};
// The key allows one rating row per movie and personid. These index entries and the table entry
// carry false where almost every other entry carries true.
const IndexFieldDesc k_movierating_movieid_ixfields[] = {
    {0, false, "movieid", false},
    {0, false, "personid", false},
};
const IndexDesc k_movierating_indexes[] = {
    {0, false, "movieid", k_movierating_movieid_ixfields},
};

// 39. moviesynopsis
const FieldDesc k_moviesynopsis_fields[] = {
    {0, true, "movieid", dbLong, 0, 0},
    {0, true, "personid", dbLong, 0, 0},
    {0, true, "synopsis", dbMemo, 0, 0},
};
// The key allows one synopsis per movie and personid.
const IndexFieldDesc k_moviesynopsis_movieid_ixfields[] = {
    {0, true, "movieid", false},
    {0, true, "personid", false},
};
const IndexDesc k_moviesynopsis_indexes[] = {
    {0, true, "movieid", k_moviesynopsis_movieid_ixfields},
};

// 40. moviewriter
const FieldDesc k_moviewriter_fields[] = {
    {1, true, "movieid", dbLong, 0, 0},
    {1, true, "writerid", dbLong, 0, 0},
};
const IndexFieldDesc k_moviewriter_movieid_ixfields[] = {
    {1, true, "movieid", false},
    {1, true, "writerid", false},
};
const IndexDesc k_moviewriter_indexes[] = {
    {1, true, "movieid", k_moviewriter_movieid_ixfields},
};

// 41. order
const FieldDesc k_order_fields[] = {
    {0, true, "orderid", dbLong, 0, dbAutoIncrField},
    {0, true, "orderdate", dbDate, 0, 0},
    {0, true, "orderstatus", dbByte, 0, 0},
    {0, true, "orderstoreid", dbLong, 0, 0},
    {0, true, "storeordernumber", dbText, 255, dbVariableField},
    {0, true, "personid", dbLong, 0, 0},
};
// orderid is the autoincrement primary key of order.
const IndexFieldDesc k_order_orderid_ixfields[] = {
    {0, true, "orderid", false},
};
// The unique key is the triple, so one store order number can recur for another store or another
// personid.
const IndexFieldDesc k_order_orderstoreid_ixfields[] = {
    {0, true, "orderstoreid", false},
    {0, true, "storeordernumber", false},
    {0, true, "personid", false},
};
const IndexDesc k_order_indexes[] = {
    {0, true, "orderid", k_order_orderid_ixfields},
    {0, true, "orderstoreid", k_order_orderstoreid_ixfields},
};

// 42. ordereddvd
const FieldDesc k_ordereddvd_fields[] = {
    {0, true, "personid", dbLong, 0, 0},
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "orderid", dbLong, 0, 0},
    {0, true, "orderprice", dbInteger, 0, 0},
};
// The key (personid, dvdid) leaves out orderid, so one personid can have a given disc in only one
// order.
const IndexFieldDesc k_ordereddvd_personid_ixfields[] = {
    {0, true, "personid", false},
    {0, true, "dvdid", false},
};
const IndexDesc k_ordereddvd_indexes[] = {
    {0, true, "personid", k_ordereddvd_personid_ixfields},
};

// 43. owneddvd
const FieldDesc k_owneddvd_fields[] = {
    {0, true, "personid", dbLong, 0, 0},
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "loanedtopersonid", dbLong, 0, 0},
    {0, true, "purchaseprice", dbInteger, 0, 0},
    {0, true, "purchasedate", dbDate, 0, 0},
    {0, true, "purchasestoreid", dbLong, 0, 0},
    {1, true, "locationid", dbLong, 0, 0},
    {1, true, "personalcatalogid", dbText, 255, dbVariableField},
    {1, true, "loaneddate", dbDate, 0, 0},
    // The loan out now: when it is due back (none when empty) and a note.
    {3, true, "loandue", dbDate, 0, 0},
    {3, true, "loannote", dbMemo, 0, 0},
};
// One ownership row per personid and disc. The loan columns of that row, including loandue and
// loannote, hold at most one current loan per ownership.
const IndexFieldDesc k_owneddvd_personid_ixfields[] = {
    {0, true, "personid", false},
    {0, true, "dvdid", false},
};
const IndexDesc k_owneddvd_indexes[] = {
    {0, true, "personid", k_owneddvd_personid_ixfields},
};

// 44. person
const FieldDesc k_person_fields[] = {
    {0, true, "personid", dbLong, 0, dbAutoIncrField},
    {0, true, "personname", dbText, 255, dbVariableField},
};
const IndexFieldDesc k_person_personid_ixfields[] = {
    {0, true, "personid", false},
};
// personname is unique when letter case is ignored. ReadDiscKeepers lists these names by way of
// owneddvd.
const IndexFieldDesc k_person_personname_ixfields[] = {
    {0, true, "personname", false},
};
const IndexDesc k_person_indexes[] = {
    {0, true, "personid", k_person_personid_ixfields},
    {0, true, "personname", k_person_personname_ixfields},
};

// 45. priority
const FieldDesc k_priority_fields[] = {
    {0, true, "priorityname", dbText, 255, dbVariableField},
    {0, true, "priorityvalue", dbByte, 0, 0},
};
// priority has no id column, so both its name and its value carry unique keys.
const IndexFieldDesc k_priority_priorityname_ixfields[] = {
    {0, true, "priorityname", false},
};
const IndexFieldDesc k_priority_priorityvalue_ixfields[] = {
    {0, true, "priorityvalue", false},
};
const IndexDesc k_priority_indexes[] = {
    {0, true, "priorityname", k_priority_priorityname_ixfields},
    {0, true, "priorityvalue", k_priority_priorityvalue_ixfields},
};

// 46. producer
const FieldDesc k_producer_fields[] = {
    {1, true, "producerid", dbLong, 0, dbAutoIncrField},
    {1, true, "producername", dbText, 255, dbVariableField},
};
// producer, store, studio and writer below close the id-and-name lists with the same two unique
// keys.
const IndexFieldDesc k_producer_producerid_ixfields[] = {
    {1, true, "producerid", false},
};
const IndexFieldDesc k_producer_producername_ixfields[] = {
    {1, true, "producername", false},
};
const IndexDesc k_producer_indexes[] = {
    {1, true, "producerid", k_producer_producerid_ixfields},
    {1, true, "producername", k_producer_producername_ixfields},
};

// 47. store
const FieldDesc k_store_fields[] = {
    {0, true, "storeid", dbLong, 0, dbAutoIncrField},
    {0, true, "storename", dbText, 255, dbVariableField},
};
// store is also the target of order's orderstoreid, dvdprice's storeid and owneddvd's
// purchasestoreid.
const IndexFieldDesc k_store_storeid_ixfields[] = {
    {0, true, "storeid", false},
};
const IndexFieldDesc k_store_storename_ixfields[] = {
    {0, true, "storename", false},
};
const IndexDesc k_store_indexes[] = {
    {0, true, "storeid", k_store_storeid_ixfields},
    {0, true, "storename", k_store_storename_ixfields},
};

// 48. studio
const FieldDesc k_studio_fields[] = {
    {0, true, "studioid", dbLong, 0, dbAutoIncrField},
    {0, true, "studioname", dbText, 255, dbVariableField},
};
const IndexFieldDesc k_studio_studioid_ixfields[] = {
    {0, true, "studioid", false},
};
const IndexFieldDesc k_studio_studioname_ixfields[] = {
    {0, true, "studioname", false},
};
const IndexDesc k_studio_indexes[] = {
    {0, true, "studioid", k_studio_studioid_ixfields},
    {0, true, "studioname", k_studio_studioname_ixfields},
};

// 49. wishlistdvd
const FieldDesc k_wishlistdvd_fields[] = {
    {0, true, "personid", dbLong, 0, 0},
    {0, true, "dvdid", dbLong, 0, 0},
    {0, true, "priority", dbByte, 0, 0},
};
// wishlistdvd is keyed both ways: one row per personid and disc, reachable from either column.
const IndexFieldDesc k_wishlistdvd_personid_ixfields[] = {
    {0, true, "personid", false},
    {0, true, "dvdid", false},
};
const IndexFieldDesc k_wishlistdvd_dvdid_ixfields[] = {
    {0, true, "dvdid", false},
    {0, true, "personid", false},
};
const IndexDesc k_wishlistdvd_indexes[] = {
    {0, true, "personid", k_wishlistdvd_personid_ixfields},
    {0, true, "dvdid", k_wishlistdvd_dvdid_ixfields},
};

// 50. writer
const FieldDesc k_writer_fields[] = {
    {1, true, "writerid", dbLong, 0, dbAutoIncrField},
    {1, true, "writername", dbText, 255, dbVariableField},
};
const IndexFieldDesc k_writer_writerid_ixfields[] = {
    {1, true, "writerid", false},
};
const IndexFieldDesc k_writer_writername_ixfields[] = {
    {1, true, "writername", false},
};
const IndexDesc k_writer_indexes[] = {
    {1, true, "writerid", k_writer_writerid_ixfields},
    {1, true, "writername", k_writer_writername_ixfields},
};

// 51. loanhistory: the loans that ended. The loan out now lives in its
// owneddvd row and moves here when the disc comes back.
const FieldDesc k_loanhistory_fields[] = {
    {3, true, "loanid", dbLong, 0, dbAutoIncrField},
    {3, true, "dvdid", dbLong, 0, 0},
    {3, true, "personid", dbLong, 0, 0},
    {3, true, "borrowerid", dbLong, 0, 0},
    {3, true, "loaneddate", dbDate, 0, 0},
    {3, true, "duedate", dbDate, 0, 0},
    {3, true, "returneddate", dbDate, 0, 0},
    {3, true, "loannote", dbMemo, 0, 0},
};
// loanid is the autoincrement primary key of loanhistory.
const IndexFieldDesc k_loanhistory_loanid_ixfields[] = {
    {3, true, "loanid", false},
};
// Every index is unique: the loan id makes each key one loan's.
const IndexFieldDesc k_loanhistory_dvdid_ixfields[] = {
    {3, true, "dvdid", false},
    {3, true, "personid", false},
    {3, true, "loanid", false},
};
// Including loanid makes the key unique, so one borrower can have many past loans.
const IndexFieldDesc k_loanhistory_borrowerid_ixfields[] = {
    {3, true, "borrowerid", false},
    {3, true, "loanid", false},
};
// Every field and index of loanhistory carries the same leading 3 as its table entry, while
// owneddvd mixes 0 and 1 for its older columns with 3 for loandue and loannote.
const IndexDesc k_loanhistory_indexes[] = {
    {3, true, "loanid", k_loanhistory_loanid_ixfields},
    {3, true, "dvdid", k_loanhistory_dvdid_ixfields},
    {3, true, "borrowerid", k_loanhistory_borrowerid_ixfields},
};

} // namespace

// The array's declared size must match the rows: a 52nd row fails to compile, and a missing one
// leaves a value-initialized entry at the end. The four tables written with {} get no index.
const std::array<TableDesc, 51> kSchemaTables = {{
    {0, true, "actor", k_actor_fields, k_actor_indexes},
    {1, true, "actoraward", k_actoraward_fields, {}},
    {1, true, "actorlink", k_actorlink_fields, {}},
    {1, true, "award", k_award_fields, k_award_indexes},
    {1, true, "awardcategory", k_awardcategory_fields, k_awardcategory_indexes},
    {0, true, "category", k_category_fields, k_category_indexes},
    {1, true, "cinematographer", k_cinematographer_fields, k_cinematographer_indexes},
    {1, true, "composer", k_composer_fields, k_composer_indexes},
    {1, true, "country", k_country_fields, k_country_indexes},
    {1, true, "quillversion", k_quillversion_fields, k_quillversion_indexes},
    {0, true, "director", k_director_fields, k_director_indexes},
    {1, true, "disctype", k_disctype_fields, k_disctype_indexes},
    {0, true, "dvd", k_dvd_fields, k_dvd_indexes},
    {0, true, "dvdaudio", k_dvdaudio_fields, k_dvdaudio_indexes},
    {0, true, "dvdfeature", k_dvdfeature_fields, k_dvdfeature_indexes},
    {1, true, "dvdfolder", k_dvdfolder_fields, k_dvdfolder_indexes},
    {0, true, "dvdmedia", k_dvdmedia_fields, k_dvdmedia_indexes},
    {0, true, "dvdmovie", k_dvdmovie_fields, k_dvdmovie_indexes},
    {1, true, "dvdnotes", k_dvdnotes_fields, k_dvdnotes_indexes},
    {0, true, "dvdprice", k_dvdprice_fields, k_dvdprice_indexes},
    {0, true, "dvdsubtitle", k_dvdsubtitle_fields, k_dvdsubtitle_indexes},
    {0, true, "edition", k_edition_fields, k_edition_indexes},
    {0, true, "feature", k_feature_fields, k_feature_indexes},
    {1, true, "folder", k_folder_fields, k_folder_indexes},
    {1, true, "format", k_format_fields, k_format_indexes},
    {0, true, "language", k_language_fields, k_language_indexes},
    {1, true, "location", k_location_fields, k_location_indexes},
    {0, true, "movie", k_movie_fields, k_movie_indexes},
    {0, true, "movieactor", k_movieactor_fields, k_movieactor_indexes},
    {1, true, "moviealias", k_moviealias_fields, k_moviealias_indexes},
    {1, true, "movieaward", k_movieaward_fields, {}},
    {0, true, "moviecategory", k_moviecategory_fields, k_moviecategory_indexes},
    {1, true, "moviecinematographer", k_moviecinematographer_fields, k_moviecinematographer_indexes},
    {1, true, "moviecomposer", k_moviecomposer_fields, k_moviecomposer_indexes},
    {1, true, "movielink", k_movielink_fields, {}},
    {1, true, "moviedirector", k_moviedirector_fields, k_moviedirector_indexes},
    {1, true, "movieproducer", k_movieproducer_fields, k_movieproducer_indexes},
    {0, false, "movierating", k_movierating_fields, k_movierating_indexes},
    {0, true, "moviesynopsis", k_moviesynopsis_fields, k_moviesynopsis_indexes},
    {1, true, "moviewriter", k_moviewriter_fields, k_moviewriter_indexes},
    {0, true, "order", k_order_fields, k_order_indexes},
    {0, true, "ordereddvd", k_ordereddvd_fields, k_ordereddvd_indexes},
    {0, true, "owneddvd", k_owneddvd_fields, k_owneddvd_indexes},
    {0, true, "person", k_person_fields, k_person_indexes},
    {0, true, "priority", k_priority_fields, k_priority_indexes},
    {1, true, "producer", k_producer_fields, k_producer_indexes},
    {0, true, "store", k_store_fields, k_store_indexes},
    {0, true, "studio", k_studio_fields, k_studio_indexes},
    {0, true, "wishlistdvd", k_wishlistdvd_fields, k_wishlistdvd_indexes},
    {1, true, "writer", k_writer_fields, k_writer_indexes},
    {3, true, "loanhistory", k_loanhistory_fields, k_loanhistory_indexes},
}};

// A linear, case-sensitive search: "movie" is found, "Movie" is not. The pointer refers into the
// static array and stays valid for the life of the program.
const TableDesc *FindTableDesc(const std::string &table)
{
    for (const TableDesc &t : kSchemaTables)
        if (table == t.name)
            return &t;
    return nullptr;
}

// Searches only the given table's fields with an exact, case-sensitive match; null when the field
// is absent.
const FieldDesc *FindFieldDesc(const TableDesc &table, const std::string &field)
{
    for (const FieldDesc &f : table.fields)
        if (field == f.name)
            return &f;
    return nullptr;
}

namespace quill {

// Index names such as dvdid occur in many tables, so the table name is put in front: ("dvdaudio",
// "dvdid") gives "dvdaudio_dvdid".
std::string PhysicalIndexName(const char *table, const char *index) { return std::string(table) + "_" + index; }

// ColumnDefinition is the one place where field types become engine types. dbVariableField and
// dbFixedField leave no trace; size is used only for dbText.
std::string ColumnDefinition(const FieldDesc &field)
{
    std::string def = SqlQuoteName(field.name);
    switch (field.type) {
    // Booleans are the only columns written NOT NULL with a default, so an inserted row without a
    // value gets 0.
    case dbBoolean: def += " BOOLEAN NOT NULL DEFAULT 0"; break;
    case dbByte: def += " TINYINT"; break;
    case dbInteger: def += " SMALLINT"; break;
    // Only dbLong checks the dbAutoIncrField bit. For actorid this gives a quoted name followed by
    // INTEGER PRIMARY KEY AUTOINCREMENT.
    case dbLong: def += (field.attributes & dbAutoIncrField) ? " INTEGER PRIMARY KEY AUTOINCREMENT" : " INTEGER"; break;
    case dbDate: def += " DATETIME"; break;
    // The size goes into the declared length: year, a dbText of 4, becomes VARCHAR(4) COLLATE
    // NOCASE.
    case dbText: def += " VARCHAR(" + std::to_string(field.size) + ") COLLATE NOCASE"; break;
    case dbMemo: def += " TEXT COLLATE NOCASE"; break;
    // Any type not listed above is declared as BLOB.
    default: def += " BLOB"; break;
    }
    return def;
}

// Builds the column list from the fields that ExistsAt accepts for the version. For award with
// both fields accepted, the result is CREATE TABLE, the quoted award, then (awardid INTEGER
// PRIMARY KEY AUTOINCREMENT, awardname VARCHAR(255) COLLATE NOCASE) with the names quoted.
std::string CreateTableSql(const TableDesc &table, int version, bool currentOnly)
{
    std::string sql = "CREATE TABLE " + SqlQuoteName(table.name) + " (";
    bool first = true;
    for (const FieldDesc &f : table.fields) {
        if (!ExistsAt(f, version, currentOnly))
            continue;
        // first puts a comma between columns but not before the first one, even when earlier
        // fields were skipped.
        if (!first)
            sql += ", ";
        sql += ColumnDefinition(f);
        first = false;
    }
    return sql + ")";
}

// Adds one column with the same definition CreateTableSql would give it, attributes included.
std::string AddColumnSql(const TableDesc &table, const FieldDesc &field)
{
    return "ALTER TABLE " + SqlQuoteName(table.name) + " ADD COLUMN " + ColumnDefinition(field);
}

// Always a UNIQUE index under the table-prefixed name. For dvdaudio it covers dvdid, languageid
// and encoding, each with DESC only when descending is set.
std::string CreateIndexSql(const TableDesc &table, const IndexDesc &index, int version, bool currentOnly)
{
    std::string sql = "CREATE UNIQUE INDEX " + SqlQuoteName(PhysicalIndexName(table.name, index.name)) + " ON " +
                      SqlQuoteName(table.name) + " (";
    bool first = true;
    for (const IndexFieldDesc &f : index.fields) {
        // Index fields are filtered separately from the table's fields, so an index lists only the
        // columns that exist at the version being built.
        if (!ExistsAt(f, version, currentOnly))
            continue;
        if (!first)
            sql += ", ";
        sql += SqlQuoteName(f.name);
        if (f.descending)
            sql += " DESC";
        first = false;
    }
    return sql + ")";
}

std::string DropColumnSql(const TableDesc &table, const FieldDesc &field)
{
    return "ALTER TABLE " + SqlQuoteName(table.name) + " DROP COLUMN " + SqlQuoteName(field.name);
}

// The name goes through PhysicalIndexName again, so it matches the name CreateIndexSql gave the
// engine.
std::string DropIndexSql(const TableDesc &table, const IndexDesc &index)
{
    return "DROP INDEX " + SqlQuoteName(PhysicalIndexName(table.name, index.name));
}

// Dropping a table needs only its quoted name.
std::string DropTableSql(const TableDesc &table) { return "DROP TABLE " + SqlQuoteName(table.name); }

} // namespace quill

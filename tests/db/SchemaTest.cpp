/*
 * Checks the collection schema from three sides: the static descriptors in kSchemaTables, a
 * freshly created collection built from them, and the seeding that fills its lookup lists. The
 * NewCollection fixture creates and opens a new collection file in a temporary directory before
 * each test, so every TEST_F starts from the same seeded state. Column reads the first column of a
 * query's rows as text. Later tests change the lists by deleting seeded rows or filling the format
 * ids, then check how SeedCollection, AddMissingFormats, LookupFormat and the id allocation of
 * CDbIdNameSet respond.
 */
#include <gtest/gtest.h>

#include <set>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/DiscFormats.h"
#include "db/QuillDatabase.h"
#include "db/Schema.h"

using quill::AddMissingFormats;
using quill::LookupFormat;

namespace {

// Gathers column 0 of every row as text. A statement that fails to prepare yields an empty vector
// rather than an error, so a bad query shows up as a mismatch in the comparison that uses it.
std::vector<std::string> Column(CDbConnection &db, const std::string &sql)
{
    std::vector<std::string> values;
    auto stmt = db.Prepare(sql);
    while (stmt && stmt->Step())
        values.push_back(stmt->GetText(0));
    return values;
}

class NewCollection : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test runs against a
    // collection that couldn't be created.
    void SetUp() override { ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd"))); }
    CTempDir dir;
    CQuillDatabase db;
};

// Of the 51 descriptors, only the movierating table and the movie.directorid column are marked
// absent. Retired names are gathered as table or table.column, in descriptor order, so one
// comparison covers both kinds.
TEST(SchemaDescriptors, FiftyOneTablesWithTwoRetiredElements)
{
    ASSERT_EQ(kSchemaTables.size(), 51u);
    std::vector<std::string> retired;
    for (const TableDesc &t : kSchemaTables) {
        if (!t.present)
            retired.push_back(t.name);
        for (const FieldDesc &f : t.fields)
            if (!f.present)
                retired.push_back(std::string(t.name) + "." + f.name);
    }
    EXPECT_EQ(retired, (std::vector<std::string>{"movie.directorid", "movierating"}));
    EXPECT_STREQ(kSchemaTables[0].name, "actor");
    EXPECT_STREQ(kSchemaTables[49].name, "writer");
}

// Each descriptor's present flag must match whether the new file really has that table, so the
// retired table is checked to be missing, not just ignored. The version is read both through
// GetSchemaVersion and as the raw "version" text, and both must equal kSchemaVersion.
TEST_F(NewCollection, HasThePresentTablesOnly)
{
    for (const TableDesc &t : kSchemaTables)
        EXPECT_EQ(db.Connection().TableExists(t.name), t.present) << t.name;
    EXPECT_FALSE(db.Connection().ColumnExists("movie", "directorid"));
    EXPECT_TRUE(db.Connection().ColumnExists("movie", "color"));
    EXPECT_EQ(db.GetSchemaVersion(), kSchemaVersion);
    EXPECT_EQ(db.GetVersionValue("version"), std::to_string(kSchemaVersion));
    EXPECT_TRUE(db.Connection().ColumnExists("dvd", "upc"));
}

// What a file alone shows of itself: its whole catalogue and its own check.
class NewCollectionFileOnly : public NewCollection {};

TEST_F(NewCollectionFileOnly, HoldsNoOtherTableAndPassesItsIntegrityCheck)
{
    const auto tables =
        Column(db.Connection(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite*'");
    // 51 descriptors less the one retired table gives 50. The pattern uses the dialect's *
    // wildcard to leave out SQLite's own sqlite_ tables.
    EXPECT_EQ(tables.size(), 50u);
    // integrity_check returns the single row "ok" only when the file has no damage.
    EXPECT_EQ(Column(db.Connection(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// Seed rows have fixed ids: formats start at 0 in a set order, and priorities run from 0 for the
// most urgent to 3. Passing false to LookupName only looks a name up, so a missing seed shows as
// -1 instead of being added.
TEST_F(NewCollection, HoldsTheSeedRowsWithTheirIds)
{
    EXPECT_EQ(Column(db.Connection(), "SELECT formatname || '=' || formatid FROM format ORDER BY formatid"),
              (std::vector<std::string>{"DVD=0", "Laserdisc=1", "VHS=2", "VCD=3", "Blu-ray=4", "4K UHD=5"}));
    EXPECT_EQ(Column(db.Connection(), "SELECT disctypename FROM disctype ORDER BY disctypeid"),
              (std::vector<std::string>{"SS-RDSL", "SS-SL", "DS-SL", "CAV", "CLV"}));
    EXPECT_EQ(
        Column(db.Connection(), "SELECT storename FROM store ORDER BY storeid"),
        (std::vector<std::string>{"Reel.com", "BigStar.com", "Amazon.com", "DVD Express", "DVD Street", "DVD Zone 2",
                                  "Cinestore", "MovieCovers", "CheckOut", "DVD World", "DVD Matrix", "PompiDu"}));
    EXPECT_EQ(
        Column(db.Connection(), "SELECT priorityname || '=' || priorityvalue FROM priority ORDER BY priorityvalue"),
        (std::vector<std::string>{"very high=0", "high=1", "medium=2", "low=3"}));
    EXPECT_EQ(db.ListSet(kindLanguage)->LookupName("Korean", false), 9);
    EXPECT_EQ(db.ListSet(kindStudio)->LookupName("Warner Brothers", false), 17);
    EXPECT_EQ(db.ListSet(kindCategory)->LookupName("Thriller", false), 14);
    EXPECT_EQ(db.ListSet(kindCountry)->LookupName("Germany", false), 9);
}

// A name that differs from a seed only in letter case is refused with -1, and a lookup in capitals
// still finds seeded id 1.
TEST_F(NewCollection, NamesAreUniqueWithoutRegardToCase)
{
    EXPECT_EQ(db.ListSet(kindLanguage)->AddName("english"), -1);
    EXPECT_EQ(db.ListSet(kindLanguage)->LookupName("ENGLISH", true), 1);
}

// A second seeding of a complete collection keeps 14 categories. After one seed is deleted, the
// next run adds it back under a new id, 15, rather than its old 5, and leaves the 4 priorities as
// they were.
TEST_F(NewCollection, SeedingAgainAddsOnlyWhatIsMissing)
{
    CDbIdNameSet *categories = db.ListSet(kindCategory);
    ASSERT_TRUE(db.SeedCollection());
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM category").AsInt(), 14);
    EXPECT_EQ(categories->LookupName("Comedy", false), 5);

    ASSERT_TRUE(categories->DeleteByName("Comedy"));
    ASSERT_TRUE(db.SeedCollection());
    EXPECT_EQ(categories->LookupName("Comedy", false), 15);
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM priority").AsInt(), 4);
}

TEST_F(NewCollection, MissingFormatsAreAddedOnceAndOtherSpellingsFindTheListedRow)
{
    // A file of before: four formats, and Blu-ray as the user's own "BD".
    CDbIdNameSet *formats = db.ListSet(kindFormat);
    ASSERT_TRUE(formats->DeleteByName("Blu-ray"));
    ASSERT_TRUE(formats->DeleteByName("4K UHD"));
    ASSERT_EQ(formats->AddName("BD"), 4);
    // Run twice to show that a second run adds nothing: only 4K UHD is added, at 5, and the user's
    // BD at 4 counts as the Blu-ray row.
    ASSERT_TRUE(AddMissingFormats(db));
    ASSERT_TRUE(AddMissingFormats(db));
    EXPECT_EQ(Column(db.Connection(), "SELECT formatname || '=' || formatid FROM format ORDER BY formatid"),
              (std::vector<std::string>{"DVD=0", "Laserdisc=1", "VHS=2", "VCD=3", "BD=4", "4K UHD=5"}));
    // Other spellings find the listed row: "Blu Ray" gives BD at 4 and "laser disc" gives 1. An
    // unknown name gives -1 unless the last argument asks for it to be added; it then takes the
    // next id, 6, making 7 rows.
    EXPECT_EQ(LookupFormat(db, "Blu Ray", true), 4);
    EXPECT_EQ(LookupFormat(db, "ultra hd blu-ray", false), 5);
    EXPECT_EQ(LookupFormat(db, "laser disc", false), 1);
    EXPECT_EQ(LookupFormat(db, "HD DVD", false), -1);
    EXPECT_EQ(LookupFormat(db, "HD DVD", true), 6);
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM format").AsInt(), 7);
}

// Seeds 0 to 5, LD at 6 and F7 to F254 fill every id, after which NextFreeId and AddName give -1.
// Deleting id 100 frees that one slot, and the next add takes it.
TEST_F(NewCollection, FormatIdsRunOutAfter254)
{
    CDbIdNameSet *formats = db.ListSet(kindFormat);
    EXPECT_EQ(formats->AddName("DVD"), -1);
    EXPECT_EQ(formats->AddName("LD"), 6);
    for (int i = 7; i <= 254; ++i)
        ASSERT_EQ(formats->AddName("F" + std::to_string(i)), i);
    EXPECT_EQ(formats->NextFreeId(), -1);
    EXPECT_EQ(formats->AddName("One too many"), -1);
    ASSERT_TRUE(formats->DeleteById(100));
    EXPECT_EQ(formats->AddName("Refill"), 100);
}

// CreateCollection overwrites a file that isn't a database, and the result opens with the current
// schema version. Where the folder doesn't exist it returns false and reports one message through
// the message sink.
TEST(CreateCollection, ReplacesAnExistingFileAndFailsVisiblyWhereItCannotWrite)
{
    CTempDir dir;
    const std::string path = dir.File("x.dvd");
    WriteFileBytes(path, "not a database at all");
    CScriptedMessages ui;
    ASSERT_TRUE(CQuillDatabase::CreateCollection(path, ui));
    CQuillDatabase db;
    ASSERT_TRUE(db.OpenCollectionFile(path, CDbConnection::openShared));
    EXPECT_EQ(db.GetSchemaVersion(), kSchemaVersion);

    EXPECT_FALSE(CQuillDatabase::CreateCollection(dir.File("missing/folder/x.dvd"), ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    // rfind from position 0 returns 0 only when the message begins with this text, so the check
    // fixes the start and lets any detail follow.
    EXPECT_EQ(ui.Messages()[0].rfind("Couldn't open database " + dir.File("missing/folder/x.dvd") + "\n", 0), 0u);
}

} // namespace

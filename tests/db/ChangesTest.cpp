#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "db/Changes.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"

namespace {

// The collection tells of every commit once, after it, with the tables it
// wrote; nothing for what was rolled back.
class ChangeCallback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Me", true));
        db.SetChangeCallback([this](const DbChangedTables &tables, bool elsewhere) {
            EXPECT_FALSE(elsewhere);
            EXPECT_EQ(db.Connection().TransactionDepth(), 0) << "told inside a transaction";
            calls.push_back(tables);
        });
    }
    CTempDir dir;
    CQuillDatabase db;
    std::vector<DbChangedTables> calls;
};

TEST_F(ChangeCallback, OneCallPerCommitNamingItsTables)
{
    const long dvdid = db.DVDSet().AddDisc({}); // a statement of its own commits by itself
    ASSERT_NE(dvdid, -1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], DbChangedTables{"dvd"});

    calls.clear();
    ASSERT_TRUE(db.RenameListItem(kindStudio, db.LookupListItem(kindStudio, "Warner", true), "Warner Bros."));
    ASSERT_TRUE(db.AddFolder("Shelf 1", -1, -1) != -1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(quill::ChangeKindsOf(calls[1]), unsigned(quill::changeNames));
    EXPECT_EQ(quill::ChangeKindsOf(calls[2]), unsigned(quill::changeFolders));

    calls.clear();
    {
        CDbTransaction outer(db.Connection());
        ASSERT_NE(db.LookupListItem(kindActor, "Ann Actor", true), -1); // an inner transaction commits nothing yet
        EXPECT_TRUE(calls.empty());
        ASSERT_TRUE(db.MarkOwned(dvdid, std::nullopt, -1, -1, -1, std::nullopt));
        EXPECT_TRUE(calls.empty());
        ASSERT_TRUE(outer.Commit());
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].count("actor") && calls[0].count("owneddvd"));
    EXPECT_EQ(quill::ChangeKindsOf(calls[0]), unsigned(quill::changeNames | quill::changeDiscs));
}

TEST_F(ChangeCallback, RolledBackWorkIsNeverAnnounced)
{
    {
        CDbTransaction transaction(db.Connection());
        ASSERT_NE(db.LookupListItem(kindActor, "Gone", true), -1);
    } // rolled back
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(db.LookupListItem(kindActor, "Gone", false), -1);
    // A failed operation (a name already in the list) undoes its steps and tells nothing.
    const long a = db.LookupListItem(kindActor, "A", true), b = db.LookupListItem(kindActor, "B", true);
    calls.clear();
    EXPECT_FALSE(db.RenameListItem(kindActor, a, "B"));
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(b, -1);
}

TEST(ChangeKinds, TablesMapToWhatWindowsFollow)
{
    const struct {
        DbChangedTables tables;
        unsigned kinds;
    } cases[] = {
        {{}, 0},
        {{"dvd", "owneddvd", "movieactor"}, quill::changeDiscs},
        {{"actor", "studio", "priority"}, quill::changeNames},
        {{"folder"}, quill::changeFolders},
        {{"dvdfolder"}, quill::changeFolders | quill::changeDiscs},
        {{"person"}, quill::changePersons},
        {{"quillversion"}, quill::changeSettings},
        {{"sometable"}, quill::changeDiscs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quill::ChangeKindsOf(c.tables), c.kinds) << (c.tables.empty() ? "" : *c.tables.begin());
}

TEST(Addresses, ServerAddressesAndWhatIsShownOfThem)
{
    EXPECT_TRUE(quill::IsServerAddress("postgresql://me@nas/dvds"));
    EXPECT_TRUE(quill::IsServerAddress("postgres://nas/dvds"));
    EXPECT_FALSE(quill::IsServerAddress("/home/me/postgresql://x.dvd"));
    EXPECT_FALSE(quill::IsServerAddress("My DVDs.dvd"));
    const struct {
        const char *address, *shown;
    } cases[] = {
        {"/home/me/My DVDs.dvd", "/home/me/My DVDs.dvd"},
        {"postgresql://me@nas:5433/dvds", "postgresql://me@nas:5433/dvds"},
        {"postgresql://me:s3cret@nas:5433/dvds", "postgresql://me@nas:5433/dvds"},
        {"postgresql://me:p@ss@nas/dvds", "postgresql://me@nas/dvds"},
        {"postgresql://nas/dvds?password=s3cret&sslmode=require", "postgresql://nas/dvds?sslmode=require"},
        {"postgresql://nas/dvds?sslmode=require&password=s3cret", "postgresql://nas/dvds?sslmode=require"},
        {"postgresql://nas/dvds?password=x", "postgresql://nas/dvds"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quill::ShownAddress(c.address), c.shown) << c.address;
}

} // namespace

// A collection copied from a file to a server and back is the same
// collection: the same exports, the same ids, and new rows numbered on from
// where the original would number them.
#include <gtest/gtest.h>

#include <sstream>

#include "CollectionFixtures.h"
#include "SampleDiscs.h"
#include "TempDir.h"
#include "TestServer.h"
#include "db/CollectionCopy.h"
#include "db/QuillDatabase.h"
#include "io/CollectionExport.h"

namespace {

std::string Exports(CQuillDatabase &db)
{
    std::ostringstream text, xml;
    quill::WriteTextExport(db, text);
    quill::WriteXmlExport(db, xml);
    return text.str() + "\n----\n" + xml.str();
}

} // namespace

TEST(CopyRoundTrip, FileToServerAndBackKeepsTheCollection)
{
    if (TestServerAddress().empty())
        GTEST_SKIP() << "no test server runs";
    CTempDir dir;
    const std::string original = dir.File("original.dvd"), back = dir.File("back.dvd");
    CQuillDatabase db;
    ASSERT_TRUE(CreateAndOpen(db, original));
    const long me = db.ListSet(kindPerson)->AddName("Me");
    db.SetCurrentPersonId(me);
    AddSampleDiscs(db, 12, 4);
    // A removed actor leaves a gap in the ids and a counter past the last.
    const long gone = db.ListSet(kindActor)->AddName("Gone Soon");
    ASSERT_TRUE(db.ListSet(kindActor)->DeleteById(gone));
    const std::string exported = Exports(db);

    std::string error;
    const std::string server = MakeServerDatabase(&error);
    ASSERT_FALSE(server.empty()) << error;
    CSilentMessages silent;
    ASSERT_TRUE(CQuillDatabase::CreateCollection(server, silent));
    CQuillDatabase onServer;
    ASSERT_TRUE(onServer.Open(server)) << onServer.GetErrorText();
    ASSERT_TRUE(CopyCollection(db.Connection(), onServer.Connection(), error)) << error;
    onServer.SetCurrentPersonId(me);
    EXPECT_EQ(Exports(onServer), exported);

    ASSERT_TRUE(CQuillDatabase::CreateCollection(back, silent));
    CQuillDatabase copied;
    ASSERT_TRUE(copied.Open(back));
    ASSERT_TRUE(CopyCollection(onServer.Connection(), copied.Connection(), error)) << error;
    copied.SetCurrentPersonId(me);
    EXPECT_EQ(Exports(copied), exported);

    // Each numbers a new actor after the one removed, as the original does.
    const long next = db.ListSet(kindActor)->AddName("New");
    EXPECT_EQ(next, gone + 1);
    EXPECT_EQ(onServer.ListSet(kindActor)->AddName("New"), next);
    EXPECT_EQ(copied.ListSet(kindActor)->AddName("New"), next);
}

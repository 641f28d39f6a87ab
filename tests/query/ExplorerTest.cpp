// The explorer's tree as data: groupings, labels, node queries, folders and
// the drops of discs and folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "CollectionFixtures.h"
#include "RefusedChange.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "pages/PageAddress.h"
#include "query/DVDMovieSet.h"
#include "query/DropActions.h"
#include "query/ExplorerNodes.h"

using namespace quill;

namespace {

// Far enough ahead that the counts, which take the real date, see every
// date of the fixture but the first as still to come.
const COleDateTime kToday(2090, 6, 1);

// Copies out only the display texts, so a test can compare a grouping against a plain vector
// literal without also matching its flags.
std::vector<std::string> Texts(const GroupingValues &values) { return values.texts; }

// Each test gets a fresh database file in its own temp directory with the same five discs, so one
// test's drops never reach another.
class Explorer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT inside SetUp stops the test before its body runs, so no test body ever works
        // on a database that failed to open.
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        // Questions and notes from the database go to the scripted UI, which records them for
        // Questions() and answers from its answers list.
        db.SetMessages(&ui);
        // Ann (1) is the current person; Bob and Cy borrow. Disc 1 is owned
        // by Ann and loaned to Bob, due back a month before "today"; 2 is Ann's wish, 3 is ordered from Shop,
        // 4 has no format and no state, 5 is owned by Bob.
        ASSERT_TRUE(db.Connection().Execute(
            "INSERT INTO person (personname) VALUES ('Ann'), ('Bob'), ('Cy');"
            "INSERT INTO store (storename) VALUES ('Shop');"
            "INSERT INTO movie (movieid, title) VALUES (1, 'Alien'), (2, 'Brazil'), (3, 'Casablanca'), (4, 'Dune'), "
            "(5, 'Eraserhead');"
            "INSERT INTO dvd (dvdid, format, releaseDate) VALUES (1, 0, '2020-01-01'), (2, 2, '2099-03-04'), "
            "(3, 0, '2090-06-01'), (4, NULL, '2099-03-04'), (5, 1, NULL);"
            "INSERT INTO dvdmovie (dvdid, movieid) VALUES (1, 1), (2, 2), (3, 3), (4, 4), (5, 5);"
            "INSERT INTO owneddvd (personid, dvdid, loanedtopersonid, loandue) VALUES (1, 1, 2, '2090-05-01'), "
            "(2, 5, NULL, NULL);"
            "INSERT INTO wishlistdvd (personid, dvdid, priority) VALUES (1, 2, 1);"
            "INSERT INTO [order] (orderid, orderstoreid, personid) SELECT 1, storeid, 1 FROM store WHERE storename = "
            "'Shop';"
            "INSERT INTO ordereddvd (personid, dvdid, orderid) VALUES (1, 3, 1);"
            "INSERT INTO moviecategory (movieid, categoryid) SELECT 1, categoryid FROM category WHERE categoryname "
            "= 'Horror';"));
        // Every owned, wished and ordered row for Ann uses person id 1, so making 1 current is
        // what turns her rows into My Collection, Wishlist and Ordered.
        db.SetCurrentPersonId(1);
    }

    // Runs the same query a tree node with these flags and this value would run, dated kToday, and
    // returns the disc ids in the order the set yields them.
    std::vector<long> NodeDiscs(uint32_t flags, const std::string &value)
    {
        CDVDMovieQuery query(&db);
        BuildNodeQuery(query, flags, value, kToday);
        CDVDMovieSet set(&db);
        std::vector<long> ids;
        // A failed open returns {-1} rather than an empty list, so a broken query can't pass as a
        // node that matches nothing.
        if (!set.Open(query, CDVDMovieSet::dbReadOnly))
            return {-1};
        for (; !set.IsEOF(); set.MoveNext())
            ids.push_back(set.m_nDVDId);
        return ids;
    }

    // Members are destroyed in reverse order, so ui goes first, then db closes its file, and only
    // then is the temp directory removed.
    CTempDir dir;
    CQuillDatabase db;
    CScriptedMessages ui;
};

TEST_F(Explorer, ReleaseDatesListReleasedFirstExceptUnderUpcoming)
{
    const GroupingValues ordered = LoadGroupingValues(db, nodeOrdered, groupingReleaseDate, kToday);
    // "Released" heads the list, and the dated values follow in date order.
    EXPECT_EQ(Texts(ordered), (std::vector<std::string>{"Released", "6/1/2090", "3/4/2099"}));
    // Only the "Released" entry carries nodeReleased, while each dated entry carries
    // nodeReleaseDate, and both keep the parent's root flag.
    EXPECT_EQ(ordered.FlagsAt(0), nodeOrdered | nodeReleased);
    EXPECT_EQ(ordered.FlagsAt(1), nodeOrdered | nodeReleaseDate);
    // Under Upcoming there is no "Released" entry, so the first value is already a date.
    EXPECT_EQ(LoadGroupingValues(db, nodeUpcoming, groupingReleaseDate, kToday).FlagsAt(0),
              nodeUpcoming | nodeReleaseDate);
    EXPECT_EQ(Texts(LoadGroupingValues(db, nodeUpcoming, groupingReleaseDate, kToday)),
              (std::vector<std::string>{"6/1/2090", "3/4/2099"}));
    // The values select what they say.
    EXPECT_EQ(NodeDiscs(nodeOrdered | nodeReleaseDate, "6/1/2090"), (std::vector<long>{3}));
    // Discs 2 and 4 share 2099-03-04, and they come back in ascending id order.
    EXPECT_EQ(NodeDiscs(nodeAll | nodeReleaseDate, "3/4/2099"), (std::vector<long>{2, 4}));
    // Disc 1 (2020) and disc 3, dated exactly kToday, both count as released, so a disc dated on
    // the day itself counts; disc 5 has no date and is in neither group.
    EXPECT_EQ(NodeDiscs(nodeAll | nodeReleased, "Released"), (std::vector<long>{1, 3}));
}

TEST_F(Explorer, FormatsEndWithUnknownAndBorrowersLeaveOutTheCurrentPerson)
{
    const std::vector<std::string> formats = Texts(LoadGroupingValues(db, nodeAll, groupingFormat, kToday));
    // Asserted first so that back() below is never called on an empty vector.
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.back(), "Unknown");
    // Disc 4 has a NULL format, and that is the only disc the "Unknown" value picks.
    EXPECT_EQ(NodeDiscs(nodeAll | nodeFormat, "Unknown"), (std::vector<long>{4}));
    // Disc 2 is the only disc with format 2, so the text value is matched against the stored
    // format code.
    EXPECT_EQ(NodeDiscs(nodeAll | nodeFormat, "VHS"), (std::vector<long>{2}));

    const GroupingValues borrowers = LoadGroupingValues(db, nodeLoaned, groupingBorrower, kToday);
    // Cy has no loan but is still listed, while Ann, the current person, is left out, so the list
    // is built from people other than the current one, not from loans.
    EXPECT_EQ(Texts(borrowers), (std::vector<std::string>{"Bob", "Cy"}));
    EXPECT_EQ(borrowers.FlagsAt(1), nodeLoaned | nodeBorrower);
    // Only Ann and Bob own discs here; Cy owns none and is absent, and the current person is not
    // left out of this grouping.
    EXPECT_EQ(Texts(LoadGroupingValues(db, nodeAll, groupingCollection, kToday)),
              (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(Explorer, NodesSelectTheirDiscs)
{
    struct Case {
        uint32_t flags;
        const char *value;
        std::vector<long> discs;
    } cases[] = {
        {nodeAll, "All", {1, 2, 3, 4, 5}},
        {nodeMyCollection, "My Collection", {1}},
        {nodeWishlist, "Wishlist", {2}},
        {nodeOrdered, "Ordered", {3}},
        {nodeOrdered | nodeVendor, "Shop", {3}},
        {nodeOrdered | nodeVendor, "Elsewhere", {}},
        {nodeLoaned, "Loaned", {1}},
        {nodeOverdue, "Overdue", {1}},
        {nodeOverdue | nodeBorrower, "Bob", {1}},
        {nodeOverdue | nodeBorrower, "Cy", {}},
        {nodeUnclassified, "Unclassified", {4, 5}},
        {nodeUpcoming, "Upcoming Releases", {2, 3, 4}},
        {nodeMyCollection | nodeCategory, "Horror", {1}},
        {nodeAll | nodeCategory, "Drama", {}},
        {nodeLoaned | nodeBorrower, "Bob", {1}},
        {nodeAll | nodePersonCollection, "Bob", {5}},
        {nodeAll | nodePersonCollection, "Nobody", {}},
        {kFolderFlags, "Nothing here", {}},
    };
    // The flags are streamed in hex along with the value, so a failure names the case it came
    // from.
    for (const Case &c : cases)
        EXPECT_EQ(NodeDiscs(c.flags, c.value), c.discs) << std::hex << c.flags << " " << c.value;
    // A vendor node under Ordered uses column set 2.
    EXPECT_EQ(ColumnSetOfFlags(nodeOrdered | nodeVendor), 2);
    // Actor and director values show their page in the preview; the address
    // reads back as the same name.
    const PageRequest actor = DecodePageAddress(NodePreviewAddress(nodeAll | nodeActor, "Tom & Jerry/2"));
    // The name has an ampersand and a slash in it, and it must come back unchanged from the
    // encoded address.
    EXPECT_EQ(actor.kind, PageKind::listItem);
    EXPECT_EQ(actor.listKind, kindActor);
    EXPECT_EQ(actor.name, "Tom & Jerry/2");
    EXPECT_EQ(DecodePageAddress(NodePreviewAddress(nodeAll | nodeDirector, "Ridley")).listKind, kindDirector);
    // Category nodes have no preview page, so their address is the empty string.
    EXPECT_EQ(NodePreviewAddress(nodeAll | nodeCategory, "Drama"), "");
    // A borrower node previews that person's page.
    const PageRequest borrower = DecodePageAddress(NodePreviewAddress(nodeOverdue | nodeBorrower, "Bob"));
    EXPECT_EQ(borrower.listKind, kindPerson);
    EXPECT_EQ(borrower.name, "Bob");
    EXPECT_EQ(ColumnSetOfFlags(nodeAll | nodeFolder), 0);
    EXPECT_EQ(ColumnSetOfFlags(nodeUpcoming | nodeReleaseDate), 6);
    EXPECT_EQ(ColumnSetOfFlags(nodeOverdue | nodeBorrower), 3);
    // Overdue once the due day has passed, not on it.
    CDVDMovieQuery dueDay(&db);
    // The loan is due on 2090-05-01, and the query is dated that same day.
    BuildNodeQuery(dueDay, nodeOverdue, "Overdue", COleDateTime(2090, 5, 1));
    CDVDMovieSet set(&db);
    ASSERT_TRUE(set.Open(dueDay, CDVDMovieSet::dbReadOnly));
    // No rows on the due day itself: a loan is overdue only from the next day on.
    EXPECT_TRUE(set.IsEOF());
    // Under Overdue the borrower list is still every person but the current one, the same as under
    // Loaned.
    EXPECT_EQ(Texts(LoadGroupingValues(db, nodeOverdue, groupingBorrower, kToday)),
              (std::vector<std::string>{"Bob", "Cy"}));
}

TEST_F(Explorer, RootLabelsCarryTheirCounts)
{
    // Taken once here and reused at the end for the label without a count.
    const CQuillDatabase::CollectionCounts counts = db.GetCollectionCounts();
    std::vector<std::string> labels;
    for (const ExplorerRoot &root : ExplorerRoots())
        labels.push_back(RootLabel(root, counts, true));
    // Counts use the real date. Disc 1's loan is due in 2090, so Overdue is 0, and discs 2, 3 and
    // 4 are dated in the future, so Upcoming is 3.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"All  (5)", "My Collection  (1)", "Loaned  (1)", "Overdue  (0)", "Ordered  (1)",
                                        "Wishlist  (1)", "Unclassified  (2)", "Upcoming Releases  (3)"}));
    // The count takes the real date: a loan due long ago is overdue now.
    ASSERT_TRUE(db.Connection().Execute("UPDATE owneddvd SET loandue = '2000-01-01' WHERE dvdid = 1"));
    // Index 3 is the Overdue root, in the order the list above shows.
    EXPECT_EQ(RootLabel(ExplorerRoots()[3], db.GetCollectionCounts(), true), "Overdue  (1)");
    // Passing false drops the count and its two-space gap, leaving the bare root name.
    EXPECT_EQ(RootLabel(ExplorerRoots()[0], counts, false), "All");

    // A second, empty database in the same directory checks that every root reads "(0)" when no
    // rows exist.
    CQuillDatabase empty;
    ASSERT_TRUE(CreateAndOpen(empty, dir.File("empty.dvd")));
    for (const ExplorerRoot &root : ExplorerRoots()) {
        const std::string label = RootLabel(root, empty.GetCollectionCounts(), true);
        EXPECT_EQ(label, std::string(root.name) + "  (0)");
    }
}

TEST_F(Explorer, NewFoldersTakeTheNextFreeName)
{
    std::string first, second, third;
    // A parent of -1 makes a top-level folder.
    const long a = AddNewFolder(db, -1, first);
    const long b = AddNewFolder(db, -1, second);
    // The child of the first folder still gets "(3)", because the name is checked across the whole
    // tree and not only among its siblings.
    const long c = AddNewFolder(db, a, third);
    EXPECT_NE(a, -1);
    EXPECT_NE(b, -1);
    EXPECT_NE(c, -1);
    EXPECT_EQ(first, "New Folder");
    EXPECT_EQ(second, "New Folder (2)");
    EXPECT_EQ(third, "New Folder (3)"); // a name stands for one folder in the whole tree
    // Setting -1 leaves no current person.
    db.SetCurrentPersonId(-1);
    std::string none;
    EXPECT_EQ(AddNewFolder(db, -1, none), -1); // nobody has no folders
}

TEST_F(Explorer, FolderDropsRefuseItselfAndItsSubtree)
{
    // Top holds Mid, which holds Low, and Other sits beside Top.
    const long top = db.AddFolder("Top", -1);
    const long mid = db.AddFolder("Mid", top);
    db.AddFolder("Low", mid);
    const long other = db.AddFolder("Other", -1);
    std::string status;
    // The arguments are the dragged folder's id and the target folder's name; a drop onto the
    // folder's own name is refused with a fixed message.
    EXPECT_FALSE(DropFolder(db, top, "Top", status));
    EXPECT_EQ(status, "Can't drop a folder onto itself");
    // Low lies two levels under Top, so the drop is refused as a drop into its own subtree.
    EXPECT_FALSE(DropFolder(db, top, "Low", status));
    EXPECT_EQ(status, kFolderIntoSubtree);
    // After both refusals the top level still holds exactly Top and Other.
    EXPECT_EQ(db.LoadFolderTree().size(), 2u); // unchanged

    EXPECT_TRUE(DropFolder(db, mid, "Other", status));
    // A drop that succeeds leaves the status empty, clearing the previous refusal text.
    EXPECT_EQ(status, "");
    const auto tree = db.LoadFolderTree();
    // LoadFolderTree returns the top-level nodes, so Other is looked for among them by id.
    const auto otherNode = std::find_if(tree.begin(), tree.end(), [&](const auto &n) { return n.id == other; });
    ASSERT_NE(otherNode, tree.end());
    ASSERT_EQ(otherNode->children.size(), 1u);
    EXPECT_EQ(otherNode->children[0].name, "Mid");
    EXPECT_EQ(otherNode->children[0].children.size(), 1u); // its subtree came along
}

TEST_F(Explorer, DropTargetsEffectsAndTexts)
{
    struct Case {
        uint32_t flags;
        bool ctrl;
        DropEffect effect;
        const char *status;
    } cases[] = {
        {nodeMyCollection, false, dropMove, "Mark movie(s) owned"},
        {nodeOrdered, true, dropMove, "Mark movie(s) ordered"},
        {nodeWishlist, false, dropMove, "Place movie(s) in wishlist"},
        {nodeUnclassified, false, dropMove, "Mark movie(s) unclassified"},
        {nodeAll, false, dropNone, ""},
        {nodeLoaned, false, dropNone, ""},
        {nodeUpcoming, false, dropNone, ""},
        {nodeAll | nodeActor, false, dropNone, ""},
        {nodeAll | nodeReleaseStudio, false, dropNone, ""},
        {nodeAll | nodeCategory, false, dropMove, "Replace movie category"},
        {nodeAll | nodeCategory, true, dropCopy, "Add movie into category"},
        {kFolderFlags, false, dropMove, "Move movie to folder"},
        {kFolderFlags, true, dropCopy, "Add movie to folder"},
        {nodeAll | nodePersonCollection, false, dropMove, "Add movie to this collection"},
        {nodeWishlist | nodePriority, true, dropMove, "Place movie(s) in wishlist with priority"},
        {nodeOrdered | nodeVendor, false, dropMove, "Mark movie(s) ordered from vendor"},
        {nodeAll | nodeStudio, false, dropMove, "Replace release studio of movie(s)"},
        {nodeLoaned | nodeBorrower, false, dropMove, "Mark movie(s) as lent"},
    };
    for (const Case &c : cases) {
        // Ctrl turns a drop into a copy only on category and folder nodes. On Ordered and on
        // wishlist priority nodes it stays a move, and root nodes such as All, Loaned and Upcoming
        // take nothing.
        const DropEffect effect = DiscDropEffect(c.flags, c.ctrl);
        EXPECT_EQ(effect, c.effect) << std::hex << c.flags;
        // The status text gets its copy flag from the effect the node chose, not straight from the
        // Ctrl key.
        EXPECT_EQ(DiscDropStatusText(c.flags, effect == dropCopy), c.status) << std::hex << c.flags;
    }
}

TEST_F(Explorer, SeveralDiscsAreAskedAboutFirst)
{
    // A single disc is never asked about on a category drop.
    EXPECT_TRUE(DiscDropQuestion(nodeAll | nodeCategory, true, 1, "Drama").IsEmpty());
    const DropQuestion add = DiscDropQuestion(nodeAll | nodeCategory, true, 3, "Drama");
    EXPECT_EQ(add.text, "Add the 3 selected movies to the category 'Drama'?");
    EXPECT_EQ(add.caption, "Confirm Add Category");
    EXPECT_EQ(DiscDropQuestion(nodeAll | nodeCategory, false, 2, "Drama").text,
              "Move the 2 selected movies into the category 'Drama'?");
    EXPECT_EQ(DiscDropQuestion(nodeAll | nodeStudio, false, 2, "Acme").text,
              "Set the 2 selected movies to be release by Acme?");
    // The loan question has its own caption.
    EXPECT_EQ(DiscDropQuestion(nodeLoaned | nodeBorrower, false, 2, "Bob").caption, "Confirm Loan");
    EXPECT_EQ(DiscDropQuestion(nodeOrdered | nodeVendor, false, 2, "Shop").text,
              "Set the 2 selected movies to be ordered from Shop?");
    // Marking discs owned is never asked about, even for five of them.
    EXPECT_TRUE(DiscDropQuestion(nodeMyCollection, false, 5, "My Collection").IsEmpty());

    // Three discs with Ctrl on a category: asked with the count, then added.
    const DiscDropOutcome out = DropDiscsOnNode(db, ui, nodeAll | nodeCategory, "Drama", {1, 2, 3}, true, kToday);
    // The exact question, with its count, shows that the scripted answer came before any change.
    ASSERT_EQ(ui.Questions(), (std::vector<std::string>{"Add the 3 selected movies to the category 'Drama'?"}));
    // changed counts the discs altered: all three here.
    EXPECT_EQ(out.changed, 3);
    EXPECT_EQ(NodeDiscs(nodeAll | nodeCategory, "Drama"), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(NodeDiscs(nodeAll | nodeCategory, "Horror"), (std::vector<long>{1})); // copy keeps it
}

TEST_F(Explorer, DiscDropsChangeTheDiscs)
{
    // A move onto a category under My Collection replaces the categories
    // and marks the disc owned.
    DropDiscsOnNode(db, ui, nodeMyCollection | nodeCategory, "Drama", {1}, false, kToday);
    // A move replaces the categories, so disc 1 loses Horror.
    EXPECT_EQ(NodeDiscs(nodeAll | nodeCategory, "Horror"), (std::vector<long>{}));
    DropDiscsOnNode(db, ui, nodeMyCollection | nodeCategory, "Drama", {4}, false, kToday);
    // The root node is queried with an empty value. Disc 4, which had no state, is now owned
    // beside disc 1.
    EXPECT_EQ(NodeDiscs(nodeMyCollection, ""), (std::vector<long>{1, 4}));
    // Both drops carried a single disc, so nothing was asked.
    EXPECT_TRUE(ui.Questions().empty());

    // A borrower takes only the discs the current person owns.
    const DiscDropOutcome lent = DropDiscsOnNode(db, ui, nodeLoaned | nodeBorrower, "Cy", {2, 4}, false, kToday);
    EXPECT_EQ(lent.changed, 1);
    // The refused disc gives a note naming its title, and the drop still goes on for the rest.
    EXPECT_EQ(lent.notes, (std::vector<std::string>{"You can't loan 'Brazil' since you don't own it!"}));
    EXPECT_EQ(NodeDiscs(nodeLoaned | nodeBorrower, "Cy"), (std::vector<long>{4}));

    // Unclassified asks even for one disc; No changes nothing.
    ui.answers = {false, true};
    // confirmed is false when the question is declined.
    EXPECT_FALSE(DropDiscsOnNode(db, ui, nodeUnclassified, "Unclassified", {2}, false, kToday).confirmed);
    // Disc 2 is still wished after the No.
    EXPECT_EQ(NodeDiscs(nodeWishlist, ""), (std::vector<long>{2}));
    DropDiscsOnNode(db, ui, nodeUnclassified, "Unclassified", {2}, false, kToday);
    EXPECT_EQ(NodeDiscs(nodeWishlist, ""), (std::vector<long>{}));

    // Vendor, priority, studio, folder and another person's collection.
    DropDiscsOnNode(db, ui, nodeOrdered | nodeVendor, "Shop", {5}, false, kToday);
    // Bob's disc 5 is now ordered from Shop alongside disc 3.
    EXPECT_EQ(NodeDiscs(nodeOrdered | nodeVendor, "Shop"), (std::vector<long>{3, 5}));
    DropDiscsOnNode(db, ui, nodeWishlist | nodePriority, "low", {2}, false, kToday);
    EXPECT_EQ(NodeDiscs(nodeWishlist | nodePriority, "low"), (std::vector<long>{2}));
    DropDiscsOnNode(db, ui, nodeAll | nodeStudio, "Buena Vista", {3}, false, kToday);
    // The drop went onto a Studio node but reads back through a ReleaseStudio node, so the studio
    // drop sets the release studio.
    EXPECT_EQ(NodeDiscs(nodeAll | nodeReleaseStudio, "Buena Vista"), (std::vector<long>{3}));
    // Ctrl on a folder node copies the disc into the folder named "Keep".
    DropDiscsOnNode(db, ui, kFolderFlags, "Keep", {3}, true, kToday);
    EXPECT_EQ(NodeDiscs(kFolderFlags, "Keep"), (std::vector<long>{3}));
    DropDiscsOnNode(db, ui, nodeAll | nodePersonCollection, "Cy", {3}, false, kToday);
    EXPECT_EQ(NodeDiscs(nodeAll | nodePersonCollection, "Cy"), (std::vector<long>{3}));
    // A drop on a node that takes nothing changes nothing.
    EXPECT_EQ(DropDiscsOnNode(db, ui, nodeAll | nodeActor, "Someone", {3}, false, kToday).changed, 0);
}

TEST_F(Explorer, FailedDropsLeaveTheMovieAsItWas)
{
    // The new category cannot be linked: the move must not have removed
    // the old one, and a category drop of several names is all or nothing.
    const long drama = db.LookupListItem(kindCategory, "Drama", true);
    const long comedy = db.LookupListItem(kindCategory, "Comedy", true);
    {
        // While this object lives, inserts into moviecategory fail; the refusal ends when the
        // block closes.
        CRefusedChange refusal(db, "moviecategory", "INSERT");
        ASSERT_TRUE(refusal.made) << refusal.error;
        // The move must insert Drama before removing Horror, or the failed insert would leave the
        // disc with no category.
        EXPECT_EQ(DropDiscsOnNode(db, ui, nodeAll | nodeCategory, "Drama", {1}, false, kToday).changed, 0);
        // A drop of two categories onto disc 1 reports failure as a whole.
        EXPECT_FALSE(DropListItemsOnMovieDisc(db, kindCategory, {drama, comedy}, 1, 1, true));
    }
    // Read after the refusal has ended: only Horror is linked.
    EXPECT_EQ(db.Connection()
                  .QueryValue("SELECT group_concat(categoryname) FROM moviecategory JOIN category USING (categoryid) "
                              "WHERE movieid = 1")
                  .AsText(),
              "Horror");
}

TEST_F(Explorer, IdBlocksRoundTripAndShortOnesAreRefused)
{
    std::vector<long> ids;
    // 70000 needs more than two bytes, so the round trip covers wider ids.
    const std::string block = EncodeIdBlock({7, 70000, 3});
    // The size and the first four bytes are fixed for three ids.
    EXPECT_EQ(block.size(), 20u);
    EXPECT_EQ(block.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    ASSERT_TRUE(DecodeIdBlock(block, ids));
    EXPECT_EQ(ids, (std::vector<long>{7, 70000, 3}));
    // A block one byte short is refused.
    EXPECT_FALSE(DecodeIdBlock(block.substr(0, 19), ids));
    // A malformed eight-byte block is refused as well.
    EXPECT_FALSE(DecodeIdBlock(std::string("\xff\xff\xff\xff\0\0\0\0", 8), ids));
}

} // namespace

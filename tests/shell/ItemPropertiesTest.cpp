/*
 * Tests the item properties page against a catalogue fixture: which tab title and fields each list
 * kind shows, how LoadItemProperties and StoreItemProperties carry an item's name and biography to
 * and from the database, and what a refused store leaves behind. Store wraps StoreItemProperties
 * so each call starts from an empty error. Refusals must return false with a fixed message and
 * write nothing, and a store that fails partway through must undo the whole change.
 */
#include "shell/ItemProperties.h"
#include "CatalogueFixture.h"

namespace {

class ItemPropertiesTest : public CCatalogueTest {
protected:
    // The error is cleared before every call, so inside a loop each assertion reads only the
    // message from its own call. The name and the biography go in together as one value.
    bool Store(ListKind kind, long id, const std::string &name, const std::string &biography = {})
    {
        error.clear();
        return StoreItemProperties(db, kind, id, {name, biography}, error);
    }
    // Holds the last refusal text set by Store or by LoadItemProperties.
    std::string error;
};

TEST_F(ItemPropertiesTest, PageByKind)
{
    const ItemPropertiesPage actor = DescribeItemPropertiesPage(kindActor);
    EXPECT_EQ(actor.tabTitle, "Actor");
    EXPECT_TRUE(actor.biography);
    // Each of these kinds gets its own tab title but no biography field; in this test only the
    // actor page has one.
    for (auto [kind, title] : {std::pair{kindStudio, "Studio"},
                               {kindCategory, "Category"},
                               {kindAwardCategory, "Award category"},
                               {kindPriority, "Priority"}}) {
        const ItemPropertiesPage page = DescribeItemPropertiesPage(kind);
        EXPECT_EQ(page.tabTitle, title);
        EXPECT_FALSE(page.biography) << title;
    }
}

TEST_F(ItemPropertiesTest, ActorNameAndBiographyRoundTrip)
{
    const long actor = Item(kindActor, "Humphrey Bogart");
    ASSERT_TRUE(db.SetBiography(actor, "Born in New York."));
    ItemProperties item;
    ASSERT_TRUE(LoadItemProperties(db, kindActor, actor, item, error));
    EXPECT_EQ(item.name, "Humphrey Bogart");
    EXPECT_EQ(item.biography, "Born in New York.");

    // Blanks around the name are trimmed ("  Humphrey DeForest Bogart " is stored without them),
    // while the biography keeps its \r\n line break unchanged.
    EXPECT_TRUE(Store(kindActor, actor, "  Humphrey DeForest Bogart ", "Born in New York, 1899.\r\nActor.")) << error;
    EXPECT_EQ(db.GetActorName(actor), "Humphrey DeForest Bogart");
    EXPECT_EQ(db.GetBiography(actor), "Born in New York, 1899.\r\nActor.");

    // A change of letter case alone is the same item, not a clash.
    EXPECT_TRUE(Store(kindActor, actor, "HUMPHREY DEFOREST BOGART", "")) << error;
    EXPECT_EQ(db.GetActorName(actor), "HUMPHREY DEFOREST BOGART");
    EXPECT_EQ(db.GetBiography(actor), "");

    // Studios are renamed through the same path; the biography argument is left at its empty
    // default.
    const long studio = Item(kindStudio, "Warner");
    EXPECT_TRUE(Store(kindStudio, studio, "Warner Bros.")) << error;
    EXPECT_EQ(db.GetStudioName(studio), "Warner Bros.");
}

TEST_F(ItemPropertiesTest, RefusalsChangeNothingAndSayWhy)
{
    const long bogart = Item(kindActor, "Humphrey Bogart");
    Item(kindActor, "Lauren Bacall");
    ASSERT_TRUE(db.SetBiography(bogart, "old"));

    struct Case {
        ListKind kind;
        long id;
        std::string name;
        std::string error;
    } cases[] = {
        {kindActor, bogart, "  ", "Please enter a name for the actor."},
        {kindActor, bogart, "lauren bacall", "Another actor is already named \"lauren bacall\"."},
        {kindActor, 999, "Somebody", "This actor is no longer in the collection."},
        {kindMovie, 1, "Anything", "This list has no items of its own to edit."},
    };
    // Every case passes the biography "new" as well, so the checks after the loop show that no
    // field was written on any refusal.
    for (const Case &c : cases) {
        EXPECT_FALSE(Store(c.kind, c.id, c.name, "new")) << c.name;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(db.GetActorName(bogart), "Humphrey Bogart");
    EXPECT_EQ(db.GetBiography(bogart), "old");
    ItemProperties item;
    // Loading an id that is not in the collection fails, just as storing to it does.
    EXPECT_FALSE(LoadItemProperties(db, kindActor, 999, item, error));
}

TEST_F(ItemPropertiesTest, NameAndBiographyAreOneChange)
{
    const long actor = Item(kindActor, "Humphrey Bogart");
    // The trigger aborts any update of the biography column, so the store fails after the rename
    // has already been applied.
    ASSERT_TRUE(db.Connection().Execute("CREATE TRIGGER refuse BEFORE UPDATE OF biography ON actor "
                                        "BEGIN SELECT RAISE(ABORT, 'biography refused'); END"));
    EXPECT_FALSE(Store(kindActor, actor, "Bogie", "A new biography."));
    // rfind at position 0 checks that the message starts with the fixed prefix; the database's own
    // reason follows after the newline.
    EXPECT_EQ(error.rfind("Could not save the actor.\n", 0), 0u) << error;
    EXPECT_NE(error.find("biography refused"), std::string::npos) << error;
    EXPECT_EQ(db.GetActorName(actor), "Humphrey Bogart"); // the rename went back with it
}

} // namespace

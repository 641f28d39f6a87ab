// The page window's commands and the search bar's "&Go", decided without a
// window.
#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "pages/PageCommands.h"
#include "query/DiscCommands.h"

using namespace quill;

namespace {

// A vendor whose title search does nothing, so only the names and number given to the constructor
// affect the menu.
class NamedVendor : public CVendor {
public:
    using CVendor::CVendor;
    void SearchTitle(CHtmlView *, const std::string &) override {}
};

TEST(PageCommandMenus, FindAtSkipsIgnoredVendorsAndNumbersTheRest)
{
    NamedVendor a("Shop A", "Shop A Display", 1), b("Shop B", "Shop B Display", 2),
        c("Site C", "Site C Display", 10001);
    const CVendorList vendors = {&a, &b, &c};
    // Ignored vendors are matched by display name only: "Shop B Display" removes Shop B, while
    // "Shop A" matches no display name, so Shop A stays. The vendors left are numbered from 36000
    // in list order and labelled with their short name.
    const auto entries = FindAtEntries(vendors, {"Shop B Display", "Shop A"});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 36000);
    EXPECT_EQ(entries[0].label, "Find at Shop A");
    EXPECT_EQ(entries[1].id, 36001);
    EXPECT_EQ(entries[1].label, "Find at Site C");
    EXPECT_EQ(entries[1].name, "Site C");
    // When every display name is ignored the menu has no entries at all.
    EXPECT_TRUE(FindAtEntries(vendors, {"Shop A Display", "Shop B Display", "Site C Display"}).empty());
}

TEST(SearchBar, HistoryKeepsOneEntryPerTextNewestFirst)
{
    std::vector<std::string> history;
    AddToSearchHistory(history, "Alien");
    AddToSearchHistory(history, "Brazil");
    // Adding "ALIEN" removes the earlier "Alien" regardless of case and puts the new spelling
    // first, leaving {"ALIEN", "Brazil"}.
    AddToSearchHistory(history, "ALIEN");
    EXPECT_EQ(history, (std::vector<std::string>{"ALIEN", "Brazil"}));
    // Go is enabled only when both the text and the second argument are non-empty.
    EXPECT_TRUE(IsSearchGoEnabled("x", "IMDb"));
    EXPECT_FALSE(IsSearchGoEnabled("", "IMDb"));
    EXPECT_FALSE(IsSearchGoEnabled("x", ""));
}

class ShownDiscCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        // Three people, of whom "Me" becomes the current person and so must never be offered as a
        // borrower.
        me = db.AddListItem(kindPerson, "Me");
        zed = db.AddListItem(kindPerson, "Zed");
        ann = db.AddListItem(kindPerson, "ann");
        db.SetCurrentPersonId(me);
        std::string title = "Heat";
        movie = db.AddMovie(title, std::string("1995"), 170, 3, -1, -1, -1, 1);
        disc = db.AddDiscFromTexts({});
        ASSERT_TRUE(db.LinkMovieDisc(movie, disc));
        page.kind = PageKind::disc;
        page.shown = true;
        page.dvdid = disc;
        page.movieid = movie;
    }
    CTempDir dir;
    CQuillDatabase db;
    long me = -1, zed = -1, ann = -1, movie = -1, disc = -1;
    PageTarget page;
};

TEST_F(ShownDiscCommands, LoanToOffersEveryoneButTheCurrentPerson)
{
    // "ann" comes before "Zed", so the order ignores case; entry ids count up from 37000, and each
    // entry carries its person's id.
    const auto entries = LoanToEntries(db);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].label, "ann");
    EXPECT_EQ(entries[0].id, 37000);
    EXPECT_EQ(entries[0].itemid, ann);
    EXPECT_EQ(entries[1].label, "Zed");
    EXPECT_EQ(entries[1].id, 37001);
}

TEST_F(ShownDiscCommands, StatusCommandsFollowTheDiscState)
{
    // Each case gives the expected enabled state of the Returned, Ordered and Owned commands for
    // one disc state.
    struct Case {
        const char *state;
        bool returned, ordered, owned;
    };
    // The same disc moved through its states; the page reached by title
    // (no disc id) acts on the movie's first disc.
    PageTarget byTitle = page;
    // With no disc id the commands must fall back to the movie's first disc, so both targets are
    // checked in every state.
    byTitle.dvdid = -1;
    auto check = [&](const Case &c) {
        for (const PageTarget &target : {page, byTitle}) {
            const PageCommandState state = GetPageCommandState(db, target);
            EXPECT_TRUE(state.findAt && state.loanTo && state.properties) << c.state;
            EXPECT_EQ(state.returned, c.returned) << c.state;
            EXPECT_EQ(state.ordered, c.ordered) << c.state;
            EXPECT_EQ(state.owned, c.owned) << c.state;
        }
    };
    // An unclassified disc cannot be lent: the loan is refused with notOwned and nothing is
    // recorded.
    check({"unclassified", false, false, false});
    EXPECT_EQ(LoanShownDisc(db, byTitle, zed), LoanResult::notOwned);
    EXPECT_FALSE(db.IsLoaned(disc));
    ASSERT_TRUE(db.MarkWished(disc, 0));
    check({"wished", false, true, true});
    // Ordering through the title-only target still marks the linked disc, which IsOrdered then
    // confirms.
    ASSERT_TRUE(MarkShownDiscOrdered(db, byTitle, COleDateTime(2024, 3, 2, 0, 0, 0)));
    EXPECT_TRUE(db.IsOrdered(disc));
    check({"ordered", false, false, true});
    ASSERT_TRUE(MarkShownDiscOwned(db, page));
    check({"owned", false, false, false});
    EXPECT_EQ(LoanShownDisc(db, page, zed), LoanResult::loaned);
    check({"loaned", true, false, false});
    std::string borrower;
    ASSERT_TRUE(db.GetBorrowerName(disc, borrower));
    EXPECT_EQ(borrower, "Zed");
    // Returning through the title-only target clears the loan, so a second return on the same disc
    // fails.
    EXPECT_TRUE(ReturnShownDisc(db, byTitle));
    check({"returned", false, false, false});
    EXPECT_FALSE(ReturnShownDisc(db, page));
}

// The page's Owned is the disc list's Mark owned: a wished disc becomes owned
// with no purchase price, not a price of 0.00.
TEST_F(ShownDiscCommands, OwnedFromThePageStoresNoPriceLikeTheList)
{
    // A second disc goes through the list's MarkDiscsOwned, so both routes can be compared on the
    // stored price.
    const long listed = db.AddDiscFromTexts({});
    for (long dvdid : {disc, listed})
        ASSERT_TRUE(db.MarkWished(dvdid, 0));
    ASSERT_TRUE(MarkShownDiscOwned(db, page));
    ASSERT_EQ(MarkDiscsOwned(db, {listed}), 1);
    for (long dvdid : {disc, listed}) {
        // The owneddvd row is read directly, because only a NULL in column 0 tells "no price"
        // apart from 0.00.
        const auto stmt = db.Connection().Prepare("SELECT purchaseprice FROM owneddvd WHERE dvdid = ?1");
        ASSERT_TRUE(stmt);
        stmt->BindAll({CDbValue(dvdid)});
        ASSERT_TRUE(stmt->Step()) << dvdid;
        EXPECT_TRUE(stmt->IsNull(0)) << dvdid;
    }
}

TEST_F(ShownDiscCommands, PagesWithoutADiscOfferOnlyWhatFits)
{
    PageTarget actor;
    actor.kind = PageKind::listItem;
    actor.shown = true;
    actor.itemid = db.AddListItem(kindActor, "Al");
    PageTarget about;
    about.kind = PageKind::about;
    about.shown = true;
    // The Properties command follows the page kind: disc wizard for a disc, list item editor for a
    // named page, nothing for the about page.
    EXPECT_EQ(GetPropertiesTarget(page), PropertiesTarget::discWizard);
    EXPECT_EQ(GetPropertiesTarget(actor), PropertiesTarget::listItem);
    EXPECT_EQ(GetPropertiesTarget(about), PropertiesTarget::none);
    for (const PageTarget &target : {actor, about}) {
        const PageCommandState state = GetPageCommandState(db, target);
        EXPECT_FALSE(state.findAt || state.loanTo || state.returned || state.ordered || state.owned);
        // On a page without a disc a loan gives failed rather than notOwned, since there is no
        // disc whose state could be checked.
        EXPECT_EQ(LoanShownDisc(db, target, zed), LoanResult::failed);
        EXPECT_FALSE(MarkShownDiscOwned(db, target));
    }
    // The title comes from the shown movie; a page without a movie gives an empty string.
    EXPECT_EQ(ShownMovieTitle(db, page), "Heat");
    EXPECT_EQ(ShownMovieTitle(db, about), "");
}

} // namespace

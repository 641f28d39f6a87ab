// The wizard's page set, its buttons, the sheet's title, the cast and track
// lists, and the characters the number fields accept.
#include <gtest/gtest.h>

#include "db/DiscProperties.h"
#include "shell/NumberInput.h"
#include "shell/WizardPages.h"

namespace {

using Pages = std::vector<WizardPage>;
const Pages kCommon = {pageMovie, pageCast, pageCrew, pageSynopsis, pagePersonal, pageDisc, pageLanguages,
                       pageFeatures};

Pages With(Pages head, Pages tail)
{
    Pages pages = std::move(head);
    pages.insert(pages.end(), kCommon.begin(), kCommon.end());
    pages.insert(pages.end(), tail.begin(), tail.end());
    return pages;
}

TEST(WizardPageSet, AddModeStartsWithPurchaseInfoAndFollowsTheBeginChoice)
{
    CWizardPageSet set(true, beginNewMovie, statusNone);
    EXPECT_EQ(set.Pages(), With({pageBegin}, {pageStatus, pagePurchase, pageFolders, pageFinished}));
    EXPECT_EQ(set.NextAfter(pageBegin), pageMovie);
    EXPECT_EQ(set.NextAfter(pageFinished), -1);

    EXPECT_FALSE(set.LeaveBegin(beginNewMovie));
    EXPECT_TRUE(set.LeaveBegin(beginExistingMovie));
    EXPECT_EQ(set.Pages(), With({pageBegin, pageFindMovie}, {pageStatus, pagePurchase, pageFolders, pageFinished}));
    EXPECT_TRUE(set.LeaveBegin(beginNewMovie));
    EXPECT_FALSE(set.Contains(pageFindMovie));
}

TEST(WizardPageSet, LeavingStatusSwapsTheStatusPage)
{
    CWizardPageSet set(true, beginNewMovie, statusNone);
    // Back towards "Features" without a choice: neither page stays.
    EXPECT_TRUE(set.LeaveStatus(statusNone));
    EXPECT_EQ(set.Pages(), With({pageBegin}, {pageStatus, pageFolders}));
    EXPECT_EQ(set.NextAfter(pageFolders), -1);
    EXPECT_TRUE(set.LeaveStatus(statusWished));
    EXPECT_EQ(set.Pages(), With({pageBegin}, {pageStatus, pageFolders, pageWishlist, pageFinished}));
    EXPECT_TRUE(set.LeaveStatus(statusOrdered));
    EXPECT_EQ(set.Pages(), With({pageBegin}, {pageStatus, pageFolders, pageOrder, pageFinished}));
    EXPECT_FALSE(set.LeaveStatus(statusOrdered));
    // A begin choice rebuilt afterwards keeps the chosen status.
    EXPECT_TRUE(set.LeaveBegin(beginExistingMovie));
    EXPECT_EQ(set.Pages(), With({pageBegin, pageFindMovie}, {pageStatus, pageOrder, pageFolders, pageFinished}));
}

TEST(WizardPageSet, PropertiesModeShowsThePageOfTheDiscsStatusAndSwapsAtOnce)
{
    const struct {
        int status;
        WizardPage page;
    } cases[] = {{statusOwned, pagePurchase}, {statusWished, pageWishlist}, {statusOrdered, pageOrder},
                 {statusNone, pageStatus}};
    for (const auto &c : cases)
        EXPECT_EQ(CWizardPageSet(false, beginNewMovie, c.status).Pages(), With({}, {c.page, pageFolders}));

    CWizardPageSet set(false, beginNewMovie, statusNone);
    EXPECT_EQ(set.ChangeStatus(pageStatus, statusWished), pageWishlist);
    EXPECT_EQ(set.Pages(), With({}, {pageFolders, pageWishlist}));
    EXPECT_EQ(set.ChangeStatus(pageWishlist, statusOwned), pagePurchase);
    EXPECT_EQ(set.Pages(), With({}, {pageFolders, pagePurchase}));
    EXPECT_EQ(set.GetStatus(), statusOwned);
}

TEST(WizardButtonsTest, ButtonsFollowTheTitleAndTheStatusChoice)
{
    auto buttons = [](WizardPage page, const std::string &title, int choice) {
        const WizardButtons b = ButtonsOf(page, title, choice);
        return std::string(b.back ? "B" : "") + (b.next ? "N" : "") + (b.finishOnly ? "F" : "");
    };
    EXPECT_EQ(buttons(pageBegin, "", -1), "N");
    EXPECT_EQ(buttons(pageMovie, "", -1), "B");
    EXPECT_EQ(buttons(pageMovie, "  ", -1), "BN"); // blanks count as a title
    EXPECT_EQ(buttons(pageStatus, "x", statusNone), "B");
    EXPECT_EQ(buttons(pageStatus, "x", statusWished), "BN");
    EXPECT_EQ(buttons(pageFinished, "x", 0), "F");
    EXPECT_EQ(buttons(pageCast, "", -1), "BN");
}

TEST(WizardTexts, SheetTitleAndTrackText)
{
    EXPECT_EQ(PropertiesSheetTitle("DVD", "Heat"), "DVD Properties - Heat");
    EXPECT_EQ(PropertiesSheetTitle("", "Heat"), "Properties - Heat");
    EXPECT_EQ(PropertiesSheetTitle("DVD", ""), "DVD Properties");
    EXPECT_EQ(AudioTrackText({"English", "DTS"}), "English - DTS");
}

TEST(WizardLists, CastRowsReplaceByActorAndMoveAsASelection)
{
    std::vector<CastRow> cast;
    EXPECT_EQ(AddCastRow(cast, "Al Pacino", "Hanna"), 0u);
    EXPECT_EQ(AddCastRow(cast, "Robert De Niro", "Neil"), 1u);
    EXPECT_EQ(AddCastRow(cast, "al pacino", "Vincent Hanna"), 0u);
    EXPECT_EQ(cast, (std::vector<CastRow>{{"Al Pacino", "Vincent Hanna"}, {"Robert De Niro", "Neil"}}));

    std::vector<CastRow> rows = {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}};
    std::vector<bool> selected = {true, false, true, true};
    MoveRows(rows, selected, true); // "a" cannot move up; "c" and "d" move past "b"
    EXPECT_EQ(rows, (std::vector<CastRow>{{"a", ""}, {"c", ""}, {"d", ""}, {"b", ""}}));
    EXPECT_EQ(selected, (std::vector<bool>{true, true, true, false}));
    MoveRows(rows, selected, false);
    EXPECT_EQ(rows, (std::vector<CastRow>{{"b", ""}, {"a", ""}, {"c", ""}, {"d", ""}}));
}

TEST(WizardLists, TracksOfOneLanguageInSeveralFormatsAreAllKept)
{
    std::vector<AudioTrack> tracks;
    EXPECT_EQ(AddAudioTracks(tracks, "English", {"Dolby Digital 5.1", "DTS"}), 2u);
    EXPECT_EQ(AddAudioTracks(tracks, "English", {"DTS"}), 0u);
    EXPECT_EQ(AddAudioTracks(tracks, "", {"DTS"}), 0u);
    EXPECT_EQ(tracks.size(), 2u);
}

TEST(NumberInput, EachModeFiltersTypedCharacters)
{
    const struct {
        NumberInputMode mode;
        std::u32string text;
        size_t selStart, selEnd;
        char32_t ch;
        bool accepted;
    } cases[] = {
        {numberDigits, U"199", 3, 3, U'5', true},
        {numberDigits, U"199", 3, 3, U'.', false},
        {numberDigits, U"199", 3, 3, U'\b', true},
        {numberNone, U"", 0, 0, U'x', true},
        {numberDecimal, U"12", 2, 2, U'x', false},
        {numberDecimal, U"12", 2, 2, U'.', true},
        {numberDecimal, U"12.5", 4, 4, U'0', true},
        {numberDecimal, U"12.50", 5, 5, U'1', false}, // a third decimal
        {numberDecimal, U"12.50", 0, 0, U'9', true},  // before the point, always
        {numberDecimal, U"12.50", 4, 5, U'1', true},  // replacing a decimal
        {numberDecimal, U"12.50", 2, 2, U'.', false}, // a second point
        {numberDecimal, U"12.50", 1, 3, U'.', true},  // the selection holds the point
        {numberDecimal, U"12.50", 5, 5, U'\b', true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AcceptTypedCharacter(c.mode, c.text, c.selStart, c.selEnd, c.ch), c.accepted)
            << std::string(c.text.begin(), c.text.end()) << " + " << static_cast<char>(c.ch);
}

} // namespace

// The wizard's page set, its buttons, the sheet's title, the cast and track
// lists, and the characters the number fields accept.
#include <gtest/gtest.h>

#include "db/DiscProperties.h"
#include "shell/NumberInput.h"
#include "shell/WizardPages.h"

namespace {

using Pages = std::vector<WizardPage>;
// These are the pages every wizard shares between the mode-specific head and tail.
const Pages kCommon = {pageMovie,    pageCast, pageCrew,      pageSynopsis,
                       pagePersonal, pageDisc, pageLanguages, pageFeatures};

// With() builds an expected page list: the head, then kCommon, then the tail. The tests compare
// whole lists, so page order counts.
Pages With(Pages head, Pages tail)
{
    Pages pages = std::move(head);
    pages.insert(pages.end(), kCommon.begin(), kCommon.end());
    pages.insert(pages.end(), tail.begin(), tail.end());
    return pages;
}

TEST(WizardPageSet, AddModeStartsWithPurchaseInfoAndFollowsTheBeginChoice)
{
    // In add mode the set starts with pageBegin. With no status chosen yet it ends with the
    // status, purchase, folders and finished pages.
    CWizardPageSet set(true, beginNewMovie, statusNone);
    EXPECT_EQ(set.Pages(), With({pageBegin}, {pageStatus, pagePurchase, pageFolders, pageFinished}));
    EXPECT_EQ(set.NextAfter(pageBegin), pageMovie);
    // NextAfter() returns -1 after the last page.
    EXPECT_EQ(set.NextAfter(pageFinished), -1);

    // LeaveBegin() returns whether the page list changed. Keeping the new-movie choice changes
    // nothing, while the existing-movie choice puts pageFindMovie right after pageBegin.
    EXPECT_FALSE(set.LeaveBegin(beginNewMovie));
    EXPECT_TRUE(set.LeaveBegin(beginExistingMovie));
    EXPECT_EQ(set.Pages(), With({pageBegin, pageFindMovie}, {pageStatus, pagePurchase, pageFolders, pageFinished}));
    EXPECT_TRUE(set.LeaveBegin(beginNewMovie));
    // Going back to the new-movie choice removes the find page again.
    EXPECT_FALSE(set.Contains(pageFindMovie));
}

TEST(WizardPageSet, LeavingStatusSwapsTheStatusPage)
{
    CWizardPageSet set(true, beginNewMovie, statusNone);
    // Back towards "Features" without a choice: neither page stays.
    EXPECT_TRUE(set.LeaveStatus(statusNone));
    // Leaving the status page with no status drops both purchase and finished, which makes folders
    // the last page.
    EXPECT_EQ(set.Pages(), With({pageBegin}, {pageStatus, pageFolders}));
    EXPECT_EQ(set.NextAfter(pageFolders), -1);
    // Each status choice puts its own page after folders, followed by finished, in place of the
    // previous status's page.
    EXPECT_TRUE(set.LeaveStatus(statusWished));
    EXPECT_EQ(set.Pages(), With({pageBegin}, {pageStatus, pageFolders, pageWishlist, pageFinished}));
    EXPECT_TRUE(set.LeaveStatus(statusOrdered));
    EXPECT_EQ(set.Pages(), With({pageBegin}, {pageStatus, pageFolders, pageOrder, pageFinished}));
    // Choosing the same status again reports no change.
    EXPECT_FALSE(set.LeaveStatus(statusOrdered));
    // A begin choice rebuilt afterwards keeps the chosen status.
    EXPECT_TRUE(set.LeaveBegin(beginExistingMovie));
    // When the begin choice rebuilds the list, the chosen status's page sits before folders,
    // unlike its place after folders when LeaveStatus added it.
    EXPECT_EQ(set.Pages(), With({pageBegin, pageFindMovie}, {pageStatus, pageOrder, pageFolders, pageFinished}));
}

TEST(WizardPageSet, PropertiesModeShowsThePageOfTheDiscsStatusAndSwapsAtOnce)
{
    const struct {
        int status;
        WizardPage page;
    } cases[] = {{statusOwned, pagePurchase},
                 {statusWished, pageWishlist},
                 {statusOrdered, pageOrder},
                 {statusNone, pageStatus}};
    for (const auto &c : cases)
        EXPECT_EQ(CWizardPageSet(false, beginNewMovie, c.status).Pages(), With({}, {c.page, pageFolders}));

    CWizardPageSet set(false, beginNewMovie, statusNone);
    // ChangeStatus() returns the page that replaces the current one. The new page goes after
    // folders, and GetStatus() follows the latest change.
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
        // The buttons are encoded as letters, B for back, N for next and F for finish only, so
        // each expectation below can be written as a short string.
        return std::string(b.back ? "B" : "") + (b.next ? "N" : "") + (b.finishOnly ? "F" : "");
    };
    EXPECT_EQ(buttons(pageBegin, "", -1), "N");
    // On the movie page, next needs a title. A title of blanks counts, so "  " enables next.
    EXPECT_EQ(buttons(pageMovie, "", -1), "B");
    EXPECT_EQ(buttons(pageMovie, "  ", -1), "BN"); // blanks count as a title
    // On the status page, next needs a status other than statusNone.
    EXPECT_EQ(buttons(pageStatus, "x", statusNone), "B");
    EXPECT_EQ(buttons(pageStatus, "x", statusWished), "BN");
    EXPECT_EQ(buttons(pageFinished, "x", 0), "F");
    // The cast page shows back and next even with an empty title, so the title rule applies to the
    // movie page and not to every page.
    EXPECT_EQ(buttons(pageCast, "", -1), "BN");
}

TEST(WizardTexts, SheetTitleAndTrackText)
{
    EXPECT_EQ(PropertiesSheetTitle("DVD", "Heat"), "DVD Properties - Heat");
    // An empty disc type drops the leading word, and an empty title drops the " - " part.
    EXPECT_EQ(PropertiesSheetTitle("", "Heat"), "Properties - Heat");
    EXPECT_EQ(PropertiesSheetTitle("DVD", ""), "DVD Properties");
    EXPECT_EQ(AudioTrackText({"English", "DTS"}), "English - DTS");
}

TEST(WizardLists, CastRowsReplaceByActorAndMoveAsASelection)
{
    std::vector<CastRow> cast;
    EXPECT_EQ(AddCastRow(cast, "Al Pacino", "Hanna"), 0u);
    EXPECT_EQ(AddCastRow(cast, "Robert De Niro", "Neil"), 1u);
    // The actor matches regardless of letter case. The existing row at index 0 gets the new role
    // and keeps its first spelling of the name.
    EXPECT_EQ(AddCastRow(cast, "al pacino", "Vincent Hanna"), 0u);
    EXPECT_EQ(cast, (std::vector<CastRow>{{"Al Pacino", "Vincent Hanna"}, {"Robert De Niro", "Neil"}}));

    std::vector<CastRow> rows = {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}};
    std::vector<bool> selected = {true, false, true, true};
    // Moving up, each selected row steps over an unselected neighbour. "a" is already at the top
    // and stays there. The selection flags move with their rows.
    MoveRows(rows, selected, true); // "a" cannot move up; "c" and "d" move past "b"
    EXPECT_EQ(rows, (std::vector<CastRow>{{"a", ""}, {"c", ""}, {"d", ""}, {"b", ""}}));
    EXPECT_EQ(selected, (std::vector<bool>{true, true, true, false}));
    // Moving down, the selected block a, c, d moves one place past b, so b ends up at the top.
    MoveRows(rows, selected, false);
    EXPECT_EQ(rows, (std::vector<CastRow>{{"b", ""}, {"a", ""}, {"c", ""}, {"d", ""}}));
}

TEST(WizardLists, TracksOfOneLanguageInSeveralFormatsAreAllKept)
{
    std::vector<AudioTrack> tracks;
    // The return value counts the tracks actually added.
    EXPECT_EQ(AddAudioTracks(tracks, "English", {"Dolby Digital 5.1", "DTS"}), 2u);
    // A language and format pair that is already listed adds nothing.
    EXPECT_EQ(AddAudioTracks(tracks, "English", {"DTS"}), 0u);
    // A track without a language adds nothing.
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
        {numberDigits, U"199", 3, 3, U'5', true},     {numberDigits, U"199", 3, 3, U'.', false},
        {numberDigits, U"199", 3, 3, U'\b', true},    {numberNone, U"", 0, 0, U'x', true},
        {numberDecimal, U"12", 2, 2, U'x', false},    {numberDecimal, U"12", 2, 2, U'-', false},
        {numberDecimal, U"12", 2, 2, U'.', true},     {numberDecimal, U"12.5", 4, 4, U'0', true},
        {numberDecimal, U"1,099", 5, 5, U'.', true}, // "1,099.00" is typed as it is written
        {numberDecimal, U"1.099", 5, 5, U',', true}, // and so is "1.099,00"
        {numberDecimal, U"12.50", 5, 5, U'\b', true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AcceptTypedCharacter(c.mode, c.text, c.selStart, c.selEnd, c.ch), c.accepted)
            << std::string(c.text.begin(), c.text.end()) << " + " << static_cast<char>(c.ch);
}

} // namespace

namespace {

TEST(NameChooser, TypingFindsANameWithoutTickingIt)
{
    const std::vector<std::string> names = {"Michael Bay", "Michael Mann", "Ridley Scott", "Tony Scott"};
    const struct {
        const char *typed;
        int found;
    } cases[] = {{"mich", 0}, {"Michael M", 1}, {"scott", 2}, {"tony", 3}, {"ott", 2}, {"Spielberg", -1}, {"", -1}};
    // Matching ignores letter case and finds text anywhere in a name, not just at its start: "ott"
    // finds "Ridley Scott". The first match in list order wins, and empty text finds nothing.
    for (const auto &c : cases)
        EXPECT_EQ(FindTypedName(names, c.typed), c.found) << c.typed;
}

TEST(NameChooser, EnterTicksTheTypedNameAddingANewOne)
{
    std::vector<std::string> names = {"Michael Bay", "Michael Mann"};
    std::vector<bool> ticked = {false, false};
    // A new name, as typed: not the one found while typing.
    EXPECT_EQ(TickTypedName(names, ticked, "  Michael Man "), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"Michael Bay", "Michael Mann", "Michael Man"}));
    EXPECT_EQ(ticked, (std::vector<bool>{false, false, true}));
    // A listed name in another letter case is that name.
    EXPECT_EQ(TickTypedName(names, ticked, "michael mann"), 1);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(ticked, (std::vector<bool>{false, true, true}));
    // Text that is blank after trimming returns -1 and leaves both lists unchanged.
    EXPECT_EQ(TickTypedName(names, ticked, "   "), -1);
    EXPECT_EQ(names.size(), 3u);
}

} // namespace

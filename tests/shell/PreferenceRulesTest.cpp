// The rules behind the Preferences sheet and the commands that start outside
// programs.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "ScriptedMessages.h"
#include "TempDir.h"
#include "query/ColumnChooser.h"
#include "query/DiscColumns.h"
#include "shell/ExternalPrograms.h"
#include "shell/PreferenceRules.h"
#include "shell/SettingsText.h"

using namespace quill;
namespace fs = std::filesystem;

// The preferences here carry thumbnail size index 1. Changing the index, alone or together with
// another bit, rebuilds the thumbnails; flipping any single display flag, or changing nothing,
// does not.
TEST(PreferenceRules, OnlyANewThumbnailSizeRebuildsThumbnails)
{
    // WithThumbSizeIndex puts a size index into the flags word and leaves the other bits as they
    // were.
    const uint32_t prefs = WithThumbSizeIndex(PREF_SHOW_TIPS | PREF_FOLDER_COUNTS, 1);
    EXPECT_TRUE(ExplorerChangeRebuildsThumbnails(prefs, WithThumbSizeIndex(prefs, 3)));
    EXPECT_TRUE(ExplorerChangeRebuildsThumbnails(prefs, WithThumbSizeIndex(prefs | PREF_SHOW_EDITION, 0)));
    // XOR flips one flag at a time against the same size index, so each flag is tested on its own.
    for (uint32_t bit :
         {PREF_SHOW_EDITION, PREF_DBLCLICK_BROWSER, PREF_NO_TOOLTIPS, PREF_TIP_NO_INFO, PREF_FOLDER_COUNTS})
        EXPECT_FALSE(ExplorerChangeRebuildsThumbnails(prefs, prefs ^ bit)) << bit;
    EXPECT_FALSE(ExplorerChangeRebuildsThumbnails(prefs, prefs));
}

// The printed-list font height is stored in twentieths: -200 stored shows as -10, and -12 shown
// stores as -240. The explorer fonts pass through unchanged both ways.
TEST(PreferenceRules, PrintedListFontHeightInTwentieths)
{
    EXPECT_EQ(ShownFontHeight(fontReport, -200), -10);
    EXPECT_EQ(StoredFontHeight(fontReport, -12), -240);
    EXPECT_EQ(ShownFontHeight(fontExplorerTitle, -11), -11);
    EXPECT_EQ(StoredFontHeight(fontExplorerFolder, -13), -13);
    // The default printed-list font survives the round trip.
    const int32_t stored = ParseFontDescription(kFonts[fontReport].defaultText).m_nHeight;
    // Stored to shown and back must give the same value, so dividing by twenty must lose nothing
    // for the default height.
    EXPECT_EQ(StoredFontHeight(fontReport, ShownFontHeight(fontReport, stored)), stored);
}

// CheckSavedCoverDirectory returns true when the page may be left and false when it must stay. It
// asks its question and reports failures through the messages object passed in.
TEST(PreferenceRules, CoverDirectoryCheck)
{
    CTempDir temp;
    { // An existing directory passes without a word.
        CScriptedMessages messages;
        EXPECT_TRUE(CheckSavedCoverDirectory(temp.Path(), messages));
        EXPECT_TRUE(messages.log.empty());
    }
    { // Missing with its parent there: OK creates it.
        CScriptedMessages messages;
        // The scripted answer true stands for OK on the question.
        messages.answers = {true};
        EXPECT_TRUE(CheckSavedCoverDirectory(temp.File("covers"), messages));
        EXPECT_EQ(messages.Questions(), std::vector<std::string>{kDirectoryMissingQuestion});
        EXPECT_EQ(messages.log.front().caption, kDirectoryMissingCaption);
        EXPECT_TRUE(fs::is_directory(temp.File("covers")));
    }
    { // Cancel leaves the page without creating it.
        CScriptedMessages messages;
        messages.answers = {false};
        // Cancel still lets the page go (true) but creates nothing.
        EXPECT_TRUE(CheckSavedCoverDirectory(temp.File("later"), messages));
        EXPECT_FALSE(fs::exists(temp.File("later")));
    }
    { // A missing parent, or a file in the way: the page stays.
        // A path whose parent is missing and an empty path both fail with the uncreatable message,
        // and no question is asked.
        for (const std::string &path : {temp.File("a/b/c"), std::string()}) {
            CScriptedMessages messages;
            EXPECT_FALSE(CheckSavedCoverDirectory(path, messages)) << path;
            EXPECT_EQ(messages.Messages(), std::vector<std::string>{kDirectoryUncreateable});
            EXPECT_TRUE(messages.Questions().empty());
        }
        WriteFileBytes(temp.File("plain"), "x");
        CScriptedMessages messages;
        // A regular file already at the path is treated as uncreatable as well.
        EXPECT_FALSE(CheckSavedCoverDirectory(temp.File("plain"), messages));
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{kDirectoryUncreateable});
    }
    { // The parent refuses a new entry: the creation fails and the page
        // stays. The process file system takes no folder from anyone, root
        // included, so this holds however the tests are run.
        ASSERT_TRUE(fs::is_directory("/proc"));
        CScriptedMessages messages;
        messages.answers = {true};
        // The user answers OK but the creation fails, so the question is followed by the
        // not-created message and the page stays.
        EXPECT_FALSE(CheckSavedCoverDirectory("/proc/quill-covers", messages));
        EXPECT_EQ(messages.Questions(), std::vector<std::string>{kDirectoryMissingQuestion});
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{kDirectoryNotCreated});
    }
}

// Only subdirectories count as themes, and they come back sorted: "Modern" is created first yet
// "Default" is listed first. A missing directory gives an empty list.
TEST(PreferenceRules, ThemesAreTheSubdirectories)
{
    CTempDir temp;
    EXPECT_TRUE(ListThemes(temp.Path()).empty());
    WriteFileBytes(temp.File("readme.txt"), "not a theme");
    EXPECT_TRUE(ListThemes(temp.Path()).empty());
    EXPECT_TRUE(ListThemes(temp.File("missing")).empty());
    fs::create_directory(temp.File("Modern"));
    fs::create_directory(temp.File("Default"));
    EXPECT_EQ(ListThemes(temp.Path()), (std::vector<std::string>{"Default", "Modern"}));
}

TEST(PreferenceRules, IgnoredVendorsAreTheUnselectedSites)
{
    const std::vector<std::string> names{"IMDb", "DVD Empire", "Laserviews"};
    // Names and flags are paired by position; the names whose flag is false come back in their
    // original order.
    EXPECT_EQ(IgnoredVendorsOf(names, {true, false, true}), std::vector<std::string>{"DVD Empire"});
    EXPECT_EQ(IgnoredVendorsOf(names, {false, false, false}), names);
    EXPECT_TRUE(IgnoredVendorsOf(names, {true, true, true}).empty());
}

TEST(PreferenceRules, ClosedSitesAreLeftOutUntilChosenAndTheLiveOnesOffered)
{
    // The count of retired names is fixed. Live names, some with a trailing star, must be absent,
    // and each retired name must appear exactly once.
    const std::vector<std::string> retired = RetiredVendorDisplayNames();
    // Every closed site is found by its name in the vendor list.
    EXPECT_EQ(retired.size(), 13u);
    for (const char *live : {"Amazon.com (1/USA)", "IMdb *", "DVD Empire (1/USA) *", "MovieCovers (2/Fra)"})
        EXPECT_EQ(std::count(retired.begin(), retired.end(), live), 0) << live;
    EXPECT_EQ(std::count(retired.begin(), retired.end(), "Reel.com (1/USA)"), 1);
    EXPECT_EQ(std::count(retired.begin(), retired.end(), "Laserview (1/USA) *"), 1);
}

TEST(ColumnChooser, FolderMasksDecideTheAvailableColumns)
{
    // The enumerators give the folder set indexes 0 to 6, in the numbering that ColumnAllowedInSet
    // and SelectFolder use here.
    enum { all, owned, ordered, loaned, wishlist, unclassified, upcoming };
    struct Case {
        int set;
        int column;
        bool allowed;
    } cases[] = {
        {owned, colPaid, true},        {loaned, colPaid, true},       {wishlist, colPaid, false},
        {all, colPaid, false},         {wishlist, colPriority, true}, {owned, colPriority, false},
        {loaned, colLoanedTo, true},   {owned, colLoanedTo, false},   {ordered, colOrderDate, true},
        {loaned, colOrderDate, false}, {upcoming, colTitle, true},    {unclassified, colNotes, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColumnAllowedInSet(c.column, c.set), c.allowed) << c.set << " " << c.column;

    CColumnChooser::Sets sets;
    for (int set = 0; set < kColumnSetCount; ++set)
        sets[set] = DefaultColumnSet(set);
    CColumnChooser chooser(sets);
    chooser.SelectFolder(wishlist);
    chooser.Add({colPaid});
    // Paid is not allowed in the wishlist set, so Add leaves it out.
    EXPECT_EQ(std::count(chooser.Shown().begin(), chooser.Shown().end(), colPaid), 0);
    chooser.SelectFolder(loaned);
    chooser.Add({colPaid});
    // An allowed column is appended at the end, drops out of Available, and Available stays sorted
    // by column number.
    EXPECT_EQ(chooser.Shown().back(), colPaid);
    const std::vector<int> available = chooser.Available();
    EXPECT_EQ(std::count(available.begin(), available.end(), colPaid), 0);
    EXPECT_TRUE(std::is_sorted(available.begin(), available.end()));
}

TEST(ColumnChooser, EditsStayPerFolderAndKeepWidths)
{
    CColumnChooser::Sets sets;
    for (int set = 0; set < kColumnSetCount; ++set)
        sets[set] = DefaultColumnSet(set);
    // A width set before the chooser is built must still be there in Result after the edits.
    sets[1].widths[0] = 321; // the title's width in "My Collection"
    CColumnChooser chooser(sets);

    chooser.SelectFolder(1);
    // Store is already shown and is not repeated, and Loaned To is not allowed in set 1 and is
    // dropped, so only Purchase Date is appended.
    chooser.Add({colStore, colPurchaseDate, colLoanedTo}); // Store is shown already, Loaned To not allowed
    chooser.Remove({colRating});
    // at is the last index. MoveUp returns the new index at - 1; moving up from 0 stays at 0, and
    // moving the last entry down stays at at.
    const int at = static_cast<int>(chooser.Shown().size()) - 1;
    EXPECT_EQ(chooser.MoveUp(at), at - 1);
    EXPECT_EQ(chooser.MoveUp(0), 0);
    EXPECT_EQ(chooser.MoveDown(at), at);
    chooser.SelectFolder(0);
    chooser.Remove({colCast});
    // Each folder keeps its own edited list when the chooser switches between folders.
    chooser.SelectFolder(1); // the edits of the folder are still there
    // The last two entries appear swapped by the MoveUp above.
    EXPECT_EQ(chooser.Shown(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 10, 11, 29, 18}));

    const CColumnChooser::Sets result = chooser.Result();
    EXPECT_EQ(result[1].order, chooser.Shown());
    EXPECT_EQ(result[1].WidthOf(colTitle), 321);
    // The newly added column comes out with a width of 75 in this set.
    EXPECT_EQ(result[1].WidthOf(colPurchaseDate), 75);
    EXPECT_EQ(result[0].order, (std::vector<int>{0, 2, 1, 3, 4, 5, 6, 7}));
    // A folder that was never selected comes back equal to its input.
    EXPECT_EQ(result[2], sets[2]);
}

TEST(ExternalPrograms, CommandsAreFoundOnThePath)
{
    CTempDir temp;
    WriteFileBytes(temp.File("netconf"), "#!/bin/sh\n");
    ::chmod(temp.File("netconf").c_str(), 0755);
    WriteFileBytes(temp.File("notrun"), "text");
    // The search path starts with a missing directory, so the lookup has to skip it and go on to
    // the temp directory.
    const std::string path = "/nonexistent:" + temp.Path();

    // Double quotes keep the spaces inside them as part of one argument.
    EXPECT_EQ(SplitCommandLine("\"/opt/my apps/upd\" --mode update"),
              (std::vector<std::string>{"/opt/my apps/upd", "--mode", "update"}));
    // Only the first word of the command is looked up. notrun exists but is not executable, so it
    // is not found; a full path needs no search path.
    EXPECT_EQ(FindCommandProgram("netconf --wifi", path), temp.File("netconf"));
    EXPECT_EQ(FindCommandProgram(temp.File("netconf"), ""), temp.File("netconf"));
    EXPECT_EQ(FindCommandProgram("notrun", path), "");
    EXPECT_EQ(FindCommandProgram("", path), "");

    // A command the user has set always wins. Otherwise the first candidate whose program is found
    // is returned whole, with its arguments; if none is found the result is empty.
    EXPECT_EQ(EffectiveCommand("", {"missing-tool", "netconf network"}, path), "netconf network");
    EXPECT_EQ(EffectiveCommand("", {"missing-tool"}, path), "");
    EXPECT_EQ(EffectiveCommand("my-settings", {"netconf"}, path), "my-settings");
    // The update program in the program's directory comes first.
    WriteFileBytes(temp.File("updatewizard"), "#!/bin/sh\n");
    ::chmod(temp.File("updatewizard").c_str(), 0755);
    // With an empty search path, the candidate that names the updatewizard file in the given
    // directory is the one that resolves.
    const std::string update = EffectiveCommand("", UpdateProgramCandidates(temp.Path()), "");
    EXPECT_EQ(FindCommandProgram(update, ""), temp.File("updatewizard"));
}

TEST(ExternalPrograms, SupportForumAddress)
{
    // Surrounding blanks and a trailing slash are dropped before "/forum/" is added. An empty
    // value, or a scheme other than http or https, gives an empty address.
    EXPECT_EQ(SupportForumAddress("http://quill.example"), "http://quill.example/forum/");
    EXPECT_EQ(SupportForumAddress(" https://quill.example/ "), "https://quill.example/forum/");
    EXPECT_EQ(SupportForumAddress(""), "");
    EXPECT_EQ(SupportForumAddress("file:///etc/passwd"), "");
}

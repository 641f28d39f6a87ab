// The stored forms of the settings and the choice of the collection at start.
#include <gtest/gtest.h>
#include <set>

#include "ScriptedMessages.h"
#include "shell/CollectionChoice.h"
#include "shell/SettingsText.h"

// Each case is checked in both directions, word to limit and limit back to word. 259 is 0x100 plus
// 3, so bit 0x100 is the flag and the low eight bits are the count. The 0x1FF case shows that the
// count reaches 255.
TEST(SettingsText, ActorLimitWord)
{
    struct Case {
        long word;
        CActorLimit limit;
    } cases[] = {{259, {true, 3}}, {3, {false, 3}}, {0, {false, 0}}, {0x1FF, {true, 255}}, {0x100, {true, 0}}};
    // Because every case must survive the round trip, only words without bits above 0x1FF can be
    // listed here.
    for (const Case &c : cases) {
        EXPECT_EQ(ActorLimitFromWord(c.word), c.limit) << c.word;
        EXPECT_EQ(ActorLimitWord(c.limit), c.word) << c.word;
    }
    // Bits above the flag mean nothing and are not written back.
    EXPECT_EQ(ActorLimitFromWord(0xFE00 | 259), (CActorLimit{true, 3}));
}

TEST(SettingsText, ViewModeBits)
{
    // A word with no view-mode bits set reads as the details view, the same as the details bit
    // 0x1000 itself.
    EXPECT_EQ(ViewModeOf(0x1000), viewDetails);
    EXPECT_EQ(ViewModeOf(0), viewDetails);
    // 0x2 | 0x100 mixes a low bit with a mode bit, and the result is still thumbnails.
    EXPECT_EQ(ViewModeOf(0x2 | 0x100), viewThumbnails);
    EXPECT_EQ(ViewModeOf(0x800), viewList);
    // Changing the mode keeps every other bit, unknown ones included.
    const uint32_t prefs = 0xF0000003u | 0x1000 | PREF_THUMB_SIZE;
    // The command is the menu text with its & mnemonic marker. Only the PREF_VIEW_MODE field is
    // replaced, here by 0x400 for small icons. The unknown high bits 0xF0000000 and the thumb-size
    // field come through unchanged.
    const uint32_t changed = WithViewModeCommand(prefs, "S&mall Icons");
    EXPECT_EQ(changed, (prefs & ~PREF_VIEW_MODE) | 0x400u);
    // A command that names no view mode returns the preferences word exactly as given.
    EXPECT_EQ(WithViewModeCommand(prefs, "Bogus"), prefs);
    EXPECT_EQ(ThumbSizeIndex(WithThumbSizeIndex(PREF_SHOW_TIPS, 3)), 3);
    // The whole PREF_THUMB_SIZE field is cleared before the index is stored, so index 1 leaves
    // just 0x2000 there. PREF_SHOW_TIPS is kept.
    EXPECT_EQ(WithThumbSizeIndex(PREF_THUMB_SIZE | PREF_SHOW_TIPS, 1), 0x2000u | PREF_SHOW_TIPS);
}

TEST(SettingsText, FontDescriptionsRoundTripAndShortTexts)
{
    // Every default font text must format back to the identical string, so parsing loses nothing
    // for these texts.
    for (const CFontName &f : kFonts)
        EXPECT_EQ(FormatFontDescription(ParseFontDescription(f.defaultText)), f.defaultText);

    const CFontDescription title = ParseFontDescription(kFonts[fontExplorerTitle].defaultText);
    // The title font's default text yields a negative height, normal weight 400, italic set, and
    // pitch-and-family 34.
    EXPECT_EQ(title.m_nHeight, -11);
    EXPECT_EQ(title.m_nWeight, 400);
    EXPECT_EQ(title.m_nItalic, 1);
    EXPECT_EQ(title.m_nPitchAndFamily, 34);
    EXPECT_EQ(title.m_strFaceName, "Tahoma");

    // Fewer than fourteen items: the missing numbers are 0, no face name.
    CFontDescription expected;
    expected.m_nHeight = -12;
    expected.m_nWidth = 5;
    // Only height and width are given, and every other field keeps the default of a fresh
    // CFontDescription.
    EXPECT_EQ(ParseFontDescription("-12,5"), expected);
    EXPECT_EQ(ParseFontDescription(""), CFontDescription{});
    // Items read as atol reads them; bytes keep their low eight bits.
    const CFontDescription odd = ParseFontDescription(" 7x,,+3,-4,700,257,1,0,0,3,2,1,34,Face,Extra");
    // atol skips the leading blank and stops at the x, so " 7x" reads as 7. The empty second item
    // gives 0.
    EXPECT_EQ(odd.m_nHeight, 7);
    EXPECT_EQ(odd.m_nWidth, 0);
    // "+3" reads as 3 because atol accepts a sign.
    EXPECT_EQ(odd.m_nEscapement, 3);
    EXPECT_EQ(odd.m_nOrientation, -4);
    // The italic item 257 keeps only its low eight bits, which gives 1.
    EXPECT_EQ(odd.m_nItalic, 1);
    // The face name is the fourteenth item, and anything after it, such as "Extra", is ignored.
    EXPECT_EQ(odd.m_strFaceName, "Face");
    // A face name longer than 31 characters is cut, never inside a character.
    const std::string longName = "Ä" + std::string(40, 'x');
    const CFontDescription cut = ParseFontDescription("1,2,3,4,5,6,7,8,9,10,11,12,13," + longName);
    // The cut name is 31 characters, the Ä plus thirty x, so the limit counts characters rather
    // than bytes.
    EXPECT_EQ(cut.m_strFaceName, "Ä" + std::string(30, 'x'));
}

TEST(SettingsText, IgnoredVendorsRoundTrip)
{
    // Names are separated by commas only, and an empty text gives an empty list rather than one
    // empty name.
    EXPECT_EQ(SplitIgnoredVendors("A,B"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(JoinIgnoredVendors({"A", "B"}), "A,B");
    EXPECT_TRUE(SplitIgnoredVendors("").empty());
    EXPECT_EQ(JoinIgnoredVendors({}), "");
    // Dots and spaces inside a vendor name survive a split followed by a join.
    EXPECT_EQ(JoinIgnoredVendors(SplitIgnoredVendors("Amazon.com,DVD Empire")), "Amazon.com,DVD Empire");
    // An apostrophe in a name does not join it to the names after it.
    EXPECT_EQ(SplitIgnoredVendors("Macy's,Amazon.com"), (std::vector<std::string>{"Macy's", "Amazon.com"}));
}

TEST(SettingsText, KeysAndPaths)
{
    // Feature index 0 maps to the "def" key, and index 8 to the "loaned" key.
    EXPECT_EQ(FeatureForegroundKey(0), "feature-def-fg");
    EXPECT_EQ(FeatureBackgroundKey(8), "feature-loaned-bg");
    EXPECT_EQ(FontKey(fontReport), "reportfont");
    EXPECT_EQ(FontKey(fontExplorerFolder), "explorer-folder-font");
    // "Themes/<name>/" is appended with a slash at each end, so the result ends in a slash.
    EXPECT_EQ(ThemeDirectory("/opt/quill", "Default"), "/opt/quill/Themes/Default/");
    // An empty program directory still gets the separating slash, which gives an absolute path.
    EXPECT_EQ(ProgramPath("", kCoverArtDirectoryName), "/Cover Art");
}

TEST(CollectionChoice, StartupCollection)
{
    CScriptedMessages ui;
    auto exists = [](const std::string &p) { return p == "/there.dvd"; };
    // The named path wins even though exists() says no for "/named.dvd", so a named file is not
    // checked before opening.
    CStartupCollection c = ChooseStartupCollection("/named.dvd", "/there.dvd", ui, exists);
    EXPECT_TRUE(c.open);
    EXPECT_EQ(c.path, "/named.dvd");
    // Without a named file, the last collection is opened only because exists() finds it.
    c = ChooseStartupCollection("", "/there.dvd", ui, exists);
    EXPECT_TRUE(c.open);
    EXPECT_EQ(c.path, "/there.dvd");
    // With no path at all, nothing opens and no message is shown.
    c = ChooseStartupCollection("", "", ui, exists);
    EXPECT_FALSE(c.open);
    EXPECT_TRUE(ui.log.empty());
    // A last collection that no longer exists is not opened and gives exactly one message naming
    // it.
    c = ChooseStartupCollection("", "/gone.dvd", ui, exists);
    EXPECT_FALSE(c.open);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Cannot open file /gone.dvd"});
}

TEST(CollectionChoice, NewCollectionsAreProposedInTheDocumentsFolder)
{
    std::set<std::string> files;
    auto exists = [&](const std::string &p) { return files.count(p) > 0; };
    // The documents folder already ends in a slash, and no second slash is added.
    EXPECT_EQ(ProposedCollectionPath("/home/ann/Documents/", "/home/ann", exists), "/home/ann/Documents/My DVDs.dvd");
    // An empty documents folder falls back to the home directory.
    EXPECT_EQ(ProposedCollectionPath("", "/home/ann", exists), "/home/ann/My DVDs.dvd"); // no documents folder
    files = {"/d/My DVDs.dvd", "/d/My DVDs (2).dvd"};
    // A slash is added after "/d". Numbering starts at (2) and skips every existing name, so (3)
    // is the first free one.
    EXPECT_EQ(ProposedCollectionPath("/d", "/h", exists), "/d/My DVDs (3).dvd"); // never an existing file
    // The root "/" is not doubled.
    EXPECT_EQ(ProposedCollectionPath("/", "/h", exists), "/My DVDs.dvd");
    EXPECT_EQ(DemonstrationPath("/home/ann/.local/share/Quill/DVD Quill/"),
              "/home/ann/.local/share/Quill/DVD Quill/Demonstration.dvd");
}

TEST(SettingsText, RecentFilesKeepFourMostRecentFirst)
{
    std::vector<std::string> files;
    // Five files go into a list that keeps four, so "/a", the oldest, is dropped and the newest
    // comes first.
    for (const char *p : {"/a", "/b", "/c", "/d", "/e"})
        AddRecentFile(files, p);
    EXPECT_EQ(files, (std::vector<std::string>{"/e", "/d", "/c", "/b"}));
    // Adding a listed file moves it to the front instead of adding a second copy.
    AddRecentFile(files, "/c");
    EXPECT_EQ(files, (std::vector<std::string>{"/c", "/e", "/d", "/b"}));
}

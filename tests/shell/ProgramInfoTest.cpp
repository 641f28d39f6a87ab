// The tips and the about box's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "shell/ProgramVersions.h"
#include "shell/TipsOfTheDay.h"

namespace {

TEST(TipsOfTheDay, NineteenTipsPickedByTheRandomValue)
{
    // Tips are looked up by index; 0 and 18 are the two ends of the table that the loop below
    // walks.
    EXPECT_STREQ(GetTipText(0), "You can close this window by clicking on OK.");
    EXPECT_STREQ(GetTipText(18), "The Quill Browser indiciates a secure web site using a lock in the status bar.");
    EXPECT_STREQ(GetTipText(5),
                 "You can rearrange the columns in DVD Explorer by dragging the column headers.  You can "
                 "also change the order by selecting \"Preferences\" under the \"View\" menu, and "
                 "clicking on the \"Explorer\" tab.");
    // Both indexes just outside the table, -1 and kTipCount, give nullptr instead of text, while
    // every index in between gives a tip.
    EXPECT_EQ(GetTipText(-1), nullptr);
    EXPECT_EQ(GetTipText(kTipCount), nullptr);
    for (int i = 0; i < kTipCount; ++i)
        ASSERT_NE(GetTipText(i), nullptr) << i;

    // PickTip maps any random value onto a tip index: 19*1000+7 lands on 7, so the value is
    // reduced modulo the tip count.
    EXPECT_EQ(PickTip(0), 0);
    EXPECT_EQ(PickTip(19 * 1000 + 7), 7);
    // A negative value wraps to the end of the table: -1 gives 18, the last tip, never a negative
    // index.
    EXPECT_EQ(PickTip(-1), 18);
    // "Next" never shows the tip already on screen.
    EXPECT_EQ(PickTip(7, 7), 8);
    // Stepping past the tip on screen wraps around: with 18 shown, the next pick is 0.
    EXPECT_EQ(PickTip(18, 18), 0);
    // A pick that differs from the tip on screen is kept unchanged.
    EXPECT_EQ(PickTip(7, 3), 7);
}

TEST(ProgramVersions, VersionTexts)
{
    const std::pair<const char *, const char *> cases[] = {
        {"0.1", "0.1.0.0"},
        {"1.2.3.4", "1.2.3.4"},
        {"2", "2.0.0.0"},
        {"1.2.3.4.5", "1.2.3.4"},
        {"0.1.0-rc", "0.1.0.0"},
        {"", ""},
        {"x1", ""},
        {"65535.1", "65535.1.0.0"},
        {"65536", ""},
    };
    for (auto [dotted, expected] : cases)
        EXPECT_EQ(FormatFileVersion(dotted), expected) << dotted;
    // The about box shows the program version as given, without padding it to four parts.
    EXPECT_EQ(AboutVersionText("0.1"), "Version 0.1");
}

TEST(ProgramVersions, LibraryVersionFromTheFileLoaded)
{
    // The filter library is a chain of two links, libquillfilter.so to libquillfilter.so.0 to
    // libquillfilter.so.0.1.2. Its version has to come from the file the links finally resolve to.
    CTempDir dir;
    std::ofstream(dir.File("libquillfilter.so.0.1.2")) << "x";
    std::filesystem::create_symlink("libquillfilter.so.0.1.2", dir.File("libquillfilter.so.0"));
    std::filesystem::create_symlink("libquillfilter.so.0", dir.File("libquillfilter.so"));
    std::ofstream(dir.File("libquillhtml.so")) << "x";

    EXPECT_EQ(LibraryFileVersion(dir.File("libquillfilter.so")), "0.1.2.0");
    EXPECT_EQ(LibraryFileVersion(dir.File("libquillhtml.so")), ""); // no version in its name
    // A file that does not exist gives the empty string, the same as a name without a version.
    EXPECT_EQ(LibraryFileVersion(dir.File("missing.so.1")), "");

    // The rows come out with the program first, then the two libraries in the order passed. The
    // program row is named "quill" with the padded program version, and each library row shows
    // only the file name, without its directory.
    const std::vector<AboutFileRow> rows =
        MakeAboutFileRows("0.1", dir.File("libquillfilter.so"), dir.File("libquillhtml.so"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].file, "quill");
    EXPECT_EQ(rows[0].version, "0.1.0.0");
    EXPECT_EQ(rows[1].file, "libquillfilter.so");
    EXPECT_EQ(rows[1].version, "0.1.2.0");
    EXPECT_EQ(rows[2].file, "libquillhtml.so");
    EXPECT_EQ(rows[2].version, "");
}

TEST(ProgramVersions, OnlyWebAddressesAreLinked)
{
    // Only http and https addresses with a host are kept; the scheme matches in any case and
    // surrounding spaces are trimmed. Other schemes, a bare host and a scheme with nothing after
    // it all give the empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"http://quill.example.org/", "http://quill.example.org/"},
        {" HTTPS://quill.example.org ", "HTTPS://quill.example.org"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"http://", ""},
        {"quill.example.org", ""},
        {"", ""},
    };
    for (auto [setting, expected] : cases)
        EXPECT_EQ(AboutLinkAddress(setting), expected) << setting;
}

} // namespace

// Files written for the user by another program end up with the user's usual permissions.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "TempDir.h"
#include "io/ReportQueries.h"

using namespace quill;

TEST(OutputFile, OwnerOnlyFileGetsTheUsualPermissionsOfTheUmask)
{
    namespace fs = std::filesystem;
    CTempDir dir;
    const std::string path = dir.File("catalog.pdf");
    WriteFileBytes(path, "%PDF-1.4\n");
    // umask(0) returns the mask in force, kept so it can be put back for the rest of the run.
    const mode_t saved = umask(0);
    // Each expected mode is 0666 with the mask's bits cleared: 027 takes away group write and
    // every bit for others, leaving 0640.
    for (const auto &[mask, expected] : {std::pair{022u, 0644u}, {027u, 0640u}, {0u, 0666u}, {077u, 0600u}}) {
        umask(mask);
        EXPECT_EQ(CurrentUmask(), mask);
        // Back to owner-only before each call, so the resulting mode comes from the mask alone.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        ASSERT_TRUE(GiveUsualFilePermissions(path));
        EXPECT_EQ(static_cast<unsigned>(fs::status(path).permissions()), expected) << std::oct << mask;
    }
    umask(saved);
    EXPECT_FALSE(GiveUsualFilePermissions(dir.File("missing.pdf")));
}

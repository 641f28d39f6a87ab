/*
 * Holds the rules behind the Preferences sheet that need no widgets. It compares explorer bits by
 * thumbnail size and converts the printed-list font height between stored and shown units. It vets
 * the cover art directory with the user through IUserMessages, lists theme folders and turns
 * website selections into ignored-vendor lists.
 */
#include "shell/PreferenceRules.h"

#include <algorithm>
#include <filesystem>

#include "db/UserMessages.h"
#include "filter/Vendor.h"
#include "shell/SettingsText.h"

namespace fs = std::filesystem;

bool ExplorerChangeRebuildsThumbnails(uint32_t before, uint32_t after)
{
    return ThumbSizeIndex(before) != ThumbSizeIndex(after);
}

int ShownFontHeight(int fontIndex, int32_t storedHeight)
{
    // Integer division: a stored height that is not a multiple of kReportFontHeightScale loses its
    // remainder. Going from shown to stored and back gives the same number.
    return fontIndex == fontReport ? storedHeight / kReportFontHeightScale : storedHeight;
}

int32_t StoredFontHeight(int fontIndex, int shownHeight)
{
    return fontIndex == fontReport ? shownHeight * kReportFontHeightScale : shownHeight;
}

bool CheckSavedCoverDirectory(const std::string &directory, IUserMessages &messages)
{
    std::error_code ec;
    const fs::path path(directory);
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status))
        return true;
    // A directory on the way that may not be looked into may well exist.
    if (ec == std::errc::permission_denied)
        return true;
    std::error_code parentError;
    const fs::path parent = path.parent_path();
    // An empty path is never offered for creation. A path that exists but is not a directory, such
    // as a file, has a type other than not_found.
    const bool missing = !directory.empty() && status.type() == fs::file_type::not_found;
    if (missing && !parent.empty() && fs::is_directory(parent, parentError)) {
        if (!messages.AskOkCancel(kDirectoryMissingQuestion, kDirectoryMissingCaption))
            return true;
        std::error_code createError;
        if (fs::create_directory(path, createError))
            return true;
        messages.ShowMessage(kDirectoryNotCreated);
        return false;
    }
    // Reached for an empty path, an existing non-directory, a missing parent or a status error
    // other than permission denied.
    messages.ShowMessage(kDirectoryUncreateable);
    return false;
}

std::vector<std::string> ListThemes(const std::string &themesDirectory)
{
    std::vector<std::string> themes;
    std::error_code ec;
    // Iteration stops at the first error, so a missing or unreadable directory yields an empty
    // list. Entries whose type cannot be read are skipped.
    for (fs::directory_iterator it(themesDirectory, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError))
            themes.push_back(it->path().filename().string());
    }
    std::sort(themes.begin(), themes.end());
    return themes;
}

std::vector<std::string> IgnoredVendorsOf(const std::vector<std::string> &displayNames,
                                          const std::vector<bool> &selected)
{
    std::vector<std::string> ignored;
    for (std::size_t i = 0; i < displayNames.size(); ++i)
        if (i >= selected.size() || !selected[i])
            ignored.push_back(displayNames[i]);
    return ignored;
}

std::vector<std::string> RetiredVendorDisplayNames()
{
    // Every shop of the list but Amazon, and the information sites other
    // than IMDb and DVD Empire, have long closed.
    static const char *const kRetired[] = {"Reel.com",    "BigStar.com", "DVD List",   "dvdfile.com", "Laserview",
                                           "DVD Express", "DVD Street",  "DVD Zone 2", "Cinestore",   "CheckOut",
                                           "DVD World",   "DVD Matrix",  "PompiDu"};
    std::vector<std::string> names;
    // Matched on the internal name and returned as display names, in GetVendorList's order.
    for (const CVendor *vendor : GetVendorList())
        if (std::find(std::begin(kRetired), std::end(kRetired), vendor->m_strName) != std::end(kRetired))
            names.push_back(vendor->m_strDisplayName);
    return names;
}

// The rules of the Preferences sheet that do not depend on its widgets:
// which refresh an explorer change asks for, the printed-list font height,
// the check of the saved cover art directory, the list of themes and the
// ignored vendors a selection of websites leaves.
//
// Errors: nothing here throws; what the user must be told goes through IUserMessages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IUserMessages;

// The explorer options changed from `before` to `after` (preference bits):
// a new thumbnail size needs the thumbnails rebuilt; any other change only
// a repaint of the disc lists.
bool ExplorerChangeRebuildsThumbnails(uint32_t before, uint32_t after);

// The font height the Fonts page shows and edits for a stored height: the
// printed-list font keeps twentieths of it, the screen fonts the height
// itself.
int ShownFontHeight(int fontIndex, int32_t storedHeight);
int32_t StoredFontHeight(int fontIndex, int shownHeight);

// The messages of the cover art directory check.
inline constexpr const char *kDirectoryMissingQuestion = "The specified directory doesn't exist.  Create now?";
inline constexpr const char *kDirectoryMissingCaption = "Directory doesn't exist";
inline constexpr const char *kDirectoryNotCreated = "Couldn't create directory";
inline constexpr const char *kDirectoryUncreateable =
    "The directory you chose doesn't exist, and is uncreateable.\nPlease select another directory.";

// Whether the Consultation page may be left with `directory` as the saved
// cover art directory. An existing directory (or one that may not be looked
// into) passes; a missing one whose parent exists is offered for creation
// (Cancel passes without creating it, a failed creation stays); anything
// else stays with a message.
bool CheckSavedCoverDirectory(const std::string &directory, IUserMessages &messages);

// The themes: the names of the subdirectories of the themes directory, by
// name. A missing directory has none.
std::vector<std::string> ListThemes(const std::string &themesDirectory);

// The ignored-vendor list of a user who never chose: the display names of
// the shops and sites that have closed. They stay in the Websites page, to
// be chosen again, but no menu offers them until then.
std::vector<std::string> RetiredVendorDisplayNames();

// The ignored-vendor list after the Websites page: the display names that
// are not selected, in list order.
std::vector<std::string> IgnoredVendorsOf(const std::vector<std::string> &displayNames,
                                          const std::vector<bool> &selected);

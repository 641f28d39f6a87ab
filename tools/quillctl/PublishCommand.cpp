// publish: the collection as a static web site in a folder.
#include <cstdio>
#include <regex>

#include "Commands.h"
#include "db/QuillDatabase.h"
#include "pages/SitePublisher.h"
#include "query/ExplorerNodes.h"

// Usage text for "publish", listed through the command table; FILE is the collection and DIR the
// folder the site is written to.
const char kPublishUsage[] = "FILE DIR [--what owned|wishlist|ordered|all] [--theme DIR] [--page-size N] [--person ID]";

namespace {

// Ties a --what word to the explorer node flags and the caption that PublishSite receives through
// the options.
struct PublishChoice {
    const char *word;
    uint32_t flags;
    const char *caption;
};
constexpr PublishChoice kChoices[] = {
    {"owned", quill::nodeMyCollection, "My Collection"},
    {"wishlist", quill::nodeWishlist, "Wishlist"},
    {"ordered", quill::nodeOrdered, "Ordered"},
    {"all", quill::nodeAll, "All"},
};

} // namespace

int CmdPublish(const Args &args)
{
    // Both positionals must come first and must not start with "-", so "publish --what all DIR" is
    // refused instead of opening a file named "--what".
    if (args.size() < 2 || args[0].empty() || args[0][0] == '-' || args[1].empty() || args[1][0] == '-')
        return Usage("publish");
    quill::PublishOptions options;
    options.targetDirectory = args[1];
    // Without --what, the first entry, "owned", is published.
    const PublishChoice *choice = &kChoices[0];
    std::optional<long> person;
    std::string theme;
    for (size_t i = 2; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--what" && hasValue) {
            const std::string what = args[++i];
            // Reset to null so that a word matching no entry is caught below and ends in the usage
            // message.
            choice = nullptr;
            for (const PublishChoice &c : kChoices)
                if (what == c.word)
                    choice = &c;
            if (!choice)
                return Usage("publish");
        } else if (args[i] == "--theme" && hasValue) {
            theme = args[++i];
        } else if (args[i] == "--page-size" && hasValue &&
                   std::regex_match(args[i + 1], std::regex("[1-9][0-9]{0,5}"))) {
            // The pattern admits 1 to 999999 with no leading zero, so "0", "007" and "1e3" are
            // refused and stoi cannot overflow.
            options.pageSize = std::stoi(args[++i]);
        } else if (args[i] == "--person" && hasValue && std::regex_match(args[i + 1], std::regex("[0-9]{1,9}"))) {
            // At most nine digits, so the value always fits a long.
            person = std::stol(args[++i]);
        } else {
            return Usage("publish");
        }
    }
    options.nodeFlags = choice->flags;
    options.caption = choice->caption;
    // An explicit --theme wins; an empty result means no default theme was found either.
    options.themeDirectory = theme.empty() ? DefaultThemeDirectory() : theme;
    if (options.themeDirectory.empty())
        return Fail("no theme found; name one with --theme");
    options.noCoverImage = NoCoverImageOfTheme(options.themeDirectory);

    CQuillDatabase db;
    if (const int status = OpenForReading(args[0], db))
        return status;
    ChooseListingPerson(db, person);
    // The command line has no picture library: covers are copied as they are.
    const quill::PublishResult result = quill::PublishSite(db, options);
    if (!result.ok)
        return Fail(result.error.empty() ? std::string("publishing was stopped") : result.error);
    std::printf("Published %ld discs to %s: %zu files written, %zu unchanged.\n", result.discs,
                options.targetDirectory.c_str(), result.written.size(), result.kept.size());
    return 0;
}

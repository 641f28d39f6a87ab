// page: the HTML a page window shows for an internal address.
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/QuillDatabase.h"
#include "pages/PageBuilder.h"
#include "query/DVDMovieQuery.h"
#include "shell/SettingsText.h"

// Usage text for page: a short address is given the internal prefix by CmdPage.
const char kPageUsage[] = "FILE ADDRESS [--theme DIR] [--person NAME]\n"
                          "      ADDRESS: disc/id/N, disc/title/TITLE, actor/name/NAME, studio/name/NAME,\n"
                          "      about/, report/ (every disc), or a whole internal address";

// Reads the /proc/self/exe link; an error gives an empty string rather than a failure.
std::string ExecutableDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string DefaultThemeDirectory()
{
    const std::string directory = FindProgramDirectory(ExecutableDirectory(), QUILL_SOURCE_RESOURCES);
    const std::string theme = ThemeDirectory(directory, "Default");
    // Empty when the Default theme folder is missing, which makes CmdPage ask for --theme.
    return std::filesystem::is_directory(theme) ? theme : std::string();
}

std::string NoCoverImageOfTheme(const std::string &themeDirectory)
{
    // The image is looked for two folders above the theme folder and returned as a canonical path,
    // or empty when it is absent.
    const std::string noCover = themeDirectory + "/../../" + kNoCoverImageName;
    std::error_code ec;
    return std::filesystem::exists(noCover, ec) ? std::filesystem::canonical(noCover, ec).string() : std::string();
}

int CmdPage(const Args &args)
{
    if (args.size() < 2)
        return Usage("page");
    std::string theme, person;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--theme" && i + 1 < args.size())
            theme = args[++i];
        else if (args[i] == "--person" && i + 1 < args.size())
            person = args[++i];
        else
            return Usage("page");
    }
    CConsoleMessages ui;
    CQuillDatabase db;
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    // A named person becomes the current person before the page is built. A name not in the person
    // list stops the command.
    if (!person.empty()) {
        const long id = db.ListSet(kindPerson)->LookupName(person, false);
        if (id == -1)
            return Fail("no such person: " + person);
        db.SetCurrentPersonId(id);
    }
    quill::PageOptions options;
    options.themeDirectory = theme.empty() ? DefaultThemeDirectory() : theme;
    if (options.themeDirectory.empty())
        return Fail("no theme found; name one with --theme");
    options.noCoverImage = NoCoverImageOfTheme(options.themeDirectory);
    // The options keep only a pointer to this query, so it must outlive the BuildPage call below.
    CDVDMovieQuery everything(&db);
    options.reportQuery = &everything;
    // "disc/id/7" becomes kInternalPrefix + "disc/id/7"; an address that is already internal is
    // used unchanged.
    const std::string address = quill::IsInternalAddress(args[1]) ? args[1] : quill::kInternalPrefix + args[1];
    const quill::BuiltPage page = quill::BuildPage(db, address, options);
    if (!page.error.empty())
        return Fail(page.error);
    // A page with no error that still has nothing to show is reported as a failure.
    if (!page.filled)
        return Fail("nothing to show at " + address);
    std::fwrite(page.html.data(), 1, page.html.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

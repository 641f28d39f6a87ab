// retrieve: a movie from TMDb into the collection, through the same add
// operation as the windows.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "HttpGet.h"
#include "db/CoverCache.h"
#include "db/QuillDatabase.h"
#include "filter/TextUtil.h"
#include "filter/Tmdb.h"

const char kRetrieveUsage[] = "FILE TITLE --site TMDb --key KEY [--base URL] [--year Y] [--pick N] [--person ID]";

namespace {

// Exit status when several movies matched and no usable --pick was given, kept apart from 1
// (failure) and 2 (usage) so a script can read the listed matches and call again with --pick.
constexpr int kChoiceNeeded = 3;

using quill::tmdb::CLookup;

// Joins at most limit items with ", " and adds ", ..." when some were left out: seven actors with
// limit 5 give "A, B, C, D, E, ...".
std::string Joined(const CStringList &items, size_t limit)
{
    std::string text;
    for (size_t i = 0; i < items.size() && i < limit; ++i)
        text += (i ? ", " : "") + items[i];
    if (items.size() > limit)
        text += ", ...";
    return text;
}

// Prints only fields that have a value; a runtime of 0 or less and an invalid release date become
// empty text and are skipped.
void PrintStored(const CMovieFilterInfo &info, bool added, long movieid, long dvdid)
{
    std::printf("%s movie %ld, disc %ld\n", added ? "added" : "updated", movieid, dvdid);
    std::printf("title: %s\n", info.m_strTitle.c_str());
    const std::pair<const char *, std::string> fields[] = {
        {"year", info.m_strYear},
        {"runtime", info.m_nRuntime > 0 ? std::to_string(info.m_nRuntime) : std::string()},
        {"rating", info.m_strRating},
        {"categories", Joined(info.m_Categories, 10)},
        {"studio", info.m_strStudio},
        {"country", info.m_strCountry},
        {"language", info.m_strLanguage},
        {"directors", Joined(info.m_Directors, 10)},
        {"writers", Joined(info.m_Writers, 10)},
        {"cast", Joined(info.m_Actors, 5)},
        {"release", info.m_dtReleaseDate.IsValid() ? info.m_dtReleaseDate.ToIsoText() : std::string()},
        {"notes", info.m_strNotes},
    };
    for (const auto &[name, value] : fields)
        if (!value.empty())
            std::printf("%s: %s\n", name, value.c_str());
}

// The poster, fetched into a temporary folder: the add operation copies it
// from there beside the collection, as the windows copy from their cache.
class CFetchedCover : public ICoverCache {
public:
    // Removes the temporary folder with the picture in it; errors are ignored, and m_dir stays
    // empty when Fetch never made a folder.
    ~CFetchedCover()
    {
        std::error_code ignored;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ignored);
    }
    // Succeeds only on a received answer with status 200 and a body; the extension is kept when
    // the last dot lies within five characters of the end, so "poster.jpeg" keeps ".jpeg", and
    // otherwise ".jpg" is used.
    bool Fetch(const std::string &address)
    {
        const quill::tmdb::Answer answer = HttpGet(address);
        if (answer.transport != quill::tmdb::Answer::received || answer.status != 200 || answer.body.empty())
            return false;
        char pattern[] = "/tmp/quillctl-cover-XXXXXX";
        // mkdtemp replaces the X's in place and creates a new, uniquely named folder readable only
        // by its owner.
        if (!mkdtemp(pattern))
            return false;
        m_dir = pattern;
        const size_t dot = address.rfind('.');
        const std::string extension =
            dot != std::string::npos && address.size() - dot <= 5 ? address.substr(dot) : std::string(".jpg");
        m_file = (std::filesystem::path(m_dir) / ("cover" + extension)).string();
        std::ofstream out(m_file, std::ios::binary);
        out.write(answer.body.data(), static_cast<std::streamsize>(answer.body.size()));
        // Recorded so that LookupFile answers only for this one address.
        m_address = address;
        // False when the file could not be opened or written; m_dir is already set, so the
        // destructor still removes the folder.
        return static_cast<bool>(out);
    }
    bool LookupFile(const std::string &address, std::string &localPath) override
    {
        if (m_address.empty() || address != m_address)
            return false;
        localPath = m_file;
        return true;
    }

private:
    std::string m_dir, m_file, m_address;
};

// Accepts only a whole decimal number above zero: "2" passes, while "0", "-1", "2x" and "" fail.
bool ParseCount(const std::string &text, long &value)
{
    char *rest = nullptr;
    value = std::strtol(text.c_str(), &rest, 10);
    return !text.empty() && !*rest && value > 0;
}

} // namespace

int CmdRetrieve(const Args &given)
{
    // A working copy, since TakePersonOption is handed the arguments to change.
    Args args = given;
    std::optional<long> person;
    if (!TakePersonOption(args, person) || args.size() < 2)
        return Usage("retrieve");
    quill::tmdb::Settings settings;
    std::string site, year;
    long pick = 0;
    bool keyGiven = false;
    // After FILE and TITLE every option takes a value, so an option in last place has none and
    // ends in the usage message.
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (i + 1 >= args.size())
            return Usage("retrieve");
        const std::string &value = args[++i];
        if (a == "--site")
            site = value;
        else if (a == "--key")
            settings.key = value, keyGiven = true;
        else if (a == "--base")
            settings.base = value;
        else if (a == "--year")
            year = value;
        else if (a == "--pick" && ParseCount(value, pick))
            continue;
        else
            return Usage("retrieve");
    }
    // The site name is compared without regard to case; no --site at all is a usage error, any
    // other site a failure.
    if (!quilltext::EqualsNoCase(site, quill::tmdb::kSiteName))
        return site.empty() ? Usage("retrieve") : Fail("unknown site \"" + site + "\": the site is TMDb");
    // Only the presence of --key is checked here, not its text.
    if (!keyGiven)
        return Fail("TMDb needs your API key: give it with --key KEY");

    // The collection opens first, so a wrong file costs no requests.
    CConsoleMessages ui;
    CQuillDatabase db;
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    // The movie and disc belong to the collection; a person matters only to
    // the disc's state, which a retrieval leaves unset.
    if (person && !SettlePerson(db, person))
        return 1;
    if (!person)
        ChooseListingPerson(db, person);

    // CLookup decides each step and this loop carries it out: it fetches what a request step
    // names, sleeps through a wait step and answers a choose step from --pick, until a step of
    // another kind ends the loop with the record ready.
    CLookup lookup(settings);
    CLookup::Step step = lookup.Start(args[1], year);
    for (;;) {
        if (step.kind == CLookup::Step::request) {
            step = lookup.OnAnswer(HttpGet(step.url));
        } else if (step.kind == CLookup::Step::wait) {
            std::fprintf(stderr, "quillctl: TMDb asks to wait %d s\n", step.seconds);
            std::this_thread::sleep_for(std::chrono::seconds(step.seconds));
            step = lookup.Retry();
        } else if (step.kind == CLookup::Step::choose) {
            // --pick counts from 1: with three matches "--pick 2" chooses index 1, while "--pick
            // 4" falls through to the listing.
            if (pick > 0 && static_cast<size_t>(pick) <= step.matches.size()) {
                step = lookup.Choose(static_cast<size_t>(pick - 1));
                continue;
            }
            if (pick > 0)
                std::fprintf(stderr, "quillctl: there are only %zu matches\n", step.matches.size());
            for (size_t i = 0; i < step.matches.size(); ++i)
                std::printf("%zu. %s\n", i + 1, quill::tmdb::ChoiceText(step.matches[i]).c_str());
            // A --pick that was out of range is a failure (1); no --pick at all means a choice is
            // needed (3).
            return pick > 0 ? 1 : kChoiceNeeded;
        } else if (step.kind == CLookup::Step::failed) {
            return Fail(step.error.message);
        } else {
            break;
        }
    }

    CMovieFilterInfo &info = lookup.Record();
    // A movie with the same title is looked up first; -1 means none was found.
    long movieid = db.MovieSet().FindMovieByTitle(info.m_strTitle);
    long dvdid = movieid == -1 ? -1 : db.DVDMovieSet().FirstDiscOfMovie(movieid);
    if (dvdid == -1)
        movieid = -1; // an update needs a disc: without one the movie is added anew
    const bool adding = movieid == -1;
    // Declared before the add so that its temporary folder lives until AddOrUpdateFromInfo has
    // copied the picture from it.
    CFetchedCover cover;
    CQuillDatabase::AddFromInfoSettings addSettings;
    if (!info.m_strCoverArtURL.empty()) {
        std::error_code error;
        const std::filesystem::path folder = CoverDirectoryBeside(args[0]);
        std::filesystem::create_directories(folder, error);
        // A failed download and a covers folder that could not be made both end the same way:
        // clearing the address stores the movie without a cover.
        if (!cover.Fetch(info.m_strCoverArtURL) || error) {
            std::fprintf(stderr, "quillctl: the cover picture could not be fetched; the movie is stored without it\n");
            info.m_strCoverArtURL.clear();
        }
        addSettings.coverDirectory = folder.string();
        addSettings.coverCache = &cover;
    }
    if (!db.AddOrUpdateFromInfo(info, movieid, dvdid, false, addSettings))
        return Fail("the movie could not be stored: " + db.GetErrorText());
    // adding was decided before the call, so the output says "added" or "updated" by whether a
    // movie with a disc was found.
    PrintStored(info, adding, movieid, dvdid);
    return 0;
}

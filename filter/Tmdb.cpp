/*
 * Looks up a movie through TMDb's web API and maps its JSON answers into a CMovieFilterInfo. The
 * free functions build request addresses, turn transport failures and HTTP statuses into Error
 * values, and read the search, details and configuration answers. CLookup strings them into a step
 * machine that sends nothing itself: the caller starts it with Start or StartWithId, performs each
 * request Step it returns and feeds the reply to OnAnswer. OnAnswer moves from searching to
 * choosing or details and, when a poster still needs an image base, to configuration. Choose
 * continues after a choose step, Retry repeats the last address after a wait step, and a done or
 * failed step leaves the machine idle.
 */
#include "filter/Tmdb.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "filter/JsonAccess.h"
#include "filter/StructuredRecord.h"
#include "filter/TextUtil.h"

namespace quill::tmdb {

using quill::json::Integer;
using quill::json::Json;
using quill::json::Member;
using quill::json::Text;
using quill::json::YearOf;

namespace {

std::string Encode(const std::string &text)
{
    std::string out;
    return EncodeURI(text.c_str(), out);
}

// Drops trailing slashes so each path appended later, which starts with '/', joins with exactly
// one: a base of ".../3/" plus "/movie/..." gives ".../3/movie/...".
std::string Base(const Settings &settings)
{
    std::string base = settings.base.empty() ? kDefaultBase : settings.base;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

// This is the query part that every request shares, without a leading '&' or '?', so each caller
// adds its own joiner. The key and the language are percent-encoded.
std::string Common(const Settings &settings)
{
    std::string query = "api_key=" + Encode(settings.key);
    if (!settings.language.empty())
        query += "&language=" + Encode(settings.language);
    return query;
}

// The service's host, for messages: the base without scheme and path.
std::string Host(const Settings &settings)
{
    std::string host = Base(settings);
    const size_t scheme = host.find("://");
    if (scheme != std::string::npos)
        host.erase(0, scheme + 3);
    return host.substr(0, host.find('/'));
}

std::string Clean(const std::string &text) { return quilltext::Trim(text); }

// Skips empty names and names already present, so a person listed under two jobs that feed the
// same list appears only once.
void AddOnce(CStringList &list, const std::string &name)
{
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

// Returns the first item's trimmed `key` value that is not empty, so an entry without a name is
// passed over. The result is empty when `list` is not an array or no item has a name.
std::string FirstName(const Json &list, const char *key)
{
    if (list.is_array())
        for (const Json &item : list) {
            const std::string name = Clean(Text(item, key));
            if (!name.empty())
                return name;
        }
    return std::string();
}

void MapCredits(const Json &credits, CMovieFilterInfo &info)
{
    const Json &cast = Member(credits, "cast");
    if (cast.is_array()) {
        // Sorts pointers rather than the items themselves. The pointers stay valid because `cast`
        // lives in `credits`, which outlives the vector.
        std::vector<const Json *> people;
        for (const Json &person : cast)
            if (person.is_object())
                people.push_back(&person);
        // Cast members without an "order" get 1 << 30 and go last. The stable sort keeps page
        // order among equal orders.
        std::stable_sort(people.begin(), people.end(), [](const Json *a, const Json *b) {
            return Integer(*a, "order", 1 << 30) < Integer(*b, "order", 1 << 30);
        });
        for (const Json *person : people) {
            const std::string name = Clean(Text(*person, "name"));
            // A repeated name is dropped together with its role, so m_Actors and m_Roles grow in
            // step here and each role sits at its actor's index.
            if (name.empty() || std::find(info.m_Actors.begin(), info.m_Actors.end(), name) != info.m_Actors.end())
                continue;
            info.m_Actors.push_back(name);
            info.m_Roles.push_back(Clean(Text(*person, "character")));
        }
    }
    // Several jobs feed one list: both producer jobs go to m_Producers and four writing jobs go to
    // m_Writers. A job must match exactly, case included.
    static const std::pair<const char *, CStringList CMovieFilterInfo::*> kJobs[] = {
        {"Director", &CMovieFilterInfo::m_Directors},
        {"Producer", &CMovieFilterInfo::m_Producers},
        {"Executive Producer", &CMovieFilterInfo::m_Producers},
        {"Screenplay", &CMovieFilterInfo::m_Writers},
        {"Writer", &CMovieFilterInfo::m_Writers},
        {"Novel", &CMovieFilterInfo::m_Writers},
        {"Story", &CMovieFilterInfo::m_Writers},
        {"Original Music Composer", &CMovieFilterInfo::m_Composers},
        {"Director of Photography", &CMovieFilterInfo::m_Cinematographers},
    };
    const Json &crew = Member(credits, "crew");
    if (!crew.is_array())
        return;
    for (const Json &person : crew) {
        const std::string job = Text(person, "job");
        // The job names in the table are distinct, so each crew entry lands in at most one list.
        for (const auto &[name, list] : kJobs)
            if (job == name)
                AddOnce(info.*list, Clean(Text(person, "name")));
    }
}

// The certification of the country's theatrical release, else of any of its
// releases; the earliest physical release of that country is the disc's.
void MapReleaseDates(const Json &releaseDates, const std::string &country, CMovieFilterInfo &info)
{
    const Json &results = Member(releaseDates, "results");
    if (!results.is_array())
        return;
    for (const Json &entry : results) {
        // Every entry for the country is read, but the rating and the date are set only while
        // still empty or invalid, so the first matching entry that has a value wins.
        if (!quilltext::EqualsNoCase(Text(entry, "iso_3166_1"), country))
            continue;
        const Json &dates = Member(entry, "release_dates");
        if (!dates.is_array())
            continue;
        std::string theatrical, any, physical;
        for (const Json &date : dates) {
            const long long type = Integer(date, "type", 0);
            const std::string certification = Clean(Text(date, "certification"));
            // Both tests check the text kept so far, so an empty certification does not hold the
            // place. The result is the first non-empty certification of type 3, and the first
            // non-empty one of any type.
            if (type == 3 && theatrical.empty())
                theatrical = certification;
            if (any.empty())
                any = certification;
            // The first ten characters are the date part of a timestamp. "YYYY-MM-DD" texts of
            // equal length sort by string order exactly as by date, which finds the earliest type
            // 5 day.
            const std::string day = Text(date, "release_date").substr(0, 10);
            if (type == 5 && day.size() == 10 && (physical.empty() || day < physical))
                physical = day;
        }
        if (info.m_strRating.empty())
            info.m_strRating = theatrical.empty() ? any : theatrical;
        if (!physical.empty() && !info.m_dtReleaseDate.IsValid()) {
            const COleDateTime date = COleDateTime::FromIsoText(physical);
            if (date.IsValid())
                info.m_dtReleaseDate = date;
        }
    }
}

std::string PosterAddress(const std::string &imageBase, const std::string &path)
{
    if (path.empty() || imageBase.empty())
        return std::string();
    return imageBase + (path[0] == '/' ? "" : "/") + path;
}

const char *kWhereToSetKey = "Set your TMDb API key on the Websites page of the Preferences.";

// Returns the service's own status_message, trimmed and with the key masked so it can be shown. It
// is empty when the body has none.
std::string StatusMessage(const std::string &body, const Settings &settings)
{
    const Json root = quill::json::Parse(body);
    return Redact(Clean(Text(root, "status_message")), settings.key);
}

} // namespace

bool IsSiteName(const std::string &name) { return quilltext::EqualsNoCase(name, kSiteName); }

std::string PageAddress(long long id) { return "https://www.themoviedb.org/movie/" + std::to_string(id); }

// Example: title "Heat", year "1995" and a different original title "X" give "Heat (1995) - X". An
// original title equal to the title is left out.
std::string ChoiceText(const Match &match)
{
    std::string text = match.title;
    if (!match.year.empty())
        text += " (" + match.year + ")";
    if (!match.originalTitle.empty() && match.originalTitle != match.title)
        text += " - " + match.originalTitle;
    return text;
}

std::string SearchAddress(const Settings &settings, const std::string &title, const std::string &year)
{
    std::string url = Base(settings) + "/search/movie?query=" + Encode(quilltext::Trim(title));
    // The year is sent only when it is exactly four characters and YearOf finds a year in it.
    // Otherwise the search runs on the title alone.
    if (!YearOf(year).empty() && year.size() == 4)
        url += "&year=" + year;
    return url + "&" + Common(settings);
}

std::string DetailsAddress(const Settings &settings, long long id)
{
    // append_to_response makes the details answer carry the credits and release_dates objects that
    // MapCredits and MapReleaseDates read, so they need no requests of their own.
    return Base(settings) + "/movie/" + std::to_string(id) + "?" + Common(settings) +
           "&append_to_response=credits,release_dates";
}

std::string ConfigurationAddress(const Settings &settings)
{
    return Base(settings) + "/configuration?" + Common(settings);
}

std::string Redact(std::string text, const std::string &key)
{
    // With an empty key the text is returned as it is.
    if (key.empty())
        return text;
    text = quilltext::ReplaceAll(std::move(text), key, "***");
    std::string encoded = Encode(key);
    // Masks the key as written and also in its percent-encoded form, which is how it appears in
    // request addresses. When encoding does not change the key, the second pass is skipped.
    return encoded == key ? text : quilltext::ReplaceAll(std::move(text), encoded, "***");
}

Error CheckAnswer(const Answer &answer, const Settings &settings)
{
    const std::string host = Host(settings);
    // Transport failures are judged before the status, which is not read for them. Any 2xx status
    // counts as success and gives a default Error.
    switch (answer.transport) {
    case Answer::noNetwork:
        return {ErrorKind::noNetwork, "Cannot reach TMDb at " + host + ". Check the network connection."};
    case Answer::timedOut:
        return {ErrorKind::timedOut, "TMDb at " + host + " did not answer in time. Try again later."};
    case Answer::received: break;
    }
    if (answer.status >= 200 && answer.status < 300)
        return {};
    // For other statuses the service's masked status_message is added in parentheses; the 429
    // message leaves it out.
    const std::string said = StatusMessage(answer.body, settings);
    const std::string reason = said.empty() ? std::string() : " (" + said + ")";
    switch (answer.status) {
    case 401: return {ErrorKind::badKey, "TMDb did not accept the API key" + reason + ". " + kWhereToSetKey};
    case 404: return {ErrorKind::notFound, "TMDb does not know this movie" + reason + "."};
    case 429: return {ErrorKind::tooManyRequests, "TMDb is receiving too many requests. Try again in a minute."};
    default: return {ErrorKind::refused, "TMDb answered with status " + std::to_string(answer.status) + reason + "."};
    }
}

bool ParseSearch(const std::string &body, std::vector<Match> &matches)
{
    const Json root = quill::json::Parse(body);
    const Json &results = Member(root, "results");
    // Returns false only when the body has no "results" array, and `matches` is then left as it
    // was. Otherwise it is cleared and refilled.
    if (!results.is_array())
        return false;
    matches.clear();
    for (const Json &item : results) {
        Match match;
        match.id = Integer(item, "id", 0);
        match.title = Clean(Text(item, "title"));
        // Entries without a positive id or a title are skipped, since neither a details request
        // nor a choice could use them.
        if (match.id <= 0 || match.title.empty())
            continue;
        match.originalTitle = Clean(Text(item, "original_title"));
        match.year = YearOf(Text(item, "release_date"));
        matches.push_back(std::move(match));
    }
    return true;
}

std::string PosterBase(const std::string &body)
{
    const Json root = quill::json::Parse(body);
    const Json &images = Member(root, "images");
    std::string base = Text(images, "secure_base_url");
    // secure_base_url is preferred; base_url is used only when it is missing.
    if (base.empty())
        base = Text(images, "base_url");
    // Only an http or https base is taken. This check also returns before base.back() when no base
    // was given.
    if (base.rfind("https://", 0) != 0 && base.rfind("http://", 0) != 0)
        return std::string();
    if (base.back() != '/')
        base += '/';
    std::string size = "original";
    const Json &sizes = Member(images, "poster_sizes");
    if (sizes.is_array()) {
        // w500 when offered, else the widest "wN" under it, else what there is.
        int best = 0;
        for (const Json &s : sizes) {
            const std::string text = quill::json::AsText(s);
            if (text.size() < 2 || text[0] != 'w' || text.find_first_not_of("0123456789", 1) != std::string::npos)
                continue;
            const int width = std::atoi(text.c_str() + 1);
            // Example: from w92, w185, w342, w500, w780 and original, w500 is chosen. From w780
            // and original alone no wN fits, so "original" stays.
            if (width <= 500 && width > best) {
                best = width;
                size = text;
            }
        }
    }
    return base + size;
}

bool MapMovie(const std::string &body, const Settings &settings, CMovieFilterInfo &info)
{
    const Json root = quill::json::Parse(body);
    const std::string title = Clean(Text(root, "title"));
    if (title.empty() || Integer(root, "id", 0) <= 0)
        return false;
    // Fills a fresh record and moves it into `info` only at the end, so `info` is untouched when
    // the answer lacks a title or a positive id.
    CMovieFilterInfo record;
    record.Reset();
    record.m_strTitle = title;
    quill::structured::NoteOriginalTitle(record, Clean(Text(root, "original_title")));
    record.m_strYear = YearOf(Text(root, "release_date"));
    const long long runtime = Integer(root, "runtime", 0);
    // Runtimes outside 1 to 99999 minutes are dropped, which also keeps the value within int.
    if (runtime > 0 && runtime < 100000)
        record.m_nRuntime = static_cast<int>(runtime);
    record.m_strSynopsis = Clean(Text(root, "overview"));
    const Json &genres = Member(root, "genres");
    if (genres.is_array())
        for (const Json &genre : genres)
            AddOnce(record.m_Categories, Clean(Text(genre, "name")));
    record.m_strStudio = FirstName(Member(root, "production_companies"), "name");
    record.m_strCountry = FirstName(Member(root, "production_countries"), "name");
    record.m_strLanguage = FirstName(Member(root, "spoken_languages"), "english_name");
    MapCredits(Member(root, "credits"), record);
    // Release dates and ratings are read for "US" when no country is set.
    MapReleaseDates(Member(root, "release_dates"), settings.country.empty() ? "US" : settings.country, record);
    // With no image base yet, this gives an empty address. CLookup::Finish fills it in once the
    // configuration answer has supplied the base.
    record.m_strCoverArtURL = PosterAddress(settings.imageBase, Text(root, "poster_path"));
    record.m_nResult = resultComplete;
    info = std::move(record);
    return true;
}

CLookup::CLookup(Settings settings) : m_settings(std::move(settings)) {}

CLookup::Step CLookup::Request(Phase phase, std::string url)
{
    m_phase = phase;
    m_url = std::move(url);
    // Each new request clears m_retried, so every address gets its own single retry after a 429.
    m_retried = false;
    Step step;
    step.kind = Step::request;
    step.url = m_url;
    return step;
}

CLookup::Step CLookup::Fail(ErrorKind kind, std::string message)
{
    // Each failure returns to idle, so any later OnAnswer is rejected until a new start. The
    // message is masked before it leaves.
    m_phase = Phase::idle;
    Step step;
    step.kind = Step::failed;
    step.error = {kind, Redact(std::move(message), m_settings.key)};
    return step;
}

CLookup::Step CLookup::Start(const std::string &title, const std::string &year)
{
    m_title = quilltext::Trim(title);
    // The key is checked before the title, so without a key the user hears about the key even when
    // the title is empty.
    if (m_settings.key.empty())
        return Fail(ErrorKind::noKey, std::string("No TMDb API key is set. ") + kWhereToSetKey);
    if (m_title.empty())
        return Fail(ErrorKind::notFound, "Please enter a movie title first.");
    return Request(Phase::searching, SearchAddress(m_settings, m_title, year));
}

CLookup::Step CLookup::StartWithId(long long id)
{
    if (m_settings.key.empty())
        return Fail(ErrorKind::noKey, std::string("No TMDb API key is set. ") + kWhereToSetKey);
    return Request(Phase::details, DetailsAddress(m_settings, id));
}

// Repeats the last address without touching the phase or m_retried. After the wait step of a 429,
// a second 429 for the same address therefore goes to CheckAnswer and fails.
CLookup::Step CLookup::Retry()
{
    Step step;
    step.kind = Step::request;
    step.url = m_url;
    return step;
}

CLookup::Step CLookup::Choose(size_t index)
{
    // Valid only right after a choose step; `index` counts into the matches that step handed out.
    if (m_phase != Phase::choosing || index >= m_matches.size())
        return Fail(ErrorKind::notFound, "There is no such choice.");
    return Request(Phase::details, DetailsAddress(m_settings, m_matches[index].id));
}

CLookup::Step CLookup::Finish()
{
    // The address is rebuilt here because the image base may have arrived only with the
    // configuration answer, after MapMovie ran.
    m_record.m_strCoverArtURL = PosterAddress(m_settings.imageBase, m_posterPath);
    m_phase = Phase::idle;
    Step step;
    step.kind = Step::done;
    return step;
}

CLookup::Step CLookup::OnAnswer(const Answer &answer)
{
    // An answer is expected only while a request is out. While idle or waiting for a choice, any
    // answer ends the lookup.
    if (m_phase == Phase::idle || m_phase == Phase::choosing)
        return Fail(ErrorKind::badAnswer, "An answer from TMDb came when none was awaited.");
    if (answer.transport == Answer::received && answer.status == 429 && !m_retried) {
        m_retried = true;
        char *end = nullptr;
        const long seconds = std::strtol(answer.retryAfter.c_str(), &end, 10);
        // Retry-After counts only when it is wholly a number: "5" waits 5 seconds, while an empty
        // or "5 s" header falls back to 1 second. A negative value, or one past kMaxWaitSeconds,
        // fails the lookup instead, and a negative one is reported as 1 second.
        const bool given = end != answer.retryAfter.c_str() && *end == '\0';
        if (given && (seconds < 0 || seconds > kMaxWaitSeconds))
            return Fail(ErrorKind::tooManyRequests, "TMDb is receiving too many requests. Try again in " +
                                                        std::to_string(seconds < 0 ? 1 : seconds) + " seconds.");
        Step step;
        step.kind = Step::wait;
        step.seconds = given ? static_cast<int>(seconds) : 1;
        return step;
    }
    const Error error = CheckAnswer(answer, m_settings);
    if (error.kind != ErrorKind::none)
        return Fail(error.kind, error.message);
    const char *unreadable = "TMDb sent an answer that could not be read.";
    switch (m_phase) {
    case Phase::searching: {
        if (!ParseSearch(answer.body, m_matches))
            return Fail(ErrorKind::badAnswer, unreadable);
        if (m_matches.empty())
            return Fail(ErrorKind::notFound, "TMDb found no movie titled \"" + m_title + "\".");
        // A single match needs no choice, so the lookup goes straight to the details request.
        if (m_matches.size() == 1)
            return Request(Phase::details, DetailsAddress(m_settings, m_matches.front().id));
        m_phase = Phase::choosing;
        Step step;
        step.kind = Step::choose;
        // The step gets a copy; m_matches stays behind for Choose to index.
        step.matches = m_matches;
        return step;
    }
    case Phase::details: {
        CMovieFilterInfo record;
        if (!MapMovie(answer.body, m_settings, record))
            return Fail(ErrorKind::badAnswer, unreadable);
        m_record = std::move(record);
        // The poster path is read again from the body because MapMovie keeps only the finished
        // address, which is empty while the image base is unknown.
        m_posterPath = Text(quill::json::Parse(answer.body), "poster_path");
        // The configuration request is made only when there is a poster and no image base yet.
        if (m_posterPath.empty() || !m_settings.imageBase.empty())
            return Finish();
        return Request(Phase::configuration, ConfigurationAddress(m_settings));
    }
    case Phase::configuration:
        // The base is stored in m_settings, so later lookups through this CLookup skip the
        // configuration request.
        m_settings.imageBase = PosterBase(answer.body);
        if (m_settings.imageBase.empty())
            return Fail(ErrorKind::badAnswer, unreadable);
        return Finish();
    default: return Fail(ErrorKind::badAnswer, unreadable);
    }
}

} // namespace quill::tmdb

// TMDb, The Movie Database, through its web API (version 3) with the user's
// own key: the addresses of its requests, the reading of its answers, and a
// lookup that goes from a title to a complete movie record one request at a
// time. The caller does the requests (the program with its network access,
// quillctl with its own) and hands each answer back; this side decides what
// comes next.
//
// Errors: nothing here throws; every failure comes back as an Error whose
// message names its cause for the user. The key travels only in request
// addresses, never in a message.
#pragma once

#include <string>
#include <vector>

#include "filter/MovieFilterInfo.h"
#include "filter/QuillFilterApi.h"

namespace quill::tmdb {

inline constexpr const char *kDefaultBase = "https://api.themoviedb.org/3";
// The settings keys of group "1.0".
inline constexpr const char *kKeySetting = "tmdbkey";
inline constexpr const char *kCountrySetting = "tmdbcountry";
inline constexpr const char *kLanguageSetting = "tmdblanguage";
inline constexpr const char *kBaseSetting = "tmdbbase";
// The name the site goes by in lists and on the command line.
inline constexpr const char *kSiteName = "TMDb";
// Whether a site name (vendor name, any case) means TMDb.
QUILLFILTER_API bool IsSiteName(const std::string &name);

struct Settings {
    std::string key;
    std::string country = "US";     // whose certification and disc release count
    std::string language = "en-US"; // of the answers' texts
    std::string base = kDefaultBase;
    std::string imageBase; // base + size of poster addresses; empty: asked from the service
};

// One candidate of a search.
struct Match {
    long long id = 0;
    std::string title;
    std::string originalTitle;
    std::string year;
};
// "Fight Club (1999)", and " - original title" when that differs.
QUILLFILTER_API std::string ChoiceText(const Match &match);
// The movie's page on TMDb's web site, for people to read (no key in it).
QUILLFILTER_API std::string PageAddress(long long id);

// One answer as the transport got it.
struct Answer {
    enum Transport { received, noNetwork, timedOut } transport = received;
    int status = 0;         // HTTP status
    std::string body;       // the answer's text
    std::string retryAfter; // the Retry-After header, as sent
};

enum class ErrorKind { none, noKey, badKey, notFound, tooManyRequests, noNetwork, timedOut, badAnswer, refused };
struct Error {
    ErrorKind kind = ErrorKind::none;
    std::string message;
};

QUILLFILTER_API std::string SearchAddress(const Settings &settings, const std::string &title, const std::string &year);
QUILLFILTER_API std::string DetailsAddress(const Settings &settings, long long id);
QUILLFILTER_API std::string ConfigurationAddress(const Settings &settings);

// The error an answer is, kind none for a successful one.
QUILLFILTER_API Error CheckAnswer(const Answer &answer, const Settings &settings);
// A search answer's candidates in the service's order; false when the text is
// no search answer.
QUILLFILTER_API bool ParseSearch(const std::string &body, std::vector<Match> &matches);
// The poster base of a configuration answer ("https://image.example/t/p/"
// and the size "w500", or the nearest the service offers); empty when the
// answer gives none.
QUILLFILTER_API std::string PosterBase(const std::string &body);
// Fills the record from a details answer with its credits and release dates
// appended: replaces everything the record knew. False, with the record
// untouched, when the text is no movie.
QUILLFILTER_API bool MapMovie(const std::string &body, const Settings &settings, CMovieFilterInfo &info);
// The key replaced by "***" wherever it stands in `text`.
QUILLFILTER_API std::string Redact(std::string text, const std::string &key);

// A lookup from a title to a complete record:
//   Step s = lookup.Start(title, year);
//   while (s.kind == request or wait): do it, then s = lookup.OnAnswer(answer) or lookup.Retry()
//   choose: show s.matches, then s = lookup.Choose(index)
//   done: lookup.Record() is the whole record; failed: s.error.
class QUILLFILTER_API CLookup {
public:
    struct Step {
        enum Kind { request, wait, choose, done, failed } kind = failed;
        std::string url;            // request: what to fetch
        int seconds = 0;            // wait: how long before Retry
        std::vector<Match> matches; // choose
        Error error;                // failed
    };
    // Waits for Retry-After longer than this fail instead.
    static constexpr int kMaxWaitSeconds = 60;

    explicit CLookup(Settings settings);
    Step Start(const std::string &title, const std::string &year = std::string());
    // Starts from a movie already known by its id (an update by id).
    Step StartWithId(long long id);
    Step OnAnswer(const Answer &answer);
    Step Retry();
    Step Choose(size_t index);

    const Settings &GetSettings() const { return m_settings; }
    // The record of the last lookup that ended in done.
    const CMovieFilterInfo &Record() const { return m_record; }
    CMovieFilterInfo &Record() { return m_record; }

private:
    enum class Phase { idle, searching, choosing, details, configuration };
    Step Request(Phase phase, std::string url);
    Step Fail(ErrorKind kind, std::string message);
    Step Finish();

    Settings m_settings;
    Phase m_phase = Phase::idle;
    std::string m_url;
    bool m_retried = false;
    std::string m_title;
    std::vector<Match> m_matches;
    std::string m_posterPath;
    CMovieFilterInfo m_record;
};

} // namespace quill::tmdb

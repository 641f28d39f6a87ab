/*
 * Checks the TMDb client in two layers: helpers that build request addresses, read search, movie
 * and configuration JSON into records, and turn answers into typed errors, and CLookup, a step
 * machine that hands back one Step at a time (request, wait, choose, done or failed) and is
 * advanced by OnAnswer, Retry and Choose. Drive plays the network for CLookup, matching each asked
 * URL against an expected path fragment and feeding back the paired Answer in order while it sums
 * every wait. Every address points at a loopback base, and each error test searches messages for
 * the key's "k3y" prefix so that neither its raw nor its encoded form can slip through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SitePageRun.h"
#include "filter/Tmdb.h"

using namespace quill::tmdb;

namespace {

// The '+' makes encoding visible: in addresses the key must appear as k3y%2bsecret, and Redact
// must catch both spellings.
const char kKey[] = "k3y+secret";

// The loopback base keeps every address away from the real service; language keeps its default,
// which adds language=en-US to each address.
Settings TestSettings()
{
    Settings s;
    s.key = kKey;
    s.base = "http://127.0.0.1:8080/3/";
    return s;
}

// Answer fields are kind, HTTP status, body and Retry-After text; Ok has no Retry-After, and
// Status lets a case supply one to drive the wait logic.
Answer Ok(const std::string &body) { return {Answer::received, 200, body, ""}; }
Answer Status(int status, const std::string &body, const std::string &retryAfter = "")
{
    return {Answer::received, status, body, retryAfter};
}
std::string Fixture(const std::string &name) { return sitetest::ReadFixture("tmdb/" + name); }

TEST(Tmdb, Addresses)
{
    const Settings s = TestSettings();
    // The title is trimmed of its outer spaces, the inner spaces become %20 and '&' becomes %26,
    // so the title cannot open a query field of its own.
    EXPECT_EQ(
        SearchAddress(s, " Fight & Club ", "1999"),
        "http://127.0.0.1:8080/3/search/movie?query=Fight%20%26%20Club&year=1999&api_key=k3y%2bsecret&language=en-US");
    // "19x9" is not a year, so the year field is left out entirely rather than sent as written.
    EXPECT_EQ(SearchAddress(s, "Alien", "19x9"),
              "http://127.0.0.1:8080/3/search/movie?query=Alien&api_key=k3y%2bsecret&language=en-US");
    // The details address always asks for credits and release dates in the same request, the two
    // blocks MapMovie reads for people, rating and release date.
    EXPECT_EQ(DetailsAddress(s, 550), "http://127.0.0.1:8080/3/movie/550?api_key=k3y%2bsecret&language=en-US"
                                      "&append_to_response=credits,release_dates");
    // A default Settings uses the public https base; clearing language drops the language field
    // from the address.
    Settings plain;
    plain.key = "abc";
    plain.language.clear();
    EXPECT_EQ(ConfigurationAddress(plain), "https://api.themoviedb.org/3/configuration?api_key=abc");
}

TEST(Tmdb, SearchAnswers)
{
    std::vector<Match> matches;
    // Entries lacking an id or a title are skipped rather than failing the whole parse.
    ASSERT_TRUE(ParseSearch(Fixture("search_many.json"), matches));
    ASSERT_EQ(matches.size(), 2u) << "entries without an id or a title are dropped";
    // ChoiceText builds the line shown when several matches are offered; the year in parentheses
    // is added only where the entry has one, as the second line shows.
    EXPECT_EQ(ChoiceText(matches[0]), "The Empire Strikes Back (1980)");
    EXPECT_EQ(ChoiceText(matches[1]), "Das Imperium - Das Imperium schlägt zurück");
    EXPECT_EQ(matches[1].id, 4921);

    // Reusing the vector that held two matches proves ParseSearch replaces its contents; an empty
    // results array counts as success with nothing found.
    ASSERT_TRUE(ParseSearch(R"({"page":1,"results":[],"total_results":0})", matches));
    EXPECT_TRUE(matches.empty());
    // Empty text, a top-level array, results that are not an array, an error object and truncated
    // JSON all count as an unreadable answer.
    for (const char *bad : {"", "[]", R"({"results":{}})", R"({"status_code":7})", "{\"results\":["})
        EXPECT_FALSE(ParseSearch(bad, matches)) << bad;
}

TEST(Tmdb, MovieMapping)
{
    Settings s = TestSettings();
    // With the poster base already set, MapMovie can build the cover URL itself without a
    // configuration request.
    s.imageBase = "https://image.tmdb.test/t/p/w500";
    CMovieFilterInfo info;
    // A stale field must come back empty, showing that the whole record is rebuilt and not merged.
    info.m_strEdition = "stale";
    ASSERT_TRUE(MapMovie(Fixture("movie_550.json"), s, info));
    EXPECT_EQ(info.m_nResult, resultComplete);
    EXPECT_EQ(info.m_strTitle, "Fight Club");
    EXPECT_EQ(info.m_strEdition, "") << "the record is replaced";
    EXPECT_EQ(info.m_strNotes, "") << "the original title is the title";
    EXPECT_EQ(info.m_strYear, "1999");
    EXPECT_EQ(info.m_nRuntime, 139);
    EXPECT_EQ(info.m_strSynopsis.rfind("A ticking-time-bomb insomniac", 0), 0u);
    // Names are taken in the order the answer lists them; crew members are sorted into the
    // directors, producers, writers, composers and cinematographers lists by their job.
    EXPECT_EQ(info.m_Categories, (CStringList{"Drama", "Thriller"}));
    EXPECT_EQ(info.m_strStudio, "Regency Enterprises");
    EXPECT_EQ(info.m_strCountry, "Germany");
    EXPECT_EQ(info.m_strLanguage, "English");
    EXPECT_EQ(info.m_strRating, "R");
    EXPECT_EQ(info.m_Actors, (CStringList{"Edward Norton", "Brad Pitt", "Helena Bonham Carter"}));
    EXPECT_EQ(info.m_Roles, (CStringList{"The Narrator", "Tyler Durden", "Marla Singer"}));
    EXPECT_EQ(info.m_Directors, CStringList{"David Fincher"});
    EXPECT_EQ(info.m_Producers, (CStringList{"Art Linson", "Arnon Milchan"}));
    EXPECT_EQ(info.m_Writers, (CStringList{"Jim Uhls", "Chuck Palahniuk"}));
    EXPECT_EQ(info.m_Composers, CStringList{"The Dust Brothers"});
    EXPECT_EQ(info.m_Cinematographers, CStringList{"Jeff Cronenweth"});
    // Among the release dates, the earliest physical release is picked, not the theatrical one.
    EXPECT_EQ(info.m_dtReleaseDate.ToIsoText(), "2000-04-25") << "the earliest physical release";
    EXPECT_EQ(info.m_strCoverArtURL, "https://image.tmdb.test/t/p/w500/pB8BM7pdSp6B6Ih7QZ4DrQ3PmJK.jpg");

    // Rating and release date both follow the country setting: "de" picks that country's
    // certification, and having no physical release there leaves the date invalid instead of
    // borrowing another country's.
    s.country = "de";
    ASSERT_TRUE(MapMovie(Fixture("movie_550.json"), s, info));
    EXPECT_EQ(info.m_strRating, "18");
    EXPECT_FALSE(info.m_dtReleaseDate.IsValid()) << "no physical release in that country";
}

TEST(Tmdb, SparseAndOddMovies)
{
    const Settings s = TestSettings();
    CMovieFilterInfo info;
    // Inline JSON with odd shapes: runtime 0, genres as a string, crew as an object, a cast entry
    // without a name, a negative order, a certification only on a non-theatrical type and an
    // unreadable release date.
    ASSERT_TRUE(MapMovie(R"({"id":9,"title":"Bare","original_title":"Nu","runtime":0,"genres":"x",
        "credits":{"cast":[{"name":"A"},{"character":"nameless"},{"name":"B","order":-1}],"crew":{}},
        "release_dates":{"results":[{"iso_3166_1":"US","release_dates":[{"type":1,"certification":"PG"},
        {"type":5,"release_date":"garbage"}]}]},"poster_path":"/p.jpg"})",
                         s, info));
    EXPECT_EQ(info.m_strNotes, "Original title: Nu");
    // A runtime of 0 maps to -1, which marks it unknown.
    EXPECT_EQ(info.m_nRuntime, -1);
    EXPECT_EQ(info.m_strYear, "");
    // Cast is sorted by order, so "B" with -1 comes before "A"; the entry with only a character is
    // dropped.
    EXPECT_EQ(info.m_Actors, (CStringList{"B", "A"}));
    EXPECT_EQ(info.m_strRating, "PG") << "any type when there is no theatrical one";
    EXPECT_FALSE(info.m_dtReleaseDate.IsValid());
    // Without imageBase no cover URL can be built; CLookup handles that case by asking for the
    // configuration.
    EXPECT_EQ(info.m_strCoverArtURL, "") << "no poster base known yet";

    // A failed MapMovie must leave the record as it was; both an id and a title are needed, and
    // error objects or non-JSON are refused.
    info.m_strTitle = "kept";
    for (const char *bad : {"", "{}", R"({"id":1})", R"({"title":"No id"})", R"({"status_code":34})", "nonsense"})
        EXPECT_FALSE(MapMovie(bad, s, info)) << bad;
    EXPECT_EQ(info.m_strTitle, "kept");
}

TEST(Tmdb, PosterBase)
{
    // The chosen base joins the base URL to one of the listed poster sizes.
    EXPECT_EQ(PosterBase(Fixture("configuration.json")), "https://image.tmdb.test/t/p/w500");
    // Without w500 in the list, w342 is chosen over w92 and original; with an empty list the size
    // falls back to original, and a trailing slash on the base is not doubled.
    EXPECT_EQ(PosterBase(R"({"images":{"base_url":"http://i.test/p","poster_sizes":["w92","w342","original"]}})"),
              "http://i.test/p/w342");
    EXPECT_EQ(PosterBase(R"({"images":{"secure_base_url":"https://i.test/","poster_sizes":[]}})"),
              "https://i.test/original");
    // A base that is not http or https is refused, giving an empty result.
    EXPECT_EQ(PosterBase(R"j({"images":{"secure_base_url":"javascript:alert(1)"}})j"), "");
    EXPECT_EQ(PosterBase("{}"), "");
}

TEST(Tmdb, EveryErrorAnswerNamesItsCauseAndNeverTheKey)
{
    const Settings s = TestSettings();
    struct Case {
        Answer answer;
        ErrorKind kind;
        const char *says;
    };
    const std::vector<Case> cases = {
        {Status(
             401,
             R"({"status_code":7,"status_message":"Invalid API key: You must be granted a valid key.","success":false})"),
         ErrorKind::badKey, "Invalid API key"},
        {Status(
             404,
             R"({"status_code":34,"status_message":"The resource you requested could not be found.","success":false})"),
         ErrorKind::notFound, "could not be found"},
        {Status(429, "", "10"), ErrorKind::tooManyRequests, "too many requests"},
        {Status(500, "<html>oops</html>"), ErrorKind::refused, "status 500"},
        {Status(401, std::string(R"({"status_message":"bad key )") + kKey + "\"}"), ErrorKind::badKey, "bad key ***"},
        {{Answer::noNetwork, 0, "", ""}, ErrorKind::noNetwork, "Cannot reach TMDb at 127.0.0.1:8080"},
        {{Answer::timedOut, 0, "", ""}, ErrorKind::timedOut, "did not answer in time"},
    };
    for (const Case &c : cases) {
        const Error e = CheckAnswer(c.answer, s);
        EXPECT_EQ(e.kind, c.kind) << c.says;
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("k3y"), std::string::npos) << e.message;
    }
    EXPECT_EQ(CheckAnswer(Ok("{}"), s).kind, ErrorKind::none);
    // Redact replaces both the raw key and its percent-encoded form, since addresses carry the
    // encoded one.
    EXPECT_EQ(Redact("a k3y+secret b k3y%2bsecret", kKey), "a *** b ***");
}

// Drives a lookup through its requests, answering each from `answers` by
// the path of the address asked for.
struct Drive {
    // Owns the lookup under test; its Settings are moved in by the constructor.
    CLookup lookup;
    // Every URL requested, in order, including those that are retried after a wait.
    std::vector<std::string> asked;
    // Sum of the seconds asked by wait steps; no real time passes, since Run calls Retry at once.
    int waited = 0;

    explicit Drive(Settings s) : lookup(std::move(s)) {}

    // Loops until the step is neither a request nor a wait; a wait consumes no answer, while each
    // request consumes the next answer, whose first member must occur in the asked URL.
    CLookup::Step Run(CLookup::Step step, const std::vector<std::pair<std::string, Answer>> &answers)
    {
        size_t next = 0;
        while (step.kind == CLookup::Step::request || step.kind == CLookup::Step::wait) {
            if (step.kind == CLookup::Step::wait) {
                waited += step.seconds;
                step = lookup.Retry();
                continue;
            }
            asked.push_back(step.url);
            // An extra request fails the test and stops the loop, returning the unanswered request
            // step to the caller.
            if (next >= answers.size()) {
                ADD_FAILURE() << "unexpected request " << step.url;
                break;
            }
            EXPECT_NE(step.url.find(answers[next].first), std::string::npos) << step.url;
            step = lookup.OnAnswer(answers[next++].second);
        }
        // Answers never asked for also fail the test, so each case states the exact request
        // sequence.
        EXPECT_EQ(next, answers.size()) << "answers left over";
        return step;
    }
};

TEST(TmdbLookup, OneMatchIsTakenAtOnce)
{
    Drive d(TestSettings());
    // A single search match goes straight to details with no choose step, and with no poster base
    // known a configuration request comes last.
    const CLookup::Step step = d.Run(d.lookup.Start("Fight Club", "1999"),
                                     {{"/search/movie?query=Fight%20Club&year=1999", Ok(Fixture("search_one.json"))},
                                      {"/movie/550?", Ok(Fixture("movie_550.json"))},
                                      {"/configuration?", Ok(Fixture("configuration.json"))}});
    ASSERT_EQ(step.kind, CLookup::Step::done) << step.error.message;
    EXPECT_EQ(d.lookup.Record().m_strTitle, "Fight Club");
    EXPECT_EQ(d.lookup.Record().m_strCoverArtURL, "https://image.tmdb.test/t/p/w500/pB8BM7pdSp6B6Ih7QZ4DrQ3PmJK.jpg");
    // The poster base learned from configuration is stored in the lookup's settings, so later
    // lookups skip that request.
    EXPECT_EQ(d.lookup.GetSettings().imageBase, "https://image.tmdb.test/t/p/w500") << "kept for the next lookup";
}

TEST(TmdbLookup, SeveralMatchesAreOffered)
{
    Settings s = TestSettings();
    s.imageBase = "https://img.test/w500";
    Drive d(s);
    // With imageBase preset, several matches stop at a choose step after the search alone.
    CLookup::Step step = d.Run(d.lookup.Start("Empire"), {{"/search/movie?", Ok(Fixture("search_many.json"))}});
    ASSERT_EQ(step.kind, CLookup::Step::choose);
    ASSERT_EQ(step.matches.size(), 2u);
    // Index 5 with two matches is out of range and ends the lookup as failed.
    EXPECT_EQ(d.lookup.Choose(5).kind, CLookup::Step::failed);
    // The step from this Start is discarded and its request never answered; the next Start begins
    // a new lookup all the same.
    d.lookup.Start("Empire"); // again, after the bad choice ended it
    step = d.Run(d.lookup.Start("Empire"), {{"/search/movie?", Ok(Fixture("search_many.json"))}});
    // Choose(1) picks the second match, whose id 4921 shapes the details address; the body
    // answered is the 550 fixture, which maps without complaint.
    step = d.Run(d.lookup.Choose(1), {{"/movie/4921?", Ok(Fixture("movie_550.json"))}});
    EXPECT_EQ(step.kind, CLookup::Step::done) << "no configuration asked: the poster base is known";
}

TEST(TmdbLookup, FailuresEndTheLookupWithoutARecord)
{
    struct Case {
        const char *name;
        Settings settings;
        std::string title;
        std::vector<std::pair<std::string, Answer>> answers;
        ErrorKind kind;
        const char *says;
    };
    // With no key the lookup fails before any request, so its answer list is empty.
    Settings noKey = TestSettings();
    noKey.key.clear();
    // The same 429 answers twice: one retry is allowed, and a second 429 ends the lookup.
    const Answer tooMany = Status(429, R"({"status_code":25})", "2");
    const std::vector<Case> cases = {
        {"no key", noKey, "Alien", {}, ErrorKind::noKey, "Websites page of the Preferences"},
        {"no title", TestSettings(), "  ", {}, ErrorKind::notFound, "enter a movie title"},
        {"wrong key",
         TestSettings(),
         "Alien",
         {{"/search/",
           Status(
               401,
               R"({"status_code":7,"status_message":"Invalid API key: You must be granted a valid key.","success":false})")}},
         ErrorKind::badKey,
         "did not accept the API key"},
        {"nothing found",
         TestSettings(),
         "Zzyzx",
         {{"/search/", Ok(R"({"page":1,"results":[]})")}},
         ErrorKind::notFound,
         "no movie titled \"Zzyzx\""},
        {"unknown id",
         TestSettings(),
         "Fight Club",
         {{"/search/", Ok(Fixture("search_one.json"))}, {"/movie/550", Status(404, R"({"status_code":34})")}},
         ErrorKind::notFound,
         "does not know this movie"},
        {"429 twice",
         TestSettings(),
         "Alien",
         {{"/search/", tooMany}, {"/search/", tooMany}},
         ErrorKind::tooManyRequests,
         "too many requests"},
        {"429 asking too long a wait",
         TestSettings(),
         "Alien",
         {{"/search/", Status(429, "", "3600")}},
         ErrorKind::tooManyRequests,
         "3600 seconds"},
        {"garbled details",
         TestSettings(),
         "Fight Club",
         {{"/search/", Ok(Fixture("search_one.json"))}, {"/movie/550", Ok("{\"id\":550,")}},
         ErrorKind::badAnswer,
         "could not be read"},
        {"garbled configuration",
         TestSettings(),
         "Fight Club",
         {{"/search/", Ok(Fixture("search_one.json"))},
          {"/movie/550", Ok(Fixture("movie_550.json"))},
          {"/configuration", Ok("{}")}},
         ErrorKind::badAnswer,
         "could not be read"},
        {"no network",
         TestSettings(),
         "Alien",
         {{"/search/", Answer{Answer::noNetwork, 0, "", ""}}},
         ErrorKind::noNetwork,
         "Cannot reach TMDb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Drive d(c.settings);
        // Record() is writable; marking it shows whether a failed lookup touched it.
        d.lookup.Record().m_strTitle = "before";
        const CLookup::Step step = d.Run(d.lookup.Start(c.title), c.answers);
        ASSERT_EQ(step.kind, CLookup::Step::failed);
        EXPECT_EQ(step.error.kind, c.kind);
        EXPECT_NE(step.error.message.find(c.says), std::string::npos) << step.error.message;
        EXPECT_EQ(step.error.message.find("k3y"), std::string::npos);
        // The configuration is asked only after the movie is mapped, so that case is the only one
        // whose record changed.
        if (std::string(c.name) != "garbled configuration") // that one had the movie before it failed
            EXPECT_EQ(d.lookup.Record().m_strTitle, "before");
    }
}

TEST(TmdbLookup, A429WaitsAndTriesOnceMore)
{
    Settings s = TestSettings();
    s.imageBase = "https://img.test/w500";
    Drive d(s);
    // The search gets 429 with Retry-After 3, waits and succeeds; the details get 429 with no
    // Retry-After, wait a default second and succeed, totalling 4.
    const CLookup::Step step = d.Run(d.lookup.Start("Fight Club"), {{"/search/", Status(429, "", "3")},
                                                                    {"/search/", Ok(Fixture("search_one.json"))},
                                                                    {"/movie/550", Status(429, "")},
                                                                    {"/movie/550", Ok(Fixture("movie_550.json"))}});
    EXPECT_EQ(step.kind, CLookup::Step::done) << step.error.message;
    EXPECT_EQ(d.waited, 4) << "3 as asked, then 1 without a Retry-After";
}

} // namespace

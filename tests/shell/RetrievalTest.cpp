// The browser's retrieval steps and the consultation queue, driven by saved
// IMDb pages in a recording view and stored into a real collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TableCoverCache.h"
#include "TempDir.h"
#include "db/CoverCache.h"
#include "db/QuillDatabase.h"
#include "filter/RecordingView.h"
#include "filter/SiteSettings.h"
#include "filter/Vendor.h"
#include "shell/BrowserRetrieval.h"
#include "shell/ConsultationQueue.h"
#include "shell/RetrievalRecord.h"

using namespace quill;

namespace {

// The movie, disc and cover addresses are built from this root, so the pages registered with
// AddPage and the addresses the retrieval navigates to agree.
const std::string kSite = "http://us.imdb.com/";
// The search itself goes over https; the site's pages keep their addresses.
const std::string kSearch = "https://us.imdb.com/M/multi-search";
// The movie page and its DVD page carry the same title number; the single-match search leads to
// kMovie (checked at the first navigation below).
const std::string kMovie = kSite + "Details?0078748";
const std::string kDvd = kSite + "DVD?0078748";
const std::string kCover = kSite + "Posters/a/alien-1979.jpg";

// The file is read in binary mode, so page bytes reach the parsers unchanged. A missing fixture
// records a failure and yields an empty string instead of stopping the test.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
// Pages saved for the site filter live under filter/imdb, and the search and single-disc pages
// used by the queue live under online/imdb, both below the QUILL_FIXTURES root.
std::string SitePage(const std::string &name) { return ReadFile(std::string(QUILL_FIXTURES) + "/filter/imdb/" + name); }
std::string QueuePage(const std::string &name)
{
    return ReadFile(std::string(QUILL_FIXTURES) + "/online/imdb/" + name);
}

// Only the first occurrence of text is removed. If it is absent, the failure is recorded and the
// page comes back whole, so the test still runs on the full page.
std::string Without(std::string html, const std::string &text)
{
    const size_t at = html.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return at == std::string::npos ? html : html.erase(at, text.size());
}

// Each test gets a fresh collection in a temporary directory and a scripted message sink that
// should stay silent. It also gets a cover cache that serves the cover address from a local file,
// and a recording view preloaded with the movie and DVD pages.
class Retrieval : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Site settings are global: they are saved, reset to defaults for the test and restored in
        // TearDown, so one test's site changes cannot leak into the next.
        m_savedSites = GetSiteSettings();
        GetSiteSettings() = CSiteSettings();
        // A fatal assertion here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetMessages(&ui);
        // The collection gets a current person, looked up by name in the person list, before any
        // retrieval stores a record.
        db.SetCurrentPersonId(db.ListSet(kindPerson)->LookupName("Me", true));
        // Covers are copied into this directory; the first test expects each one named by its disc
        // id with a .jpg extension.
        settings.coverDirectory = dir.File("covers");
        settings.coverCache = &cache;
        std::filesystem::create_directory(settings.coverDirectory);
        // The cache hands back this local file for kCover, so no download takes place; the file
        // only needs to exist.
        const std::string picture = dir.File("fetched.jpg");
        std::ofstream(picture) << "JFIF";
        cache.files[kCover] = picture;
        // The movie page is the site-filter fixture and the DVD page is the queue's single-disc
        // page, so by default a movie leads to exactly one disc.
        view.AddPage(kMovie, SitePage("movie.html"));
        view.AddPage(kDvd, QueuePage("dvd-one.html"));
    }
    void TearDown() override { GetSiteSettings() = m_savedSites; }

    // The browser: the page the last navigation asked for completes.
    CPaneState Follow(CBrowserRetrieval &retrieval, const CRetrievalPreferences &prefs)
    {
        // FollowNavigation loads the page the retrieval last asked for, and the expectation fails
        // if nothing was asked. The address the view now reports is passed on as the completed
        // document.
        EXPECT_TRUE(view.FollowNavigation());
        return retrieval.OnDocumentComplete(&view, view.GetLocationURL(), prefs);
    }
    // Count and Text each run one query with bound parameters on the collection and return its
    // single value as an integer or as text.
    long Count(const std::string &sql, std::initializer_list<CDbValue> params = {})
    {
        return static_cast<long>(db.Connection().QueryValue(sql, params).AsInt());
    }
    std::string Text(const std::string &sql, std::initializer_list<CDbValue> params = {})
    {
        return db.Connection().QueryValue(sql, params).AsText();
    }

    // dir is declared first, so it is destroyed last, and the temporary directory outlives the
    // database opened inside it.
    CTempDir dir;
    CQuillDatabase db;
    CScriptedMessages ui;
    CTableCoverCache cache;
    CQuillDatabase::AddFromInfoSettings settings;
    CRecordingView view;

private:
    CSiteSettings m_savedSites;
};

TEST_F(Retrieval, OneMatchGoesStraightToACompleteStoredMovie)
{
    CRetrievalPreferences prefs;
    prefs.singleMatch = true;
    prefs.autoAdd = true;
    prefs.markOwned = true;
    CBrowserRetrieval retrieval;
    view.LoadPage(kSearch, QueuePage("search-one.html"));
    // The search page is handed in directly rather than through Follow, because no navigation has
    // been asked for yet.
    CPaneState pane = retrieval.OnDocumentComplete(&view, kSearch, prefs);
    EXPECT_EQ(pane.content, CPaneState::movieList);
    EXPECT_EQ(pane.status, kStatusAutoRetrieving);
    // Exactly one navigation, to the only match's movie page, shows the movie list was skipped
    // because singleMatch is set.
    ASSERT_EQ(view.m_navigations.size(), 1u);
    EXPECT_EQ(view.m_navigations[0].m_strURL, kSite + "Details?0078748");

    // The first Follow completes the movie page and the retrieval moves on to the disc page; no
    // button is shown while that page loads.
    pane = Follow(retrieval, prefs);
    EXPECT_EQ(pane.status, kStatusLoadingDisc);
    EXPECT_FALSE(pane.showButton);
    // The second Follow completes the DVD page. postAction is set because autoAdd asks for the
    // record to be stored without a click.
    pane = Follow(retrieval, prefs);
    EXPECT_EQ(pane.content, CPaneState::record);
    EXPECT_EQ(pane.status, kStatusAutoAdding);
    EXPECT_TRUE(pane.postAction);
    EXPECT_EQ(retrieval.Info().m_nResult, resultComplete);

    long movie = -1, disc = -1;
    // Apply writes the record and returns the new movie and disc ids through its last two
    // arguments; no field tick list is passed here.
    ASSERT_TRUE(retrieval.Apply(db, settings, {}, prefs, movie, disc));
    EXPECT_EQ(retrieval.GetMovieID(), -1) << "the browser stays in add mode";
    EXPECT_EQ(Text("SELECT title FROM movie WHERE movieid = ?", {movie}), "Alien");
    EXPECT_EQ(Count("SELECT count(*) FROM dvdmovie WHERE movieid = ? AND dvdid = ?", {movie, disc}), 1);
    // The fixtures credit more than one actor but one director, and the DVD page lists two audio
    // tracks.
    EXPECT_GT(Count("SELECT count(*) FROM movieactor WHERE movieid = ?", {movie}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM moviedirector WHERE movieid = ?", {movie}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM dvdaudio WHERE dvdid = ?", {disc}), 2);
    // markOwned put the new disc into the owned table.
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {disc}), 1);
    std::string cover;
    ASSERT_TRUE(db.GetMedia(disc, cover));
    EXPECT_EQ(cover, settings.coverDirectory + "/" + std::to_string(disc) + ".jpg");
    EXPECT_TRUE(std::filesystem::exists(cover));
    // The message sink logged nothing, so no prompt or error came up during the whole run.
    EXPECT_TRUE(ui.log.empty());
}

TEST_F(Retrieval, OneMatchWithoutThePreferenceIsOffered)
{
    CBrowserRetrieval retrieval;
    view.LoadPage(kSearch, QueuePage("search-one.html"));
    const CPaneState pane = retrieval.OnDocumentComplete(&view, kSearch, {});
    EXPECT_EQ(pane.content, CPaneState::movieList);
    // Without singleMatch the single match is listed for the user to pick, and no navigation is
    // started.
    EXPECT_EQ(pane.status, kStatusSelectMovie);
    EXPECT_TRUE(view.m_navigations.empty());
    EXPECT_EQ(retrieval.GetTreeMode(), treePickMovie);
    // ChooseMovie returns the address to load for the chosen row and leaves picking mode. A second
    // pick on the same list returns the empty string.
    EXPECT_EQ(retrieval.ChooseMovie(0), kSite + "Details?0078748");
    EXPECT_EQ(retrieval.GetTreeMode(), treeNothing);
    EXPECT_EQ(retrieval.ChooseMovie(0), "") << "one pick per list";
}

TEST_F(Retrieval, PickingTheSecondOfThreeDiscsStoresIt)
{
    // kDvd now serves the site fixture's DVD page, which lists three discs (checked below).
    view.AddPage(kDvd, SitePage("dvd.html"));
    CBrowserRetrieval retrieval;
    view.LoadPage(kMovie, SitePage("movie.html"));
    retrieval.OnDocumentComplete(&view, kMovie, {});
    CPaneState pane = Follow(retrieval, {});
    EXPECT_EQ(pane.content, CPaneState::discList);
    EXPECT_EQ(pane.status, kStatusSelectDisc);
    ASSERT_EQ(retrieval.Info().m_DiscMatchNames.size(), 3u);
    // The discs form a chain through m_pNextDisc; two hops from the record reach the second disc,
    // whose catalog number the stored disc must carry.
    const std::string second = retrieval.Info().m_pNextDisc->m_pNextDisc->m_strCatalogNumber;

    // Picking row 1 selects the second disc; the pane then offers the add button with an empty
    // status line.
    pane = retrieval.ChooseDisc(&view, 1);
    EXPECT_TRUE(pane.showButton);
    EXPECT_EQ(pane.status, "");
    EXPECT_STREQ(retrieval.ActionCaption(), kAddMovieCaption);
    long movie = -1, disc = -1;
    ASSERT_TRUE(retrieval.Apply(db, settings, {}, {}, movie, disc));
    EXPECT_EQ(Text("SELECT studiodvdid FROM dvd WHERE dvdid = ?", {disc}), second);
    // Default preferences leave markOwned off, so no owned row is written.
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd"), 0) << "no status asked for";
}

TEST_F(Retrieval, MoviePageCompletesAtOnceWhenNoDiscPageIsWanted)
{
    CBrowserRetrieval retrieval;
    // With the disc format set to VHS, the movie page alone completes the record and no disc page
    // is requested. By contrast, "DVD" maps to format 0 and "Laserdisc" to 1.
    retrieval.SetDiscFormat(DiscFormatOfMedia("VHS"));
    view.LoadPage(kMovie, SitePage("movie.html"));
    const CPaneState pane = retrieval.OnDocumentComplete(&view, kMovie, {});
    EXPECT_TRUE(pane.showButton);
    EXPECT_TRUE(view.m_navigations.empty());
    EXPECT_EQ(DiscFormatOfMedia("DVD"), 0);
    EXPECT_EQ(DiscFormatOfMedia("Laserdisc"), 1);
}

TEST_F(Retrieval, PagesOfNoSiteOrRefusedCloseThePaneAndDropTheFilter)
{
    CBrowserRetrieval retrieval;
    view.LoadPage("http://www.example.com/", "<html><body>x</body></html>");
    // A page from an address no site handles closes the pane and drops the filter. The site's own
    // error page does the same.
    EXPECT_EQ(retrieval.OnDocumentComplete(&view, view.GetLocationURL(), {}).content, CPaneState::closed);
    EXPECT_EQ(retrieval.Filter(), nullptr);
    view.LoadPage(kMovie, SitePage("error.html"));
    EXPECT_EQ(retrieval.OnDocumentComplete(&view, kMovie, {}).content, CPaneState::closed);
    EXPECT_EQ(retrieval.Filter(), nullptr);
}

TEST_F(Retrieval, UpdateWithNothingTickedStrikesOutAllButTheYesNoFields)
{
    CBrowserRetrieval add;
    view.LoadPage(kMovie, SitePage("movie.html"));
    add.OnDocumentComplete(&view, kMovie, {});
    Follow(add, {});
    long movie = -1, disc = -1;
    ASSERT_TRUE(add.Apply(db, settings, {}, {}, movie, disc));
    // The first add stored the disc as closed captioned, so clearing that flag in the update can
    // be observed.
    ASSERT_EQ(Text("SELECT closedcaption FROM dvd WHERE dvdid = ?", {disc}), "1");

    CBrowserRetrieval update;
    // SetUpdateTarget switches the retrieval to update the given movie and disc, and the action
    // caption changes to match.
    update.SetUpdateTarget(movie, disc);
    EXPECT_STREQ(update.ActionCaption(), kUpdateMovieCaption);
    view.LoadPage(kMovie, SitePage("movie.html"));
    update.OnDocumentComplete(&view, kMovie, {});
    Follow(update, {});
    // The retrieved title and caption flag are edited after retrieval. Only the yes/no flag
    // reaches the collection, because no field is ticked.
    update.Info().m_strTitle = "Changed";
    update.Info().m_bClosedCaptioned = false;
    CRetrievalPreferences prefs;
    prefs.markOwned = true;
    long updatedMovie = -1, updatedDisc = -1;
    // A tick list of kRecordFieldCount entries, all false, selects no field for the update.
    ASSERT_TRUE(
        update.Apply(db, settings, std::vector<bool>(kRecordFieldCount, false), prefs, updatedMovie, updatedDisc));
    EXPECT_EQ(updatedDisc, disc);
    // After Apply, only the yes/no fields still hold values in the record; every other field's
    // values have been emptied.
    for (const CRecordFieldItem &item : RecordTreeItems(update.Info()))
        EXPECT_EQ(item.values.empty(), !IsYesNoField(item.field)) << item.caption;
    EXPECT_EQ(Text("SELECT title FROM movie WHERE movieid = ?", {movie}), "Alien");
    EXPECT_EQ(Text("SELECT closedcaption FROM dvd WHERE dvdid = ?", {disc}), "0") << "yes/no is always written";
    EXPECT_EQ(Count("SELECT count(*) FROM dvdaudio WHERE dvdid = ?", {disc}), 2);
    // markOwned is on, but the disc already existed, so no owned row appears.
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd"), 0) << "marking owned is for new discs";
}

TEST(RetrievalRecord, TreeShowsEveryFieldInOrderWithItsValues)
{
    CMovieFilterInfo info;
    info.m_strTitle = "Alien";
    info.m_Actors = {"Sigourney Weaver", "Tom Skerritt"};
    info.m_Roles = {"Ripley"};
    info.m_AudioLanguages = {"English", "French"};
    info.m_AudioFormats = {"Dolby Digital 5.1"};
    info.m_fMSRP = 29.98f;
    info.m_dtReleaseDate = COleDateTime(1999, 10, 5);
    info.m_nRuntime = 117;
    info.m_nRegionCode = 255;
    const std::vector<CRecordFieldItem> items = RecordTreeItems(info);
    // One item per RecordField comes back, in a fixed order, so items can be indexed directly by
    // field.
    ASSERT_EQ(items.size(), static_cast<size_t>(kRecordFieldCount));
    std::vector<std::string> captions;
    for (const auto &item : items)
        captions.push_back(item.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Title",
                                                  "Cover Art",
                                                  "Director",
                                                  "Studio",
                                                  "Year",
                                                  "Category",
                                                  "Cast",
                                                  "Cinematography",
                                                  "Producers",
                                                  "Writers",
                                                  "Composers",
                                                  "Rating",
                                                  "Runtime",
                                                  "Country",
                                                  "Language",
                                                  "Region Code",
                                                  "Synopsis",
                                                  "DVD Studio",
                                                  "Edition",
                                                  "Video Format",
                                                  "Aspect Ratio",
                                                  "Alternate Aspect Ratio",
                                                  "MSRP",
                                                  "Release Date",
                                                  "Audio",
                                                  "Subtitles",
                                                  "Disc Count",
                                                  "Disc Format",
                                                  "Chapter Stops",
                                                  "Features",
                                                  "Notes",
                                                  "Closed captioned",
                                                  "Anamorphically enhanced",
                                                  "Catalog Number",
                                                  "ISBN"}));
    // Cast pairs each actor with the role at the same index, and an actor without a role ends in
    // "as ". Audio pairs languages with formats in the same way. MSRP shows two decimals and the
    // date is month/day/year. A region code of 255, unset chapter stops and an empty director list
    // give no values, and a false flag gives "no".
    const struct {
        RecordField field;
        std::vector<std::string> values;
    } cases[] = {
        {fieldTitle, {"Alien"}},
        {fieldCast, {"Sigourney Weaver as Ripley", "Tom Skerritt as "}},
        {fieldAudio, {"English - Dolby Digital 5.1", "French - "}},
        {fieldMSRP, {"29.98"}},
        {fieldReleaseDate, {"10/05/1999"}},
        {fieldRuntime, {"117"}},
        {fieldRegionCode, {}},
        {fieldChapterStops, {}},
        {fieldDirector, {}},
        {fieldClosedCaptioned, {"no"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(items[c.field].values, c.values) << items[c.field].caption;
    info.m_Roles.clear();
    // With no roles at all, the cast item has no children even though actors are listed.
    EXPECT_TRUE(RecordTreeItems(info)[fieldCast].values.empty()) << "no roles: no cast children";
}

TEST(RetrievalRecord, UpdateSearchesTheTitleWithoutItsNumber)
{
    // A trailing parenthesised number, trailing spaces and a trailing number word are all cut, so
    // "Ocean's 11" gives "Ocean's". A title that is only a number, such as "1941", stays whole,
    // and empty stays empty.
    EXPECT_EQ(SearchTitleOf("Alien (2)"), "Alien");
    EXPECT_EQ(SearchTitleOf("Alien  "), "Alien");
    EXPECT_EQ(SearchTitleOf("Ocean's 11"), "Ocean's");
    EXPECT_EQ(SearchTitleOf("1941"), "1941");
    EXPECT_EQ(SearchTitleOf(""), "");
}

TEST(RetrievalRecord, NewDiscStatusFollowsTheCallerThenThePreference)
{
    // The columns are the caller's owned, ordered and wishlist flags, the mark-owned preference
    // and add mode, followed by the expected flags. A caller's flag always wins. With none given,
    // the preference marks the disc owned only in add mode.
    const struct {
        bool owned, ordered, wishlist, pref, addMode;
        bool isOwned, isOrdered, isWish;
    } cases[] = {
        {false, true, false, true, true, false, true, false},
        {false, false, true, true, true, false, false, true},
        {false, false, false, true, true, true, false, false},
        {false, false, false, true, false, false, false, false},
        {false, false, false, false, true, false, false, false},
        {true, false, false, false, false, true, false, false},
    };
    for (const auto &c : cases) {
        CMovieFilterInfo info;
        ApplyNewDiscStatus(info, c.owned, c.ordered, c.wishlist, c.pref, c.addMode);
        EXPECT_EQ(info.m_bOwned, c.isOwned);
        EXPECT_EQ(info.m_bOrdered, c.isOrdered);
        EXPECT_EQ(info.m_bWishlist, c.isWish);
    }
}

TEST(RetrievalRecord, UnfetchedCoverIsLeftOut)
{
    CTableCoverCache cache;
    cache.files["http://x/a.jpg"] = "/tmp/a.jpg";
    CMovieFilterInfo info;
    info.m_strCoverArtURL = "http://x/a.jpg";
    // A cover address found in the cache is kept and false is returned; an address the cache lacks
    // is cleared and true is returned.
    EXPECT_FALSE(DropUnfetchedCover(info, cache));
    EXPECT_EQ(info.m_strCoverArtURL, "http://x/a.jpg");
    info.m_strCoverArtURL = "http://x/b.jpg";
    EXPECT_TRUE(DropUnfetchedCover(info, cache));
    EXPECT_EQ(info.m_strCoverArtURL, "");
}

// --- The queue ---------------------------------------------------------------

class Queue : public Retrieval {
protected:
    void SetUp() override
    {
        Retrieval::SetUp();
        // The search address serves the one-match page unless a test registers another.
        view.AddPage(kSearch, QueuePage("search-one.html"));
    }
    // The store callback adds or updates from the record using the job's movie and disc ids, which
    // tests later read back from the job. The change callback collects each job index the queue
    // reports.
    CConsultationQueue &MakeQueue()
    {
        // A new queue replaces the previous one, which lets TmdbQueue start each failure case
        // afresh.
        m_queue = std::make_unique<CConsultationQueue>(
            &view,
            [this](CConsultationJob &job, CMovieFilterInfo &record) {
                return db.AddOrUpdateFromInfo(record, job.m_nMovieID, job.m_nDVDID, false, settings);
            },
            [this](int job) { changes.push_back(job); });
        return *m_queue;
    }
    // Loads the page the slot asked for and reports it finished.
    bool Step()
    {
        // false means the slot asked for no page, which is how Run knows when to stop.
        if (!view.FollowNavigation())
            return false;
        m_queue->OnPageFinished(view.GetLocationURL());
        return true;
    }
    // Every page the slot asks for, until it asks for none.
    void Run()
    {
        while (Step()) {
        }
    }
    std::vector<int> States() const
    {
        // Job states in queue order, for comparison with expected vectors.
        std::vector<int> states;
        for (const auto &job : m_queue->Jobs())
            states.push_back(job->m_nState);
        return states;
    }

    std::vector<int> changes;
    std::unique_ptr<CConsultationQueue> m_queue;
};

TEST_F(Queue, TwoAddJobsRunOneAfterTheOther)
{
    CConsultationQueue &queue = MakeQueue();
    queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
    queue.AddJob("Alien", "IMDb", "DVD", jobWishlist);
    queue.Schedule();
    // Two jobs share one slot: the first runs and the second waits until the first has stored its
    // record.
    EXPECT_EQ(States(), (std::vector<int>{jobRunning, jobWaiting}));
    EXPECT_EQ(queue.SlotJob(), 0);
    ASSERT_TRUE(Step()); // the search
    // The search has one candidate, so the queue goes straight to the movie page without stopping
    // for a choice.
    EXPECT_EQ(view.m_navigations.back().m_strURL, kSite + "Details?0078748") << "one candidate: no stop";
    ASSERT_TRUE(Step()); // the movie
    EXPECT_EQ(States(), (std::vector<int>{jobRunning, jobWaiting})) << "the DVD page is still to come";
    ASSERT_TRUE(Step()); // the DVD page
    EXPECT_EQ(States(), (std::vector<int>{jobDone, jobRunning}));
    EXPECT_EQ(queue.SlotJob(), 1);
    Run();
    EXPECT_EQ(States(), (std::vector<int>{jobDone, jobDone}));
    EXPECT_TRUE(queue.IsSlotIdle());
    // The second job stores the same title again as "Alien (2)" rather than merging it with the
    // first.
    EXPECT_EQ(Text("SELECT group_concat(title, '|') FROM (SELECT title FROM movie ORDER BY movieid)"),
              "Alien|Alien (2)");
    // Each job's class decides the status table its new disc lands in.
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {queue.Job(0).m_nDVDID}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM wishlistdvd WHERE dvdid = ?", {queue.Job(1).m_nDVDID}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {queue.Job(1).m_nDVDID}), 0);
}

TEST_F(Queue, ThreeCandidatesWaitForAChoiceWhileTheNextJobRuns)
{
    // Three candidates make the first job wait for a choice and give the slot to the next job,
    // which stops at the same list.
    view.AddPage(kSearch, QueuePage("search-three.html"));
    CConsultationQueue &queue = MakeQueue();
    queue.AddJob("Alien", "IMDb", "DVD", jobUnclassified);
    queue.AddJob("Aliens", "IMDb", "DVD", jobUnclassified);
    queue.Schedule();
    ASSERT_TRUE(Step());
    EXPECT_EQ(States()[0], jobNeedsChoice);
    EXPECT_EQ(queue.SlotJob(), 1) << "the slot goes to the next job";
    ASSERT_TRUE(Step());
    EXPECT_EQ(States(), (std::vector<int>{jobNeedsChoice, jobNeedsChoice}));
    EXPECT_TRUE(queue.IsSlotIdle());

    // Choose rejects a row past the list and returns false.
    EXPECT_FALSE(queue.Choose(0, 3)) << "no such row";
    // A choice made while the slot is idle starts the job at once: it runs, m_nChosen is reset to
    // -1 and the chosen movie page is loaded.
    ASSERT_TRUE(queue.Choose(0, 0));
    EXPECT_EQ(States()[0], jobRunning);
    EXPECT_EQ(queue.Job(0).m_nChosen, -1);
    EXPECT_EQ(view.m_navigations.back().m_strURL, kSite + "Details?0078748");
    Run();
    EXPECT_EQ(States(), (std::vector<int>{jobDone, jobNeedsChoice}));
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), 1);
    // An unclassified job writes no owned, wishlist or ordered row.
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd") + Count("SELECT count(*) FROM wishlistdvd") +
                  Count("SELECT count(*) FROM ordereddvd"),
              0)
        << "an unclassified job leaves no state";
}

TEST_F(Queue, DiscChoiceIsAddedWithoutTheSlotAndTheNextJobStarts)
{
    // The three-disc DVD page makes the job stop at a disc list instead of finishing.
    view.AddPage(kDvd, SitePage("dvd.html"));
    CConsultationQueue &queue = MakeQueue();
    queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
    queue.Schedule();
    Run();
    ASSERT_EQ(States(), std::vector<int>{jobNeedsChoice});
    ASSERT_EQ(queue.Job(0).m_info.m_nResult, resultDiscList);
    const std::string second = queue.Job(0).m_info.m_pNextDisc->m_pNextDisc->m_strCatalogNumber;
    queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
    queue.Schedule();
    EXPECT_EQ(queue.SlotJob(), 1);
    // Choose succeeds while another job holds the slot, but the job only moves to jobChoiceMade.
    // It is then stored from its already retrieved record, with no page load.
    ASSERT_TRUE(queue.Choose(0, 1));
    EXPECT_EQ(States()[0], jobChoiceMade) << "the slot is busy";
    Run();
    EXPECT_EQ(States(), (std::vector<int>{jobDone, jobNeedsChoice}));
    // The stored disc carries the second disc's catalog number.
    EXPECT_EQ(Text("SELECT studiodvdid FROM dvd WHERE dvdid = ?", {queue.Job(0).m_nDVDID}), second);
}

TEST_F(Queue, MovieWithoutALinkOfTheFormatIsAddedFromItsPage)
{
    // Only the opening tag of the laserdisc link is removed, so the movie page has no laserdisc
    // page to lead to.
    view.AddPage(kMovie, Without(SitePage("movie.html"), "<A HREF=\"/Laserdisc?0078748\">"));
    CConsultationQueue &queue = MakeQueue();
    queue.AddJob("Alien", "IMDb", "laserdisc", jobOrdered);
    queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
    queue.Schedule();
    // With no format page to load, the laserdisc job is stored from the movie page after just the
    // search and the movie page, as ordered, and the slot passes to the DVD job.
    ASSERT_TRUE(Step());
    ASSERT_TRUE(Step());
    EXPECT_EQ(States(), (std::vector<int>{jobDone, jobRunning}));
    EXPECT_EQ(Count("SELECT count(*) FROM ordereddvd WHERE dvdid = ?", {queue.Job(0).m_nDVDID}), 1);
    EXPECT_EQ(view.m_navigations.back().m_strURL, kSearch) << "the next job searches";
}

TEST_F(Queue, AFailedOrUnreadablePageLeavesTheJobForRetry)
{
    view.AddPage(kMovie, SitePage("error.html"));
    CConsultationQueue &queue = MakeQueue();
    queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
    queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
    queue.Schedule();
    // A failure reported for a job that does not hold the slot is ignored.
    queue.OnPageFailed(1); // not the slot's job: nothing happens
    EXPECT_EQ(queue.SlotJob(), 0);
    // A failure for the slot's job puts it back to waiting with m_bRetry set and hands the slot to
    // the next job.
    queue.OnPageFailed(0); // the search never answered
    EXPECT_EQ(States(), (std::vector<int>{jobWaiting, jobRunning}));
    EXPECT_TRUE(queue.Job(0).m_bRetry);
    // The second job's search succeeds, but its movie page is the error page, so it is also left
    // waiting.
    ASSERT_TRUE(Step()); // search, then the error page
    ASSERT_TRUE(Step());
    EXPECT_EQ(States(), (std::vector<int>{jobWaiting, jobWaiting}));
    EXPECT_TRUE(queue.IsSlotIdle()) << "jobs left for retry do not restart by themselves";

    // The movie page is now good; Retry with an index past the jobs returns false, and Retry(1)
    // restarts only job 1, leaving job 0 waiting.
    view.AddPage(kMovie, SitePage("movie.html"));
    EXPECT_FALSE(queue.Retry(5));
    ASSERT_TRUE(queue.Retry(1));
    Run();
    EXPECT_EQ(States(), (std::vector<int>{jobWaiting, jobDone}));
}

TEST_F(Queue, UpdateTabListsEveryDiscOfEveryMovie)
{
    CConsultationQueue &queue = MakeQueue();
    queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
    queue.Schedule();
    Run();
    // MoviesForUpdate lists each stored disc with its title, media and status. A disc id narrows
    // the list to that disc, and an unknown id gives an empty list.
    const std::vector<CMovieDisc> movies = MoviesForUpdate(db);
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies[0].title, "Alien");
    EXPECT_EQ(movies[0].dvdid, queue.Job(0).m_nDVDID);
    EXPECT_EQ(movies[0].media, "DVD");
    EXPECT_TRUE(movies[0].owned);
    EXPECT_FALSE(movies[0].ordered || movies[0].wished);
    EXPECT_EQ(MoviesForUpdate(db, movies[0].dvdid).size(), 1u);
    EXPECT_TRUE(MoviesForUpdate(db, movies[0].dvdid + 1).empty());

    // AddUpdateJob returns the new job's index. Its run keeps the same disc id and adds no disc.
    const int update = queue.AddUpdateJob(movies[0].movieid, movies[0].dvdid, movies[0].title, "IMDb");
    queue.Schedule();
    Run();
    EXPECT_EQ(queue.Job(update).m_nState, jobDone);
    EXPECT_EQ(queue.Job(update).m_nDVDID, movies[0].dvdid);
    EXPECT_EQ(MoviesForUpdate(db).size(), 1u) << "updated, not added";
}

// --- TMDb jobs of the queue -------------------------------------------------

// The window's network side stands in: requests are kept, and answered from
// TMDb's documents one at a time.
class TmdbQueue : public Queue {
protected:
    static constexpr const char *kBase = "http://tmdb.test/3";

    // The service gets four callbacks: one that reads the current settings on each call, so a
    // later key change takes effect; one that records each request address; one that records each
    // wait asked for in seconds; and one that counts stop requests.
    CConsultationQueue &MakeTmdbQueue()
    {
        CConsultationQueue &queue = MakeQueue();
        tmdbSettings.key = "good";
        tmdbSettings.base = kBase;
        queue.SetTmdbService({[this] { return tmdbSettings; }, [this](const std::string &url) { asked.push_back(url); },
                              [this](int seconds) { waits.push_back(seconds); }, [this] { ++stops; }});
        return queue;
    }
    // The answer the service gives to the last request: key "good" only,
    // "Empire" matches several movies, any other title one.
    tmdb::Answer Served(const std::string &url) const
    {
        tmdb::Answer answer;
        answer.status = 200;
        const auto has = [&url](const char *text) { return url.find(text) != std::string::npos; };
        // The key is checked first, so a bad key gets 401 for every request. The /movie/4921
        // answer reuses the other movie's document with only its title swapped, and an unknown
        // path gets 404.
        if (!has("api_key=good")) {
            answer.status = 401;
            answer.body =
                R"({"status_code":7,"status_message":"Invalid API key: You must be granted a valid key.","success":false})";
        } else if (has("/search/movie?")) {
            answer.body = TmdbFixture(has("query=Empire") ? "search_many.json" : "search_one.json");
        } else if (has("/movie/550?")) {
            answer.body = TmdbFixture("movie_550.json");
        } else if (has("/movie/4921?")) {
            answer.body =
                Replaced(TmdbFixture("movie_550.json"), R"("title":"Fight Club")", R"("title":"Das Imperium")");
        } else if (has("/configuration?")) {
            answer.body = TmdbFixture("configuration.json");
        } else {
            answer.status = 404;
        }
        return answer;
    }
    // Answers requests until none is left unanswered.
    void Serve()
    {
        // Answers go out in request order. An answer may make the queue ask again, and the loop
        // picks that up because it rechecks the count on every pass.
        while (answered < asked.size())
            m_queue->OnTmdbAnswer(Served(asked[answered++]));
    }
    static std::string TmdbFixture(const std::string &name)
    {
        return ReadFile(std::string(QUILL_FIXTURES) + "/filter/tmdb/" + name);
    }
    static std::string Replaced(std::string text, const std::string &from, const std::string &to)
    {
        // Like Without, but replaces only the first occurrence, and returns the text unchanged
        // with a recorded failure when from is absent.
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }
    size_t Asked(const char *text) const
    {
        // Counts the recorded requests whose address contains text.
        return static_cast<size_t>(std::count_if(asked.begin(), asked.end(), [text](const std::string &url) {
            return url.find(text) != std::string::npos;
        }));
    }

    tmdb::Settings tmdbSettings;
    std::vector<std::string> asked;
    size_t answered = 0;
    std::vector<int> waits;
    int stops = 0;
};

TEST_F(TmdbQueue, OneMatchIsStoredAndSeveralWaitForAChoiceWhileTheNextJobRuns)
{
    CConsultationQueue &queue = MakeTmdbQueue();
    queue.AddJob("Fight Club", "TMDb", "DVD", jobOwned);
    // The site name matches in any case, so "tmdb" selects TMDb just like "TMDb".
    queue.AddJob("Empire", "tmdb", "DVD", jobWishlist);
    queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
    queue.Schedule();
    EXPECT_EQ(States(), (std::vector<int>{jobRunning, jobWaiting, jobWaiting}));
    ASSERT_EQ(asked.size(), 1u);
    // rfind at position 0 tests for a prefix: the first request is a movie search under kBase.
    EXPECT_EQ(asked[0].rfind(std::string(kBase) + "/search/movie?", 0), 0u) << asked[0];
    EXPECT_TRUE(view.m_navigations.empty()) << "a TMDb job loads no page";
    // Search, movie details and configuration are answered in turn, and the job is stored after
    // the third answer.
    Serve(); // search, details, configuration
    EXPECT_EQ(Asked("/configuration?"), 1u);
    EXPECT_EQ(States()[0], jobDone);
    EXPECT_EQ(Text("SELECT title FROM movie WHERE movieid = ?", {queue.Job(0).m_nMovieID}), "Fight Club");
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd WHERE dvdid = ?", {queue.Job(0).m_nDVDID}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM moviedirector WHERE movieid = ?", {queue.Job(0).m_nMovieID}), 1);

    // Several matches: offered as a site's movie list, and the slot moves on.
    EXPECT_EQ(States(), (std::vector<int>{jobDone, jobNeedsChoice, jobRunning}));
    const CMovieFilterInfo &choice = queue.Job(1).m_info;
    EXPECT_EQ(choice.m_nResult, resultMovieList);
    // Several matches become the record's movie list, the same shape a site's search page
    // produces.
    EXPECT_EQ(choice.m_FuzzyMatchTitles,
              (CStringList{"The Empire Strikes Back (1980)", "Das Imperium - Das Imperium schlägt zurück"}));
    ASSERT_EQ(choice.m_FuzzyMatchURLs.size(), 2u);
    EXPECT_EQ(choice.m_FuzzyMatchURLs[1].find("good"), std::string::npos) << "no key in what the user sees";
    EXPECT_EQ(queue.SlotJob(), 2);
    EXPECT_FALSE(queue.Choose(1, 2)) << "no such row";
    ASSERT_TRUE(queue.Choose(1, 1));
    // The IMDb job holds the slot, so the chosen TMDb job waits in jobChoiceMade. After Run
    // finishes the page job, it takes the slot and asks for the chosen movie's details.
    EXPECT_EQ(States()[1], jobChoiceMade) << "the page job holds the slot";
    Run();
    EXPECT_EQ(States()[2], jobDone);
    EXPECT_EQ(States()[1], jobRunning);
    EXPECT_EQ(asked.back().find(std::string(kBase) + "/movie/4921?"), 0u) << asked.back();
    Serve();
    EXPECT_EQ(States(), (std::vector<int>{jobDone, jobDone, jobDone}));
    // The configuration is fetched once and reused for later jobs of the same queue.
    EXPECT_EQ(Asked("/configuration?"), 1u) << "the poster address base is asked once";
    EXPECT_EQ(Text("SELECT title FROM movie WHERE movieid = ?", {queue.Job(1).m_nMovieID}), "Das Imperium");
    EXPECT_EQ(Count("SELECT count(*) FROM wishlistdvd WHERE dvdid = ?", {queue.Job(1).m_nDVDID}), 1);
    EXPECT_TRUE(queue.IsSlotIdle());

    // An update job at TMDb updates the stored movie, adds nothing.
    const long movies = Count("SELECT count(*) FROM movie");
    const int update = queue.AddUpdateJob(queue.Job(0).m_nMovieID, queue.Job(0).m_nDVDID, "Fight Club", "TMDb");
    queue.Schedule();
    Serve();
    EXPECT_EQ(queue.Job(update).m_nState, jobDone);
    // The update job rewrites the stored movie, and the movie count stays the same.
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), movies);
}

TEST_F(TmdbQueue, FailuresFailTheJobWithTheReasonAndTheNextJobStarts)
{
    using Transport = tmdb::Answer::Transport;
    const struct {
        const char *name;
        std::string key;
        tmdb::Answer answer; // to every request; a status of 0 and no transport fault: the service's
        const char *message;
    } cases[] = {
        {"no key", "", {}, "No TMDb API key is set."},
        {"wrong key", "not-the-key", {}, "TMDb did not accept the API key"},
        {"no network", "good", {Transport::noNetwork}, "Cannot reach TMDb at tmdb.test"},
        {"time-out", "good", {Transport::timedOut}, "TMDb at tmdb.test did not answer in time"},
        {"refused twice", "good", {Transport::received, 429, "{}", "0"}, "TMDb is receiving too many requests"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        answered = 0;
        CConsultationQueue &queue = MakeTmdbQueue();
        tmdbSettings.key = c.key;
        queue.AddJob("Fight Club", "TMDb", "DVD", jobOwned);
        queue.AddJob("Alien", "IMDb", "DVD", jobOwned);
        queue.Schedule();
        // A zero status with a received transport means the request goes to Served with the case's
        // key, which covers the no-key and wrong-key cases; every other case answers each request
        // with its fixed answer.
        const bool served = c.answer.status == 0 && c.answer.transport == Transport::received;
        // Answers go out only while job 0 holds the slot. When the queue asks for a wait, it must
        // be 0 seconds, and OnTmdbWaited lets it send the request again. A second 429 then fails
        // the job.
        while (queue.SlotJob() == 0 && answered < asked.size()) {
            queue.OnTmdbAnswer(served ? Served(asked[answered]) : c.answer);
            ++answered;
            if (!waits.empty()) {
                EXPECT_EQ(waits, std::vector<int>{0});
                waits.clear();
                queue.OnTmdbWaited();
            }
        }
        EXPECT_EQ(queue.Job(0).m_nState, jobFailed);
        // The error text must start with the case's message; detail may follow it.
        EXPECT_EQ(queue.Job(0).m_strError.rfind(c.message, 0), 0u) << queue.Job(0).m_strError;
        if (!c.key.empty())
            EXPECT_EQ(queue.Job(0).m_strError.find(c.key), std::string::npos) << "the key is never told";
        EXPECT_EQ(queue.SlotJob(), 1);
        Run();
        EXPECT_EQ(queue.Job(1).m_nState, jobDone);

        // A failed job runs again when the user asks for it, with the
        // settings of then.
        tmdbSettings.key = "good";
        EXPECT_FALSE(queue.Retry(1));
        ASSERT_TRUE(queue.Retry(0));
        EXPECT_TRUE(queue.Job(0).m_strError.empty());
        Serve();
        EXPECT_EQ(queue.Job(0).m_nState, jobDone);
    }
}

TEST_F(TmdbQueue, CancelStopsTheRequestAndTheSlotGoesOn)
{
    CConsultationQueue &queue = MakeTmdbQueue();
    queue.AddJob("Fight Club", "TMDb", "DVD", jobOwned);
    queue.AddJob("Empire", "TMDb", "DVD", jobOwned);
    queue.AddJob("Fight Club", "TMDb", "DVD", jobOwned);
    queue.Schedule();
    ASSERT_EQ(asked.size(), 1u);
    // Cancelling the running job stops its request once, fails the job with kJobCancelled and
    // hands the slot on.
    ASSERT_TRUE(queue.Cancel(0));
    EXPECT_EQ(stops, 1) << "the request under way is dropped";
    EXPECT_EQ(queue.Job(0).m_nState, jobFailed);
    EXPECT_EQ(queue.Job(0).m_strError, kJobCancelled);
    EXPECT_EQ(queue.SlotJob(), 1);
    // The cancelled request is skipped by moving answered past it, so the next answer served is
    // the second job's search.
    answered = 1; // the dropped request's answer never comes
    queue.OnTmdbAnswer(Served(asked[answered++]));
    ASSERT_EQ(queue.Job(1).m_nState, jobNeedsChoice);
    EXPECT_EQ(queue.SlotJob(), 2);
    // Cancelling a job that waits for a choice stops no request, and Choose on it then returns
    // false.
    ASSERT_TRUE(queue.Cancel(1)) << "a job waiting for a choice";
    EXPECT_EQ(stops, 1) << "nothing of its was under way";
    EXPECT_FALSE(queue.Choose(1, 0));
    Serve();
    EXPECT_EQ(States(), (std::vector<int>{jobFailed, jobFailed, jobDone}));
    // Cancel returns false for jobs that are already done or already failed.
    EXPECT_FALSE(queue.Cancel(2)) << "done";
    EXPECT_FALSE(queue.Cancel(0)) << "failed already";
    // Only the third job stored a movie.
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), 1);
}

TEST(ConsultationSites, InformationSitesLessTheIgnored)
{
    // Every listed site is a vendor whose id is at or above kFirstRetrievalVendorID. Ignoring one
    // site by its display name drops exactly one entry.
    const std::vector<std::string> all = ConsultationSites({});
    ASSERT_FALSE(all.empty());
    for (const std::string &name : all)
        EXPECT_GE(FindVendor(name.c_str())->m_nID, kFirstRetrievalVendorID) << name;
    const std::vector<std::string> fewer = ConsultationSites({FindVendor(all[0].c_str())->m_strDisplayName});
    EXPECT_EQ(fewer.size(), all.size() - 1);
}

TEST(ConsultationProgress, StageAndPagePercent)
{
    const struct {
        int value, maximum, stage;
        const char *text;
    } cases[] = {
        {0, 100, 0, " 0%"},   {50, 100, 0, "12%"}, {100, 100, 1, "50%"}, {200, 100, 2, "75%"},
        {-1, 100, 3, "100%"}, {5, 0, 1, "50%"},    {3, 10, 2, "57%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConsultationProgressText(c.value, c.maximum, c.stage), c.text)
            << c.value << "/" << c.maximum << " stage " << c.stage;
}

} // namespace

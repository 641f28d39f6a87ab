// The consultation queue: titles to add or movies to update, worked through
// one after the other in a hidden browser view with the same filters as the
// web browser, or at TMDb's web service through the same lookup as the
// browser's. A job stops only when a site offers several movies or discs
// and waits for the user's choice. The window shows the jobs and hands the
// finished pages, TMDb's answers and the choices in; everything decided
// lives here.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/MoviesForUpdate.h"
#include "filter/Filter.h"
#include "filter/Tmdb.h"

class CHtmlView;
class CQuillDatabase;

namespace quill {

enum JobKind { jobAdd = 1, jobUpdate = 2 };

// The job states; the number is also the job's image in the queue list.
// A failed job (TMDb refused or could not be asked, or the user cancelled it)
// keeps the reason and runs again only when the user asks.
enum JobState { jobRunning = 1, jobWaiting = 2, jobNeedsChoice = 3, jobChoiceMade = 4, jobDone = 5, jobFailed = 6 };

// Status of an add job's new disc, in the order of the entry view's choices.
enum JobStatus { jobOwned = 0, jobOrdered = 1, jobWishlist = 2, jobUnclassified = 3 };

struct CConsultationJob {
    CConsultationJob() = default;
    ~CConsultationJob() { delete m_pFilter; }
    CConsultationJob(const CConsultationJob &) = delete;
    CConsultationJob &operator=(const CConsultationJob &) = delete;

    int m_nNumber = 0;
    int m_nKind = jobAdd;
    std::string m_strTitle;
    std::string m_strSite;   // vendor name of the information site
    std::string m_strFormat; // media name of an add job; empty for updates
    long m_nMovieID = -1;
    long m_nDVDID = -1;
    int m_nStatus = jobUnclassified;
    int m_nState = jobWaiting;
    int m_nChosen = -1;
    // A waiting job whose page never came or could not be read: it is left
    // for the user to start again, so the queue goes on without it.
    bool m_bRetry = false;
    CMovieFilterInfo m_info;
    CFilter *m_pFilter = nullptr;
    // A TMDb job's lookup, from its start until it is done or failed (it
    // keeps the matches while the job waits for a choice).
    std::unique_ptr<tmdb::CLookup> m_pLookup;
    // Why the job failed, for the user; empty unless failed.
    std::string m_strError;
};

// The text a cancelled job keeps as its reason.
inline constexpr const char *kJobCancelled = "Cancelled.";

// The information sites a job can consult: the vendors numbered from
// kFirstRetrievalVendorID on whose display names are not ignored, in the
// vendor list's order (vendor names).
std::vector<std::string> ConsultationSites(const std::vector<std::string> &ignoredDisplayNames);

// The progress cell while a page of the job loads: "%2d%%" of
// (p + 100 * stage) / 4, p the page's percentage of `maximum`.
std::string ConsultationProgressText(int value, int maximum, int stage);

class CConsultationQueue {
public:
    // Adds or updates a job's completed record in the collection (not
    // quiet); an add job receives its new numbers through the record's job.
    using AddFunction = std::function<bool(CConsultationJob &job, CMovieFilterInfo &record)>;
    // Told whenever a job's state or slot changes (its icon is refreshed).
    using JobChanged = std::function<void(int job)>;
    // The window's side of TMDb jobs: the settings as they are now, a
    // request whose answer comes back through OnTmdbAnswer, a wait that ends
    // in OnTmdbWaited, and dropping whichever of the two is under way (no
    // answer comes for it then). Without it TMDb jobs fail.
    struct TmdbService {
        std::function<tmdb::Settings()> settings;
        std::function<void(const std::string &url)> fetch;
        std::function<void(int seconds)> wait;
        std::function<void()> stop;
    };

    // `slotView` is the queue's one browser slot.
    CConsultationQueue(CHtmlView *slotView, AddFunction add, JobChanged changed = {});
    void SetTmdbService(TmdbService service) { m_tmdb = std::move(service); }

    // New jobs are waiting; the number is the job's index.
    int AddJob(const std::string &title, const std::string &site, const std::string &format, int status);
    int AddUpdateJob(long movieid, long dvdid, const std::string &title, const std::string &site);

    // Starts work for an idle slot: the first waiting job is searched, the
    // first choice made is continued. Run after adding jobs, after a choice,
    // after every finished page.
    void Schedule();
    // A page of the slot's job finished loading (`url` is its address).
    void OnPageFinished(const std::string &url);
    // The page of `job` did not come in time or could not be loaded: the job
    // waits for a retry and the slot goes to the next job. A job no longer
    // in the slot is left alone.
    void OnPageFailed(int job);
    // The user's pick in the results view for a job that needs a choice.
    bool Choose(int job, int index);
    // The answer to the TMDb request of the slot's job, and the end of the
    // wait it asked for.
    void OnTmdbAnswer(const tmdb::Answer &answer);
    void OnTmdbWaited();
    // The user asks a job left for retry, or a failed one, to run again.
    bool Retry(int job);
    // The user stops a job that is not done: it fails as cancelled and the
    // slot goes to the next job. A TMDb request under way is dropped here; a
    // page of the slot is the window's to drop before.
    bool Cancel(int job);

    int SlotJob() const { return m_nSlotJob; }
    bool IsSlotIdle() const { return m_nSlotJob < 0; }
    // The slot's job loads pages in the slot's view (a TMDb job does not).
    bool IsSlotLoadingPage() const { return !IsSlotIdle() && !Job(m_nSlotJob).m_pLookup; }
    const std::vector<std::unique_ptr<CConsultationJob>> &Jobs() const { return m_jobs; }
    const CConsultationJob &Job(int index) const { return *m_jobs.at(static_cast<size_t>(index)); }

private:
    void FreeSlot();
    void Changed(int job);
    void Complete(CConsultationJob &job, CMovieFilterInfo &record);
    void StartTmdb(CConsultationJob &job);
    void FollowTmdb(CConsultationJob &job, const tmdb::CLookup::Step &step);

    CHtmlView *m_pSlotView;
    AddFunction m_add;
    JobChanged m_changed;
    TmdbService m_tmdb;
    // The poster address base the last lookup asked for, and the API
    // address it holds for: later jobs need not ask again.
    std::string m_strTmdbImageBase;
    std::string m_strTmdbImageFor;
    std::vector<std::unique_ptr<CConsultationJob>> m_jobs;
    int m_nSlotJob = -1;
    bool m_bScheduling = false;
};

} // namespace quill

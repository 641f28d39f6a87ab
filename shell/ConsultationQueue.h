// The consultation queue: titles to add or movies to update, worked through
// one after the other in a hidden browser view with the same filters as the
// web browser. A job stops only when a site offers several movies or discs
// and waits for the user's choice. The window shows the jobs and hands the
// finished pages and the choices in; everything decided lives here.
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

class CHtmlView;
class CQuillDatabase;

namespace quill {

enum JobKind { jobAdd = 1, jobUpdate = 2 };

// The job states; the number is also the job's image in the queue list.
enum JobState { jobRunning = 1, jobWaiting = 2, jobNeedsChoice = 3, jobChoiceMade = 4, jobDone = 5 };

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
};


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

    // `slotView` is the queue's one browser slot.
    CConsultationQueue(CHtmlView *slotView, AddFunction add, JobChanged changed = {});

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
    // The user asks a job left for retry to run again.
    bool Retry(int job);

    int SlotJob() const { return m_nSlotJob; }
    bool IsSlotIdle() const { return m_nSlotJob < 0; }
    const std::vector<std::unique_ptr<CConsultationJob>> &Jobs() const { return m_jobs; }
    const CConsultationJob &Job(int index) const { return *m_jobs.at(static_cast<size_t>(index)); }

private:
    void FreeSlot();
    void Changed(int job);
    void Complete(CConsultationJob &job, CMovieFilterInfo &record);

    CHtmlView *m_pSlotView;
    AddFunction m_add;
    JobChanged m_changed;
    std::vector<std::unique_ptr<CConsultationJob>> m_jobs;
    int m_nSlotJob = -1;
    bool m_bScheduling = false;
};

} // namespace quill

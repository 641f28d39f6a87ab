/*
 * Works the queue's jobs one at a time through a single slot. Schedule hands the slot to the first
 * waiting job or continues the first job whose choice is made. The window then feeds finished
 * pages, TMDb answers and picks back in. Each handler records the job's new state, frees the slot
 * when the job stops and calls Schedule again. m_nSlotJob is the index of the job holding the
 * slot, -1 when idle. A job's number equals its index in m_jobs because jobs are only appended.
 * Every state change is reported through the JobChanged callback.
 */
#include "shell/ConsultationQueue.h"

#include <strings.h>

#include <cstdio>

#include <algorithm>

#include "filter/HtmlView.h"
#include "filter/Vendor.h"

namespace quill {

// A site is returned by its vendor name, but the ignore list is matched against display names.
std::vector<std::string> ConsultationSites(const std::vector<std::string> &ignoredDisplayNames)
{
    std::vector<std::string> sites;
    for (const CVendor *vendor : GetVendorList())
        if (vendor->m_nID >= kFirstRetrievalVendorID &&
            std::find(ignoredDisplayNames.begin(), ignoredDisplayNames.end(), vendor->m_strDisplayName) ==
                ignoredDisplayNames.end())
            sites.push_back(vendor->m_strName);
    return sites;
}

// Four stages share the scale: in stage 2, a value of 50 of 200 is 25%, and (25 + 200) / 4 gives
// "56%". A maximum of 0 or less counts as a full page, as does a value out of range.
std::string ConsultationProgressText(int value, int maximum, int stage)
{
    int percent = 100;
    if (maximum > 0) {
        // long long keeps page * 100 from overflowing for large maxima.
        const long long page = value < 0 || value > maximum ? maximum : value;
        percent = static_cast<int>(page * 100 / maximum);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%2d%%", (percent + 100 * stage) / 4);
    return text;
}

CConsultationQueue::CConsultationQueue(CHtmlView *slotView, AddFunction add, JobChanged changed)
    : m_pSlotView(slotView), m_add(std::move(add)), m_changed(std::move(changed))
{
}

int CConsultationQueue::AddJob(const std::string &title, const std::string &site, const std::string &format, int status)
{
    auto job = std::make_unique<CConsultationJob>();
    // The number is the index the job is about to take.
    job->m_nNumber = static_cast<int>(m_jobs.size());
    job->m_nKind = jobAdd;
    job->m_strTitle = title;
    job->m_strSite = site;
    job->m_strFormat = format;
    job->m_nStatus = status;
    m_jobs.push_back(std::move(job));
    return m_jobs.back()->m_nNumber;
}

int CConsultationQueue::AddUpdateJob(long movieid, long dvdid, const std::string &title, const std::string &site)
{
    // An update job has no format and is unclassified, and Complete stamps statuses only on add
    // jobs.
    const int number = AddJob(title, site, std::string(), jobUnclassified);
    CConsultationJob &job = *m_jobs.back();
    job.m_nKind = jobUpdate;
    job.m_nMovieID = movieid;
    job.m_nDVDID = dvdid;
    return number;
}

void CConsultationQueue::Changed(int job)
{
    if (m_changed)
        m_changed(job);
}

void CConsultationQueue::FreeSlot()
{
    // The slot is cleared before the callback runs, so the listener already sees it idle.
    const int job = m_nSlotJob;
    m_nSlotJob = -1;
    if (job >= 0)
        Changed(job);
}

void CConsultationQueue::Schedule()
{
    // An add may ask the user something; a page arriving meanwhile must not
    // start a second run over the same jobs.
    if (m_bScheduling)
        return;
    m_bScheduling = true;
    // Jobs are scanned in number order until one holds the slot. A waiting job marked for retry is
    // skipped until Retry clears the mark.
    for (auto &owned : m_jobs) {
        if (!IsSlotIdle())
            break;
        CConsultationJob &job = *owned;
        if (job.m_nState == jobWaiting && !job.m_bRetry) {
            job.m_nState = jobRunning;
            // The slot is taken before the work starts because a TMDb start can end at once.
            // FollowTmdb frees the slot only for the job that holds it, and its nested Schedule
            // returns at once here, so the scan goes on.
            m_nSlotJob = job.m_nNumber;
            Changed(job.m_nNumber);
            if (tmdb::IsSiteName(job.m_strSite))
                StartTmdb(job);
            else
                SearchForMovie(m_pSlotView, job.m_strSite.c_str(), job.m_strTitle.c_str());
        } else if (job.m_nState == jobChoiceMade && job.m_info.m_nResult == resultMovieList) {
            // The choice is cleared before the slot continues the job, so a second scan cannot
            // follow it twice.
            const size_t chosen = static_cast<size_t>(job.m_nChosen);
            job.m_nChosen = -1;
            job.m_nState = jobRunning;
            m_nSlotJob = job.m_nNumber;
            Changed(job.m_nNumber);
            // TMDb's candidates are movies of the job's own lookup, the
            // others pages to load.
            if (job.m_pLookup)
                FollowTmdb(job, job.m_pLookup->Choose(chosen));
            else
                m_pSlotView->Navigate2(job.m_info.m_FuzzyMatchURLs.at(chosen));
        } else if (job.m_nState == jobChoiceMade && job.m_info.m_nResult == resultDiscList) {
            // The disc's record is in the chain already: no page to load, and
            // the scan goes on so that a waiting job behind still starts.
            CMovieFilterInfo *record = job.m_info.m_pNextDisc;
            // Choice 0 is m_info.m_pNextDisc itself. A choice past the chain's end leaves record
            // null, and the job asks for a choice again.
            for (int i = 0; record && i < job.m_nChosen; ++i)
                record = record->m_pNextDisc;
            job.m_nChosen = -1;
            if (record)
                Complete(job, *record);
            else
                job.m_nState = jobNeedsChoice;
            Changed(job.m_nNumber);
        }
    }
    m_bScheduling = false;
}

void CConsultationQueue::Complete(CConsultationJob &job, CMovieFilterInfo &record)
{
    if (job.m_nKind == jobAdd) {
        // Exactly one flag is set per status; jobUnclassified clears all three.
        record.m_bOwned = job.m_nStatus == jobOwned;
        record.m_bOrdered = job.m_nStatus == jobOrdered;
        record.m_bWishlist = job.m_nStatus == jobWishlist;
    }
    if (m_add)
        m_add(job, record);
    // The job is done whatever the add callback answers, and also when there is no callback.
    job.m_nState = jobDone;
}

void CConsultationQueue::StartTmdb(CConsultationJob &job)
{
    // Without the full service the job fails with this message through the usual failure step,
    // which also frees the slot.
    if (!m_tmdb.settings || !m_tmdb.fetch || !m_tmdb.wait) {
        tmdb::CLookup::Step step;
        step.error.message = "TMDb cannot be asked from here.";
        FollowTmdb(job, step);
        return;
    }
    tmdb::Settings settings = m_tmdb.settings();
    // The image base from the last finished lookup is reused only when the current settings lack
    // one and name the same API address.
    if (settings.imageBase.empty() && settings.base == m_strTmdbImageFor)
        settings.imageBase = m_strTmdbImageBase;
    // A retried or restarted job begins from an empty record.
    job.m_info.Reset();
    job.m_pLookup = std::make_unique<tmdb::CLookup>(std::move(settings));
    FollowTmdb(job, job.m_pLookup->Start(job.m_strTitle));
}

void CConsultationQueue::FollowTmdb(CConsultationJob &job, const tmdb::CLookup::Step &step)
{
    using Step = tmdb::CLookup::Step;
    switch (step.kind) {
    // A request or wait keeps the slot and sends no change notice; the job goes on in OnTmdbAnswer
    // or OnTmdbWaited.
    case Step::request: m_tmdb.fetch(step.url); return; // the job keeps the slot
    case Step::wait: m_tmdb.wait(step.seconds); return;
    case Step::choose:
        // Offered as a site's movie list is; the lookup keeps the matches.
        job.m_info.Reset();
        job.m_info.m_nResult = resultMovieList;
        for (const tmdb::Match &match : step.matches) {
            job.m_info.m_FuzzyMatchTitles.push_back(tmdb::ChoiceText(match));
            // These addresses also give Choose the number of rows it accepts. Schedule hands a
            // TMDb pick to the lookup instead of navigating to it.
            job.m_info.m_FuzzyMatchURLs.push_back(tmdb::PageAddress(match.id));
        }
        job.m_nState = jobNeedsChoice;
        break;
    case Step::done: {
        const tmdb::Settings &settings = job.m_pLookup->GetSettings();
        // This is remembered so that later jobs against the same API address can skip asking for
        // the image base.
        m_strTmdbImageBase = settings.imageBase;
        m_strTmdbImageFor = settings.base;
        // The record is taken into the job before the lookup that produced it goes.
        job.m_info = job.m_pLookup->Record();
        job.m_pLookup.reset();
        Complete(job, job.m_info);
        break;
    }
    case Step::failed:
        job.m_pLookup.reset();
        job.m_nState = jobFailed;
        job.m_strError = step.error.message;
        break;
    }
    if (m_nSlotJob == job.m_nNumber)
        FreeSlot();
    Changed(job.m_nNumber);
    Schedule();
}

void CConsultationQueue::OnTmdbAnswer(const tmdb::Answer &answer)
{
    // An answer that arrives after the slot was freed, for example by Cancel, is dropped.
    if (IsSlotIdle())
        return;
    CConsultationJob &job = *m_jobs[static_cast<size_t>(m_nSlotJob)];
    if (job.m_pLookup)
        FollowTmdb(job, job.m_pLookup->OnAnswer(answer));
}

void CConsultationQueue::OnTmdbWaited()
{
    if (IsSlotIdle())
        return;
    CConsultationJob &job = *m_jobs[static_cast<size_t>(m_nSlotJob)];
    if (job.m_pLookup)
        FollowTmdb(job, job.m_pLookup->Retry());
}

void CConsultationQueue::OnPageFinished(const std::string &url)
{
    if (IsSlotIdle())
        return;
    CConsultationJob &job = *m_jobs[static_cast<size_t>(m_nSlotJob)];
    if (job.m_pLookup)
        return; // a TMDb job loads no pages
    // ProcessDocument runs only when a filter for the address is found. Either way
    // TryStructuredRecord gets the last word, and its false answer leaves the job for retry.
    const bool processed = FindFilter(job.m_pFilter, url) && job.m_pFilter->ProcessDocument(m_pSlotView, job.m_info);
    if (!TryStructuredRecord(job.m_pFilter, m_pSlotView, job.m_info, processed)) {
        job.m_nState = jobWaiting;
        job.m_bRetry = true;
        FreeSlot();
        Schedule();
        return;
    }
    switch (job.m_info.m_nResult) {
    case resultMovieList:
        if (job.m_info.m_FuzzyMatchURLs.size() == 1) {
            // A single candidate is followed at once and keeps the slot; its page comes back
            // through this method.
            m_pSlotView->Navigate2(job.m_info.m_FuzzyMatchURLs.front());
        } else {
            job.m_nState = jobNeedsChoice;
            FreeSlot();
        }
        break;
    case resultMovieDetails: {
        // Anything but "Laserdisc" in any case, including an update job's empty format, is read as
        // DVD.
        const Format format = strcasecmp(job.m_strFormat.c_str(), "Laserdisc") == 0 ? formatLaserdisc : formatDVD;
        // A false answer means the details are the whole record; otherwise the job keeps the slot
        // and its next finished page continues it.
        if (!job.m_pFilter->GetDiscInfo(m_pSlotView, job.m_info, format)) {
            Complete(job, job.m_info);
            FreeSlot();
        }
        break;
    }
    case resultDiscList:
        job.m_nState = jobNeedsChoice;
        FreeSlot();
        break;
    case resultComplete:
        Complete(job, job.m_info);
        FreeSlot();
        break;
    default:
        // Any other result leaves the job for retry, like an unreadable page.
        job.m_nState = jobWaiting;
        job.m_bRetry = true;
        FreeSlot();
        break;
    }
    Changed(job.m_nNumber);
    Schedule();
}

void CConsultationQueue::OnPageFailed(int index)
{
    // A late failure for a job that no longer holds the slot changes nothing.
    if (IsSlotIdle() || index != m_nSlotJob)
        return;
    CConsultationJob &job = *m_jobs[static_cast<size_t>(m_nSlotJob)];
    job.m_nState = jobWaiting;
    job.m_bRetry = true;
    FreeSlot();
    Schedule();
}

bool CConsultationQueue::Choose(int index, int row)
{
    if (index < 0 || static_cast<size_t>(index) >= m_jobs.size())
        return false;
    CConsultationJob &job = *m_jobs[static_cast<size_t>(index)];
    // Rows are counted by the kind of list offered; any other result allows no row, so every pick
    // is refused.
    const size_t count = job.m_info.m_nResult == resultMovieList  ? job.m_info.m_FuzzyMatchURLs.size()
                         : job.m_info.m_nResult == resultDiscList ? job.m_info.m_DiscMatchKeys.size()
                                                                  : 0;
    if (job.m_nState != jobNeedsChoice || row < 0 || static_cast<size_t>(row) >= count)
        return false;
    job.m_nChosen = row;
    job.m_nState = jobChoiceMade;
    Changed(index);
    Schedule();
    return true;
}

bool CConsultationQueue::Retry(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_jobs.size())
        return false;
    CConsultationJob &job = *m_jobs[static_cast<size_t>(index)];
    // Only a job marked for retry or a failed one restarts; a waiting, running or finished job is
    // refused.
    if (!job.m_bRetry && job.m_nState != jobFailed)
        return false;
    job.m_bRetry = false;
    job.m_nState = jobWaiting;
    job.m_strError.clear();
    job.m_info.Reset();
    Changed(index);
    Schedule();
    return true;
}

bool CConsultationQueue::Cancel(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_jobs.size())
        return false;
    CConsultationJob &job = *m_jobs[static_cast<size_t>(index)];
    if (job.m_nState == jobDone || job.m_nState == jobFailed)
        return false;
    // Only the slot's own TMDb work is stopped here; a page load is left to the window.
    if (index == m_nSlotJob && job.m_pLookup && m_tmdb.stop)
        m_tmdb.stop();
    // A job waiting for a choice between TMDb matches loses its lookup too.
    job.m_pLookup.reset();
    job.m_bRetry = false;
    job.m_nChosen = -1;
    job.m_nState = jobFailed;
    job.m_strError = kJobCancelled;
    if (index == m_nSlotJob)
        FreeSlot();
    Changed(index);
    Schedule();
    return true;
}

} // namespace quill

/*
 * Builds the consultation window and connects it to the core queue. The constructor creates the
 * queue list and a stacked pane holding the entry view, the browser slot and the results view. It
 * hands the queue the slot and two callbacks: StoreRecord saves a finished record and JobChanged
 * refreshes a row's image. User actions from the list and entry views become queue calls, and page
 * events from the slot are passed on to the queue. Each finished page's HTML is kept per job so
 * the results view can show it later.
 */
#include "online/ConsultationView.h"

#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "db/Readers.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "online/ConsultationEntryViews.h"
#include "online/ConsultationHtmlView.h"
#include "online/ConsultationListView.h"
#include "online/ConsultationResultListView.h"
#include "online/CoverFetcher.h"
#include "online/Retrieval.h"
#include "online/TmdbRetrieval.h"
#include "shell/RetrievalRecord.h"

const char CConsultationView::kCaption[] = "Consultation Wizard";
const int CConsultationView::kQueueWidth = 200;

namespace {

// The names of the database's format lists, offered as media choices in the entry view.
QStringList MediaNames(INamedLists &db)
{
    QStringList names;
    for (const std::string &name : quill::ReadListNames(db, kindFormat))
        names.append(ToQString(name));
    return names;
}

} // namespace

CConsultationView::CConsultationView(CQuillDoc *doc, QWidget *parent) : CQuillView(doc, parent)
{
    setWindowTitle(QString::fromLatin1(kCaption));
    auto *caption = new QLabel(QString::fromLatin1(kCaption));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(20);
    font.setBold(true);
    caption->setFont(font);
    caption->setContentsMargins(6, 4, 6, 4);

    m_pList = new CConsultationListView;
    m_pPane = new QStackedWidget;
    // TMDb answers only with the user's key: without one it is not offered.
    m_pEntry = new CConsultationQueueAddView(MediaNames(doc->GetDatabase()),
                                             RetrievalSites(!QuillSettings().GetTmdb().key.empty()));
    m_pSlot = new CConsultationHtmlView;
    // The page timeout is read from the settings once, here, and given to the slot.
    m_pSlot->SetTimeoutSeconds(QuillSettings().GetPageLoadTimeout());
    m_pResults = new CConsultationResultListView;
    // The entry view is added first, so it is the page the pane shows when the window opens.
    m_pPane->addWidget(m_pEntry);
    m_pPane->addWidget(m_pSlot);
    m_pPane->addWidget(m_pResults);

    auto *splitter = new QSplitter;
    m_pSplitter = splitter;
    splitter->addWidget(m_pList);
    splitter->addWidget(m_pPane);
    // With stretch 0 for the queue list and 1 for the pane, all extra width from resizing goes to
    // the pane.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption);
    layout->addWidget(splitter, 1);

    // The queue needs the slot, so the slot is created first. Both callbacks capture this view,
    // which owns the queue through the unique_ptr and so outlives it.
    m_pQueue = std::make_unique<quill::CConsultationQueue>(
        m_pSlot, [this](quill::CConsultationJob &job, CMovieFilterInfo &record) { return StoreRecord(job, record); },
        [this](int job) { JobChanged(job); });
    m_pTmdb = new CTmdbTransport(this);
    // The settings are read on every call, so a changed TMDb key reaches the queue the next time
    // it asks. Fetch, Wait and Stop go to the transport, whose answered and waited signals are fed
    // back to the queue below.
    m_pQueue->SetTmdbService({[] { return QuillSettings().GetTmdb(); },
                              [this](const std::string &url) { m_pTmdb->Fetch(url); },
                              [this](int seconds) { m_pTmdb->Wait(seconds); }, [this] { m_pTmdb->Stop(); }});
    connect(m_pTmdb, &CTmdbTransport::answered, this,
            [this](const quill::tmdb::Answer &answer) { m_pQueue->OnTmdbAnswer(answer); });
    connect(m_pTmdb, &CTmdbTransport::waited, this, [this] { m_pQueue->OnTmdbWaited(); });

    // "Add Job" only switches the pane to the entry view; no job is created until the entry view
    // asks.
    connect(m_pList, &CConsultationListView::addJobClicked, this, [this] { m_pPane->setCurrentWidget(m_pEntry); });
    connect(m_pList, &CConsultationListView::jobActivated, this, &CConsultationView::ActivateJob);
    connect(m_pList, &CConsultationListView::jobCancelled, this, &CConsultationView::CancelJob);
    connect(m_pEntry->AddMovieView(), &CConsultationAddMovieView::addJob, this, &CConsultationView::AddJob);
    connect(m_pEntry->UpdateMovieView(), &CConsultationUpdateMovieView::updateJobs, this,
            [this](const std::vector<quill::CMovieDisc> &movies, const QString &site) {
                // Each movie gets its queue job and its row in the same step, so row numbers keep
                // following job numbers. Schedule runs once, after all the jobs are queued.
                for (const quill::CMovieDisc &movie : movies) {
                    m_pQueue->AddUpdateJob(movie.movieid, movie.dvdid, movie.title, ToStdString(site));
                    m_pList->AddJobRow(QStringLiteral("Update %1").arg(ToQString(movie.title)));
                }
                m_pQueue->Schedule();
            });
    connect(m_pResults, &CConsultationResultListView::rowActivated, this,
            [this](int job, int row) { m_pQueue->Choose(job, row); });
    connect(m_pSlot, &CConsultationHtmlView::pageFinished, this, &CConsultationView::OnPageFinished);
    // The failure is charged to whichever job holds the slot when the signal arrives.
    connect(m_pSlot, &CConsultationHtmlView::pageFailed, this, [this] { m_pQueue->OnPageFailed(m_pQueue->SlotJob()); });
    connect(m_pSlot, &CConsultationHtmlView::pageProgress, this, [this](int percent) {
        const int job = m_pQueue->SlotJob();
        // SlotJob is negative when no job holds the slot, and then there is no row to update. The
        // percent is given against a total of 100.
        if (job >= 0)
            m_pList->SetJobProgress(
                job, ToQString(quill::ConsultationProgressText(percent, 100, m_pQueue->Job(job).m_info.m_nResult)));
    });
    // Fills the update list from the database as it is now.
    ReloadMovies();
}

CConsultationView::~CConsultationView()
{
    // Nothing of a request under way may reach the queue as it goes.
    m_pTmdb->Stop();
}

void CConsultationView::showEvent(QShowEvent *event)
{
    CQuillView::showEvent(event);
    // Sizes given before the splitter has its width only share it out: once
    // the shown window is laid out, the queue list opens at its own width,
    // and keeps it as the window grows.
    if (!m_bSized) {
        m_bSized = true;
        // Deferred by a zero timer so the splitter has its real width. For example, 800 pixels
        // gives 200 and 600; at 150 pixels the pane still gets 1 through qMax.
        QTimer::singleShot(0, this, [this] {
            m_pSplitter->setSizes({kQueueWidth, qMax(1, m_pSplitter->width() - kQueueWidth)});
        });
    }
}

void CConsultationView::OnUpdate(CQuillView *, int hint)
{
    // Only data changes or an unspecific update rebuild the list of movies for updating.
    if (IsDataHint(hint) || hint == hintNone)
        ReloadMovies();
}

void CConsultationView::ReloadMovies()
{
    m_pEntry->UpdateMovieView()->SetMovies(quill::MoviesForUpdate(GetDocument()->GetDatabase()));
}

void CConsultationView::AddJob(const QString &title, const QString &site, const QString &format, int status)
{
    // The queue job and the row are added together, so the new row's number equals the new job's
    // number; Schedule may then start it.
    m_pQueue->AddJob(ToStdString(title), ToStdString(site), ToStdString(format), status);
    m_pList->AddJobRow(title);
    m_pQueue->Schedule();
}

void CConsultationView::ActivateJob(int job)
{
    // Indices outside the queue's job list are ignored.
    if (job < 0 || job >= static_cast<int>(m_pQueue->Jobs().size()))
        return;
    // Activating the running job only brings the slot forward while it is loading a page;
    // otherwise nothing happens.
    if (job == m_pQueue->SlotJob()) {
        if (m_pQueue->IsSlotLoadingPage())
            m_pPane->setCurrentWidget(m_pSlot);
        return;
    }
    // A job set aside or failed runs again when the user asks for it.
    if (m_pQueue->Retry(job))
        return;
    const quill::CConsultationJob &entry = m_pQueue->Job(job);
    // Only jobs with a movie or disc list open the results view. A job without a stored page gets
    // an empty pair from value(), so the page tab is blank.
    if (entry.m_info.m_nResult == resultMovieList || entry.m_info.m_nResult == resultDiscList) {
        const QPair<QString, QString> page = m_pages.value(job);
        m_pResults->ShowJob(job, entry.m_info, page.first, page.second);
        m_pPane->setCurrentWidget(m_pResults);
    }
}

void CConsultationView::CancelJob(int job)
{
    if (job < 0 || job >= static_cast<int>(m_pQueue->Jobs().size()))
        return;
    // The loading page is dropped before the queue cancels the job. The pane goes back to the
    // entry view only when Cancel succeeds while the slot is on view.
    if (job == m_pQueue->SlotJob() && m_pQueue->IsSlotLoadingPage())
        m_pSlot->Abandon();
    if (m_pQueue->Cancel(job) && m_pPane->currentWidget() == m_pSlot)
        m_pPane->setCurrentWidget(m_pEntry);
}

void CConsultationView::OnPageFinished(const QString &url)
{
    // The job is read and its page kept before the queue is told, so the stored page belongs to
    // the job the page was loaded for.
    const int job = m_pQueue->SlotJob();
    if (job >= 0)
        m_pages[job] = {m_pSlot->GetLastHtml(), url};
    m_pQueue->OnPageFinished(ToStdString(url));
}

void CConsultationView::JobChanged(int job)
{
    const quill::CConsultationJob &entry = m_pQueue->Job(job);
    // The row is found by job number, and the error text goes to the row's tooltip for a failed
    // job.
    m_pList->SetJobState(job, entry.m_nState, entry.m_bRetry, ToQString(entry.m_strError));
}

bool CConsultationView::StoreRecord(quill::CConsultationJob &job, CMovieFilterInfo &record)
{
    CQuillDoc *doc = GetDocument();
    ICatalogue::AddFromInfoSettings settings = RetrievalAddSettings();
    // The cover download starts first, so the catalogue's cover lookup can wait for it. If
    // DropUnfetchedCover removes the cover, the job's row, found by job number, says why in its
    // tooltip.
    if (!record.m_strCoverArtURL.empty()) {
        CCoverFetcher::Instance().Fetch(ToQString(record.m_strCoverArtURL));
        if (quill::DropUnfetchedCover(record, *settings.coverCache))
            if (QTreeWidgetItem *item = m_pList->List()->topLevelItem(job.m_nNumber))
                item->setToolTip(0, QStringLiteral("The cover art could not be fetched."));
    }
    // The list for updating is reloaded after storing, so a new or changed movie appears at once.
    // The result goes back to the queue.
    const bool stored = doc->GetDatabase().AddOrUpdateFromInfo(record, job.m_nMovieID, job.m_nDVDID, false, settings);
    ReloadMovies();
    return stored;
}

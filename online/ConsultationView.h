// The consultation window ("Consultation Wizard"): the queue list on the
// left; on the right the job entry, the browser slot working on a job, or
// the candidates of a job that needs a choice. The queue itself (states,
// scheduling, what a page means) is the core's CConsultationQueue.
#pragma once

#include <QHash>
#include <QPair>
#include <memory>

#include "gui/QuillView.h"
#include "shell/ConsultationQueue.h"

class CConsultationHtmlView;
class CConsultationListView;
class CConsultationQueueAddView;
class CConsultationResultListView;
class CTmdbTransport;
class QSplitter;
class QStackedWidget;

class CConsultationView : public CQuillView {
    Q_OBJECT
public:
    explicit CConsultationView(CQuillDoc *doc, QWidget *parent = nullptr);
    ~CConsultationView() override;

    static const char kCaption[]; // "Consultation Wizard"
    static const int kQueueWidth; // the queue list's width when the window opens

    quill::CConsultationQueue &Queue() { return *m_pQueue; }
    CConsultationListView *ListView() const { return m_pList; }
    CConsultationQueueAddView *EntryView() const { return m_pEntry; }
    CConsultationHtmlView *SlotView() const { return m_pSlot; }
    CConsultationResultListView *ResultView() const { return m_pResults; }
    CTmdbTransport *TmdbTransport() const { return m_pTmdb; }
    QStackedWidget *Pane() const { return m_pPane; }

    void OnUpdate(CQuillView *sender, int hint) override;

protected:
    void showEvent(QShowEvent *event) override;

public:
    // The queue list's activation of a job.
    void ActivateJob(int job);
    void AddJob(const QString &title, const QString &site, const QString &format, int status);
    // The queue list's "Cancel Job": a page under way is dropped first.
    void CancelJob(int job);

private:
    bool StoreRecord(quill::CConsultationJob &job, CMovieFilterInfo &record);
    void JobChanged(int job);
    void OnPageFinished(const QString &url);
    void ReloadMovies();

    CConsultationListView *m_pList;
    QStackedWidget *m_pPane;
    CConsultationQueueAddView *m_pEntry;
    CConsultationHtmlView *m_pSlot;
    CConsultationResultListView *m_pResults;
    // The network side of the queue's TMDb jobs.
    CTmdbTransport *m_pTmdb;
    std::unique_ptr<quill::CConsultationQueue> m_pQueue;
    QSplitter *m_pSplitter;
    bool m_bSized = false;
    // The page each job stopped at (HTML, address), for the results view.
    QHash<int, QPair<QString, QString>> m_pages;
};

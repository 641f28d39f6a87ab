/*
 * Shows the candidates of one job in two tabs, a list first and the saved page second. ShowJob
 * picks the column captions and source lists by the record's result kind, fills one row per entry
 * and keeps the job number. An activated row is then reported through rowActivated as that job
 * plus the row's index.
 */
#include "online/ConsultationResultListView.h"

#include <QTreeWidget>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "gui/QtStrings.h"

CConsultationResultListView::CConsultationResultListView(QWidget *parent) : QTabWidget(parent)
{
    m_pList = new QTreeWidget;
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pPage = new QWebEngineView;
    // The saved page is shown as it was read: no scripts run again.
    m_pPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    addTab(m_pList, QStringLiteral("Results Overview"));
    addTab(m_pPage, QStringLiteral("Web page"));
    // The row index equals the index into the record's lists, because ShowJob adds exactly one
    // top-level row per entry, in list order.
    connect(m_pList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { emit rowActivated(m_nJob, m_pList->indexOfTopLevelItem(item)); });
}

void CConsultationResultListView::ShowJob(int job, const CMovieFilterInfo &info, const QString &pageHtml,
                                          const QString &pageUrl)
{
    m_nJob = job;
    // Clearing first drops the previous job's rows, so rows never mix two jobs.
    m_pList->clear();
    const bool movies = info.m_nResult == resultMovieList;
    if (movies) {
        m_pList->setHeaderLabels({QStringLiteral("Movie title"), QStringLiteral("URL")});
        m_pList->setColumnWidth(0, 200);
        m_pList->setColumnWidth(1, 200);
    } else {
        m_pList->setHeaderLabels({QStringLiteral("Disc Description"), QStringLiteral("Info")});
        m_pList->setColumnWidth(0, 400);
        m_pList->setColumnWidth(1, 100);
    }
    // Both branches pair two parallel lists; when the second is shorter, a row's second cell is
    // empty (three titles with two URLs leave the third row without a URL).
    const CStringList &first = movies ? info.m_FuzzyMatchTitles : info.m_DiscMatchNames;
    const CStringList &second = movies ? info.m_FuzzyMatchURLs : info.m_DiscMatchKeys;
    for (size_t i = 0; i < first.size(); ++i)
        new QTreeWidgetItem(m_pList, {ToQString(first[i]), i < second.size() ? ToQString(second[i]) : QString()});
    m_pPage->setHtml(pageHtml, QUrl(pageUrl));
    // Every call returns to the overview tab, even if the page tab was showing for an earlier job.
    setCurrentIndex(0);
}

// The candidates of a job that needs a choice: the list of movies or discs
// the site offered, and the page they came from.
#pragma once

#include <QTabWidget>

#include "filter/MovieFilterInfo.h"

class QTreeWidget;
class QWebEngineView;

class CConsultationResultListView : public QTabWidget {
    Q_OBJECT
public:
    explicit CConsultationResultListView(QWidget *parent = nullptr);

    // Fills the list from the job's record (a movie list or a disc list)
    // and shows the page the list came from.
    void ShowJob(int job, const CMovieFilterInfo &info, const QString &pageHtml, const QString &pageUrl);
    int Job() const { return m_nJob; }
    QTreeWidget *List() const { return m_pList; }

signals:
    void rowActivated(int job, int row);

private:
    QTreeWidget *m_pList;
    QWebEngineView *m_pPage;
    int m_nJob = -1;
};

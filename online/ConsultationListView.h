// The consultation window's queue list: "Add Job" above the jobs with their
// state images and progress.
#pragma once

#include <QIcon>
#include <QWidget>

class QPushButton;
class QTreeWidget;

class CConsultationListView : public QWidget {
    Q_OBJECT
public:
    explicit CConsultationListView(QWidget *parent = nullptr);

    // A new row for the job with that number (rows follow job numbers).
    void AddJobRow(const QString &text);
    // The job's image: its state, or the retry image for a job set aside;
    // a failed job tells why in its progress cell's tooltip.
    void SetJobState(int job, int state, bool retry, const QString &error = QString());
    void SetJobProgress(int job, const QString &text);
    QTreeWidget *List() const { return m_pList; }
    QPushButton *AddJobButton() const { return m_pAddJob; }

    // The image of a state (1 to 6); 0 is the retry image.
    static QIcon StateIcon(int state);

signals:
    void addJobClicked();
    void jobActivated(int job);
    // "Cancel Job" from the job's context menu.
    void jobCancelled(int job);

private:
    QPushButton *m_pAddJob;
    QTreeWidget *m_pList;
};

/*
 * Shows the consultation queue as one row per job, with a state icon and a progress column, and
 * reports clicks back by row index. Rows are only appended, by AddJobRow, so a row's index is the
 * order in which it was added. SetJobState and SetJobProgress find rows by that index and do
 * nothing for a row that does not exist. The state stored with each row decides whether its
 * context menu can cancel the job.
 */
#include "online/ConsultationListView.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shell/ConsultationQueue.h"

QIcon CConsultationListView::StateIcon(int state)
{
    // running blue, waiting grey, needs a choice amber, choice made green
    // outline, done green, set aside red, failed dark red.
    static const QColor colours[] = {QColor(200, 40, 40),  QColor(40, 110, 220), QColor(150, 150, 150),
                                     QColor(235, 160, 20), QColor(60, 170, 60),  QColor(40, 150, 40),
                                     QColor(140, 20, 20)};
    static const char *marks[] = {"!", ">", "", "?", "+", "\u2713", "\u2717"};
    // States outside 0 to 6 are drawn as index 2, so state 9 gets the same grey circle with no
    // mark as state 2.
    const int index = state >= 0 && state <= 6 ? state : 2;
    // Drawn on a transparent 16 by 16 pixmap: a 14 pixel circle in the state's colour, with the
    // mark in bold white at its centre.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours[index]);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(marks[index]));
    return QIcon(pixmap);
}

CConsultationListView::CConsultationListView(QWidget *parent) : QWidget(parent)
{
    m_pAddJob = new QPushButton(QStringLiteral("Add Job"));
    m_pList = new QTreeWidget;
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setHeaderLabels({QStringLiteral("Movie"), QStringLiteral("Progress")});
    m_pList->setColumnWidth(0, 125);
    m_pList->setColumnWidth(1, 75);
    m_pList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pAddJob);
    layout->addWidget(m_pList, 1);
    connect(m_pAddJob, &QPushButton::clicked, this, &CConsultationListView::addJobClicked);
    // Emits the clicked row's index, which stands for the job added in that position.
    connect(m_pList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { emit jobActivated(m_pList->indexOfTopLevelItem(item)); });
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QTreeWidgetItem *item = m_pList->itemAt(at);
        // A right-click outside any row opens no menu.
        if (!item)
            return;
        const int state = item->data(0, Qt::UserRole).toInt();
        QMenu menu;
        QAction *cancel = menu.addAction(QStringLiteral("&Cancel Job"));
        // Cancel is offered for every stored state except done and failed.
        cancel->setEnabled(state != quill::jobDone && state != quill::jobFailed);
        // exec blocks until the menu closes and returns the chosen action, or null if none was
        // chosen.
        if (menu.exec(m_pList->viewport()->mapToGlobal(at)) == cancel)
            emit jobCancelled(m_pList->indexOfTopLevelItem(item));
    });
}

void CConsultationListView::AddJobRow(const QString &text)
{
    auto *item = new QTreeWidgetItem(m_pList, {text, QString()});
    item->setTextAlignment(1, Qt::AlignCenter);
    // A new row starts with the waiting icon and an empty progress column.
    item->setIcon(0, StateIcon(quill::jobWaiting));
}

void CConsultationListView::SetJobState(int job, int state, bool retry, const QString &error)
{
    if (QTreeWidgetItem *item = m_pList->topLevelItem(job)) {
        // A retry is shown and stored as state 0 whatever state is passed, so it draws the icon of
        // index 0.
        item->setIcon(0, StateIcon(retry ? 0 : state));
        item->setData(0, Qt::UserRole, retry ? 0 : state);
        // While a job runs, the progress column is left to SetJobProgress; any other state
        // replaces it with "100%", "failed" or nothing.
        if (state != quill::jobRunning)
            item->setText(1, state == quill::jobDone     ? QStringLiteral("100%")
                             : state == quill::jobFailed ? QStringLiteral("failed")
                                                         : QString());
        // An empty error clears the tooltip.
        item->setToolTip(1, error);
    }
}

void CConsultationListView::SetJobProgress(int job, const QString &text)
{
    if (QTreeWidgetItem *item = m_pList->topLevelItem(job))
        item->setText(1, text);
}

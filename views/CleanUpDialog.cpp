/*
 * Shows what the clean-up checks would do and applies them on OK. The constructor builds a
 * four-column list and calls Preview, which runs the checks with false and lists each action; OK
 * is enabled only when the checks succeeded and found something. accept runs the same checks with
 * true and closes only when they succeed, so an engine error leaves the dialog open.
 */
#include "views/CleanUpDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "db/QuillDatabase.h"
#include "gui/QtStrings.h"
#include "views/WaitCursor.h"

const char *const CCleanUpDialog::kTitle = "Clean up database";
const char *const CCleanUpDialog::kActionsText = "Quill can perform the following actions";
const char *const CCleanUpDialog::kNothingText = "Everything looks good.";
const char *const CCleanUpDialog::kDoneText = "Quill successfully cleaned up the database.";

namespace {

// Width and alignment per column; the same index serves the header and every row.
struct ColumnSpec {
    const char *title;
    int width;
    Qt::Alignment align;
};
const ColumnSpec kColumns[] = {{"Item", 50, Qt::AlignLeft},
                               {"ID", 50, Qt::AlignRight},
                               {"Name", 75, Qt::AlignLeft},
                               {"Action", 200, Qt::AlignLeft}};

} // namespace

CCleanUpDialog::CCleanUpDialog(ICleanUp &db, IUserMessages &messages, QWidget *parent)
    : QDialog(parent),
      m_db(db),
      m_messages(messages),
      m_headline(new QLabel(this)),
      m_list(new QTreeWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(kTitle);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->header()->setStretchLastSection(false);
    // The count comes from kColumns, so the loops below that index kColumns by column never run
    // past it.
    m_list->setColumnCount(static_cast<int>(std::size(kColumns)));
    QStringList titles;
    for (const ColumnSpec &column : kColumns)
        titles.append(column.title);
    m_list->setHeaderLabels(titles);
    for (int c = 0; c < m_list->columnCount(); ++c) {
        m_list->setColumnWidth(c, kColumns[c].width);
        m_list->headerItem()->setTextAlignment(c, kColumns[c].align | Qt::AlignVCenter);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_headline);
    layout->addWidget(m_list);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CCleanUpDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CCleanUpDialog::reject);
    resize(560, 320);
    Preview();
}

QString CCleanUpDialog::HeadlineText() const { return m_headline->text(); }

bool CCleanUpDialog::CanClean() const { return m_buttons->button(QDialogButtonBox::Ok)->isEnabled(); }

void CCleanUpDialog::Preview()
{
    std::vector<CQuillDatabase::CleanUpAction> actions;
    bool ok;
    {
        // Scoped so that the wait cursor ends before any message is shown.
        CWaitCursor wait;
        ok = m_db.RunCleanUpChecks(false, actions);
    }
    // Rows are added even when the checks failed, so whatever they returned before the error stays
    // listed.
    for (const CQuillDatabase::CleanUpAction &action : actions) {
        auto *row = new QTreeWidgetItem(
            m_list, {ToQString(action.item), ToQString(action.id), ToQString(action.name), ToQString(action.action)});
        for (int c = 0; c < m_list->columnCount(); ++c)
            row->setTextAlignment(c, kColumns[c].align | Qt::AlignVCenter);
    }
    // The last section does not stretch, so the Action column is widened to its longest text
    // instead.
    m_list->resizeColumnToContents(m_list->columnCount() - 1);
    if (!ok) {
        // Nothing can be cleaned while the checks cannot be read.
        m_headline->clear();
        // With OK disabled, only Cancel is left.
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        m_messages.ShowMessage(m_db.GetErrorText(), {}, IUserMessages::iconError);
        return;
    }
    const bool any = m_list->topLevelItemCount() > 0;
    m_headline->setText(any ? kActionsText : kNothingText);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(any);
}

void CCleanUpDialog::accept()
{
    // The list of actions is not needed here; the call with true applies them.
    std::vector<CQuillDatabase::CleanUpAction> unused;
    bool ok;
    {
        CWaitCursor wait;
        ok = m_db.RunCleanUpChecks(true, unused);
    }
    // QDialog::accept is not reached, so the dialog stays open after the error.
    if (!ok) {
        m_messages.ShowMessage(m_db.GetErrorText(), {}, IUserMessages::iconError);
        return;
    }
    m_messages.ShowMessage(kDoneText);
    QDialog::accept();
}

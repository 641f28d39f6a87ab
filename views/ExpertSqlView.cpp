#include "views/ExpertSqlView.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <functional>

#include "db/QuillDatabase.h"
#include "gui/QtStrings.h"
#include "views/ExpertResultModel.h"

const char *const CDbExpertView::kTitle = "SQL Database Access";
const char *const CDbExpertView::kPrintHeading = "DVD Quill";

namespace {

// Rows reach the table in batches, so a large result neither floods the
// window with events nor waits until the end to show.
constexpr int kBatchRows = 500;
constexpr int kBatchMilliseconds = 100;
constexpr int kColumnWidth = 100;
constexpr std::chrono::seconds kWaitedStatementLimit{30};

} // namespace

// One statement on its way: what the window and the statement's thread share.
struct CDbExpertView::Run {
    std::atomic<bool> stopped{false};
};

CDbExpertView::CDbExpertView(CQuillDatabase &db, IUserMessages &messages, QWidget *parent)
    : QWidget(parent),
      m_db(db),
      m_messages(messages),
      m_edit(new QPlainTextEdit(this)),
      m_execute(new QPushButton(tr("E&xecute"), this)),
      m_stop(new QPushButton(tr("&Stop"), this)),
      m_list(new QTableView(this)),
      m_model(new CExpertResultModel(this)),
      m_printer(m_list)
{
    setWindowTitle(kTitle);
    auto *label = new QLabel(tr("Select"), this);
    label->setBuddy(m_edit);
    m_edit->setTabChangesFocus(true);
    m_execute->setDefault(true);
    m_list->setModel(m_model);
    m_list->setShowGrid(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    // Rows as close as a list's, one line of text each.
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setMinimumSectionSize(0);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeader()->setHighlightSections(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_execute);
    buttons->addWidget(m_stop);
    buttons->addStretch();
    auto *grid = new QGridLayout(this);
    // The table follows the window with a margin of 10 pixels at the right
    // and the bottom.
    grid->setContentsMargins(7, 7, 10, 10);
    grid->addWidget(label, 0, 0, Qt::AlignTop);
    grid->addWidget(m_edit, 0, 1);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(0, 1);

    connect(m_execute, &QPushButton::clicked, this, &CDbExpertView::Execute);
    connect(m_stop, &QPushButton::clicked, this, &CDbExpertView::Stop);
    auto *run = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), m_edit);
    connect(run, &QShortcut::activated, this, &CDbExpertView::Execute);

    m_printer.SetTexts(kPrintHeading, QString());
    m_printer.SetReportFont(font());
    UpdateButtons();
    setFocusProxy(m_edit);
}

CDbExpertView::~CDbExpertView()
{
    Stop();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void CDbExpertView::SetReportFont(const QFont &font) { m_printer.SetReportFont(font); }

QString CDbExpertView::StatementText() const { return m_edit->toPlainText(); }

void CDbExpertView::SetStatementText(const QString &text) { m_edit->setPlainText(text); }

bool CDbExpertView::IsRunning() const { return m_run != nullptr; }

void CDbExpertView::Execute()
{
    if (IsRunning())
        return;
    const QString text = StatementText();
    if (text.isEmpty()) {
        m_messages.ShowMessage(CQuillDatabase::kExpertSqlEmptyText);
        return;
    }
    StartRun(text);
}

void CDbExpertView::Stop()
{
    if (m_run)
        m_run->stopped = true;
}

void CDbExpertView::StartRun(const QString &text)
{
    if (m_thread) { // the last statement's thread has handed over its end
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    const auto run = std::make_shared<Run>();
    m_run = run;
    UpdateButtons();

    const std::string statement = ToStdString(text);
    const Post direct = [](std::function<void()> call) { call(); };
    // A file this program holds exclusively, or one that is not a file, is
    // read through the collection's own connection, waiting for the end.
    const std::string path = m_db.GetPath();
    if (path.empty() || path == ":memory:" || m_db.IsExclusive()) {
        RunStatement(m_db, statement, run, direct);
        return;
    }
    const Post queued = [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    m_thread = QThread::create([this, run, path, statement, queued, direct] {
        CQuillDatabase connection;
        if (connection.Open(path, CDbConnection::openShared, /*readOnly=*/true)) {
            RunStatement(connection, statement, run, queued);
            return;
        }
        // Without a reading connection of its own, the statement runs on the
        // collection's.
        queued([this, run, statement, direct] {
            if (m_run == run)
                RunStatement(m_db, statement, run, direct);
        });
    });
    m_thread->start();
}

void CDbExpertView::RunStatement(IStatements &connection, const std::string &statement, const std::shared_ptr<Run> &run,
                                 const Post &post)
{
    // Whatever reaches the window after a newer statement started is dropped.
    QVector<QStringList> batch;
    QElapsedTimer sinceSent;
    sinceSent.start();
    const auto flush = [&] {
        if (batch.isEmpty())
            return;
        post([this, run, rows = std::move(batch)] {
            if (m_run == run)
                m_model->AppendRows(rows);
        });
        batch = {};
        sinceSent.restart();
    };
    IStatements::ExpertSqlSink sink;
    sink.columns = [&](const std::vector<std::string> &names) {
        post([this, run, list = ToQStringList(names)] {
            if (m_run == run)
                ShowColumns(list);
        });
    };
    sink.row = [&](const std::vector<std::string> &cells) {
        batch.append(ToQStringList(cells));
        if (batch.size() >= kBatchRows || sinceSent.elapsed() >= kBatchMilliseconds)
            flush();
        return true;
    };
    ExpertSqlLimits limits;
    limits.cancelled = [run] { return run->stopped.load(); };
    // On the window's own thread nobody can press Stop: a time limit ends
    // the statement instead.
    if (&connection == &m_db)
        limits.timeLimit = kWaitedStatementLimit;
    std::string error;
    const bool ok = connection.RunExpertSql(statement, sink, error, limits);
    flush();
    post([this, run, ok, message = ToQString(error)] {
        if (m_run == run)
            Finish(ok || run->stopped, message);
    });
}

void CDbExpertView::ShowColumns(const QStringList &names)
{
    m_model->SetColumns(names);
    for (int column = 0; column < names.size(); ++column)
        m_list->horizontalHeader()->resizeSection(column, kColumnWidth);
}

void CDbExpertView::Finish(bool ok, const QString &error)
{
    m_run.reset();
    UpdateButtons();
    if (!ok)
        m_messages.ShowMessage(ToStdString(error), {}, IUserMessages::iconError);
    emit statementFinished(ok);
}

void CDbExpertView::UpdateButtons()
{
    m_execute->setEnabled(!IsRunning());
    m_stop->setEnabled(IsRunning());
}

bool CDbExpertView::Paste()
{
    if (!m_edit->hasFocus())
        return false;
    m_edit->paste();
    return true;
}

bool CDbExpertView::Print() { return m_printer.Print(this, m_messages); }

void CDbExpertView::PrintPreview() { m_printer.PrintPreview(this, m_messages); }

bool CDbExpertView::PrintToPdf(const QString &path) { return m_printer.PrintToPdf(path, m_messages); }

QSize CDbExpertView::sizeHint() const
{
    // The form's 376 by 214 dialog units in the window's font.
    const QFontMetrics metrics = fontMetrics();
    return {376 * metrics.averageCharWidth() / 4, 214 * metrics.height() / 8};
}

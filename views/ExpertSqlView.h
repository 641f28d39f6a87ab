// The expert SQL window: the user types what follows SELECT, runs it and
// reads the result as a table; it never writes to the collection. The
// statement runs on a thread of its own with its own read-only connection,
// so the window stays responsive and "&Stop" can end a long statement.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "views/ListPrinter.h"

class CExpertResultModel;
class CQuillDatabase;
class IStatements;
class IUserMessages;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QThread;

class CDbExpertView : public QWidget {
    Q_OBJECT
public:
    static const char *const kTitle;        // "SQL Database Access"
    static const char *const kPrintHeading; // "DVD Quill"

    CDbExpertView(CQuillDatabase &db, IUserMessages &messages, QWidget *parent = nullptr);
    ~CDbExpertView() override;

    // The "report" font of the settings, for printing.
    void SetReportFont(const QFont &font);

    QString StatementText() const;
    void SetStatementText(const QString &text);
    // "E&xecute": runs SELECT + the statement text; the result replaces the
    // table's columns and rows once the statement is accepted.
    void Execute();
    // Ends a running statement; the rows read so far stay.
    void Stop();
    bool IsRunning() const;

    QTableView *ResultList() const { return m_list; }
    const CExpertResultModel &Result() const { return *m_model; }

    // The Paste command: pastes into the statement when it has the focus.
    bool Paste();

    // Printing of the result table.
    bool Print();
    void PrintPreview();
    bool PrintToPdf(const QString &path);

    QSize sizeHint() const override;

signals:
    // A statement ended: ok is false when the engine refused it.
    void statementFinished(bool ok);

private:
    struct Run;
    // How a statement's results reach the window: called at once on the
    // window's thread, queued to it from the statement's own thread.
    using Post = std::function<void(std::function<void()>)>;
    void StartRun(const QString &text);
    void RunStatement(IStatements &connection, const std::string &statement, const std::shared_ptr<Run> &run,
                      const Post &post);
    void ShowColumns(const QStringList &names);
    void Finish(bool ok, const QString &error);
    void UpdateButtons();

    CQuillDatabase &m_db;
    IUserMessages &m_messages;
    QPlainTextEdit *m_edit;
    QPushButton *m_execute;
    QPushButton *m_stop;
    QTableView *m_list;
    CExpertResultModel *m_model;
    ListPrinter m_printer;
    std::shared_ptr<Run> m_run; // the statement running, if any
    QThread *m_thread = nullptr;
};

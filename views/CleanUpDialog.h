// "Clean up database": lists the rows nothing refers to any more and, on
// OK, deletes them. The checks are the core's; the dialog shows and asks.
#pragma once

#include <QDialog>

class ICleanUp;
class IUserMessages;
class QDialogButtonBox;
class QLabel;
class QTreeWidget;

class CCleanUpDialog : public QDialog {
    Q_OBJECT
public:
    static const char *const kTitle;       // "Clean up database"
    static const char *const kActionsText; // "Quill can perform the following actions"
    static const char *const kNothingText; // "Everything looks good."
    static const char *const kDoneText;    // "Quill successfully cleaned up the database."

    // Runs the checks in preview mode and lists what they would do.
    CCleanUpDialog(ICleanUp &db, IUserMessages &messages, QWidget *parent = nullptr);

    QTreeWidget *ActionList() const { return m_list; }
    QString HeadlineText() const;
    bool CanClean() const;

    // OK: deletes what the list shows, tells so and closes; an engine error
    // is shown and nothing is deleted (the dialog stays open).
    void accept() override;

private:
    void Preview();

    ICleanUp &m_db;
    IUserMessages &m_messages;
    QLabel *m_headline;
    QTreeWidget *m_list;
    QDialogButtonBox *m_buttons;
};

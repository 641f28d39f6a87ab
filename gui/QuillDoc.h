// One open collection: the document owns the database object for as long
// as any window shows it, and keeps its views in step. Every change is
// written by the operation that makes it, so a document is never saved as
// a whole.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "gui/QtUserMessages.h"
#include "db/QuillDatabase.h"

class CQuillView;

class CQuillDoc : public QObject {
    Q_OBJECT
public:
    // Questions and messages of the collection go to `messages` (the
    // program's message boxes when null).
    explicit CQuillDoc(IUserMessages *messages = nullptr, QObject *parent = nullptr);
    ~CQuillDoc() override;

    // Opens the file (upgrading a file of the old format when the user
    // agrees), then tells the views the collection was opened. False when
    // the file could not be opened; the reason has been shown.
    bool OnOpenDocument(const QString &path);

    CQuillDatabase &GetDatabase() { return *m_pDatabase; }
    const QString &GetPathName() const { return m_strPathName; }
    bool IsOpen() const { return m_pDatabase->IsOpen(); }

    // Sends the hint to every view of this document except `sender`.
    void UpdateAllViews(CQuillView *sender, int hint);
    const QList<CQuillView *> &Views() const { return m_views; }

signals:
    // The last view left: the document has nothing to show and closes.
    void lastViewClosed(CQuillDoc *doc);

private:
    friend class CQuillView;
    void AddView(CQuillView *view);
    void RemoveView(CQuillView *view);

    std::unique_ptr<CQtUserMessages> m_pOwnMessages;
    std::unique_ptr<CQuillDatabase> m_pDatabase;
    QString m_strPathName;
    QList<CQuillView *> m_views;
};

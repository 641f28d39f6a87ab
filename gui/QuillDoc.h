// One open collection: the document owns the database object for as long
// as any window shows it, and keeps its views in step. Every change is
// written by the operation that makes it, so a document is never saved as
// a whole.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "db/QuillDatabase.h"
#include "gui/QtUserMessages.h"

class CQuillView;
class QSocketNotifier;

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
    // Changes the collection announced and the views have not been told of
    // yet; they are told once the current event is done (so that one
    // command's several commits make one update), or at once here.
    void AnnounceChanges();
    const QList<CQuillView *> &Views() const { return m_views; }

signals:
    // The last view left: the document has nothing to show and closes.
    void lastViewClosed(CQuillDoc *doc);

private:
    friend class CQuillView;
    void AddView(CQuillView *view);
    void RemoveView(CQuillView *view);

    void NoteChanges(unsigned kinds);
    // A collection on a server tells of other programs' commits; the views
    // follow them as they follow this program's own.
    void ListenForOtherPrograms();

    std::unique_ptr<CQtUserMessages> m_pOwnMessages;
    unsigned m_pendingChanges = 0; // quill::ChangeKind bits not announced yet
    bool m_bAnnounceDue = false;
    QSocketNotifier *m_pNotifier = nullptr;
    std::unique_ptr<CQuillDatabase> m_pDatabase;
    QString m_strPathName;
    QList<CQuillView *> m_views;
};

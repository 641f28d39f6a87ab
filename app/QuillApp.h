// The application object: start-up in its fixed order, the one running
// instance, the document templates, the open collections and the commands
// that belong to no window (File New, File Open, the recent files).
#pragma once

#include <QObject>
#include <QSettings>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "app/RecentFileList.h"
#include "db/ListKinds.h"
#include "db/UserMessages.h"
#include "gui/DocTemplate.h"
#include "gui/QuillFrame.h"
#include "shell/CollectionChoice.h"

class CChildFrame;
class CMainFrame;
class CQtUserMessages;
class CQuillDoc;
class CSingleInstance;
class QPrinter;

class CQuillApp : public QObject, public IQuillFrame {
    Q_OBJECT
public:
    // What tests and the embedding program may replace.
    struct Options {
        // Questions and messages; the program's message boxes when null.
        IUserMessages *messages = nullptr;
        // File New's choice of a file; empty means cancelled. A save dialog
        // when not set.
        std::function<QString()> chooseNewFile;
        // The directory of the program's own files; found beside the
        // executable or under the install prefix when empty.
        QString programDirectory;
        // Show the main window and the splash window (tests keep them hidden).
        bool showMainWindow = true;
        // Settles the current person of a newly opened collection; the
        // login (remembered person or the login dialog) when not set.
        std::function<long(CQuillDoc &)> settleCurrentPerson;
        // The welcome's answer on a start without a collection; the welcome
        // dialog when not set.
        std::function<WelcomeChoice()> welcome;
        // File Open's choice of a collection; empty means cancelled. An open
        // dialog when not set.
        std::function<QString()> chooseOpenFile;
        // Answers the address box of File > "Open Server Collection..." and
        // "Copy Collection To...".
        std::function<QString()> chooseAddress;
    };

    CQuillApp();
    explicit CQuillApp(Options options);
    ~CQuillApp() override;

    // Start-up. False: the program ends (a second instance, a collection
    // that failed to open); ExitInstance has run where it must.
    bool InitInstance(const QStringList &arguments);
    // Saves the window position, the settings and the recent files, once,
    // and only when this run loaded them.
    void ExitInstance();

    CMainFrame *MainFrame() const { return m_pMainFrame.get(); }
    IUserMessages &Messages() override { return *m_pMessages; }
    const CDocTemplate &Template(TemplateKind kind) const { return *m_templates[kind]; }
    // Later windows plug their views into a template.
    void SetViewFactory(TemplateKind kind, CDocTemplate::ViewFactory view);
    const QList<CQuillDoc *> &Documents() const { return m_documents; }
    CQuillDoc *FindDocument(const QString &path) const;
    const CRecentFileList &RecentFiles() const { return m_recentFiles; }

    // Opens the collection in a new explorer window; a collection already
    // open is only brought forward. Null when it could not be opened.
    CQuillDoc *OpenDocumentFile(const QString &path);
    // A new window of the kind on the document, after its initial update.
    // Without a document: the standard failure message, nothing opened.
    CChildFrame *OpenWindowOfKind(TemplateKind kind, CQuillDoc *doc) override;
    CChildFrame *CreateWindowOfKind(TemplateKind kind, CQuillDoc *doc) override;
    CQuillDoc *ActiveDocument() const override;
    QMdiArea *WindowArea() const override;
    void SetStatusText(const QString &text) override;
    void ShowStatusMessage(const QString &text) override;
    // Closes every window of the document, and so the document.
    void CloseDocument(CQuillDoc *doc);

    // Who uses the collection this session: the remembered person, or the
    // user's answer to the login dialog; the settings keep the answer.
    long SettleCurrentPerson(CQuillDoc &doc, QWidget *parent) override;

    // Commands of the application.
    void OnFileNew();
    void OnFileOpen();
    void OnOpenServerCollection();
    // The address box: the text typed, trimmed; empty when cancelled.
    QString AskAddress(const QString &title, const QString &prompt, const QString &initial);
    // Copies the document's collection to a new file or an empty server
    // database, with progress, and offers to open the copy.
    void OnCopyCollectionTo(CQuillDoc *doc);
    // Opens the demonstration collection, made first when there is none.
    bool OnOpenDemonstration();
    void OnOpenRecentFile(const QString &path);
    void OnFilePrintSetup();
    void OnTipOfTheDay();
    void OnAppAbout();

    // The name of the lock and the running program's socket.
    static QString InstanceName();

    static const char *const kAlreadyRunning;

signals:
    void documentOpened(const QString &path);

private:
    // A start without a collection: the welcome, until one is open or it is closed.
    void Welcome();
    void CreateTemplates();
    QString FindProgramDirectory() const;
    void OnInstanceMessage(const QString &path);
    void BringForward();
    void DocumentClosing(CQuillDoc *doc);

    Options m_options;
    std::unique_ptr<CQtUserMessages> m_pOwnMessages;
    IUserMessages *m_pMessages = nullptr;
    std::unique_ptr<CSingleInstance> m_pInstance;
    std::unique_ptr<QSettings> m_pStore;
    std::array<std::unique_ptr<CDocTemplate>, kTemplateCount> m_templates;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    QList<CQuillDoc *> m_documents;
    CRecentFileList m_recentFiles;
    std::unique_ptr<QPrinter> m_pPrinter; // the printer set up by Print Setup
    bool m_bExited = false;
};

// The running application object; null before one was made.
CQuillApp *QuillApp();

/*
 * Runs the program's life as one object reached through QuillApp(): InitInstance claims the single
 * instance, loads settings and recent files, builds the document templates and the main window,
 * opens a starting collection and restores the window, and ExitInstance saves what it loaded. Open
 * collections are CQuillDoc objects kept in m_documents, each shown in frames that the templates
 * create inside the main window's MDI area. A document is deleted when its last view closes or
 * when CloseDocument removes its frames. The Options given to the constructor can replace each
 * dialog and choice with a callback, and can supply the user messages and the program directory.
 */
#include "app/QuillApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "app/AboutDialog.h"
#include "app/LoginDialog.h"
#include "app/MainFrame.h"
#include "app/SingleInstance.h"
#include "app/SplashWindow.h"
#include "app/TipDialog.h"
#include "app/WelcomeDialog.h"
#include "db/CollectionCopy.h"
#include "db/Engines.h"
#include "gui/ChildFrame.h"
#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QtUserMessages.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "gui/WebRendering.h"
#include "online/ConsultationView.h"
#include "shell/CollectionChoice.h"
#include "shell/DesktopLook.h"
#include "shell/PersonLogin.h"
#include "views/BrowserWindowView.h"
#include "views/ExpertSqlWindowView.h"
#include "views/ExplorerView.h"
#include "views/FindMovieResultView.h"
#include "views/ListEditorWindowView.h"
#include "views/PageWindowView.h"
#include "views/ReportView.h"
#include "views/WaitCursor.h"

const char *const CQuillApp::kAlreadyRunning = "An instance of DVD Quill Database is already running.";

namespace {

// Set by the constructor and returned by QuillApp(); the destructor clears it only while it still
// points to that object.
CQuillApp *g_pApp = nullptr;

} // namespace

// The program's title, the user, the double-click class style and two
// places that have no meaning here.
QString CQuillApp::InstanceName()
{
    // Each argument is written in hexadecimal without padding, so a user id of 1000 gives 3e8 in
    // the second field; the name thus differs per user.
    return QStringLiteral("DVD Quill:%1:%2:%3:%4")
        .arg(static_cast<qulonglong>(::getuid()), 0, 16)
        .arg(8, 0, 16)
        .arg(0, 0, 16)
        .arg(0, 0, 16);
}

namespace {

// With QUILL_REPORT_STATE set the program tells its standard output when it
// is ready and which collections it opens, so that a script or test can
// follow a running program without watching its windows.
void ReportState(const QString &line)
{
    // Each line is flushed at once so a reader on a pipe sees it without waiting for the buffer to
    // fill.
    if (qEnvironmentVariableIsSet("QUILL_REPORT_STATE")) {
        std::fprintf(stdout, "quill: %s\n", qPrintable(line));
        std::fflush(stdout);
    }
}

// Turns a local path into one form so two spellings of the same file compare equal; server
// addresses pass through unchanged.
QString AbsolutePath(const QString &path)
{
    if (quill::IsServerAddress(ToStdString(path)))
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist yet, such as a new collection, so
    // the plain absolute path is used; for one that exists, symbolic links and dot segments are
    // resolved.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Gives a template a factory that makes a fresh frame of the given type on each call.
template <class Frame>
CDocTemplate::FrameFactory Makes()
{
    return [] { return new Frame; };
}

} // namespace

CQuillApp *QuillApp() { return g_pApp; }

CQuillApp::CQuillApp() : CQuillApp(Options()) {}

CQuillApp::CQuillApp(Options options) : m_options(std::move(options))
{
    // The global pointer and the frame hook are set first, so code run during construction can
    // already reach this object.
    g_pApp = this;
    SetQuillFrame(this);
    ChooseWebRendering();
    // m_pMessages is never null afterwards: it is either the caller's messages or an owned
    // CQtUserMessages.
    if (m_options.messages) {
        m_pMessages = m_options.messages;
    } else {
        m_pOwnMessages = std::make_unique<CQtUserMessages>();
        m_pMessages = m_pOwnMessages.get();
    }
}

CQuillApp::~CQuillApp()
{
    // Windows go before the documents they show.
    m_pMainFrame.reset();
    qDeleteAll(m_documents);
    m_documents.clear();
    if (g_pApp == this)
        g_pApp = nullptr;
    if (QuillFrame() == this)
        SetQuillFrame(nullptr);
}

bool CQuillApp::InitInstance(const QStringList &arguments)
{
    // The path is made absolute here, against this process's working directory, because it may be
    // handed to another running instance.
    const QString fileArgument = arguments.size() > 1 ? AbsolutePath(arguments.at(1)) : QString();
    // No dialog of this program or of Qt's own reads the files it lists.
    quill::InstallFileModelGuard();

    // 1. One program per user: a later start hands its file to the first.
    m_pInstance = std::make_unique<CSingleInstance>(InstanceName());
    // Failing to acquire means another instance holds the name: it is sent the file, or an empty
    // string that only brings it forward, and this start ends.
    if (!m_pInstance->Acquire()) {
        if (fileArgument.isEmpty())
            Messages().ShowMessage(kAlreadyRunning);
        m_pInstance->SendToFirst(fileArgument);
        return false;
    }
    // Each message from a later start opens its path here; the reply is ok when the path was empty
    // or the collection is now open.
    m_pInstance->SetHandler([this](const QString &path) {
        OnInstanceMessage(path);
        return path.isEmpty() || FindDocument(path) ? QByteArray("ok") : QByteArray("failed");
    });
    m_pInstance->SetLister([this] {
        QStringList paths;
        for (CQuillDoc *doc : std::as_const(m_documents))
            paths.append(doc->GetPathName());
        return paths;
    });

    // 3. The settings store of the user.
    QCoreApplication::setOrganizationName(QLatin1String(CQuillSettings::kOrganisation));
    QCoreApplication::setApplicationName(QLatin1String(CQuillSettings::kApplication));
    m_pStore = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QLatin1String(CQuillSettings::kOrganisation),
                                           QLatin1String(CQuillSettings::kApplication));
    // 4, 5. The settings, then the recent files.
    QuillSettings().Load(*m_pStore, FindProgramDirectory());
    m_recentFiles.Load(*m_pStore);

    // 6. Document templates; 8. drag-and-drop types.
    CreateTemplates();
    // 9. The main frame, with the program's icon (from the icon theme, else
    // the copy built into the program).
    // The drawing first, so any scale gets a sharp icon; the pictures
    // where no SVG reader is installed.
    QIcon builtIn(QStringLiteral(":/icons/quill.svg"));
    // Only the sizes present among the resources are added, so a missing picture is skipped.
    for (int size : {32, 48, 64, 128, 256})
        if (QFile::exists(QStringLiteral(":/icons/quill-%1.png").arg(size)))
            builtIn.addFile(QStringLiteral(":/icons/quill-%1.png").arg(size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quill"), builtIn));
    // The main frame needs the templates and settings; the owned messages can take it as parent
    // only once it exists.
    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    if (m_pOwnMessages)
        m_pOwnMessages->SetParent(m_pMainFrame.get());

    // 10, 11. The collection named on the command line, else the last one.
    const CStartupCollection start = ChooseStartupCollection(
        ToStdString(fileArgument), ToStdString(QuillSettings().GetLastCollection()), Messages());
    if (start.open) {
        // A failed open still saves the settings through ExitInstance before reporting failure;
        // with no collection to open the welcome runs instead.
        if (!OpenDocumentFile(ToQString(start.path))) {
            ExitInstance();
            return false;
        }
    } else {
        Welcome();
    }

    // 12. The splash window, which goes by itself.
    QPointer<CSplashWindow> splash;
    // The splash appears only when the main window is to be shown.
    if (m_options.showMainWindow)
        splash = CSplashWindow::ShowSplash();

    // 13. The window where it was left.
    m_pStore->beginGroup(QLatin1String(kSettingsSection));
    const QByteArray geometry = m_pStore->value(QLatin1String(kKeyWindowGeometry)).toByteArray();
    const QByteArray state = m_pStore->value(QLatin1String(kKeyWindowState)).toByteArray();
    m_pStore->endGroup();
    if (!geometry.isEmpty())
        m_pMainFrame->restoreGeometry(geometry);
    if (!state.isEmpty())
        m_pMainFrame->restoreState(state);
    // Whatever the screen and its scaling, the whole window is on it.
    if (QScreen *screen = m_pMainFrame->screen(); screen && !m_pMainFrame->isMaximized()) {
        const QRect free = screen->availableGeometry(), now = m_pMainFrame->geometry();
        const quill::ScreenRect fitted = quill::FitWindow({now.x(), now.y(), now.width(), now.height()},
                                                          {free.x(), free.y(), free.width(), free.height()});
        m_pMainFrame->setGeometry(fitted.x, fitted.y, fitted.width, fitted.height);
    }
    if (m_options.showMainWindow)
        m_pMainFrame->show();
    // The splash stays in front of the window that appeared after it.
    if (splash)
        splash->raise();

    // 14. Tips are picked at random.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // 15. A tip, unless the user turned them off.
    if (QuillSettings().GetShowTips())
        OnTipOfTheDay();

    // The ready line is written only after the window, any collection and the tip are done.
    ReportState(QStringLiteral("ready"));
    return true;
}

void CQuillApp::ExitInstance()
{
    // Runs at most once, and not at all if the settings never loaded, so nothing is written from
    // an unloaded state.
    if (m_bExited || !QuillSettings().IsLoaded())
        return;
    m_bExited = true;
    m_pStore->beginGroup(QLatin1String(kSettingsSection));
    if (m_pMainFrame) {
        m_pStore->setValue(QLatin1String(kKeyWindowGeometry), m_pMainFrame->saveGeometry());
        m_pStore->setValue(QLatin1String(kKeyWindowState), m_pMainFrame->saveState());
    }
    m_pStore->endGroup();
    QuillSettings().Save(*m_pStore);
    m_recentFiles.Save(*m_pStore);
    // sync writes the store now rather than leaving it to QSettings later.
    m_pStore->sync();
}

QString CQuillApp::FindProgramDirectory() const
{
    // A directory given in the options wins; otherwise the core searches from the executable's
    // directory, also trying the source resources path when the build defines one.
    if (!m_options.programDirectory.isEmpty())
        return m_options.programDirectory;
#ifdef QUILL_SOURCE_RESOURCES
    const std::string sourceResources = QUILL_SOURCE_RESOURCES;
#else
    const std::string sourceResources;
#endif
    return ToQString(::FindProgramDirectory(ToStdString(QCoreApplication::applicationDirPath()), sourceResources));
}

void CQuillApp::CreateTemplates()
{
    // Each kind gets one template, replacing any earlier one; the frame factory decides the frame
    // type of its windows.
    auto make = [this](TemplateKind kind, int resource, const char *viewClass, CDocTemplate::FrameFactory frame) {
        m_templates[kind] = std::make_unique<CDocTemplate>(kind, resource, QLatin1String(viewClass), std::move(frame));
    };
    make(templExplorer, 131, "CExplorerFolderView", Makes<CExplorerFrame>());
    make(templConsultation, 131, "CConsultationListView", Makes<CConsultationFrame>());
    make(templExpertSql, 130, "CDbExpertView", Makes<CChildFrame>());
    make(templDiscBrowse, 131, "CDVDBrowseView", Makes<CChildFrame>());
    make(templPage, 131, "CDVDHtmlView", Makes<CChildFrame>());
    make(templPrintCatalog, 177, "CPrintCatalogHelperView", Makes<CChildFrame>());
    make(templListEditor, 131, "CListTreeView", Makes<CMiniChildFrame>());
    make(templWebBrowser, 166, "CMiniBrowser", Makes<CChildFrame>());
    make(templReport, 177, "CReportView", Makes<CReportChildFrame>());
    make(templFindResult, 180, "CFindMovieResultView", Makes<CChildFrame>());

    // View factories are set for eight kinds; templDiscBrowse and templPrintCatalog get none here,
    // and SetViewFactory can replace any of them.
    m_templates[templExplorer]->SetViewFactory(
        [](CQuillDoc *doc, QWidget *parent) { return new CExplorerView(doc, parent); });
    m_templates[templExpertSql]->SetViewFactory(
        [](CQuillDoc *doc, QWidget *parent) { return new CExpertSqlWindowView(doc, parent); });
    m_templates[templFindResult]->SetViewFactory(
        [](CQuillDoc *doc, QWidget *parent) { return new CFindMovieResultView(doc, parent); });
    m_templates[templListEditor]->SetViewFactory(
        [](CQuillDoc *doc, QWidget *parent) { return new CListEditorWindowView(doc, parent); });
    m_templates[templPage]->SetViewFactory(
        [](CQuillDoc *doc, QWidget *parent) { return new CPageWindowView(doc, parent); });
    m_templates[templWebBrowser]->SetViewFactory(
        [](CQuillDoc *doc, QWidget *parent) { return new CBrowserWindowView(doc, parent); });
    m_templates[templReport]->SetViewFactory(
        [](CQuillDoc *doc, QWidget *parent) { return new CReportView(doc, parent); });
    m_templates[templConsultation]->SetViewFactory(
        [](CQuillDoc *doc, QWidget *parent) { return new CConsultationView(doc, parent); });
}

void CQuillApp::SetViewFactory(TemplateKind kind, CDocTemplate::ViewFactory view)
{
    // The kind must already have a template, so this is called after CreateTemplates.
    m_templates[kind]->SetViewFactory(std::move(view));
}

CQuillDoc *CQuillApp::FindDocument(const QString &path) const
{
    // Both sides go through AbsolutePath, so the match holds even when the stored path was written
    // differently.
    const QString wanted = AbsolutePath(path);
    for (CQuillDoc *doc : m_documents)
        if (AbsolutePath(doc->GetPathName()) == wanted)
            return doc;
    return nullptr;
}

CQuillDoc *CQuillApp::OpenDocumentFile(const QString &path)
{
    const QString absolute = AbsolutePath(path);
    // An open collection is not opened twice: the first frame found showing it is restored if
    // minimized and activated, and the same document is returned.
    if (CQuillDoc *open = FindDocument(absolute)) {
        for (QMdiSubWindow *sub : m_pMainFrame->MdiArea()->subWindowList())
            if (auto *frame = qobject_cast<CChildFrame *>(sub); frame && frame->GetActiveDocument() == open) {
                if (frame->isMinimized())
                    frame->showNormal();
                m_pMainFrame->MdiArea()->setActiveSubWindow(frame);
                break;
            }
        return open;
    }
    // The explorer frame is created before the file is opened; if either fails both are deleted
    // and nothing is recorded.
    auto *doc = new CQuillDoc(m_pMessages);
    CChildFrame *frame = m_templates[templExplorer]->CreateNewFrame(doc, m_pMainFrame->MdiArea());
    if (!frame || !doc->OnOpenDocument(absolute)) {
        delete frame;
        delete doc;
        return nullptr;
    }
    m_documents.append(doc);
    // Queued, so DocumentClosing runs after the closing view's own handling has finished rather
    // than inside it.
    connect(doc, &CQuillDoc::lastViewClosed, this, &CQuillApp::DocumentClosing, Qt::QueuedConnection);
    // The recent list, the state line and the signal all use the shown form of the address.
    const QString shown = ToQString(quill::ShownAddress(ToStdString(absolute)));
    m_recentFiles.Add(shown);
    CDocTemplate::InitialUpdateFrame(frame);
    m_pMainFrame->UpdateCommands();
    ReportState(QStringLiteral("opened ") + shown);
    emit documentOpened(shown);
    return doc;
}

void CQuillApp::DocumentClosing(CQuillDoc *doc)
{
    // A window may have been opened on it since its last one closed.
    if (!m_documents.contains(doc) || !doc->Views().isEmpty())
        return;
    // A document missing from the list has already been closed by CloseDocument.
    m_documents.removeAll(doc);
    delete doc;
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommands();
}

// Unlike CreateWindowOfKind, this reports a failure to the user and gives the new frame its
// initial update.
CChildFrame *CQuillApp::OpenWindowOfKind(TemplateKind kind, CQuillDoc *doc)
{
    if (!doc) {
        Messages().ShowMessage(kCommandFailed);
        return nullptr;
    }
    CChildFrame *frame = CreateWindowOfKind(kind, doc);
    if (!frame) {
        Messages().ShowMessage(kCommandFailed);
        return nullptr;
    }
    CDocTemplate::InitialUpdateFrame(frame);
    return frame;
}

CChildFrame *CQuillApp::CreateWindowOfKind(TemplateKind kind, CQuillDoc *doc)
{
    // Null without a document or main frame, and no message is shown.
    return doc && m_pMainFrame ? m_templates[kind]->CreateNewFrame(doc, m_pMainFrame->MdiArea()) : nullptr;
}

CQuillDoc *CQuillApp::ActiveDocument() const { return m_pMainFrame ? m_pMainFrame->ActiveDocument() : nullptr; }

QMdiArea *CQuillApp::WindowArea() const { return m_pMainFrame ? m_pMainFrame->MdiArea() : nullptr; }

void CQuillApp::SetStatusText(const QString &text)
{
    if (m_pMainFrame)
        m_pMainFrame->SetStatusText(text);
}

void CQuillApp::ShowStatusMessage(const QString &text)
{
    if (m_pMainFrame)
        m_pMainFrame->statusBar()->showMessage(text);
}

void CQuillApp::CloseDocument(CQuillDoc *doc)
{
    // A document not held here is ignored; each frame showing it is deleted.
    if (!m_documents.contains(doc))
        return;
    for (QMdiSubWindow *sub : m_pMainFrame->MdiArea()->subWindowList())
        if (auto *frame = qobject_cast<CChildFrame *>(sub); frame && frame->GetActiveDocument() == doc)
            delete frame;
    // The views are gone with their frames; the document goes now, so that
    // its file is closed when this returns.
    m_documents.removeAll(doc);
    delete doc;
    m_pMainFrame->UpdateCommands();
}

void CQuillApp::Welcome()
{
    // Until a collection is open, or the user closes the welcome.
    while (m_documents.isEmpty()) {
        // Each choice may fail, such as a cancelled file dialog, and the welcome is then offered
        // again; a welcome callback in the options replaces the dialog.
        WelcomeChoice choice = WelcomeChoice::close;
        if (m_options.welcome) {
            choice = m_options.welcome();
        } else {
            CWelcomeDialog dialog(m_pMainFrame.get());
            dialog.exec();
            choice = dialog.Choice();
        }
        switch (choice) {
        case WelcomeChoice::newCollection: OnFileNew(); break;
        case WelcomeChoice::openCollection: OnFileOpen(); break;
        case WelcomeChoice::demonstration: OnOpenDemonstration(); break;
        case WelcomeChoice::close: return;
        }
    }
}

bool CQuillApp::OnOpenDemonstration()
{
    // The collection lives in the per-user application data folder, created if missing, and is
    // made only once: an existing file is opened as it is.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    const QString path = ToQString(DemonstrationPath(ToStdString(data)));
    if (!QFileInfo::exists(path)) {
        // The collection is made by the command-line tool installed beside
        // the program.
        QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/quillctl");
        // The tool beside the executable is preferred; otherwise it is looked up on the PATH,
        // where an empty result means not found.
        if (!QFileInfo(tool).isExecutable())
            tool = QStandardPaths::findExecutable(QStringLiteral("quillctl"));
        QProcess make;
        if (!tool.isEmpty()) {
            CWaitCursor wait;
            make.start(tool, {QStringLiteral("demo"), path});
            // The wait lasts at most 120000 ms, two minutes, under the busy cursor.
            make.waitForFinished(120000);
        }
        // No tool, a crash, a nonzero exit code or no file afterwards each count as failure; the
        // message then carries the tool's error output.
        if (tool.isEmpty() || make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0 ||
            !QFileInfo::exists(path)) {
            Messages().ShowMessage("The demonstration collection could not be made" +
                                       (tool.isEmpty()
                                            ? std::string(" (quillctl was not found).")
                                            : ":\n" + ToStdString(QString::fromLocal8Bit(make.readAllStandardError()))),
                                   {}, IUserMessages::iconError);
            return false;
        }
    }
    return OpenDocumentFile(path) != nullptr;
}

void CQuillApp::OnFileNew()
{
    QString path;
    // A callback in the options replaces the dialog; an empty path from either means the user
    // cancelled.
    if (m_options.chooseNewFile) {
        path = m_options.chooseNewFile();
    } else {
        // Proposed in the documents folder, never over an existing file.
        const QString proposed = ToQString(
            ProposedCollectionPath(ToStdString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
                                   ToStdString(QDir::homePath())));
        QDir().mkpath(QFileInfo(proposed).absolutePath());
        quill::CFileDialog dialog(m_pMainFrame.get(), QStringLiteral("Create (recreate) database"),
                                  QFileInfo(proposed).absolutePath(), QString(), QFileDialog::AcceptSave,
                                  quill::FileUse::collection);
        // The dialog starts on the proposed file and appends .dvd when the user types a name
        // without a suffix.
        dialog.selectFile(proposed);
        dialog.setDefaultSuffix(QStringLiteral("dvd"));
        dialog.setNameFilters({QStringLiteral("Quill DVD Database (*.dvd)"), QStringLiteral("All Files (*)")});
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    }
    if (path.isEmpty())
        return;
    path = AbsolutePath(path);
    // Replacing a collection this program has open: its windows close first.
    // One that another program holds is refused by the core.
    if (CQuillDoc *open = FindDocument(path))
        CloseDocument(open);
    if (!CQuillDatabase::CreateCollection(ToStdString(path), Messages()))
        return;
    // Recorded as the last collection as soon as it is created, before it is opened.
    QuillSettings().SetLastCollection(path);
    OpenDocumentFile(path);
}

void CQuillApp::OnFileOpen()
{
    const QString path =
        m_options.chooseOpenFile
            ? m_options.chooseOpenFile()
            : quill::AskOpenFileName(m_pMainFrame.get(), QStringLiteral("Open"),
                                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                     QStringLiteral("DVD Quill Collection (*.dvd);;All Files (*)"),
                                     quill::FileUse::collection);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

QString CQuillApp::AskAddress(const QString &title, const QString &prompt, const QString &initial)
{
    // The answer is trimmed, so one made only of spaces counts as empty.
    if (m_options.chooseAddress)
        return m_options.chooseAddress().trimmed();
    return QInputDialog::getText(m_pMainFrame.get(), title, prompt, QLineEdit::Normal, initial).trimmed();
}

void CQuillApp::OnOpenServerCollection()
{
    const QString address = AskAddress(QStringLiteral("Open Server Collection"),
                                       QStringLiteral("Address of the collection on a PostgreSQL server\n"
                                                      "(postgresql://user@host:port/database; the password comes "
                                                      "from ~/.pgpass or PGPASSWORD):"),
                                       QStringLiteral("postgresql://"));
    // An empty answer or the untouched prefilled prefix means the user gave nothing.
    if (address.isEmpty() || address == QStringLiteral("postgresql://"))
        return;
    if (!quill::IsServerAddress(ToStdString(address))) {
        m_pMessages->ShowMessage("A server address begins with postgresql:// (for example "
                                 "postgresql://me@nas.local/dvds).");
        return;
    }
    OpenDocumentFile(address);
}

void CQuillApp::OnCopyCollectionTo(CQuillDoc *doc)
{
    // Only an open document can be copied; the target may be a file path or a server address.
    if (!doc || !doc->IsOpen())
        return;
    const QString target =
        AskAddress(QStringLiteral("Copy Collection To"),
                   QStringLiteral("Copy the whole collection to a new file (its full path) or to an empty database "
                                  "on a server (postgresql://user@host/database):"),
                   QString());
    if (target.isEmpty())
        return;
    // The range starts at 0 to 1 and each report resets the maximum to the table count, for
    // example 3 of 12.
    CModalDialog<QProgressDialog> progress(QStringLiteral("Copying the collection..."), QStringLiteral("Cancel"), 0, 1,
                                           m_pMainFrame.get());
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    std::string error;
    const bool copied = CopyCollectionTo(
        doc->GetDatabase(), ToStdString(target), Messages(), error,
        [&progress](const std::string &table, int done, int total) {
            // Returning false asks the copy to stop, when the dialog is gone or Cancel was
            // pressed; processEvents keeps the dialog painted and its Cancel button clickable
            // during the copy.
            if (progress.Gone())
                return false;
            progress->setMaximum(total);
            progress->setValue(done);
            if (!table.empty())
                progress->setLabelText(QStringLiteral("Copying %1...").arg(QString::fromStdString(table)));
            QCoreApplication::processEvents();
            return !progress.Gone() && !progress->wasCanceled();
        });
    // With the dialog gone nothing more is shown, not even the result.
    if (progress.Gone())
        return;
    progress->close();
    if (!copied) {
        Messages().ShowMessage("The collection was not copied: " + error, {}, IUserMessages::iconError);
        return;
    }
    // The copy is opened by the target as typed; OpenDocumentFile makes it absolute.
    if (Messages().AskYesNo("The collection was copied to " + quill::ShownAddress(ToStdString(target)) +
                            ".\n\nOpen the copy now?"))
        OpenDocumentFile(target);
}

void CQuillApp::OnOpenRecentFile(const QString &path)
{
    // A recent file that no longer opens leaves the list.
    if (!OpenDocumentFile(path))
        m_recentFiles.Remove(path);
}

void CQuillApp::OnFilePrintSetup()
{
    // Created on first use and kept, so later page setups start from the previous choice.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(m_pPrinter.get(), m_pMainFrame.get());
    dialog.exec();
}

long CQuillApp::SettleCurrentPerson(CQuillDoc &doc, QWidget *parent)
{
    // Returns the id of the person now current, or -1 when none was settled; a callback in the
    // options takes over entirely.
    if (m_options.settleCurrentPerson)
        return m_options.settleCurrentPerson(doc);
    CQuillSettings &settings = QuillSettings();
    LoginSettings login{ToStdString(settings.GetUserName()), settings.GetRememberUser(),
                        ToStdString(settings.GetLastPersonOf(doc.GetPathName()))};
    const long person = CLoginDialog::EstablishCurrentPerson(parent, doc.GetDatabase(), login);
    // The user name and the remember choice are stored even when no person was settled; the last
    // person of this collection only when one was.
    settings.SetUserName(ToQString(login.userName));
    settings.SetRememberUser(login.rememberUser);
    if (person != -1)
        settings.SetLastPersonOf(doc.GetPathName(), ToQString(login.lastPersonHere));
    return person;
}

void CQuillApp::OnTipOfTheDay()
{
    // The dialog starts from the current show-tips choice, and its box decides the setting
    // afterwards.
    CTipDialog dialog(QuillSettings().GetShowTips(), m_pMainFrame.get());
    dialog.exec();
    QuillSettings().SetShowTips(dialog.ShowAtStartup());
}

void CQuillApp::OnAppAbout() { CAboutDialog(QuillSettings().GetProductSite(), m_pMainFrame.get()).exec(); }

void CQuillApp::OnInstanceMessage(const QString &path)
{
    // Called for each message from a later start; an empty path only brings the window forward.
    if (!path.isEmpty())
        OpenDocumentFile(path);
    BringForward();
}

void CQuillApp::BringForward()
{
    if (!m_pMainFrame)
        return;
    if (m_pMainFrame->isMinimized())
        m_pMainFrame->setWindowState((m_pMainFrame->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_pMainFrame->show();
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
}

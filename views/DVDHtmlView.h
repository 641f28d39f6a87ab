// The page view: shows discs, people, reports and the collection summary as
// pages of the current theme. Internal addresses are answered before any
// request could leave: the view builds the page from the collection and
// shows it with the theme folder as base address. Other addresses pass to
// the browser view as ordinary web pages.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "online/MiniBrowser.h"
#include "pages/PageBuilder.h"
#include "pages/PageCommands.h"

class CDVDMovieQuery;
class CQuillDatabase;
class QAction;
class QMenu;
class QTemporaryDir;

// What the page views take from the program's settings.
struct PageViewSettings {
    QString themeDirectory;
    unsigned actorLimit = 0; // "ataglanceactorlimit"
    QString noCoverImage;
    quill::DateFormatter formatDate; // empty: the system locale's short date
    std::vector<std::string> ignoredVendors;
};

class CDVDHtmlView : public CMiniBrowser {
    Q_OBJECT
public:
    // Pages larger than this are shown from a file instead of setHtml.
    static constexpr qsizetype kMaxInlinePage = 2 * 1024 * 1024 - 64 * 1024;
    static const char kReportFileName[];       // "report.html" in the view's private folder
    static const char kReportErrorFormat[];    // "Error creating report file %s\n\n%s"
    static const char kReportProgressFormat[]; // "Generating report - %d%%"

    CDVDHtmlView(CQuillDatabase &db, PageViewSettings settings, QWidget *parent = nullptr);
    ~CDVDHtmlView() override;

    void SetSettings(PageViewSettings settings) { m_settings = std::move(settings); }
    const PageViewSettings &GetSettings() const { return m_settings; }

    // The disc (movie -1: the disc's first movie).
    void ShowDisc(long movieid, long dvdid);
    // A report of the query's discs; the view owns the query from now on.
    void ShowQuery(std::unique_ptr<CDVDMovieQuery> query);
    // Any address, internal or not.
    void ShowAddress(const QString &address);

    // The document's update hints: 102 (the collection changed) rebuilds an
    // internal page from its last address.
    virtual void OnUpdate(int hint);

    // Navigation state.
    const std::string &GetLastRequested() const { return m_strLastRequested; }
    bool IsInternalPage() const { return m_bInternalPage; }
    const quill::PageTarget &GetShownTarget() const { return m_target; }
    long GetDiscId() const { return m_target.dvdid; }
    long GetMovieId() const { return m_target.movieid; }
    long GetItemId() const { return m_target.itemid; }
    ListKind GetListKind() const { return m_target.listKind; }
    // The report file, in a folder of the view's own (mode 0700, made
    // afresh under the temporary directory, removed with the view).
    const QString &GetReportPath() const { return m_strReportPath; }
    // The HTML of the internal page shown last.
    const QString &GetShownHtml() const { return m_strShownHtml; }

    // The page window's commands. The menus are filled when shown; the
    // actions' enabled state follows UpdateCommandState.
    QMenu *GetPageMenu() const { return m_pPageMenu; }
    void FillFindAtMenu(QMenu *menu);
    void FillLoanToMenu(QMenu *menu);
    void UpdateCommandState();
    QAction *GetReturnedAction() const { return m_pReturned; }
    QAction *GetOrderedAction() const { return m_pOrdered; }
    QAction *GetOwnedAction() const { return m_pOwned; }
    QAction *GetPropertiesAction() const { return m_pProperties; }
    // The commands themselves (also what the menu entries call).
    void LoanTo(long personid);
    void MarkReturned();
    void MarkOrdered();
    void MarkOwned();

    bool OnBeforeNavigate(const QUrl &url, QWebEnginePage::NavigationType type) override;

signals:
    // "Find at": search `vendorName` for the shown movie's title in a new
    // browser window.
    void findAtRequested(const QString &vendorName, const QString &title);
    // "Properties": the wizard for a disc page (kind discWizard, the ids), or
    // the item properties of a list page (kind listItem, list kind and id).
    void propertiesRequested(quill::PropertiesTarget kind, long dvdid, long movieid, ListKind listKind, long itemid);
    // This view changed the collection; the other views need hint 102.
    void collectionChanged();
    // An internal page is on screen (after its load finished).
    void pageShown(const QString &address);

protected:
    virtual bool IsPreview() const { return false; }
    void OnLoadFinished(bool ok) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void ShowTarget(const quill::PageTarget &target);
    void ShowReport();
    void ShowHtml(const quill::BuiltPage &page);
    void PassThrough(const QUrl &url);
    quill::PageOptions MakeOptions();
    void CreateCommands();
    void AfterChange(bool changed);
    // Writes a page the view shows from a file into its private folder.
    bool WritePageFile(const QString &name, const QString &text, QString &path, QString &error);

    CQuillDatabase &m_db;
    PageViewSettings m_settings;
    std::unique_ptr<CDVDMovieQuery> m_pQuery;
    std::string m_strLastRequested;
    bool m_bInternalPage = false;
    // Set just before the view loads a page itself; the next interception
    // lets that load through.
    bool m_bPassThrough = false;
    bool m_bShowing = false;
    // Back or Forward is under way: the state comes from m_history.
    bool m_bHistoryMove = false;
    // A navigation was asked for since the last load finished.
    bool m_bNavigated = false;
    int m_nShowSerial = 0;
    // What each history entry showed, by its index in the history.
    struct ShownEntry {
        std::string address;
        bool internal = false;
        quill::PageTarget target;
        QString title;
    };
    std::map<int, ShownEntry> m_history;
    quill::PageTarget m_target;
    std::unique_ptr<QTemporaryDir> m_pPageFolder;
    QString m_strReportPath;
    QString m_strShownHtml;
    QString m_strPendingTitle;
    QMenu *m_pPageMenu = nullptr;
    QAction *m_pReturned = nullptr;
    QAction *m_pOrdered = nullptr;
    QAction *m_pOwned = nullptr;
    QAction *m_pProperties = nullptr;
};

// The explorer's preview pane: the collection summary at its first update,
// then the disc the list selects, with "dvdpreview.html". Its status text
// goes to the main window; its titles and progress go nowhere.
class CDiscPreviewView : public CDVDHtmlView {
    Q_OBJECT
public:
    CDiscPreviewView(CQuillDatabase &db, PageViewSettings settings, QWidget *parent = nullptr);
    void OnUpdate(int hint) override;

signals:
    void statusTextChanged(const QString &text);

protected:
    bool IsPreview() const override { return true; }
    void OnTitleChange(const QString &) override {}
    void OnProgressChange(int) override {}

private:
    bool m_bFirstUpdate = true;
};

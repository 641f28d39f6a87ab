// The program's web browser view: a WebEngine view that filters and vendors
// drive through the CHtmlView interface. Each finished page is parsed into a
// quillhtml document, which GetHtmlDocument hands out and OnDocumentComplete
// announces (automatic retrieval hooks in there).
#pragma once

#include <memory>

#include <QWebEnginePage>
#include <QWebEngineView>

#include "filter/HtmlView.h"
#include "pages/BrowserVisits.h"
#include "shell/BrowserRetrieval.h"

class CMiniBrowser;

// The page of a browser view: asks the view before every main-frame
// navigation.
class CBrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    CBrowserPage(QWebEngineProfile *profile, CMiniBrowser *view);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    CMiniBrowser *m_pView;
};

class CMiniBrowser : public QWebEngineView, public CHtmlView {
    Q_OBJECT
public:
    // Text sizes of the "Text size" menu, largest first.
    enum TextSize { textSmallest = 0, textSmaller, textMedium, textLarge, textLargest };

    // A null profile is the default (normal browsing) profile.
    explicit CMiniBrowser(QWidget *parent = nullptr, QWebEngineProfile *profile = nullptr);
    ~CMiniBrowser() override;

    // CHtmlView. Navigate2 is queued to the event loop, so a filter that
    // asks for a page never sees it load inside its own call.
    void Navigate2(const std::string &url, const std::string &headers = std::string(),
                   const std::string &body = std::string()) override;
    std::string GetLocationURL() override;
    CHtmlDispatch GetHtmlDocument() override;
    void MessageBox(const std::string &text) override;

    // Loads an address now (the address bar, favourites, internal pages).
    void NavigateNow(const QString &address);
    // Processes the page again once it has loaded.
    void RefreshPage();
    void SetTextSize(TextSize size);
    TextSize GetTextSize() const { return m_textSize; }
    void SavePageAs(const QString &path);

    const quill::CBrowserVisits &GetVisits() const { return m_visits; }
    // The HTML of the last page parsed.
    const QString &GetLastHtml() const { return m_strLastHtml; }

    // Automatic retrieval: the browser window switches it on; every page it
    // processes then goes to the site filters (retrievalPane tells the
    // window what to show).
    void EnableRetrieval(bool on) { m_bRetrieval = on; }
    bool IsRetrievalEnabled() const { return m_bRetrieval; }
    quill::CBrowserRetrieval &Retrieval() { return m_retrieval; }
    // What the callers set before the title search.
    void SetUpdateTarget(long movieid, long dvdid) { m_retrieval.SetUpdateTarget(movieid, dvdid); }
    void SetDiscFormat(int format) { m_retrieval.SetDiscFormat(format); }
    void SetAddAsOwned() { m_retrieval.SetAddAsOwned(); }
    void SetAddAsOrdered() { m_retrieval.SetAddAsOrdered(); }
    void SetAddToWishlist() { m_retrieval.SetAddToWishlist(); }

    // Before-navigate of a main-frame navigation; false cancels it. Page
    // views intercept their internal addresses here.
    virtual bool OnBeforeNavigate(const QUrl &url, QWebEnginePage::NavigationType type);

signals:
    // A page finished loading and its document was parsed; `processed` is
    // false for a repeated notification of the page processed last.
    void documentComplete(const QString &url, bool processed);
    // The address a navigation is going to.
    void navigating(const QString &url);
    // Download progress in percent; -1 when the load ended.
    void progressChanged(int percent);
    // Whether the page shown is a secure page.
    void secureChanged(bool secure);
    // The view's caption: the page's title.
    void captionChanged(const QString &caption);
    // A processed page changed what the information pane shows.
    void retrievalPane(const quill::CPaneState &pane);
    // The button of the page shown for a site that could not be reached:
    // the film is to be entered by hand.
    void enterByHandRequested();

protected:
    // Called with the parsed document of every page that finished loading
    // and is processed; with retrieval on, the page goes to the filters.
    virtual void OnDocumentComplete(const std::string &url);
    // The page's title and the download progress (-1: the load ended); the
    // preview pane keeps both to itself.
    virtual void OnTitleChange(const QString &title);
    virtual void OnProgressChange(int percent);
    // A finished load; the page view answers it itself for its own pages.
    virtual void OnLoadFinished(bool ok);
    void ParseShownPage();

private:
    quill::CBrowserVisits m_visits;
    CHtmlDispatch m_document;
    QString m_strLastHtml;
    TextSize m_textSize = textMedium;
    // A load failed and the program's own page for it is on its way or
    // shown: it is neither parsed nor handed to the filters.
    bool m_bUnreachable = false;
    int m_nLoadSerial = 0;
    // Expires when the view's destructor starts: the page, deleted later
    // among the widget's children, still answers its pending toHtml calls.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
    bool m_bRetrieval = false;
    quill::CBrowserRetrieval m_retrieval;
};

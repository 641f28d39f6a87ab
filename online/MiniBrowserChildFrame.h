// The web browser window: a CMiniBrowser with its toolbar, address bar of
// visited addresses, menus, favourites and a status bar with the download
// progress and the padlock of secure pages. The main frame puts it into an
// MDI child window.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "online/Favorites.h"

namespace quill {
struct CPaneState;
}
class CInfoPane;
class CTmdbRetrieval;
class CMiniBrowser;
class CQuillDoc;
class QDockWidget;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;

class CMiniBrowserChildFrame : public QMainWindow {
    Q_OBJECT
public:
    // The favourites file defaults to the user's one.
    explicit CMiniBrowserChildFrame(QWidget *parent = nullptr,
                                    const QString &favoritesPath = CFavorites::DefaultPath());
    // The frame around a browser view of a kind of its own (a page view);
    // the frame takes the view over.
    CMiniBrowserChildFrame(CMiniBrowser *browser, QWidget *parent,
                           const QString &favoritesPath = CFavorites::DefaultPath());

    CMiniBrowser *GetBrowser() const { return m_pBrowser; }
    QComboBox *GetAddressBar() const { return m_pAddress; }
    QLabel *GetPadlock() const { return m_pPadlock; }
    QProgressBar *GetProgressBar() const { return m_pProgress; }
    const CFavorites &GetFavorites() const { return m_favorites; }
    // The address of "DVD Quill Homepage"; the command is off while empty.
    void SetHomepage(const QString &address);

    // What "&Add to Favorites..." does once the user confirmed the title.
    bool AddFavorite(const QString &title, const QString &address);
    // Finds `text` in the page (the Find command without its dialog).
    void FindText(const QString &text);

    static const char kWindowTitle[]; // "Quill Browser"

    // --- Automatic retrieval ------------------------------------------------
    // The collection the retrieved movies go to; by default the one of the
    // collection window the frame sits in.
    void SetDocument(CQuillDoc *doc);
    CQuillDoc *GetDocument() const;
    // Update mode: the pane shows check boxes and the action updates them.
    void SetUpdateTarget(long movieid, long dvdid);
    bool IsUpdateMode() const { return m_bUpdateMode; }
    // The information pane; null until a page of a site opened it.
    CInfoPane *GetInfoPane() const { return m_pInfoPane; }
    bool IsInfoPaneOpen() const;
    // The action of the pane's button (also posted for an automatic add).
    void RunAction();
    // Looks the title up at TMDb with the settings' key instead of a site's
    // pages; the pane offers the matches and shows the record as a page's.
    void StartTmdbLookup(const QString &title);
    CTmdbRetrieval *GetTmdbLookup() const { return m_pTmdb; }

private:
    void CreateActions();
    void CreateMenus();
    void RefreshFavoritesMenu();
    void OnDocumentComplete(const QString &url, bool processed);
    void OnAddressChosen();
    void OnCopyCut(bool cut);
    void OnPaste();
    void OnFind();
    void OnSave();
    void OnOpen();
    void OnViewSource();
    void OnPageProperties();
    void OnAddToFavorites();
    bool AddressHasFocus() const;
    void OnRetrievalPane(const quill::CPaneState &pane);
    void OnChoice(int index);
    void OpenInfoPane();
    void CloseInfoPane();
    void ShowRecordDone(bool postAction);
    void ShowStatus(const QString &text);

    CMiniBrowser *m_pBrowser;
    QComboBox *m_pAddress = nullptr;
    QLabel *m_pPadlock = nullptr;
    QProgressBar *m_pProgress = nullptr;
    QMenu *m_pFavoritesMenu = nullptr;
    QAction *m_pHomepage = nullptr;
    QString m_strHomepage;
    CFavorites m_favorites;
    QPointer<CQuillDoc> m_pDocument;
    bool m_bUpdateMode = false;
    QDockWidget *m_pInfoDock = nullptr;
    CInfoPane *m_pInfoPane = nullptr;
    CTmdbRetrieval *m_pTmdb = nullptr;
    // Bumped by every page, so a cover fetch of an older record does not
    // post an add for a newer one.
    int m_nRecordSerial = 0;
};

// The web browser window: a CMiniBrowser with its toolbar, address bar of
// visited addresses, menus, favourites and a status bar with the download
// progress and the padlock of secure pages. The main frame puts it into an
// MDI child window.
#pragma once

#include <QMainWindow>

#include "online/Favorites.h"

class CMiniBrowser;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;

class CMiniBrowserChildFrame : public QMainWindow {
    Q_OBJECT
public:
    // The favourites file defaults to the user's one.
    explicit CMiniBrowserChildFrame(QWidget *parent = nullptr, const QString &favoritesPath = CFavorites::DefaultPath());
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

    CMiniBrowser *m_pBrowser;
    QComboBox *m_pAddress = nullptr;
    QLabel *m_pPadlock = nullptr;
    QProgressBar *m_pProgress = nullptr;
    QMenu *m_pFavoritesMenu = nullptr;
    QAction *m_pHomepage = nullptr;
    QString m_strHomepage;
    CFavorites m_favorites;
};

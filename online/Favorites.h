// The browser's favourites: an XBEL bookmark file in the user's data
// directory, read whole and written back after each addition.
#pragma once

#include <QList>
#include <QString>

struct CFavorite {
    QString title;
    QString address;
};

class CFavorites {
public:
    // The user's file: "favorites.xbel" in the application data directory.
    static QString DefaultPath();

    explicit CFavorites(QString path = DefaultPath());

    // Bookmarks of any folder depth, in file order; a missing or unreadable
    // file gives none.
    void Load();
    // False when the file cannot be written.
    bool Add(const CFavorite &favorite);
    const QList<CFavorite> &GetFavorites() const { return m_favorites; }
    const QString &GetPath() const { return m_strPath; }

private:
    bool Save() const;

    QString m_strPath;
    QList<CFavorite> m_favorites;
};

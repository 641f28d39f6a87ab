/*
 * Reads and writes an XBEL bookmark list. Load streams the whole file and collects each bookmark's
 * href and title at any folder depth. Add appends in memory and then rewrites the full file
 * through Save, which replaces the old file only on a successful commit.
 */
#include "online/Favorites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

QString CFavorites::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/favorites.xbel");
}

CFavorites::CFavorites(QString path) : m_strPath(std::move(path)) {}

void CFavorites::Load()
{
    // Cleared first, so a file that cannot be opened leaves an empty list.
    m_favorites.clear();
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    CFavorite current;
    bool inBookmark = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("bookmark")) {
            // Each bookmark starts with an empty title, so a title from an earlier bookmark is
            // never carried over.
            current = {QString(), xml.attributes().value(QLatin1String("href")).toString()};
            inBookmark = true;
        } else if (inBookmark && xml.isStartElement() && xml.name() == QLatin1String("title")) {
            current.title = xml.readElementText().trimmed();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("bookmark")) {
            // Bookmarks without an href are skipped. A missing title takes the address, so href
            // "x" without a title becomes title "x", address "x".
            if (!current.address.isEmpty())
                m_favorites.append(current.title.isEmpty() ? CFavorite{current.address, current.address} : current);
            inBookmark = false;
        }
    }
    // A damaged file keeps the bookmarks read before the damage.
}

bool CFavorites::Add(const CFavorite &favorite)
{
    // The favourite stays in the list even when Save fails.
    m_favorites.append(favorite);
    return Save();
}

bool CFavorites::Save() const
{
    // The data directory may not exist yet, so it is created before writing.
    QDir().mkpath(QFileInfo(m_strPath).absolutePath());
    QSaveFile file(m_strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE xbel>"));
    xml.writeStartElement(QStringLiteral("xbel"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    for (const CFavorite &favorite : m_favorites) {
        xml.writeStartElement(QStringLiteral("bookmark"));
        xml.writeAttribute(QStringLiteral("href"), favorite.address);
        xml.writeTextElement(QStringLiteral("title"), favorite.title);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The file is replaced only when the writer had no error and the commit succeeds; otherwise
    // the old file stays.
    return !xml.hasError() && file.commit();
}

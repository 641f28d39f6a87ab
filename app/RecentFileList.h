// The recent collections of the File menu, kept in the settings group
// "Recent File List" as File1 ... File4, most recent first.
#pragma once

#include <QSettings>
#include <QStringList>

class CRecentFileList {
public:
    void Load(QSettings &store);
    void Save(QSettings &store) const;
    void Add(const QString &path);
    void Remove(const QString &path) { m_files.removeAll(path); }
    const QStringList &Files() const { return m_files; }

private:
    QStringList m_files;
};

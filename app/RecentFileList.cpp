/*
 * Copies the recent collection paths between memory and one settings group, with one key per slot.
 */
#include "app/RecentFileList.h"

#include "gui/QtStrings.h"
#include "shell/SettingsText.h"

namespace {
QString FileKey(int index) { return QStringLiteral("File%1").arg(index + 1); }
} // namespace

void CRecentFileList::Load(QSettings &store)
{
    m_files.clear();
    store.beginGroup(QLatin1String(kRecentFileSection));
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString path = store.value(FileKey(i)).toString();
        // Empty or missing keys are skipped, so later paths move up one place.
        if (!path.isEmpty())
            m_files.append(path);
    }
    store.endGroup();
}

void CRecentFileList::Save(QSettings &store) const
{
    store.beginGroup(QLatin1String(kRecentFileSection));
    for (int i = 0; i < kRecentFileCount; ++i) {
        // Slots past the list are removed, so a shorter list leaves no older paths behind.
        if (i < m_files.size())
            store.setValue(FileKey(i), m_files[i]);
        else
            store.remove(FileKey(i));
    }
    store.endGroup();
}

void CRecentFileList::Add(const QString &path)
{
    // AddRecentFile orders std::string copies; its result replaces the whole list.
    std::vector<std::string> files;
    for (const QString &file : m_files)
        files.push_back(ToStdString(file));
    AddRecentFile(files, ToStdString(path));
    m_files.clear();
    for (const std::string &file : files)
        m_files.append(ToQString(file));
}

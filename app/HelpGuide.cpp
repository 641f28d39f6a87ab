#include "app/HelpGuide.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "app/QtStrings.h"
#include "db/SettingsText.h"

QString HelpGuidePath(const QString &programDirectory)
{
    const QString path = ToQString(ProgramPath(ToStdString(programDirectory), "Help/index.html"));
    return QFileInfo::exists(path) ? path : QString();
}

bool OpenHelpGuide(const QString &programDirectory, CQuillDoc *doc)
{
    Q_UNUSED(doc);
    const QString path = HelpGuidePath(programDirectory);
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

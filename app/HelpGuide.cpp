/*
 * Finds the first page of the installed user guide under the program directory. It opens that page
 * in a page window of the open collection, or in the desktop's browser when no collection is
 * given.
 */
#include "app/HelpGuide.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "gui/QtStrings.h"
#include "shell/SettingsText.h"
#include "views/PageWindowView.h"

QString HelpGuidePath(const QString &programDirectory)
{
    const QString path = ToQString(ProgramPath(ToStdString(programDirectory), "Help/index.html"));
    // A missing page gives an empty string, which OpenHelpGuide and the callers treat as "no
    // guide".
    return QFileInfo::exists(path) ? path : QString();
}

bool OpenHelpGuide(const QString &programDirectory, CQuillDoc *doc)
{
    const QString path = HelpGuidePath(programDirectory);
    if (path.isEmpty())
        return false;
    const QUrl address = QUrl::fromLocalFile(path);
    // Page windows belong to a collection; before one is open the desktop shows the guide.
    if (doc)
        return CPageWindowView::OpenAddress(doc, address.toString()) != nullptr;
    return QDesktopServices::openUrl(address);
}

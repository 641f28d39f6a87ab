// Printing on a machine without a printer: the pages go to a PDF file the
// user names, offered in the Documents folder.
#pragma once

#include <QString>

class IUserMessages;

// Asks where to write `fileName` (".pdf" added when missing) and puts the
// chosen path, ending in ".pdf", into `path`; false when the user cancelled.
bool AskPdfPath(IUserMessages &messages, const QString &fileName, QString &path);

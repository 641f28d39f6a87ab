// The user guide that comes with the program: HTML pages in the "Help"
// folder of the program's own files.
#pragma once

#include <QString>

class CQuillDoc;

// The guide's first page; empty when the guide is not installed.
QString HelpGuidePath(const QString &programDirectory);
// Shows the guide: in a page window of the collection when one is open,
// else in the desktop's web browser. False when there is no guide.
bool OpenHelpGuide(const QString &programDirectory, CQuillDoc *doc);

// Printing a web page: the print dialog, or on a machine without a printer a
// PDF file the user names. Printing runs in the background; the printer
// lives until the view reports the print finished.
#pragma once

#include <QString>

class IUserMessages;
class QWebEngineView;
class QWidget;

void PrintWebPage(QWebEngineView *view, const QString &documentName, IUserMessages &messages, QWidget *parent);

// Title searches in a web browser window: the search bar's "&Go" and the
// "Find at" commands.
#pragma once

#include <functional>

#include <QString>

class CMiniBrowser;
class QComboBox;
class QWidget;

// Runs the vendor's title search in `browser` (an unknown vendor does nothing).
void SearchForMovieIn(CMiniBrowser *browser, const QString &vendorName, const QString &title);

// "&Go" of the search bar: refuses an empty text with its message; else puts
// the text at the top of the drop-down (one entry per text, letter case
// ignored), asks `openBrowser` for a new browser window and searches `site`
// there. False when nothing was opened (no text, or no window: the caller's
// factory reports that itself).
bool RunSearchBarGo(QComboBox *searchText, const QString &site, const std::function<CMiniBrowser *()> &openBrowser,
                    QWidget *messageParent);

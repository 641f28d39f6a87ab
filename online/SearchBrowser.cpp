/*
 * Runs title searches in a web browser window. SearchForMovieIn sends a TMDb search to the lookup
 * of the enclosing child frame and any other vendor to the page search. RunSearchBarGo first
 * records the search bar's text in its drop-down history, then opens a browser through the
 * caller's factory and searches there.
 */
#include "online/SearchBrowser.h"

#include <QComboBox>
#include <QMessageBox>

#include "filter/Tmdb.h"
#include "filter/Vendor.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "online/MiniBrowser.h"
#include "online/MiniBrowserChildFrame.h"
#include "pages/PageCommands.h"

void SearchForMovieIn(CMiniBrowser *browser, const QString &vendorName, const QString &title)
{
    // TMDb answers through its web service, not in pages: the browser's
    // window runs the lookup and its pane takes the record.
    if (quill::tmdb::IsSiteName(ToStdString(vendorName))) {
        // Walks up the parent chain to the first CMiniBrowserChildFrame; a browser outside one
        // drops the search without a message.
        for (QWidget *w = browser->parentWidget(); w; w = w->parentWidget())
            if (auto *frame = qobject_cast<CMiniBrowserChildFrame *>(w)) {
                frame->StartTmdbLookup(title);
                return;
            }
        return;
    }
    SearchForMovie(browser, ToStdString(vendorName).c_str(), ToStdString(title).c_str());
}

bool RunSearchBarGo(QComboBox *searchText, const QString &site, const std::function<CMiniBrowser *()> &openBrowser,
                    QWidget *messageParent)
{
    const QString text = searchText->currentText();
    if (text.isEmpty()) {
        ShowNotice(messageParent, QMessageBox::Information, QString(), QString::fromLatin1(quill::kEmptySearchText));
        return false;
    }
    // The combo's items are copied out and reordered by AddToSearchHistory, then the combo is
    // refilled from the result and its first entry is selected.
    std::vector<std::string> history;
    for (int i = 0; i < searchText->count(); ++i)
        history.push_back(ToStdString(searchText->itemText(i)));
    quill::AddToSearchHistory(history, ToStdString(text));
    searchText->clear();
    for (const std::string &entry : history)
        searchText->addItem(ToQString(entry));
    searchText->setCurrentIndex(0);
    // The history is updated even when no browser opens afterwards.
    CMiniBrowser *browser = openBrowser ? openBrowser() : nullptr;
    if (!browser)
        return false;
    SearchForMovieIn(browser, site, text);
    return true;
}

/*
 * Opens or reuses the search's result window with an empty title. Once its list has run the query,
 * it titles the view and its parent with the match count.
 */
#include "views/FindResults.h"

#include "gui/QtStrings.h"
#include "query/FindQuery.h"
#include "views/DVDListView.h"
#include "views/FindMovieResultView.h"

CFindMovieResultView *OpenSearchResults(CQuillDoc *doc, const CDVDMovieQuery &query, const QString &search)
{
    CFindMovieResultView *view = CFindMovieResultView::OpenFindResult(doc, query, QString(), search);
    if (!view)
        return nullptr;
    // The count is known once the list has run the query.
    const QString title = ToQString(quill::SearchResultsTitle(view->ListView()->Count()));
    view->setWindowTitle(title);
    if (QWidget *frame = view->parentWidget())
        frame->setWindowTitle(title);
    return view;
}

// A window of the discs a search found: the disc list on a query of its
// own, titled by whoever opened it.
#pragma once

#include "gui/QuillView.h"

class CDVDListView;
class CDVDMovieQuery;
class QLabel;

class CFindMovieResultView : public CQuillView {
    Q_OBJECT
public:
    CFindMovieResultView(CQuillDoc *doc, QWidget *parent = nullptr);

    // Opens a result window on the document showing the query's discs under
    // the title. A named search (`search` not empty) shows its results in
    // the window of its last results on the document, when that is still
    // open, instead of one more window. Null when no window could be opened
    // (the user was told).
    static CFindMovieResultView *OpenFindResult(CQuillDoc *doc, const CDVDMovieQuery &query, const QString &title,
                                                const QString &search = QString());

    void ShowQuery(const CDVDMovieQuery &query, const QString &title);
    const QString &Search() const { return m_strSearch; }
    // "No discs match.", shown above the list while it is empty.
    QLabel *NothingFound() const { return m_pNothing; }
    CDVDListView *ListView() const { return m_pList; }
    CDVDListView *DiscList() const override { return m_pList; }

    void OnUpdate(CQuillView *sender, int hint) override;
    bool CanPrint() const override { return true; }
    void OnFilePrint() override;
    bool CanPrintPreview() const override { return true; }
    void OnFilePrintPreview() override;

private:
    CDVDListView *m_pList;
    QLabel *m_pNothing;
    QString m_strSearch;
};

// A window of the discs a search found: the disc list on a query of its
// own, titled by whoever opened it.
#pragma once

#include "gui/QuillView.h"

class CDVDListView;
class CDVDMovieQuery;

class CFindMovieResultView : public CQuillView {
    Q_OBJECT
public:
    CFindMovieResultView(CQuillDoc *doc, QWidget *parent = nullptr);

    // Opens a result window on the document showing the query's discs under
    // the title. Null when no window could be opened (the user was told).
    static CFindMovieResultView *OpenFindResult(CQuillDoc *doc, const CDVDMovieQuery &query, const QString &title);

    void ShowQuery(const CDVDMovieQuery &query, const QString &title);
    CDVDListView *ListView() const { return m_pList; }
    CDVDListView *DiscList() const override { return m_pList; }

    void OnUpdate(CQuillView *sender, int hint) override;
    bool CanPrint() const override { return true; }
    void OnFilePrint() override;
    bool CanPrintPreview() const override { return true; }
    void OnFilePrintPreview() override;

private:
    CDVDListView *m_pList;
};

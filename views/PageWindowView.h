// Page windows: a page view of the collection (a disc, a person, a list
// item, a report or the collection summary) in the web browser's frame, with
// the page commands in its menu bar and on its context menu.
#pragma once

#include <memory>

#include "db/ListKinds.h"
#include "gui/QuillView.h"
#include "pages/PageCommands.h"

class CDVDHtmlView;
class CDVDMovieQuery;
class CMiniBrowserChildFrame;

class CPageWindowView : public CQuillView {
    Q_OBJECT
public:
    CPageWindowView(CQuillDoc *doc, QWidget *parent = nullptr);

    CDVDHtmlView *PageView() const { return m_pPage; }
    CMiniBrowserChildFrame *BrowserFrame() const { return m_pFrame; }

    void OnUpdate(CQuillView *sender, int hint) override;
    bool CanPrint() const override { return true; }
    void OnFilePrint() override;

    // A new page window of the document showing an internal or outside
    // address, a disc, or a report of the query's discs; null when no
    // window could be opened (the command-failure message was shown).
    static CPageWindowView *Open(CQuillDoc *doc);
    static CPageWindowView *OpenAddress(CQuillDoc *doc, const QString &address);
    static CPageWindowView *OpenDisc(CQuillDoc *doc, long movieid, long dvdid);
    static CPageWindowView *OpenReport(CQuillDoc *doc, std::unique_ptr<CDVDMovieQuery> query);

private:
    void OnPropertiesRequested(quill::PropertiesTarget kind, long dvdid, long movieid, ListKind listKind, long itemid);

    CMiniBrowserChildFrame *m_pFrame;
    CDVDHtmlView *m_pPage;
};

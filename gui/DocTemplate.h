// Document templates: for each kind of window, the frame class and the view
// class it shows, and the making of a new window of that kind for an open
// document inside the main frame's MDI area.
#pragma once

#include <QMdiArea>
#include <QString>
#include <functional>

class CChildFrame;
class CQuillDoc;
class CQuillView;

// The ten kinds of window, in the order the templates are made.
enum TemplateKind {
    templExplorer,     // CExplorerFrame / CExplorerFolderView
    templConsultation, // CConsultationFrame / CConsultationListView
    templExpertSql,    // CChildFrame / CDbExpertView
    templDiscBrowse,   // CChildFrame / CDVDBrowseView
    templPage,         // CChildFrame + CMiniBrowserChildFrame / CDVDHtmlView
    templPrintCatalog, // CChildFrame + CMiniBrowserChildFrame / CPrintCatalogHelperView
    templListEditor,   // CMiniChildFrame / CListTreeView
    templWebBrowser,   // CChildFrame + CMiniBrowserChildFrame / CMiniBrowser
    templReport,       // CReportChildFrame / CReportView
    templFindResult,   // CChildFrame / CFindMovieResultView
    kTemplateCount
};

class CDocTemplate {
public:
    using FrameFactory = std::function<CChildFrame *()>;
    using ViewFactory = std::function<CQuillView *(CQuillDoc *doc, QWidget *parent)>;

    CDocTemplate(TemplateKind kind, int resourceId, const QString &viewClass, FrameFactory frame,
                 ViewFactory view = {});

    TemplateKind Kind() const { return m_kind; }
    int ResourceId() const { return m_nResourceId; }
    const QString &ViewClassName() const { return m_strViewClass; }
    // A kind whose view is not built yet makes no windows; the commands that
    // would open one stay disabled.
    bool HasView() const { return static_cast<bool>(m_makeView); }
    void SetViewFactory(ViewFactory view) { m_makeView = std::move(view); }

    // A new frame with its view for the document, added to the MDI area but
    // not yet shown; null when the kind has no view.
    CChildFrame *CreateNewFrame(CQuillDoc *doc, QMdiArea *area) const;
    // Shows and activates the frame and runs its view's initial update.
    static void InitialUpdateFrame(CChildFrame *frame);

private:
    TemplateKind m_kind;
    int m_nResourceId;
    QString m_strViewClass;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
};

// The base of every view: one window showing one document, told of changes
// through update hints that the document sends to all of its views.
#pragma once

#include <QWidget>

class CDVDListView;
class CQuillDoc;

// What changed, as the document tells its views.
enum UpdateHint {
    hintNone = 0,
    hintCollectionOpened = 101, // the explorer settles the current person
    hintDataChanged = 102,      // disc data changed (the collection says so after a commit)
    hintNamesChanged = 103,     // names, folders or people changed too: trees are built anew
    hintDisplayOptions = 201,   // repaint the disc lists
    hintColumns = 202,          // the column sets changed
    hintThumbSize = 203,        // rebuild thumbnails
    hintDiscsChanged = 204,     // a disc list changed discs itself
    hintFonts = 205,            // re-create fonts, then as hintDataChanged
};

// Whether the hint tells of changed collection data (either kind).
inline bool IsDataHint(int hint) { return hint == hintDataChanged || hint == hintNamesChanged; }

class CQuillView : public QWidget {
    Q_OBJECT
public:
    // The view joins the document's views at once and leaves them when
    // destroyed.
    CQuillView(CQuillDoc *doc, QWidget *parent = nullptr);
    ~CQuillView() override;

    CQuillDoc *GetDocument() const { return m_pDocument; }

    // Once, when the frame is first shown; by default an update with no
    // hint.
    virtual void OnInitialUpdate();
    // A change made by `sender` (null: by the document itself).
    virtual void OnUpdate(CQuillView *sender, int hint);

    // The window is closing (the user closed it, or the program ends): what
    // should outlive it goes to the settings now, before they are written.
    virtual void RecordState() {}

    // The disc list the view shows, for the View menu's five modes (null:
    // none).
    virtual CDVDListView *DiscList() const { return nullptr; }

    // "&Print..." of the File menu, for views that print, and "Print
    // Pre&view..." for those that can show their pages first.
    virtual bool CanPrint() const { return false; }
    virtual void OnFilePrint() {}
    virtual bool CanPrintPreview() const { return false; }
    virtual void OnFilePrintPreview() {}

protected:
    // The view shows `content` over its whole area; with `takeItsTitle` the
    // window carries the content's title as it changes.
    void FillWith(QWidget *content, bool takeItsTitle = false);

private:
    CQuillDoc *m_pDocument;
};

// A list editor window: the list's tree as a view of its collection, with
// the editor's commands on its context menu and keys. The window is made
// for a list kind chosen from the "Lists" menu.
#pragma once

#include "db/ListKinds.h"
#include "gui/QuillView.h"

class CChildFrame;
class CListTreeView;
class IQuillFrame;
class QVBoxLayout;

class CListEditorWindowView : public CQuillView {
    Q_OBJECT
public:
    CListEditorWindowView(CQuillDoc *doc, QWidget *parent = nullptr);

    // A new list editor of the kind on the document; null (after the
    // standard failure message) when none could be opened.
    static CChildFrame *Open(IQuillFrame &app, CQuillDoc *doc, ListKind kind);

    // The window shows the list from now on.
    void SetListKind(ListKind kind);
    CListTreeView *Tree() const { return m_pTree; }

    void OnUpdate(CQuillView *sender, int hint) override;

private:
    QVBoxLayout *m_pLayout;
    CListTreeView *m_pTree = nullptr;
};

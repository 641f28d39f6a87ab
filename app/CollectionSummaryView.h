// What an open collection holds: its file and the disc counts beside the
// explorer's roots. The explorer window shows it until the explorer's tree
// and disc list take its place.
#pragma once

#include <QLabel>

#include "app/QuillView.h"

class CCollectionSummaryView : public CQuillView {
    Q_OBJECT
public:
    CCollectionSummaryView(CQuillDoc *doc, QWidget *parent = nullptr);

    void OnUpdate(CQuillView *sender, int hint) override;
    // The text shown, for tests.
    QString SummaryText() const { return m_pCounts->text(); }
    int UpdateCount() const { return m_nUpdates; }
    int LastHint() const { return m_nLastHint; }

private:
    void Recount();

    QLabel *m_pFile;
    QLabel *m_pCounts;
    int m_nUpdates = 0;
    int m_nLastHint = hintNone;
};

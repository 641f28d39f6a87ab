// The expert SQL window as a view of its collection: the statement and its
// result in the window, printing from the File menu.
#pragma once

#include "gui/QuillView.h"

class CDbExpertView;

class CExpertSqlWindowView : public CQuillView {
    Q_OBJECT
public:
    CExpertSqlWindowView(CQuillDoc *doc, QWidget *parent = nullptr);

    CDbExpertView *ExpertView() const { return m_pExpert; }
    bool CanPrint() const override { return true; }
    void OnFilePrint() override;
    bool CanPrintPreview() const override { return true; }
    void OnFilePrintPreview() override;

private:
    CDbExpertView *m_pExpert;
};

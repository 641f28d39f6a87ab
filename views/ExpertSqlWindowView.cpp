/*
 * Wraps the expert SQL widget in a view of the collection. It fills the view, takes the report
 * font from the settings and forwards the File menu's print commands to the widget.
 */
#include "views/ExpertSqlWindowView.h"

#include "gui/QuillDoc.h"
#include "gui/QuillFrame.h"
#include "gui/QuillSettings.h"
#include "views/ExpertSqlView.h"

CExpertSqlWindowView::CExpertSqlWindowView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pExpert(new CDbExpertView(doc->GetDatabase(), QuillFrame()->Messages(), this))
{
    FillWith(m_pExpert);
    m_pExpert->SetReportFont(QuillSettings().GetQFont(fontReport));
    setWindowTitle(QString::fromLatin1(CDbExpertView::kTitle));
}

void CExpertSqlWindowView::OnFilePrint() { m_pExpert->Print(); }

void CExpertSqlWindowView::OnFilePrintPreview() { m_pExpert->PrintPreview(); }

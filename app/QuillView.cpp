/*
 * A view joins its document's view list for its lifetime; its initial update is an OnUpdate
 * without sender.
 */
#include "app/QuillView.h"

#include "app/QuillDoc.h"

CQuillView::CQuillView(CQuillDoc *doc, QWidget *parent) : QWidget(parent), m_pDocument(doc)
{
    m_pDocument->AddView(this);
}

CQuillView::~CQuillView()
{
    m_pDocument->RemoveView(this);
}

void CQuillView::OnInitialUpdate()
{
    OnUpdate(nullptr, hintNone);
}

void CQuillView::OnUpdate(CQuillView *, int) {}

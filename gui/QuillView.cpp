#include "gui/QuillView.h"

#include <QVBoxLayout>

#include "gui/QuillDoc.h"

CQuillView::CQuillView(CQuillDoc *doc, QWidget *parent) : QWidget(parent), m_pDocument(doc)
{
    m_pDocument->AddView(this);
}

CQuillView::~CQuillView() { m_pDocument->RemoveView(this); }

void CQuillView::OnInitialUpdate() { OnUpdate(nullptr, hintNone); }

void CQuillView::OnUpdate(CQuillView *, int) {}

void CQuillView::FillWith(QWidget *content, bool takeItsTitle)
{
    // A main window (the browser's frame) is a top-level window of its own
    // unless told otherwise.
    content->setWindowFlags(Qt::Widget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    if (takeItsTitle) {
        setWindowTitle(content->windowTitle());
        connect(content, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    }
}

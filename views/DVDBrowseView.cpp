/*
 * Shows one text in a selectable plain-text label inside a scroll area; SetText also sets the
 * window title and emits captionChanged, and Print draws the same text in the label's font,
 * word-wrapped within the page's printable area.
 */
#include "views/DVDBrowseView.h"

#include <QLabel>
#include <QPainter>
#include <QPrinter>

CDVDBrowseView::CDVDBrowseView(QWidget *parent) : QScrollArea(parent), m_pText(new QLabel)
{
    m_pText->setFont(QFont(QStringLiteral("Arial")));
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pText->setBackgroundRole(QPalette::Base);
    m_pText->setAutoFillBackground(true);
    setWidget(m_pText);
    setWidgetResizable(true);
}

void CDVDBrowseView::SetText(const QString &text)
{
    m_pText->setText(text);
    window()->setWindowTitle(text);
    emit captionChanged(text);
}

QString CDVDBrowseView::GetText() const { return m_pText->text(); }

void CDVDBrowseView::Print(QPrinter &printer) const
{
    QPainter painter(&printer);
    painter.setFont(m_pText->font());
    // The page rectangle starts at the painter's origin and has the size of the printable area in
    // device pixels.
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    painter.drawText(page, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_pText->text());
}

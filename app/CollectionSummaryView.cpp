/*
 * Shows the open collection's file name as a bold heading and, below it, the disc counts and the
 * current person. OnUpdate counts every update and keeps the last hint for tests. When a
 * collection has just opened, it first settles the current person and then recounts for every hint
 * that can change what is shown. Recount always refreshes the file name, but it reads the counts
 * only while the document's database is open.
 */
#include "app/CollectionSummaryView.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "app/QtStrings.h"
#include "app/QuillApp.h"
#include "app/QuillDoc.h"

CCollectionSummaryView::CCollectionSummaryView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pFile(new QLabel(this)), m_pCounts(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    // Makes the file name selectable with the mouse, so it can be copied.
    m_pFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont heading = m_pFile->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    m_pFile->setFont(heading);
    layout->addWidget(m_pFile);
    layout->addWidget(m_pCounts);
    layout->addStretch();
    setWindowTitle(QStringLiteral("Collection"));
    resize(420, 260);
}

void CCollectionSummaryView::OnUpdate(CQuillView *, int hint)
{
    ++m_nUpdates;
    m_nLastHint = hint;
    // The person is settled before the recount below, so the summary already names the person just
    // chosen. The step is skipped when no application object exists.
    if (hint == hintCollectionOpened && QuillApp())
        QuillApp()->SettleCurrentPerson(*GetDocument(), this);
    switch (hint) {
    case hintNone:
    case hintCollectionOpened:
    case hintDataChanged:
    case hintDiscsChanged:
    case hintFonts:
        Recount();
        break;
    // Any other hint leaves the shown text as it was.
    default:
        break;
    }
}

void CCollectionSummaryView::Recount()
{
    CQuillDoc *doc = GetDocument();
    m_pFile->setText(QFileInfo(doc->GetPathName()).fileName());
    // The tooltip carries the full path, because the label shows only the file name.
    m_pFile->setToolTip(doc->GetPathName());
    if (!doc->IsOpen()) {
        // A closed document keeps its name in the heading but shows no counts.
        m_pCounts->clear();
        return;
    }
    const CQuillDatabase::CollectionCounts counts = doc->GetDatabase().GetCollectionCounts();
    const QString person = ToQString(doc->GetDatabase().GetCurrentPersonName());
    // The eight values fill %1 to %8 in this order, and an empty person name is shown as "(none)".
    m_pCounts->setText(QStringLiteral("All discs: %1\nMy collection: %2\n  Loaned: %3\nOrdered: %4\nWishlist: %5\n"
                                      "Unclassified: %6\nUpcoming releases: %7\n\nCurrent person: %8")
                           .arg(counts.all)
                           .arg(counts.owned)
                           .arg(counts.loaned)
                           .arg(counts.ordered)
                           .arg(counts.wished)
                           .arg(counts.unclassified)
                           .arg(counts.upcoming)
                           .arg(person.isEmpty() ? QStringLiteral("(none)") : person));
}

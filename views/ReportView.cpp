/*
 * Shows the spending report as a bar of read-only totals over a disc list. The list has fixed
 * spending columns and prices that can be edited in place. ComputeSummary fills the bar, and it
 * runs on the initial update, whenever either exclusion box is toggled (through Recompute), after
 * a cell has been edited, and on data, disc-change or font hints. Printing and print preview are
 * both passed on to the list.
 */
#include "views/ReportView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "entry/EntryWidgets.h"
#include "gui/CurrencySetting.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "io/SpendingSummary.h"
#include "query/ExplorerNodes.h"
#include "views/DVDListView.h"

const char *const CReportView::kTitle = "Spending Report";

namespace {

// A read-only field for one total, kept at least 90 pixels wide so the figures are not squeezed.
QLineEdit *ReadOnlyText(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setMinimumWidth(90);
    return edit;
}

} // namespace

CReportView::CReportView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent),
      m_pWithoutPrice(new QCheckBox(QStringLiteral("without purchase price"), this)),
      m_pWithoutMsrp(new QCheckBox(QStringLiteral("without MSRP"), this)),
      m_pCount(ReadOnlyText(this)),
      m_pMsrp(ReadOnlyText(this)),
      m_pPaid(ReadOnlyText(this)),
      m_pAverage(ReadOnlyText(this)),
      m_pSavings(ReadOnlyText(this)),
      m_pList(new CDVDListView(doc, this, this))
{
    setWindowTitle(QString::fromLatin1(kTitle));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The summary bar at the top of the window.
    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    auto *exclude = new QGroupBox(QStringLiteral("Exclude movies"), bar);
    auto *excludeLayout = new QVBoxLayout(exclude);
    excludeLayout->addWidget(m_pWithoutPrice);
    excludeLayout->addWidget(m_pWithoutMsrp);
    // Both exclusions start checked, so the first totals leave out discs without a purchase price
    // or without an MSRP.
    m_pWithoutPrice->setChecked(true);
    m_pWithoutMsrp->setChecked(true);
    barLayout->addWidget(exclude);
    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Number of discs"), m_pCount);
    left->addRow(QStringLiteral("Total MSRP"), m_pMsrp);
    left->addRow(QStringLiteral("Total purchase price"), m_pPaid);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("Average purchase price"), m_pAverage);
    right->addRow(QStringLiteral("Savings"), m_pSavings);
    barLayout->addLayout(left);
    barLayout->addLayout(right);
    barLayout->addStretch();
    layout->addWidget(bar);

    m_pList->SetFixedColumns(quill::SpendingReportColumns());
    m_pList->SetCellEditing(quill::SpendingCellEditing(doc->GetDatabase(), LocaleNumberStyle()));
    // A stretch of 1 gives the list all the extra height, while the bar keeps its natural size.
    layout->addWidget(m_pList, 1);

    connect(m_pWithoutPrice, &QCheckBox::toggled, this, &CReportView::Recompute);
    connect(m_pWithoutMsrp, &QCheckBox::toggled, this, &CReportView::Recompute);
    // After the list's own handling of an edited price the totals follow.
    connect(m_pList, &CDVDListView::cellEdited, this, &CReportView::ComputeSummary);
}

void CReportView::OnInitialUpdate()
{
    ComputeSummary();
    m_pList->ShowDiscSet(quill::nodeMyCollection, {}, -1, false); // by title, ascending
}

void CReportView::OnUpdate(CQuillView *, int hint)
{
    m_pList->OnUpdate(hint);
    // The list always handles the hint first. The totals are recomputed only for data hints,
    // hintDiscsChanged and hintFonts, and any other hint leaves the bar as it is.
    if (IsDataHint(hint) || hint == hintDiscsChanged || hint == hintFonts)
        ComputeSummary();
}

void CReportView::Recompute()
{
    ComputeSummary();
    // The user's sort and selection stay.
    m_pList->OnRefresh();
}

void CReportView::ComputeSummary()
{
    quill::SpendingTexts texts;
    // The first flag follows "without purchase price" and the second follows "without MSRP", in
    // the order SpendingExclusions takes them.
    const quill::SpendingExclusions exclusions{m_pWithoutPrice->isChecked(), m_pWithoutMsrp->isChecked()};
    if (!quill::ComputeSpendingTexts(GetDocument()->GetDatabase(), exclusions, texts, ProgramCurrency().symbol))
        return;
    m_pCount->setText(ToQString(texts.count));
    m_pMsrp->setText(ToQString(texts.msrp));
    m_pPaid->setText(ToQString(texts.paid));
    m_pAverage->setText(ToQString(texts.average));
    // Savings is optional, and when it has no value the field keeps whatever text it had before.
    if (texts.savings)
        m_pSavings->setText(ToQString(*texts.savings));
}

// The report prints only the list, without the bar of totals.
void CReportView::OnFilePrint() { m_pList->Print(); }

void CReportView::OnFilePrintPreview() { m_pList->PrintPreview(); }

#include "views/ReportView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/CurrencySetting.h"
#include "db/QuillDatabase.h"
#include "query/DiscColumns.h"
#include "query/DiscRowSource.h"
#include "query/SortPlan.h"

const char *const CReportView::kTitle = "Spending Report";

namespace {

QLineEdit *ReadOnlyText(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setMinimumWidth(90);
    return edit;
}

} // namespace

CReportView::CReportView(CQuillDoc *doc, QWidget *parent)
    : CQuillView(doc, parent), m_pWithoutPrice(new QCheckBox(QStringLiteral("without purchase price"), this)),
      m_pWithoutMsrp(new QCheckBox(QStringLiteral("without MSRP"), this)), m_pCount(ReadOnlyText(this)),
      m_pMsrp(ReadOnlyText(this)), m_pPaid(ReadOnlyText(this)), m_pAverage(ReadOnlyText(this)),
      m_pSavings(ReadOnlyText(this)), m_pList(new QTableWidget(this))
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

    QStringList headers;
    for (int id : quill::SpendingReportColumns())
        headers << QString::fromLatin1(quill::GetDiscColumn(id)->header);
    m_pList->setColumnCount(static_cast<int>(headers.size()));
    m_pList->setHorizontalHeaderLabels(headers);
    m_pList->verticalHeader()->hide();
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    layout->addWidget(m_pList, 1);

    connect(m_pWithoutPrice, &QCheckBox::toggled, this, &CReportView::Recompute);
    connect(m_pWithoutMsrp, &QCheckBox::toggled, this, &CReportView::Recompute);
    connect(m_pList, &QTableWidget::itemChanged, this, &CReportView::OnCellEdited);
}

void CReportView::OnInitialUpdate() { Recompute(); }

void CReportView::OnUpdate(CQuillView *sender, int hint)
{
    if (sender != this && (hint == hintDataChanged || hint == hintDiscsChanged || hint == hintFonts))
        Recompute();
}

void CReportView::Recompute()
{
    quill::SpendingTexts texts;
    const quill::SpendingExclusions exclusions{m_pWithoutPrice->isChecked(), m_pWithoutMsrp->isChecked()};
    // A failed statement leaves the texts as they were.
    if (quill::ComputeSpendingTexts(GetDocument()->GetDatabase(), exclusions, texts,
                                    ProgramCurrency().symbol)) {
        m_pCount->setText(ToQString(texts.count));
        m_pMsrp->setText(ToQString(texts.msrp));
        m_pPaid->setText(ToQString(texts.paid));
        m_pAverage->setText(ToQString(texts.average));
        if (texts.savings)
            m_pSavings->setText(ToQString(*texts.savings));
    }
    RefreshList();
}

void CReportView::RefreshList()
{
    CQuillDatabase &db = GetDocument()->GetDatabase();
    CDVDMovieQuery owned(&db);
    owned.MatchOwned(-1);
    quill::CDiscRowSource rows(db, quill::CellSettings());
    m_bFilling = true;
    m_pList->setRowCount(0);
    if (rows.Open(quill::MakeSortPlan(owned, quill::SortState{quill::colTitle, true}))) {
        const auto &columns = quill::SpendingReportColumns();
        m_pList->setRowCount(static_cast<int>(rows.GetRowCount()));
        for (long r = 0; r < rows.GetRowCount(); ++r) {
            const long dvdid = rows.DiscIdAt(r);
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                auto *item = new QTableWidgetItem(ToQString(rows.CellText(r, columns[c])));
                item->setData(Qt::UserRole, static_cast<qlonglong>(dvdid));
                if (!quill::IsSpendingCellEditable(columns[c]))
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                else
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_pList->setItem(static_cast<int>(r), c, item);
            }
        }
    }
    m_bFilling = false;
}

void CReportView::OnCellEdited(QTableWidgetItem *item)
{
    if (m_bFilling)
        return;
    const int columnId = quill::SpendingReportColumns()[static_cast<size_t>(item->column())];
    const long dvdid = static_cast<long>(item->data(Qt::UserRole).toLongLong());
    if (quill::StoreSpendingCell(GetDocument()->GetDatabase(), dvdid, columnId, ToStdString(item->text())))
        GetDocument()->UpdateAllViews(this, hintDiscsChanged);
    // After the list's own handling the totals are computed anew (and a
    // refused amount shows the stored value again).
    QMetaObject::invokeMethod(this, &CReportView::Recompute, Qt::QueuedConnection);
}

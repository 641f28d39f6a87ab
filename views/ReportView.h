// The spending report: the current person's owned discs in the disc list
// (Title, Paid and MSRP; the prices edited in place), under a bar of totals.
// The totals come from quill::ComputeSpendingTexts; the two exclusion boxes
// change only the totals, never the list.
#pragma once

#include "gui/QuillView.h"

class CDVDListView;
class QCheckBox;
class QLineEdit;

class CReportView : public CQuillView {
    Q_OBJECT
public:
    static const char *const kTitle; // "Spending Report"

    explicit CReportView(CQuillDoc *doc, QWidget *parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CQuillView *sender, int hint) override;

    // Recomputes the summary and refreshes the list.
    void Recompute();

    CDVDListView *DiscList() const override { return m_pList; }
    bool CanPrint() const override { return true; }
    void OnFilePrint() override;
    bool CanPrintPreview() const override { return true; }
    void OnFilePrintPreview() override;

    QCheckBox *WithoutPriceBox() const { return m_pWithoutPrice; }
    QCheckBox *WithoutMsrpBox() const { return m_pWithoutMsrp; }
    QLineEdit *CountText() const { return m_pCount; }
    QLineEdit *MsrpText() const { return m_pMsrp; }
    QLineEdit *PaidText() const { return m_pPaid; }
    QLineEdit *AverageText() const { return m_pAverage; }
    QLineEdit *SavingsText() const { return m_pSavings; }

private:
    // The bar's texts alone; a failed statement leaves them as they were.
    void ComputeSummary();

    QCheckBox *m_pWithoutPrice;
    QCheckBox *m_pWithoutMsrp;
    QLineEdit *m_pCount, *m_pMsrp, *m_pPaid, *m_pAverage, *m_pSavings;
    CDVDListView *m_pList;
};

// The spending report: the current person's owned discs with what they
// cost, under a bar of totals. The totals come from quill::ComputeSpendingTexts;
// the two exclusion boxes change only the totals, never the list.
#pragma once

#include "gui/QuillView.h"
#include "io/SpendingSummary.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

class CReportView : public CQuillView {
    Q_OBJECT
public:
    static const char *const kTitle; // "Spending Report"

    explicit CReportView(CQuillDoc *doc, QWidget *parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(CQuillView *sender, int hint) override;

    // Recomputes the summary and refreshes the list.
    void Recompute();

    QCheckBox *WithoutPriceBox() const { return m_pWithoutPrice; }
    QCheckBox *WithoutMsrpBox() const { return m_pWithoutMsrp; }
    QLineEdit *CountText() const { return m_pCount; }
    QLineEdit *MsrpText() const { return m_pMsrp; }
    QLineEdit *PaidText() const { return m_pPaid; }
    QLineEdit *AverageText() const { return m_pAverage; }
    QLineEdit *SavingsText() const { return m_pSavings; }
    QTableWidget *List() const { return m_pList; }

private:
    void RefreshList();
    void OnCellEdited(QTableWidgetItem *item);

    QCheckBox *m_pWithoutPrice;
    QCheckBox *m_pWithoutMsrp;
    QLineEdit *m_pCount, *m_pMsrp, *m_pPaid, *m_pAverage, *m_pSavings;
    QTableWidget *m_pList;
    bool m_bFilling = false;
};

// "Orders": the discs of one order; OK hands back the ones selected.
#pragma once

#include <QDialog>
#include <vector>

#include "db/DiscProperties.h"

class QTreeWidget;

class COrdersDialog : public QDialog {
    Q_OBJECT
public:
    COrdersDialog(const std::vector<OrderRow> &rows, QWidget *parent = nullptr);
    std::vector<long> SelectedDiscs() const;
    QTreeWidget *List() const { return m_pList; }

private:
    QTreeWidget *m_pList;
};

// The received discs of the vendor's order: asks with the orders dialog and
// marks the chosen discs owned. The discs marked (none when cancelled or
// when storing failed, which the user has been told).
class CQuillDatabase;
std::vector<long> ReceiveOrder(CQuillDatabase &db, long dvdid, const std::string &vendor,
                               const std::string &orderNumber, QWidget *parent);

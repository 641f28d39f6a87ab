#include "entry/OrdersDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "db/QuillDatabase.h"
#include "entry/DiscPage.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"

COrdersDialog::COrdersDialog(const std::vector<OrderRow> &rows, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Orders"));
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("orders"));
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Vendor"), QStringLiteral("Order Number"),
                              QStringLiteral("Order Date"), QStringLiteral("Price")});
    const int widths[] = {150, 100, 100, 100, 100};
    for (int i = 0; i < 5; ++i)
        m_pList->setColumnWidth(i, widths[i]);
    for (const OrderRow &row : rows) {
        auto *item =
            new QTreeWidgetItem(m_pList, {ToQString(row.title), ToQString(row.vendor), ToQString(row.orderNumber),
                                          ToQString(row.orderDate), ToQString(row.price)});
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(row.dvdid));
        item->setSelected(true);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addWidget(buttons);
    resize(600, 260);
}

std::vector<long> COrdersDialog::SelectedDiscs() const
{
    std::vector<long> discs;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            discs.push_back(static_cast<long>(m_pList->topLevelItem(i)->data(0, Qt::UserRole).toLongLong()));
    return discs;
}

namespace {
std::string ShortDate(const COleDateTime &date)
{
    return ToStdString(QLocale::system().toString(ToQDate(date), QLocale::ShortFormat));
}
} // namespace

std::vector<long> ReceiveOrder(CQuillDatabase &db, long dvdid, const std::string &vendor,
                               const std::string &orderNumber, QWidget *parent)
{
    CModalDialog<COrdersDialog> dialog(OrderRows(db, DiscsOfSameOrder(db, dvdid, vendor, orderNumber), &ShortDate),
                                       parent);
    if (dialog.Exec() != QDialog::Accepted)
        return {};
    const std::vector<long> discs = dialog->SelectedDiscs();
    if (discs.empty())
        return {};
    if (!MarkOrderReceived(db, discs)) {
        db.Messages().ShowMessage("The discs could not be marked received; nothing was changed.\n" + db.GetErrorText(),
                                  "Orders");
        return {};
    }
    return discs;
}

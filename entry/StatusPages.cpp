#include "entry/StatusPages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/ValueCodes.h"
#include "entry/AddMovieWizard.h"
#include "entry/EntryWidgets.h"
#include "entry/NumberEdit.h"
#include "entry/OrdersDialog.h"
#include "gui/QtStrings.h"

namespace {

// An amount field with its currency and calculator buttons.
QWidget *AmountRow(CNumberEdit *amount, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    amount->setParent(row);
    amount->setMaximumWidth(100);
    layout->addWidget(amount);
    layout->addWidget(new CCurrencyButton(row));
    layout->addWidget(new CCalcButton(row));
    layout->addStretch();
    return row;
}

QDateEdit *DateField(QWidget *parent, const char *name)
{
    auto *date = new QDateEdit(QDate::currentDate(), parent);
    date->setObjectName(QString::fromLatin1(name));
    date->setCalendarPopup(true);
    return date;
}

COleDateTime DateOrToday(const COleDateTime &date) { return date.IsValid() ? date : COleDateTime::GetToday(); }

} // namespace

// --- Status ------------------------------------------------------------------------

CAddMovieWizardPropPage7::CAddMovieWizardPropPage7(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageStatus, QStringLiteral("Status"))
{
    auto *layout = new QVBoxLayout(this);
    m_pChoice = new QButtonGroup(this);
    const struct {
        const char *text, *name;
        int status;
    } choices[] = {{"I &own this disc", "statusOwned", statusOwned},
                   {"I &want this disc (add to wishlist)", "statusWished", statusWished},
                   {"I o&rdered (preordered) this disc", "statusOrdered", statusOrdered}};
    for (const auto &choice : choices) {
        auto *radio = new QRadioButton(QString::fromLatin1(choice.text), this);
        radio->setObjectName(QString::fromLatin1(choice.name));
        m_pChoice->addButton(radio, choice.status);
        layout->addWidget(radio);
    }
    layout->addStretch();
    connect(m_pChoice, &QButtonGroup::idClicked, this, [this](int status) {
        emit completeChanged();
        // The properties sheet swaps in the status's page at once.
        if (!Sheet().IsAddMode())
            Sheet().ChangeStatus(pageStatus, status);
    });
}

int CAddMovieWizardPropPage7::Choice() const { return m_pChoice->checkedId(); }

bool CAddMovieWizardPropPage7::isComplete() const { return Choice() != statusNone; }

// --- Purchase Info -------------------------------------------------------------------

CAddMovieWizardPropPage8Own::CAddMovieWizardPropPage8Own(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pagePurchase, QStringLiteral("Purchase Info"))
{
    QFormLayout *form = NewForm();
    m_pDate = DateField(this, "purchaseDate");
    m_pVendor = NameCombo(kindVendor);
    m_pVendor->setObjectName(QStringLiteral("purchaseVendor"));
    m_pPrice = new CNumberEdit(this);
    m_pPrice->setObjectName(QStringLiteral("purchasePrice"));
    form->addRow(QStringLiteral("Purchase &date:"), m_pDate);
    form->addRow(QStringLiteral("&Vendor:"), m_pVendor);
    QWidget *price = AmountRow(m_pPrice, this);
    form->addRow(QStringLiteral("Purchase &price:"), price);
    qobject_cast<QLabel *>(form->labelForField(price))->setBuddy(m_pPrice);
}

void CAddMovieWizardPropPage8Own::Show(const DiscEntry &entry)
{
    m_pDate->setDate(ToQDate(DateOrToday(entry.purchaseDate)));
    SetComboText(m_pVendor, ToQString(entry.purchaseVendor));
    m_pPrice->SetAmount(entry.purchasePrice);
}

void CAddMovieWizardPropPage8Own::Take(DiscEntry &entry) const
{
    entry.purchaseDate = FromQDate(m_pDate->date());
    entry.purchaseVendor = ToStdString(m_pVendor->currentText().trimmed());
    entry.purchasePrice = m_pPrice->Amount();
}

bool CAddMovieWizardPropPage8Own::CheckTyped()
{
    const quill::AmountReading price = m_pPrice->Reading();
    return price.ok || Refuse(m_pPrice, price.message);
}

// --- Wishlist Info -------------------------------------------------------------------

CAddMovieWizardPropPage8Want::CAddMovieWizardPropPage8Want(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageWishlist, QStringLiteral("Wishlist Info"))
{
    QFormLayout *form = NewForm();
    m_pPriority = new QComboBox(this);
    m_pPriority->setObjectName(QStringLiteral("priority"));
    m_pPriority->addItems(ListNamesOf(Db(), kindPriority));
    m_pPriority->setCurrentIndex(-1);
    form->addRow(QStringLiteral("&Priority:"), m_pPriority);
    if (!Sheet().IsAddMode()) {
        auto *purchased = new QPushButton(QStringLiteral("Mark &purchased"), this);
        auto *ordered = new QPushButton(QStringLiteral("Mark &ordered"), this);
        purchased->setObjectName(QStringLiteral("markPurchased"));
        ordered->setObjectName(QStringLiteral("markOrdered"));
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(purchased);
        buttons->addWidget(ordered);
        buttons->addStretch();
        form->addRow(buttons);
        connect(purchased, &QPushButton::clicked, this, [this] { Sheet().ChangeStatus(pageWishlist, statusOwned); });
        connect(ordered, &QPushButton::clicked, this, [this] { Sheet().ChangeStatus(pageWishlist, statusOrdered); });
    }
}

void CAddMovieWizardPropPage8Want::Show(const DiscEntry &entry)
{
    m_pPriority->setCurrentIndex(m_pPriority->findText(ToQString(entry.wishPriority), Qt::MatchExactly));
}

void CAddMovieWizardPropPage8Want::Take(DiscEntry &entry) const
{
    entry.wishPriority = ToStdString(m_pPriority->currentText());
}

// --- Order Info -----------------------------------------------------------------------

CAddMovieWizardPropPage8Ordered::CAddMovieWizardPropPage8Ordered(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageOrder, QStringLiteral("Order Info"))
{
    QFormLayout *form = NewForm();
    m_pVendor = NameCombo(kindVendor);
    m_pVendor->setObjectName(QStringLiteral("orderVendor"));
    m_pNumber = MakeNameCombo(ToQStringList(quill::ReadOrderNumbers(Db())), this);
    m_pNumber->setObjectName(QStringLiteral("orderNumber"));
    m_pPrice = new CNumberEdit(this);
    m_pPrice->setObjectName(QStringLiteral("orderPrice"));
    m_pDate = DateField(this, "orderDate");
    m_pStatus = new QComboBox(this);
    m_pStatus->setObjectName(QStringLiteral("orderStatus"));
    for (int code = 0; code < quill::kOrderStatusCount; ++code)
        m_pStatus->addItem(ToQString(quill::OrderStatusToText(code)));
    m_pStatus->setCurrentIndex(-1);
    form->addRow(QStringLiteral("&Vendor:"), m_pVendor);
    form->addRow(QStringLiteral("&Order number:"), m_pNumber);
    QWidget *price = AmountRow(m_pPrice, this);
    form->addRow(QStringLiteral("Order &price:"), price);
    qobject_cast<QLabel *>(form->labelForField(price))->setBuddy(m_pPrice);
    form->addRow(QStringLiteral("Order &date:"), m_pDate);
    form->addRow(QStringLiteral("&Status:"), m_pStatus);
    // The new disc of the wizard is not stored yet: nothing of it can be received.
    if (!Sheet().IsAddMode()) {
        auto *received = new QPushButton(QStringLiteral("Mark &received"), this);
        received->setObjectName(QStringLiteral("markReceived"));
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(received);
        buttons->addStretch();
        form->addRow(buttons);
        connect(received, &QPushButton::clicked, this, &CAddMovieWizardPropPage8Ordered::OnMarkReceived);
    }
}

void CAddMovieWizardPropPage8Ordered::OnMarkReceived()
{
    const std::vector<long> discs =
        ReceiveOrder(Db(), Sheet().DiscId(), ToStdString(m_pVendor->currentText().trimmed()),
                     ToStdString(m_pNumber->currentText().trimmed()), this);
    if (!discs.empty())
        Sheet().OrderReceived(discs);
}

void CAddMovieWizardPropPage8Ordered::Show(const DiscEntry &entry)
{
    SetComboText(m_pVendor, ToQString(entry.orderVendor));
    SetComboText(m_pNumber, ToQString(entry.orderNumber));
    m_pPrice->SetAmount(entry.orderPrice);
    m_pDate->setDate(ToQDate(DateOrToday(entry.orderDate)));
    m_pStatus->setCurrentIndex(entry.orderStatus);
}

void CAddMovieWizardPropPage8Ordered::Take(DiscEntry &entry) const
{
    entry.orderVendor = ToStdString(m_pVendor->currentText().trimmed());
    entry.orderNumber = ToStdString(m_pNumber->currentText().trimmed());
    entry.orderPrice = m_pPrice->Amount();
    entry.orderDate = FromQDate(m_pDate->date());
    entry.orderStatus = m_pStatus->currentIndex();
}

bool CAddMovieWizardPropPage8Ordered::CheckTyped()
{
    const quill::AmountReading price = m_pPrice->Reading();
    return price.ok || Refuse(m_pPrice, price.message);
}

// --- Folders ---------------------------------------------------------------------------

namespace {

void AddFolderItems(const std::vector<CQuillDatabase::FolderNode> &nodes, QTreeWidgetItem *parent, QTreeWidget *tree)
{
    for (const CQuillDatabase::FolderNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, ToQString(node.name));
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(node.id));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        AddFolderItems(node.children, item, tree);
    }
}

template <class Visit>
void ForEachItem(QTreeWidgetItem *item, Visit visit)
{
    visit(item);
    for (int i = 0; i < item->childCount(); ++i)
        ForEachItem(item->child(i), visit);
}

} // namespace

CAddMovieWizardPropPageFolders::CAddMovieWizardPropPageFolders(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageFolders, QStringLiteral("Folders"))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Place a check next to the folder(s) that this item should belong."), this));
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("folders"));
    m_pTree->setHeaderHidden(true);
    AddFolderItems(Db().LoadFolderTree(), nullptr, m_pTree);
    m_pTree->expandAll();
    layout->addWidget(m_pTree, 1);
    auto *newFolder = new QPushButton(QStringLiteral("&New Folder"), this);
    newFolder->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newFolder);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void CAddMovieWizardPropPageFolders::Show(const DiscEntry &entry)
{
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        ForEachItem(m_pTree->topLevelItem(i), [&](QTreeWidgetItem *item) {
            const long id = static_cast<long>(item->data(0, Qt::UserRole).toLongLong());
            item->setCheckState(0, entry.folders.count(id) ? Qt::Checked : Qt::Unchecked);
        });
}

void CAddMovieWizardPropPageFolders::Take(DiscEntry &entry) const
{
    entry.folders.clear();
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        ForEachItem(m_pTree->topLevelItem(i), [&](QTreeWidgetItem *item) {
            if (item->checkState(0) == Qt::Checked)
                entry.folders.insert(static_cast<long>(item->data(0, Qt::UserRole).toLongLong()));
        });
}

// --- Finished ----------------------------------------------------------------------------

CAddMovieWizardPropPageEnd::CAddMovieWizardPropPageEnd(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageFinished, QStringLiteral("Finished"))
{
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("report"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
}

void CAddMovieWizardPropPageEnd::Report(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines)
        m_pList->addItem(ToQString(line));
}

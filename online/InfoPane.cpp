/*
 * Builds the browser's information pane: a status label, up to three buttons and a one-column
 * tree. The tree has two uses. ShowChoices lists candidates and sets m_bChoosing, so the first
 * selection of a top item emits choiceMade with its index, once. ShowRecord lists the record's
 * fields as top items with their values as children; in update mode it adds check boxes and the
 * select buttons, and Ticks reads those boxes back in tree order.
 */
#include "online/InfoPane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/QtStrings.h"
#include "shell/RetrievalRecord.h"

namespace {

// Each field's image: a tile of its own colour with the caption's initial;
// an empty field shows a hollow grey tile.
QIcon FieldIcon(int field, bool empty)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue steps by 37 degrees per field: field 3 gives 111, field 10 gives 370 % 360 = 10.
    const QColor colour = empty ? QColor(190, 190, 190) : QColor::fromHsv((field * 37) % 360, 150, 200);
    if (empty) {
        painter.setPen(colour);
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        // The letter is the first character of the field's caption, drawn white on the coloured
        // tile.
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter,
                         QString(QLatin1Char(quill::RecordFieldCaption(static_cast<quill::RecordField>(field))[0])));
    }
    return QIcon(pixmap);
}

} // namespace

CInfoPane::CInfoPane(QWidget *parent) : QWidget(parent)
{
    m_pStatus = new QLabel;
    m_pStatus->setWordWrap(true);
    m_pAction = new QPushButton;
    m_pAction->setObjectName(QStringLiteral("InfoAction"));
    // The action button stays hidden until ShowButton gives it a caption.
    m_pAction->hide();
    m_pSelectAll = new QPushButton(QStringLiteral("Select All"));
    m_pUnselectAll = new QPushButton(QStringLiteral("Unselect All"));
    m_pSelectAll->hide();
    m_pUnselectAll->hide();
    m_pTree = new QTreeWidget;
    m_pTree->setHeaderHidden(true);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pAction);
    buttons->addWidget(m_pSelectAll);
    buttons->addWidget(m_pUnselectAll);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pStatus);
    layout->addLayout(buttons);
    layout->addWidget(m_pTree, 1);

    connect(m_pAction, &QPushButton::clicked, this, &CInfoPane::actionRequested);
    connect(m_pSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(m_pUnselectAll, &QPushButton::clicked, this, [this] { SelectAll(false); });
    // Changes are ignored unless candidates are on offer, and value rows (children) never count.
    // m_bChoosing is cleared before the signal, so one list reports one choice.
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_bChoosing)
            return;
        const QList<QTreeWidgetItem *> selected = m_pTree->selectedItems();
        if (selected.isEmpty() || selected.first()->parent())
            return;
        m_bChoosing = false;
        emit choiceMade(m_pTree->indexOfTopLevelItem(selected.first()));
    });
}

void CInfoPane::SetStatus(const QString &text) { m_pStatus->setText(text); }

QString CInfoPane::Status() const { return m_pStatus->text(); }

void CInfoPane::ShowButton(const QString &caption)
{
    m_pAction->setText(caption);
    m_pAction->setVisible(!caption.isEmpty());
}

bool CInfoPane::IsButtonShown() const { return !m_pAction->isHidden(); }

void CInfoPane::ShowChoices(const CStringList &texts)
{
    // Choosing is off while the tree is cleared and refilled, so selection changes caused by that
    // never report a candidate; it is armed only once all rows exist.
    m_bChoosing = false;
    m_pTree->clear();
    m_pSelectAll->hide();
    m_pUnselectAll->hide();
    for (const std::string &text : texts)
        new QTreeWidgetItem(m_pTree, QStringList(ToQString(text)));
    m_bChoosing = true;
}

void CInfoPane::ShowRecord(const CMovieFilterInfo &info, bool updateMode)
{
    // A record never reports a choice, because choosing stays off here.
    m_bChoosing = false;
    m_pTree->clear();
    m_pSelectAll->setVisible(updateMode);
    m_pUnselectAll->setVisible(updateMode);
    for (const quill::CRecordFieldItem &field : quill::RecordTreeItems(info)) {
        auto *top = new QTreeWidgetItem(m_pTree, QStringList(QString::fromLatin1(field.caption.c_str())));
        top->setIcon(0, FieldIcon(field.field, field.values.empty()));
        if (updateMode)
            top->setCheckState(0, Qt::Unchecked);
        for (const std::string &value : field.values)
            new QTreeWidgetItem(top, QStringList(ToQString(value)));
    }
    m_pTree->expandAll();
}

std::vector<bool> CInfoPane::Ticks() const
{
    std::vector<bool> ticks;
    // One entry per top item, in the order RecordTreeItems gave the fields.
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        ticks.push_back(m_pTree->topLevelItem(i)->checkState(0) == Qt::Checked);
    return ticks;
}

void CInfoPane::SelectAll(bool tick)
{
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_pTree->topLevelItem(i);
        // Only fields with values can be ticked: "Select All" leaves a field without values
        // unchecked.
        const bool hasValue = item->childCount() > 0;
        item->setCheckState(0, tick && hasValue ? Qt::Checked : Qt::Unchecked);
    }
}

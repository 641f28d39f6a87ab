// The explorer's pages: "Explorer", "Explorer Columns" and "Fonts".
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/PreferencePages.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "query/DiscColumns.h"
#include "shell/PreferenceRules.h"

// The title is kept for Title(); m_bShown starts false, so WasShown() reports false until the page
// is first shown.
CPreferencePage::CPreferencePage(const QString &title, QWidget *parent) : QWidget(parent), m_strTitle(title) {}

void CPreferencePage::showEvent(QShowEvent *event)
{
    // The flag is set before the base handler runs and is never cleared, so hiding and re-showing
    // the page leaves it true.
    m_bShown = true;
    QWidget::showEvent(event);
}

void CActorLimitControls::Make(const QString &text, QWidget *parent)
{
    // Both widgets are parented to the given widget, which owns them; the caller places them in
    // its own layout.
    on = new QCheckBox(text, parent);
    count = new QSpinBox(parent);
    // The 0 to 255 range caps what Set can show: a stored count of 300 appears as 255, and Get
    // then returns 255.
    count->setRange(0, 255);
}

void CActorLimitControls::Set(const CActorLimit &limit)
{
    on->setChecked(limit.on);
    // The unsigned count is narrowed to int for the spin box; QSpinBox clamps it into 0 to 255.
    count->setValue(static_cast<int>(limit.count));
}

// The spin box never goes below 0, so the cast to unsigned never meets a negative value.
CActorLimit CActorLimitControls::Get() const { return {on->isChecked(), static_cast<unsigned>(count->value())}; }

// --- Explorer ------------------------------------------------------------------

CQuillConfigExplorer::CQuillConfigExplorer(const CQuillSettings &settings, QWidget *parent)
    : CPreferencePage(QStringLiteral("Explorer"), parent)
{
    // Each control is created and then seeded from settings; Apply later reads every one of them
    // back.
    m_actorLimit.Make(QStringLiteral("Limit actors in Detail View to:"), this);
    m_actorLimit.Set(settings.GetExplorerActorLimit());
    m_pShowEdition = new QCheckBox(QStringLiteral("Display edition in movie title (Title: Edition)"), this);
    m_pShowEdition->setChecked(settings.GetShowEdition());

    // Both radio buttons share this group box as parent, so they are mutually exclusive, and the
    // next line checks exactly one of them.
    auto *dblClick = new QGroupBox(QStringLiteral("Double clicking a movie title starts:"), this);
    m_pDblClickBrowser = new QRadioButton(QStringLiteral("DVD Browser"), dblClick);
    m_pDblClickProperties = new QRadioButton(QStringLiteral("DVD Properties"), dblClick);
    (settings.GetDoubleClickBrowser() ? m_pDblClickBrowser : m_pDblClickProperties)->setChecked(true);
    auto *dblLayout = new QVBoxLayout(dblClick);
    dblLayout->addWidget(m_pDblClickBrowser);
    dblLayout->addWidget(m_pDblClickProperties);

    m_pThumbSize = new QComboBox(this);
    for (const char *label : kThumbSizeLabels)
        m_pThumbSize->addItem(QString::fromLatin1(label));
    // The combo's index is the stored thumb size, so the order of kThumbSizeLabels must follow the
    // setting's numbering.
    m_pThumbSize->setCurrentIndex(settings.GetThumbSize());
    m_pFolderCounts = new QCheckBox(QStringLiteral("Show disc counts next to folders"), this);
    m_pFolderCounts->setChecked(settings.GetFolderCounts());

    m_pTooltips = new QCheckBox(QStringLiteral("Show &tooltips for movies"), this);
    m_pTooltips->setChecked(settings.GetShowTooltips());
    m_pTipTitle = new QCheckBox(QStringLiteral("Movie title"), this);
    m_pTipTitle->setChecked(settings.GetTipShowsTitle());
    m_pTipInfo = new QCheckBox(QStringLiteral("Movie information"), this);
    m_pTipInfo->setChecked(settings.GetTipShowsInfo());
    m_pTipStatus = new QCheckBox(QStringLiteral("Movie status"), this);
    m_pTipStatus->setChecked(settings.GetTipShowsStatus());
    // The three detail boxes are usable only while the tooltip box is checked; their checked state
    // is kept either way and is still written by Apply.
    auto enableTips = [this] {
        for (QCheckBox *box : {m_pTipTitle, m_pTipInfo, m_pTipStatus})
            box->setEnabled(m_pTooltips->isChecked());
    };
    connect(m_pTooltips, &QCheckBox::toggled, this, enableTips);
    // toggled fires only on later changes, and the tooltip box was checked before the connect, so
    // one direct call brings the sub-boxes into line with the starting state.
    enableTips();
    m_pLoanDays = new QSpinBox(this);
    m_pLoanDays->setRange(0, kMaxLoanDays);
    m_pLoanDays->setSuffix(QStringLiteral(" days"));
    // The special text replaces the minimum value, so a loan setting of 0 reads "no due date"
    // instead of "0 days".
    m_pLoanDays->setSpecialValueText(QStringLiteral("no due date"));
    m_pLoanDays->setValue(settings.GetLoanDays());

    // Column 1 stretches and the spin boxes and combo are left-aligned in it; the stretch on empty
    // row 8 keeps the rows packed at the top.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_actorLimit.on, 0, 0);
    layout->addWidget(m_actorLimit.count, 0, 1, Qt::AlignLeft);
    layout->addWidget(m_pShowEdition, 1, 0, 1, 2);
    layout->addWidget(dblClick, 2, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Cover art thumbnail size:"), this), 3, 0);
    layout->addWidget(m_pThumbSize, 3, 1, Qt::AlignLeft);
    layout->addWidget(m_pFolderCounts, 4, 0, 1, 2);
    layout->addWidget(m_pTooltips, 5, 0, 1, 2);
    auto *tips = new QVBoxLayout;
    // The 24-pixel left margin indents the three tooltip details under their master box.
    tips->setContentsMargins(24, 0, 0, 0);
    for (QCheckBox *box : {m_pTipTitle, m_pTipInfo, m_pTipStatus})
        tips->addWidget(box);
    layout->addLayout(tips, 6, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Loans are due after:"), this), 7, 0);
    layout->addWidget(m_pLoanDays, 7, 1, Qt::AlignLeft);
    layout->setRowStretch(8, 1);
    layout->setColumnStretch(1, 1);
}

void CQuillConfigExplorer::Apply(CQuillSettings &settings, CPreferenceChanges &changes)
{
    // The preferences are read before any setter runs, because the comparison below needs the old
    // and new values; reading them later would make both sides equal.
    const uint32_t before = settings.GetPreferences();
    settings.SetExplorerActorLimit(m_actorLimit.Get());
    settings.SetShowEdition(m_pShowEdition->isChecked());
    settings.SetDoubleClickBrowser(m_pDblClickBrowser->isChecked());
    settings.SetThumbSize(m_pThumbSize->currentIndex());
    settings.SetFolderCounts(m_pFolderCounts->isChecked());
    settings.SetShowTooltips(m_pTooltips->isChecked());
    settings.SetTipShowsTitle(m_pTipTitle->isChecked());
    settings.SetTipShowsInfo(m_pTipInfo->isChecked());
    settings.SetTipShowsStatus(m_pTipStatus->isChecked());
    settings.SetLoanDays(m_pLoanDays->value());
    // Exactly one hint is added: hintThumbSize when the rule says thumbnails must be rebuilt,
    // otherwise the lighter hintDisplayOptions.
    changes.hints.insert(ExplorerChangeRebuildsThumbnails(before, settings.GetPreferences()) ? hintThumbSize
                                                                                             : hintDisplayOptions);
}

// --- Explorer Columns ----------------------------------------------------------

namespace {

quill::CColumnChooser::Sets ColumnSetsOf(const CQuillSettings &settings)
{
    // One set is copied per index from 0 to kColumnSetCount - 1; the chooser edits these copies
    // until Apply.
    quill::CColumnChooser::Sets sets;
    for (int set = 0; set < quill::kColumnSetCount; ++set)
        sets[set] = settings.GetColumnSet(set);
    return sets;
}

QTreeWidget *ColumnList(const QString &title, QWidget *parent)
{
    // Each list has a column-name column and an id column; extended selection lets Add and Delete
    // move several columns at once.
    auto *list = new QTreeWidget(parent);
    list->setHeaderLabels({title, QStringLiteral("#")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->header()->setStretchLastSection(false);
    // The name column takes all the spare width and the id column stays 36 pixels wide.
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->resizeSection(1, 36);
    return list;
}

void FillColumnList(QTreeWidget *list, const std::vector<int> &ids)
{
    // The list is cleared and rebuilt in full, so any selection is lost; Fill restores one only
    // when asked.
    list->clear();
    for (int id : ids) {
        auto *item =
            new QTreeWidgetItem(list, {QString::fromLatin1(quill::GetDiscColumn(id)->header), QString::number(id)});
        // The id is stored in column 0's user data; SelectedIds reads it back from there.
        item->setData(0, Qt::UserRole, id);
    }
}

std::vector<int> SelectedIds(const QTreeWidget *list)
{
    std::vector<int> ids;
    // Ids come out in list order from top to bottom, whatever order they were selected in.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            ids.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return ids;
}

} // namespace

// The page holds no column state of its own: every edit goes through m_chooser, and both lists are
// redrawn from it with Fill.
CQuillConfigList::CQuillConfigList(const CQuillSettings &settings, QWidget *parent)
    : CPreferencePage(QStringLiteral("Explorer Columns"), parent), m_chooser(ColumnSetsOf(settings))
{
    m_pFolder = new QComboBox(this);
    for (int set = 0; set < quill::kColumnSetCount; ++set)
        m_pFolder->addItem(QString::fromLatin1(quill::ColumnSetName(set)));
    m_pShown = ColumnList(QStringLiteral("Show columns"), this);
    m_pAvailable = ColumnList(QStringLiteral("Available columns"), this);
    m_pAdd = new QPushButton(QStringLiteral("Add >>"), this);
    m_pDelete = new QPushButton(QStringLiteral("<< Delete"), this);
    m_pUp = new QPushButton(QStringLiteral("Up"), this);
    m_pDown = new QPushButton(QStringLiteral("Down"), this);

    // The combo items were added in set order, so the combo index is the set number handed to the
    // chooser.
    connect(m_pFolder, &QComboBox::currentIndexChanged, this, [this](int set) {
        m_chooser.SelectFolder(set);
        Fill();
    });
    // Fill() with no position clears both selections, so Add and Delete disable themselves after
    // each use until something is selected again.
    connect(m_pAdd, &QPushButton::clicked, this, [this] {
        m_chooser.Add(SelectedIds(m_pAvailable));
        Fill();
    });
    connect(m_pDelete, &QPushButton::clicked, this, [this] {
        m_chooser.Remove(SelectedIds(m_pShown));
        Fill();
    });
    // The current item's index, or -1 when there is none, goes to the chooser; whatever it returns
    // is the shown position Fill selects.
    connect(m_pUp, &QPushButton::clicked, this,
            [this] { Fill(m_chooser.MoveUp(m_pShown->indexOfTopLevelItem(m_pShown->currentItem()))); });
    connect(m_pDown, &QPushButton::clicked, this,
            [this] { Fill(m_chooser.MoveDown(m_pShown->indexOfTopLevelItem(m_pShown->currentItem()))); });
    // A selection change in either list re-evaluates all four buttons.
    connect(m_pShown, &QTreeWidget::itemSelectionChanged, this, &CQuillConfigList::UpdateButtons);
    connect(m_pAvailable, &QTreeWidget::itemSelectionChanged, this, &CQuillConfigList::UpdateButtons);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_pAdd, m_pDelete, m_pUp, m_pDown})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Folder"), this), 0, 0);
    layout->addWidget(m_pFolder, 0, 1, 1, 2, Qt::AlignLeft);
    // "Add >>" carries columns from the available list on the left to the
    // shown list on the right; "<< Delete" takes them back.
    layout->addWidget(m_pAvailable, 1, 0, 1, 2);
    layout->addLayout(buttons, 1, 2);
    layout->addWidget(m_pShown, 1, 3);
    Fill();
}

void CQuillConfigList::Fill(int selectShownPosition)
{
    FillColumnList(m_pShown, m_chooser.Shown());
    FillColumnList(m_pAvailable, m_chooser.Available());
    // topLevelItem returns null for an index out of range, so the default of -1 selects nothing.
    if (QTreeWidgetItem *item = m_pShown->topLevelItem(selectShownPosition)) {
        m_pShown->setCurrentItem(item);
        item->setSelected(true);
    }
    UpdateButtons();
}

void CQuillConfigList::UpdateButtons()
{
    // Up and Down follow any selection in the shown list, although the move itself uses only the
    // current item.
    const bool shownSelected = !m_pShown->selectedItems().isEmpty();
    m_pAdd->setEnabled(!m_pAvailable->selectedItems().isEmpty());
    m_pDelete->setEnabled(shownSelected);
    m_pUp->setEnabled(shownSelected);
    m_pDown->setEnabled(shownSelected);
}

void CQuillConfigList::Apply(CQuillSettings &settings, CPreferenceChanges &changes)
{
    // Every set is written back, and hintColumns is added even when nothing was changed.
    const quill::CColumnChooser::Sets sets = m_chooser.Result();
    for (int set = 0; set < quill::kColumnSetCount; ++set)
        settings.SetColumnSet(set, sets[set]);
    changes.hints.insert(hintColumns);
}

// --- Fonts ---------------------------------------------------------------------------

CQuillConfigPrint::CQuillConfigPrint(const CQuillSettings &settings, QWidget *parent)
    : CPreferencePage(QStringLiteral("Fonts"), parent)
{
    m_pList = new QTreeWidget(this);
    m_pList->setHeaderLabels({QStringLiteral("Feature")});
    m_pList->setRootIsDecorated(false);
    m_pList->header()->resizeSection(0, 196);
    // Row i is font i, so a row index can be passed straight to ToQFont, FromQFont and kFonts.
    for (int i = 0; i < kFontCount; ++i) {
        m_fonts[i] = settings.GetFont(i);
        auto *item = new QTreeWidgetItem(m_pList, {QString::fromLatin1(kFonts[i].label)});
        // Each row is drawn in its own font as a preview.
        item->setFont(0, CQuillSettings::ToQFont(i, m_fonts[i]));
    }
    auto *group = new QGroupBox(QStringLiteral("Current Selection"), this);
    m_pSelection = new QLabel(group);
    m_pFaceName = new QLabel(group);
    m_pSelect = new QPushButton(QStringLiteral("&Select..."), group);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(m_pSelection);
    groupLayout->addWidget(m_pFaceName, 1);
    groupLayout->addWidget(m_pSelect);

    connect(m_pList, &QTreeWidget::currentItemChanged, this, &CQuillConfigPrint::ShowSelection);
    connect(m_pSelect, &QPushButton::clicked, this, [this] {
        const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
        // With no current row there is nothing to edit, so the dialog is not opened.
        if (row < 0)
            return;
        bool ok = false;
        const QFont font =
            QFontDialog::getFont(&ok, CQuillSettings::ToQFont(row, m_fonts[row]), this, QStringLiteral("Font"));
        // A cancelled dialog leaves ok false, and the font stays as it was.
        if (ok)
            SetSelectedFont(font);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addWidget(group);
    // The first row starts as current, so the selection group has something to show at once.
    m_pList->setCurrentItem(m_pList->topLevelItem(0));
    ShowSelection();
}

void CQuillConfigPrint::ShowSelection()
{
    // With no current row, Select is disabled and both labels are blank.
    const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    m_pSelect->setEnabled(row >= 0);
    m_pSelection->setText(row >= 0 ? QString::fromLatin1(kFonts[row].label) : QString());
    m_pFaceName->setText(row >= 0 ? ToQString(m_fonts[row].m_strFaceName) : QString());
}

void CQuillConfigPrint::SetSelectedFont(const QFont &font)
{
    const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    if (row < 0)
        return;
    // The earlier description is passed along with the new QFont; the row's preview is then
    // redrawn from the stored result, not from the dialog's font.
    m_fonts[row] = CQuillSettings::FromQFont(row, font, m_fonts[row]);
    m_pList->currentItem()->setFont(0, CQuillSettings::ToQFont(row, m_fonts[row]));
    ShowSelection();
}

void CQuillConfigPrint::Apply(CQuillSettings &settings, CPreferenceChanges &changes)
{
    // All fonts are written and hintFonts is added whether or not any font changed.
    for (int i = 0; i < kFontCount; ++i)
        settings.SetFont(i, m_fonts[i]);
    changes.hints.insert(hintFonts);
}

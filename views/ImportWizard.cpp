#include "views/ImportWizard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/QtStrings.h"
#include "entry/EntryWidgets.h"
#include "app/QuillDoc.h"
#include "app/QuillSettings.h"
#include "app/QuillView.h"
#include "db/QuillDatabase.h"
#include "views/WaitCursor.h"

namespace {

QLabel *WrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// --- The wizard --------------------------------------------------------------

CImportWizard::CImportWizard(CQuillDoc *doc, QWidget *parent) : QWizard(parent), m_pDoc(doc)
{
    setWindowTitle(QStringLiteral("Import Wizard"));
    setOption(QWizard::NoCancelButtonOnLastPage);
    setOption(QWizard::NoBackButtonOnLastPage);
    setPage(pageIntro, new CImportWizardIntro(this));
    setPage(pageFileChoose, new CImportWizardFileChoose(this));
    setPage(pageFileType, new CImportWizardFileType(this));
    setPage(pageFileColumns, new CImportWizardFileColumns(this));
    setPage(pagePreImport, new CImportWizardPreImport(this));
    setPage(pageDone, new CImportWizardDone(this));
    setStartId(pageIntro);
    resize(640, 520);
}

QString CImportWizard::RunImport()
{
    CWaitCursor wait;
    QProgressDialog progress(this);
    progress.setWindowTitle(QString::fromLatin1(quill::kImportingCaption));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    m_description.addSettings.actorLimit = QuillSettings().GetConsultActorLimitWord();
    CQuillDatabase &db = m_pDoc->GetDatabase();
    const quill::ImportResult result = quill::RunImport(db, m_description, [&](const quill::ImportProgress &step) {
        progress.setMaximum(static_cast<int>(step.lineCount));
        progress.setValue(static_cast<int>(std::min(step.position, step.lineCount)));
        if (!step.title.empty())
            progress.setLabelText(ToQString(quill::ImportingText(step.title)));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.close();
    if (result.imported > 0)
        m_pDoc->UpdateAllViews(nullptr, hintDataChanged);
    if (!result.opened)
        return ToQString(result.error);
    return ToQString(quill::ImportResultText(result));
}

// --- Welcome -------------------------------------------------------------------

CImportWizardIntro::CImportWizardIntro(QWidget *parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Import Wizard - Welcome"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(QStringLiteral("Welcome to the Import Wizard.\n\nThis Wizard will step you through "
                                                  "importing data into your DVD Quill Database."),
                                   this));
    layout->addStretch();
}

// --- Select file -----------------------------------------------------------------

CImportWizardFileChoose::CImportWizardFileChoose(CImportWizard *wizard)
    : QWizardPage(wizard), m_pWizard(wizard), m_pPath(new QLineEdit(this))
{
    setTitle(QStringLiteral("Import Wizard - Select file"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(QStringLiteral("First, tell me what file contains the data you are importing."), this));
    auto *row = new QHBoxLayout;
    row->addWidget(m_pPath, 1);
    auto *browse = new QPushButton(QStringLiteral("&Browse"), this);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addStretch();
    connect(m_pPath, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), m_pPath->text());
        if (!path.isEmpty())
            m_pPath->setText(path);
    });
}

bool CImportWizardFileChoose::isComplete() const { return !m_pPath->text().isEmpty(); }

bool CImportWizardFileChoose::validatePage()
{
    m_pWizard->Description().path = ToStdString(m_pPath->text());
    return true;
}

// --- Describe file (kind) --------------------------------------------------------------

CImportWizardFileType::CImportWizardFileType(CImportWizard *wizard)
    : QWizardPage(wizard), m_pWizard(wizard), m_pKind(new QButtonGroup(this)), m_pSeparator(new QLineEdit(this)),
      m_pHeader(new QCheckBox(QStringLiteral("&Header in first line"), this)), m_pContents(new QListWidget(this))
{
    setTitle(QStringLiteral("Import Wizard - Describe file"));
    auto *layout = new QVBoxLayout(this);
    auto *kindBox = new QGroupBox(QStringLiteral("What kind of file is this?"), this);
    auto *kindLayout = new QGridLayout(kindBox);
    auto *titles = new QRadioButton(QStringLiteral("&Title list, one per line"), kindBox);
    auto *fixed = new QRadioButton(QStringLiteral("&Fixed number of fields, separated by"), kindBox);
    auto *variable = new QRadioButton(QStringLiteral("&Variable number of fields, separated by"), kindBox);
    variable->setEnabled(false);
    m_pKind->addButton(titles, quill::importTitleList);
    m_pKind->addButton(fixed, quill::importDelimited);
    m_pKind->addButton(variable, 2);
    fixed->setChecked(true);
    m_pSeparator->setMaxLength(1);
    m_pSeparator->setText(QStringLiteral(","));
    m_pSeparator->setFixedWidth(40);
    kindLayout->addWidget(titles, 0, 0);
    kindLayout->addWidget(fixed, 1, 0);
    kindLayout->addWidget(m_pSeparator, 1, 1);
    kindLayout->addWidget(variable, 2, 0);
    kindLayout->addWidget(m_pHeader, 3, 0);
    layout->addWidget(kindBox);
    auto *contentsBox = new QGroupBox(QStringLiteral("File Contents"), this);
    (new QVBoxLayout(contentsBox))->addWidget(m_pContents);
    layout->addWidget(contentsBox, 1);
}

void CImportWizardFileType::initializePage()
{
    // The contents and the line count are read once, when first shown.
    if (m_pWizard->LinesRead())
        return;
    m_pWizard->SetLinesRead();
    std::string error;
    if (!quill::ReadImportLines(m_pWizard->Description().path, m_pWizard->Lines(), &error)) {
        m_pContents->addItem(ToQString(error));
        return;
    }
    for (const std::string &line : m_pWizard->Lines())
        m_pContents->addItem(ToQString(line));
}

bool CImportWizardFileType::validatePage()
{
    quill::ImportDescription &d = m_pWizard->Description();
    d.kind = m_pKind->checkedId() == quill::importTitleList ? quill::importTitleList : quill::importDelimited;
    d.header = m_pHeader->isChecked();
    const std::string separator = ToStdString(m_pSeparator->text());
    d.separator = separator.size() == 1 ? separator[0] : ',';
    d.numbers = LocaleNumberStyle(); // prices as the user writes them
    return true;
}

int CImportWizardFileType::nextId() const
{
    return m_pKind->checkedId() == quill::importTitleList ? CImportWizard::pagePreImport
                                                           : CImportWizard::pageFileColumns;
}

// --- Describe file (columns) ---------------------------------------------------------------

CImportWizardFileColumns::CImportWizardFileColumns(CImportWizard *wizard)
    : QWizardPage(wizard), m_pWizard(wizard), m_pAvailable(new QListWidget(this)),
      m_pFileColumns(new QListWidget(this)), m_pConfiguration(new QComboBox(this)), m_pGrid(new QTableWidget(this))
{
    setTitle(QStringLiteral("Import Wizard - Describe file"));
    m_pAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pFileColumns->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Available columns"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("File columns"), this), 0, 2);
    lists->addWidget(m_pAvailable, 1, 0);
    auto *buttons = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add >>"), this);
    auto *remove = new QPushButton(QStringLiteral("<< Remove"), this);
    auto *up = new QPushButton(QStringLiteral("Up"), this);
    auto *down = new QPushButton(QStringLiteral("Down"), this);
    for (QPushButton *b : {add, remove, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(m_pFileColumns, 1, 2);
    auto *configuration = new QHBoxLayout;
    configuration->addWidget(new QLabel(QStringLiteral("Load configuration"), this));
    configuration->addWidget(m_pConfiguration, 1);
    lists->addLayout(configuration, 2, 2);
    layout->addLayout(lists, 1);
    auto *contentsBox = new QGroupBox(QStringLiteral("File Contents"), this);
    (new QVBoxLayout(contentsBox))->addWidget(m_pGrid);
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGrid->verticalHeader()->hide();
    m_pGrid->horizontalHeader()->setDefaultSectionSize(100);
    layout->addWidget(contentsBox, 1);

    m_pConfiguration->addItem(QString());
    for (const std::string &preset : quill::ImportPresetNames())
        m_pConfiguration->addItem(ToQString(preset));
    connect(add, &QPushButton::clicked, this, &CImportWizardFileColumns::Add);
    connect(remove, &QPushButton::clicked, this, &CImportWizardFileColumns::Remove);
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    connect(m_pConfiguration, &QComboBox::textActivated, this, &CImportWizardFileColumns::LoadConfiguration);
}

void CImportWizardFileColumns::initializePage()
{
    FillAvailable();
    m_pFileColumns->clear();
    FillGrid();
}

void CImportWizardFileColumns::FillAvailable()
{
    m_pAvailable->clear();
    for (const quill::ImportColumnChoice &choice : quill::ImportColumnChoices()) {
        auto *item = new QListWidgetItem(ToQString(choice.name), m_pAvailable);
        item->setData(Qt::UserRole, choice.code);
    }
}

void CImportWizardFileColumns::FillGrid()
{
    const quill::ImportDescription &d = m_pWizard->Description();
    const quill::ImportGrid grid = quill::BuildImportGrid(m_pWizard->Lines(), d.separator, d.header);
    m_pGrid->clear();
    m_pGrid->setColumnCount(static_cast<int>(grid.titles.size()));
    m_pGrid->setRowCount(static_cast<int>(grid.rows.size()));
    QStringList titles;
    for (const std::string &title : grid.titles)
        titles << ToQString(title);
    m_pGrid->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(grid.rows[r].size()); ++c)
            m_pGrid->setItem(r, c, new QTableWidgetItem(ToQString(grid.rows[r][c])));
}

void CImportWizardFileColumns::AppendFileColumn(int code)
{
    auto *item = new QListWidgetItem(ToQString(quill::ImportColumnName(code)), m_pFileColumns);
    item->setData(Qt::UserRole, code);
}

void CImportWizardFileColumns::Add()
{
    for (QListWidgetItem *item : m_pAvailable->selectedItems()) {
        const int code = item->data(Qt::UserRole).toInt();
        AppendFileColumn(code);
        // "<Ignore>" stays: it can be used any number of times.
        if (code != quill::kImportCodeIgnore)
            delete item;
    }
}

void CImportWizardFileColumns::RemoveFileColumns(const QList<int> &rows)
{
    QList<QListWidgetItem *> items;
    for (int row : rows)
        items << m_pFileColumns->item(row);
    for (QListWidgetItem *item : items) {
        const int code = item->data(Qt::UserRole).toInt();
        if (code != quill::kImportCodeIgnore) {
            auto *back = new QListWidgetItem(item->text(), m_pAvailable);
            back->setData(Qt::UserRole, code);
        }
        delete item;
    }
}

void CImportWizardFileColumns::Remove()
{
    QList<int> rows;
    for (QListWidgetItem *item : m_pFileColumns->selectedItems())
        rows << m_pFileColumns->row(item);
    RemoveFileColumns(rows);
}

void CImportWizardFileColumns::Move(int step)
{
    const int row = m_pFileColumns->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_pFileColumns->count())
        return;
    QListWidgetItem *item = m_pFileColumns->takeItem(row);
    m_pFileColumns->insertItem(target, item);
    m_pFileColumns->setCurrentRow(target);
}

void CImportWizardFileColumns::LoadConfiguration(const QString &preset)
{
    std::vector<int> mapping;
    if (!quill::ImportPresetMapping(ToStdString(preset), mapping))
        return;
    QList<int> all;
    for (int row = 0; row < m_pFileColumns->count(); ++row)
        all << row;
    RemoveFileColumns(all);
    for (int code : mapping) {
        AppendFileColumn(code);
        if (code == quill::kImportCodeIgnore)
            continue;
        for (int row = 0; row < m_pAvailable->count(); ++row)
            if (m_pAvailable->item(row)->data(Qt::UserRole).toInt() == code) {
                delete m_pAvailable->takeItem(row);
                break;
            }
    }
}

bool CImportWizardFileColumns::validatePage()
{
    std::vector<int> &mapping = m_pWizard->Description().mapping;
    mapping.clear();
    for (int row = 0; row < m_pFileColumns->count(); ++row)
        mapping.push_back(m_pFileColumns->item(row)->data(Qt::UserRole).toInt());
    return true;
}

// --- Confirm ------------------------------------------------------------------------

CImportWizardPreImport::CImportWizardPreImport(CImportWizard *wizard)
    : QWizardPage(wizard), m_pWizard(wizard), m_pStatus(new QButtonGroup(this))
{
    setTitle(QStringLiteral("Import Wizard - Confirm"));
    // Once the import has begun there is no way back.
    setCommitPage(true);
    setButtonText(QWizard::CommitButton, QStringLiteral("&Next >"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Add all (uncategorized) entries to:"), this);
    auto *boxLayout = new QVBoxLayout(box);
    const char *const names[] = {"&Owned", "O&rdered", "&Wishlist", "&Unclassified"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(QString::fromLatin1(names[i]), box);
        m_pStatus->addButton(button, i);
        boxLayout->addWidget(button);
    }
    m_pStatus->button(quill::importOwned)->setChecked(true);
    layout->addWidget(box);
    layout->addWidget(WrappedLabel(QStringLiteral("Once you press \"Next\",  import will begin.  Please verify your "
                                                  "selections before continuing.  You will not be able to undo any "
                                                  "changes."),
                                   this));
    layout->addStretch();
}

bool CImportWizardPreImport::validatePage()
{
    m_pWizard->Description().defaultStatus = static_cast<quill::ImportStatus>(m_pStatus->checkedId());
    return true;
}

// --- Done ------------------------------------------------------------------------------

CImportWizardDone::CImportWizardDone(CImportWizard *wizard)
    : QWizardPage(wizard), m_pWizard(wizard), m_pResult(WrappedLabel(QString(), this))
{
    setTitle(QStringLiteral("Import Wizard - Done"));
    setFinalPage(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pResult);
    layout->addStretch();
}

void CImportWizardDone::initializePage()
{
    if (m_bImported)
        return;
    m_bImported = true;
    m_pResult->setText(m_pWizard->RunImport());
}

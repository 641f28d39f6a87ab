/*
 * Gathers an import description over six wizard pages and then runs the import. In validatePage,
 * each page writes its part into the wizard's shared ImportDescription: the path, then the kind,
 * separator, header and quoting, then the column codes and date form, then the default status. The
 * kind page reads the file's lines once into the wizard, and the columns page builds its preview
 * grid and applies presets from those lines. Title lists and XML skip the columns page. The last
 * page runs the import from the event loop, and RunImport drives a progress window and returns the
 * result text.
 */
#include "views/ImportWizard.h"

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "db/QuillDatabase.h"
#include "entry/EntryWidgets.h"
#include "gui/FileDialogs.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"
#include "views/WaitCursor.h"

namespace {

QLabel *WrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The lines not taken that the result page lists; a file of thousands of
// refused lines says how many more there are instead.
constexpr long kListedLinesLimit = 500;

} // namespace

// --- The wizard --------------------------------------------------------------

CImportWizard::CImportWizard(CQuillDoc *doc, QWidget *parent) : QWizard(parent), m_pDoc(doc)
{
    setWindowTitle(QStringLiteral("Import Wizard"));
    // Back and Cancel are hidden on the Done page, where the import runs.
    setOption(QWizard::NoCancelButtonOnLastPage);
    setOption(QWizard::NoBackButtonOnLastPage);
    // Set before the pages are built, because the columns page's constructor labels its locale
    // entry with this form.
    m_description.localeDates = LocaleDateForm();
    setPage(pageIntro, new CImportWizardIntro(this));
    setPage(pageFileChoose, new CImportWizardFileChoose(this));
    setPage(pageFileType, new CImportWizardFileType(this));
    setPage(pageFileColumns, new CImportWizardFileColumns(this));
    setPage(pagePreImport, new CImportWizardPreImport(this));
    setPage(pageDone, new CImportWizardDone(this));
    setStartId(pageIntro);
    resize(640, 520);
}

quill::ImportDateForm CImportWizard::LocaleDateForm()
{
    // The order of day, month and year in the locale's short date form.
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // Each position is the first index of that letter, or -1 when the letter is absent; the
    // letters' order picks the form.
    const qsizetype day = format.indexOf(QLatin1Char('d')), month = format.indexOf(QLatin1Char('M')),
                    year = format.indexOf(QLatin1Char('y'));
    // For "yyyy-MM-dd", year 0 < month 5 < day 8, so ISO.
    if (year >= 0 && year < month && month < day)
        return quill::importDatesIso;
    // For "dd/MM/yyyy", day 0 < month 3, so day/month/year.
    if (day >= 0 && month >= 0 && day < month)
        return quill::importDatesDmy;
    // Anything else reads as month/day/year, such as "M/d/yy" (month 0, day 2) or a format without
    // a day or month.
    return quill::importDatesMdy;
}

std::optional<QString> CImportWizard::RunImport()
{
    CWaitCursor wait;
    // The wizard can be closed with its window while the import lets events
    // through: the import then stops, and nothing of the wizard is touched.
    const QPointer<CImportWizard> self(this);
    CModalDialog<QProgressDialog> progress(this);
    progress->setWindowTitle(QString::fromLatin1(quill::kImportingCaption));
    // The window is window-modal and shown at once. With auto close and reset off, reaching the
    // maximum neither hides nor resets it; it is closed only after the import returns.
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // Read from the settings on each run, so a changed limit applies to the next import.
    m_description.addSettings.actorLimit = QuillSettings().GetConsultActorLimitWord();
    CQuillDatabase &db = m_pDoc->GetDatabase();
    // The callback's result says whether the import goes on: false once the progress window is
    // gone or its Cancel was pressed.
    const quill::ImportResult result = quill::RunImport(db, m_description, [&](const quill::ImportProgress &step) {
        if (progress.Gone())
            return false;
        progress->setMaximum(static_cast<int>(step.lineCount));
        // The position is capped at the line count, so the value never passes the maximum set just
        // above it.
        progress->setValue(static_cast<int>(std::min(step.position, step.lineCount)));
        if (!step.title.empty())
            progress->setLabelText(ToQString(quill::ImportingText(step.title)));
        // Lets the Cancel button and the closing of windows work during the import; this is also
        // where the wizard itself can be deleted.
        QCoreApplication::processEvents();
        return !progress.Gone() && !progress->wasCanceled();
    });
    // The QPointer tells whether this wizard still exists. If it does not, or the progress window
    // went away, no member is touched.
    if (!self || progress.Gone())
        return std::nullopt;
    progress->close();
    // A file that could not be opened gives only the error text.
    if (!result.opened)
        return ToQString(result.error);
    // At most kListedLinesLimit (500) refused lines are listed in the summary.
    return ToQString(quill::ImportResultText(result, kListedLinesLimit));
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
    layout->addWidget(
        WrappedLabel(QStringLiteral("First, tell me what file contains the data you are importing."), this));
    auto *row = new QHBoxLayout;
    row->addWidget(m_pPath, 1);
    auto *browse = new QPushButton(QStringLiteral("&Browse"), this);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addStretch();
    // Each edit re-asks isComplete, so Next is enabled only while the path is not empty.
    connect(m_pPath, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The dialog starts from the typed path. A cancelled dialog returns an empty path, which
        // leaves the field as it was.
        const QString path = quill::AskOpenFileName(this, QStringLiteral("Open"), m_pPath->text());
        if (!path.isEmpty())
            m_pPath->setText(path);
    });
}

bool CImportWizardFileChoose::isComplete() const { return !m_pPath->text().isEmpty(); }

bool CImportWizardFileChoose::validatePage()
{
    // The path reaches the description only when Next is pressed.
    m_pWizard->Description().path = ToStdString(m_pPath->text());
    return true;
}

// --- Describe file (kind) --------------------------------------------------------------

CImportWizardFileType::CImportWizardFileType(CImportWizard *wizard)
    : QWizardPage(wizard),
      m_pWizard(wizard),
      m_pKind(new QButtonGroup(this)),
      m_pSeparator(new QLineEdit(this)),
      m_pHeader(new QCheckBox(QStringLiteral("&Header in first line"), this)),
      m_pCsv(new QCheckBox(QStringLiteral("&Quoted fields (CSV)"), this)),
      m_pContents(new QListWidget(this))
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
    // Id 2 is not one of the described kinds. The button is disabled, and validatePage treats any
    // id it does not know as delimited.
    m_pKind->addButton(variable, 2);
    auto *xml = new QRadioButton(QStringLiteral("&XML file (from DVD Quill)"), kindBox);
    m_pKind->addButton(xml, quill::importXml);
    fixed->setChecked(true);
    // One character at most, because the separator is a single char in the description.
    m_pSeparator->setMaxLength(1);
    m_pSeparator->setText(QStringLiteral(","));
    m_pSeparator->setFixedWidth(40);
    kindLayout->addWidget(titles, 0, 0);
    kindLayout->addWidget(fixed, 1, 0);
    kindLayout->addWidget(m_pSeparator, 1, 1);
    kindLayout->addWidget(variable, 2, 0);
    kindLayout->addWidget(xml, 3, 0);
    kindLayout->addWidget(m_pHeader, 4, 0);
    kindLayout->addWidget(m_pCsv, 5, 0);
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
    // Marked read before reading, so a failed read or an XML file is not tried again when the page
    // is shown a second time.
    m_pWizard->SetLinesRead();
    // The name tells the likely kind: a ".csv" file has quoted fields, an
    // ".xml" one is an export of the program.
    const QString path = ToQString(m_pWizard->Description().path);
    // Case does not matter: "movies.CSV" also ticks quoted fields.
    m_pCsv->setChecked(path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive));
    if (path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) {
        // An XML file leaves the wizard's lines empty.
        m_pKind->button(quill::importXml)->setChecked(true);
        return; // its lines are no list to show
    }
    std::string error;
    // A read failure shows its error as the only list item; the page can still be left.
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
    const int kind = m_pKind->checkedId();
    // Any id other than title list or XML, including -1 when nothing is checked, becomes
    // delimited.
    d.kind = kind == quill::importTitleList ? quill::importTitleList
             : kind == quill::importXml     ? quill::importXml
                                            : quill::importDelimited;
    d.header = m_pHeader->isChecked();
    d.csv = m_pCsv->isChecked();
    const std::string separator = ToStdString(m_pSeparator->text());
    // A cleared separator field falls back to a comma.
    d.separator = separator.size() == 1 ? separator[0] : ',';
    d.numbers = LocaleNumberStyle(); // prices as the user writes them
    return true;
}

int CImportWizardFileType::nextId() const
{
    const int kind = m_pKind->checkedId();
    // Title lists and XML need no column mapping, so they go straight to the confirm page.
    return kind == quill::importTitleList || kind == quill::importXml ? CImportWizard::pagePreImport
                                                                      : CImportWizard::pageFileColumns;
}

// --- Describe file (columns) ---------------------------------------------------------------

CImportWizardFileColumns::CImportWizardFileColumns(CImportWizard *wizard)
    : QWizardPage(wizard),
      m_pWizard(wizard),
      m_pAvailable(new QListWidget(this)),
      m_pFileColumns(new QListWidget(this)),
      m_pConfiguration(new QComboBox(this)),
      m_pDates(new QComboBox(this)),
      m_pGrid(new QTableWidget(this))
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
    auto *dates = new QHBoxLayout;
    auto *datesLabel = new QLabel(QStringLiteral("&Dates are written"), this);
    datesLabel->setBuddy(m_pDates);
    dates->addWidget(datesLabel);
    dates->addWidget(m_pDates, 1);
    lists->addLayout(dates, 2, 0);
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
    // textActivated fires even when the same entry is chosen again, so a preset can be reapplied.
    connect(m_pConfiguration, &QComboBox::textActivated, this, &CImportWizardFileColumns::LoadConfiguration);

    static const char *const forms[] = {"as the locale writes them", "day/month/year", "month/day/year",
                                        "ISO: year-month-day"};
    // Each entry's data is its form value, and the forms table is indexed by that value, so the
    // table follows the enum's order.
    for (int form = quill::importDatesLocale; form <= quill::importDatesIso; ++form)
        m_pDates->addItem(QString::fromLatin1(forms[form]), form);
    // The locale entry names the form found by LocaleDateForm, e.g. "as the locale writes them
    // (day/month/year)" on a day-first locale.
    m_pDates->setItemText(quill::importDatesLocale,
                          QStringLiteral("%1 (%2)").arg(QString::fromLatin1(forms[quill::importDatesLocale]),
                                                        QString::fromLatin1(forms[wizard->Description().localeDates])));
    // The grid shows how the first rows' dates read, so it follows both the
    // form and the columns that are dates.
    connect(m_pDates, &QComboBox::currentIndexChanged, this, &CImportWizardFileColumns::ShowDates);
    // Adding, removing or moving a file column changes which grid columns are dates, so each of
    // these re-marks the preview.
    connect(m_pFileColumns->model(), &QAbstractItemModel::rowsInserted, this, &CImportWizardFileColumns::ShowDates);
    connect(m_pFileColumns->model(), &QAbstractItemModel::rowsRemoved, this, &CImportWizardFileColumns::ShowDates);
    connect(m_pFileColumns->model(), &QAbstractItemModel::rowsMoved, this, &CImportWizardFileColumns::ShowDates);
}

// One code per file column, in the list's order: the code at row i is for the file's column i.
std::vector<int> CImportWizardFileColumns::Mapping() const
{
    std::vector<int> mapping;
    for (int row = 0; row < m_pFileColumns->count(); ++row)
        mapping.push_back(m_pFileColumns->item(row)->data(Qt::UserRole).toInt());
    return mapping;
}

quill::ImportDateForm CImportWizardFileColumns::DateForm() const
{
    return static_cast<quill::ImportDateForm>(m_pDates->currentData().toInt());
}

// Every visit starts afresh: all choices return to the available list, the chosen columns are
// emptied, and the grid is rebuilt, since the kind page may have changed the separator, header or
// quoting.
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
    // m_grid keeps the file's text. ShowDates overwrites the first rows' cells and rereads this
    // copy each time.
    m_grid = quill::BuildImportGrid(m_pWizard->Lines(), d.separator, d.header, d.csv);
    const quill::ImportGrid &grid = m_grid;
    m_pGrid->clear();
    // A row with fewer fields than there are titles leaves its last cells without an item, which
    // ShowDates skips.
    m_pGrid->setColumnCount(static_cast<int>(grid.titles.size()));
    m_pGrid->setRowCount(static_cast<int>(grid.rows.size()));
    QStringList titles;
    for (const std::string &title : grid.titles)
        titles << ToQString(title);
    m_pGrid->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(grid.rows[r].size()); ++c)
            m_pGrid->setItem(r, c, new QTableWidgetItem(ToQString(grid.rows[r][c])));
    ShowDates();
}

void CImportWizardFileColumns::ShowDates()
{
    // Only the first rows carry the reading: the rest of a long file's grid
    // is left as it is.
    quill::ImportGrid head;
    // Copied afresh from m_grid each time, so marks from an earlier form or mapping never pile up;
    // only the rows are copied.
    head.rows.assign(m_grid.rows.begin(),
                     m_grid.rows.begin() + static_cast<long>(std::min(m_grid.rows.size(), quill::kImportGridDateRows)));
    // MarkImportGridDates changes the copy's cell texts, which then replace the table's cells row
    // by row.
    quill::MarkImportGridDates(head, Mapping(), DateForm(), m_pWizard->Description().localeDates);
    for (int r = 0; r < static_cast<int>(head.rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(head.rows[r].size()); ++c)
            if (QTableWidgetItem *item = m_pGrid->item(r, c))
                item->setText(ToQString(head.rows[r][c]));
}

void CImportWizardFileColumns::AppendFileColumn(int code)
{
    auto *item = new QListWidgetItem(ToQString(quill::ImportColumnName(code)), m_pFileColumns);
    item->setData(Qt::UserRole, code);
}

void CImportWizardFileColumns::Add()
{
    // selectedItems returns a list of its own, so deleting an item inside the loop does not
    // disturb it.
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
    // Rows become item pointers first, because deleting an item shifts the rows after it and row
    // numbers would then point at the wrong items.
    for (int row : rows)
        items << m_pFileColumns->item(row);
    for (QListWidgetItem *item : items) {
        const int code = item->data(Qt::UserRole).toInt();
        // A code goes back to the end of the available list, not to its earlier place. <Ignore>
        // items are simply deleted, as that entry never left the available list.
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
    // Nothing moves without a current row or past either end, e.g. row 0 moved up gives target -1.
    if (row < 0 || target < 0 || target >= m_pFileColumns->count())
        return;
    // Taking and inserting change the model's rows, which also re-marks the dates.
    QListWidgetItem *item = m_pFileColumns->takeItem(row);
    m_pFileColumns->insertItem(target, item);
    m_pFileColumns->setCurrentRow(target);
}

void CImportWizardFileColumns::LoadConfiguration(const QString &preset)
{
    // A preset of another program's file also says how the file is read
    // (CSV with a header) and maps its columns by their names.
    quill::ImportDescription &d = m_pWizard->Description();
    // The preset is applied to a copy, so a failed preset leaves the description as it was.
    quill::ImportDescription described = d;
    std::string error;
    if (!quill::ApplyImportPreset(ToStdString(preset), m_pWizard->Lines(), described, error)) {
        // An empty name, the combo's blank first entry, gives no warning when it fails.
        if (!preset.isEmpty())
            ShowNotice(this, QMessageBox::Warning, windowTitle(), ToQString(error));
        return;
    }
    // The grid is rebuilt only when the way the file is read has changed; otherwise its text
    // stays.
    const bool regrid = described.csv != d.csv || described.header != d.header || described.separator != d.separator;
    d = described;
    if (regrid)
        FillGrid();
    const std::vector<int> mapping = d.mapping;
    // All chosen columns go back first, so each preset code finds its entry in the available list.
    QList<int> all;
    for (int row = 0; row < m_pFileColumns->count(); ++row)
        all << row;
    RemoveFileColumns(all);
    for (int code : mapping) {
        AppendFileColumn(code);
        if (code == quill::kImportCodeIgnore)
            continue;
        // The matching available entry is removed; <Ignore> was skipped above, as it stays
        // available.
        for (int row = 0; row < m_pAvailable->count(); ++row)
            if (m_pAvailable->item(row)->data(Qt::UserRole).toInt() == code) {
                delete m_pAvailable->takeItem(row);
                break;
            }
    }
}

bool CImportWizardFileColumns::validatePage()
{
    m_pWizard->Description().mapping = Mapping();
    m_pWizard->Description().dates = DateForm();
    return true;
}

// --- Confirm ------------------------------------------------------------------------

CImportWizardPreImport::CImportWizardPreImport(CImportWizard *wizard)
    : QWizardPage(wizard), m_pWizard(wizard), m_pStatus(new QButtonGroup(this))
{
    setTitle(QStringLiteral("Import Wizard - Confirm"));
    // Once the import has begun there is no way back.
    setCommitPage(true);
    // As the commit page, Back is unavailable once it is left; its commit button keeps the usual
    // Next label.
    setButtonText(QWizard::CommitButton, QStringLiteral("&Next >"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Add all (uncategorized) entries to:"), this);
    auto *boxLayout = new QVBoxLayout(box);
    const char *const names[] = {"&Owned", "O&rdered", "&Wishlist", "&Unclassified"};
    // Button ids are 0 to 3 in the names' order and are read back as ImportStatus in validatePage.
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

// A status with no button of that id leaves the current choice.
void CImportWizardPreImport::initializePage()
{
    // A preset may have chosen already (Letterboxd's watchlist: the wishlist).
    if (QAbstractButton *button = m_pStatus->button(m_pWizard->Description().defaultStatus))
        button->setChecked(true);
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
    // The lines not taken can be many: the text scrolls, and can be copied.
    m_pResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pResult->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_pResult);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
}

void CImportWizardDone::initializePage()
{
    // The import runs only on the first showing of this page.
    if (m_bImported)
        return;
    m_bImported = true;
    // The import runs once the wizard has shown this page, from the event
    // loop: the wizard may be closed while the import runs, and must then
    // not be inside one of its own calls.
    m_pResult->setText(QString::fromLatin1(quill::kImportingCaption));
    // The timer's context is the application, not the page, so it fires regardless; the captured
    // QPointer tells whether the page still exists.
    QTimer::singleShot(0, qApp, [page = QPointer<CImportWizardDone>(this)] {
        if (!page)
            return;
        // An empty result means the wizard went away or the progress window closed; the label is
        // then left untouched.
        if (const std::optional<QString> text = page->m_pWizard->RunImport())
            page->m_pResult->setText(*text);
    });
}

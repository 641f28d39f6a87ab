/*
 * Builds the movie pages of the disc wizard: the begin choice, finding an existing movie, basic
 * movie info, cast, crew, synopsis and the personal page. Each data page copies a DiscEntry into
 * its widgets in Show and writes the widgets back in Take. Several pages also read the sheet's
 * state, such as its disc and movie ids, status and disc format, and call back into it, for
 * example to update the sheet title or close the sheet as cancelled. Name drop-downs and link
 * choosers are filled from the database's named lists through the base page.
 */
#include "entry/MoviePages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "db/QuillDatabase.h"
#include "entry/AddMovieWizard.h"
#include "entry/EntryWidgets.h"
#include "gui/QtStrings.h"
#include "gui/QuillFrame.h"
#include "online/Retrieval.h"

namespace {

// The lowest date of the loan's date fields: "not known" / "no due date".
const QDate kNoLoanDate(1900, 1, 1);

QLabel *WrappedText(const QString &text, QWidget *parent)
{
    // Word wrap lets the long explanation texts follow the page's width.
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// --- Begin -------------------------------------------------------------------

CAddMovieWizardPropPage1::CAddMovieWizardPropPage1(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageBegin, QStringLiteral("Movie Wizard - Begin"))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WrappedText(QStringLiteral("This wizard takes you through a new disc page by page: the movie, "
                                                 "its cast and crew, the disc itself, whether you own, want or "
                                                 "ordered it, and the folders it belongs to."),
                                  this));
    // The group's ids are beginNewMovie and beginExistingMovie, and BeginChoice returns the
    // checked one.
    m_pChoice = new QButtonGroup(this);
    auto *addNew = new QRadioButton(QStringLiteral("&Add new disc and movie"), this);
    auto *addVersion = new QRadioButton(QStringLiteral("Add new disc version of &existing movie"), this);
    addNew->setObjectName(QStringLiteral("beginNewMovie"));
    addVersion->setObjectName(QStringLiteral("beginExistingMovie"));
    m_pChoice->addButton(addNew, beginNewMovie);
    m_pChoice->addButton(addVersion, beginExistingMovie);
    // With one button checked from the start, the exclusive group always has a checked id.
    addNew->setChecked(true);
    layout->addSpacing(12);
    layout->addWidget(addNew);
    layout->addWidget(addVersion);
    layout->addStretch();
}

int CAddMovieWizardPropPage1::BeginChoice() const { return m_pChoice->checkedId(); }

// --- Find Existing Movie -------------------------------------------------------

CAddMovieWizardPropPage2alt::CAddMovieWizardPropPage2alt(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageFindMovie, QStringLiteral("Find Existing Movie"))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WrappedText(
        QStringLiteral("Add a new disc version of an existing movie.  Please note that the new disc version will "
                       "share movie information with the existing disc version(s).  In other words, changes made "
                       "to the movie information for one of the discs will affect the other(s)."),
        this));
    m_pTitle = MakeNameCombo({}, this);
    m_pTitle->setObjectName(QStringLiteral("existingTitle"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Movie &title:"), m_pTitle);
    layout->addLayout(form);
    layout->addStretch();
}

void CAddMovieWizardPropPage2alt::initializePage()
{
    // clear() also empties the edit text, so the typed title is saved first and put back after the
    // refill.
    const QString typed = m_pTitle->currentText();
    m_pTitle->clear();
    // The movie names are read again each time the page is entered, so movies added meanwhile are
    // offered.
    m_pTitle->addItems(ListNamesOf(Db(), kindMovie));
    m_pTitle->setEditText(typed);
}

// Returns whatever is in the field, which need not match a listed movie.
QString CAddMovieWizardPropPage2alt::MovieTitle() const { return m_pTitle->currentText(); }

// --- Basic Movie Info -----------------------------------------------------------

CAddMovieWizardPropPage2::CAddMovieWizardPropPage2(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageMovie, QStringLiteral("Basic Movie Info"))
{
    QFormLayout *form = NewForm();
    m_pTitle = new QLineEdit(this);
    m_pTitle->setObjectName(QStringLiteral("title"));
    m_pYear = new QLineEdit(this);
    m_pYear->setObjectName(QStringLiteral("year"));
    // The year is free text limited to four characters; nothing here checks that it is a number.
    m_pYear->setMaxLength(4);
    m_pYear->setMaximumWidth(70);
    m_pRating = new QComboBox(this);
    m_pRating->setObjectName(QStringLiteral("rating"));
    // The rating is stored as an index into RatingChoices, so the order of the items defines the
    // meaning of entry.rating.
    for (const std::string &rating : RatingChoices())
        m_pRating->addItem(ToQString(rating));
    m_pRuntime = new QSpinBox(this);
    m_pRuntime->setObjectName(QStringLiteral("runtime"));
    m_pRuntime->setRange(0, 65535);
    m_pRuntime->setSuffix(QStringLiteral(" min"));
    m_pStudio = NameCombo(kindStudio);
    m_pStudio->setObjectName(QStringLiteral("studio"));
    m_pCategories = new CLinkChooser(QStringLiteral("Edit Categories"), this);
    m_pCategories->setObjectName(QStringLiteral("categories"));
    OfferNames(m_pCategories, kindCategory);
    m_pCountry = NameCombo(kindCountry);
    m_pCountry->setObjectName(QStringLiteral("country"));
    m_pLanguage = NameCombo(kindLanguage);
    m_pLanguage->setObjectName(QStringLiteral("language"));
    m_pColor = new QCheckBox(QStringLiteral("&Color"), this);
    m_pColor->setObjectName(QStringLiteral("color"));

    form->addRow(QStringLiteral("&Movie title:"), m_pTitle);
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(m_pYear);
    auto *ratingLabel = new QLabel(QStringLiteral("&Rating:"), this);
    ratingLabel->setBuddy(m_pRating);
    yearRow->addSpacing(16);
    yearRow->addWidget(ratingLabel);
    yearRow->addWidget(m_pRating);
    auto *runtimeLabel = new QLabel(QStringLiteral("Run&time:"), this);
    runtimeLabel->setBuddy(m_pRuntime);
    yearRow->addSpacing(16);
    yearRow->addWidget(runtimeLabel);
    yearRow->addWidget(m_pRuntime);
    yearRow->addStretch();
    auto *yearLabel = new QLabel(QStringLiteral("Release &year:"), this);
    yearLabel->setBuddy(m_pYear);
    form->addRow(yearLabel, yearRow);
    form->addRow(QStringLiteral("&Studio:"), m_pStudio);
    form->addRow(QStringLiteral("Cate&gories:"), m_pCategories);
    form->addRow(QStringLiteral("&Country:"), m_pCountry);
    form->addRow(QStringLiteral("&Language:"), m_pLanguage);
    form->addRow(QString(), m_pColor);

    auto *buttons = new QHBoxLayout;
    m_pConsult = new QPushButton(QStringLiteral("&Consult"), this);
    m_pConsult->setObjectName(QStringLiteral("consult"));
    // Consult stays off until a title is typed, because the search needs a title.
    m_pConsult->setEnabled(false);
    m_pConsult->setMenu(ConsultMenu());
    auto *awards = new QPushButton(QStringLiteral("Awards"), this);
    auto *links = new QPushButton(QStringLiteral("&Links..."), this);
    // Awards and Links are shown but never enabled on this page.
    awards->setEnabled(false);
    links->setEnabled(false);
    buttons->addWidget(m_pConsult);
    buttons->addStretch();
    buttons->addWidget(awards);
    buttons->addWidget(links);
    form->addRow(buttons);

    // One handler keeps three things in step with the title: the Consult button, the page's
    // completeness (so the wizard's Next follows isComplete), and the sheet's title.
    connect(m_pTitle, &QLineEdit::textChanged, this, [this] {
        m_pConsult->setEnabled(!m_pTitle->text().isEmpty());
        emit completeChanged();
        Sheet().UpdateSheetTitle();
    });
    setTabOrder(m_pTitle, m_pYear);
    setTabOrder(m_pYear, m_pRating);
    setTabOrder(m_pRating, m_pRuntime);
    setTabOrder(m_pRuntime, m_pStudio);
}

QMenu *CAddMovieWizardPropPage2::ConsultMenu()
{
    // One entry per information site; the browser searches it for the title
    // and the sheet closes as cancelled.
    auto *menu = new QMenu(this);
    for (const QString &name : RetrievalSites()) {
        menu->addAction(name, this, [this, name] {
            CRetrievalRequest request;
            request.site = name;
            request.title = m_pTitle->text();
            request.media = Sheet().DiscFormat();
            // The ids are sent only when both the movie and the disc are known. For a disc not yet
            // stored, the request keeps its default ids.
            if (Sheet().MovieId() != -1 && Sheet().DiscId() != -1) {
                request.movieid = Sheet().MovieId();
                request.dvdid = Sheet().DiscId();
            }
            // Without a frame window, the retrieval is started with a null document.
            CQuillDoc *doc = QuillFrame() ? QuillFrame()->ActiveDocument() : nullptr;
            // The sheet is rejected only when the retrieval started. If it did not start, the
            // sheet stays open.
            if (StartRetrieval(doc, request, this))
                Sheet().reject();
        });
    }
    return menu;
}

// The page counts as complete as soon as the title is non-empty; spaces alone count as a title.
bool CAddMovieWizardPropPage2::isComplete() const { return !m_pTitle->text().isEmpty(); }

QString CAddMovieWizardPropPage2::Title() const { return m_pTitle->text(); }

void CAddMovieWizardPropPage2::Show(const DiscEntry &entry)
{
    m_pTitle->setText(ToQString(entry.title));
    m_pYear->setText(ToQString(entry.year));
    m_pRating->setCurrentIndex(entry.rating);
    m_pRuntime->setValue(entry.runtime);
    SetComboText(m_pStudio, ToQString(entry.studio));
    m_pCategories->SetChosen(ToQStringList(entry.categories));
    SetComboText(m_pCountry, ToQString(entry.country));
    SetComboText(m_pLanguage, ToQString(entry.language));
    m_pColor->setChecked(entry.color);
}

void CAddMovieWizardPropPage2::Take(DiscEntry &entry) const
{
    entry.title = ToStdString(m_pTitle->text());
    entry.year = ToStdString(m_pYear->text());
    // Studio, country and language are trimmed when they are taken; title and year are stored
    // exactly as typed.
    entry.rating = m_pRating->currentIndex();
    entry.runtime = m_pRuntime->value();
    entry.studio = ToStdString(m_pStudio->currentText().trimmed());
    entry.categories = ToStdList(m_pCategories->Chosen());
    entry.country = ToStdString(m_pCountry->currentText().trimmed());
    entry.language = ToStdString(m_pLanguage->currentText().trimmed());
    entry.color = m_pColor->isChecked();
}

// --- Cast --------------------------------------------------------------------

CAddMovieWizardPropPage3::CAddMovieWizardPropPage3(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageCast, QStringLiteral("Cast"))
{
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("castList"));
    m_pList->setHeaderLabels({QStringLiteral("Actor"), QStringLiteral("Character")});
    m_pList->setColumnWidth(0, 150);
    m_pList->setColumnWidth(1, 150);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pActor = NameCombo(kindActor);
    m_pActor->setObjectName(QStringLiteral("actor"));
    m_pCharacter = new QLineEdit(this);
    m_pCharacter->setObjectName(QStringLiteral("character"));
    m_pAdd = new QPushButton(QStringLiteral("&Add"), this);
    m_pDelete = new QPushButton(QStringLiteral("&Delete"), this);
    m_pUp = new QPushButton(QStringLiteral("&Up"), this);
    m_pDown = new QPushButton(QStringLiteral("D&own"), this);
    m_pAdd->setObjectName(QStringLiteral("castAdd"));
    m_pDelete->setObjectName(QStringLiteral("castDelete"));
    m_pUp->setObjectName(QStringLiteral("castUp"));
    m_pDown->setObjectName(QStringLiteral("castDown"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("A&ctor:"), m_pActor);
    fields->addRow(QStringLiteral("Character:"), m_pCharacter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ListWithButtons(m_pList, {m_pAdd, m_pDelete, m_pUp, m_pDown}), 1);

    connect(m_pActor, &QComboBox::editTextChanged, this, &CAddMovieWizardPropPage3::UpdateButtons);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, &CAddMovieWizardPropPage3::UpdateButtons);
    connect(m_pAdd, &QPushButton::clicked, this, &CAddMovieWizardPropPage3::OnAdd);
    connect(m_pDelete, &QPushButton::clicked, this, &CAddMovieWizardPropPage3::OnDelete);
    connect(m_pUp, &QPushButton::clicked, this, [this] { OnMove(true); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { OnMove(false); });
    // Enter in the actor or the character field adds the row.
    const auto addOnEnter = [this] {
        if (m_pAdd->isEnabled())
            OnAdd();
    };
    connect(m_pCharacter, &QLineEdit::returnPressed, this, addOnEnter);
    connect(m_pActor->lineEdit(), &QLineEdit::returnPressed, this, addOnEnter);
    setTabOrder(m_pActor, m_pCharacter);
    setTabOrder(m_pCharacter, m_pList);
    UpdateButtons();
}

void CAddMovieWizardPropPage3::Fill(const std::vector<CastRow> &rows, const std::vector<bool> &selected)
{
    // m_rows holds the cast, and the tree is rebuilt from it on every change. Row i of the tree is
    // always m_rows[i], which Selected and OnDelete rely on.
    m_rows = rows;
    m_pList->clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto *item = new QTreeWidgetItem(m_pList, {ToQString(rows[i].actor), ToQString(rows[i].character)});
        // A selection vector shorter than the rows, including an empty one, leaves the extra rows
        // unselected.
        item->setSelected(i < selected.size() && selected[i]);
    }
    UpdateButtons();
}

std::vector<bool> CAddMovieWizardPropPage3::Selected() const
{
    // Sized from m_rows and indexed by tree row, so the tree and m_rows must have the same number
    // of rows.
    std::vector<bool> selected(m_rows.size(), false);
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        selected[static_cast<size_t>(i)] = m_pList->topLevelItem(i)->isSelected();
    return selected;
}

void CAddMovieWizardPropPage3::UpdateButtons()
{
    const bool rows = !m_rows.empty();
    // Add needs an actor name that is not blank; the character may be empty.
    m_pAdd->setEnabled(!m_pActor->currentText().trimmed().isEmpty());
    // Delete, Up and Down are enabled whenever there are rows, even with nothing selected. In that
    // case OnDelete removes nothing.
    m_pDelete->setEnabled(rows);
    m_pUp->setEnabled(rows);
    m_pDown->setEnabled(rows);
}

void CAddMovieWizardPropPage3::OnAdd()
{
    std::vector<CastRow> rows = m_rows;
    // AddCastRow returns the index of the row it affected, and only that row is selected after the
    // refill.
    const size_t index =
        AddCastRow(rows, ToStdString(m_pActor->currentText().trimmed()), ToStdString(m_pCharacter->text()));
    std::vector<bool> selected(rows.size(), false);
    selected[index] = true;
    Fill(rows, selected);
    // Both the index and the edit text are reset so the field is empty for the next actor, and
    // focus returns to it for fast entry.
    m_pActor->setCurrentIndex(-1);
    m_pActor->setEditText(QString());
    m_pCharacter->clear();
    m_pActor->setFocus();
}

void CAddMovieWizardPropPage3::OnDelete()
{
    const std::vector<bool> selected = Selected();
    std::vector<CastRow> rows;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!selected[i])
            rows.push_back(m_rows[i]);
    // The remaining rows are refilled with no selection.
    Fill(rows, {});
}

void CAddMovieWizardPropPage3::OnMove(bool up)
{
    std::vector<CastRow> rows = m_rows;
    std::vector<bool> selected = Selected();
    // MoveRows works on copies of the rows and the selection, and both are refilled together.
    MoveRows(rows, selected, up);
    Fill(rows, selected);
}

void CAddMovieWizardPropPage3::Show(const DiscEntry &entry) { Fill(entry.cast, {}); }

void CAddMovieWizardPropPage3::Take(DiscEntry &entry) const { entry.cast = m_rows; }

// --- Crew --------------------------------------------------------------------

CAddMovieWizardPropPageCrew::CAddMovieWizardPropPageCrew(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageCrew, QStringLiteral("Crew"))
{
    // Entry i of this table fills m_pLists[i], which Show and Take map to entry.crew[i]. The order
    // of the table therefore decides which crew list each chooser edits.
    const struct {
        const char *label, *command, *name;
        ListKind kind;
    } lists[kCrewListCount] = {
        {"&Directed by:", "Edit Directors", "directors", kindDirector},
        {"&Produced by:", "Edit Producers", "producers", kindProducer},
        {"&Music by:", "Edit Composers", "composers", kindComposer},
        {"&Written by:", "Edit Writers", "writers", kindWriter},
        {"&Cinematography by:", "Edit Cinematographers", "cinematographers", kindCinematographer},
    };
    QFormLayout *form = NewForm();
    for (int i = 0; i < kCrewListCount; ++i) {
        auto *chooser = new CLinkChooser(QString::fromLatin1(lists[i].command), this);
        chooser->setObjectName(QString::fromLatin1(lists[i].name));
        OfferNames(chooser, lists[i].kind);
        form->addRow(QString::fromLatin1(lists[i].label), chooser);
        m_pLists[static_cast<size_t>(i)] = chooser;
    }
}

void CAddMovieWizardPropPageCrew::Show(const DiscEntry &entry)
{
    for (size_t i = 0; i < m_pLists.size(); ++i)
        m_pLists[i]->SetChosen(ToQStringList(entry.crew[i]));
}

void CAddMovieWizardPropPageCrew::Take(DiscEntry &entry) const
{
    for (size_t i = 0; i < m_pLists.size(); ++i)
        entry.crew[i] = ToStdList(m_pLists[i]->Chosen());
}

// --- Synopsis ------------------------------------------------------------------

CAddMovieWizardPropPageSynopsis::CAddMovieWizardPropPageSynopsis(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pageSynopsis, QStringLiteral("Synopsis"))
{
    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName(QStringLiteral("synopsis"));
    // Tab moves to the next control instead of typing a tab into the synopsis; the notes field
    // does the same.
    m_pText->setTabChangesFocus(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
}

void CAddMovieWizardPropPageSynopsis::Show(const DiscEntry &entry) { m_pText->setPlainText(ToQString(entry.synopsis)); }

void CAddMovieWizardPropPageSynopsis::Take(DiscEntry &entry) const
{
    entry.synopsis = ToStdString(m_pText->toPlainText());
}

// --- Personal ------------------------------------------------------------------

CAddMovieWizardPropPagePersonal::CAddMovieWizardPropPagePersonal(CAddMovieWizard &sheet)
    : CDiscPage(sheet, pagePersonal, QStringLiteral("Personal"))
{
    QFormLayout *form = NewForm();
    m_pRating = new QSpinBox(this);
    m_pRating->setObjectName(QStringLiteral("personalRating"));
    // The lowest value stands for "no rating"; the scale shows beside it.
    m_pRating->setRange(-1, quill::kPersonalRatingMax);
    m_pRating->setSpecialValueText(QStringLiteral("None"));
    m_pRating->setSuffix(QStringLiteral(" of %1").arg(quill::kPersonalRatingMax));
    m_pRating->setToolTip(QStringLiteral("Your rating from 0 to %1").arg(quill::kPersonalRatingMax));
    m_pRating->setMaximumWidth(120);
    m_pLocation = NameCombo(kindLocation);
    m_pLocation->setObjectName(QStringLiteral("location"));
    m_pNotes = new QPlainTextEdit(this);
    m_pNotes->setObjectName(QStringLiteral("notes"));
    m_pNotes->setTabChangesFocus(true);
    m_pCatalogId = new QLineEdit(this);
    m_pCatalogId->setObjectName(QStringLiteral("personalCatalogId"));
    form->addRow(QStringLiteral("Rating (0 to %1):").arg(quill::kPersonalRatingMax), m_pRating);
    form->addRow(QStringLiteral("Storage location:"), m_pLocation);
    form->addRow(QStringLiteral("Notes:"), m_pNotes);
    form->addRow(QStringLiteral("Personal Catalog ID:"), m_pCatalogId);

    m_pLoan = new QGroupBox(QStringLiteral("Loan"), this);
    m_pLoan->setObjectName(QStringLiteral("loan"));
    m_pBorrower = NameCombo(kindPerson);
    m_pBorrower->setObjectName(QStringLiteral("borrower"));
    m_pBorrower->setToolTip(QStringLiteral("Empty while the disc is at home"));
    // Each date field's lowest date is kNoLoanDate, and the special text is shown at that date.
    // Starting there means an unset date reads "not known" or "no due date".
    auto dateEdit = [this](const char *name, const QString &none) {
        auto *edit = new QDateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setMinimumDate(kNoLoanDate);
        edit->setSpecialValueText(none);
        edit->setDate(kNoLoanDate);
        return edit;
    };
    m_pLentOn = dateEdit("lentOn", QStringLiteral("not known"));
    m_pDueOn = dateEdit("dueOn", QStringLiteral("no due date"));
    m_pLoanNote = new QLineEdit(this);
    m_pLoanNote->setObjectName(QStringLiteral("loanNote"));
    auto *loanForm = new QFormLayout(m_pLoan);
    loanForm->addRow(QStringLiteral("Lent to:"), m_pBorrower);
    loanForm->addRow(QStringLiteral("Lent on:"), m_pLentOn);
    loanForm->addRow(QStringLiteral("Due on:"), m_pDueOn);
    loanForm->addRow(QStringLiteral("Note:"), m_pLoanNote);
    form->addRow(m_pLoan);
}

void CAddMovieWizardPropPagePersonal::StatusChanged(int status)
{
    // Location applies only to an owned disc.
    m_pLocation->setEnabled(status == statusOwned);
    // Only a disc already in the collection and owned is lent.
    m_pLoan->setVisible(Sheet().DiscId() != -1);
    // The loan box can be visible but disabled when the disc is in the collection but not owned.
    m_pLoan->setEnabled(status == statusOwned);
}

void CAddMovieWizardPropPagePersonal::showEvent(QShowEvent *event)
{
    // The status may have been changed on another page since Show ran, so it is read again each
    // time the page appears.
    StatusChanged(Sheet().Status());
    CDiscPage::showEvent(event);
}

void CAddMovieWizardPropPagePersonal::Show(const DiscEntry &entry)
{
    // A stored rating above the maximum is capped. One below -1 is raised to -1 by the spin box's
    // range, which shows "None".
    m_pRating->setValue(std::min(entry.personalRating, quill::kPersonalRatingMax));
    SetComboText(m_pLocation, ToQString(entry.location));
    m_pNotes->setPlainText(ToQString(entry.notes));
    m_pCatalogId->setText(ToQString(entry.personalCatalogId));
    SetComboText(m_pBorrower, ToQString(entry.loanBorrower));
    // An invalid stored date is shown as the lowest date, so it reads "not known" or "no due
    // date".
    m_pLentOn->setDate(entry.loanedOn.IsValid() ? ToQDate(entry.loanedOn) : kNoLoanDate);
    m_pDueOn->setDate(entry.loanDue.IsValid() ? ToQDate(entry.loanDue) : kNoLoanDate);
    m_pLoanNote->setText(ToQString(entry.loanNote));
    // The page is enabled for the entry's own status; showEvent later uses the sheet's status.
    StatusChanged(entry.status);
}

void CAddMovieWizardPropPagePersonal::Take(DiscEntry &entry) const
{
    entry.personalRating = m_pRating->value();
    entry.location = ToStdString(m_pLocation->currentText().trimmed());
    entry.notes = ToStdString(m_pNotes->toPlainText());
    entry.personalCatalogId = ToStdString(m_pCatalogId->text());
    entry.loanBorrower = ToStdString(m_pBorrower->currentText().trimmed());
    auto date = [](const QDateEdit *edit) {
        // The lowest date maps back to a null date, so "not known" and "no due date" are stored as
        // no date.
        return edit->date() == kNoLoanDate ? COleDateTime::Null() : FromQDate(edit->date());
    };
    // With no borrower, the loan dates and note are stored empty, whatever the loan fields show.
    entry.loanedOn = entry.loanBorrower.empty() ? COleDateTime::Null() : date(m_pLentOn);
    entry.loanDue = entry.loanBorrower.empty() ? COleDateTime::Null() : date(m_pDueOn);
    entry.loanNote = entry.loanBorrower.empty() ? std::string() : ToStdString(m_pLoanNote->text());
}

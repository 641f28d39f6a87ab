/*
 * Builds the movie find dialog as a tab sheet of eight pages, each of which copies its controls
 * into its own members of one shared FindFields. Fields() has every page write into a single fresh
 * struct, in tab order, and adds the record of which tabs were viewed. OnFind turns those fields
 * into a CDVDMovieQuery. In search mode it opens a results window and hides the dialog; in filter
 * mode it stores the query and accepts, which ends AskFilter's exec. SessionDialog keeps one
 * dialog per collection and mode in a static table, so its criteria last between uses until the
 * collection is destroyed.
 */
#include "views/FindMovieDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "db/ValueCodes.h"
#include "entry/NumberEdit.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillFrame.h"
#include "query/ListEditor.h"
#include "views/FindResults.h"
#include "views/PickListDialog.h"

using namespace quill;

// Title of the filter-mode dialog, also used by FilterIntoResults as the title of its results
// window.
const char *const CFindMovieDialog::kTitle = "Filter Movies";
// Title of the search-mode dialog, chosen by SessionDialog when search is true.
const char *const CFindMovieDialog::kSearchTitle = "Find Movie";

// One page of the sheet: its controls copied into the fields.
class CFindMoviePage : public QWidget {
public:
    // Keeps a reference to the database, not a copy. The pick buttons' lambdas reach the same
    // database later, so it must outlive the page.
    CFindMoviePage(CQuillDatabase &db, QWidget *parent) : QWidget(parent), m_db(db) {}
    // Each page writes only its own members. Fields() calls every page on one struct, so no two
    // pages may write the same member.
    virtual void Read(FindFields &fields) const = 0;

protected:
    CQuillDatabase &m_db;
};

namespace {

// Both overloads trim whitespace, so a field holding only spaces reads as an empty string, the
// same as an untouched one.
std::string Text(const QLineEdit *edit) { return ToStdString(edit->text().trimmed()); }
std::string Text(const QComboBox *combo) { return ToStdString(combo->currentText().trimmed()); }

// A list's names with an empty first entry.
QComboBox *NameChoice(CQuillDatabase &db, ListKind kind, QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    // The empty first entry is the "no criterion" choice; Text() reads it as an empty string.
    combo->addItem(QString());
    for (const std::string &n : ReadListNames(db, kind))
        combo->addItem(ToQString(n));
    // A fixed minimum content length keeps long names in the database from widening the combo and
    // the page.
    combo->setMinimumContentsLength(18);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// The entries are in the order less, equal, more, with equal chosen at the start. Read() copies
// the current index unchanged into a ...Choice field, so 0, 1 and 2 carry the meaning of this
// order.
QComboBox *Comparison(QWidget *parent, const char *less, const char *equal, const char *more)
{
    auto *combo = new QComboBox(parent);
    combo->addItems({QString::fromLatin1(less), QString::fromLatin1(equal), QString::fromLatin1(more)});
    combo->setCurrentIndex(1);
    return combo;
}

// A number field: digits only, or an amount with at most two decimals.
CNumberEdit *NumberEdit(QWidget *parent, NumberInputMode mode, const QString &name)
{
    // The mode decides between digits only and a decimal amount. The width is capped at 90 so the
    // short number does not stretch across the grid column.
    auto *edit = new CNumberEdit(parent);
    edit->setObjectName(name);
    edit->SetMode(mode);
    edit->setMaximumWidth(90);
    return edit;
}

// A tristate box left partially checked reads as triUndetermined. Because the boxes start
// partially checked, that state stands for "no criterion".
TriState ReadTriState(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return triChecked;
    case Qt::Unchecked: return triCleared;
    default: return triUndetermined;
    }
}

// Exact starts checked. Callers that want partial matching clear it, as CFindMovieNamesPage does
// for rowExact false.
QCheckBox *ExactBox(QWidget *parent)
{
    auto *box = new QCheckBox(QStringLiteral("Exact"), parent);
    box->setChecked(true);
    return box;
}

// A single name: the text, "Exact" and "..." to pick it from the list.
struct NameRow {
    QLineEdit *edit;
    QCheckBox *exact;

    // Fills one grid row with label, edit, "..." button and Exact in columns 0 to 3, then tabs
    // through them in that order.
    NameRow(QGridLayout *grid, int row, const QString &caption, CQuillDatabase &db, ListKind kind, QWidget *page,
            const QString &name)
        : edit(new QLineEdit(page)), exact(ExactBox(page))
    {
        edit->setObjectName(name);
        auto *label = new QLabel(caption, page);
        label->setBuddy(edit);
        auto *pick = new QPushButton(QStringLiteral("..."), page);
        // With auto-default off, Enter pressed in the edit still triggers the dialog's default
        // Find button instead of this one.
        pick->setAutoDefault(false);
        // Sized to four dots plus 16 pixels of padding, so the button stays narrow whatever the
        // style.
        pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(pick, row, 2);
        grid->addWidget(exact, row, 3);
        QWidget::setTabOrder(edit, pick);
        QWidget::setTabOrder(pick, exact);
        // The lambda copies the edit pointer rather than the row. The page is used as the
        // connection's context, so the connection ends when the page is destroyed.
        QLineEdit *target = edit;
        QObject::connect(pick, &QPushButton::clicked, page, [target, &db, kind, page] {
            // Single selection (false). Only the first chosen name is used, and an empty result,
            // such as a cancel, leaves the text unchanged.
            const QStringList chosen = CPickListDialog::Pick(page, db, kind, false);
            if (!chosen.isEmpty())
                target->setText(chosen.first());
        });
    }
    // Gives the trimmed text and the Exact flag. An empty name is passed on as it is.
    FindName Read() const { return {Text(edit), exact->isChecked()}; }
};

// A list of names: an editable combo whose entries are the chosen names,
// "Add", "Find", "Delete", "One of" / "All of" and "Exact".
class NameListBox : public QGroupBox {
public:
    NameListBox(const QString &caption, CQuillDatabase &db, ListKind kind, QWidget *parent, const QString &name)
        : QGroupBox(caption, parent),
          m_pCombo(new QComboBox(this)),
          m_pAll(new QRadioButton(QStringLiteral("All of"), this)),
          m_pExact(ExactBox(this))
    {
        m_pCombo->setObjectName(name);
        m_pCombo->setEditable(true);
        // NoInsert stops Enter from turning the typed text into an item, so entries come only from
        // Add and Find.
        m_pCombo->setInsertPolicy(QComboBox::NoInsert);
        m_pCombo->setMinimumContentsLength(22);
        auto *one = new QRadioButton(QStringLiteral("One of"), this);
        // "All of" starts checked. Both radio buttons are children of this group box, so they are
        // exclusive with each other.
        m_pAll->setChecked(true);
        auto *add = new QPushButton(QStringLiteral("Add"), this);
        auto *find = new QPushButton(QStringLiteral("Find"), this);
        auto *remove = new QPushButton(QStringLiteral("Delete"), this);
        // Turns off auto-default so that Enter keeps triggering the dialog's Find button.
        for (QPushButton *b : {add, find, remove})
            b->setAutoDefault(false);
        auto *grid = new QGridLayout(this);
        // The combo spans columns 0 to 2 above the two radio buttons and Exact. Stretching column
        // 2 takes up the spare width.
        grid->addWidget(m_pCombo, 0, 0, 1, 3);
        grid->addWidget(add, 0, 3);
        grid->addWidget(find, 0, 4);
        grid->addWidget(remove, 0, 5);
        grid->addWidget(one, 1, 0);
        grid->addWidget(m_pAll, 1, 1);
        grid->addWidget(m_pExact, 1, 2);
        grid->setColumnStretch(2, 1);
        // Tab goes along the rows as they are seen.
        QWidget *order[] = {m_pCombo, add, find, remove, one, m_pAll, m_pExact};
        // Chains neighbouring pairs: the seven widgets give six setTabOrder calls, from combo to
        // Add through "All of" to Exact.
        for (size_t i = 1; i < std::size(order); ++i)
            setTabOrder(order[i - 1], order[i]);
        // Adds the trimmed edit text. AddEntries drops an empty name, so Add on a blank edit only
        // clears the text.
        connect(add, &QPushButton::clicked, this, [this] {
            AddEntries({m_pCombo->currentText().trimmed()});
            m_pCombo->setEditText(QString());
        });
        // Multiple selection (true). On cancel or an empty pick the edit text is left as it is.
        connect(find, &QPushButton::clicked, this, [this, &db, kind] {
            const QStringList chosen = CPickListDialog::Pick(this, db, kind, true);
            if (chosen.isEmpty())
                return;
            AddEntries(chosen);
            m_pCombo->setEditText(QString());
        });
        // findText matches exactly and case-sensitively on the untrimmed text. If no entry
        // matches, only the edit text is cleared.
        connect(remove, &QPushButton::clicked, this, [this] {
            const int index = m_pCombo->findText(m_pCombo->currentText());
            if (index >= 0)
                m_pCombo->removeItem(index);
            m_pCombo->setEditText(QString());
        });
    }
    // Gives the entries plus any typed text that has not been added. For example, entries
    // {"Drama","Comedy"} with "Drama" still in the edit give an empty editText, so Drama counts
    // once.
    FindNameList Read() const
    {
        FindNameList list;
        list.editText = ToStdString(m_pCombo->currentText().trimmed());
        for (int i = 0; i < m_pCombo->count(); ++i)
            list.entries.push_back(ToStdString(m_pCombo->itemText(i)));
        // The edit text showing an entry is that entry, not a second one.
        if (std::find(list.entries.begin(), list.entries.end(), list.editText) != list.entries.end())
            list.editText.clear();
        list.exact = m_pExact->isChecked();
        list.matchAll = m_pAll->isChecked();
        return list;
    }

private:
    // Copies the current items, lets AddChosenNames extend that list with the non-empty picks,
    // then appends only the entries past the combo's old count. Items already in the combo are
    // never rewritten.
    void AddEntries(const QStringList &names)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < m_pCombo->count(); ++i)
            entries.push_back(ToStdString(m_pCombo->itemText(i)));
        std::vector<std::string> chosen;
        for (const QString &n : names)
            if (!n.isEmpty())
                chosen.push_back(ToStdString(n));
        AddChosenNames(entries, chosen);
        for (size_t i = m_pCombo->count(); i < entries.size(); ++i)
            m_pCombo->addItem(ToQString(entries[i]));
    }

    QComboBox *m_pCombo;
    QRadioButton *m_pAll;
    QCheckBox *m_pExact;
};

// --- The pages ------------------------------------------------------------------

// A single name above a list of names: the "Movie" and "People" pages.
class CFindMovieNamesPage : public CFindMoviePage {
public:
    // Describes one names page: captions, list kinds, object names, and pointers to the FindFields
    // members that the row and the list fill. This lets one class serve both the Movie and People
    // pages.
    struct Layout {
        const char *rowCaption;
        ListKind rowKind;
        const char *rowName;
        // A pointer to member: Read() writes through it with f.*row, so the layout, not the class,
        // picks the target member.
        FindName FindFields::*row;
        const char *listCaption;
        ListKind listKind;
        const char *listName;
        FindNameList FindFields::*list;
        // Whether the single name must match whole at first: a title is
        // mostly typed in part, a person's name whole.
        bool rowExact = true;
    };
    CFindMovieNamesPage(CQuillDatabase &db, QWidget *parent, const Layout &layout)
        : CFindMoviePage(db, parent), m_layout(layout)
    {
        auto *box = new QVBoxLayout(this);
        auto *grid = new QGridLayout;
        m_row = std::make_unique<NameRow>(grid, 0, QString::fromLatin1(layout.rowCaption), db, layout.rowKind, this,
                                          QString::fromLatin1(layout.rowName));
        // Overrides ExactBox's checked default with the layout's choice.
        m_row->exact->setChecked(layout.rowExact);
        box->addLayout(grid);
        m_list = new NameListBox(QString::fromLatin1(layout.listCaption), db, layout.listKind, this,
                                 QString::fromLatin1(layout.listName));
        box->addWidget(m_list);
        box->addStretch();
    }
    void Read(FindFields &f) const override
    {
        // On the Movie page these assignments fill f.title and f.categories; on the People page,
        // f.director and f.actors.
        f.*m_layout.row = m_row->Read();
        f.*m_layout.list = m_list->Read();
    }

private:
    Layout m_layout;
    std::unique_ptr<NameRow> m_row;
    NameListBox *m_list;
};

class CFindMovieBasicPropPage : public CFindMovieNamesPage {
public:
    // Title matching starts partial (rowExact false). Categories use the list box.
    CFindMovieBasicPropPage(CQuillDatabase &db, QWidget *parent)
        : CFindMovieNamesPage(db, parent,
                              {"Movie &title:", kindMovie, "title", &FindFields::title, "Category", kindCategory,
                               "categories", &FindFields::categories, false})
    {
    }
};

class CFindMovieDetailsPropPage : public CFindMoviePage {
public:
    CFindMovieDetailsPropPage(CQuillDatabase &db, QWidget *parent) : CFindMoviePage(db, parent)
    {
        auto *grid = new QGridLayout(this);
        m_yearChoice = Comparison(this, "before (<=)", "in (=)", "after (>=)");
        m_year = NumberEdit(this, numberDigits, QStringLiteral("year"));
        // Caps the year at four digits; NumberEdit already restricts it to digits.
        m_year->setMaxLength(4);
        AddRow(grid, 0, QStringLiteral("&Released:"), m_yearChoice, m_year, QStringLiteral("(year)"));
        m_studio = NameChoice(db, kindStudio, this, QStringLiteral("studio"));
        auto *studioLabel = new QLabel(QStringLiteral("&Studio:"), this);
        studioLabel->setBuddy(m_studio);
        grid->addWidget(studioLabel, 1, 0);
        grid->addWidget(m_studio, 1, 1, 1, 3);
        m_ratingChoice = Comparison(this, "at most (<=)", "is (=)", "at least (>=)");
        m_rating = new QComboBox(this);
        m_rating->setObjectName(QStringLiteral("rating"));
        // Because of the empty first item, Read() subtracts one: blank gives -1 (no criterion),
        // "not rated" gives 0, "G" 1, through "NC-17" at 5.
        m_rating->addItems({QString(), "not rated", "G", "PG", "PG-13", "R", "NC-17"});
        AddRow(grid, 2, QStringLiteral("R&ating:"), m_ratingChoice, m_rating, {});
        m_runtimeChoice = Comparison(this, "at most (<=)", "is (=)", "at least (>=)");
        m_runtime = NumberEdit(this, numberDigits, QStringLiteral("runtime"));
        AddRow(grid, 3, QStringLiteral("R&untime:"), m_runtimeChoice, m_runtime, QStringLiteral("minutes"));
        grid->setColumnStretch(3, 1);
        grid->setRowStretch(4, 1);
    }
    void Read(FindFields &f) const override
    {
        f.year = Text(m_year);
        // Comparison indices are copied raw (0 <=, 1 =, 2 >=) next to the value text.
        f.yearChoice = m_yearChoice->currentIndex();
        f.runtime = Text(m_runtime);
        f.runtimeChoice = m_runtimeChoice->currentIndex();
        f.studio = Text(m_studio);
        f.rating = m_rating->currentIndex() - 1;
        f.ratingChoice = m_ratingChoice->currentIndex();
    }

private:
    // The label's buddy is the comparison combo, so the mnemonic puts focus on it first. The unit
    // label is added only when one is given.
    void AddRow(QGridLayout *grid, int row, const QString &caption, QComboBox *choice, QWidget *value,
                const QString &unit)
    {
        auto *label = new QLabel(caption, this);
        label->setBuddy(choice);
        grid->addWidget(label, row, 0);
        grid->addWidget(choice, row, 1);
        grid->addWidget(value, row, 2);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, this), row, 3);
    }

    QComboBox *m_yearChoice, *m_studio, *m_ratingChoice, *m_rating, *m_runtimeChoice;
    QLineEdit *m_year, *m_runtime;
};

class CFindMoviePeoplePropPage : public CFindMovieNamesPage {
public:
    // The director row keeps Layout's default rowExact of true, so a name must match whole unless
    // Exact is cleared.
    CFindMoviePeoplePropPage(CQuillDatabase &db, QWidget *parent)
        : CFindMovieNamesPage(db, parent,
                              {"&Directed by:", kindDirector, "director", &FindFields::director, "Starring", kindActor,
                               "actors", &FindFields::actors})
    {
    }
};

class CFindMovieCrewPropPage : public CFindMoviePage {
public:
    // Four name rows in grid rows 0 to 3. Stretching row 4 takes up the extra height so the rows
    // stay at the top.
    CFindMovieCrewPropPage(CQuillDatabase &db, QWidget *parent) : CFindMoviePage(db, parent)
    {
        auto *grid = new QGridLayout(this);
        m_producer = std::make_unique<NameRow>(grid, 0, QStringLiteral("&Produced by:"), db, kindProducer, this,
                                               QStringLiteral("producer"));
        m_writer = std::make_unique<NameRow>(grid, 1, QStringLiteral("&Written by:"), db, kindWriter, this,
                                             QStringLiteral("writer"));
        m_cinematographer = std::make_unique<NameRow>(grid, 2, QStringLiteral("&Cinematogr.:"), db, kindCinematographer,
                                                      this, QStringLiteral("cinematographer"));
        m_composer = std::make_unique<NameRow>(grid, 3, QStringLiteral("&Music by:"), db, kindComposer, this,
                                               QStringLiteral("composer"));
        grid->setRowStretch(4, 1);
    }
    void Read(FindFields &f) const override
    {
        f.producer = m_producer->Read();
        f.writer = m_writer->Read();
        f.cinematographer = m_cinematographer->Read();
        f.composer = m_composer->Read();
    }

private:
    std::unique_ptr<NameRow> m_producer, m_writer, m_cinematographer, m_composer;
};

class CFindMovieDVDBasicsPropPage : public CFindMoviePage {
public:
    CFindMovieDVDBasicsPropPage(CQuillDatabase &db, QWidget *parent) : CFindMoviePage(db, parent)
    {
        auto *grid = new QGridLayout(this);
        m_releaseStudio = NameChoice(db, kindStudio, this, QStringLiteral("releaseStudio"));
        m_edition = NameChoice(db, kindEdition, this, QStringLiteral("edition"));
        m_aspect = new QComboBox(this);
        m_aspect->setObjectName(QStringLiteral("aspectRatio"));
        m_aspect->addItem(QString());
        for (const std::string &ratio : ReadAspectRatios(db))
            m_aspect->addItem(ToQString(ratio));
        m_region = new QComboBox(this);
        m_region->setObjectName(QStringLiteral("region"));
        // After the minus one in Read(), blank gives -1 and "0 (all)" gives 0. Each numbered item
        // then reads as its own number, for example "3" at index 4 reads as 3.
        m_region->addItems({QString(), "0 (all)", "1", "2", "3", "4"});
        m_video = new QComboBox(this);
        m_video->setObjectName(QStringLiteral("videoFormat"));
        // Read() maps blank to -1, NTSC to 0 and PAL to 1.
        m_video->addItems({QString(), "NTSC", "PAL"});
        int row = 0;
        // Each pair gives a caption and its combo. row advances once per pair, so the combos take
        // rows 0 to 4 and the check boxes follow from row 5.
        for (auto [caption, combo] : {std::pair{"Release &Studio:", m_releaseStudio},
                                      {"&Edition:", m_edition},
                                      {"Aspect &Ratio:", m_aspect},
                                      {"Region &Coding:", m_region},
                                      {"&Video Format:", m_video}}) {
            auto *label = new QLabel(QString::fromLatin1(caption), this);
            label->setBuddy(combo);
            grid->addWidget(label, row, 0);
            grid->addWidget(combo, row++, 1);
        }
        m_anamorphic = new QCheckBox(QStringLiteral("&Anamorphic"), this);
        m_closedCaption = new QCheckBox(QStringLiteral("Closed capti&oned"), this);
        // Both boxes start partially checked, which ReadTriState reads as "no criterion".
        for (QCheckBox *box : {m_anamorphic, m_closedCaption}) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            grid->addWidget(box, row++, 1);
        }
        m_barcode = new QLineEdit(this);
        m_barcode->setObjectName(QStringLiteral("barcode"));
        m_barcode->setMaxLength(20);
        m_barcode->setPlaceholderText(QStringLiteral("UPC or EAN, or a part of one"));
        auto *barcodeLabel = new QLabel(QStringLiteral("&Barcode:"), this);
        barcodeLabel->setBuddy(m_barcode);
        grid->addWidget(barcodeLabel, row, 0);
        grid->addWidget(m_barcode, row++, 1);
        grid->setColumnStretch(2, 1);
        // The row after the barcode takes up the spare height, and column 2 the spare width.
        grid->setRowStretch(row, 1);
    }
    void Read(FindFields &f) const override
    {
        f.releaseStudio = Text(m_releaseStudio);
        f.edition = Text(m_edition);
        f.aspectRatio = Text(m_aspect);
        f.region = m_region->currentIndex() - 1;
        f.videoFormat = m_video->currentIndex() - 1;
        f.anamorphic = ReadTriState(m_anamorphic);
        f.closedCaption = ReadTriState(m_closedCaption);
        f.barcode = Text(m_barcode);
    }

private:
    QComboBox *m_releaseStudio, *m_edition, *m_aspect, *m_region, *m_video;
    QCheckBox *m_anamorphic, *m_closedCaption;
    QLineEdit *m_barcode;
};

class CFindMovieDVDDetailsPropPage : public CFindMoviePage {
public:
    CFindMovieDVDDetailsPropPage(CQuillDatabase &db, QWidget *parent) : CFindMoviePage(db, parent)
    {
        auto *layout = new QVBoxLayout(this);
        auto *grid = new QGridLayout;
        m_msrpChoice = Comparison(this, "at most (<=)", "is (=)", "at least (>=)");
        // Decimal mode allows an amount with at most two decimals.
        m_msrp = NumberEdit(this, numberDecimal, QStringLiteral("msrp"));
        auto *msrpLabel = new QLabel(QStringLiteral("&MSRP:"), this);
        msrpLabel->setBuddy(m_msrpChoice);
        grid->addWidget(msrpLabel, 0, 0);
        grid->addWidget(m_msrpChoice, 0, 1);
        grid->addWidget(m_msrp, 0, 2);
        // The date picker holds no date until the box is checked.
        m_hasDate = new QCheckBox(QStringLiteral("Release &Date:"), this);
        m_dateChoice = Comparison(this, "on or before (<=)", "on (=)", "on or after (>=)");
        // Starts at today's date but disabled. The toggled connection below enables it only while
        // the check box is checked.
        m_date = new QDateEdit(QDate::currentDate(), this);
        m_date->setObjectName(QStringLiteral("releaseDate"));
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        m_date->setEnabled(false);
        connect(m_hasDate, &QCheckBox::toggled, m_date, &QWidget::setEnabled);
        grid->addWidget(m_hasDate, 1, 0);
        grid->addWidget(m_dateChoice, 1, 1);
        grid->addWidget(m_date, 1, 2);
        grid->setColumnStretch(3, 1);
        layout->addLayout(grid);
        m_features = new NameListBox(QStringLiteral("Features"), db, kindFeature, this, QStringLiteral("features"));
        layout->addWidget(m_features);
        layout->addStretch();
    }
    void Read(FindFields &f) const override
    {
        f.msrp = Text(m_msrp);
        f.msrpChoice = m_msrpChoice->currentIndex();
        // releaseDate is set only while the box is checked; otherwise it keeps the value
        // FindFields starts with. The date's time is midnight.
        if (m_hasDate->isChecked()) {
            const QDate d = m_date->date();
            f.releaseDate = COleDateTime(d.year(), d.month(), d.day(), 0, 0, 0);
        }
        // The comparison index is copied even when no date is set.
        f.releaseDateChoice = m_dateChoice->currentIndex();
        f.features = m_features->Read();
    }

private:
    QComboBox *m_msrpChoice, *m_dateChoice;
    QLineEdit *m_msrp;
    QCheckBox *m_hasDate;
    QDateEdit *m_date;
    NameListBox *m_features;
};

class CFindMovieDVDLanguagesPropPage : public CFindMoviePage {
public:
    CFindMovieDVDLanguagesPropPage(CQuillDatabase &db, QWidget *parent) : CFindMoviePage(db, parent)
    {
        auto *grid = new QGridLayout(this);
        m_audio = NameChoice(db, kindLanguage, this, QStringLiteral("audioLanguage"));
        m_subtitle = NameChoice(db, kindLanguage, this, QStringLiteral("subtitleLanguage"));
        auto *audioLabel = new QLabel(QStringLiteral("&Audio Language:"), this);
        audioLabel->setBuddy(m_audio);
        m_format = new QComboBox(this);
        m_format->setObjectName(QStringLiteral("audioFormat"));
        m_format->addItem(QString());
        // Items follow the encoding codes in order after the blank one, so in Read() index 1 gives
        // code 0 and blank gives -1.
        for (int code = 0; code < kAudioEncodingCount; ++code)
            m_format->addItem(ToQString(AudioEncodingToText(code)));
        auto *formatLabel = new QLabel(QStringLiteral("Audio &Format:"), this);
        formatLabel->setBuddy(m_format);
        auto *subtitleLabel = new QLabel(QStringLiteral("&Subtitled in:"), this);
        subtitleLabel->setBuddy(m_subtitle);
        grid->addWidget(audioLabel, 0, 0);
        grid->addWidget(m_audio, 0, 1);
        grid->addWidget(formatLabel, 1, 0);
        grid->addWidget(m_format, 1, 1);
        grid->addWidget(subtitleLabel, 2, 0);
        grid->addWidget(m_subtitle, 2, 1);
        grid->setColumnStretch(2, 1);
        grid->setRowStretch(3, 1);
    }
    void Read(FindFields &f) const override
    {
        f.audioLanguage = Text(m_audio);
        f.audioFormat = m_format->currentIndex() - 1;
        f.subtitleLanguage = Text(m_subtitle);
    }

private:
    QComboBox *m_audio, *m_format, *m_subtitle;
};

class CFindMovieDVDStatusPropPage : public CFindMoviePage {
public:
    CFindMovieDVDStatusPropPage(CQuillDatabase &db, QWidget *parent) : CFindMoviePage(db, parent)
    {
        auto *grid = new QGridLayout(this);
        // captions is indexed by the status value itself, so the statuses statusAny through
        // statusUnclassified must run 0 to 4 in this order.
        const char *captions[] = {"A&ny", "&Owned", "O&rdered", "&Wishlist", "None of the a&bove"};
        int row = 0;
        for (int status = statusAny; status <= statusUnclassified; ++status) {
            auto *button = new QRadioButton(QString::fromLatin1(captions[status]), this);
            // Each button's id is its status value, which Read() casts back to FindStatus.
            m_status.addButton(button, status);
            grid->addWidget(button, row++, 0, 1, 3);
            if (status == statusOwned) {
                // Loans belong under "Owned".
                m_loaned = new QCheckBox(QStringLiteral("&Loaned"), this);
                m_loaned->setTristate(true);
                m_loaned->setCheckState(Qt::PartiallyChecked);
                auto *toLabel = new QLabel(QStringLiteral("&To:"), this);
                m_borrower = new QComboBox(this);
                m_borrower->setObjectName(QStringLiteral("borrower"));
                toLabel->setBuddy(m_borrower);
                m_borrower->addItem(QString());
                // The current person is left out of the borrower choices. The blank first entry
                // means any borrower.
                const std::string me = db.GetCurrentPersonName();
                for (const std::string &name : ReadListNames(db, kindPerson))
                    if (name != me)
                        m_borrower->addItem(ToQString(name));
                m_borrower->setMinimumContentsLength(16);
                auto *loanRow = new QHBoxLayout;
                // The 24-pixel left margin sets the loan row in under the Owned button.
                loanRow->setContentsMargins(24, 0, 0, 0);
                loanRow->addWidget(m_loaned);
                loanRow->addSpacing(12);
                loanRow->addWidget(toLabel);
                loanRow->addWidget(m_borrower);
                loanRow->addStretch();
                grid->addLayout(loanRow, row++, 0, 1, 3);
            }
        }
        grid->setRowStretch(row, 1);
        // Checking Any at the start means checkedId is never -1, since buttons in a QButtonGroup
        // are exclusive by default.
        m_status.button(statusAny)->setChecked(true);
        // Loaned is enabled only while Owned is chosen. The borrower is enabled only if, in
        // addition, Loaned is fully checked, not partially.
        auto enable = [this] {
            const bool owned = m_status.checkedId() == statusOwned;
            m_loaned->setEnabled(owned);
            m_borrower->setEnabled(owned && m_loaned->checkState() == Qt::Checked);
        };
        connect(&m_status, &QButtonGroup::idToggled, this, enable);
        connect(m_loaned, &QCheckBox::stateChanged, this, enable);
        // Called once so the enabled states match the starting choice of Any before the page is
        // shown.
        enable();
    }
    void Read(FindFields &f) const override
    {
        f.status = static_cast<FindStatus>(m_status.checkedId());
        // Loaned and borrower are read even when disabled, so the values are passed on whatever
        // status is chosen.
        f.loaned = ReadTriState(m_loaned);
        f.borrower = Text(m_borrower);
    }

private:
    // Held by value, not as a widget child, so it lives and dies with the page object.
    QButtonGroup m_status;
    QCheckBox *m_loaned;
    QComboBox *m_borrower;
};

} // namespace

CFindMovieDialog::CFindMovieDialog(CQuillDoc *doc, bool search, const QString &title, QWidget *parent)
    : QDialog(parent), m_pDoc(doc), m_bSearch(search), m_pSheet(new QTabWidget(this))
{
    setWindowTitle(title);
    CQuillDatabase &db = doc->GetDatabase();
    // The order of the pages must match the FindPage values, since each tab's caption comes from
    // casting its index to FindPage.
    m_pages = {new CFindMovieBasicPropPage(db, this),        new CFindMovieDetailsPropPage(db, this),
               new CFindMoviePeoplePropPage(db, this),       new CFindMovieCrewPropPage(db, this),
               new CFindMovieDVDBasicsPropPage(db, this),    new CFindMovieDVDDetailsPropPage(db, this),
               new CFindMovieDVDLanguagesPropPage(db, this), new CFindMovieDVDStatusPropPage(db, this)};
    for (int i = 0; i < m_pages.size(); ++i)
        m_pSheet->addTab(m_pages[i], QString::fromLatin1(FindPageCaption(static_cast<FindPage>(i))));
    // Every page's tab stays in sight.
    m_pSheet->tabBar()->setUsesScrollButtons(false);
    // Connected after the tabs are added, so only later changes of tab reach MarkShown.
    connect(m_pSheet, &QTabWidget::currentChanged, this, [this](int index) { m_shown.MarkShown(index); });

    auto *buttons = new QDialogButtonBox(this);
    // Made the default button, so Enter from any field runs OnFind.
    QPushButton *find = buttons->addButton(QStringLiteral("&Find"), QDialogButtonBox::AcceptRole);
    find->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    // Accepting does not close the dialog by itself. OnFind decides whether to hide or accept, and
    // stays open if the command fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &CFindMovieDialog::OnFind);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pSheet);
    layout->addWidget(buttons);
    // A dialog over a collection that closes goes with it.
    connect(doc, &QObject::destroyed, this, &QDialog::reject);
}

// Starts from a fresh FindFields on each call, so members of pages that write nothing keep their
// default values.
quill::FindFields CFindMovieDialog::Fields() const
{
    FindFields fields;
    for (CFindMoviePage *page : m_pages)
        page->Read(fields);
    fields.shown = m_shown;
    return fields;
}

void CFindMovieDialog::OnFind()
{
    // Without a collection the command reports kCommandFailed, when a frame exists, and the dialog
    // stays open.
    if (!m_pDoc) {
        if (IQuillFrame *frame = QuillFrame())
            frame->Messages().ShowMessage(kCommandFailed);
        return;
    }
    // The query is built on this collection's database from a snapshot of every page.
    CDVDMovieQuery query(&m_pDoc->GetDatabase());
    BuildQuery(Fields(), query);
    if (m_bSearch) {
        OpenSearchResults(m_pDoc, query, windowTitle());
        hide(); // kept with its criteria for the next search of the session
        return;
    }
    // The query is stored before accept(), so AskFilter, on seeing Accepted, can read it through
    // Query().
    m_query = query;
    accept();
}

CFindMovieDialog *CFindMovieDialog::SessionDialog(CQuillDoc *doc, bool search, QWidget *parent)
{
    // One of each kind per collection, kept (hidden) between uses so that
    // it opens with the criteria of the last search; it goes with the
    // collection.
    static QHash<QPair<CQuillDoc *, bool>, QPointer<CFindMovieDialog>> dialogs;
    // operator[] inserts a null pointer for a new key. QPointer also becomes null once a dialog is
    // deleted, so both cases reach the creation branch.
    QPointer<CFindMovieDialog> &dialog = dialogs[qMakePair(doc, search)];
    if (!dialog) {
        // parent is used only here. Later calls for the same collection and mode get the existing
        // dialog whatever parent they pass.
        dialog = new CFindMovieDialog(doc, search, QString::fromLatin1(search ? kSearchTitle : kTitle), parent);
        // Deleting the dialog with its collection keeps the table from holding dialogs of closed
        // collections.
        connect(doc, &QObject::destroyed, dialog, &QObject::deleteLater);
        // Removes the table entry when the dialog goes, by any path. The key is captured by value
        // because the dialog is gone by then.
        connect(dialog, &QObject::destroyed, [key = qMakePair(doc, search)] { dialogs.remove(key); });
    }
    return dialog;
}

CFindMovieDialog *CFindMovieDialog::OpenSearch(CQuillDoc *doc, QWidget *parent)
{
    // Shown modeless and brought to the front. A dialog that was hidden after a search comes back
    // with its old criteria.
    CFindMovieDialog *dialog = SessionDialog(doc, true, parent);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

std::optional<CDVDMovieQuery> CFindMovieDialog::AskFilter(CQuillDoc *doc, QWidget *parent)
{
    CFindMovieDialog *dialog = SessionDialog(doc, false, parent);
    // Clears any query kept from an earlier filter before exec, so a stale query is never
    // returned.
    dialog->m_query.reset();
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    // Reached only after Accepted, which in filter mode comes from OnFind once it has stored
    // m_query.
    return dialog->Query();
}

void CFindMovieDialog::FilterIntoResults(CQuillDoc *doc, QWidget *parent)
{
    // Opens results only if the filter dialog was accepted; on cancel nothing happens.
    if (std::optional<CDVDMovieQuery> query = AskFilter(doc, parent))
        OpenSearchResults(doc, *query, QString::fromLatin1(kTitle));
}

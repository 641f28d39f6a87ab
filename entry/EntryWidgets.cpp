/*
 * Supplies the small controls and helpers the disc wizard's pages share. ListNamesOf and
 * MakeNameCombo turn a stored list into an editable drop-down, and SetComboText puts a value into
 * such a drop-down. LocaleNumberStyle and LocaleDateForms give the user's locale to the readers of
 * typed amounts and dates. CLinkChooser keeps an offered list and a chosen list of names; its
 * Choose dialog ticks names in a checkable list, and the result returns through SetChosen, which
 * emits chosenChanged. CCurrencyButton and CCalcButton act on program-wide settings rather than on
 * the page that holds them.
 */
#include "entry/EntryWidgets.h"

#include <QActionGroup>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "entry/DiscPage.h"
#include "gui/CurrencySetting.h"
#include "gui/ModalDialog.h"
#include "gui/OutsideCommands.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"
#include "shell/WizardPages.h"

QStringList ListNamesOf(INamedLists &db, ListKind kind)
{
    // Only the names are copied, in the order the reader returns them; nothing is added or sorted
    // here.
    QStringList names;
    for (const std::string &name : quill::ReadListNames(db, kind))
        names << ToQString(name);
    return names;
}

QComboBox *MakeNameCombo(const QStringList &names, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    // The drop-down is editable, so a name not yet in the list can be typed; NoInsert keeps typed
    // names out of the drop-down's items.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(names);
    // Starting at index -1 leaves the field empty instead of showing the first name.
    combo->setCurrentIndex(-1);
    combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // Inline completion fills in the rest of the first matching name as the user types. Because it
    // ignores case, "dra" completes to a stored "Drama".
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return combo;
}

void SetComboText(QComboBox *combo, const QString &text)
{
    // MatchFixedString compares whole strings without regard to case. Given "drama", the item
    // "Drama" is selected and its stored spelling is shown. A text that is not found gives index
    // -1, which clears the selection.
    const int index = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
    // An editable combo shows the unknown text as typed. A non-editable one shows nothing for it,
    // because index -1 selects no item.
    if (combo->isEditable())
        combo->setEditText(index >= 0 ? combo->itemText(index) : text);
}

quill::NumberStyle LocaleNumberStyle()
{
    const QLocale locale;
    // The decimal point and group separator go to the number reader as std::string.
    return {ToStdString(locale.decimalPoint()), ToStdString(locale.groupSeparator())};
}

quill::DateForms LocaleDateForms()
{
    quill::DateForms forms;
    // Builds one reader per locale date format. Each reader makes a fresh QLocale when it is
    // called, so it reads with whatever the default locale is at that moment.
    const auto reader = [](QLocale::FormatType type) {
        return [type](const std::string &text) {
            const QLocale locale;
            QString format = locale.dateFormat(type);
            // A two-digit year would put 07 in 1907.
            if (!format.contains(QStringLiteral("yyyy")))
                format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
            // Surrounding spaces are trimmed before parsing. A text that does not match the format
            // gives an invalid QDate, which is passed to FromQDate.
            return FromQDate(locale.toDate(ToQString(text).trimmed(), format));
        };
    };
    // The long form is tried first, then the short form.
    forms.readers = {reader(QLocale::LongFormat), reader(QLocale::ShortFormat)};
    // A fixed date written in the long form shows the user one format that the readers accept.
    forms.example = ToStdString(QLocale().toString(QDate(2007, 12, 18), QLocale::LongFormat));
    return forms;
}

QHBoxLayout *ListWithButtons(QWidget *list, std::initializer_list<QPushButton *> buttons)
{
    auto *column = new QVBoxLayout;
    for (QPushButton *button : buttons)
        column->addWidget(button);
    // The stretch keeps the buttons packed at the top of the column.
    column->addStretch();
    auto *row = new QHBoxLayout;
    // A null list gives just the button column. When a list is given, stretch factor 1 gives it
    // all the spare width.
    if (list)
        row->addWidget(list, 1);
    row->addLayout(column);
    return row;
}

CLinkChooser::CLinkChooser(const QString &command, QWidget *parent) : QPushButton(parent), m_command(command)
{
    setToolTip(command);
    // The joined names sit at the left of the button, like text in a field.
    setStyleSheet(QStringLiteral("text-align: left; padding: 3px 6px;"));
    connect(this, &QPushButton::clicked, this, [this] { Choose(); });
}

void CLinkChooser::SetChosen(const QStringList &names)
{
    m_chosen = names;
    // The button text is the joined names. An empty list leaves the button blank.
    setText(names.join(QStringLiteral(", ")));
    // Emitted on every call, even when the names are unchanged.
    emit chosenChanged();
}

namespace {

// The chooser's list hands typed text to the name field: typing there finds,
// while a space typed into the list itself would tick the name it jumped to.
class CChooserList : public QListWidget {
public:
    CChooserList(QLineEdit *field, QWidget *parent) : QListWidget(parent), m_field(field) {}
    void keyboardSearch(const QString &search) override
    {
        // Focus moves to the field, so the keys that follow go straight into it rather than into
        // the list.
        m_field->setFocus();
        m_field->setText(m_field->text() + search);
    }

private:
    QLineEdit *m_field;
};

// Enter in the chooser's field is the field's own: it never reaches the
// dialog's OK button.
class CEnterKey : public QObject {
public:
    CEnterKey(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only key presses are looked at; every other event passes on unchanged.
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_action();
        // Returning true consumes the key, so the dialog's default button never sees it.
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

bool CLinkChooser::Choose()
{
    CModalDialog<QDialog> asked(this);
    QDialog &dialog = *asked;
    dialog.setWindowTitle(m_command);
    auto *name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("chooserName"));
    name->setPlaceholderText(QStringLiteral("Type a name to find it; Enter adds it"));
    auto *add = new QPushButton(QStringLiteral("&Add"), &dialog);
    add->setObjectName(QStringLiteral("chooserAdd"));
    // Without this, the Add button could become the dialog's default button and take Enter away
    // from the field.
    add->setAutoDefault(false);
    auto *list = new CChooserList(name, &dialog);
    list->setObjectName(QStringLiteral("choices"));
    // The list starts with the offered names. Chosen names that match no offered name, ignoring
    // case, are appended after them.
    std::vector<std::string> names = ToStdList(m_offered);
    for (const QString &chosen : m_chosen)
        if (!m_offered.contains(chosen, Qt::CaseInsensitive))
            names.push_back(ToStdString(chosen)); // typed in before, not yet stored
    for (const std::string &offered : names) {
        auto *item = new QListWidgetItem(ToQString(offered), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Ticks are matched without regard to case, so a chosen "drama" ticks an offered "Drama".
        item->setCheckState(m_chosen.contains(ToQString(offered), Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
    // Each edit of the field selects the row FindTypedName returns, or clears the selection when
    // it returns a negative index. The tick state is never changed here.
    connect(name, &QLineEdit::textChanged, list, [list, name] {
        std::vector<std::string> shown;
        for (int i = 0; i < list->count(); ++i)
            shown.push_back(ToStdString(list->item(i)->text()));
        const int found = FindTypedName(shown, ToStdString(name->text().trimmed()));
        if (found >= 0)
            list->setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
        else
            list->clearSelection();
    });
    // A negative index means nothing is ticked. An index at or past the list's row count means the
    // name is new: a row is added, and its text is taken from shown at that index. In both
    // remaining cases the row is ticked, selected and scrolled into view, and the field is cleared
    // for the next name.
    const auto tickTyped = [list, name] {
        std::vector<std::string> shown;
        std::vector<bool> ticked;
        for (int i = 0; i < list->count(); ++i) {
            shown.push_back(ToStdString(list->item(i)->text()));
            ticked.push_back(list->item(i)->checkState() == Qt::Checked);
        }
        const int index = TickTypedName(shown, ticked, ToStdString(name->text()));
        if (index < 0)
            return;
        if (index >= list->count()) {
            auto *item = new QListWidgetItem(ToQString(shown[static_cast<size_t>(index)]), list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
        list->item(index)->setCheckState(Qt::Checked);
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(index));
        name->clear();
    };
    // Enter in the empty field confirms the choice.
    name->installEventFilter(new CEnterKey(name, [&dialog, name, tickTyped] {
        if (name->text().trimmed().isEmpty())
            dialog.accept();
        else
            tickTyped();
    }));
    connect(add, &QPushButton::clicked, &dialog, tickTyped);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(name, 1);
    row->addWidget(add);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(320, 380);
    name->setFocus();
    // Cancel returns before m_chosen is touched, so the names and the button text stay as they
    // were and no signal is emitted.
    if (asked.Exec() != QDialog::Accepted)
        return false;
    // The result follows the list's row order, not the order in which names were ticked.
    QStringList chosen;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            chosen << list->item(i)->text();
    SetChosen(chosen);
    return true;
}

CCurrencyButton::CCurrencyButton(QWidget *parent) : QToolButton(parent)
{
    setToolTip(QStringLiteral("Change currency"));
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(this);
    // An action group is exclusive by default, so only one currency is checked at a time.
    auto *group = new QActionGroup(menu);
    const quill::Currency chosen = ProgramCurrency();
    for (const quill::Currency &currency : quill::OfferedCurrencies(LocaleCurrency())) {
        QAction *action = menu->addAction(ToQString(quill::CurrencyMenuText(currency)));
        action->setCheckable(true);
        // Currencies are matched by code, and the code is stored in the action's data for the
        // handler to read back.
        action->setChecked(currency.code == chosen.code);
        action->setData(ToQString(currency.code));
        group->addAction(action);
    }
    // The choice is the program's: every amount is shown in it from now on.
    connect(group, &QActionGroup::triggered, this, [this](QAction *action) {
        SetProgramCurrency(ToStdString(action->data().toString()));
        // The symbol is read back from ProgramCurrency() after it is set, rather than taken from
        // the menu text.
        setText(ToQString(ProgramCurrency().symbol));
    });
    setMenu(menu);
    setText(ToQString(chosen.symbol));
}

CCalcButton::CCalcButton(QWidget *parent) : QPushButton(QStringLiteral("Calc"), parent)
{
    setToolTip(QStringLiteral("Display calculator"));
    // Whether the command exists is checked once, when the button is created. A click reads the
    // settings again and starts whatever command they name at that time.
    setEnabled(CommandFound(QuillSettings().CalculatorCommand()));
    connect(this, &QPushButton::clicked, this, [] { StartCommand(QuillSettings().CalculatorCommand()); });
}

#include "entry/EntryWidgets.h"

#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "gui/OutsideCommands.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"
#include "db/QuillDatabase.h"
#include "db/Readers.h"

QStringList ListNamesOf(CQuillDatabase &db, ListKind kind)
{
    QStringList names;
    for (const std::string &name : quill::ReadListNames(db, kind))
        names << ToQString(name);
    return names;
}

QComboBox *MakeNameCombo(const QStringList &names, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(names);
    combo->setCurrentIndex(-1);
    combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return combo;
}

void SetComboText(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
    if (combo->isEditable())
        combo->setEditText(index >= 0 ? combo->itemText(index) : text);
}

QHBoxLayout *ListWithButtons(QWidget *list, std::initializer_list<QPushButton *> buttons)
{
    auto *column = new QVBoxLayout;
    for (QPushButton *button : buttons)
        column->addWidget(button);
    column->addStretch();
    auto *row = new QHBoxLayout;
    if (list)
        row->addWidget(list, 1);
    row->addLayout(column);
    return row;
}

CLinkChooser::CLinkChooser(const QString &command, QWidget *parent) : QPushButton(parent), m_command(command)
{
    setToolTip(command);
    setStyleSheet(QStringLiteral("text-align: left; padding: 3px 6px;"));
    connect(this, &QPushButton::clicked, this, [this] { Choose(); });
}

void CLinkChooser::SetChosen(const QStringList &names)
{
    m_chosen = names;
    setText(names.join(QStringLiteral(", ")));
    emit chosenChanged();
}

bool CLinkChooser::Choose()
{
    QDialog dialog(this);
    dialog.setWindowTitle(m_command);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("choices"));
    for (const QString &name : m_offered) {
        auto *item = new QListWidgetItem(name, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_chosen.contains(name, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(300, 360);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QStringList chosen;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            chosen << list->item(i)->text();
    SetChosen(chosen);
    return true;
}

CCurrencyButton::CCurrencyButton(QWidget *parent) : QToolButton(parent)
{
    setText(QStringLiteral("$"));
    setToolTip(QStringLiteral("Change currency"));
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(this);
    const char *const entries[] = {"US $ - US Dollar",     "Cdn $ - Canadian Dollar", "\u20ac - Euro",
                                   "UK \u00a3 - British Pound", "DMark - Deutche Mark", "FFranc - French Franc",
                                   "\u00a5 - Japanese Yen"};
    bool first = true;
    for (const char *entry : entries) {
        QAction *action = menu->addAction(QString::fromUtf8(entry));
        action->setEnabled(first);
        first = false;
    }
    setMenu(menu);
}

CCalcButton::CCalcButton(QWidget *parent) : QPushButton(QStringLiteral("Calc"), parent)
{
    setToolTip(QStringLiteral("Display calculator"));
    setEnabled(CommandFound(QuillSettings().CalculatorCommand()));
    connect(this, &QPushButton::clicked, this, [] { StartCommand(QuillSettings().CalculatorCommand()); });
}

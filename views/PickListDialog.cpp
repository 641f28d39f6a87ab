/*
 * A dialog listing one list's names: it opens with every name unselected, and "Match" replaces the
 * list with the core's merge of the names now selected and the names containing the typed text,
 * selecting again those that were selected. Pick runs it modally and returns the selected names in
 * list order.
 */
#include "views/PickListDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "query/FindQuery.h"
#include "query/ListEditor.h"

CPickListDialog::CPickListDialog(INamedLists &db, ListKind kind, bool multiple, QWidget *parent)
    : QDialog(parent), m_db(db), m_kind(kind), m_pText(new QLineEdit(this)), m_pNames(new QListWidget(this))
{
    setWindowTitle(ToQString(quill::PickListTitle(kind)));
    auto *layout = new QGridLayout(this);
    auto *label = new QLabel(QStringLiteral("&Name contains:"), this);
    label->setBuddy(m_pText);
    // The typed text applies on "Match", so that names chosen before stay.
    auto *match = new QPushButton(QStringLiteral("&Match"), this);
    // Not an auto-default button, so it never becomes the button that Enter presses.
    match->setAutoDefault(false);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_pText, 0, 1);
    layout->addWidget(match, 0, 2);
    layout->addWidget(m_pNames, 1, 0, 1, 3);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 2, 0, 1, 3);
    m_pNames->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);

    connect(match, &QPushButton::clicked, this, &CPickListDialog::OnMatch);
    // Double-clicking a name accepts the dialog with whatever is selected then.
    connect(m_pNames, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ShowNames(ToQStringList(quill::ReadListNames(m_db, m_kind)), {});
    resize(360, 420);
}

QStringList CPickListDialog::Chosen() const
{
    QStringList names;
    for (int row = 0; row < m_pNames->count(); ++row)
        if (m_pNames->item(row)->isSelected())
            names << m_pNames->item(row)->text();
    return names;
}

void CPickListDialog::OnMatch()
{
    // Read before the list is cleared, since ShowNames wipes the selection.
    const QStringList selected = Chosen();
    const std::vector<std::string> found = quill::ReadListNamesContaining(m_db, m_kind, ToStdString(m_pText->text()));
    ShowNames(ToQStringList(quill::MatchPickList(ToStdList(selected), found)), selected);
}

void CPickListDialog::ShowNames(const QStringList &names, const QStringList &selected)
{
    m_pNames->clear();
    m_pNames->addItems(names);
    for (int row = 0; row < m_pNames->count(); ++row)
        m_pNames->item(row)->setSelected(selected.contains(m_pNames->item(row)->text()));
}

QStringList CPickListDialog::Pick(QWidget *parent, INamedLists &db, ListKind kind, bool multiple)
{
    CModalDialog<CPickListDialog> dialog(db, kind, multiple, parent);
    // Chosen is read only after Accepted; a cancelled picker returns an empty list even with names
    // selected.
    return dialog.Exec() == QDialog::Accepted ? dialog->Chosen() : QStringList();
}

/*
 * Builds and runs the properties sheet of one named-list item. The constructor reads the item with
 * LoadItemProperties and builds a single page. DescribeItemPropertiesPage decides the page's title
 * and whether it has a biography field. accept writes the edits back with StoreItemProperties.
 * m_bLoaded links the steps: it disables OK, blocks accept and stops Run from showing the dialog
 * when the read failed.
 */
#include "views/ItemPropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "db/QuillDatabase.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "shell/ItemProperties.h"

CItemPropertiesDialog::CItemPropertiesDialog(CQuillDatabase &db, ListKind kind, long id, QWidget *parent)
    : QDialog(parent), m_db(db), m_kind(kind), m_nId(id)
{
    const ItemPropertiesPage description = DescribeItemPropertiesPage(kind);
    ItemProperties item;
    std::string error;
    // A failed read still builds the dialog, with empty fields. The message is shown here, once,
    // so Run can skip the dialog silently.
    m_bLoaded = LoadItemProperties(db, kind, id, item, error);
    if (!m_bLoaded)
        db.Messages().ShowMessage(error);

    setWindowTitle(QStringLiteral("%1 Properties").arg(ToQString(description.tabTitle)));

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_pName = new QLineEdit(ToQString(item.name), page);
    // Wide enough for about 40 average characters of the edit's font.
    m_pName->setMinimumWidth(m_pName->fontMetrics().averageCharWidth() * 40);
    form->addRow(QStringLiteral("&Name:"), m_pName);
    // The id can be selected by clicking but cannot be edited, and ClickFocus keeps it out of the
    // Tab order.
    auto *idText = new QLineEdit(QString::number(id), page);
    idText->setReadOnly(true);
    idText->setFocusPolicy(Qt::ClickFocus);
    QPalette readOnly = idText->palette(); // looks fixed, not editable
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    idText->setPalette(readOnly);
    form->addRow(QStringLiteral("ID:"), idText);
    if (description.biography) {
        m_pBiography = new QPlainTextEdit(ToQString(item.biography), page);
        m_pBiography->setTabChangesFocus(true);
        // About eight lines of text tall.
        m_pBiography->setMinimumHeight(m_pBiography->fontMetrics().lineSpacing() * 8);
        auto *label = new QLabel(QStringLiteral("&Biographical Information:"), page);
        label->setBuddy(m_pBiography);
        form->addRow(label);
        form->addRow(m_pBiography);
    }

    m_pSheet = new QTabWidget(this);
    m_pSheet->addTab(page, ToQString(description.tabTitle));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK stays disabled when the item could not be read, so a half-empty page can never be stored.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_bLoaded);
    // OK is connected to this class's accept, so the item is stored before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CItemPropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pSheet);
    layout->addWidget(buttons);
    m_pName->setFocus();
}

void CItemPropertiesDialog::accept()
{
    // Guards against acceptance reached without the OK button, such as by the Enter key.
    if (!m_bLoaded)
        return;
    // A page without a biography editor stores an empty biography.
    ItemProperties edited{ToStdString(m_pName->text()),
                          m_pBiography ? ToStdString(m_pBiography->toPlainText()) : std::string()};
    std::string error;
    // On failure the dialog stays open with the user's edits and focus returns to the name.
    if (!StoreItemProperties(m_db, m_kind, m_nId, edited, error)) {
        m_db.Messages().ShowMessage(error);
        m_pName->setFocus();
        return;
    }
    QDialog::accept();
}

bool CItemPropertiesDialog::Run(QWidget *parent, CQuillDatabase &db, ListKind kind, long id)
{
    CModalDialog<CItemPropertiesDialog> dialog(db, kind, id, parent);
    // Because of the short-circuit, Exec is never called when loading failed; the reason was
    // already shown by the constructor.
    return dialog->IsLoaded() && dialog.Exec() == QDialog::Accepted;
}

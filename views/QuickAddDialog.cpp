/*
 * Builds the "Add new movie" dialog, which offers a title, a format taken from the database's
 * format list, one of four statuses and the buttons Quick Add, Properties, Consult and Cancel.
 * Quick Add and Properties both run Add, which creates the movie through QuickAddDisc and keeps
 * the new disc's id in m_nAdded. Properties then also opens that disc's properties. Consult opens
 * a menu of retrieval sites, and each entry starts a retrieval that uses the dialog's current
 * values.
 */
#include "views/QuickAddDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "db/Readers.h"
#include "entry/DiscPropertiesCommand.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillView.h"
#include "online/Retrieval.h"
#include "query/DiscCommands.h"

using namespace quill;

CQuickAddDialog::CQuickAddDialog(CQuillDoc *doc, QWidget *parent)
    : QDialog(parent),
      m_pDocument(doc),
      m_pTitle(new QLineEdit(this)),
      m_pFormat(new QComboBox(this)),
      m_pStatus(new QButtonGroup(this)),
      m_pConsult(new QPushButton(QStringLiteral("&Consult"), this))
{
    setWindowTitle(QStringLiteral("Add new movie"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Movie &title:"), m_pTitle);
    for (const std::string &name : quill::ReadListNames(doc->GetDatabase(), kindFormat))
        m_pFormat->addItem(ToQString(name));
    // When no format is named DVD, findText gives -1 and qMax falls back to the first entry.
    m_pFormat->setCurrentIndex(qMax(0, m_pFormat->findText(QStringLiteral("DVD"))));
    form->addRow(QStringLiteral("&Format:"), m_pFormat);
    auto *statusRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(QString::fromLatin1(kQuickAddStatusNames[i]), this);
        m_pStatus->addButton(button, i);
        statusRow->addWidget(button);
    }
    // One status is checked from the start, so checkedId normally names a button.
    m_pStatus->button(0)->setChecked(true);
    form->addRow(QStringLiteral("Status:"), statusRow);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *add = buttons->addButton(QStringLiteral("Quick &Add"), QDialogButtonBox::AcceptRole);
    QPushButton *properties = buttons->addButton(QStringLiteral("&Properties"), QDialogButtonBox::ActionRole);
    buttons->addButton(m_pConsult, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    add->setDefault(true);
    // A site search in a new browser window, which adds the movie with the
    // dialog's format and status.
    auto *sites = new QMenu(m_pConsult);
    for (const QString &name : RetrievalSites())
        sites->addAction(name, this, [this, name] {
            CRetrievalRequest request;
            request.site = name;
            request.title = m_pTitle->text().trimmed();
            request.media = m_pFormat->currentText();
            // Ids 0 to 2 are passed as they are, while the fourth status (id 3) is sent as -1.
            request.status = m_pStatus->checkedId() < 3 ? m_pStatus->checkedId() : -1;
            // Once the retrieval has started, the dialog is rejected, so m_nAdded stays -1 and the
            // caller sees no disc added by the dialog itself.
            if (StartRetrieval(m_pDocument, request, this))
                reject();
        });
    m_pConsult->setMenu(sites);
    form->addRow(buttons);
    // Add and Properties are wired through clicked rather than the box's accepted signal, so when
    // Add fails the dialog stays open for another try.
    connect(add, &QPushButton::clicked, this, [this] {
        if (Add(false))
            accept();
    });
    connect(properties, &QPushButton::clicked, this, [this] {
        if (Add(true))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Returns false, with a message shown, for a blank title or a failed insert. Otherwise it returns
// true and AddedDisc holds the new disc.
bool CQuickAddDialog::Add(bool properties)
{
    std::string title = ToStdString(m_pTitle->text().trimmed());
    if (title.empty()) {
        m_pDocument->GetDatabase().Messages().ShowMessage("Please enter a movie title first.");
        return false;
    }
    CQuillDatabase &db = m_pDocument->GetDatabase();
    // m_nAdded is set before the check, so a failed insert leaves it at -1. qMax turns a missing
    // selection into status 0.
    m_nAdded = QuickAddDisc(db, title, ToStdString(m_pFormat->currentText()),
                            static_cast<QuickAddStatus>(qMax(0, m_pStatus->checkedId())), COleDateTime::GetToday());
    if (m_nAdded == -1) {
        db.Messages().ShowMessage(db.GetErrorText());
        return false;
    }
    // The properties open on the dialog's parent because the dialog closes right after accept.
    if (properties)
        EditDiscProperties(m_pDocument, static_cast<int>(m_nAdded), parentWidget());
    return true;
}

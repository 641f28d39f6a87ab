/*
 * Asks who is using the collection this session. The dialog has an editable name field that starts
 * with the offered name and lists the known persons, plus a "Don't ask me again" box. OK refuses a
 * name that LoginName reduces to nothing. Any other close restores the offered name and clears the
 * box, so Answer always has a name to give. EstablishCurrentPerson hands the asking to the shared
 * login logic, which runs this dialog as often as it needs. SystemUserName reads the user name
 * from the password database, or from the USER variable.
 */
#include "app/LoginDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "db/QuillDatabase.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"

CLoginDialog::CLoginDialog(const LoginQuestion &question, IUserMessages &messages, QWidget *parent)
    : QDialog(parent), m_messages(messages), m_strOffered(ToQString(question.initialName))
{
    setWindowTitle(QStringLiteral("Welcome to DVD Quill!"));

    m_pName = new QComboBox(this);
    m_pName->setEditable(true);
    // NoInsert keeps typed names out of the drop-down list; the typed text is read back through
    // currentText.
    m_pName->setInsertPolicy(QComboBox::NoInsert);
    m_pName->setMinimumContentsLength(28);
    for (const std::string &name : question.personNames)
        m_pName->addItem(ToQString(name));
    m_pName->setEditText(m_strOffered);
    // Selecting the offered name lets the first keystroke replace it.
    m_pName->lineEdit()->selectAll();

    auto *prompt = new QLabel(QStringLiteral("Please &identify yourself for this session."), this);
    prompt->setBuddy(m_pName);
    m_pDontAsk = new QCheckBox(QStringLiteral("&Don't ask me again"), this);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok);
    // No help is installed with the program: the button is there, but off.
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setEnabled(false);
    // The accepted signal goes to the overridden accept, so OK passes the name check.
    connect(buttons, &QDialogButtonBox::accepted, this, &CLoginDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_pName);
    layout->addWidget(m_pDontAsk);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pName->setFocus();
}

LoginAnswer CLoginDialog::Answer() const { return {ToStdString(m_pName->currentText()), m_pDontAsk->isChecked()}; }

void CLoginDialog::accept()
{
    // The check runs on LoginName's result, so text it turns into an empty string is refused too.
    // The dialog then stays open with the focus back in the field.
    if (LoginName(ToStdString(m_pName->currentText())).empty()) {
        m_messages.ShowMessage(kLoginEmptyNameText);
        m_pName->setFocus();
        return;
    }
    QDialog::accept();
}

void CLoginDialog::reject()
{
    // Closing without OK answers with the name the dialog offered.
    m_pName->setEditText(m_strOffered);
    // Clearing the box means a dialog closed without OK never sets the remember flag.
    m_pDontAsk->setChecked(false);
    QDialog::reject();
}

long CLoginDialog::EstablishCurrentPerson(QWidget *parent, CQuillDatabase &db, LoginSettings &settings)
{
    return ::EstablishCurrentPerson(db, settings, SystemUserName(), [&](const LoginQuestion &question) {
        CModalDialog<CLoginDialog> dialog(question, db.Messages(), parent);
        dialog.Exec();
        // This callback runs once for each question the login logic asks. If the dialog went away
        // while it was running, the answer has an empty name and its third field set; otherwise it
        // is the dialog's own answer.
        return dialog.Gone() ? LoginAnswer{{}, false, true} : dialog->Answer();
    });
}

std::string CLoginDialog::SystemUserName()
{
    std::string name;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    // Only a zero return together with a found entry that has a name fills the name; the
    // 16384-byte buffer holds the entry's strings.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        name = found->pw_name;
    if (name.empty())
        name = ToStdString(qEnvironmentVariable("USER"));
    // At most 256 characters, as the name field takes it.
    const QString text = ToQString(name);
    // The limit counts QString characters, not the UTF-8 bytes of the std::string. A name of 256
    // characters or fewer is returned unchanged.
    return text.size() > 256 ? ToStdString(text.left(256)) : name;
}

// "Welcome to DVD Quill!": who is using the collection this session.
//
// Use: when the explorer of a newly opened collection gets its first update,
//     LoginSettings login{settings.userName, settings.rememberUser};
//     CLoginDialog::EstablishCurrentPerson(frame, doc.Database(), login);
//     then store login.userName and login.rememberUser back in the settings.
// The database's message interface shows the messages.
#pragma once

#include <QDialog>

#include "shell/PersonLogin.h"

class CQuillDatabase;
class IUserMessages;
class QCheckBox;
class QComboBox;

class CLoginDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog alone: the question's name in the edit field, the persons in
    // its drop-down, "Don't ask me again" cleared.
    CLoginDialog(const LoginQuestion &question, IUserMessages &messages, QWidget *parent = nullptr);

    // The answer; closing the dialog without OK keeps the name it offered.
    LoginAnswer Answer() const;

    // Settles the current person of `db` (asking as often as needed, unless
    // the remembered person may be used) and updates `settings`. Returns the
    // person id, -1 when the collection refused the new person.
    static long EstablishCurrentPerson(QWidget *parent, CQuillDatabase &db, LoginSettings &settings);

    // The operating system's name of the user running the program.
    static std::string SystemUserName();

    void accept() override; // refuses an empty name
    void reject() override;

private:
    IUserMessages &m_messages;
    QString m_strOffered;
    QComboBox *m_pName;
    QCheckBox *m_pDontAsk;
};

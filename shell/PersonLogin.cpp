#include "shell/PersonLogin.h"

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TextFormat.h"
#include "filter/TextUtil.h"

const char *const kLoginEmptyNameText = "Please enter a valid name!";

std::string LoginName(const std::string &typed) { return quilltext::Trim(typed); }

long FindRememberedPerson(CQuillDatabase &db, const LoginSettings &settings)
{
    const std::string name = LoginName(settings.userName);
    if (!settings.rememberUser || name.empty())
        return -1;
    return db.LookupListItem(kindPerson, name, false);
}

LoginQuestion MakeLoginQuestion(CQuillDatabase &db, const LoginSettings &settings, const std::string &systemUser)
{
    LoginQuestion question;
    question.initialName = settings.userName.empty() ? systemUser : settings.userName;
    // The drop-down is only a convenience: the user can still type a name.
    question.personNames = quill::ReadListNames(db, kindPerson);
    return question;
}

long EstablishCurrentPerson(CQuillDatabase &db, LoginSettings &settings, const std::string &systemUser,
                            const std::function<LoginAnswer(const LoginQuestion &)> &ask)
{
    long personid = FindRememberedPerson(db, settings);
    if (personid != -1) {
        db.SetCurrentPersonId(personid);
        return personid;
    }
    const LoginQuestion question = MakeLoginQuestion(db, settings, systemUser);
    for (;;) {
        const LoginAnswer answer = ask(question);
        const std::string name = LoginName(answer.name);
        if (name.empty())
            continue;
        personid = db.LookupListItem(kindPerson, name, true);
        if (personid == -1) {
            db.Messages().ShowMessage(quill::StrFormat("Could not add %s to the people of this collection.\n%s",
                                                       name.c_str(), db.GetErrorText().c_str()),
                                      {}, IUserMessages::iconError);
            return -1;
        }
        settings.userName = name;
        settings.rememberUser = answer.dontAskAgain;
        db.SetCurrentPersonId(personid);
        return personid;
    }
}

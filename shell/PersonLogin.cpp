/*
 * Settles the current person of an opened collection. EstablishCurrentPerson first tries the
 * remembered name through FindRememberedPerson. Otherwise it builds one LoginQuestion with
 * MakeLoginQuestion and calls the caller's ask function until it yields a usable name. It then
 * writes the choice back into the caller's LoginSettings. Every name read from the settings or the
 * user is trimmed by LoginName first.
 */
#include "shell/PersonLogin.h"

#include <algorithm>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"
#include "filter/TextUtil.h"

const char *const kLoginEmptyNameText = "Please enter a valid name!";

std::string LoginName(const std::string &typed) { return quilltext::Trim(typed); }

long FindRememberedPerson(INamedLists &db, const LoginSettings &settings)
{
    const std::string name = LoginName(settings.userName);
    // Without the don't-ask-again choice the remembered name is ignored, and a blank name never
    // reaches the lookup.
    if (!settings.rememberUser || name.empty())
        return -1;
    return db.LookupListItem(kindPerson, name, false);
}

LoginQuestion MakeLoginQuestion(CQuillDatabase &db, const LoginSettings &settings, const std::string &systemUser)
{
    LoginQuestion question;
    // The drop-down is only a convenience: the user can still type a name.
    const std::vector<std::string> everyone = quill::ReadListNames(db, kindPerson);
    const std::vector<std::string> keepers = quill::ReadDiscKeepers(db);
    question.personNames = keepers;
    for (const std::string &name : everyone)
        if (std::find(keepers.begin(), keepers.end(), name) == keepers.end())
            question.personNames.push_back(name);
    // Matches case-insensitively but returns the collection's own spelling, so a setting of "
    // alice" proposes "Alice" when that person exists. Gives an empty name when nobody matches.
    const auto here = [&](const std::string &name) {
        const std::string trimmed = LoginName(name);
        for (const std::string &person : everyone)
            if (quill::EqualsNoCase(person, trimmed))
                return person;
        return std::string();
    };
    if (std::string name = here(settings.lastPersonHere); !name.empty())
        question.initialName = name;
    else if (std::string name = here(settings.userName); !name.empty())
        question.initialName = name;
    else if (!question.personNames.empty())
        question.initialName = question.personNames.front(); // the first who keeps discs, if any does
    else
        question.initialName = systemUser;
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
        // Returns before db is used again, since the collection may have closed together with the
        // dialog.
        if (answer.gone)
            return -1;
        const std::string name = LoginName(answer.name);
        // A blank answer asks the same question again without touching the collection.
        if (name.empty())
            continue;
        personid = db.LookupListItem(kindPerson, name, true);
        if (personid == -1) {
            db.Messages().ShowMessage(quill::StrFormat("Could not add %s to the people of this collection.\n%s",
                                                       name.c_str(), db.GetErrorText().c_str()),
                                      {}, IUserMessages::iconError);
            // The settings are left unchanged on this failure, so nothing of the refused name is
            // remembered.
            return -1;
        }
        settings.userName = name;
        settings.lastPersonHere = name;
        settings.rememberUser = answer.dontAskAgain;
        db.SetCurrentPersonId(personid);
        return personid;
    }
}

// Who uses a collection: the person whose disc states, folders and notes the
// user works with. Settled once a collection has been opened, from the name
// remembered in the settings or by asking the user.
//
// Errors: every function answers (false, -1 or an empty value) and never throws; the collection keeps the engine's
// text (GetErrorText).
#pragma once

#include <functional>
#include <string>
#include <vector>

class CQuillDatabase;
class INamedLists;

// What the settings keep between sessions: the "username" value and the
// "Don't ask me again" preference bit.
struct LoginSettings {
    std::string userName;
    bool rememberUser = false;
    // The person who last used this collection (kept per collection file).
    std::string lastPersonHere;
};

// What the login dialog offers, and what the user answered.
struct LoginQuestion {
    std::string initialName;              // the name proposed (see MakeLoginQuestion)
    std::vector<std::string> personNames; // the drop-down: keepers of discs first, then the others
};
struct LoginAnswer {
    std::string name;
    bool dontAskAgain = false;
    // The question went with its window (the collection closed meanwhile):
    // nothing more is asked or done.
    bool gone = false;
};

extern const char *const kLoginEmptyNameText; // "Please enter a valid name!"

// The name as the login takes it: blanks around it are not part of a name,
// so a name of blanks alone is empty.
std::string LoginName(const std::string &typed);

// The remembered person, when the user chose not to be asked again and the
// remembered name is still a person of the collection; else -1 (ask).
long FindRememberedPerson(INamedLists &db, const LoginSettings &settings);

// The question the dialog asks. The name proposed is the person who last
// used this collection; else the remembered name when it is a person here;
// else the first person listed (the only keeper where one person keeps
// discs); in a collection without people, the system's user name. The names:
// the people who keep discs, then those who only borrow or wish, each by
// name.
LoginQuestion MakeLoginQuestion(CQuillDatabase &db, const LoginSettings &settings, const std::string &systemUser);

// The whole login. Uses the remembered person when allowed; otherwise asks
// until a name gives a person (a new name becomes a person), then makes it
// the current person and stores the name (also as this collection's last
// person) and the check box in `settings`.
// Returns the person's id; -1 when the collection refused the new person
// (the engine's error is shown through the database's messages, since asking
// again could never succeed), or when the question went with its window
// (then `db` is not touched again, as it may be gone too).
long EstablishCurrentPerson(CQuillDatabase &db, LoginSettings &settings, const std::string &systemUser,
                            const std::function<LoginAnswer(const LoginQuestion &)> &ask);

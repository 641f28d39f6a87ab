// How the collection core talks to the user without opening a window: the
// program answers with message boxes and file dialogs, tools with the
// console, tests with a script. A box without a caption shows "DVD Quill".
//
// Errors: implementations never throw; a question nobody can answer is answered with its default.
#pragma once

#include <string>

class IUserMessages {
public:
    enum Icon { iconNone, iconInformation, iconWarning, iconError, iconQuestion };
    enum Answer { answerYes, answerNo, answerCancel };

    virtual ~IUserMessages() = default;

    virtual void ShowMessage(const std::string &text, const std::string &caption = {}, Icon icon = iconNone) = 0;
    // True for Yes. With defaultNo the No button is the default one.
    virtual bool AskYesNo(const std::string &text, bool defaultNo = false, const std::string &caption = {}) = 0;
    virtual Answer AskYesNoCancel(const std::string &text, const std::string &caption = {}) = 0;
    // True for OK. Where no OK/Cancel box exists the question is asked as
    // Yes/No.
    virtual bool AskOkCancel(const std::string &text, const std::string &caption = {})
    {
        return AskYesNo(text, false, caption);
    }
    // A save-file dialog preset with `path`; false when the user cancels,
    // else `path` holds the chosen file.
    virtual bool AskSavePath(std::string &path) = 0;
};

// Shows nothing and answers No / Cancel: for work that must never wait for
// a user.
class CSilentMessages : public IUserMessages {
public:
    void ShowMessage(const std::string &, const std::string &, Icon) override {}
    bool AskYesNo(const std::string &, bool, const std::string &) override { return false; }
    Answer AskYesNoCancel(const std::string &, const std::string &) override { return answerCancel; }
    bool AskSavePath(std::string &) override { return false; }
};

// The user, as quillctl plays it: messages and questions are printed, and
// every question is answered Yes (a save dialog keeps its suggested path).
#pragma once

#include <cstdio>
#include <string>

#include "db/UserMessages.h"

class CConsoleMessages : public IUserMessages {
public:
    void ShowMessage(const std::string &text, const std::string &caption, Icon) override
    {
        if (!caption.empty())
            std::printf("[%s] ", caption.c_str());
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    bool AskYesNo(const std::string &text, bool, const std::string &) override
    {
        std::printf("%s\n> Yes\n", text.c_str());
        std::fflush(stdout);
        return true;
    }
    Answer AskYesNoCancel(const std::string &text, const std::string &caption) override
    {
        if (!caption.empty())
            std::printf("[%s] ", caption.c_str());
        std::printf("%s\n> Yes\n", text.c_str());
        std::fflush(stdout);
        return answerYes;
    }
    bool AskSavePath(std::string &path) override
    {
        std::printf("Save as: %s\n", path.c_str());
        return true;
    }
};

// A stand-in for the user in tests: records every message and question and
// answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "db/UserMessages.h"

class CScriptedMessages : public IUserMessages {
public:
    struct Entry {
        enum Kind { message, question, choice, savePath } kind;
        std::string text;
        std::string caption;
        bool defaultNo = false;
    };

    // Answers to the questions, in order; when the script runs out the
    // default answer is used.
    std::deque<bool> answers;
    bool defaultAnswer = true;
    // Answers to Yes/No/Cancel questions, in order; Cancel when they run out.
    std::deque<Answer> choices;
    // Paths the save dialog returns; an empty entry means Cancel.
    std::deque<std::string> savePaths;

    std::vector<Entry> log;

    void ShowMessage(const std::string &text, const std::string &caption, Icon) override
    {
        log.push_back({Entry::message, text, caption});
    }
    bool AskYesNo(const std::string &text, bool defaultNo, const std::string &caption) override
    {
        log.push_back({Entry::question, text, caption, defaultNo});
        if (answers.empty())
            return defaultAnswer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    Answer AskYesNoCancel(const std::string &text, const std::string &caption) override
    {
        log.push_back({Entry::choice, text, caption});
        if (choices.empty())
            return answerCancel;
        const Answer answer = choices.front();
        choices.pop_front();
        return answer;
    }
    bool AskSavePath(std::string &path) override
    {
        log.push_back({Entry::savePath, path, {}});
        if (savePaths.empty() || savePaths.front().empty()) {
            if (!savePaths.empty())
                savePaths.pop_front();
            return false;
        }
        path = savePaths.front();
        savePaths.pop_front();
        return true;
    }

    // The texts of the messages shown (not the questions), in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const Entry &e : log)
            if (e.kind == Entry::message)
                texts.push_back(e.text);
        return texts;
    }
    std::vector<std::string> Questions() const
    {
        std::vector<std::string> texts;
        for (const Entry &e : log)
            if (e.kind == Entry::question || e.kind == Entry::choice)
                texts.push_back(e.text);
        return texts;
    }
};

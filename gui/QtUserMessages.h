// The program's answer to the core's questions: message boxes over a parent
// window, a save-file dialog for AskSavePath.
#pragma once

#include <QPointer>
#include <QWidget>

#include "db/UserMessages.h"

class CQtUserMessages : public IUserMessages {
public:
    explicit CQtUserMessages(QWidget *parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget *parent) { m_parent = parent; }

    void ShowMessage(const std::string &text, const std::string &caption = {}, Icon icon = iconNone) override;
    bool AskYesNo(const std::string &text, bool defaultNo = false, const std::string &caption = {}) override;
    Answer AskYesNoCancel(const std::string &text, const std::string &caption = {}) override;
    bool AskOkCancel(const std::string &text, const std::string &caption = {}) override;
    bool AskSavePath(std::string &path) override;

private:
    QPointer<QWidget> m_parent;
};

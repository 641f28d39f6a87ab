// The wait cursor while a piece of work runs; messages shown meanwhile get
// the normal cursor back.
#pragma once

#include <QGuiApplication>

#include "db/UserMessages.h"

class CWaitCursor {
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor &) = delete;
    CWaitCursor &operator=(const CWaitCursor &) = delete;
};

// Passes every message and question on with the normal cursor shown.
class CWaitingMessages : public IUserMessages {
public:
    explicit CWaitingMessages(IUserMessages &inner) : m_inner(inner) {}

    void ShowMessage(const std::string &text, const std::string &caption, Icon icon) override
    {
        Normal normal;
        m_inner.ShowMessage(text, caption, icon);
    }
    bool AskYesNo(const std::string &text, bool defaultNo, const std::string &caption) override
    {
        Normal normal;
        return m_inner.AskYesNo(text, defaultNo, caption);
    }
    Answer AskYesNoCancel(const std::string &text, const std::string &caption) override
    {
        Normal normal;
        return m_inner.AskYesNoCancel(text, caption);
    }
    bool AskSavePath(std::string &path) override
    {
        Normal normal;
        return m_inner.AskSavePath(path);
    }

private:
    // The arrow cursor for as long as the user is asked.
    struct Normal {
        Normal() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
        ~Normal() { QGuiApplication::restoreOverrideCursor(); }
    };
    IUserMessages &m_inner;
};

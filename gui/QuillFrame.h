// What the windows ask of the main frame: the program's questions, a new
// window of a kind, the active collection and the status bar. The
// application implements it and registers itself, so views, entry pages and
// the browser reach the frame without knowing the application or the main
// window.
#pragma once

#include <QString>

#include "db/UserMessages.h"
#include "gui/DocTemplate.h"

class CChildFrame;
class CQuillDoc;
class QMdiArea;
class QWidget;

class IQuillFrame {
public:
    virtual ~IQuillFrame() = default;

    // The program's questions and messages.
    virtual IUserMessages &Messages() = 0;
    // A new window of the kind on the document, after its initial update.
    // Without a document: the standard failure message, nothing opened.
    virtual CChildFrame *OpenWindowOfKind(TemplateKind kind, CQuillDoc *doc) = 0;
    // A new window of the kind whose initial update the caller runs
    // (CDocTemplate::InitialUpdateFrame) once it has set the view up; null
    // when it could not be made.
    virtual CChildFrame *CreateWindowOfKind(TemplateKind kind, CQuillDoc *doc) = 0;
    // The collection of the active window; null without one.
    virtual CQuillDoc *ActiveDocument() const = 0;
    // The area of the child windows, for views that follow which one is active.
    virtual QMdiArea *WindowArea() const = 0;
    // The status bar's own pane (the disc count of the active explorer).
    virtual void SetStatusText(const QString &text) = 0;
    // A passing message in the status bar (the text while dragging).
    virtual void ShowStatusMessage(const QString &text) = 0;
    // Who uses the collection this session: the remembered person, or the
    // user's answer to the login dialog.
    virtual long SettleCurrentPerson(CQuillDoc &doc, QWidget *parent) = 0;
};

// The frame of the running program; null before the application made one
// (and in tests of a single window without it).
IQuillFrame *QuillFrame();
// The application registers itself (null when it goes).
void SetQuillFrame(IQuillFrame *frame);

// The framework's message for a command that cannot be carried out.
extern const char *const kCommandFailed;

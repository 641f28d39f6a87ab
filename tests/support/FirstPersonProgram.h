// The program started for runs that nobody answers (picture programs and
// benchmarks): the themes from the source tree, and the collection's first
// person as the user instead of the who-are-you question; with the helpers
// such runs share.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/ChildFrame.h"
#include "gui/QuillDoc.h"
#include "views/ExplorerView.h"

inline CQuillApp::Options FirstPersonProgramOptions(const QString &programDirectory)
{
    CQuillApp::Options options;
    options.programDirectory = programDirectory;
    options.settleCurrentPerson = [](CQuillDoc &doc) {
        long id = -1;
        doc.GetDatabase().QueryLong("SELECT MIN(personid) FROM person", id);
        doc.GetDatabase().SetCurrentPersonId(id);
        return id;
    };
    return options;
}

// Handles events for `ms` milliseconds.
inline void ProcessEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Opens the collection with the given "preferences" value for this run, the
// main window at 1280x800 and the explorer maximised in it; null when the
// program did not start or shows no explorer.
inline CExplorerView *OpenExplorer(CQuillApp &app, const QString &collection, int preferences)
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"), QStringLiteral("DVD Quill"))
        .setValue(QStringLiteral("1.0/preferences"), preferences);
    if (!app.InitInstance({QStringLiteral("quill"), collection}))
        return nullptr;
    CMainFrame *main = app.MainFrame();
    main->setGeometry(0, 0, 1280, 800);
    CChildFrame *frame = main->ActiveChildFrame();
    auto *explorer = frame ? qobject_cast<CExplorerView *>(frame->GetActiveView()) : nullptr;
    if (explorer)
        frame->showMaximized();
    return explorer;
}

// The process's resident memory in kB, -1 when it cannot be read.
inline long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

/*
 * Finds and starts outside programs from a command line split into words: the first word is the
 * program and the rest are its arguments, passed without a shell. Before any split, every start
 * request goes to an optional observer.
 */
#include "gui/OutsideCommands.h"

#include <QProcess>
#include <QStringList>

#include "gui/QtStrings.h"
#include "shell/ExternalPrograms.h"

bool CommandFound(const QString &command)
{
    // The PATH variable is handed to FindCommandProgram, and an empty result means the program was
    // not found.
    return !FindCommandProgram(ToStdString(command), ToStdString(qEnvironmentVariable("PATH"))).empty();
}

namespace {

std::function<void(const QString &)> &StartObserver()
{
    // A static function holder, empty until an observer is set.
    static std::function<void(const QString &)> observer;
    return observer;
}

} // namespace

void SetCommandStartObserver(std::function<void(const QString &command)> observer)
{
    StartObserver() = std::move(observer);
}

void StartCommand(const QString &command)
{
    // The observer hears the command as given, even one that splits into no words.
    if (StartObserver())
        StartObserver()(command);
    const std::vector<std::string> words = SplitCommandLine(ToStdString(command));
    if (words.empty())
        return;
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments.append(ToQString(words[i]));
    // Detached start; its result is not checked.
    QProcess::startDetached(ToQString(words.front()), arguments);
}

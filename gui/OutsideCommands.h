// Running the outside programs the settings name (update program, network
// settings, calculator): command lines started on their own, without a shell.
#pragma once

#include <QString>

#include <functional>

// Whether the command line's program is on this machine.
bool CommandFound(const QString &command);
// Starts the command line's program on its own; a failure to start is not
// reported.
void StartCommand(const QString &command);
// Hears every command line StartCommand is asked to start, before it is
// started: a test sees whether a start was asked for without waiting on the
// program. An empty function hears nothing (the default).
void SetCommandStartObserver(std::function<void(const QString &command)> observer);

// Running the outside programs the settings name (update program, network
// settings, calculator): command lines started on their own, without a shell.
#pragma once

#include <QString>

// Whether the command line's program is on this machine.
bool CommandFound(const QString &command);
// Starts the command line's program on its own; a failure to start is not
// reported.
void StartCommand(const QString &command);

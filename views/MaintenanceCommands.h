// "Compact database..." and "Repair database...": the user chooses a
// collection file, preset with the most recently opened one, and the core
// compacts or repairs it, telling the user through `messages`.
#pragma once

#include <QString>

class IUserMessages;
class QWidget;

// The open-file dialog both commands ask with; empty when cancelled.
QString ChooseDatabaseToMaintain(QWidget *parent, const QString &recentPath);

// True when the command ran to its success message.
bool CompactCollection(QWidget *parent, const QString &recentPath, IUserMessages &messages);
bool RepairCollection(QWidget *parent, const QString &recentPath, IUserMessages &messages);

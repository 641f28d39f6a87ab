// Where a test that runs the program keeps what the program writes for the
// user: its settings, its data folder (the demonstration collection) and
// the running instance's socket go under `dir`, so no test touches the real
// ones or meets another test's instance.
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>

inline void UseProgramTestPlace(const QString &dir)
{
    const QString run = QDir(dir).filePath(QStringLiteral("run"));
    QDir(dir).mkpath(QStringLiteral("run"));
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    qputenv("XDG_DATA_HOME", QDir(dir).filePath(QStringLiteral("data")).toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir(dir).filePath(QStringLiteral("config")));
}

// The program's own settings store, as the test left it.
inline QSettings ProgramSettingsStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"),
                     QStringLiteral("DVD Quill"));
}

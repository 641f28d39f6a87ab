// The one place where the core's UTF-8 strings and Qt's strings meet.
#pragma once

#include <QString>
#include <string>

inline QString ToQString(const std::string &text) { return QString::fromStdString(text); }
inline std::string ToStdString(const QString &text) { return text.toStdString(); }

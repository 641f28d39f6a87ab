// The one place where the core's UTF-8 strings and Qt's strings meet.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Both conversions treat the std::string's bytes as UTF-8, in and out.
inline QString ToQString(const std::string &text) { return QString::fromStdString(text); }
inline std::string ToStdString(const QString &text) { return text.toStdString(); }

inline QStringList ToQStringList(const std::vector<std::string> &texts)
{
    QStringList list;
    // The cast is needed because reserve takes Qt's signed size type, not std::size_t.
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string &text : texts)
        list << ToQString(text);
    return list;
}

inline std::vector<std::string> ToStdList(const QStringList &texts)
{
    std::vector<std::string> list;
    // No reserve here; the list grows as each string is converted.
    for (const QString &text : texts)
        list.push_back(ToStdString(text));
    return list;
}

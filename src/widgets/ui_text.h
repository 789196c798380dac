#pragma once
#include <QString>
#include <string>

// The program keeps its words as UTF-8: the tables in src/res, the models'
// strings, paths and port names. These are the one way in and out of Qt.
inline QString QtText(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

inline QString QtText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

inline std::string StdText(const QString& text)
{
    return text.toStdString();
}

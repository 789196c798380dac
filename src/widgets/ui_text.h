#pragma once
#include <QCoreApplication>
#include <QString>
#include <string>

#include "res/translatable.h"

// The program keeps its words as UTF-8: the tables in src/res, the models'
// strings, paths and port names. These are the one way in and out of Qt.

// A table text as the window shows it: the translation of the chosen
// language where one is loaded, else the (Korean) source itself.
inline QString QtText(const char* utf8)
{
    return QCoreApplication::translate(kTextContext, utf8);
}

// A printf-style table format, translated, then filled in.
template <typename... Args>
QString QtFormat(const char* utf8Format, Args... args)
{
    return QString::asprintf(QtText(utf8Format).toUtf8().constData(), args...);
}

// Names that are never translated: profile keys, the program's name, font
// faces.
inline QString PlainText(const char* utf8)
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

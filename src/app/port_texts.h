#pragma once
#include <QString>
#include <QVariant>
#include <string>

#include "serial_port.h"

class QComboBox;

// A port path is bytes and need not be valid UTF-8. The port list shows a
// path's text (decoded as the system decodes file names) and keeps its bytes
// as the entry's data, so the port chosen is the port opened.
QString PortPathText(const std::string& path);
QVariant PortPathData(const std::string& path);
// The bytes of the chosen entry; empty when none is chosen.
std::string ChosenPortPath(const QComboBox& list);
// The bytes of a path kept as text (the profile keeps it so).
std::string PortPathFromText(const QString& text);

// Why the port `path` did not open, for the informative text under the
// window's own failure message.
QString PortOpenCause(const std::string& path, const PortOpenInfo& info);

// The note on a slow USB adapter and how to speed it up; empty when the
// adapter's latency timer does not slow the exchanges.
QString SlowAdapterText(const PortOpenInfo& info);
QString SlowAdapterHowTo(const PortOpenInfo& info);

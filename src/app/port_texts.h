#pragma once
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "link/port_discovery.h"
#include "link/serial_port.h"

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

// What the system knows of the adapter behind a port, one fact a line, with
// its latency timer and, when that slows the exchanges, how to lower it
// (the timer kept at `latencyTimerPath`); empty when it knows nothing.
QString PortToolTip(const PortDescription& adapter, int latencyTimerMs = kLatencyTimerUnknown,
                    const std::string& latencyTimerPath = {});
// Fills `list` with `paths` anew: each entry shows its path, keeps its bytes
// and says what the system knows of the port as its tooltip.
void FillPortList(QComboBox& list, const std::vector<std::string>& paths);
// The closed list's tooltip: the chosen entry's.
void ShowChosenPortTip(QComboBox& list);
// Chooses the entry of `path` again; the first entry when it has gone.
void ChoosePortAgain(QComboBox& list, const std::string& path);

// Why the port `path` did not open, for the informative text under the
// window's own failure message.
QString PortOpenCause(const std::string& path, const PortOpenInfo& info);

// The note on a slow USB adapter and how to speed it up; empty when the
// adapter's latency timer does not slow the exchanges.
QString SlowAdapterText(const PortOpenInfo& info);
QString SlowAdapterHowTo(const PortOpenInfo& info);

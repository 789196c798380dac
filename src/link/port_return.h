#pragma once
#include <string>

#include "link/port_discovery.h"

// Telling the adapter behind a port from any other, so that a port which went
// away can be recognised when it comes back, perhaps under another name (a
// re-enumerated USB adapter, a simulator plugged back in).

// "by-id:<name>" for an adapter udev named in /dev/serial/by-id, else
// "serial:<number>" for one with a USB serial number, else "sim:<pid>-<name>" for a
// simulator's published port, else "port:<name>": the port's own name.
std::string AdapterKey(const std::string& port, const PortDescription& description);
inline std::string AdapterKeyOf(const std::string& port)
{
    return AdapterKey(port, DescribeSerialPort(port));
}

// The port the adapter of `key` is on now, from the system's port list (a
// "port:" key: that port, once it is there again); empty while it is not
// plugged in.
std::string FindAdapterPort(const std::string& key);

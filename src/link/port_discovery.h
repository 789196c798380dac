#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMaxPortNumbers = 255;

// The registry rule of the Windows port list as a pure function: for every
// value data text that contains "COM", the unsigned number read from its
// fourth character on (no leading digits give 0), in enumeration order.
std::vector<uint32_t> PortNumbersFromValueData(const std::vector<std::string>& valueData);

// "COM%d" for each number; the 255 fallback names COM1..COM255 when empty.
std::vector<std::string> PortNamesFromNumbers(const std::vector<uint32_t>& numbers);

// Serial ports of this machine, in natural order: real ports found under
// /sys/class/tty and the ports published by orvalen-sim.
std::vector<std::string> ListSystemSerialPorts();

// What the system tells of the adapter behind a port, for the port lists and
// for records of which unit was on which port: for a USB adapter its maker
// and product names, its serial number and the stable name udev gave it in
// /dev/serial/by-id (Linux only); on Windows the device's friendly name and
// serial number; empty texts where nothing is known (a pseudo-terminal, a
// port Wine maps).
struct PortDescription {
    std::string description;
    std::string serialNumber;
    std::string byIdName;
    // For a port that a running orvalen-sim serves and publishes: the name it
    // was given (--name), else "pid N". The window's port list names such a
    // port "Orvalen virtual repeater, <name>"; it has no adapter, so the
    // fields above stay empty.
    std::string virtualRepeaterName;
    // That simulator's published link name, "<pid>" or "<pid>-<name>": two
    // simulators given the same name are still two devices.
    std::string virtualRepeaterLink;
};

// The Windows description of a port as a pure function: the device's
// friendly name without the "(COMn)" Windows adds to it, and the serial number
// from its instance id: the end of a USB one ("USB\\VID_0403&PID_6001\\A10K3JQB";
// an id Windows made up for a device without one holds '&' and gives none),
// the middle of an FTDI one ("FTDIBUS\\VID_0403+PID_6001+A10K3JQBA\\0000").
PortDescription PortDescriptionFromDevice(const std::string& friendlyName, const std::string& instanceId);

// Where Linux describes its ports; tests point these at scratch trees.
struct PortSystemFolders {
    std::string sysfsRoot = "/sys";
    std::string byIdFolder = "/dev/serial/by-id";
};
extern PortSystemFolders g_portSystemFolders;

PortDescription DescribeSerialPort(const std::string& portPath, const PortSystemFolders& folders = g_portSystemFolders);
// The full /dev/serial/by-id path of a described port; empty when it has none.
std::string ByIdPath(const PortDescription& adapter, const PortSystemFolders& folders = g_portSystemFolders);

// Folder where orvalen-sim publishes the ports it serves (one link per port).
std::string SimulatorPublishFolder();

// The folders whose entries change as serial ports come and go, for a watch
// on them; none where the system keeps its ports elsewhere (Windows).
std::vector<std::string> PortChangeFolders();

// The port list offered at start-up: the system's ports, or, when there are
// none, the fallback names.
extern std::vector<std::string> g_portNames;
extern int g_portCount;
void BuildPortNameList();

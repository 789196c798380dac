#pragma once
#include <string>

#include "link/port_discovery.h"
#include "support/temp_folder.h"

namespace testsupport {

// What a USB adapter tells the system, for a port that has no adapter behind
// it (the virtual repeater's pseudo-terminal).
struct UsbAdapterNames {
    std::string maker;
    std::string product;
    std::string serialNumber;
    std::string byIdName;
};

// A scratch sysfs and /dev/serial/by-id in which the port `portPath` sits on
// a USB adapter; port descriptions are read from them while this lives.
class ScratchUsbAdapter {
public:
    ScratchUsbAdapter(const std::string& portPath, const UsbAdapterNames& names);
    ~ScratchUsbAdapter();
    ScratchUsbAdapter(const ScratchUsbAdapter&) = delete;
    ScratchUsbAdapter& operator=(const ScratchUsbAdapter&) = delete;

    std::string ByIdPath() const;

private:
    TempFolder folder_;
    PortSystemFolders saved_;
    std::string byIdName_;
};

} // namespace testsupport

/*
 * Builds a small folder tree that looks like sysfs and a by-id folder, then points the global port
 * system folders at it until destruction. Lives may nest, but must end in reverse order for the
 * first setting to come back.
 */
#include "support/scratch_usb_adapter.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace testsupport {

ScratchUsbAdapter::ScratchUsbAdapter(const std::string& portPath, const UsbAdapterNames& names)
    : saved_(g_portSystemFolders), byIdName_(names.byIdName)
{
    // The kernel's shape: the tty's device is the USB interface below the
    // USB device, which holds the names.
    const fs::path sysfs = folder_.Path() / "sys";
    const fs::path usbDevice = sysfs / "devices/pci0000:00/usb1/1-1";
    const fs::path interface = usbDevice / "1-1:1.0";
    fs::create_directories(interface);
    // The port must already exist, or canonical throws. A port at /dev/pts/5 gets the folder
    // class/tty/5.
    const fs::path tty = sysfs / "class/tty" / fs::canonical(portPath).filename();
    fs::create_directories(tty);
    // Both ends must exist by now. The target is relative to the tty folder, climbing three levels
    // to sys and then down into devices.
    fs::create_directory_symlink(fs::relative(interface, tty), tty / "device");
    std::ofstream(usbDevice / "idVendor") << "0403\n";
    std::ofstream(usbDevice / "idProduct") << "6001\n";
    std::ofstream(usbDevice / "manufacturer") << names.maker << '\n';
    std::ofstream(usbDevice / "product") << names.product << '\n';
    std::ofstream(usbDevice / "serial") << names.serialNumber << '\n';

    const fs::path byId = folder_.Path() / "by-id";
    fs::create_directories(byId);
    fs::create_symlink(portPath, byId / names.byIdName);
    g_portSystemFolders = {sysfs.string(), byId.string()};
}

ScratchUsbAdapter::~ScratchUsbAdapter()
{
    g_portSystemFolders = saved_;
}

std::string ScratchUsbAdapter::ByIdPath() const
{
    return (folder_.Path() / "by-id" / byIdName_).string();
}

} // namespace testsupport

/*
 * Checks how a port path is turned into the name, serial number and by-id name of the USB adapter
 * behind it. The fixture builds a small sysfs tree and a by-id folder in the temporary directory,
 * and DescribeSerialPort is pointed at those instead of the system's own, so no hardware is
 * needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "link/port_discovery.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFtdiById = "usb-FTDI_FT232R_USB_UART_A10K1B2C-if00-port0";

// A scratch sysfs with the shapes the kernel gives: a usb-serial port below
// its interface below the USB device, a CDC-ACM port whose device is the
// interface, and a built-in UART on the platform bus.
class UsbAdapterSysfs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Device has to run before Names, as it creates the folders and opening a file for writing
        // does not. The serial text ends in a newline that must be gone from the result.
        Device("ttyUSB0", "devices/pci0/usb1/1-1/1-1:1.0/ttyUSB0");
        Names("devices/pci0/usb1/1-1", {{"idVendor", "0403"}, {"idProduct", "6001"}, {"manufacturer", "FTDI"},
                                        {"product", "FT232R USB UART"}, {"serial", "A10K1B2C\n"}});
        Device("ttyACM0", "devices/pci0/usb2/2-1/2-1:1.0");
        Names("devices/pci0/usb2/2-1", {{"idVendor", "1d50"}, {"idProduct", "60ac"}, {"product", "Repeater Link"}});
        Device("ttyUSB1", "devices/pci0/usb1/1-2/1-2:1.0/ttyUSB1");
        Names("devices/pci0/usb1/1-2", {{"idVendor", "067b"}, {"idProduct", "2303"}});
        Device("ttyS0", "devices/platform/serial8250/tty/ttyS0");
        fs::create_directories(root / "dev");
        // The port file is empty but has to exist, so that the by-id link resolves to a real path.
        std::ofstream(root / "dev" / "ttyUSB0");
        fs::create_directories(root / "by-id");
        fs::create_symlink("../dev/ttyUSB0", root / "by-id" / kFtdiById);
    }

    void TearDown() override { fs::remove_all(root); }

    void Device(const std::string& tty, const std::string& target)
    {
        fs::create_directories(root / target);
        fs::create_directories(root / "class" / "tty" / tty);
        // A relative link is resolved from the folder that holds it, so the target is worked out
        // from the tty's own folder, which must exist by then.
        fs::create_directory_symlink(fs::relative(root / target, root / "class" / "tty" / tty),
                                     root / "class" / "tty" / tty / "device");
    }

    void Names(const std::string& folder, std::initializer_list<std::pair<const char*, const char*>> files)
    {
        for (const auto& [name, text] : files)
            std::ofstream(root / folder / name) << text;
    }

    // The process id keeps test processes that run side by side from deleting each other's tree.
    const fs::path root = fs::temp_directory_path() / ("orvalen-sysfs-" + std::to_string(::getpid()));
};

TEST_F(UsbAdapterSysfs, NamesTheUsbAdapterBehindAPort)
{
    struct Case {
        std::string port;
        const char* description;
        const char* serialNumber;
        const char* byIdName;
    };
    // A plain /dev/ttyUSB0 gets its description through the last part of its path but no by-id
    // name, because the scratch link leads to the scratch port. Without a product text the vendor
    // and product ids are shown, and a port without a USB device behind it gives empty strings.
    const Case cases[] = {
        {(root / "dev" / "ttyUSB0").string(), "FTDI FT232R USB UART", "A10K1B2C", kFtdiById},
        {(root / "by-id" / kFtdiById).string(), "FTDI FT232R USB UART", "A10K1B2C", kFtdiById},
        {"/dev/ttyUSB0", "FTDI FT232R USB UART", "A10K1B2C", ""},
        {"/dev/ttyACM0", "Repeater Link", "", ""},
        {"/dev/ttyUSB1", "USB 067b:2303", "", ""},
        {"/dev/ttyS0", "", "", ""},
        {"/dev/pts/7", "", "", ""},
        {"", "", "", ""},
    };
    const PortSystemFolders folders{root.string(), (root / "by-id").string()};
    for (const Case& c : cases) {
        const PortDescription found = DescribeSerialPort(c.port, folders);
        EXPECT_EQ(found.description, c.description) << c.port;
        EXPECT_EQ(found.serialNumber, c.serialNumber) << c.port;
        EXPECT_EQ(found.byIdName, c.byIdName) << c.port;
    }
}

} // namespace

/*
 * Finds the serial ports of a POSIX machine and describes what is behind them. Listing joins
 * hardware ports from sysfs with the links live simulators publish, then sorts and removes
 * doubles. Describing resolves a path to its device node, climbs sysfs to the USB device for its
 * texts, and turns to the simulator links when there is no USB device. Folders and links can
 * vanish during a scan, so most lookups take an error code and treat failure as absence.
 */
#include "link/port_discovery.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Compares names so that ttyS2 sorts before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            const std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // Leading zeros are dropped and the digits compared as text, first by length: 2 is
            // shorter than 10 and sorts first, and a long run of digits cannot overflow.
            const size_t za = na.find_first_not_of('0'), zb = nb.find_first_not_of('0');
            const std::string ta = za == std::string::npos ? "" : na.substr(za);
            const std::string tb = zb == std::string::npos ? "" : nb.substr(zb);
            if (ta.size() != tb.size())
                return ta.size() < tb.size();
            if (ta != tb)
                return ta < tb;
            // Equal numbers: both sides skip their whole run, which may differ in length because
            // of zeros.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // At least one name is used up here, so the one that ends first sorts first: ttyS before
    // ttyS1.
    return a.size() - i < b.size() - j;
}

// The 8250 driver registers its legacy ports whether or not a UART sits
// behind them; those report type 0.
bool IsPhantomUart(const fs::path& ttyEntry)
{
    std::ifstream type(ttyEntry / "type");
    int value = -1;
    // A missing or unreadable type fails the extraction and counts as real, so drivers without
    // that file keep their ports.
    return type >> value && value == 0;
}

void AddRealPorts(std::vector<std::string>& ports)
{
    std::error_code ec;
    // With an error code a missing folder gives an empty loop, not an exception.
    for (const auto& entry : fs::directory_iterator("/sys/class/tty", ec)) {
        const fs::path tty = entry.path();
        // A tty without a device entry, such as a virtual console, has no hardware behind it.
        if (!fs::exists(tty / "device", ec) || IsPhantomUart(tty))
            continue;
        const fs::path dev = fs::path("/dev") / tty.filename();
        if (fs::exists(dev, ec))
            ports.push_back(dev.string());
    }
}

bool ProcessAlive(const std::string& linkName)
{
    // Parsing stops at the first character that is no digit, so "4711-bench" gives 4711.
    const long pid = std::strtol(linkName.c_str(), nullptr, 10);
    // Zero also stands for a name without a number; kill would take zero or a negative value as a
    // process group.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and just tests for the process; EPERM means it exists but belongs
    // to someone else.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void AddPublishedPorts(std::vector<std::string>& ports)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SimulatorPublishFolder(), ec)) {
        // A simulator that died can leave its link behind, so the process is checked as well.
        if (!entry.is_symlink(ec) || !ProcessAlive(entry.path().filename().string()))
            continue;
        const fs::path target = fs::read_symlink(entry.path(), ec);
        if (!ec && fs::exists(target, ec))
            ports.push_back(target.string());
    }
}

std::string FirstLineOf(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// A USB device's folder holds idVendor; the tty sits a few folders below it
// (interface, then for usb-serial drivers the port).
constexpr int kUsbDeviceLevels = 4;

fs::path UsbDeviceFolder(const fs::path& ttyDevice)
{
    std::error_code ec;
    // Resolved first, because "device" is a link and the climb below goes by the path's text.
    fs::path folder = fs::canonical(ttyDevice, ec);
    if (ec)
        return {};
    // For a typical ttyUSB0 the climb goes from the port (level 0) to the interface (1) and finds
    // idVendor in the device (2). The limit keeps it from wandering up to a hub far above.
    for (int level = 0; level <= kUsbDeviceLevels && folder.has_relative_path(); ++level) {
        if (fs::exists(folder / "idVendor", ec))
            return folder;
        folder = folder.parent_path();
    }
    return {};
}

// udev's stable name for the device node `node`: the by-id link that leads to it.
std::string ByIdNameOf(const fs::path& node, const std::string& byIdFolder)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(byIdFolder, ec)) {
        // Both sides must be fully resolved to compare equal, so `node` has to come in canonical.
        const fs::path target = fs::canonical(entry.path(), ec);
        if (!ec && target == node)
            return entry.path().filename().string();
    }
    return {};
}

// The live simulator that publishes `node`, if any: a link is named "<pid>"
// or "<pid>-<name>" by the simulator that made it.
void DescribeVirtualRepeater(const fs::path& node, PortDescription& description)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(SimulatorPublishFolder(), ec)) {
        const std::string link = entry.path().filename().string();
        if (!entry.is_symlink(ec) || !ProcessAlive(link) || fs::canonical(entry.path(), ec) != node || ec)
            continue;
        const size_t dash = link.find('-');
        // "4711-bench" gives the name "bench", and "4711" gives "pid 4711".
        description.virtualRepeaterName = dash == std::string::npos ? "pid " + link : link.substr(dash + 1);
        description.virtualRepeaterLink = link;
        return;
    }
}

} // namespace

PortDescription DescribeSerialPort(const std::string& portPath, const PortSystemFolders& folders)
{
    // A published simulator link or a /dev/serial/by-id name leads to the
    // device node whose name sysfs knows.
    std::error_code ec;
    const fs::path node = fs::canonical(portPath, ec);
    // If the path cannot be resolved, its last part still serves to ask sysfs.
    const fs::path name = (ec ? fs::path(portPath) : node).filename();
    const fs::path usb = UsbDeviceFolder(fs::path(folders.sysfsRoot) / "class" / "tty" / name / "device");
    // Not on USB: the simulator links are tried, but they can be matched only against a resolved
    // node.
    if (usb.empty()) {
        PortDescription simulator;
        if (!ec)
            DescribeVirtualRepeater(node, simulator);
        return simulator;
    }
    PortDescription description;
    description.byIdName = ec ? std::string() : ByIdNameOf(node, folders.byIdFolder);
    const std::string maker = FirstLineOf(usb / "manufacturer");
    const std::string product = FirstLineOf(usb / "product");
    // With one of the two missing, joining them leaves the other without a stray space.
    description.description = maker.empty() || product.empty() ? maker + product : maker + " " + product;
    // A device without either text is named by its ids, as in "USB 0403:6001".
    if (description.description.empty())
        description.description = "USB " + FirstLineOf(usb / "idVendor") + ":" + FirstLineOf(usb / "idProduct");
    description.serialNumber = FirstLineOf(usb / "serial");
    return description;
}

std::string SimulatorPublishFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && fs::is_directory(runtime))
        return (fs::path(runtime) / "orvalen-sim").string();
    // The user id keeps the folders of different users apart in the shared /tmp.
    return "/tmp/orvalen-sim-" + std::to_string(::getuid());
}

std::vector<std::string> PortChangeFolders()
{
    return {"/dev", g_portSystemFolders.byIdFolder, SimulatorPublishFolder()};
}

std::vector<std::string> ListSystemSerialPorts()
{
    std::vector<std::string> ports;
    AddRealPorts(ports);
    AddPublishedPorts(ports);
    std::sort(ports.begin(), ports.end(), NaturalLess);
    // Removes neighbours that are equal, so it has to follow the sort.
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

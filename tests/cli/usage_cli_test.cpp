/*
 * Checks what a user meets when a command line or a port is wrong, and what the port list says.
 * Bad command lines end with status 2 before anything reaches the repeater, while a port that
 * cannot be opened ends with status 1 and a reason that fits the cause. Those causes are set up
 * for real, with permissions, looping links and a second holder of the port. The list is checked
 * as text and as JSON, with and without a USB adapter behind the port, and with a path that is not
 * UTF-8.
 */
#include "support/cli_run.h"
#include "support/eventually.h"
#include "support/scratch_usb_adapter.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "link/port_discovery.h"
#include "link/serial_port.h"

namespace {

using testsupport::CliOnDevice;
using testsupport::CliRun;
using testsupport::RunCli;

constexpr const char* kDevice = "<device>";

struct UsageCase {
    const char* name;
    std::vector<std::string> args; // kDevice stands for the virtual repeater's port
    const char* reason;
};

// Each reason is only a part of the expected message. The two bad --interval values ask for no
// more than the option's name.
const UsageCase kUsageCases[] = {
    {"noVerb", {"--port", kDevice}, "No command given"},
    {"unknownVerb", {"--port", kDevice, "frobnicate"}, "not expected: frobnicate"},
    {"unknownSettingsAction", {"--port", kDevice, "settings", "erase"}, "not expected: erase"},
    {"settingsWithoutAction",
     {"--port", kDevice, "settings"},
     "settings needs one of: read, write FILE, diff FILE, defaults"},
    {"writeWithoutFile", {"--port", kDevice, "settings", "write"}, "FILE is required"},
    {"intervalWithoutWatch", {"--port", kDevice, "status", "--interval", "100"}, "--interval requires --watch"},
    {"intervalZero", {"--port", kDevice, "status", "--watch", "--interval", "0"}, "--interval"},
    {"intervalNotANumber", {"--port", kDevice, "status", "--watch", "--interval", "often"}, "--interval"},
    {"csvWithJson", {"--port", kDevice, "--json", "status", "--csv"}, "--csv and --json cannot be used together"},
};

class BadUsage : public CliOnDevice, public testing::WithParamInterface<UsageCase> {};

TEST_P(BadUsage, ExitTwoWithAHintAndNothingSent)
{
    std::vector<std::string> args = GetParam().args;
    // Only a whole argument equal to the placeholder is replaced; the other words stay as they
    // are.
    std::replace(args.begin(), args.end(), std::string(kDevice), device.PortPath());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    // The port named in the arguments belongs to a running repeater, so a request sent despite the
    // error would show up here.
    ExpectNothingSentSoFar();
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BadUsage, testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Help that was asked for is a success: it goes to standard output with status 0, while the usage
// errors above are read from the error stream.
TEST(Help, ListsTheVerbsAndExitStatusOnStandardOutput)
{
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.exit, 0);
    for (const char* verb : {"ports", "identify", "settings", "status", "reset-can", "Exit status"})
        EXPECT_NE(run.out.find(verb), std::string::npos) << verb;
}

TEST(UnopenablePort, MissingDeviceIsNamed)
{
    const CliRun run = RunCli({"--port", "/dev/ttyOrvalenMissing", "identify"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("/dev/ttyOrvalenMissing does not exist. Run 'orvalenctl ports'"), std::string::npos)
        << run.err;
}

using UnopenableDevicePort = CliOnDevice;

// GoogleTest does not allow TEST and TEST_F in one suite, so the cases that need a device have a
// suite name of their own.
TEST_F(UnopenableDevicePort, PortHeldByAnotherProgramIsNamed)
{
    CSerialPort holder;
    // The holder has to stay open until the run has ended, or the tool would find the port free.
    ASSERT_TRUE(holder.OpenPort(device.PortPath(), 115200));
    const CliRun run = RunCli({"--port", device.PortPath(), "status"});
    holder.ClosePort();
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("is in use by another program"), std::string::npos) << run.err;
}

// Root may open any file, so the refusal is met by an unprivileged child.
TEST(UnopenablePort, MissingPermissionPointsToDialout)
{
    const testsupport::TempFolder folder;
    const std::string locked = folder.WriteText("locked", "");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    // The conditions are folded into one bool because a failed EXPECT inside a child process would
    // not be counted in this one.
    const auto refused = [&] {
        const CliRun run = RunCli({"--port", locked, "identify"});
        return run.exit == 1 && run.err.find("'dialout' group") != std::string::npos;
    };
    EXPECT_EQ(testsupport::RunUnprivileged(refused), testsupport::Unprivileged::Holds);
}

TEST(Ports, JsonListIncludesTheDevicePublishedByAVirtualRepeater)
{
    sim::HostOptions options;
    options.publish = true;
    // The process id keeps test processes that run at the same time from publishing under one
    // name.
    options.publishName = "cli-test-" + std::to_string(::getpid());
    sim::VirtualRepeater device(sim::DeviceConfig{}, options);
    ASSERT_TRUE(device.Start());
    ASSERT_FALSE(device.PublishedLink().empty());
    const CliRun run = RunCli({"--json", "ports"});
    EXPECT_EQ(run.exit, 0);
    const auto ports = nlohmann::json::parse(run.out);
    ASSERT_TRUE(ports.is_array());
    // Other ports of the machine may be listed too, so the entry is looked up by its path and not
    // by its place.
    const auto found = std::find_if(ports.begin(), ports.end(), [&](const auto& p) { return p["path"] == device.PortPath(); });
    ASSERT_NE(found, ports.end()) << run.out;
    // Facts the system does not know are given as null, whereas pathHex is left out altogether for
    // a path that is valid UTF-8.
    EXPECT_TRUE((*found)["latencyTimerMs"].is_null()) << "a pseudo-terminal has no latency timer";
    EXPECT_FALSE(found->contains("pathHex"));
    for (const char* unknown : {"description", "serialNumber", "byId"})
        EXPECT_TRUE((*found)[unknown].is_null()) << unknown << ": a pseudo-terminal has no adapter";
}

// The virtual repeater's port as if it sat on a USB adapter: the text list and
// the JSON list say what the system knows of it.
TEST(Ports, DescribeTheUsbAdapterBehindAPort)
{
    sim::HostOptions options;
    options.publish = true;
    options.publishName = "cli-adapter-" + std::to_string(::getpid());
    sim::VirtualRepeater device(sim::DeviceConfig{}, options);
    ASSERT_TRUE(device.Start());
    // Has to outlive both runs below, which are to find the port described the same way.
    const testsupport::ScratchUsbAdapter adapter(
        device.PortPath(), {"FTDI", "FT232R USB UART", "A10K1B2C", "usb-FTDI_FT232R_USB_UART_A10K1B2C-if00-port0"});

    const CliRun text = RunCli({"ports"});
    const CliRun json = RunCli({"--json", "ports"});

    EXPECT_EQ(text.exit, 0);
    // The first two strings joined by a space form the description; the serial number and the
    // by-id path follow after commas, all on one line with a tab behind the port.
    const std::string line =
        device.PortPath() + "\tFTDI FT232R USB UART, serial A10K1B2C, " + adapter.ByIdPath() + "\n";
    EXPECT_NE(text.out.find(line), std::string::npos) << text.out;
    EXPECT_EQ(json.exit, 0);
    const auto ports = nlohmann::json::parse(json.out);
    const auto found =
        std::find_if(ports.begin(), ports.end(), [&](const auto& p) { return p["path"] == device.PortPath(); });
    ASSERT_NE(found, ports.end()) << json.out;
    EXPECT_EQ((*found)["description"], "FTDI FT232R USB UART");
    EXPECT_EQ((*found)["serialNumber"], "A10K1B2C");
    EXPECT_EQ((*found)["byId"], adapter.ByIdPath());
}

// A published port whose path is not UTF-8: listed, escaped, and given whole.
TEST(Ports, APathThatIsNotUtf8IsEscapedAndKeptWhole)
{
    namespace fs = std::filesystem;
    // A runtime folder of this test's own, so that the odd path never appears among ports really
    // published on the machine.
    const fs::path runtime = fs::temp_directory_path() / ("orvalenctl-bytes-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    fs::create_directories(SimulatorPublishFolder());
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so the path cannot go into JSON as it
    // is.
    const std::string raw = runtime.string() + "/port-\xff\xfe";
    std::ofstream(raw).put('\0');
    fs::create_symlink(raw, fs::path(SimulatorPublishFolder()) / std::to_string(::getpid()));

    const CliRun json = RunCli({"--json", "ports"});
    const CliRun text = RunCli({"ports"});
    // Cleaned up before the first check, because a failing ASSERT leaves the test at once and
    // would otherwise leave the folder and the variable behind.
    fs::remove_all(runtime);
    ::unsetenv("XDG_RUNTIME_DIR");

    EXPECT_EQ(json.exit, 0) << json.err;
    const auto ports = nlohmann::json::parse(json.out);
    const auto found = std::find_if(ports.begin(), ports.end(), [](const auto& p) { return p.contains("pathHex"); });
    ASSERT_NE(found, ports.end()) << json.out;
    // Each bad byte becomes one replacement character of its own, so the two bytes give two.
    EXPECT_EQ((*found)["path"], runtime.string() + "/port-\uFFFD\uFFFD");
    std::string hex;
    // Two lower-case digits per byte, high half first: '/' is 0x2F and gives "2f", the last byte
    // 0xFE gives "fe". Taking the bytes as unsigned keeps those above 0x7F from turning into
    // negative indexes.
    for (const unsigned char byte : raw) {
        const char* digits = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    EXPECT_EQ((*found)["pathHex"], hex);
    EXPECT_NE(text.out.find(raw + "\n"), std::string::npos) << "the text list keeps the bytes";
}

struct PathCase {
    const char* name;
    std::string path;
    const char* reason;
};

TEST(UnopenablePort, PathsThatLoopOrRunTooLongAreNamedForWhatTheyAre)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("orvalenctl-loop-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // A symbolic link may point to a name that does not exist yet, so the first can be made before
    // the second. Together they lead from a to b and back without end.
    fs::create_symlink(folder / "b", folder / "a");
    fs::create_symlink(folder / "a", folder / "b");
    // The long path has 5 + 5000 = 5005 characters, beyond the 4096 that Linux accepts.
    for (const PathCase& c : {PathCase{"loop", (folder / "a").string(), "symbolic links that loop"},
                              PathCase{"tooLong", "/dev/" + std::string(5000, 'x'), "longer than this system allows"}}) {
        const CliRun run = RunCli({"--port", c.path, "identify"});
        EXPECT_EQ(run.exit, 1) << c.name;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
        // The general advice would mislead here, since the path never led to a device.
        EXPECT_EQ(run.err.find("Check that it is a serial device"), std::string::npos) << c.name;
    }
    fs::remove_all(folder);
}

// `sleep` started by a shell with the port as its standard input: a program
// that opened the port first, without any claim.
class SleepHoldingPort {
public:
    explicit SleepHoldingPort(const std::string& port)
    {
        // The shell opens the port for the background job before that job becomes sleep, and $! is
        // the job's process id. Sending sleep's own output to /dev/null keeps it off the pipe,
        // which then carries the id alone.
        const std::string command = "sleep 60 < " + port + " > /dev/null 2>&1 & echo $!";
        if (FILE* shell = ::popen(command.c_str(), "r")) {
            if (std::fscanf(shell, "%d", &pid_) != 1)
                pid_ = -1;
            ::pclose(shell);
        }
    }
    ~SleepHoldingPort()
    {
        // Without this check a failed start would call kill with -1, which signals every process
        // the user may signal.
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
    }
    // Once the shell's child has become `sleep`, the port is open in it.
    bool Running() const
    {
        return testsupport::Eventually([this] {
            // Until the exec, comm still holds the shell's name, and the port may not be open yet.
            // With a pid of -1 there is no such file, so the condition cannot come true.
            std::ifstream comm("/proc/" + std::to_string(pid_) + "/comm");
            std::string name;
            return std::getline(comm, name) && name == "sleep";
        });
    }
    int Pid() const { return pid_; }

private:
    int pid_ = -1;
};

TEST_F(UnopenableDevicePort, PortOpenedFirstByAnotherProgramNamesItAndItsProcess)
{
    SleepHoldingPort other(device.PortPath());
    // Without this wait the tool could reach the port before sleep has it open.
    ASSERT_TRUE(other.Running());
    const CliRun run = RunCli({"--port", device.PortPath(), "status"});
    EXPECT_EQ(run.exit, 1);
    // Unlike the case with CSerialPort as the holder, the message has to give the program's name
    // and its process id.
    EXPECT_NE(run.err.find("is in use by sleep (process " + std::to_string(other.Pid()) + ")"), std::string::npos)
        << run.err;
}

} // namespace

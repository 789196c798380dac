// orvalen-sim as a process: its options, its first output line and its
// clean-up on SIGTERM.
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "link/identification.h"
#include "link/port_discovery.h"
#include "link/port_return.h"
#include "link/protocol.h"
#include "link/serial_port.h"
#include "link/settings_commands.h"
#include "sim/virtual_repeater.h"
#include "support/temp_folder.h"

// Handed to posix_spawn so that the simulator inherits the environment of the test.
extern char** environ;

namespace {

// One run of the executable with its standard output on a pipe.
class SimProcess {
public:
    // args is taken by value because argv points into its strings, which have to stay put until
    // posix_spawn returns. The program path is therefore inserted before the first pointer is
    // taken.
    explicit SimProcess(std::vector<std::string> args)
    {
        args.insert(args.begin(), ORVALEN_SIM_EXECUTABLE);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries out these actions in the order they were added: the pipe must become
        // standard output before its original descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        // posix_spawn returns an error number, and pid_ is not to be relied on after a failure, so
        // it goes back to the value for no process.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // While the parent held a write end, the pipe would never report its end, and AllOutput
        // could not tell that the child had exited.
        close(fds[1]);
        out_ = fds[0];
    }

    ~SimProcess()
    {
        // Only a child not yet waited for is killed, since Wait sets pid_ back to -1. This covers
        // a test that returned early from a failed ASSERT; the waitpid leaves no zombie behind.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    pid_t Pid() const { return pid_; }

    // The next line of output, waiting at most five seconds for it.
    std::string Line()
    {
        std::string line;
        char c = 0;
        // Reads a byte at a time so that nothing beyond the line end is taken from the pipe; the
        // next call to Line starts exactly there. The result is also empty if the time ran out or
        // the output ended before any byte came.
        while (WaitReadable() && read(out_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    // Reads until the child closes its output, so it suits a run that ends by itself, such as
    // --help.
    std::string AllOutput()
    {
        std::string all;
        char c = 0;
        while (WaitReadable() && read(out_, &c, 1) == 1)
            all += c;
        return all;
    }

    // Exit status after SIGTERM, or -1 if it did not end normally.
    int Terminate()
    {
        kill(pid_, SIGTERM);
        return Wait();
    }

    // Blocks without a time limit until the child ends. An end by a signal gives -1, which no exit
    // status can equal. Pid() is -1 from here on.
    int Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    bool WaitReadable()
    {
        pollfd p{out_, POLLIN, 0};
        // The limit holds for each call, hence for each byte. A closed pipe also makes poll return
        // 1; the read that follows then gets 0 bytes and ends the caller's loop.
        return poll(&p, 1, 5000) == 1;
    }

    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(OrvalenSimProcess, HelpDocumentsEveryOption)
{
    SimProcess sim({"--help"});
    // The output is drained before Wait: a child blocked on a full pipe would never exit.
    const std::string help = sim.AllOutput();
    for (const char* option :
         {"--boot", "--app-version", "--boot-version", "--product", "--firmware-kind", "--restart-ms", "--pace",
          "--settings-file", "--fault", "--no-publish", "--name", "--unplug-after", "--replug-after", "SIGUSR1"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    for (const char* kind : {"silence", "short", "bad-crc", "wrong-address", "wrong-function", "wrong-subcode",
                             "refuse", "extra", "late", "noise", "hangup"})
        EXPECT_NE(help.find(kind), std::string::npos) << kind;
    EXPECT_EQ(sim.Wait(), 0);
}

TEST(OrvalenSimProcess, FirstLineIsThePortOfTheConfiguredDevice)
{
    // The rule leaves out its count, so it strikes one request for function 0x03. Identification
    // uses 0x2B and does not use it up: the first ReadSettings fails and the second succeeds.
    SimProcess sim({"--boot", "--boot-version", "4.7", "--no-publish", "--fault", "0x03:wrong-function"});
    const std::string path = sim.Line();
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(path, 115200)) << path;

    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port, identity);
    EXPECT_EQ(ClassifyIdentity(result, identity), IdentityOutcome::Boot);
    EXPECT_EQ(identity.versionMajor, 4);
    EXPECT_EQ(identity.versionMinor, 7);

    SettingsBlock block{};
    EXPECT_EQ(ReadSettings(port, block), CommandResult::BadHeader);
    EXPECT_EQ(ReadSettings(port, block), CommandResult::Ok);
    port.ClosePort();
    EXPECT_EQ(sim.Terminate(), 0);
}

TEST(OrvalenSimProcess, PublishedLinkLastsUntilSigterm)
{
    SimProcess sim({"--name", "process-test"});
    const std::string path = sim.Line();
    // The link is named <pid>-<name>. It has to be put together before Terminate, after which
    // Pid() no longer gives the child's number.
    const std::string link = SimulatorPublishFolder() + "/" + std::to_string(sim.Pid()) + "-process-test";
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), path);
    EXPECT_EQ(sim.Terminate(), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

// Two simulators started with the same name are two devices: the one pulled
// out is awaited under its own key, never found in the other.
TEST(OrvalenSimProcess, ASecondSimulatorOfTheSameNameIsNotTheReturnOfTheFirst)
{
    // One simulator is a child process and the other lives in this one, so the name is equal while
    // the process ids differ.
    SimProcess other({"--name", "same-name"});
    const std::string otherPath = other.Line();
    sim::VirtualRepeater ours(sim::DeviceConfig{}, sim::HostOptions{0, true, "same-name"});
    ASSERT_TRUE(ours.Start());
    const std::string key = AdapterKeyOf(ours.PortPath());
    ASSERT_NE(key, AdapterKeyOf(otherPath));

    ours.Unplug();
    EXPECT_EQ(FindAdapterPort(key), "") << "the other simulator is not ours come back";
    ASSERT_TRUE(ours.Replug());
    // PortPath is asked again after Replug; the key has to lead to the port the device has now.
    EXPECT_EQ(FindAdapterPort(key), ours.PortPath());
    EXPECT_EQ(other.Terminate(), 0);
}

TEST(OrvalenSimProcess, SettingsFileCarriesTheBlockToTheNextRun)
{
    const testsupport::TempFolder folder;
    const std::string file = folder.PathOf("settings");
    SettingsBlock written = DefaultsSettingsBlock();
    // Two bytes are overwritten so that the block to be carried over is not simply the defaults.
    written[0] = 0x80;
    written[27] = 0x0D;
    uint8_t status = 0;
    {
        // The inner block ends the first run, with its port, before the second starts. Terminate
        // also waits for the exit, so the first process is done with the file by then.
        SimProcess sim({"--no-publish", "--settings-file", file});
        CSerialPort port;
        ASSERT_TRUE(port.OpenPort(sim.Line(), 115200));
        ASSERT_EQ(WriteSettings(port, written, status), CommandResult::Ok);
        port.ClosePort();
        EXPECT_EQ(sim.Terminate(), 0);
    }
    SimProcess sim({"--no-publish", "--settings-file", file});
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(sim.Line(), 115200));
    SettingsBlock read{};
    ASSERT_EQ(ReadSettings(port, read), CommandResult::Ok);
    EXPECT_EQ(read, written);
    port.ClosePort();
    EXPECT_EQ(sim.Terminate(), 0);
}

TEST(OrvalenSimProcess, SigusrPullsTheAdapterOutAndPlugsItBackUnderTheSameName)
{
    SimProcess sim({"--name", "replug-test"});
    // This line has to be read although its text is not needed: it shows that the port has been
    // announced, and otherwise the Line call after the replug would return the first port.
    sim.Line();
    const std::string link = SimulatorPublishFolder() + "/" + std::to_string(sim.Pid()) + "-replug-test";
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(link, 115200));

    // The same signal does both jobs: the first one pulls the adapter out, the second one below
    // plugs it back in.
    kill(sim.Pid(), SIGUSR1);
    DeviceIdentity identity;
    // The signal is taken at the process's own pace; the port is lost once it is.
    CommandResult result = CommandResult::Ok;
    // Repeats the exchange because kill returns before the simulator has acted; 100 tries bound
    // the loop if the port is never lost.
    for (int tries = 0; tries < 100 && result != CommandResult::PortLost; ++tries)
        result = ReadIdentification(port, identity);
    EXPECT_EQ(result, CommandResult::PortLost);
    port.ClosePort();

    kill(sim.Pid(), SIGUSR1);
    const std::string again = sim.Line();
    // The link keeps its name, but must now point at the port printed on the second line.
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), again);
    ASSERT_TRUE(port.OpenPort(link, 115200));
    EXPECT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
    port.ClosePort();
    EXPECT_EQ(sim.Terminate(), 0);
}

TEST(OrvalenSimProcess, UnplugAndReplugByTheClockPrintTheNewPort)
{
    // With both times at 0 the adapter goes out and comes back without any signal, and the return
    // is what prints the second line. An empty second line means that none arrived in time.
    SimProcess sim({"--no-publish", "--unplug-after", "0", "--replug-after", "0"});
    const std::string first = sim.Line();
    const std::string second = sim.Line();
    ASSERT_FALSE(second.empty()) << "plugged back in";
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort(second, 115200));
    DeviceIdentity identity;
    EXPECT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
    port.ClosePort();
    EXPECT_EQ(sim.Terminate(), 0);
}

TEST(OrvalenSimProcess, RefusesValuesItCannotRead)
{
    // Only the first entry spells out its type; the loop deduces the element type from it, and the
    // other braced pairs convert to that.
    for (std::vector<std::string> args : {std::vector<std::string>{"--app-version", "2.x"},
                                          {"--product", "0x1C1"},
                                          {"--fault", "0x2B:loud"},
                                          {"--fault", "0x15/0x40/1:silence"},
                                          {"--fault", "0x2B:extra:1:0:4294967295"},
                                          {"--fault", "0x03:noise:0:0:4097"},
                                          {"--unplug-after", "-1"}}) {
        SimProcess sim(args);
        // No signal is sent: the process has to refuse the value and exit by itself with status 2.
        EXPECT_EQ(sim.Wait(), 2) << args[0] << " " << args[1] << ": a usage error";
    }
}

} // namespace

// A system that refuses a thread (a user at the limit of their processes)
// ends a run that works on several ports at once with the JSON it promises
// and a clear error, never by an abort.
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "link/protocol.h"
#include "support/cli_run.h"
#include "support/private_ports.h"
#include "support/quick_device.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "support/update_support.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// In the unprivileged child: this user may run no process beyond the child
// itself, so every new thread is refused.
bool NoMoreThreads()
{
    const rlimit limit{1, 1};
    return ::setrlimit(RLIMIT_NPROC, &limit) == 0;
}

// Every line is a JSON object; each port's line and the run end with the
// system's refusal.
bool EveryLineRefused(const CliRun& run, size_t lines)
{
    const std::vector<std::string> objects = Lines(run.out);
    if (run.exit != kExitSystem || objects.size() != lines)
        return false;
    for (const std::string& line : objects) {
        const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        if (!object.is_object() || object["exitCode"] != kExitSystem || object["error"]["kind"] != "system" ||
            object["error"]["message"].get<std::string>().find("refused a thread") == std::string::npos)
            return false;
    }
    return true;
}

// Files the unprivileged child may read.
class SharedFolder : public TempFolder {
public:
    SharedFolder()
    {
        fs::permissions(Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    }
};

TEST(ThreadRefusal, ProvisionOnSeveralPortsReportsEveryPortAsNotStarted)
{
    const std::vector<std::string> args{"--json",   "--port", "/dev/orvalen-none-a", "--port", "/dev/orvalen-none-b",
                                        "provision"};
    EXPECT_EQ(RunUnprivileged([&] { return NoMoreThreads() && EveryLineRefused(RunCli(args), 2); }),
              Unprivileged::Holds);
}

TEST(ThreadRefusal, FlashOnSeveralPortsReportsEveryPortAsNotStarted)
{
    SharedFolder folder;
    const std::string image = folder.Write("app.bin", MakeImage(20000));
    fs::permissions(image, fs::perms::others_read, fs::perm_options::add);
    const std::vector<std::string> args{"--json", "--port", "/dev/orvalen-none-a", "--port", "/dev/orvalen-none-b",
                                        "flash",  image};
    EXPECT_EQ(RunUnprivileged([&] { return NoMoreThreads() && EveryLineRefused(RunCli(args), 2); }),
              Unprivileged::Holds);
}

// A repeater published where the unprivileged child can list it, so the
// search has a port to ask.
class SearchRefusal : public ::testing::Test {
protected:
    SearchRefusal()
        : runtimeVariable("XDG_RUNTIME_DIR", runtime.Path().string()), portVariable("ORVALEN_PORT", std::nullopt)
    {
    }

    void SetUp() override
    {
        sim::HostOptions host;
        host.publish = true;
        host.publishName = "unit";
        device = std::make_unique<sim::VirtualRepeater>(QuickDevice(), host);
        ASSERT_TRUE(device->Start());
        for (const auto& entry : fs::recursive_directory_iterator(runtime.Path())) {
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        }
    }

    SharedFolder runtime;
    ScopedEnv runtimeVariable;
    ScopedEnv portVariable;
    std::unique_ptr<sim::VirtualRepeater> device;
};

TEST_F(SearchRefusal, FindingTheOneRepeaterEndsWithAClearError)
{
    EXPECT_EQ(RunUnprivileged([] {
                  return NoMoreThreads() && EveryLineRefused(RunCli({"--json", "identify"}), 1);
              }),
              Unprivileged::Holds);
}

TEST_F(SearchRefusal, FindingEveryRepeaterEndsWithAClearError)
{
    EXPECT_EQ(RunUnprivileged([] {
                  return NoMoreThreads() && EveryLineRefused(RunCli({"--json", "--port", "auto", "provision"}), 1);
              }),
              Unprivileged::Holds);
}

// A user of their own, whose processes nobody else on the machine runs, may
// run the child and one thread beside it: the first port's job starts, the
// second is refused. The first is stopped after the exchange under way (if
// it had begun one) and waited for; nothing more reaches its repeater.
bool HoldsAsALoneUserWithOneThread(const std::function<bool()>& check)
{
    constexpr uid_t kLoneUser = 61234;
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{2, 2};
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kLoneUser) == 0 && ::setuid(kLoneUser) == 0 &&
                             ::setrlimit(RLIMIT_NPROC, &limit) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ThreadRefusal, ThePortUnderWayStopsAfterItsExchangeAndIsWaitedFor)
{
    sim::VirtualRepeater device(QuickDevice());
    ASSERT_TRUE(device.Start());
    // Its identification takes a while, so the job is under way when the
    // second thread is refused.
    device.InjectFault(
        sim::FaultRule{Command::ReadIdentification.functionCode, -1, sim::FaultKind::LateAnswer, 0, 1, 500});
    ASSERT_EQ(::chmod(device.PortPath().c_str(), 0666), 0);
    const std::vector<std::string> args{"--json",   "--port", device.PortPath(), "--port", "/dev/orvalen-none-b",
                                        "provision"};

    EXPECT_TRUE(HoldsAsALoneUserWithOneThread([&] {
        const CliRun run = RunCli(args);
        bool stoppedAfterIdentifying = false;
        for (const std::string& line : Lines(run.out)) {
            const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
            stoppedAfterIdentifying = stoppedAfterIdentifying ||
                                      object.value("reason", "").starts_with("stopped as the system refused a thread");
        }
        return EveryLineRefused(run, 2) && stoppedAfterIdentifying;
    }));
    // The refusal may come before its first request or while it is answered;
    // nothing follows either way.
    EXPECT_LE(device.ReceivedFrames().size(), 1u);
}

} // namespace

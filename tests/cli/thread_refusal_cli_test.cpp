// A system that refuses a thread (a user at the limit of their processes)
// ends a run that works on several ports at once with the JSON it promises
// and a clear error, never by an abort.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "link/protocol.h"
#include "support/cli_run.h"
#include "support/private_ports.h"
#include "support/quick_device.h"
#include "support/temp_folder.h"
#include "support/update_support.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// A user of this test process's own, whose processes nobody else on the
// machine runs, so the process limit counts only the tool's own threads: the
// cases of this file run in several test processes at once, and a user they
// shared would count the other runs' threads too.
uid_t LoneUser()
{
    static const uid_t user = 1000000 + static_cast<uid_t>(::getpid());
    return user;
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The real orvalenctl run by the lone user, who may run `threads` threads in
// all (the main one included). A fresh program rather than a forked copy of
// this one: a fork keeps the locks other threads here held at that moment,
// and the memory allocator's can then never be taken in the child.
CliRun RunAsLoneUser(rlim_t threads, const std::vector<std::string>& args)
{
    // A copy the lone user may run whatever the folders above the build
    // allow them.
    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string program = folder.PathOf("orvalenctl");
    fs::copy_file(ORVALENCTL_EXECUTABLE, program);
    fs::permissions(program, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    const std::string outPath = folder.PathOf("out"), errPath = folder.PathOf("err");
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // A leak check at the end of a sanitizer build needs a thread of its own,
    // which the limit refuses; the tool's leaks are checked in its other tests.
    std::vector<std::string> environment{"ASAN_OPTIONS=detect_leaks=0", "LSAN_OPTIONS=detect_leaks=0"};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("ASAN_OPTIONS=") && !variable.starts_with("LSAN_OPTIONS="))
            environment.emplace_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const rlimit limit{threads, threads};
    const uid_t lone = LoneUser();

    CliRun run;
    const pid_t child = out < 0 || err < 0 ? -1 : ::fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        const bool ready = ::dup2(out, STDOUT_FILENO) >= 0 && ::dup2(err, STDERR_FILENO) >= 0 &&
                           ::setgroups(0, nullptr) == 0 && ::setgid(lone) == 0 && ::setuid(lone) == 0 &&
                           ::setrlimit(RLIMIT_NPROC, &limit) == 0;
        if (ready)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (out >= 0)
        ::close(out);
    if (err >= 0)
        ::close(err);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return run;
    }
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = FileText(outPath);
    run.err = FileText(errPath);
    return run;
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
    EXPECT_TRUE(EveryLineRefused(RunAsLoneUser(1, args), 2));
}

TEST(ThreadRefusal, FlashOnSeveralPortsReportsEveryPortAsNotStarted)
{
    SharedFolder folder;
    const std::string image = folder.Write("app.bin", MakeImage(20000));
    fs::permissions(image, fs::perms::others_read, fs::perm_options::add);
    const std::vector<std::string> args{"--json", "--port", "/dev/orvalen-none-a", "--port", "/dev/orvalen-none-b",
                                        "flash",  image};
    EXPECT_TRUE(EveryLineRefused(RunAsLoneUser(1, args), 2));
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
    EXPECT_TRUE(EveryLineRefused(RunAsLoneUser(1, {"--json", "identify"}), 1));
}

TEST_F(SearchRefusal, FindingEveryRepeaterEndsWithAClearError)
{
    EXPECT_TRUE(EveryLineRefused(RunAsLoneUser(1, {"--json", "--port", "auto", "provision"}), 1));
}

// The lone user may run the tool and one thread beside it: the first port's
// job starts, the second is refused. The first is stopped after the exchange
// under way (if it had begun one) and waited for; nothing more reaches its
// repeater.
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

    const CliRun run = RunAsLoneUser(2, args);
    bool stoppedAfterIdentifying = false;
    for (const std::string& line : Lines(run.out)) {
        const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        stoppedAfterIdentifying =
            stoppedAfterIdentifying || object.value("reason", "").starts_with("stopped as the system refused a thread");
    }
    EXPECT_TRUE(EveryLineRefused(run, 2)) << run.out << run.err;
    EXPECT_TRUE(stoppedAfterIdentifying) << run.out;
    // The refusal may come before its first request or while it is answered;
    // nothing follows either way.
    EXPECT_LE(device.ReceivedFrames().size(), 1u);
}

} // namespace

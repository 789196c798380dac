// A report or a trace that cannot be written is told, never lost quietly: a
// full disk (/dev/full) or a file size limit on a production line.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "support/cli_run.h"
#include "support/quick_device.h"
#include "support/temp_folder.h"

namespace {

using namespace testsupport;

const std::string kLineSettingsJson = "{\"userBps\":[0,0,0,0,0,0],\"txMailboxCount\":3,\"txTimeoutMs\":200,"
                                      "\"rxBufferCount\":50,\"useDifferentBps\":0,\"can1BpsIndex\":3}";

// Runs `check` in a forked child whose files may grow to `fileSizeLimit`
// bytes; a write past it fails (the signal it would raise is ignored there).
bool HoldsWithFileSizeLimit(rlim_t fileSizeLimit, const std::function<bool()>& check)
{
    // The limit and the ignored signal apply to a whole process, so they are set in a child and
    // the test process keeps its own. Programs started from the child inherit both.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal ends the process; ignored, it lets the write return an error that
        // the tool can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        // Exit code 2 means the limit could not be set and 1 that the check failed; the parent
        // takes both as false. `_exit` leaves without running exit handlers or flushing buffers
        // copied from the parent, which could print them twice.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means try again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // The exit code has a meaning only after a normal exit; a child ended by a signal counts as a
    // failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class TraceFailure : public CliOnDevice {};

TEST_F(TraceFailure, AFullDiskEndsTheRunBeforeAnythingIsSent)
{
    // `/dev/full` opens like a normal file, but each write to it fails for lack of space.
    const CliRun run = Run({"--trace", "/dev/full", "identify"}, true);

    ExpectJsonFailure(run, kExitUsage, "file", "Cannot write the trace file /dev/full");
    EXPECT_TRUE(device.ReceivedFrames().empty());
}

TEST_F(TraceFailure, ATraceThatFillsUpPartWayFailsTheRunAndSaysSo)
{
    TempFolder folder;
    const std::string trace = folder.PathOf("trace.txt");
    // Room for the heading, not for the frames.
    const bool told = HoldsWithFileSizeLimit(130, [&] {
        // The lambda returns one bool because a failed expectation in the child would be recorded
        // there and not reach the parent's test result.
        const CliRun run = Run({"--trace", trace, "identify"}, true);
        const nlohmann::json object = nlohmann::json::parse(run.out, nullptr, false);
        // The exit status tells of the lost trace, yet `outcome` is still "app": the
        // identification worked and its fields stay in the object.
        return run.exit == kExitUsage && object.is_object() && object["error"]["kind"] == "file" &&
               object["error"]["message"].get<std::string>().find("the rest are missing") != std::string::npos &&
               object.value("outcome", "") == "app";
    });

    EXPECT_TRUE(told);
    // Asked of the parent's device object, which has seen the request although the tool was
    // started from the child.
    EXPECT_EQ(device.ReceivedFrames().size(), 1u);
}

// Two repeaters set from one settings file.
class ReportWriteFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in `SetUp` makes the framework skip the test body, so tests can rely
        // on two started units.
        for (int i = 0; i < 2; ++i) {
            units.push_back(std::make_unique<sim::VirtualRepeater>(QuickDevice()));
            ASSERT_TRUE(units.back()->Start());
        }
        settings = folder.WriteText("line.json", kLineSettingsJson);
    }

    std::vector<std::string> Args(const std::string& report) const
    {
        return {"--json",     "--port", units[0]->PortPath(), "--port", units[1]->PortPath(), "provision",
                "--settings", settings, "--report",           report};
    }

    TempFolder folder;
    // Held by pointer, so a unit stays at its address when the vector grows.
    std::vector<std::unique_ptr<sim::VirtualRepeater>> units;
    std::string settings;
};

TEST_F(ReportWriteFailure, ACsvReportWhoseHeadingCannotBeWrittenStopsBeforeAnythingIsSent)
{
    const std::string report = folder.PathOf("line.csv");
    // No room for the heading.
    EXPECT_TRUE(HoldsWithFileSizeLimit(50, [&] {
        const CliRun run = RunCli(Args(report));
        const nlohmann::json object = nlohmann::json::parse(run.out, nullptr, false);
        return run.exit == kExitUsage && object.is_object() && object["error"]["kind"] == "file" &&
               object["error"]["message"].get<std::string>().find("Cannot write to the report file") !=
                   std::string::npos;
    }));
    for (const auto& unit : units)
        EXPECT_TRUE(unit->ReceivedFrames().empty());
}

TEST_F(ReportWriteFailure, RecordsThatCannotBeWrittenFailTheRunOnceEveryPortIsDone)
{
    const std::string report = folder.PathOf("line.jsonl");
    // The link gives the full device an ordinary report name: opening it works, and the failure
    // comes with the writes.
    std::filesystem::create_symlink("/dev/full", report);

    const CliRun run = RunCli(Args(report));

    EXPECT_EQ(run.exit, kExitUsage) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Two port records and one closing error object; the assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 3u) << run.out;
    // Both ports ran to their end...
    for (size_t at = 0; at < 2; ++at)
        EXPECT_EQ(nlohmann::json::parse(lines[at])["result"], "ok") << lines[at];
    // ...and the last line names the records the report is missing.
    const nlohmann::json last = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(last["error"]["kind"], "file");
    EXPECT_NE(last["error"]["message"].get<std::string>().find("No space left on device"), std::string::npos);
    std::vector<std::string> missing = last["notWritten"].get<std::vector<std::string>>();
    // The ports may finish in either order, so both lists are sorted before they are compared.
    std::sort(missing.begin(), missing.end());
    std::vector<std::string> ports{units[0]->PortPath(), units[1]->PortPath()};
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(missing, ports);
}

TEST_F(ReportWriteFailure, AReportIsAppendedToAndKeepsItsHeadingOnce)
{
    const std::string report = folder.PathOf("line.csv");
    ASSERT_EQ(RunCli(Args(report)).exit, kExitOk);
    // The second run must find the first one's file under the same path and add to it.
    ASSERT_EQ(RunCli(Args(report)).exit, kExitOk);

    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> lines = Lines(text);
    // One heading and two runs of two ports each: 1 + 2 * 2 = 5. A repeated heading would make 6,
    // an overwritten file 3.
    ASSERT_EQ(lines.size(), 5u) << text;
    EXPECT_TRUE(lines[0].starts_with("finished,port,"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("finished,"); }), 1);
}

} // namespace

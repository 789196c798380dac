// Ctrl+C with --json during a verb of a few exchanges: the exchange under way
// finishes, the run prints the `interrupted` object and ends with 130, as a
// separate process that gets the signal from outside.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "link/protocol.h"
#include "support/cli_run.h"
#include "support/quick_device.h"
#include "support/tool_process.h"

namespace {

using namespace testsupport;

struct InterruptCase {
    const char* name;
    std::vector<std::string> verb;
    sim::FaultRule slow; // keeps the verb's exchange under way while Ctrl+C comes
    bool wentThrough;
    const char* field; // a field of the verb's own that the object still carries
};

void PrintTo(const InterruptCase& c, std::ostream* out)
{
    *out << c.name;
}

sim::FaultRule Late(const CommandSpec& command)
{
    return sim::FaultRule{command.functionCode, -1, sim::FaultKind::LateAnswer, 0, 1, 1500};
}

sim::FaultRule Silent(const CommandSpec& command)
{
    return sim::FaultRule{command.functionCode, -1, sim::FaultKind::Silence, 0, 1, 0};
}

const InterruptCase kInterruptCases[] = {
    {"identify", {"identify"}, Late(Command::ReadIdentification), true, "versionMajor"},
    {"settingsRead", {"settings", "read"}, Silent(Command::ReadSettings), false, "result"},
    {"status", {"status"}, Silent(Command::ReadStatusCounters), false, "result"},
    {"resetCan", {"reset-can"}, Late(Command::ResetCan), true, "status"},
};

class InterruptedVerb : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptedVerb, PrintsTheInterruptedObjectAndEndsWith130)
{
    const InterruptCase& c = GetParam();
    sim::VirtualRepeater device(QuickDevice());
    ASSERT_TRUE(device.Start());
    device.InjectFault(c.slow);
    std::vector<std::string> args{"--json", "--port", device.PortPath()};
    args.insert(args.end(), c.verb.begin(), c.verb.end());

    ToolProcess tool(ORVALENCTL_EXECUTABLE, args, StderrTo::File);
    const bool asked = device.WaitForFrames(1, 20000);
    ::kill(tool.Pid(), SIGINT);
    const CliRun run = tool.Wait();
    ASSERT_TRUE(asked);

    ExpectJsonFailure(run, kExitInterrupted, "interrupted", "Stopped by Ctrl+C during");
    const nlohmann::json object = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(object.is_object());
    EXPECT_NE(object["error"]["message"].get<std::string>().find(c.wentThrough ? "went through" : "did not go through"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(object.contains(c.field)) << run.out;
    // Nothing was sent after the exchange under way.
    EXPECT_EQ(device.ReceivedFrames().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Verbs, InterruptedVerb, ::testing::ValuesIn(kInterruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

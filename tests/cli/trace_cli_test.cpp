/*
 * Runs commands against a virtual repeater with --trace and checks the file they leave behind.
 * Each case gives the arguments and one pattern per expected frame; the test itself puts the time
 * stamp and the port in front of the pattern. A heading comes first in the file, so frame i is
 * found on line i + 1. A trace file that cannot be created has to end the run before the first
 * request.
 */
#include "support/cli_run.h"
#include "support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

using testsupport::CliOnDevice;
using testsupport::CliRun;
using testsupport::TempFolder;

std::vector<std::string> TraceLines(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return testsupport::Lines(text.str());
}

class TraceCli : public CliOnDevice {
protected:
    TempFolder folder_;
};

struct TraceCase {
    const char* name;
    std::vector<std::string> args;
    bool damageFirstAnswer;
    // Regular expressions, not plain text.
    std::vector<std::string> expected; // each line after its time stamp and port
};

// An undamaged identification answer has eight bytes, of which the last two are left open. In the
// damaged case only the first two are fixed and any six may follow.
const TraceCase kTraces[] = {
    {"identify", {"identify"}, false, {"-> 01 2B 40 3F", "<- 01 2B 02 05 C1 A1 [0-9A-F]{2} [0-9A-F]{2}  ok"}},
    {"damagedAnswer", {"identify"}, true, {"-> 01 2B 40 3F", "<- 01 2B( [0-9A-F]{2}){6}  bad-answer"}},
    {"settingsRead", {"settings", "read"}, false, {"-> 01 03 40 21", "<-( [0-9A-F]{2}){32}  ok"}},
};

class TraceEveryFrame : public TraceCli, public testing::WithParamInterface<TraceCase> {};

TEST_P(TraceEveryFrame, WithTimeDirectionBytesAndJudgement)
{
    const TraceCase& c = GetParam();
    if (c.damageFirstAnswer)
        Fault(0x2B, sim::FaultKind::BadCrc);
    const std::string trace = folder_.PathOf("trace.txt");
    std::vector<std::string> args{"--trace", trace};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The exit status is not looked at, as only the trace counts here.
    Run(args);

    const std::vector<std::string> lines = TraceLines(trace);
    // Fatal, because the loop below reads lines[i + 1] for each expected frame.
    ASSERT_EQ(lines.size(), c.expected.size() + 1) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("# orvalenctl frame trace", 0), 0u) << lines[0];
    double last = 0.0;
    for (size_t i = 0; i < c.expected.size(); ++i) {
        // regex_match has to cover the whole line, so anything extra after the judgement fails the
        // case.
        const std::regex line(R"( *([0-9]+\.[0-9]{3}) )" + device.PortPath() + " " + c.expected[i]);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i + 1], match, line)) << lines[i + 1] << "\nwanted: " << c.expected[i];
        const double ms = std::stod(match[1]);
        // Equal times pass, since two frames may fall on the same third decimal.
        EXPECT_GE(ms, last) << "times run forward";
        last = ms;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, TraceEveryFrame, testing::ValuesIn(kTraces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceCli, AnUnwritableTraceFileSendsNothing)
{
    const CliRun run = Run({"--trace", folder_.PathOf("no-such-folder/trace.txt"), "identify"}, true);
    EXPECT_EQ(run.exit, 2);
    const auto object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["error"]["kind"], "file");
    EXPECT_NE(run.err.find("Cannot write the trace file"), std::string::npos) << run.err;
    ExpectNothingSentSoFar();
}

} // namespace

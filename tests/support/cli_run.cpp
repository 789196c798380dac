/*
 * Runs orvalenctl inside the test process and checks what it printed. RunCli gives the tool string
 * streams in place of standard input, output and error and returns what they collected with the
 * exit code. CliOnDevice::Run goes through it after putting the port of the running device in
 * front of the arguments, and ExpectJsonFailure judges such a result.
 */
#include "support/cli_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

#include "cli/orvalenctl.h"

namespace testsupport {

CliRun RunCli(const std::vector<std::string>& args, const std::string& input)
{
    // Holds pointers into args, which outlives the call. No null pointer closes the list, so the
    // count passed along is its only bound.
    std::vector<const char*> argv{"orvalenctl"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    CliRun run;
    run.exit = orvalenctl::RunOrvalenctl(static_cast<int>(argv.size()), argv.data(), in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

void ExpectJsonFailure(const CliRun& run, int exit, const std::string& kind, const std::string& says)
{
    EXPECT_EQ(run.exit, exit) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_TRUE(run.out.ends_with('\n')) << run.out;
    // Parsing the whole of stdout fails on anything beside the one value.
    const nlohmann::json object = nlohmann::json::parse(run.out, nullptr, false);
    // With exceptions turned off, a failed parse yields a discarded value, which is not an object
    // and stops the check here.
    ASSERT_TRUE(object.is_object()) << run.out;
    // The fallback is the wrong answer on purpose: an object without "ok" fails as well.
    EXPECT_EQ(object.value("ok", true), false) << run.out;
    EXPECT_EQ(object.value("exitCode", -1), exit) << run.out;
    ASSERT_TRUE(object.contains("error") && object["error"].is_object()) << run.out;
    EXPECT_EQ(object["error"].value("kind", ""), kind) << run.out;
    EXPECT_NE(object["error"].value("message", "").find(says), std::string::npos) << run.out;
    // The person at the terminal is told too.
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line without a line end still counts, and a line end at the very end adds no empty
    // line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

CliRun CliOnDevice::Run(const std::vector<std::string>& args, bool json, const std::string& input)
{
    std::vector<std::string> full{"--port", device.PortPath()};
    if (json)
        full.push_back("--json");
    full.insert(full.end(), args.begin(), args.end());
    return RunCli(full, input);
}

void CliOnDevice::ExpectNothingSentSoFar()
{
    ASSERT_EQ(Run({"identify"}).exit, 0);
    const auto frames = device.ReceivedFrames();
    // identify accounts for exactly one frame, so anything sent earlier would make the count
    // larger.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][1], 0x2B);
}

} // namespace testsupport

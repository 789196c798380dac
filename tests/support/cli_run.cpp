#include "support/cli_run.h"

#include <sstream>

#include "orvalenctl.h"

namespace testsupport {

CliRun RunCli(const std::vector<std::string>& args, const std::string& input)
{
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
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][1], 0x2B);
}

} // namespace testsupport

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "port_discovery.h"
#include "pty_peer.h"

namespace fs = std::filesystem;

TEST(WindowsPortRule, NumbersFollowTheValueDataInEnumerationOrder)
{
    struct Case {
        std::vector<std::string> data;
        std::vector<uint32_t> numbers;
    };
    const Case cases[] = {
        {{"COM1", "COM12", "COM3"}, {1, 12, 3}},
        {{"COM5", "COM5"}, {5, 5}},
        {{"XCOM7"}, {0}},          // the number is read from the fourth character on
        {{"LPT1", "COM2"}, {2}},   // values without COM are skipped
        {{"COM"}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortNumbersFromValueData(c.data), c.numbers);
}

TEST(WindowsPortRule, NamesFallBackToCom1ToCom255)
{
    EXPECT_EQ(PortNamesFromNumbers({1, 12, 3}), (std::vector<std::string>{"COM1", "COM12", "COM3"}));
    EXPECT_EQ(PortNamesFromNumbers({0}), (std::vector<std::string>{"COM0"}));
    const std::vector<std::string> fallback = PortNamesFromNumbers({});
    ASSERT_EQ(fallback.size(), 255u);
    EXPECT_EQ(fallback.front(), "COM1");
    EXPECT_EQ(fallback.back(), "COM255");
}

TEST(WindowsPortRule, AtMost255NumbersAreKept)
{
    const std::vector<std::string> many(300, "COM4");
    EXPECT_EQ(PortNumbersFromValueData(many).size(), 255u);
}

TEST(SystemPorts, PublishedSimulatorPortsOfLiveProcessesAreListed)
{
    const fs::path runtime = fs::temp_directory_path() / ("orvalen-discovery-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const fs::path folder = SimulatorPublishFolder();
    fs::create_directories(folder);

    PtyPeer live;
    PtyPeer stale;
    fs::create_symlink(live.Path(), folder / std::to_string(::getpid()));
    fs::create_symlink(stale.Path(), folder / "999999999-gone");

    const std::vector<std::string> ports = ListSystemSerialPorts();
    EXPECT_NE(std::find(ports.begin(), ports.end(), live.Path()), ports.end());
    EXPECT_EQ(std::find(ports.begin(), ports.end(), stale.Path()), ports.end());

    BuildPortNameList();
    EXPECT_EQ(g_portCount, static_cast<int>(g_portNames.size()));
    EXPECT_NE(std::find(g_portNames.begin(), g_portNames.end(), live.Path()), g_portNames.end());

    fs::remove_all(runtime);
    ::unsetenv("XDG_RUNTIME_DIR");
}

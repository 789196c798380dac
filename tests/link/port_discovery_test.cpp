/*
 * Checks that a pseudo-terminal linked in the simulator publish folder is listed while the process
 * id in its link name is alive, and left out otherwise. XDG_RUNTIME_DIR points at a scratch folder
 * before SimulatorPublishFolder() is asked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "link/port_discovery.h"
#include "support/pty_peer.h"

namespace fs = std::filesystem;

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
    // Both links lead to terminals that exist, so only the name can rule this one out: 999999999
    // lies above the highest process id Linux gives.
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

// The host side of the virtual repeater: wire-speed pacing and publication of
// its port.
#include <array>
#include <filesystem>
#include <unistd.h>

#include "link/port_discovery.h"
#include "link/protocol.h"
#include "link/status_commands.h"
#include "support/hang_bound.h"
#include "support/repeater_on_port.h"

namespace {

using testsupport::DeviceOnPort;
using testsupport::QuickDevice;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kSlowRate = 1200;

class Pacing : public DeviceOnPort {
protected:
    Pacing() : DeviceOnPort(QuickDevice(), sim::HostOptions{kSlowRate, false, {}}) {}
};

// At 1200 bit/s the 4-byte request and the 100-byte status answer spend
// 867 ms on the wire.
TEST_F(Pacing, StatusExchangeTakesItsWireTime)
{
    // Ten bits go out for each byte, start and stop bit included: 104 * 10 * 1000000 / 1200 =
    // 866666 microseconds.
    const auto wire = std::chrono::microseconds(104LL * 10 * 1'000'000 / kSlowRate);
    const auto start = Clock::now();
    StatusData data{};
    ASSERT_EQ(ReadStatusCounters(port, data), CommandResult::Ok);
    const auto took = Clock::now() - start;
    // The wire time is a hard lower limit. The upper one is only a generous bound against hanging,
    // since a busy machine may add delay.
    EXPECT_GE(took, wire);
    EXPECT_LT(took, testsupport::HangBound(std::chrono::duration_cast<std::chrono::milliseconds>(wire)));
}

TEST_F(Pacing, AnswerArrivesByteAfterByte)
{
    const uint8_t status[] = {0x01, 0x04, 0x01, 0xE3};
    port.WritePort(status, sizeof status);
    std::array<uint8_t, 128> answer{};
    // At 120 bytes per second the request takes about 33 ms, so roughly 44 of the 100 answer bytes
    // can arrive within 400 ms. An unpaced answer would come complete.
    const uint32_t early = port.ReadPortTimed(answer.data(), answer.size(), 100, 400);
    EXPECT_GT(early, 0u);
    EXPECT_LT(early, 100u);
}

std::string LinkTarget(const std::string& link)
{
    std::error_code error;
    // With the error_code overload a missing link gives an empty string instead of an exception.
    return std::filesystem::read_symlink(link, error).string();
}

bool Listed(const std::string& path)
{
    const std::vector<std::string> ports = ListSystemSerialPorts();
    return std::find(ports.begin(), ports.end(), path) != ports.end();
}

TEST(Publication, NamedLinkPointsAtThePortUntilStop)
{
    sim::VirtualRepeater device(sim::DeviceConfig{}, sim::HostOptions{0, true, "publication-test"});
    ASSERT_TRUE(device.Start());
    const std::string link = device.PublishedLink();
    // The process id in the name keeps test processes running side by side from claiming the same
    // link.
    EXPECT_EQ(link, SimulatorPublishFolder() + "/" + std::to_string(getpid()) + "-publication-test");
    EXPECT_EQ(LinkTarget(link), device.PortPath());
    EXPECT_TRUE(Listed(device.PortPath()));

    device.Stop();
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(Listed(device.PortPath()));
    // A second Stop must be harmless.
    device.Stop();
}

TEST(Publication, NothingIsPublishedUnlessAsked)
{
    sim::VirtualRepeater device;
    ASSERT_TRUE(device.Start());
    EXPECT_TRUE(device.PublishedLink().empty());
    EXPECT_FALSE(Listed(device.PortPath()));
}

} // namespace

// The virtual adapter pulled out and plugged back in: the host's port is lost
// at once, and the device comes back under the same published name with the
// state it had.
#include <filesystem>
#include <gtest/gtest.h>

#include "link/identification.h"
#include "link/protocol.h"
#include "link/settings_commands.h"
#include "link/status_commands.h"
#include "support/repeater_on_port.h"

namespace {

using testsupport::DeviceOnPort;
using testsupport::QuickDevice;

class UnplugReplug : public DeviceOnPort {
protected:
    // The name passed here gives the device a published link, which the cases below follow through
    // the gap.
    UnplugReplug() : DeviceOnPort(QuickDevice(), sim::HostOptions{0, true, "unplug-test"}) {}
};

TEST_F(UnplugReplug, EveryExchangeOnThePulledPortIsLostNotUnanswered)
{
    device.Unplug();
    EXPECT_FALSE(device.Plugged());
    StatusData status{};
    EXPECT_EQ(ReadStatusCounters(port, status), CommandResult::PortLost);
    EXPECT_TRUE(port.PortLost());
    // A second and different command shows that the loss lasts and was not a one-time result of
    // the first exchange.
    DeviceIdentity identity;
    EXPECT_EQ(ReadIdentification(port, identity), CommandResult::PortLost);
}

TEST_F(UnplugReplug, ThePublishedNameGoesWithTheAdapterAndComesBackWithIt)
{
    // Copied before Unplug, so that the name can be looked for while the adapter is out and
    // compared once it is back.
    const std::string link = device.PublishedLink();
    ASSERT_FALSE(link.empty());
    device.Unplug();
    EXPECT_FALSE(std::filesystem::is_symlink(link));

    ASSERT_TRUE(device.Replug());
    EXPECT_TRUE(device.Plugged());
    EXPECT_EQ(device.PublishedLink(), link);
    // The name is the same, but its target has to be the port the device has after Replug.
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), device.PortPath());
}

TEST_F(UnplugReplug, TheDeviceKeepsItsSettingsAndFirmwareAcrossTheGap)
{
    SettingsBlock written = DefaultsSettingsBlock();
    written[27] = 0x0D;
    uint8_t status = 1;
    ASSERT_EQ(WriteSettings(port, written, status), CommandResult::Ok);
    device.Unplug();
    SettingsBlock read{};
    // Tried on the old port before it is closed, so the block read later can only come from the
    // exchange after Replug.
    EXPECT_EQ(ReadSettings(port, read), CommandResult::PortLost);
    port.ClosePort();

    ASSERT_TRUE(device.Replug());
    ASSERT_TRUE(port.OpenPort(device.PublishedLink(), 115200));
    ASSERT_EQ(ReadSettings(port, read), CommandResult::Ok);
    EXPECT_EQ(read, written);
    // The same port object reported the loss before; opening it anew has to clear that.
    EXPECT_FALSE(port.PortLost());
}

TEST_F(UnplugReplug, AHungUpLineCanBePluggedBackIn)
{
    // Skip 0 and count 1 hang up on the first identification only, so the rule is spent when the
    // second is sent after Replug.
    device.InjectFault({0x2B, -1, sim::FaultKind::HangUp, 0, 1, 0});
    DeviceIdentity identity;
    EXPECT_EQ(ReadIdentification(port, identity), CommandResult::PortLost);
    EXPECT_TRUE(device.HungUp());
    port.ClosePort();

    // Replug is called without Unplug before it: a line that hung up counts as pulled out.
    ASSERT_TRUE(device.Replug());
    EXPECT_FALSE(device.HungUp());
    ASSERT_TRUE(port.OpenPort(device.PortPath(), 115200));
    EXPECT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
}

} // namespace

/*
 * Tests the two single commands of an open link, reading the version and resetting the CAN side,
 * by clicking their buttons and comparing the status field, the message line and the frames the
 * simulated repeater received. The link is opened first with a healthy device; the device is then
 * changed, or a fault injected, so that the command under test meets it and not the opening.
 * Failures here end in a red message alone: the link stays open and no box appears, unlike a
 * failed identification during Open.
 */
#include <functional>
#include <vector>

#include "res/texts_app.h"
#include "res/texts_monitor.h"
#include "support/gui_test_support.h"
#include "update/update_sequence.h"

namespace {

namespace idc = res::idc;

using guitest::Utf8;

class MonitorCommands : public guitest::MainWindowTest {
protected:
    // Neither command closes the link, changes a button or shows a box.
    void ExpectLinkStillOpen()
    {
        ExpectLinkState(true);
        EXPECT_TRUE(boxes_.Boxes().empty());
    }

    // Runs the change inside WithModel, the way the other tests reach the simulated device's state
    // too.
    void ChangeDevice(const std::function<void(sim::RepeaterModel&)>& change)
    {
        Repeater().WithModel([&](sim::RepeaterModel& m) { change(m); });
    }
};

// One device state and the status text and message it must lead to. The change is applied to the
// running device, not to its start configuration.
struct VersionCase {
    const char* name;
    std::function<void(sim::RepeaterModel&)> device;
    const char* field;
    const char* message;
    bool error;
};

// The link is opened against the application firmware; each case then turns
// the device into what it reports, so the failing identities need no Open.
TEST_F(MonitorCommands, VersionReadShowsWhatTheDeviceReports)
{
    const auto version = [](uint8_t major, uint8_t minor) {
        // Captures by value: the returned function runs after this call has ended, when references
        // to the two arguments would dangle.
        return [=](sim::RepeaterModel& m) {
            m.Config().appMajor = major;
            m.Config().appMinor = minor;
        };
    };
    // The cases build on each other, since the device is not reset between them. The third sets
    // the application firmware running again after the boot case, and the last restores product
    // code 0xC1 after 0xC2. Keep this in mind when moving or adding cases.
    const VersionCase cases[] = {
        {"application 2.5", version(2, 5), "App S/W 실행 중,  V2.5", kTextVersionReadOk, false},
        {"boot 1.3",
         [](sim::RepeaterModel& m) {
             m.Config().bootMajor = 1;
             m.Config().bootMinor = 3;
             m.SetRunning(sim::Firmware::Boot);
         },
         "Boot S/W 실행 중,  V1.3", kTextVersionReadOk, false},
        {"application 10.255",
         [=](sim::RepeaterModel& m) {
             m.SetRunning(sim::Firmware::Application);
             // Shows that both parts are plain decimal numbers, up to the largest value a byte can
             // hold.
             version(10, 255)(m);
         },
         "App S/W 실행 중,  V10.255", kTextVersionReadOk, false},
        {"other product", [](sim::RepeaterModel& m) { m.Config().productCode = 0xC2; }, "Unknown Device",
         kTextNotThisProduct, true},
        {"firmware byte 0",
         [](sim::RepeaterModel& m) {
             m.Config().productCode = 0xC1;
             m.Config().firmwareKindOverride = 0x00;
         },
         "Unknown Device", kTextNotThisProduct, true},
    };
    OpenLink();
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeDevice(c.device);

        Click(idc::ReadVersion);

        EXPECT_EQ(Text(idc::DeviceStatus), Utf8(c.field));
        ExpectMessage(c.message, c.error);
        ExpectLinkStillOpen();
    }
}

TEST_F(MonitorCommands, BrokenIdentificationAnswerShowsUnknownDeviceAndKeepsTheLink)
{
    OpenLink();
    // Injected after OpenLink, whose own identification request uses the same function code 0x2B
    // and would have used up the single fault.
    Repeater().InjectFault({0x2B, -1, sim::FaultKind::BadCrc, 0, 1, 0});

    Click(idc::ReadVersion);

    EXPECT_EQ(Text(idc::DeviceStatus), QStringLiteral("Unknown Device"));
    ExpectMessage(kTextNotThisProduct, true);
    ExpectLinkStillOpen();
}

TEST_F(MonitorCommands, CanResetSucceedsOnStatusZero)
{
    OpenLink();
    // Drops the identification frame of the opening, so that the reset is the one frame left to
    // compare.
    Repeater().ClearReceivedFrames();

    Click(idc::ResetCan);

    ExpectMessage(kTextCanResetOk, false);
    ExpectLinkStillOpen();
    const auto frames = Repeater().ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0x01, 0x17, 0x40, 0x2E}));
    // The device's own count shows that it carried out the reset once, beyond having received the
    // frame.
    EXPECT_EQ(Repeater().WithModel([](sim::RepeaterModel& m) { return m.CanResetCount(); }), 1u);
}

TEST_F(MonitorCommands, CanResetReportsAnyOtherStatusAsFailure)
{
    OpenLink();
    // Hits the first reset request, once, with parameter 5 as a status other than zero.
    Repeater().InjectFault({0x17, -1, sim::FaultKind::RefusalStatus, 0, 1, 5});

    Click(idc::ResetCan);

    ExpectMessage(kTextCanResetFailed, true);
    ExpectLinkStillOpen();
}

} // namespace

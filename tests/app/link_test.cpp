/*
 * Drives the Open and Close buttons of the main window against a simulated repeater and checks
 * what the user sees and what went over the line. A table of devices and faults feeds one
 * parameterised test: the row's device reaches the fixture through Device(), its fault is
 * injected, and one click on Open runs the whole identification. The other tests take the plain
 * fixture through a silent device, a port held elsewhere, a path of odd bytes, closing and
 * reopening. A click returns when its work is done, so results are checked straight after it
 * without waiting.
 */
#include <QComboBox>
#include <QElapsedTimer>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "res/texts_app.h"
#include "res/texts_port.h"
#include "support/gui_test_support.h"
#include "support/hang_bound.h"
#include "support/quick_device.h"
#include "update/update_sequence.h"
#include "widgets/color_static.h"

namespace {

namespace idc = res::idc;

using guitest::MainWindowTest;
using guitest::RecordedBox;

using guitest::Utf8;
using testsupport::FaultOn;

using LinkTest = MainWindowTest;

// Taken from the command's own definition, so the upper time bounds below follow a change of the
// time-out.
constexpr std::chrono::milliseconds kIdentificationTimeout{Command::ReadIdentification.timeoutMs};

// One row of the identification test. The name becomes part of the test name, so GoogleTest needs
// it unique and made of letters, digits or underscores.
struct OpenCase {
    const char* name;
    sim::DeviceConfig device;
    std::optional<sim::FaultRule> fault;
    const char* status;   // the device status field
    const char* errorBox; // nullptr when the link is kept
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the raw bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.name;
}

// The version is set in the boot fields, so the expected "V2.5" shows that the answer of a device
// running its boot firmware comes from those.
sim::DeviceConfig BootDevice()
{
    sim::DeviceConfig device;
    device.startIn = sim::Firmware::Boot;
    device.bootMajor = 2;
    device.bootMinor = 5;
    return device;
}

// The firmware kind is an int so that the default -1 stays distinct from the byte 0x00, which one
// of the rows passes as a real value.
sim::DeviceConfig Device(uint8_t productCode, int firmwareKind = -1)
{
    sim::DeviceConfig device;
    device.productCode = productCode;
    device.firmwareKindOverride = firmwareKind;
    return device;
}

// The last four rows end alike. A foreign product code, the right code 0xC1 with firmware kind 0,
// a bad CRC and a wrong address all count as "not our product", not as a missing answer.
const OpenCase kOpenCases[] = {
    {"ApplicationFirmware", {}, std::nullopt, "App S/W 실행 중,  V2.5", nullptr},
    {"BootFirmware", BootDevice(), std::nullopt, "Boot S/W 실행 중,  V2.5", nullptr},
    {"AnotherProduct", Device(0xC2), std::nullopt, "Unknown Device", kTextNotOurProductBox},
    {"OurProductUnknownFirmware", Device(0xC1, 0x00), std::nullopt, "Unknown Device", kTextNotOurProductBox},
    {"DamagedAnswer", {}, FaultOn(0x2B, sim::FaultKind::BadCrc), "Unknown Device", kTextNotOurProductBox},
    {"ForeignAddress", {}, FaultOn(0x2B, sim::FaultKind::WrongAddress), "Unknown Device", kTextNotOurProductBox},
};

class OpenOutcome : public LinkTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    // Hides the free helper Device() inside this class; the table above is built at namespace
    // scope and still calls the helper.
    sim::DeviceConfig Device() const override { return GetParam().device; }
};

TEST_P(OpenOutcome, IdentifiesTheDeviceAndKeepsOnlyTheRepeater)
{
    const OpenCase& c = GetParam();
    // The fault has to be in place before the click, as the identification request goes out during
    // it.
    if (c.fault)
        Repeater().InjectFault(*c.fault);
    Click(idc::Open);

    EXPECT_EQ(Text(idc::DeviceStatus), Utf8(c.status));
    auto* line = Control<CColorStatic>(idc::MessageLine);
    if (c.errorBox) {
        // Box and message line carry the same text, so one table entry serves both checks.
        ExpectOneErrorBox(c.errorBox);
        ExpectLinkState(false);
        EXPECT_EQ(line->text(), Utf8(c.errorBox)) << "the line tells the failure, after the box";
        EXPECT_EQ(line->TextColor(), QColor(Qt::red));
    } else {
        EXPECT_TRUE(boxes_.Boxes().empty());
        ExpectLinkState(true);
        EXPECT_EQ(line->text(), Utf8(kTextLinkEstablished));
        EXPECT_EQ(line->TextColor(), QColor(Qt::black));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, OpenOutcome, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The one case that has to sit out the identification time-out. Its length
// is held exactly on the scripted line; here the window asks once, waits it
// out, then shows the box with the port still open and closes it after.
TEST_F(LinkTest, OpenOnASilentDeviceGivesUpAfterTheTimeOut)
{
    sim::FaultRule silence = FaultOn(0x2B, sim::FaultKind::Silence, 0, 0);
    Repeater().InjectFault(silence);
    // Starts empty so that three outcomes stay apart: no box at all, a box with the port closed,
    // and a box with the port open.
    std::optional<bool> openWhileBoxUp;
    boxes_.onBox = [&](const RecordedBox&) { openWhileBoxUp = Window().PortOpen(); };

    QElapsedTimer clock;
    clock.start();
    Click(idc::Open);
    const qint64 elapsed = clock.elapsed();

    // Shows that the wait was really sat out. This bound is a plain number and does not follow the
    // command's time-out as the upper one does.
    EXPECT_GE(elapsed, 2900);
    EXPECT_LT(elapsed, testsupport::HangBound(kIdentificationTimeout).count());
    const auto requests = Repeater().ReceivedFrames();
    // An ASSERT, because the next check indexes the first frame; byte 1 of a frame is its function
    // code.
    ASSERT_EQ(requests.size(), 1u) << "asked once, not again";
    EXPECT_EQ(requests[0][1], Command::ReadIdentification.functionCode);
    EXPECT_EQ(Text(idc::DeviceStatus), Utf8(kTextUnknownDevice));
    ExpectOneErrorBox(kTextNoAnswerBox);
    ExpectMessage(kTextNoAnswerBox, true);
    EXPECT_EQ(openWhileBoxUp, std::optional<bool>(true)) << "the port closes after the box";
    ExpectLinkState(false);
}

TEST_F(LinkTest, OpenOnAPortHeldElsewhereFailsAtOnceAndLeavesTheStatusField)
{
    // Holds the port until the end of the test, so the window's own attempt to open it must fail.
    CSerialPort otherProgram;
    ASSERT_TRUE(otherProgram.OpenPort(PortPath(), 115200));
    // Creates the window before the clock starts, which keeps its start-up out of the measured
    // time.
    Window();
    QElapsedTimer clock;
    clock.start();
    Click(idc::Open);

    EXPECT_TRUE(Repeater().ReceivedFrames().empty()) << "nothing sent, so no answer awaited";
    EXPECT_LT(clock.elapsed(), testsupport::HangBound(kIdentificationTimeout).count());
    ExpectOneErrorBox(kTextOpenPortFailed);
    // The cause is a format string filled with the port path, so the box must name the port that
    // was asked for.
    EXPECT_EQ(boxes_.Boxes()[0].informative, QString::asprintf(kTextPortCauseBusy, PortPath().c_str()));
    ExpectMessage(kTextOpenPortFailed, true);
    EXPECT_EQ(Control(idc::MessageLine)->toolTip(), boxes_.Boxes()[0].informative) << "the cause beside it";
    ExpectLinkState(false);
    // Identification was never reached, so the field stays as empty as at start-up instead of
    // turning to the unknown-device text.
    EXPECT_TRUE(Text(idc::DeviceStatus).isEmpty());
    EXPECT_EQ(Window().Config().portName, PortPath()) << "the chosen port stays chosen";
}

// A port path is bytes: one that is not UTF-8 is listed and opens all the
// same, and the profile brings the choice back on the next start.
TEST_F(LinkTest, APortPathThatIsNotUtf8Opens)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvalen-bytes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The bytes 0xFF and 0xFE occur in no valid UTF-8 text, so a plain UTF-8 conversion on the way
    // through the list would lose them.
    const std::string raw = folder.string() + "/port-\xff\xfe";
    // The odd name leads to the simulated port, so opening it reaches a device that answers.
    std::filesystem::create_symlink(PortPath(), raw);
    // The wanted path stands second, so index 1 cannot be mistaken for an untouched first entry.
    SetPortList({"/dev/ttyS0", raw});
    Window().Control<QComboBox>(1000)->setCurrentIndex(1);
    Click(1001);

    EXPECT_TRUE(boxes_.Boxes().empty()) << (boxes_.Boxes().empty() ? "" : boxes_.Boxes()[0].informative.toStdString());
    ExpectLinkState(true);
    // Compares raw bytes: the path has to come back from the list unchanged.
    EXPECT_EQ(Window().Config().portName, raw);
    // The window has to end before the next Window() call, which then builds a new one from the
    // saved profile.
    CloseWindow();

    Window(); // the next start, on the same port list
    EXPECT_EQ(Window().Control<QComboBox>(1000)->currentIndex(), 1);
    // Removes the link itself and not the port it points to, as remove_all does not follow
    // symbolic links.
    std::filesystem::remove_all(folder);
}

TEST_F(LinkTest, CloseReleasesThePortAndKeepsTheStatusText)
{
    OpenLink();
    Click(idc::Close);
    ExpectLinkState(false);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(Text(idc::MessageLine), Utf8(kTextLinkReleased));
    EXPECT_EQ(Control<CColorStatic>(idc::MessageLine)->TextColor(), QColor(Qt::black));
    EXPECT_EQ(Text(idc::DeviceStatus), QStringLiteral("App S/W 실행 중,  V2.5"));

    // Opened while the window still exists, so it is the Close button that freed the port and not
    // the window's destruction.
    CSerialPort nextUser;
    EXPECT_TRUE(nextUser.OpenPort(PortPath(), 115200)) << "the port is free for others";
}

TEST_F(LinkTest, CloseDuringMonitoringEndsPollingWithoutItsOwnMessage)
{
    OpenLink();
    Click(idc::Monitor);
    ASSERT_TRUE(Window().Monitoring()) << "Monitor did not start polling";
    Click(idc::Close);
    EXPECT_FALSE(Window().Monitoring());
    ExpectLinkState(false);
    EXPECT_TRUE(boxes_.Boxes().empty());
    // The message of the release stands here, not the one that stopping by the Monitor button
    // leaves.
    EXPECT_EQ(Text(idc::MessageLine), Utf8(kTextLinkReleased));
}

TEST_F(LinkTest, OpenAgainOnAnOpenLinkReopensAndIdentifiesAgain)
{
    OpenLink();
    // OpenLink has already identified the device once; without clearing, that frame would be
    // counted with the one expected below.
    Repeater().ClearReceivedFrames();
    // Calls the handler directly, so the test does not depend on the Open button being enabled
    // while a link is open.
    Window().OnOpenLink();
    EXPECT_TRUE(Window().PortOpen());
    EXPECT_EQ(Repeater().ReceivedFrames().size(), 1u);
}

} // namespace

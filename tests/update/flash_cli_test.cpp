/*
 * Runs the flash command of the command line tool against a simulated repeater and checks the exit
 * status, the words on stderr, the JSON on stdout and what reached the device. Tests write an
 * image into a temporary folder, set a fault where one is wanted, run the tool and then look at
 * the result. Faults have to be set before the run, since Flash returns only with the finished
 * CliRun. A parameterized table covers failures by step and cause, and the last test a complete
 * update.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "support/update_support.h"
#include "update/image_file.h"
#include "update/update_sequence.h"

namespace {

using namespace testsupport;

// The tool opens the port itself; no host side shares the line meanwhile.
class FlashCommandTest : public CliOnDevice {
protected:
    FlashCommandTest() : CliOnDevice(QuickDevice(sim::Firmware::Boot)) {}

    CliRun Flash(const std::string& image, bool json = false) { return Run({"flash", image}, json); }

    TempFolder folder_;
};

TEST_F(FlashCommandTest, AnImageTheLoaderRefusesSendsNothing)
{
    struct Refused {
        const char* name;
        std::vector<uint8_t> content;
        const char* says;
    };
    std::vector<uint8_t> hex = MakeImage(20000);
    std::copy_n("\x3A\x31\x30\x30", 4, hex.begin());
    // Both size limits are met at their edge: 16384 is refused while 16385 is written in a later
    // test, and 239617 is one byte more than the region 0x08004000-0x0803E7FF holds (0x3A800 =
    // 239616).
    const Refused cases[] = {
        {"empty.bin", {}, "is empty"},
        {"small.bin", MakeImage(16384), "too small"},
        {"large.bin", MakeImage(239617), "larger than the application area"},
        {"hex.bin", hex, "hex.bin (Intel HEX) cannot be read: line 1: a character that does not belong in a record"},
    };
    for (const auto& c : cases) {
        const auto run = Flash(folder_.Write(c.name, c.content));
        EXPECT_EQ(run.exit, kExitUsage) << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    const auto folderRun = Flash(folder_.Path().string());
    EXPECT_EQ(folderRun.exit, kExitUsage);
    EXPECT_NE(folderRun.err.find("Cannot open"), std::string::npos) << folderRun.err;
    EXPECT_TRUE(device.ReceivedFrames().empty());
}

TEST_F(FlashCommandTest, AStepTheDeviceRefusesEndsWithSix)
{
    // Answers the erase request, function 0x15 with sub-code 0x30, with a refusal.
    device.InjectFault({0x15, 0x30, sim::FaultKind::RefusalStatus});

    const auto run = Flash(folder_.Write("app.bin", MakeImage(20000)), true);

    EXPECT_EQ(run.exit, kExitRefused);
    EXPECT_NE(run.err.find("Erasing the flash failed"), std::string::npos) << run.err;
    const auto result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["result"], 5);
    EXPECT_EQ(result["exitCode"], kExitRefused);
    EXPECT_EQ(result["error"]["kind"], "refused");
    EXPECT_EQ(result["step"], "erase");
    EXPECT_EQ(result["stepText"], "Erasing the flash failed");
    EXPECT_EQ(result["imageLength"], 20000);
}

// The flag belongs to the desktop window's update; the tool neither sets nor
// clears it.
TEST_F(FlashCommandTest, LeavesTheWindowsUpdateFlagAlone)
{
    device.InjectFault({0x15, 0x30, sim::FaultKind::RefusalStatus});
    // Set before the run, so that a tool clearing it would be noticed.
    updateRunning = true;

    const auto run = Flash(folder_.Write("app.bin", MakeImage(20000)));

    // Reads the flag and resets it in one step, ahead of the expectations, so later tests start
    // with it false.
    const bool stillSet = updateRunning.exchange(false);
    EXPECT_EQ(run.exit, kExitRefused) << run.err;
    EXPECT_TRUE(stillSet);
}

// A failing device during an update: the exit status keeps the cause, the
// message names the step (and while writing, the block) and the cause.
struct FlashFailureCase {
    const char* name;
    // Empty when the case rests on productCode instead of a fault.
    std::optional<sim::FaultRule> fault;
    uint8_t productCode; // 0: the repeater's own
    int exit;
    const char* kind;
    const char* says;
    // Signed and 64 bits wide, so -1 cannot collide with a 32-bit flash address.
    int64_t blockAddress; // -1: the failure was not while writing
    // Separate from the exit status: a refused request expects 0 here although the tool exits with
    // kExitRefused.
    int exchangeResult;
    const char* step; // the failed step's name
};

// Lets GoogleTest show a case by its name instead of dumping its bytes.
void PrintTo(const FlashFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr uint8_t kFlash = 0x15;

// In the rules ending in 40, 1 and 2, 1 the first number counts the matching requests let through
// before the fault. Two block writes pass and the third is damaged, at 0x08004000 + 2 * 0x400 =
// 0x08004800. With 32 packets to a block, the packet after 40 good ones is number 41 - 32 = 9 of
// the second block, at 0x08004400.
const FlashFailureCase kFlashFailures[] = {
    // Waits out the 3000 ms identification time-out.
    {"silentDevice", sim::FaultRule{0x2B, -1, sim::FaultKind::Silence, 0, 0}, 0, kExitNoAnswer, "no-answer",
     "Checking the running firmware failed: no answer", -1, 3, "check-running"},
    {"damagedIdentification", sim::FaultRule{0x2B, -1, sim::FaultKind::BadCrc, 0, 0}, 0, kExitBadAnswer, "bad-answer",
     "Checking the running firmware failed: bad answer", -1, 4, "check-running"},
    {"foreignIdentification", sim::FaultRule{0x2B, -1, sim::FaultKind::WrongAddress, 0, 0}, 0, kExitBadHeader,
     "foreign-answer", "Checking the running firmware failed: foreign answer", -1, 5, "check-running"},
    {"otherProduct",
     {},
     0xC2,
     kExitRefused,
     "not-this-product",
     "not an Orvalen repeater (product code 0xC2, firmware kind 0xB1)",
     -1,
     0,
     "check-running"},
    {"eraseRefused", sim::FaultRule{kFlash, 0x30, sim::FaultKind::RefusalStatus}, 0, kExitRefused, "refused",
     "Erasing the flash failed: refused", -1, 0, "erase"},
    {"eraseForeign", sim::FaultRule{kFlash, 0x30, sim::FaultKind::WrongSubCode}, 0, kExitBadHeader, "foreign-answer",
     "Erasing the flash failed: foreign answer", -1, 5, "erase"},
    // Packet 41 is the second block's ninth.
    {"packetSilentInTheSecondBlock", sim::FaultRule{kFlash, 0x40, sim::FaultKind::Silence, 40, 1}, 0, kExitNoAnswer,
     "no-answer", "Writing the flash failed at block 0x08004400: no answer", 0x08004400, 3, "write"},
    {"thirdBlockWriteDamaged", sim::FaultRule{kFlash, 0x50, sim::FaultKind::BadCrc, 2, 1}, 0, kExitBadAnswer,
     "bad-answer", "Writing the flash failed at block 0x08004800: bad answer", 0x08004800, 4, "write"},
    {"firstBlockWriteRefused", sim::FaultRule{kFlash, 0x50, sim::FaultKind::RefusalStatus}, 0, kExitRefused, "refused",
     "Writing the flash failed at block 0x08004000: refused", 0x08004000, 0, "write"},
};

class FlashFailures : public FlashCommandTest, public ::testing::WithParamInterface<FlashFailureCase> {};

TEST_P(FlashFailures, ExitStatusKeepsTheCauseAndTheMessageNamesTheStep)
{
    const FlashFailureCase& c = GetParam();
    if (c.fault)
        device.InjectFault(*c.fault);
    // The device still answers here, but as another product.
    if (c.productCode != 0)
        device.WithModel([&](sim::RepeaterModel& m) { m.Config().productCode = c.productCode; });

    const auto run = Flash(folder_.Write("app.bin", MakeImage(20000)), true);

    ExpectJsonFailure(run, c.exit, c.kind, c.says);
    // With exceptions off, text that is no JSON gives a discarded value instead of throwing.
    const auto object = nlohmann::json::parse(run.out, nullptr, false);
    // The update's own code is no exit status; the exchange has its own field.
    EXPECT_EQ(object["result"], kUpdateFailed);
    EXPECT_EQ(object["exchangeResult"], c.exchangeResult);
    EXPECT_EQ(object["imageLength"], 20000);
    EXPECT_EQ(object["step"], c.step);
    const std::string message = object["error"]["message"];
    EXPECT_TRUE(message.starts_with(object["stepText"].get<std::string>())) << "the words name the same step";
    // The message is put together from parts, and a doubled full stop would betray a bad joint.
    EXPECT_EQ(message.find(".."), std::string::npos) << run.out;
    // Outside the write step the key must be absent altogether, not null or -1.
    if (c.blockAddress < 0)
        EXPECT_FALSE(object.contains("blockAddress")) << run.out;
    else
        EXPECT_EQ(object["blockAddress"], c.blockAddress);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flash, FlashFailures, ::testing::ValuesIn(kFlashFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Without --json the person reads the same, and stdout stays empty.
TEST_F(FlashCommandTest, ASilentPortIsNoAnswerWithoutJsonToo)
{
    Fault(0x2B, sim::FaultKind::Silence, 0, 0);

    const auto run = Flash(folder_.Write("app.bin", MakeImage(20000)));

    EXPECT_EQ(run.exit, kExitNoAnswer);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Checking the running firmware failed: no answer. The update did not complete."),
              std::string::npos)
        << run.err;
}

// Waits out the 2000 ms the new application gets to start.
TEST_F(FlashCommandTest, WritesTheImageAndShowsItsProgress)
{
    // One byte above the size refused as too small, and not a multiple of 4, so three bytes of
    // padding bring it to 16388.
    const auto image = MakeImage(16385, 5);

    const auto run = Flash(folder_.Write("app.bin", image));

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    EXPECT_TRUE(run.out.starts_with("Firmware updated: the repeater runs application firmware V2.5\n")) << run.out;
    for (const char* step :
         {"Checking the running firmware ...", "Preparing the flash update ...", "Writing the flash ...",
          "Writing the flash: 100 %  16388 / 16388 bytes", "Firmware update succeeded ("})
        EXPECT_NE(run.err.find(step), std::string::npos) << step << " in\n" << run.err;
    device.WithModel([&](sim::RepeaterModel& model) {
        EXPECT_EQ(model.LastFinishedImageLength(), 16388u);
        const auto flash = model.FlashImage(16388);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
        // Covers offsets 16385 to 16387, the padding.
        EXPECT_TRUE(std::all_of(flash.begin() + 16385, flash.end(), [](uint8_t b) { return b == 0xFF; }));
    });
}

} // namespace

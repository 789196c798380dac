// orvalenctl flash as its own process, the way people and scripts run it:
// stderr on a terminal or into a log file, Ctrl+C in the middle, and the
// figures of a finished update.
#include <signal.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "link/crc16_modbus.h"
#include "link/protocol.h"
#include "support/cli_run.h"
#include "support/eventually.h"
#include "support/quick_device.h"
#include "support/temp_folder.h"
#include "support/tool_process.h"
#include "support/update_support.h"
#include "update/update_sequence.h"

namespace {

using namespace testsupport;

constexpr uint32_t kImageLength = 16388; // sixteen blocks, the last one short

// Shared setup for running the tool against a simulated repeater. The device provides the port
// named in Args, the temporary folder keeps the image file, and `file` keeps the raw bytes that
// later checks compare with. A derived fixture can pass another starting firmware; without one the
// repeater starts in its boot firmware.
class FlashProcess : public ::testing::Test {
protected:
    explicit FlashProcess(sim::Firmware startIn = sim::Firmware::Boot) : device(QuickDevice(startIn)) {}

    void SetUp() override
    {
        ASSERT_TRUE(device.Start());
        // Three bytes short of kImageLength on purpose: 16385 bytes are padded to 16388, so the
        // sizes expected below are those of the padded image, not of the file. The literal 16388
        // in the expected texts has to follow any change here.
        file = MakeImage(kImageLength - 3, 7);
        imagePath = folder.Write("app.bin", file);
    }

    // orvalenctl --port <device> flash <image> `extra`...
    std::vector<std::string> Args(const std::vector<std::string>& extra = {}) const
    {
        std::vector<std::string> args{"--port", device.PortPath(), "flash", imagePath};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    uint16_t ImageCrc() const
    {
        // The CRC covers the image as loaded, padding included. Taken over `file` alone it would
        // miss the last three bytes and differ from the figure the tool reports.
        const std::vector<uint8_t> loaded = LoadedImage(file);
        return Crc16ModbusLong(loaded.size(), loaded.data());
    }

    // True when three things hold at once: the application runs, the last finished update had the
    // padded length, and the flash starts with the bytes of the file. The comparison ends with the
    // file's 16385 bytes; the padding is covered by the length alone.
    bool HoldsTheImage()
    {
        return device.WithModel([&](sim::RepeaterModel& model) {
            const auto flash = model.FlashImage(kImageLength);
            return model.Running() == sim::Firmware::Application && model.LastFinishedImageLength() == kImageLength &&
                   std::equal(file.begin(), file.end(), flash.begin());
        });
    }

    sim::VirtualRepeater device;
    TempFolder folder;
    std::vector<uint8_t> file;
    std::string imagePath;
};

// One way of starting the tool and what stderr must then show. `stderrTo` and `extra` are the
// input, `shown` the expectation; --json changes the result on stdout, so its case expects the
// same progress lines as the plain log file.
struct OutputCase {
    const char* name;
    StderrTo stderrTo;
    std::vector<std::string> extra;
    enum Shown { Bar, Lines, Nothing } shown;
};

// GoogleTest finds this overload by argument lookup and prints the case by its name instead of
// dumping the struct's bytes.
void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.name;
}

const OutputCase kOutputs[] = {
    {"terminal", StderrTo::Terminal, {}, OutputCase::Bar},
    {"logFile", StderrTo::File, {}, OutputCase::Lines},
    {"logFileJson", StderrTo::File, {"--json"}, OutputCase::Lines},
    {"quietTerminal", StderrTo::Terminal, {"--quiet"}, OutputCase::Nothing},
    {"quietLogFile", StderrTo::File, {"-q"}, OutputCase::Nothing},
};

// "Writing the flash: 30 %  ..." lines, by the tenth each stands for.
std::vector<int> TenthLines(const std::string& err)
{
    std::vector<int> tenths;
    for (const std::string& line : testsupport::Lines(err)) {
        int percent = -1;
        // The colon keeps the step line "Writing the flash ..." out, since the match stops there
        // and converts nothing. The division drops the units, so 30 gives 3, and a tenth printed
        // twice would appear twice in the list.
        if (std::sscanf(line.c_str(), "Writing the flash: %d %%", &percent) == 1)
            tenths.push_back(percent / 10);
    }
    return tenths;
}

class FlashOutput : public FlashProcess, public ::testing::WithParamInterface<OutputCase> {};

// The bar redrawn in place on a terminal, a plain line per step and per
// tenth in a log, nothing with --quiet; a file never gets a carriage return.
TEST_P(FlashOutput, ProgressSuitsWhereStderrGoes)
{
    const OutputCase& c = GetParam();
    ToolProcess tool(ORVALENCTL_EXECUTABLE, Args(c.extra), c.stderrTo);
    const CliRun run = tool.Wait();

    ASSERT_EQ(run.exit, kExitOk) << run.err;
    EXPECT_TRUE(HoldsTheImage());
    switch (c.shown) {
    case OutputCase::Bar:
        EXPECT_NE(run.err.find("\r[########################################] 100 %  16388 / 16388 bytes"),
                  std::string::npos)
            << run.err;
        // The step lines appear on a terminal as well; what must be missing there is the
        // percentage line per tenth, which the bar replaces.
        EXPECT_NE(run.err.find("Writing the flash ..."), std::string::npos) << run.err;
        EXPECT_TRUE(TenthLines(run.err).empty()) << run.err;
        break;
    case OutputCase::Lines:
        EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
        // Comparing the whole list checks order and count together: each tenth from 10 % to 100 %
        // once, with no 0 % line and no repeats.
        EXPECT_EQ(TenthLines(run.err), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << run.err;
        for (const char* step :
             {"Checking the running firmware ...", "Preparing the flash update ...", "Erasing the flash ...",
              "Writing the flash ...", "Finishing the update and starting the application ...",
              "Checking that the new application runs ...", "Firmware update succeeded ("})
            EXPECT_NE(run.err.find(std::string(step)), std::string::npos) << step << " in\n" << run.err;
        break;
    case OutputCase::Nothing:
        EXPECT_EQ(run.err, "");
        break;
    }
    EXPECT_NE(run.out.find("16388"), std::string::npos) << "the result is shown whatever the progress: " << run.out;
}

// The generator turns the case names into test names, so they must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Flash, FlashOutput, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

using FlashSummary = FlashProcess;

// Size, whole-image CRC, time and speed, the new version, and that the
// repeater checked the CRC; the speed follows from the size and the time shown.
TEST_F(FlashSummary, TextTellsTheFiguresOfTheUpdate)
{
    const CliRun run = RunCli(Args());

    ASSERT_EQ(run.exit, kExitOk) << run.err;
    const auto lines = testsupport::Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0], "Firmware updated: the repeater runs application firmware V2.5");
    // Room for "0x", four digits and the terminator, seven characters in all.
    char crc[8];
    std::snprintf(crc, sizeof crc, "0x%04X", unsigned{ImageCrc()});
    EXPECT_EQ(lines[1], "Image: 16388 bytes, CRC " + std::string(crc) + ", checked by the repeater");
    unsigned seconds = 0, thousandths = 0;
    int64_t speed = -1;
    // The fraction is read as a count of milliseconds, which works because three digits are
    // printed: "1.234" gives 1 and 234. A time shown as "1.5" would be read as 5 ms.
    ASSERT_EQ(std::sscanf(lines[2].c_str(), "Time: %u.%3u s, %" SCNd64 " bytes/s", &seconds, &thousandths, &speed), 3)
        << lines[2];
    const int64_t milliseconds = int64_t{seconds} * 1000 + thousandths;
    ASSERT_GT(milliseconds, 0);
    // Same truncating division on the time as shown: 1.234 s is 1234 ms, and 16388 * 1000 / 1234
    // gives 13280 bytes/s. The check above keeps the divisor from being zero.
    EXPECT_EQ(speed, int64_t{kImageLength} * 1000 / milliseconds);
}

TEST_F(FlashSummary, JsonCarriesTheSameFigures)
{
    const CliRun run = RunCli(Args({"--json"}));

    ASSERT_EQ(run.exit, kExitOk) << run.err;
    const auto object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["ok"], true);
    EXPECT_EQ(object["result"], kUpdateSucceeded);
    EXPECT_EQ(object["imageLength"], kImageLength);
    EXPECT_EQ(object["imageCrc"], ImageCrc());
    EXPECT_EQ(object["imageCrcChecked"], true);
    EXPECT_EQ(object["versionMajor"], 2);
    EXPECT_EQ(object["versionMinor"], 5);
    // Rounded rather than cut, because a decimal fraction held as a double can land just below the
    // whole millisecond after the multiplication, and one millisecond less would change the
    // expected speed.
    const auto milliseconds = std::llround(object["seconds"].get<double>() * 1000);
    ASSERT_GT(milliseconds, 0);
    EXPECT_EQ(object["bytesPerSecond"], int64_t{kImageLength} * 1000 / milliseconds);
}

// Ctrl+C on the running tool: the exchange under way ends, nothing more is
// sent, and the message says where the repeater was left.
struct StopCase {
    // `leftIn`, `step` and `says` are what the tool must report, while `runsAfter` is what the
    // simulated repeater must really be running, so the report is held against the device's state.
    const char* name;
    std::optional<sim::FaultRule> fault;
    // The stop comes once the device has received this many frames, or
    // with 0 once it has received the finish request.
    size_t framesBefore;
    const char* leftIn;
    const char* step; // the latest step begun, by name
    const char* says;
    sim::Firmware runsAfter;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

const StopCase kStops[] = {
    // The first identification is answered 2 s late, so the stop comes while
    // it is under way.
    {"duringTheFirstCheck", FaultOn(0x2B, sim::FaultKind::LateAnswer, 0, 1, 2000), 1, "unchanged", "check-running",
     "Nothing was changed on the repeater.", sim::Firmware::Application},
    {"whileWriting", std::nullopt, 40, "boot", "write",
     "The repeater is left in its boot firmware; the same command recovers it: orvalenctl --port ",
     sim::Firmware::Boot},
    {"afterTheFinish", std::nullopt, 0, "application", "finish", "The image was written and checked",
     sim::Firmware::Application},
};

class FlashStopped : public FlashProcess, public ::testing::WithParamInterface<StopCase> {
protected:
    // These runs begin in the application, so a stop during the first check can be told from one
    // after the switch to the boot firmware.
    FlashStopped() : FlashProcess(sim::Firmware::Application) {}

    bool FinishReceived() const
    {
        // Bytes 1 and 2 of a received frame are the function code and the sub code; both must
        // match, as the function code alone need not single out the finish request.
        for (const auto& frame : device.ReceivedFrames()) {
            if (frame[1] == Command::FinishAndRunApp.functionCode && frame[2] == Command::FinishAndRunApp.subCode)
                return true;
        }
        return false;
    }
};

TEST_P(FlashStopped, ExitsWith130AndSaysWhereTheRepeaterWasLeft)
{
    const StopCase& c = GetParam();
    // Has to be in place before the tool starts, because the very first identification is the
    // request to be answered late.
    if (c.fault)
        device.InjectFault(*c.fault);
    ToolProcess tool(ORVALENCTL_EXECUTABLE, Args({"--json"}), StderrTo::File);
    // The outcome is kept and asserted after the signal and Wait, so a run that never gets this
    // far is still interrupted and collected before the test gives up.
    const bool reached = c.framesBefore > 0 ? device.WaitForFrames(c.framesBefore, 20000)
                                            : Eventually([&] { return FinishReceived(); }, std::chrono::seconds(20));
    ::kill(tool.Pid(), SIGINT);
    const CliRun run = tool.Wait();
    ASSERT_TRUE(reached);

    ExpectJsonFailure(run, kExitInterrupted, "interrupted", "Stopped by Ctrl+C after the current exchange");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    const auto object = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(object.value("leftIn", ""), c.leftIn) << run.out;
    EXPECT_EQ(object.value("step", ""), c.step) << run.out;
    // The step's wording is taken from the JSON on stdout and looked for on stderr, which ties
    // both outputs to the same step without repeating the text here.
    const std::string during = " (during: " + object.value("stepText", "?") + ")";
    EXPECT_NE(run.err.find(during), std::string::npos) << "the words name the same step\n" << run.err;
    EXPECT_EQ(object.value("result", -1), kUpdateFailed) << run.out;
    if (c.runsAfter == sim::Firmware::Boot) {
        EXPECT_FALSE(FinishReceived()) << "the application is not started on a half-written flash";
    }
    // Polled instead of read once, so a repeater that changes firmware shortly after the tool has
    // exited still passes.
    EXPECT_TRUE(Eventually([&] {
        return device.WithModel([](sim::RepeaterModel& m) { return m.Running(); }) == c.runsAfter;
    })) << c.leftIn;
}

INSTANTIATE_TEST_SUITE_P(Flash, FlashStopped, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// What the stopped run says to do: the same command again finishes the update.
using FlashRecovery = FlashStopped;

// Stops one update after 40 received frames, then starts the tool again with identical arguments.
// Nothing resets the repeater in between, so the second run begins with whatever the first left in
// flash and must still end with the complete image and the application running.
TEST_F(FlashRecovery, TheSameCommandFinishesAnUpdateStoppedWhileWriting)
{
    {
        ToolProcess tool(ORVALENCTL_EXECUTABLE, Args(), StderrTo::File);
        ASSERT_TRUE(device.WaitForFrames(40, 20000));
        ::kill(tool.Pid(), SIGINT);
        const CliRun stopped = tool.Wait();
        ASSERT_EQ(stopped.exit, kExitInterrupted) << stopped.err;
        // The message must carry the real port and image path, so that the command can be copied
        // and run as it stands.
        const std::string again =
            "the same command recovers it: orvalenctl --port " + device.PortPath() + " flash " + imagePath;
        ASSERT_NE(stopped.err.find(again), std::string::npos) << stopped.err;
    }
    ToolProcess again(ORVALENCTL_EXECUTABLE, Args(), StderrTo::File);
    const CliRun run = again.Wait();

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    EXPECT_TRUE(HoldsTheImage());
}

} // namespace

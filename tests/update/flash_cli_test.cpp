#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "exit_codes.h"
#include "image_file.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "support/update_support.h"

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
    const Refused cases[] = {
        {"empty.bin", {}, "is empty"},
        {"small.bin", MakeImage(16384), "too small"},
        {"large.bin", MakeImage(239617), "larger than the application area"},
        {"hex.bin", hex, "not a raw application binary"},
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
    device.InjectFault({0x15, 0x30, sim::FaultKind::RefusalStatus});

    const auto run = Flash(folder_.Write("app.bin", MakeImage(20000)), true);

    EXPECT_EQ(run.exit, kExitRefused);
    EXPECT_NE(run.err.find("Erasing the flash failed"), std::string::npos) << run.err;
    const auto result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["result"], 5);
    EXPECT_EQ(result["exitCode"], kExitRefused);
    EXPECT_EQ(result["error"]["kind"], "refused");
    EXPECT_EQ(result["step"], "Erasing the flash failed");
    EXPECT_EQ(result["imageLength"], 20000);
}

// Waits out the 2000 ms the new application gets to start.
TEST_F(FlashCommandTest, WritesTheImageAndShowsItsProgress)
{
    const auto image = MakeImage(16385, 5);

    const auto run = Flash(folder_.Write("app.bin", image));

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Firmware updated: the repeater runs application firmware V2.5\n");
    for (const char* step : {"Checking the running firmware ...", "Preparing the flash update ...",
                             "Writing the flash ...", "] 100 %  16388 / 16388 bytes", "Firmware update succeeded ("})
        EXPECT_NE(run.err.find(step), std::string::npos) << step << " in\n" << run.err;
    device.WithModel([&](sim::RepeaterModel& model) {
        EXPECT_EQ(model.LastFinishedImageLength(), 16388u);
        const auto flash = model.FlashImage(16388);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
        EXPECT_TRUE(std::all_of(flash.begin() + 16385, flash.end(), [](uint8_t b) { return b == 0xFF; }));
    });
}

} // namespace

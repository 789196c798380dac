// Paths as the system gives them: bytes that are not UTF-8, links that loop,
// names too long, a file another program is still writing. Every one ends in
// the JSON the run promises and in words that name the cause.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "link/protocol.h"
#include "support/cli_run.h"
#include "support/quick_device.h"
#include "support/temp_folder.h"
#include "support/update_support.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// A byte no UTF-8 text holds.
const std::string kOdd = "\xFF";

// Each line of stdout is one JSON object; every text in it that stood for the
// odd bytes says so in hex beside it.
std::vector<nlohmann::json> JsonLines(const std::string& out)
{
    std::vector<nlohmann::json> objects;
    for (const std::string& line : Lines(out)) {
        objects.push_back(nlohmann::json::parse(line, nullptr, false));
        EXPECT_TRUE(objects.back().is_object()) << line;
    }
    return objects;
}

std::string HexOf(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    for (const char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(byte));
        hex += pair;
    }
    return hex;
}

class OddPathCli : public ::testing::Test {
protected:
    TempFolder folder;
    const std::string odd = folder.PathOf("line" + kOdd + "3");
};

struct OneObjectCase {
    const char* name;
    std::vector<std::string> args; // "<odd>" stands for a path with the odd byte
    int exit;
    const char* kind;
};

void PrintTo(const OneObjectCase& c, std::ostream* out)
{
    *out << c.name;
}

const OneObjectCase kOneObjectCases[] = {
    {"missingImage", {"flash", "<odd>.bin"}, kExitUsage, "file"},
    {"missingImageOnSeveralPorts", {"--port", "auto", "flash", "<odd>.bin"}, kExitUsage, "file"},
    {"missingSettingsFile", {"--port", "/dev/null", "settings", "write", "<odd>.json"}, kExitUsage, "file"},
    {"missingPort", {"--port", "<odd>", "identify"}, kExitPortUnavailable, "port"},
    {"unwritableTrace", {"--trace", "<odd>/trace.txt", "bit-timing", "1M"}, kExitUsage, "file"},
};

class OddPathOneObject : public OddPathCli, public ::testing::WithParamInterface<OneObjectCase> {};

TEST_P(OddPathOneObject, IsOneJsonObjectWithTheBytesInHex)
{
    std::vector<std::string> args{"--json"};
    for (std::string arg : GetParam().args) {
        if (const auto at = arg.find("<odd>"); at != std::string::npos)
            arg.replace(at, 5, odd);
        args.push_back(arg);
    }
    const CliRun run = RunCli(args);

    ExpectJsonFailure(run, GetParam().exit, GetParam().kind, "line");
    const nlohmann::json object = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(object.is_object());
    EXPECT_NE(object["error"]
                  .value("message", "")
                  .find("line\xEF\xBF\xBD"
                        "3"),
              std::string::npos)
        << run.out;
    // The message names the path; its raw bytes are beside it.
    EXPECT_NE(object["error"].value("messageHex", "").find(HexOf(odd)), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Inputs, OddPathOneObject, ::testing::ValuesIn(kOneObjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OddPathCli, ASilentPortReachedThroughAnOddPathIsNamedInTheFailure)
{
    sim::VirtualRepeater device(QuickDevice());
    ASSERT_TRUE(device.Start());
    device.InjectFault(FaultOn(Command::ReadIdentification.functionCode, sim::FaultKind::Silence));
    ASSERT_EQ(::symlink(device.PortPath().c_str(), odd.c_str()), 0);

    const CliRun run = RunCli({"--json", "--port", odd, "identify"});

    ExpectJsonFailure(run, kExitNoAnswer, "no-answer", "No answer from the repeater on");
}

// The worst case seen on a line: one port reached through an odd path fails
// while the others flash; every port still gets its record, in the report
// and on stdout, and the healthy ones end in their new application.
TEST_F(OddPathCli, ProvisionRecordsAPortWithAnOddPathBesideTheHealthyOnes)
{
    const sim::DeviceConfig config = QuickDevice();
    std::vector<std::unique_ptr<sim::VirtualRepeater>> units;
    for (int i = 0; i < 2; ++i) {
        units.push_back(std::make_unique<sim::VirtualRepeater>(config));
        ASSERT_TRUE(units.back()->Start());
    }
    // The third repeater, through the odd path, answers garbled from its third block on.
    sim::VirtualRepeater failing(config);
    ASSERT_TRUE(failing.Start());
    failing.InjectFault(sim::FaultRule{Command::SendFlashPacket.functionCode, Command::SendFlashPacket.subCode,
                                       sim::FaultKind::BadCrc, 2, 0});
    ASSERT_EQ(::symlink(failing.PortPath().c_str(), odd.c_str()), 0);
    const std::vector<uint8_t> image = MakeImage(20000);
    const std::string imagePath = folder.Write("app.bin", image);
    const std::string report = folder.PathOf("odd" + kOdd + ".jsonl");

    const CliRun run = RunCli({"--json", "--port", units[0]->PortPath(), "--port", units[1]->PortPath(), "--port", odd,
                               "provision", "--image", imagePath, "--report", report});

    EXPECT_EQ(run.exit, kExitBadAnswer) << run.err;
    const std::vector<nlohmann::json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    int healthy = 0;
    for (const nlohmann::json& line : lines) {
        if (line.contains("portHex")) {
            EXPECT_EQ(line["portHex"], HexOf(odd));
            EXPECT_EQ(line["exitCode"], kExitBadAnswer);
        } else {
            healthy += line["exitCode"] == kExitOk ? 1 : 0;
        }
    }
    EXPECT_EQ(healthy, 2) << run.out;
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<nlohmann::json> records = JsonLines(text);
    ASSERT_EQ(records.size(), 3u) << text;
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.contains("portHex"); }), 1);
}

// Why an image cannot be opened, named.
struct ImageCauseCase {
    const char* name;
    std::string (*make)(const TempFolder& folder); // returns the path given
    const char* says;
};

void PrintTo(const ImageCauseCase& c, std::ostream* out)
{
    *out << c.name;
}

const ImageCauseCase kImageCauses[] = {
    {"linksLoop",
     [](const TempFolder& folder) {
         const std::string a = folder.PathOf("a.bin");
         const std::string b = folder.PathOf("b.bin");
         EXPECT_EQ(::symlink(b.c_str(), a.c_str()), 0);
         EXPECT_EQ(::symlink(a.c_str(), b.c_str()), 0);
         return a;
     },
     "loops through symbolic links"},
    {"nameTooLong", [](const TempFolder& folder) { return folder.PathOf(std::string(300, 'n') + ".bin"); },
     "its name is longer than this system allows"},
    {"missing", [](const TempFolder& folder) { return folder.PathOf("gone.bin"); }, "no such file"},
    {"folder", [](const TempFolder& folder) { return folder.Path().string(); }, "it is not a regular file"},
};

class ImageCause : public ::testing::TestWithParam<ImageCauseCase> {};

TEST_P(ImageCause, IsNamed)
{
    TempFolder folder;
    const std::string path = GetParam().make(folder);

    const CliRun run = RunCli({"--json", "flash", path});

    ExpectJsonFailure(run, kExitUsage, "file", GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Images, ImageCause, ::testing::ValuesIn(kImageCauses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCauseWriter, AnImageHeldOpenForWritingIsNamedSo)
{
    TempFolder folder;
    const std::string path = folder.Write("app.bin", MakeImage(20000));
    const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);

    const CliRun run = RunCli({"--json", "flash", path});
    ::close(writer);

    ExpectJsonFailure(run, kExitUsage, "file", "another program has it open for writing");
}

} // namespace

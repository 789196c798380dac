/*
 * Runs the settings commands (read, write, diff, defaults) against a simulated repeater and checks
 * the exit code, both output streams and the block the device holds afterwards. A test places its
 * starting state straight into the model or into a JSON file, runs the command line, then looks at
 * the model or the received frames. Refused input is table driven: each row becomes one test that
 * expects exit 2, a given piece of the message and no traffic. ExpectNothingSentSoFar therefore
 * has to come before any run in the same test that does reach the device.
 */
#include "support/cli_run.h"
#include "support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "config/repeater_config.h"
#include "link/frame.h"

#include "support/settings_block_words.h"

namespace {

using testsupport::BlockOf;

using testsupport::CliOnDevice;
using testsupport::CliRun;
using testsupport::TempFolder;

// The word packs BRP in bits 0-9, TS1 in 10-13, TS2 in 14-16, the SJW code in 17-18 and the set
// flag in bit 31. BRP 3, TS1 12, TS2 3 with the SJW code 2 that ComposeBpsSetup fills in gives
// 0x8004F003, the value the error texts below spell out.
const UserBpsSetup kSet500k = ComposeBpsSetup(3, 12, 3) | kBpsSetFlag;
// Same timing as kSet500k, but BRP 15 divides by 16 instead of 4, so the rate is a quarter: 125
// kbit/s.
const UserBpsSetup k125k = ComposeBpsSetup(15, 12, 3) | kBpsSetFlag;

// The raw record of a 'settings read --json', without its readable fields.
std::string RawRecord(const std::string& out)
{
    // ordered_json keeps the keys as printed, so comparing the dumped string also checks the key
    // order; plain json would sort them. The newline is added here, so these comparisons say
    // nothing about the line end the command prints.
    nlohmann::ordered_json object = nlohmann::ordered_json::parse(out);
    object.erase("userBpsDecoded");
    object.erase("can1BpsName");
    return object.dump() + "\n";
}

// Fixture for the settings commands. Its two helpers go around the command line, so a fault shared
// by read and write cannot hide itself in a round trip.
class SettingsCli : public CliOnDevice {
protected:
    // Stores the block as it is, which lets a test start from words that 'settings write' would
    // refuse or clamp, such as an entry without its flag.
    void DeviceHolds(const SettingsBlock& block)
    {
        device.WithModel([&](sim::RepeaterModel& m) { m.SetSettings(block); });
    }
    // Returns the whole block, so a comparison also covers bits that no printed field shows.
    SettingsBlock DeviceSettings()
    {
        return device.WithModel([](sim::RepeaterModel& m) { return m.Settings(); });
    }

    // Holds the JSON files a test passes as the FILE argument.
    TempFolder folder_;
};

// The two entries that lack either flag or timing read as 0. The time-out is raised from 100 to
// 200 and the buffers are lowered from 600 to 500, while 2 mailboxes stay 2 on a read although a
// write sends them as 3.
TEST_F(SettingsCli, ReadPrintsTheRecordAfterTheReadClamps)
{
    // Entry 1 valid without its flag, entry 2 set and valid, entry 3 flag only;
    // ConfigWord with time-out 100, buffers 600, 2 mailboxes, flag, index 11.
    const uint32_t configWord = 100u | (600u << 10) | (2u << 20) | (1u << 26) | (11u << 28) | 0x08800000u;
    // Or-ing 0x00060000 into the last entry sets both SJW bits, turning code 2 into 3; the raw
    // word must come back with that change. Index 11 selects User BPS 2, the entry holding
    // kSet500k, since 10 to 15 stand for the six user entries. Bits 23 and 27, from 0x08800000,
    // must not leak into a printed field.
    DeviceHolds(BlockOf({ComposeBpsSetup(3, 12, 3), kSet500k, kBpsSetFlag, 0, 0, k125k | 0x00060000u}, configWord));
    const CliRun run = Run({"settings", "read"}, true);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(RawRecord(run.out),
              "{\"ok\":true,\"exitCode\":0,\"userBps\":[0," + std::to_string(kSet500k) + ",0,0,0," +
                  std::to_string(k125k | 0x00060000u) +
                  "],\"txMailboxCount\":2,\"txTimeoutMs\":200,\"rxBufferCount\":500,\"useDifferentBps\":1,"
                  "\"can1BpsIndex\":11}\n");
}

TEST_F(SettingsCli, ReadAsTextShowsEntriesAndCan1Rate)
{
    DeviceHolds(BlockOf({0, kSet500k, 0, 0, 0, 0}, kDefaultsConfigWord));
    const CliRun run = Run({"settings", "read"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.out.find("User BPS 1: empty\n"), std::string::npos) << run.out;
    // The register values are one less than the lengths: 1 + 13 + 4 = 18 time quanta per bit,
    // sampled after 14 of them, and 14 / 18 is 77.8 %. With BRP 3 dividing by 4, the 500 kbit/s
    // shown imply a 36 MHz clock.
    EXPECT_NE(run.out.find("User BPS 2: 500.0 Kbps,  77.8 %  (BRP 3, TS1 12, TS2 3, SJW code 2)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("CAN transmit time-out: 500 ms\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CAN1 bit rate: 125K BPS (not used"), std::string::npos) << run.out;
}

// Checks the write against the model first and only then reads back, so an error made the same way
// in both directions still shows. Index 40 becomes 15, which is User BPS 6; that is why the sent
// file fills userBps[5], as an empty entry there would be refused.
TEST_F(SettingsCli, WriteThenReadRoundTripsThroughTheDevice)
{
    // Values as the panel would collect them: 2 mailboxes go out as 3, a
    // time-out of 150 as 200, 20 buffers as 50, an index of 40 as 15.
    const std::string sent = "{\"userBps\":[0,0,0,0,0," + std::to_string(kSet500k) +
                             "],\"txMailboxCount\":2,\"txTimeoutMs\":150,\"rxBufferCount\":20,"
                             "\"useDifferentBps\":true,\"can1BpsIndex\":40}";
    const std::string file = folder_.WriteText("roundtrip.json", sent);
    const CliRun write = Run({"settings", "write", file});
    ASSERT_EQ(write.exit, 0) << write.err;
    EXPECT_EQ(write.out, "Settings written.\n");

    // Entries not assigned here are expected to be 0, the value the sent file gives them.
    RepeaterConfig expected;
    expected.userBps[5] = kSet500k;
    expected.txMailboxCount = 3;
    expected.txTimeoutMs = 200;
    expected.rxBufferCount = 50;
    expected.useDifferentBps = 1;
    expected.can1BpsIndex = 15;
    EXPECT_EQ(DeviceSettings(), BuildSettingsBlock(expected));

    const CliRun read = Run({"settings", "read"}, true);
    EXPECT_EQ(RawRecord(read.out),
              "{\"ok\":true,\"exitCode\":0,\"userBps\":[0,0,0,0,0," + std::to_string(kSet500k) +
                  "],\"txMailboxCount\":3,\"txTimeoutMs\":200,\"rxBufferCount\":50,\"useDifferentBps\":1,"
                  "\"can1BpsIndex\":15}\n");

    // What read prints, write takes back unchanged.
    const std::string again = folder_.WriteText("again.json", read.out);
    // The file is the full read output, so write has to accept the ok, exitCode and readable keys
    // as well, although it refuses a key it does not know.
    ASSERT_EQ(Run({"settings", "write", again}).exit, 0);
    EXPECT_EQ(DeviceSettings(), BuildSettingsBlock(expected));
}

// 0x00580000 sets bits 19, 20 and 22. The file carries the raw word next to its decoded form,
// which has no field for these bits, so the check that both forms agree must not trip over them.
// Rebuilding the word from BRP, TS1, TS2 and SJW would lose them and fail both the diff and the
// final comparison.
TEST_F(SettingsCli, AWordWithBitsOutsideItsFieldsReadsAndWritesBackUnchanged)
{
    // Bits 19-30 name no field; the repeater keeps them, and so does the file.
    const SettingsBlock held = BlockOf({kSet500k | 0x00580000u, 0, 0, 0, 0, 0}, kDefaultsConfigWord);
    DeviceHolds(held);
    const CliRun read = Run({"settings", "read"}, true);
    ASSERT_EQ(read.exit, 0) << read.err;
    const std::string file = folder_.WriteText("held.json", read.out);
    const CliRun diff = Run({"settings", "diff", file});
    EXPECT_EQ(diff.exit, 0) << diff.out << diff.err;
    const CliRun write = Run({"settings", "write", file});
    EXPECT_EQ(write.exit, 0) << write.err;
    EXPECT_EQ(DeviceSettings(), held);
}

// Index 12 minus 10 is userBps[2], shown to the user as User BPS 3. Only userBps[0] is filled, so
// the file is well formed and each field is in range; it is the combination with useDifferentBps 1
// that is refused.
TEST_F(SettingsCli, WriteRefusesCan1OnAnEmptyUserEntryAndSendsNothing)
{
    const std::string file =
        folder_.WriteText("can1.json", "{\"userBps\":[" + std::to_string(kSet500k) +
                                           ",0,0,0,0,0],\"txMailboxCount\":1,\"txTimeoutMs\":500,\"rxBufferCount\":50,"
                                           "\"useDifferentBps\":1,\"can1BpsIndex\":12}");
    const CliRun run = Run({"settings", "write", file});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("CAN1 is set to run on User BPS 3, but that entry is empty"), std::string::npos) << run.err;
    ExpectNothingSentSoFar();
}

// One row of the refusal table. The name serves as file name and as test name suffix, so it must
// be unique and made of letters and digits; the reason is searched for as a part of standard
// error.
struct BadFileCase {
    const char* name;
    const char* content; // nullptr: the file does not exist
    const char* reason;
};

// Each row from negativeTimeout on spoils one field of an otherwise good record, so the message
// can only come from that field. 307203 is 0x0004B003, a timing with bit 31 clear. 2147503108 is
// 0x80004C04: BRP 4, TS1 3, TS2 1, so 1 + 4 + 2 = 7 quanta and 36 MHz / 5 / 7, about 1.03 Mbit/s,
// just over the 1 Mbit/s of classic CAN.
const BadFileCase kBadFiles[] = {
    {"missingFile", nullptr, "Cannot read the settings file"},
    {"notJson", "{\"userBps\":[0,0", "is not valid JSON"},
    {"notAnObject", "[1,2,3]", "must be one JSON object"},
    {"unknownKey",
     R"({"userBps":[0,0,0,0,0,0],"txMailboxCount":1,"txTimeoutMs":500,"rxBufferCount":50,"useDifferentBps":0,"can1BpsIndex":5,"txTimeout":1})",
     "unknown key \"txTimeout\""},
    {"missingKey", R"({"userBps":[0,0,0,0,0,0],"txMailboxCount":1,"txTimeoutMs":500,"rxBufferCount":50,"useDifferentBps":0})",
     "missing key \"can1BpsIndex\""},
    {"negativeTimeout",
     R"({"userBps":[0,0,0,0,0,0],"txMailboxCount":1,"txTimeoutMs":-5,"rxBufferCount":50,"useDifferentBps":0,"can1BpsIndex":5})",
     "txTimeoutMs must be a whole number from 0 to 65535"},
    {"fractionalBuffers",
     R"({"userBps":[0,0,0,0,0,0],"txMailboxCount":1,"txTimeoutMs":500,"rxBufferCount":50.5,"useDifferentBps":0,"can1BpsIndex":5})",
     "rxBufferCount must be a whole number"},
    {"flagTwo",
     R"({"userBps":[0,0,0,0,0,0],"txMailboxCount":1,"txTimeoutMs":500,"rxBufferCount":50,"useDifferentBps":2,"can1BpsIndex":5})",
     "useDifferentBps must be a whole number from 0 to 1"},
    {"fiveUserEntries",
     R"({"userBps":[0,0,0,0,0],"txMailboxCount":1,"txTimeoutMs":500,"rxBufferCount":50,"useDifferentBps":0,"can1BpsIndex":5})",
     "userBps must be an array of six numbers"},
    {"userWordWithoutFlag",
     R"({"userBps":[0,307203,0,0,0,0],"txMailboxCount":1,"txTimeoutMs":500,"rxBufferCount":50,"useDifferentBps":0,"can1BpsIndex":5})",
     "userBps[1] (User BPS 2) 0x0004B003 is not a usable bit timing"},
    {"userWordTooFast",
     R"({"userBps":[0,0,0,0,0,2147503108],"txMailboxCount":1,"txTimeoutMs":500,"rxBufferCount":50,"useDifferentBps":0,"can1BpsIndex":5})",
     "userBps[5] (User BPS 6) 0x80004C04 is not a usable bit timing"},
};

// Inherits the device and folder from SettingsCli and adds the table row as parameter.
class SettingsBadFile : public SettingsCli, public testing::WithParamInterface<BadFileCase> {};

TEST_P(SettingsBadFile, ExitTwoAndNothingSent)
{
    const BadFileCase& c = GetParam();
    // For a null content an empty file is still written, and the path then points to a sibling
    // that was not created. The folder exists in that case, so the missing file itself is the
    // cause of the failure.
    const std::string file = folder_.WriteText(std::string(c.name) + ".json", c.content ? c.content : "");
    const std::string path = c.content ? file : file + ".absent";
    const CliRun run = Run({"settings", "write", path});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Nothing was sent."), std::string::npos) << run.err;
    ExpectNothingSentSoFar();
}

INSTANTIATE_TEST_SUITE_P(Input, SettingsBadFile, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The third argument of Run is what the command finds on standard input. The values need no
// clamping, and index 5 is a fixed rate, so no user entry has to be set.
TEST_F(SettingsCli, WriteReadsTheSettingsFromStandardInputForADash)
{
    const std::string sent = "{\"userBps\":[0,0,0,0,0,0],\"txMailboxCount\":3,\"txTimeoutMs\":200,"
                             "\"rxBufferCount\":50,\"useDifferentBps\":0,\"can1BpsIndex\":5}";
    const CliRun run = Run({"settings", "write", "-"}, false, sent);
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "Settings written.\n");
}

// Inputs that are no settings file at all. Each is judged on a helper thread,
// so a reader that blocks fails the test instead of hanging it.
struct EntryCase {
    const char* name;
    // A function rather than a ready path, because the folder does not exist until SetUp has run,
    // long after the table is built.
    std::function<std::string(const std::filesystem::path& folder)> make; // gives the FILE argument
    const char* reason;
};

// The rows are told apart by what the path is, so the kind of file has to be checked before
// reading: opening a FIFO without a writer blocks, and /dev/zero has no end.
const EntryCase kEntries[] = {
    {"folder", [](const std::filesystem::path& folder) { return folder.string(); }, "it is a directory"},
    {"fifo",
     [](const std::filesystem::path& folder) {
         const std::string fifo = (folder / "settings.fifo").string();
         ::mkfifo(fifo.c_str(), 0600);
         return fifo;
     },
     "it is not a regular file"},
    {"endlessDevice", [](const std::filesystem::path&) { return std::string("/dev/zero"); },
     "it is not a regular file"},
    {"oversizedFile",
     [](const std::filesystem::path& folder) {
         const std::string big = (folder / "big.json").string();
         // 65537 spaces, one byte over the limit. The stream is a temporary, so it is closed and
         // flushed at the end of this statement, before the path is handed out.
         std::ofstream(big) << std::string(64 * 1024 + 1, ' ');
         return big;
     },
     "big.json is larger than 64 KiB. Nothing was sent."},
    // A regular file no one may read, root included (procfs judges by its
    // mode alone): the system's reason is named.
    {"unreadableFile", [](const std::filesystem::path&) { return std::string("/proc/sys/vm/drop_caches"); },
     "Cannot read the settings file /proc/sys/vm/drop_caches: Permission denied. Nothing was sent."},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* out)
{
    *out << c.name;
}

// Gives each entry case a real directory to build its input in, and a way to release a reader that
// hangs on the FIFO.
class SettingsEntry : public SettingsCli, public testing::WithParamInterface<EntryCase> {
protected:
    void SetUp() override
    {
        SettingsCli::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Cases within one process reuse the name, which works because TearDown removes
        // the folder after each.
        folder_ = std::filesystem::path(testing::TempDir()) / ("orvalenctl-entry-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder_);
        SettingsCli::TearDown();
    }
    // A reader waiting in the FIFO's open gets its end of file.
    void FreeAStuckReader() const
    {
        // With O_NONBLOCK the open fails at once when nobody reads the FIFO, and without O_CREAT
        // it fails when the case made none, so this call cannot hang. If it succeeds, closing the
        // only writer gives the reader its end of file.
        const int writer = ::open((folder_ / "settings.fifo").c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // Hides the folder_ of SettingsCli: inside this class the name means a plain path without
    // WriteText.
    std::filesystem::path folder_;
};

TEST_P(SettingsEntry, RefusedWithItsCauseAndNothingSent)
{
    const std::string path = GetParam().make(folder_);
    // The lambda copies the path, and launch::async forces a real thread; a deferred call would
    // not start until get() and wait_for would never report it ready.
    auto running = std::async(std::launch::async, [this, path] { return Run({"settings", "write", path}); });
    if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        FreeAStuckReader();
        // A non-fatal failure, so the flow still reaches get(). Returning here instead would make
        // the future's destructor wait for the thread.
        ADD_FAILURE() << "the reader blocked";
    }
    const CliRun run = running.get();
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Nothing was sent."), std::string::npos) << run.err;
    ExpectNothingSentSoFar();
}

INSTANTIATE_TEST_SUITE_P(Input, SettingsEntry, testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// The spaces would not parse as JSON either, so finding the size message shows that the limit is
// applied first.
TEST_F(SettingsCli, AnOversizedStandardInputIsRefused)
{
    const CliRun run = Run({"settings", "write", "-"}, false, std::string(64 * 1024 + 1, ' '));
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("The settings file on standard input is larger than 64 KiB."), std::string::npos) << run.err;
    ExpectNothingSentSoFar();
}

TEST_F(SettingsCli, DefaultsSendTheFixedRequestBytes)
{
    const CliRun run = Run({"settings", "defaults"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "Default settings written.\n");
    // Two leading bytes, 24 zero bytes for the six empty user words, then the config word, most
    // significant byte first: 0x5890C9F4. Its low ten bits are 500 (time-out), the next ten 50
    // (buffers), bit 20 gives 1 mailbox and the top four bits index 5. Written out by hand so that
    // a mistake in the block builder cannot also slip into the expectation.
    std::vector<uint8_t> expected{0x01, 0x10};
    expected.resize(2 + 24, 0x00);
    expected.insert(expected.end(), {0x58, 0x90, 0xC9, 0xF4, 0xBB, 0x99});
    const auto frames = device.ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], expected);
}

TEST_F(SettingsCli, DeviceRefusingTheBlockGivesExitSix)
{
    // The numbers after the kind are how many answers pass untouched first, how many are then
    // spoiled, and the status byte, here 7, which must turn up in the message and in the status
    // field.
    Fault(0x10, sim::FaultKind::RefusalStatus, 0, 1, 7);
    const CliRun run = Run({"settings", "defaults"}, true);
    EXPECT_EQ(run.exit, 6);
    EXPECT_EQ(run.out, "{\"ok\":false,\"exitCode\":6,\"error\":{\"kind\":\"refused\",\"message\":\"The repeater "
                       "refused the default settings (status byte 7). Check the repeater and try again.\"},"
                       "\"result\":0,\"status\":7}\n");
    EXPECT_NE(run.err.find("refused the default settings (status byte 7)"), std::string::npos) << run.err;
}

// A damaged answer must not yield a partial record: the JSON has the error object, and userBps is
// absent rather than zero.
TEST_F(SettingsCli, DamagedReadAnswerGivesExitFourAndNoSettings)
{
    Fault(0x03, sim::FaultKind::BadCrc);
    const CliRun run = Run({"settings", "read"}, true);
    EXPECT_EQ(run.exit, 4);
    const auto object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["error"]["kind"], "bad-answer");
    EXPECT_FALSE(object.contains("userBps")) << run.out;
}

// A record 'settings write' takes, with `patch` merged in (null removes a key).
std::string RecordWith(const char* patch)
{
    // The base record needs no clamping. merge_patch replaces arrays as a whole, so a patch for
    // userBps or userBpsDecoded has to list all six entries; the patch {} leaves the record as it
    // is.
    nlohmann::json record = nlohmann::json::parse(
        R"({"userBps":[0,0,0,0,0,0],"txMailboxCount":1,"txTimeoutMs":500,"rxBufferCount":50,"useDifferentBps":0,"can1BpsIndex":5})");
    record.merge_patch(nlohmann::json::parse(patch));
    return record.dump();
}

TEST_F(SettingsCli, ReadCarriesEachUserEntryDecodedAndTheCan1RateName)
{
    DeviceHolds(BlockOf({0, kSet500k, 0, 0, 0, 0}, kDefaultsConfigWord));
    const CliRun run = Run({"settings", "read"}, true);
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto object = nlohmann::json::parse(run.out);
    // An empty entry has null rather than 0 for the rate and the sampling point, so it cannot be
    // mistaken for a timing that works out to zero.
    EXPECT_EQ(object["userBpsDecoded"][0], nlohmann::json::parse(R"({"set":false,"brp":0,"ts1":0,"ts2":0,"sjw":0,
        "bitRate":null,"samplingPoint":null,"valid":false})"));
    EXPECT_EQ(object["userBpsDecoded"][1], nlohmann::json::parse(R"({"set":true,"brp":3,"ts1":12,"ts2":3,"sjw":2,
        "bitRate":500000,"samplingPoint":77.8,"valid":true})"));
    EXPECT_EQ(object["can1BpsName"], "125K BPS");
}

// The nulls remove userBps and can1BpsIndex, leaving the decoded entries and the rate name as the
// only source; USER BPS6 must resolve to index 15.
TEST_F(SettingsCli, WriteTakesTheReadableFormAlone)
{
    const std::string file = folder_.WriteText(
        "readable.json", RecordWith(R"({"userBps":null,"userBpsDecoded":[{"set":false},{"set":false},{"set":false},
            {"set":false},{"set":false},{"set":true,"brp":3,"ts1":12,"ts2":3,"sjw":2,"bitRate":500000,
            "samplingPoint":77.8,"valid":true}],"useDifferentBps":1,"can1BpsIndex":null,"can1BpsName":"USER BPS6"})"));
    const CliRun write = Run({"settings", "write", file});
    ASSERT_EQ(write.exit, 0) << write.err;
    // The mailbox count, time-out and buffers are not set, so this relies on RepeaterConfig
    // starting with the same 1, 500 and 50 that RecordWith writes.
    RepeaterConfig expected;
    expected.userBps[5] = kSet500k;
    expected.useDifferentBps = 1;
    expected.can1BpsIndex = 15;
    EXPECT_EQ(DeviceSettings(), BuildSettingsBlock(expected));
}

struct BadReadableCase {
    const char* name;
    const char* patch;
    const char* reason;
};

// The first row keeps the raw zeros of RecordWith, so the two forms contradict each other; its
// entry names no SJW, and 0x8004F003 shows code 2 being filled in. In unusableDecoded TS1 2 gives
// 1 + 3 + 4 = 8 quanta, and 36 MHz / 4 / 8 is 1.125 Mbit/s. In the last row index 5 means 125K
// BPS, not 250K BPS.
const BadReadableCase kBadReadable[] = {
    {"decodedDisagreesWithRaw",
     R"({"userBpsDecoded":[{"set":true,"brp":3,"ts1":12,"ts2":3},{"set":false},{"set":false},{"set":false},{"set":false},{"set":false}]})",
     "userBps[0] 0x00000000 and userBpsDecoded[0] (0x8004F003) disagree"},
    {"staleBitRate",
     R"({"userBps":null,"userBpsDecoded":[{"set":true,"brp":3,"ts1":12,"ts2":3,"bitRate":250000},{"set":false},{"set":false},{"set":false},{"set":false},{"set":false}]})",
     "userBpsDecoded[0].bitRate is 250000 but BRP, TS1 and TS2 give 500000.0"},
    {"setWithoutBrp",
     R"({"userBps":null,"userBpsDecoded":[{"set":true,"ts1":12,"ts2":3},{"set":false},{"set":false},{"set":false},{"set":false},{"set":false}]})",
     "userBpsDecoded[0] is set but has no \"brp\""},
    {"unusableDecoded",
     R"({"userBps":null,"userBpsDecoded":[{"set":false},{"set":true,"brp":3,"ts1":2,"ts2":3},{"set":false},{"set":false},{"set":false},{"set":false}]})",
     "userBpsDecoded[1] (User BPS 2) 0x8004C803 is not a usable bit timing"},
    {"unknownCan1Name", R"({"can1BpsIndex":null,"can1BpsName":"125 kbit/s"})",
     "can1BpsName must be one of \"20K BPS\""},
    {"can1NameDisagreesWithIndex", R"({"can1BpsName":"250K BPS"})",
     "can1BpsIndex 5 and can1BpsName \"250K BPS\" disagree"},
};

class SettingsBadReadable : public SettingsCli, public testing::WithParamInterface<BadReadableCase> {};

// Here each file is valid JSON with known keys, so the refusal has to come from comparing or
// converting the readable fields.
TEST_P(SettingsBadReadable, ExitTwoAndNothingSent)
{
    const BadReadableCase& c = GetParam();
    const std::string file = folder_.WriteText(std::string(c.name) + ".json", RecordWith(c.patch));
    const CliRun run = Run({"settings", "write", file});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    ExpectNothingSentSoFar();
}

INSTANTIATE_TEST_SUITE_P(Input, SettingsBadReadable, testing::ValuesIn(kBadReadable),
                         [](const auto& info) { return std::string(info.param.name); });

// All four values lie outside what is sent, and the list below follows the order of the fields in
// the record. useDifferentBps stays 0, so index 15 may point to the empty User BPS 6 without a
// refusal.
const char* const kClampedPatch = R"({"txMailboxCount":2,"txTimeoutMs":150,"rxBufferCount":20,"can1BpsIndex":40})";
const char* const kClampedList = R"([{"field":"txMailboxCount","given":2,"sent":3},
    {"field":"txTimeoutMs","given":150,"sent":200},{"field":"rxBufferCount","given":20,"sent":50},
    {"field":"can1BpsIndex","given":40,"sent":15}])";

TEST_F(SettingsCli, WriteTellsEveryValueItClampsBeforeSending)
{
    const std::string file = folder_.WriteText("clamped.json", RecordWith(kClampedPatch));
    const CliRun run = Run({"settings", "write", file}, true);
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["clamped"], nlohmann::json::parse(kClampedList));
    EXPECT_NE(run.err.find("txTimeoutMs: 150 is sent as 200, the value the repeater takes.\n"), std::string::npos)
        << run.err;
    // One line for each clamped field and nothing else, while standard output stays a single JSON
    // document.
    EXPECT_EQ(testsupport::Lines(run.err).size(), 4u) << run.err;
}

// Strict mode reports the same list as a normal write but stops before the exchange. The
// no-traffic check has to precede the second run, which does send: it shows that the option lets a
// file through when nothing needs clamping.
TEST_F(SettingsCli, StrictRefusesAFileItWouldClampAndSendsNothing)
{
    const std::string file = folder_.WriteText("clamped.json", RecordWith(kClampedPatch));
    const CliRun run = Run({"settings", "write", "--strict", file}, true);
    EXPECT_EQ(run.exit, 2);
    const auto object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["error"]["kind"], "file");
    EXPECT_EQ(object["clamped"], nlohmann::json::parse(kClampedList));
    EXPECT_NE(run.err.find("--strict refuses them. Nothing was sent."), std::string::npos) << run.err;
    ExpectNothingSentSoFar();

    const std::string exact = folder_.WriteText("exact.json", RecordWith("{}"));
    EXPECT_EQ(Run({"settings", "write", "--strict", exact}).exit, 0);
}

// Exit 1 means that the settings differ and is no failure, so the JSON still says ok true. The
// other file differs in three fields, listed in record order: userBps[1], userBps[5], then
// txTimeoutMs, which is why index 2 is checked.
TEST_F(SettingsCli, DiffExitsZeroWhenTheRepeaterHoldsTheFileAndOneWithTheFieldsThatDiffer)
{
    DeviceHolds(BlockOf({0, kSet500k, 0, 0, 0, 0}, kDefaultsConfigWord));
    const std::string same = folder_.WriteText("same.json", Run({"settings", "read"}, true).out);
    const CliRun equal = Run({"settings", "diff", same});
    EXPECT_EQ(equal.exit, 0) << equal.err;
    EXPECT_EQ(equal.out, "The repeater holds the settings of " + same + ".\n");

    const std::string other = folder_.WriteText(
        "other.json",
        RecordWith(("{\"userBps\":[0,0,0,0,0," + std::to_string(k125k) + "],\"txTimeoutMs\":1000}").c_str()));
    const CliRun text = Run({"settings", "diff", other});
    EXPECT_EQ(text.exit, 1) << text.err;
    EXPECT_EQ(testsupport::Lines(text.out),
              (std::vector<std::string>{"userBps[1]: repeater 500.0 Kbps,  77.8 % (BRP 3, TS1 12, TS2 3, SJW code 2), "
                                        "file empty",
                                        "userBps[5]: repeater empty, file 125.0 Kbps,  77.8 % (BRP 15, TS1 12, TS2 3, "
                                        "SJW code 2)",
                                        "txTimeoutMs: repeater 500 ms, file 1000 ms"}));

    const CliRun json = Run({"settings", "diff", other}, true);
    EXPECT_EQ(json.exit, 1);
    const auto object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object["ok"], true);
    EXPECT_EQ(object["exitCode"], 1);
    EXPECT_EQ(object["same"], false);
    EXPECT_EQ(object["differences"][2], nlohmann::json::parse(R"({"field":"txTimeoutMs","repeater":500,"file":1000})"));
    EXPECT_EQ(DeviceSettings(), BlockOf({0, kSet500k, 0, 0, 0, 0}, kDefaultsConfigWord)) << "diff must not write";
}

// The comparison could not be made, so the code has to be 4 and not 1, which a script would take
// for a difference.
TEST_F(SettingsCli, DiffOnADamagedAnswerKeepsTheExchangeExitCode)
{
    Fault(0x03, sim::FaultKind::BadCrc);
    const std::string file = folder_.WriteText("any.json", RecordWith("{}"));
    const CliRun run = Run({"settings", "diff", file}, true);
    EXPECT_EQ(run.exit, 4);
    EXPECT_EQ(nlohmann::json::parse(run.out)["error"]["kind"], "bad-answer");
}

} // namespace

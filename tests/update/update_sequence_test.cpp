/*
 * Runs RunUpdateSequence against a simulated repeater on a port and checks it from three sides:
 * the requests the device received, the progress shown meanwhile and the outcome left behind. A
 * test that talks to the device builds its own link, wires up any fault or stop flag before the
 * run, and reads device and recorder afterwards. Received frames are compared as short strings,
 * where "15/40*32" means 32 packet requests in a row. Table suites cover whole updates and failing
 * steps; single tests cover progress, wording, a rerun, a silent device and stops.
 */
#include <atomic>
#include <chrono>
#include <optional>

#include <ostream>

#include <gtest/gtest.h>

#include "link/crc16_modbus.h"
#include "link/frame.h"
#include "res/texts_update.h"
#include "support/hang_bound.h"
#include "support/repeater_on_port.h"
#include "support/update_support.h"
#include "update/update_sequence.h"
#include "update/update_step_words.h"

namespace {

using namespace testsupport;
using Frames = std::vector<std::vector<uint8_t>>;

constexpr std::chrono::milliseconds kQuickPause{100};

UpdateOptions QuickOptions()
{
    UpdateOptions options;
    options.restartPause = kQuickPause;
    return options;
}

// The requests a whole update of `length` bytes makes, as DescribeFrames
// names them.
std::vector<std::string> ExpectedRequests(uint32_t length, bool fromApplication)
{
    std::vector<std::string> requests{"2B"};
    // A device still in its application is called into the boot firmware and then asked again
    // which firmware runs; one already in boot goes straight on to the preparation.
    if (fromApplication)
        requests.insert(requests.end(), {"15/10", "2B"});
    requests.insert(requests.end(), {"15/20", "15/30"});
    for (uint32_t offset = 0; offset < length; offset += 1024) {
        // Rounds up to whole 32-byte packets. For 20000 bytes the last block starts at 19456 and
        // holds 544 bytes, (544 + 31) / 32 = 17 packets; for 16388 it holds 4 bytes and takes one.
        const uint32_t packets = (std::min<uint32_t>(1024, length - offset) + 31) / 32;
        requests.push_back(packets == 1 ? "15/40" : "15/40*" + std::to_string(packets));
        requests.push_back("15/50");
    }
    requests.insert(requests.end(), {"15/F0", "2B"});
    return requests;
}

// Walks the packet and block requests and checks every one against the
// image: indices from 0 in each block, 32-byte packets but the last, the
// block's address, length and CRC.
void ExpectBlocksCarryTheImage(const Frames& frames, const std::vector<uint8_t>& image)
{
    const auto imageLength = static_cast<uint32_t>(image.size());
    // offset is where the current block starts in the image, collected the number of bytes its
    // packets have brought so far. Both move after the checks, so a wrong request is reported at
    // its own place.
    uint32_t offset = 0;
    uint32_t collected = 0;
    uint8_t nextIndex = 0;
    for (const auto& frame : frames) {
        if (frame[1] != 0x15 || (frame[2] != 0x40 && frame[2] != 0x50))
            continue;
        if (frame[2] == 0x40) {
            const uint8_t length = frame[4];
            ASSERT_EQ(frame[3], nextIndex) << "packet index in block at " << offset;
            // Has to come before the byte comparison: once the length is known to fit what is left
            // of the image, the comparison cannot read past its end. With 16388 bytes the last
            // block starts at 16384, so its one packet must be min(32, 4) = 4 bytes long.
            ASSERT_EQ(length, std::min<uint32_t>(32, imageLength - offset - collected));
            ASSERT_TRUE(std::equal(frame.begin() + 5, frame.begin() + 5 + length,
                                   image.begin() + offset + collected));
            collected += length;
            ++nextIndex;
            continue;
        }
        // A block request holds the flash address in bytes 3 to 6, the length in 7 and 8 and the
        // CRC in 9 and 10, high byte first. The third full block is expected at 0x08004000 + 2048
        // = 0x08004800.
        const uint16_t length = GetBigEndian16(&frame[7]);
        EXPECT_EQ(GetBigEndian32(&frame[3]), 0x08004000 + offset);
        EXPECT_EQ(length, collected);
        EXPECT_EQ(GetBigEndian16(&frame[9]), Crc16Modbus(length, image.data() + offset));
        offset += length;
        collected = 0;
        nextIndex = 0;
    }
    // The loop judges just the requests that came, so blocks missing from the end show up only
    // here.
    EXPECT_EQ(offset, imageLength);
}

// name becomes part of the test's name and has to be unique in the suite; fileLength is the length
// before padding.
struct FullUpdateCase {
    const char* name;
    sim::Firmware startIn;
    uint32_t fileLength;
};

void PrintTo(const FullUpdateCase& c, std::ostream* out)
{
    *out << c.name;
}

class FullUpdateTest : public ::testing::TestWithParam<FullUpdateCase> {};

TEST_P(FullUpdateTest, LeavesExactlyTheImageInFlash)
{
    const auto& c = GetParam();
    auto device = QuickDevice(c.startIn);
    // Two different numbers, so that a swap of major and minor would be noticed.
    device.appMajor = 3;
    device.appMinor = 7;
    RepeaterOnPort link(device);
    ASSERT_TRUE(link.Ready());
    const std::vector<uint8_t> image = LoadedImage(MakeImage(c.fileLength, c.fileLength));
    // Everything below counts in the padded length: a file of 16385 bytes becomes an image of
    // 16388.
    const auto length = static_cast<uint32_t>(image.size());
    RecordingProgress progress;
    UpdateOutcome outcome;

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunUpdateSequence(link.port, image, progress, outcome, QuickOptions()), kUpdateSucceeded);
    const auto elapsed = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(outcome.result, kUpdateSucceeded);
    EXPECT_EQ(outcome.end, UpdateEnd::Succeeded);
    EXPECT_EQ(outcome.step, UpdateStep::CheckApp);
    EXPECT_EQ(outcome.versionMajor, 3);
    EXPECT_EQ(outcome.versionMinor, 7);
    const bool fromApplication = c.startIn == sim::Firmware::Application;
    // Starting in the application means two restarts, into the boot firmware and into the new
    // application, so at least 200 ms; starting in boot leaves one, 100 ms. There is no upper
    // bound, as a busy machine may take longer.
    EXPECT_GE(elapsed, (fromApplication ? 2 : 1) * kQuickPause) << "the device gets its restart pauses";

    const auto frames = link.device.ReceivedFrames();
    EXPECT_EQ(DescribeFrames(frames), ExpectedRequests(length, fromApplication));
    ExpectBlocksCarryTheImage(frames, image);
    link.device.WithModel([&](sim::RepeaterModel& model) {
        EXPECT_EQ(model.Running(), sim::Firmware::Application);
        EXPECT_EQ(model.LastFinishedImageLength(), length);
        const auto flash = model.FlashImage(length);
        EXPECT_TRUE(std::equal(flash.begin(), flash.end(), image.begin()));
        const auto addresses = model.WrittenBlockAddresses();
        // Counts a part block as a whole one: (16388 + 1023) / 1024 = 17. Together with the
        // addresses checked in order below, this rules out a block skipped or written twice.
        ASSERT_EQ(addresses.size(), (length + 1023) / 1024);
        for (uint32_t k = 0; k < addresses.size(); ++k)
            EXPECT_EQ(addresses[k], 0x08004000 + 1024 * k);
    });
}

// The lengths differ in how they end: 20000 leaves a last block of 544 bytes, 16385 pads to 16388
// and leaves 4 bytes in one packet, and 239616 is exactly 234 full blocks. The cases that start in
// boot also expect no boot call.
INSTANTIATE_TEST_SUITE_P(Images, FullUpdateTest,
                         ::testing::Values(FullUpdateCase{"FromApplication", sim::Firmware::Application, 20000},
                                           FullUpdateCase{"FromBootSkipsToPreparation", sim::Firmware::Boot, 20000},
                                           FullUpdateCase{"SmallestImage", sim::Firmware::Application, 16385},
                                           FullUpdateCase{"LargestImage", sim::Firmware::Boot, 239616}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateProgressTest, ShowsEveryStepAndCountsImageBytes)
{
    RepeaterOnPort link(QuickDevice());
    ASSERT_TRUE(link.Ready());
    const std::vector<uint8_t> image = LoadedImage(MakeImage(16385));
    RecordingProgress progress;
    UpdateOutcome outcome;
    ASSERT_EQ(RunUpdateSequence(link.port, image, progress, outcome, QuickOptions()), kUpdateSucceeded);

    using enum UpdateStep;
    EXPECT_EQ(progress.Steps(),
              (std::vector<UpdateStep>{CheckRunning, CallBoot, CheckBoot, Prepare, Erase, Write, Finish, CheckApp}));
    // The last range is the padded image length, so the flash positions reported against it count
    // bytes, not percent.
    EXPECT_EQ(progress.Values(ProgressEvent::Reset), (std::vector<uint32_t>{100, 100, 16388}));
    std::vector<uint32_t> positions;
    // One report per block: 1024, 2048 and so on up to 16384, then the full length of 16388 for
    // the 4-byte tail, 17 in all.
    for (uint32_t p = 1024; p < 16388; p += 1024)
        positions.push_back(p);
    positions.push_back(16388);
    EXPECT_EQ(progress.Values(ProgressEvent::Flash), positions);
    EXPECT_TRUE(progress.Finishes().empty()) << "the caller shows the success";
}

// The steps' names are what scripts match on, and orvalenctl's words are
// what its users read: both stay as they are.
struct StepWordsCase {
    UpdateStep step;
    const char* name;
    const char* text;
    const char* failedText;
};

TEST(UpdateStepWordsTest, EveryStepHasItsNameAndEnglishWords)
{
    using enum UpdateStep;
    const StepWordsCase cases[] = {
        {CheckRunning, "check-running", "Checking the running firmware", "Checking the running firmware failed"},
        {CallBoot, "call-boot", "Calling the boot firmware", "Calling the boot firmware failed"},
        {CheckBoot, "check-boot", "Checking that the boot firmware runs", "The boot firmware does not run"},
        {Prepare, "prepare", "Preparing the flash update", "Preparing the flash update failed"},
        {Erase, "erase", "Erasing the flash", "Erasing the flash failed"},
        {Write, "write", "Writing the flash", "Writing the flash failed"},
        {Finish, "finish", "Finishing the update and starting the application",
         "Finishing the update and starting the application failed"},
        {CheckApp, "check-app", "Checking that the new application runs", "The updated application does not run"},
    };
    for (const StepWordsCase& c : cases) {
        EXPECT_STREQ(UpdateStepName(c.step), c.name);
        EXPECT_STREQ(StepText(kUpdateTextsEnglish, c.step), c.text) << c.name;
        EXPECT_STREQ(StepFailedText(kUpdateTextsEnglish, c.step), c.failedText) << c.name;
        EXPECT_STREQ(FinalText(kUpdateTextsEnglish, UpdateEnd::StepFailed, c.step), c.failedText) << c.name;
        EXPECT_STREQ(FinalText(kUpdateTextsEnglish, UpdateEnd::PacketFailed, c.step), c.failedText) << c.name;
    }
    EXPECT_STREQ(FinalText(kUpdateTextsEnglish, UpdateEnd::Succeeded, CheckApp), "Firmware update succeeded");
    EXPECT_STREQ(FinalText(kUpdateTextsEnglish, UpdateEnd::NotStarted, CheckRunning),
                 "The update worker could not be started");
    // FinalText can give null, so whoever shows its text has to test for that first.
    EXPECT_EQ(FinalText(kUpdateTextsEnglish, UpdateEnd::Stopped, Write), nullptr) << "a stop shows nothing";
}

// One failing step per row: the device is set up to spoil exactly that step.
struct StepFailure {
    const char* name;
    sim::DeviceConfig device;
    // Left empty where the device configuration alone brings the failure about.
    std::optional<sim::FaultRule> fault;
    UpdateStep step;
    UpdateEnd end; // a failed packet ends otherwise than a failed step
    std::string lastRequest;
    // Ok means that a well-formed answer came and its content ended the step, as with a refusal. A
    // damaged answer gives BadAnswer; one with a wrong address, function or sub code gives
    // BadHeader.
    CommandResult exchange; // how the failing step's exchange ended
};

void PrintTo(const StepFailure& c, std::ostream* out)
{
    *out << c.name;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Each call
// changes its own fresh device.
sim::DeviceConfig DeviceWith(void (*tweak)(sim::DeviceConfig&))
{
    auto device = QuickDevice();
    tweak(device);
    return device;
}

std::vector<StepFailure> StepFailures()
{
    using sim::FaultKind;
    using enum UpdateStep;
    constexpr UpdateEnd kStep = UpdateEnd::StepFailed;
    constexpr UpdateEnd kPacket = UpdateEnd::PacketFailed;
    const auto otherProduct = DeviceWith([](sim::DeviceConfig& d) { d.productCode = 0xC2; });
    const auto unknownKind = DeviceWith([](sim::DeviceConfig& d) { d.firmwareKindOverride = 0x77; });
    // The override outlasts the boot call. 0xA1 passes the first check and lets the call go out,
    // but the check after it still meets the same kind and fails, whereas 0x77 fails at once.
    const auto bootNeverStarts = DeviceWith([](sim::DeviceConfig& d) { d.firmwareKindOverride = 0xA1; });
    // The last number in a fault rule is how many matching requests pass before it strikes.
    // PacketRefused lets 40 packets through, 32 in the first block and 8 in the second, so the
    // refused one is the ninth of its block: "15/40*9". BlockWriteRefused strikes at the fourth
    // block, and NewApplicationGarbled at the third 2B, the one after the finish, since two are
    // used up before and after the boot call. Where the number is left out, the first match fails.
    return {
        {"OtherProduct", otherProduct, {}, CheckRunning, kStep, "2B", CommandResult::Ok},
        {"UnknownFirmwareKind", unknownKind, {}, CheckRunning, kStep, "2B", CommandResult::Ok},
        {"CorruptIdentification", QuickDevice(), sim::FaultRule{0x2B, -1, FaultKind::BadCrc}, CheckRunning, kStep, "2B",
         CommandResult::BadAnswer},
        {"BootCallRefused", QuickDevice(), sim::FaultRule{0x15, 0x10, FaultKind::RefusalStatus}, CallBoot, kStep,
         "15/10", CommandResult::Ok},
        {"BootNeverStarts", bootNeverStarts, {}, CheckBoot, kStep, "2B", CommandResult::Ok},
        {"PreparationAnsweredWithAnotherSubCode", QuickDevice(), sim::FaultRule{0x15, 0x20, FaultKind::WrongSubCode},
         Prepare, kStep, "15/20", CommandResult::BadHeader},
        {"EraseRefused", QuickDevice(), sim::FaultRule{0x15, 0x30, FaultKind::RefusalStatus}, Erase, kStep, "15/30",
         CommandResult::Ok},
        {"PacketRefused", QuickDevice(), sim::FaultRule{0x15, 0x40, FaultKind::RefusalStatus, 40}, Write, kPacket,
         "15/40*9", CommandResult::Ok},
        {"PacketAnswerCorrupt", QuickDevice(), sim::FaultRule{0x15, 0x40, FaultKind::BadCrc}, Write, kPacket, "15/40",
         CommandResult::BadAnswer},
        {"BlockWriteRefused", QuickDevice(), sim::FaultRule{0x15, 0x50, FaultKind::RefusalStatus, 3}, Write, kStep,
         "15/50", CommandResult::Ok},
        {"FinishAnsweredFromElsewhere", QuickDevice(), sim::FaultRule{0x15, 0xF0, FaultKind::WrongAddress}, Finish,
         kStep, "15/F0", CommandResult::BadHeader},
        {"NewApplicationGarbled", QuickDevice(), sim::FaultRule{0x2B, -1, FaultKind::WrongFunction, 2}, CheckApp, kStep,
         "2B", CommandResult::BadHeader},
    };
}

class StepFailureTest : public ::testing::TestWithParam<StepFailure> {};

TEST_P(StepFailureTest, EndsTheUpdateNamingTheStep)
{
    const auto& c = GetParam();
    RepeaterOnPort link(c.device);
    ASSERT_TRUE(link.Ready());
    if (c.fault)
        link.device.InjectFault(*c.fault);
    const std::vector<uint8_t> image = LoadedImage(MakeImage(16385));
    RecordingProgress progress;
    UpdateOutcome outcome;

    EXPECT_EQ(RunUpdateSequence(link.port, image, progress, outcome, QuickOptions()), kUpdateFailed);
    EXPECT_EQ(outcome.result, kUpdateFailed);
    EXPECT_EQ(progress.Finishes(), (std::vector<ProgressFinish>{{c.end, c.step}}));
    EXPECT_EQ(progress.Events().back().kind, ProgressEvent::Finish) << "nothing is shown after the final text";
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(outcome.step, c.step);
    EXPECT_EQ(progress.Steps().back(), c.step) << "the failed step is the latest begun";
    EXPECT_EQ(outcome.failedExchange, c.exchange);
    const auto requests = DescribeFrames(link.device.ReceivedFrames());
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), c.lastRequest) << "nothing is sent after the failing step";
}

INSTANTIATE_TEST_SUITE_P(Steps, StepFailureTest, ::testing::ValuesIn(StepFailures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateRerunTest, AnUpdateThatFailedPartWayCanSimplyBeRunAgain)
{
    RepeaterOnPort link(QuickDevice());
    ASSERT_TRUE(link.Ready());
    const std::vector<uint8_t> image = LoadedImage(MakeImage(20000, 11));
    // Five block writes go through and the sixth fails, so the flash holds a partly written image
    // when the second run starts.
    link.device.InjectFault({0x15, 0x50, sim::FaultKind::BadCrc, 5});
    RecordingProgress first;
    UpdateOutcome outcome;
    ASSERT_EQ(RunUpdateSequence(link.port, image, first, outcome, QuickOptions()), kUpdateFailed);
    // Without this the first run's requests would stay in front, and requests[1] below would
    // belong to them.
    link.device.ClearReceivedFrames();

    RecordingProgress second;
    EXPECT_EQ(RunUpdateSequence(link.port, image, second, outcome, QuickOptions()), kUpdateSucceeded);
    EXPECT_EQ(outcome.end, UpdateEnd::Succeeded) << "the outcome starts afresh";
    const auto requests = DescribeFrames(link.device.ReceivedFrames());
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[1], "15/20") << "still in the boot firmware";
    link.device.WithModel([&](sim::RepeaterModel& model) {
        const auto flash = model.FlashImage(static_cast<uint32_t>(image.size()));
        EXPECT_TRUE(std::equal(flash.begin(), flash.end(), image.begin()));
    });
}

// The one case here that waits out a time-out (3000 ms, exact on the scripted
// line): a device that falls silent in the middle of a block.
TEST(UpdateTimeoutTest, APacketWithoutAnswerFailsTheUpdateUnnamed)
{
    // Starting in boot leaves out the boot call and its restart pause, so no such pause adds to
    // the measured time-out.
    RepeaterOnPort link(QuickDevice(sim::Firmware::Boot));
    ASSERT_TRUE(link.Ready());
    const std::vector<uint8_t> image = LoadedImage(MakeImage(16385));
    link.device.InjectFault({0x15, 0x40, sim::FaultKind::Silence, 10});
    RecordingProgress progress;
    UpdateOutcome outcome;

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunUpdateSequence(link.port, image, progress, outcome, QuickOptions()), kUpdateFailed);
    const auto elapsed = std::chrono::steady_clock::now() - started;

    const std::chrono::milliseconds packetTimeout{Command::SendFlashPacket.timeoutMs};
    EXPECT_GE(elapsed, packetTimeout);
    EXPECT_LT(elapsed, HangBound(packetTimeout));
    // Ten packets are answered and the eleventh is not; a repeat of the silent packet would make
    // the run 12.
    EXPECT_EQ(DescribeFrames(link.device.ReceivedFrames()),
              (std::vector<std::string>{"2B", "15/20", "15/30", "15/40*11"}))
        << "the silent packet is the last request";
    EXPECT_EQ(outcome.end, UpdateEnd::PacketFailed);
    EXPECT_EQ(outcome.failedExchange, CommandResult::NoAnswer);
    EXPECT_EQ(progress.Finishes(), (std::vector<ProgressFinish>{{UpdateEnd::PacketFailed, UpdateStep::Write}}));
}

// A view that asks the sequence to stop once the flash has reached `after` bytes.
class StoppingProgress : public RecordingProgress {
public:
    StoppingProgress(std::atomic<bool>& stop, uint32_t after) : stop_(stop), after_(after) {}
    void ReportFlashProgress(uint32_t position) override
    {
        RecordingProgress::ReportFlashProgress(position);
        // At or beyond, so that after_ need not fall on a block boundary.
        if (position >= after_)
            stop_ = true;
    }

private:
    // Refers to the test's flag, which therefore has to be declared before the view and outlive
    // it.
    std::atomic<bool>& stop_;
    uint32_t after_;
};

// A stop ends the update after the exchange under way, without a final text:
// nothing failed, and the device stays where it was (here in its boot
// firmware, ready for the update to be run again).
TEST(UpdateStopTest, EndsAfterTheExchangeUnderWay)
{
    RepeaterOnPort link(QuickDevice(sim::Firmware::Boot));
    ASSERT_TRUE(link.Ready());
    const std::vector<uint8_t> image = LoadedImage(MakeImage(16385));
    std::atomic<bool> stop{false};
    StoppingProgress progress(stop, 2048);
    UpdateOptions options = QuickOptions();
    options.stopRequested = &stop;
    UpdateOutcome outcome;

    // A stop returns the same value as a failure; outcome.end tells them apart.
    EXPECT_EQ(RunUpdateSequence(link.port, image, progress, outcome, options), kUpdateFailed);
    EXPECT_EQ(outcome.end, UpdateEnd::Stopped);
    EXPECT_EQ(outcome.step, UpdateStep::Write) << "the step under way when the stop came";
    EXPECT_TRUE(progress.Finishes().empty());
    // The flag is raised when 2048 bytes are reported, that is after the second block write, so
    // exactly two blocks of 32 packets appear and no packet of the third.
    EXPECT_EQ(DescribeFrames(link.device.ReceivedFrames()),
              (std::vector<std::string>{"2B", "15/20", "15/30", "15/40*32", "15/50", "15/40*32", "15/50"}));
}

// A view that asks the sequence to stop as step `at` begins, that is while
// its exchange is under way.
class StopAtStepProgress : public RecordingProgress {
public:
    StopAtStepProgress(std::atomic<bool>& stop, UpdateStep at) : stop_(stop), at_(at) {}
    void BeginStep(UpdateStep step) override
    {
        RecordingProgress::BeginStep(step);
        if (step == at_)
            stop_ = true;
    }

private:
    std::atomic<bool>& stop_;
    UpdateStep at_;
};

struct StopAtCase {
    UpdateStep at;
    std::vector<std::string> frames;
};

// The step a stop names is the exchange that was under way, never the next
// one: a stop during the erase sends no packet and says "erase".
TEST(UpdateStopTest, NamesTheStepWhoseExchangeWasUnderWay)
{
    // Each list ends with the step's own request: a flag raised as the step begins does not hold
    // that one back, but does hold back what comes next.
    const StopAtCase cases[] = {
        {UpdateStep::Prepare, {"2B", "15/20"}},
        {UpdateStep::Erase, {"2B", "15/20", "15/30"}},
    };
    for (const StopAtCase& c : cases) {
        SCOPED_TRACE(UpdateStepName(c.at));
        RepeaterOnPort link(QuickDevice(sim::Firmware::Boot));
        ASSERT_TRUE(link.Ready());
        std::atomic<bool> stop{false};
        StopAtStepProgress progress(stop, c.at);
        UpdateOptions options = QuickOptions();
        options.stopRequested = &stop;
        UpdateOutcome outcome;

        EXPECT_EQ(RunUpdateSequence(link.port, LoadedImage(MakeImage(16385)), progress, outcome, options),
                  kUpdateFailed);
        EXPECT_EQ(outcome.end, UpdateEnd::Stopped);
        EXPECT_EQ(outcome.step, c.at);
        EXPECT_EQ(progress.Steps().back(), c.at) << "no later step begun";
        EXPECT_EQ(DescribeFrames(link.device.ReceivedFrames()), c.frames);
    }
}

TEST(UpdateStopTest, ARequestMadeBeforehandSendsNothing)
{
    RepeaterOnPort link(QuickDevice());
    ASSERT_TRUE(link.Ready());
    // Set before the call, so even the opening 2B must not go out.
    std::atomic<bool> stop{true};
    RecordingProgress progress;
    UpdateOptions options = QuickOptions();
    options.stopRequested = &stop;
    UpdateOutcome outcome;

    EXPECT_EQ(RunUpdateSequence(link.port, LoadedImage(MakeImage(16385)), progress, outcome, options),
              kUpdateFailed);
    EXPECT_EQ(outcome.end, UpdateEnd::Stopped);
    // step is an optional because of runs like this one: readers have to allow for it being empty.
    EXPECT_EQ(outcome.step, std::nullopt) << "no step was begun";
    EXPECT_TRUE(link.device.ReceivedFrames().empty());
}

} // namespace

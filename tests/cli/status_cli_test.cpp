/*
 * Checks the status command, once and as a repeating watch, and the CAN reset against a simulated
 * repeater. A watch has no end of its own, so it runs on a second thread while the test counts the
 * requests the device receives and then raises SIGINT in its own process. Faults placed at chosen
 * answers show which failures a watch survives: one damaged answer is skipped, while two in a row
 * or a missing one end it.
 */
#include "support/cli_run.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <csignal>
#include <thread>

#include "link/status_commands.h"

namespace {

using testsupport::CliOnDevice;
using testsupport::CliRun;
using testsupport::Lines;

constexpr uint8_t kStatusCode = 0x04;

// 2024-05-01T12:34:56.789Z followed by 24 unsigned numbers.
bool IsCsvReading(const std::string& line)
{
    // Each d stands for one digit and other characters must match exactly. The length test that
    // follows keeps line[i] in range.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (line.size() < shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        // True on a mismatch in either case. The cast is needed because isdigit is undefined for
        // negative char values.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != shape[i])
            return false;
    }
    std::istringstream values(line.substr(shape.size()));
    int count = 0;
    // Reads comma and number in pairs until the text runs out, so a trailing comma or an empty
    // field fails.
    for (char comma; values >> comma;) {
        unsigned long value = 0;
        if (comma != ',' || !(values >> value))
            return false;
        ++count;
    }
    return count == 2 * kCountersPerChannel;
}

class StatusCli : public CliOnDevice {
protected:
    // The model's own counters, the reference for what the command prints.
    StatusCounters DeviceCounters()
    {
        return device.WithModel([](sim::RepeaterModel& m) { return m.Counters(); });
    }

    // Runs a watch until the device has seen `frames` status requests, then
    // presses Ctrl+C.
    CliRun WatchUntilFrames(std::vector<std::string> args, size_t frames)
    {
        CliRun run;
        // The thread writes run, and it is read only after join, so no lock is needed.
        std::thread cli([&] { run = Run(args, jsonWatch); });
        // The handler is in place before the first request goes out.
        const bool arrived = device.WaitForFrames(frames, 5000);
        ::kill(::getpid(), SIGINT);
        // The signal goes out even when the frames did not arrive, otherwise this join could wait
        // forever. The result is checked afterwards, since leaving with the thread still joinable
        // would terminate the program.
        cli.join();
        EXPECT_TRUE(arrived);
        return run;
    }

    // Set it before calling WatchUntilFrames, which passes it to Run.
    bool jsonWatch = false;
};

TEST_F(StatusCli, JsonHoldsBothChannelsInAnswerOrder)
{
    StatusCounters set;
    for (int k = 0; k < kCountersPerChannel; ++k) {
        set.can0[k] = 1000u * k + 1;
        // Values from 0xFFFFFFF0 up do not fit a signed 32-bit number, so a signed conversion
        // would print them as negative.
        set.can1[k] = 0xFFFFFFF0u + k % 16;
    }
    device.WithModel([&](sim::RepeaterModel& m) { m.SetCounters(set); });

    const CliRun run = Run({"status"}, true);
    ASSERT_EQ(run.exit, 0) << run.err;
    const StatusCounters shown = DeviceCounters();
    const auto object = nlohmann::ordered_json::parse(run.out);
    ASSERT_EQ(object.size(), 4u);
    EXPECT_EQ(object["ok"], true);
    EXPECT_EQ(object["exitCode"], 0);
    EXPECT_EQ(std::next(object.begin(), 2).key(), "can0");
    for (auto [key, channel] : {std::pair{"can0", &shown.can0}, std::pair{"can1", &shown.can1}}) {
        const auto& counters = object.at(key);
        ASSERT_EQ(counters.size(), static_cast<size_t>(kCountersPerChannel));
        int k = 0;
        for (const auto& item : counters.items()) {
            EXPECT_EQ(item.key(), kCounterNames[k]);
            EXPECT_TRUE(item.value().is_number_unsigned());
            EXPECT_EQ(item.value().get<uint32_t>(), (*channel)[k]) << key << "." << item.key();
            ++k;
        }
    }
}

TEST_F(StatusCli, TextTableNamesEveryCounter)
{
    const CliRun run = Run({"status"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto lines = Lines(run.out);
    // A heading and one line for each of the 12 counters.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_NE(lines[0].find("CAN0"), std::string::npos);
    EXPECT_EQ(lines[12].rfind("crcError", 0), 0u);
}

TEST_F(StatusCli, CsvWatchStreamsTimestampedLinesUntilCtrlC)
{
    const CliRun run = WatchUntilFrames({"status", "--watch", "--interval", "20", "--csv"}, 3);
    EXPECT_EQ(run.exit, 0) << run.err;
    const auto lines = Lines(run.out);
    // The heading and three readings. Ctrl+C comes right after the third request arrives, so the
    // exchange under way must still be completed and printed.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("time,can0.txComplete,can0.rxComplete,", 0), 0u);
    EXPECT_NE(lines[0].find(",can1.crcError"), std::string::npos);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(IsCsvReading(lines[i])) << lines[i];
}

TEST_F(StatusCli, WatchIsPacedByTheInterval)
{
    const auto started = std::chrono::steady_clock::now();
    CliRun run;
    std::thread cli([&] { run = Run({"status", "--watch", "--interval", "50"}, true); });
    const bool arrived = device.WaitForFrames(5, 5000);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ::kill(::getpid(), SIGINT);
    cli.join();
    ASSERT_TRUE(arrived);
    // Five requests have four pauses between them, so at least 200 ms. Only the lower bound is
    // checked, as a busy machine may take longer.
    EXPECT_GE(elapsed, std::chrono::milliseconds(4 * 50));
    EXPECT_EQ(run.exit, 0);
}

TEST_F(StatusCli, SingleDamagedAnswersBetweenGoodOnesNeverStopTheWatch)
{
    // Answer 2 and answer 4 are spoiled. Of six requests four give a reading, and the two skipped
    // ones leave one line each on standard error.
    Fault(kStatusCode, sim::FaultKind::BadCrc, 1, 1);
    Fault(kStatusCode, sim::FaultKind::WrongFunction, 3, 1);
    jsonWatch = true;
    const CliRun run = WatchUntilFrames({"status", "--watch", "--interval", "10"}, 6);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 2u) << run.err;
    EXPECT_GE(Lines(run.out).size(), 4u);
}

TEST_F(StatusCli, SecondDamagedAnswerInARowEndsTheWatch)
{
    // Answers 2 and 3 are spoiled in a row. The exit code and error kind are those of the second
    // failure, not of the skipped one.
    Fault(kStatusCode, sim::FaultKind::BadCrc, 1, 1);
    Fault(kStatusCode, sim::FaultKind::WrongFunction, 2, 1);
    const CliRun run = Run({"status", "--watch", "--interval", "10"}, true);
    EXPECT_EQ(run.exit, 5);
    // The one reading, then the failure as the last line.
    ASSERT_EQ(Lines(run.out).size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(Lines(run.out)[1])["error"]["kind"], "foreign-answer");
    EXPECT_EQ(device.ReceivedFrames().size(), 3u);
    EXPECT_NE(run.err.find("One damaged status answer skipped."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("another address or command"), std::string::npos) << run.err;
}

// Waits out the 5000 ms answer time-out.
TEST_F(StatusCli, FirstMissingAnswerEndsTheWatch)
{
    Fault(kStatusCode, sim::FaultKind::Silence, 1, 1);
    const CliRun run = Run({"status", "--watch", "--interval", "10", "--csv"});
    EXPECT_EQ(run.exit, 3);
    // The CSV heading and the one reading before the silence; a missing answer is not skipped even
    // once.
    EXPECT_EQ(Lines(run.out).size(), 2u);
    EXPECT_NE(run.err.find("within 5000 ms"), std::string::npos) << run.err;
}

TEST_F(StatusCli, ResetCanDoneAndRefused)
{
    const CliRun done = Run({"reset-can"});
    EXPECT_EQ(done.exit, 0) << done.err;
    EXPECT_EQ(done.out, "CAN communication reset.\n");
    EXPECT_EQ(device.WithModel([](sim::RepeaterModel& m) { return m.CanResetCount(); }), 1u);

    // Placed after the first reset so that only the second is refused.
    Fault(0x17, sim::FaultKind::RefusalStatus, 0, 1, 5);
    const CliRun refused = Run({"reset-can"}, true);
    EXPECT_EQ(refused.exit, 6);
    EXPECT_EQ(refused.out, "{\"ok\":false,\"exitCode\":6,\"error\":{\"kind\":\"refused\",\"message\":\"The "
                           "repeater refused the CAN reset (status byte 5). Check the repeater and try again.\"},"
                           "\"result\":0,\"status\":5}\n");
    EXPECT_NE(refused.err.find("refused the CAN reset (status byte 5)"), std::string::npos) << refused.err;
}

} // namespace

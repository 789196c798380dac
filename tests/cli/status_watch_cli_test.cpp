// `status --watch` with --keep-going and --delta against the virtual repeater,
// whose counters step by a known amount per answer: can0.txComplete +7,
// can0.rxComplete +5, can1.txComplete +5, can1.rxComplete +7.
#include "support/cli_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <functional>
#include <thread>

#include "cli/exit_codes.h"
#include "link/status_commands.h"
#include "monitor/counter_text.h"

namespace {

using testsupport::CliOnDevice;
using testsupport::CliRun;
using testsupport::Lines;
using Json = nlohmann::ordered_json;

constexpr uint8_t kStatus = 0x04;
constexpr size_t kAfterCounters = 25; // the time and the 24 counters

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line + ",");
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

// One poll as a CSV row or a JSON line shows it: its status and, for a good
// answer, can0.txComplete with its delta and rate.
struct Poll {
    std::string status = "ok";
    std::optional<uint64_t> value;
    std::optional<uint64_t> delta;
    std::optional<double> rate;
    std::optional<double> errorRate; // can1.crcError
};

std::optional<uint64_t> Number(const std::string& field)
{
    return field.empty() ? std::nullopt : std::optional<uint64_t>(std::stoull(field));
}

std::optional<double> Decimal(const std::string& field)
{
    return field.empty() ? std::nullopt : std::optional<double>(std::stod(field));
}

// Rows of a CSV watch with the status column and the delta and rate columns
// as given.
std::vector<Poll> CsvPolls(const std::string& out, bool status, bool trend)
{
    const size_t deltaAt = kAfterCounters + (status ? 1 : 0);
    const size_t rateAt = deltaAt + kCounterFieldCount;
    const size_t width = trend ? rateAt + kCounterFieldCount : deltaAt;
    std::vector<Poll> polls;
    const auto lines = Lines(out);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto fields = Fields(lines[i]);
        EXPECT_EQ(fields.size(), width) << lines[i];
        if (fields.size() != width)
            continue;
        Poll poll;
        if (status)
            poll.status = fields[kAfterCounters];
        poll.value = Number(fields[1]);
        if (trend) {
            poll.delta = Number(fields[deltaAt]);
            poll.rate = Decimal(fields[rateAt]);
            poll.errorRate = Decimal(fields.back());
        }
        polls.push_back(poll);
    }
    return polls;
}

std::optional<double> JsonRate(const Json& line, const char* channel, const char* counter)
{
    if (!line.contains("rate") || line["rate"][channel][counter].is_null())
        return std::nullopt;
    return line["rate"][channel][counter].get<double>();
}

std::vector<Poll> JsonPolls(const std::string& out)
{
    std::vector<Poll> polls;
    for (const std::string& text : Lines(out)) {
        const Json line = Json::parse(text);
        Poll poll;
        poll.status = line.value("status", poll.status);
        if (line.contains("can0"))
            poll.value = line["can0"]["txComplete"].get<uint64_t>();
        if (line.contains("delta"))
            poll.delta = line["delta"]["can0"]["txComplete"].get<uint64_t>();
        poll.rate = JsonRate(line, "can0", "txComplete");
        poll.errorRate = JsonRate(line, "can1", "crcError");
        polls.push_back(poll);
    }
    return polls;
}

class StatusWatchCli : public CliOnDevice {
protected:
    // Runs `status --watch --interval 20 extra...`; `during` runs once the
    // device has seen `midway` requests, Ctrl+C follows at `frames`.
    CliRun Watch(std::vector<std::string> extra, bool json, size_t frames, size_t midway = 0,
                 std::function<void()> during = {})
    {
        std::vector<std::string> args{"status", "--watch", "--interval", "20"};
        args.insert(args.end(), extra.begin(), extra.end());
        CliRun run;
        std::thread cli([&] { run = Run(args, json); });
        if (during) {
            EXPECT_TRUE(device.WaitForFrames(midway, 15000));
            during();
        }
        EXPECT_TRUE(device.WaitForFrames(frames, 15000));
        ::kill(::getpid(), SIGINT);
        cli.join();
        return run;
    }

    void SetTxComplete(uint32_t value)
    {
        device.WithModel([&](sim::RepeaterModel& m) {
            StatusCounters counters = m.Counters();
            counters.can0[0] = value;
            m.SetCounters(counters);
        });
    }
};

struct GapCase {
    const char* name;
    sim::FaultKind kind;
    const char* status;
    bool json;
};

// Two failures in a row would end a watch without --keep-going.
TEST_F(StatusWatchCli, KeepGoingWritesAGapRowForEachFailedPollAndGoesOn)
{
    const GapCase cases[] = {
        {"damaged, CSV", sim::FaultKind::BadCrc, "bad-answer", false},
        {"damaged, JSON", sim::FaultKind::BadCrc, "bad-answer", true},
        {"other address, CSV", sim::FaultKind::WrongAddress, "foreign-answer", false},
        {"other command, JSON", sim::FaultKind::WrongFunction, "foreign-answer", true},
    };
    for (const GapCase& c : cases) {
        device.ClearFaults();
        device.ClearReceivedFrames();
        Fault(kStatus, c.kind, 1, 2);
        std::vector<std::string> options{"--keep-going"};
        if (!c.json)
            options.push_back("--csv");
        const CliRun run = Watch(options, c.json, 5);
        EXPECT_EQ(run.exit, 0) << c.name << run.err;
        EXPECT_EQ(run.err, "") << c.name;
        if (!c.json) {
            ASSERT_FALSE(run.out.empty()) << c.name;
            EXPECT_EQ(Fields(Lines(run.out)[0]).back(), "status") << c.name;
        }
        const auto polls = c.json ? JsonPolls(run.out) : CsvPolls(run.out, true, false);
        ASSERT_GE(polls.size(), 4u) << c.name << run.out;
        const char* expected[] = {"ok", c.status, c.status, "ok"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(polls[i].status, expected[i]) << c.name << " poll " << i;
            EXPECT_EQ(polls[i].value.has_value(), i == 0 || i == 3) << c.name << " poll " << i;
        }
    }
}

// Waits out the 5000 ms answer time-out twice: once for the gap row, once
// for the exchange under way when Ctrl+C comes, which ends the watch without
// a row of its own.
TEST_F(StatusWatchCli, KeepGoingOutlastsASilentRepeaterAndEndsWithCtrlC)
{
    Fault(kStatus, sim::FaultKind::Silence, 1, 0);
    const CliRun run = Watch({"--keep-going", "--csv"}, false, 3);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto polls = CsvPolls(run.out, true, false);
    ASSERT_EQ(polls.size(), 2u) << run.out;
    EXPECT_EQ(polls[0].status, "ok");
    EXPECT_EQ(polls[1].status, "no-answer");
    EXPECT_FALSE(polls[1].value.has_value());
}

struct DeltaCase {
    const char* name;
    bool json;
    bool keepGoing;
};

// The counter starts 16 below 2^32, so it wraps after the second answer, and
// the repeater clears its counters midway (a CAN reset): the delta still
// grows by exactly 7 per answer.
TEST_F(StatusWatchCli, DeltaCountsWhatTheRepeaterCountedThroughAWrapAndAClear)
{
    const DeltaCase cases[] = {
        {"CSV", false, false},
        {"JSON", true, false},
        {"CSV with gap rows", false, true},
    };
    for (const DeltaCase& c : cases) {
        device.ClearReceivedFrames();
        SetTxComplete(0xFFFFFFF0u);
        std::vector<std::string> options{"--delta"};
        if (!c.json)
            options.push_back("--csv");
        if (c.keepGoing)
            options.push_back("--keep-going");
        const CliRun run =
            Watch(options, c.json, 8, 4, [&] { device.WithModel([](sim::RepeaterModel& m) { m.SetCounters({}); }); });
        EXPECT_EQ(run.exit, 0) << c.name << run.err;
        const auto polls = c.json ? JsonPolls(run.out) : CsvPolls(run.out, c.keepGoing, true);
        ASSERT_GE(polls.size(), 7u) << c.name << run.out;
        EXPECT_EQ(polls[0].value, 0xFFFFFFF7u) << c.name;
        EXPECT_EQ(polls[2].value, 5u) << c.name;
        for (size_t i = 0; i < polls.size(); ++i) {
            EXPECT_EQ(polls[i].delta, 7 * i) << c.name << " poll " << i;
            // No rate before the second answer; after that a rate of something
            // counted, and none of an error counter that counted nothing.
            EXPECT_EQ(polls[i].rate.has_value(), i > 0) << c.name << " poll " << i;
            if (i > 0) {
                EXPECT_GT(*polls[i].rate, 0.0) << c.name << " poll " << i;
                EXPECT_EQ(polls[i].errorRate, 0.0) << c.name << " poll " << i;
            }
        }
    }
}

TEST_F(StatusWatchCli, DeltaTableShowsDeltaAndRatePerChannel)
{
    const CliRun run = Watch({"--delta"}, false, 3);
    EXPECT_EQ(run.exit, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 2 * 14u);
    EXPECT_EQ(lines[1].find("counter"), 0u);
    EXPECT_NE(lines[1].find("delta"), std::string::npos);
    EXPECT_NE(lines[1].find("per s"), std::string::npos);
    // txComplete on the second reading: CAN0 counted 7, CAN1 5.
    std::istringstream second(lines[14 + 2]);
    std::string name, rate0, rate1;
    uint64_t value0 = 0, delta0 = 0, value1 = 0, delta1 = 0;
    second >> name >> value0 >> delta0 >> rate0 >> value1 >> delta1 >> rate1;
    EXPECT_EQ(name, "txComplete");
    EXPECT_EQ(delta0, 7u);
    EXPECT_EQ(delta1, 5u);
    EXPECT_NE(rate0, "-");
}

TEST_F(StatusWatchCli, NewOptionsNeedWatch)
{
    for (const char* option : {"--keep-going", "--delta"}) {
        const CliRun run = Run({"status", option});
        EXPECT_EQ(run.exit, 2) << option;
        EXPECT_TRUE(device.ReceivedFrames().empty()) << option;
    }
}

// Without the new options a watch line is the plain reading with its time.
TEST_F(StatusWatchCli, JsonWatchLinesCarryTheTime)
{
    const CliRun run = Watch({}, true, 2);
    EXPECT_EQ(run.exit, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 1u);
    for (const std::string& text : lines) {
        const Json line = Json::parse(text);
        std::vector<std::string> keys;
        for (const auto& item : line.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "can0", "can1"}));
        EXPECT_EQ(line["time"].get<std::string>().size(), std::string("2026-12-16T06:30:00.123Z").size());
    }
}

} // namespace

namespace {

// The virtual adapter pulled out in the middle of a watch and, for
// --reconnect, plugged back in under the same published name.
class WatchAcrossUnplug : public ::testing::Test {
protected:
    WatchAcrossUnplug() : device(testsupport::QuickDevice(), sim::HostOptions{0, true, "watch-unplug"}) {}
    void SetUp() override { ASSERT_TRUE(device.Start()); }

    // Runs the watch on the published link; pulls the adapter out after
    // `before` requests, plugs it back in at once when `replug`, and stops the
    // watch with Ctrl+C once `after` more requests came (or, without replug,
    // lets it end by itself).
    CliRun Watch(std::vector<std::string> extra, bool json, bool replug, size_t before = 3, size_t after = 3)
    {
        std::vector<std::string> args{"--port", device.PublishedLink(), "status", "--watch", "--interval", "20"};
        if (json)
            args.insert(args.begin(), "--json");
        args.insert(args.end(), extra.begin(), extra.end());
        CliRun run;
        std::thread cli([&] { run = testsupport::RunCli(args); });
        EXPECT_TRUE(device.WaitForFrames(before, 15000));
        device.Unplug();
        if (replug) {
            EXPECT_TRUE(device.Replug());
            EXPECT_TRUE(device.WaitForFrames(before + after, 15000));
            ::kill(::getpid(), SIGINT);
        }
        cli.join();
        return run;
    }

    sim::VirtualRepeater device;
};

TEST_F(WatchAcrossUnplug, WithoutReconnectTheWatchEndsAtOnceWithThePortLost)
{
    const CliRun run = Watch({"--csv"}, false, false);
    EXPECT_EQ(run.exit, kExitPortLost) << run.err;
    EXPECT_NE(run.err.find("went away during the status read"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Plug the adapter back in"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("No answer"), std::string::npos) << run.err;
    const auto polls = CsvPolls(run.out, false, false);
    ASSERT_GE(polls.size(), 1u);
    EXPECT_TRUE(polls.back().value.has_value()) << "no row claims a reading after the loss";
}

TEST_F(WatchAcrossUnplug, JsonFailureNamesThePortLostKind)
{
    const CliRun run = Watch({"--keep-going"}, true, false);
    EXPECT_EQ(run.exit, kExitPortLost) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 2u) << run.out;
    EXPECT_EQ(Json::parse(lines[lines.size() - 2]).value("status", ""), "port-lost") << run.out;
    const Json failure = Json::parse(lines.back());
    EXPECT_EQ(failure["exitCode"], kExitPortLost);
    EXPECT_EQ(failure["error"]["kind"], "port-lost");
    EXPECT_EQ(failure["result"], ResultCode(CommandResult::PortLost));
}

TEST_F(WatchAcrossUnplug, ReconnectMarksTheGapWaitsForTheAdapterAndCountsAnew)
{
    for (const bool json : {false, true}) {
        device.ClearReceivedFrames();
        std::vector<std::string> options{"--reconnect", "--delta"};
        if (!json)
            options.push_back("--csv");
        const CliRun run = Watch(options, json, true);
        EXPECT_EQ(run.exit, 0) << run.err;
        const size_t gone = run.err.find("went away. Waiting for the adapter");
        const size_t back = run.err.find("is back; the watch goes on");
        EXPECT_NE(gone, std::string::npos) << run.err;
        EXPECT_NE(back, std::string::npos) << run.err;
        EXPECT_LT(gone, back);
        const auto polls = json ? JsonPolls(run.out) : CsvPolls(run.out, true, true);
        const auto gap =
            std::find_if(polls.begin(), polls.end(), [](const Poll& p) { return p.status == "port-lost"; });
        ASSERT_NE(gap, polls.end()) << run.out;
        ASSERT_NE(gap, polls.begin()) << run.out;
        EXPECT_EQ(std::count_if(polls.begin(), polls.end(), [](const Poll& p) { return p.status != "ok"; }), 1)
            << run.out;
        EXPECT_FALSE(gap->value.has_value());
        EXPECT_GT(*std::prev(gap)->delta, 0u) << run.out;
        ASSERT_NE(std::next(gap), polls.end()) << run.out;
        EXPECT_EQ(std::next(gap)->delta, 0u) << "no delta across the gap: " << run.out;
    }
}

} // namespace

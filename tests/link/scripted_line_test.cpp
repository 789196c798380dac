// The scripted back end that the fuzzers drive the link through: the real
// collection loop over a peer object, with time-outs on the line clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <vector>

#include "link/frame.h"
#include "link/identification.h"
#include "link/protocol.h"
#include "link/scripted/scripted_line.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kIdentityAnswer = MakeFrame(0x2B, {2, 5, kProductCodeRepeater, kFirmwareApplication});

// A line that lays out its timetable when the request goes out.
class TimetableLine : public ScriptedLine {
public:
    struct Entry {
        uint32_t delayMs;
        Bytes bytes;
    };
    std::vector<Entry> timetable;

protected:
    void Answer(std::span<const uint8_t>) override
    {
        for (const Entry& entry : timetable)
            ScheduleIn(entry.delayMs, entry.bytes);
    }
};

struct LineFixture : ::testing::Test {
    TimetableLine line;
    CSerialPort port;
    void SetUp() override
    {
        AttachScriptedPeer("line", &line);
        ASSERT_TRUE(port.OpenPort("line", kLinkBitRate));
    }
    void TearDown() override
    {
        port.ClosePort();
        AttachScriptedPeer("line", nullptr);
    }
    CommandResult Identify(DeviceIdentity& id) { return ReadIdentification(port, id); }
};

struct ArrivalCase {
    const char* name;
    std::vector<TimetableLine::Entry> timetable;
    CommandResult result;
};

const uint32_t kTimeout = Command::ReadIdentification.timeoutMs;

const ArrivalCase kArrivals[] = {
    {"at once", {{0, kIdentityAnswer}}, CommandResult::Ok},
    {"in pieces", {{3, Bytes(kIdentityAnswer.begin(), kIdentityAnswer.begin() + 3)},
                   {900, Bytes(kIdentityAnswer.begin() + 3, kIdentityAnswer.end())}}, CommandResult::Ok},
    // The time-out is over once more than its milliseconds have passed.
    {"in the last millisecond", {{kTimeout + 1, kIdentityAnswer}}, CommandResult::Ok},
    {"one millisecond late", {{kTimeout + 2, kIdentityAnswer}}, CommandResult::NoAnswer},
    {"half in time", {{10, Bytes(kIdentityAnswer.begin(), kIdentityAnswer.begin() + 4)},
                      {kTimeout + 2, Bytes(kIdentityAnswer.begin() + 4, kIdentityAnswer.end())}},
     CommandResult::BadAnswer},
    {"never", {}, CommandResult::NoAnswer},
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class ScriptedArrival : public LineFixture, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(ScriptedArrival, JudgedOnWhatCameWithinTheTimeout)
{
    line.timetable = GetParam().timetable;
    DeviceIdentity id;
    EXPECT_EQ(Identify(id), GetParam().result);
    ASSERT_EQ(line.Writes().size(), 1u);
    EXPECT_EQ(line.Writes().front(), MakeFrame(0x2B, {}));
}

INSTANTIATE_TEST_SUITE_P(Link, ScriptedArrival, ::testing::ValuesIn(kArrivals));

TEST_F(LineFixture, ATimeoutCostsLineTimeOnly)
{
    const uint32_t before = ScriptedClockMs();
    DeviceIdentity id;
    EXPECT_EQ(Identify(id), CommandResult::NoAnswer);
    EXPECT_EQ(ScriptedClockMs() - before, kTimeout + 1);
}

// The count the benchmarks report as polls per exchange: here each pause on
// a silent line is one line millisecond, and an answer already in is taken
// by the first poll.
TEST_F(LineFixture, EveryPollIsCounted)
{
    DeviceIdentity id;
    uint64_t before = port.PollCount();
    EXPECT_EQ(Identify(id), CommandResult::NoAnswer);
    EXPECT_EQ(port.PollCount() - before, kTimeout + 1);

    line.timetable = {{0, kIdentityAnswer}};
    before = port.PollCount();
    EXPECT_EQ(Identify(id), CommandResult::Ok);
    EXPECT_EQ(port.PollCount() - before, 1u);
    line.timetable.clear();
}

// Every command's time-out, exact to the millisecond of line time: the tests
// that sit out a time-out on a real pseudo-terminal (a silent device at Open,
// a packet without answer, a watch that loses the repeater) only check that
// it ended, so its length is held here.
TEST_F(LineFixture, EachCommandWaitsExactlyItsOwnTimeOut)
{
    for (const CommandSpec& command : Command::kAll) {
        const uint32_t before = ScriptedClockMs();
        EXPECT_EQ(RunTransaction(port, command).result, CommandResult::NoAnswer);
        EXPECT_EQ(ScriptedClockMs() - before, command.timeoutMs + 1)
            << std::hex << unsigned{command.functionCode} << "/" << command.subCode;
    }
}

// An answer of the expected length ends the collection when its last byte
// is in, never after the time-out.
TEST_F(LineFixture, AFullAnswerEndsTheExchangeWhenItsLastByteArrives)
{
    for (const CommandSpec& command : Command::kAll) {
        const Bytes answer(command.answerLength, 0x00);
        for (const uint32_t lastAt : {0u, 1u, 40u, command.timeoutMs}) {
            line.timetable = {{0, Bytes(answer.begin(), answer.begin() + 1)},
                              {lastAt, Bytes(answer.begin() + 1, answer.end())}};
            const uint32_t before = ScriptedClockMs();
            EXPECT_NE(RunTransaction(port, command).result, CommandResult::NoAnswer);
            EXPECT_EQ(ScriptedClockMs() - before, lastAt)
                << std::hex << unsigned{command.functionCode} << "/" << command.subCode << std::dec << " at " << lastAt;
        }
    }
    line.timetable.clear();
}

TEST_F(LineFixture, ReadingEndsOnceTheExpectedCountIsIn)
{
    const uint32_t kLongTimeout = 3000;
    struct Case {
        const char* name;
        std::vector<TimetableLine::Entry> arrivals;
        uint32_t returned;
        uint32_t lineMs;
    };
    const Case cases[] = {
        {"more than expected at once", {{0, Bytes(10, 1)}}, 10, 0},
        {"in two pieces", {{50, Bytes(4, 1)}, {70, Bytes(4, 2)}}, 8, 70},
        {"short", {{5, Bytes(5, 1)}}, 5, kLongTimeout + 1},
    };
    uint8_t answer[64];
    for (const Case& c : cases) {
        for (const auto& arrival : c.arrivals)
            line.ScheduleIn(arrival.delayMs, arrival.bytes);
        const uint32_t before = ScriptedClockMs();
        EXPECT_EQ(port.ReadPortTimed(answer, sizeof answer, 8, kLongTimeout), c.returned) << c.name;
        EXPECT_EQ(ScriptedClockMs() - before, c.lineMs) << c.name;
    }
}

TEST_F(LineFixture, StaleBytesArePurgedAndBytesOnTheirWayAreNot)
{
    line.ScheduleIn(0, Bytes{0x01, 0x2B, 0x00});
    line.ScheduleIn(5, Bytes(kIdentityAnswer.begin(), kIdentityAnswer.begin() + 2));
    line.timetable = {{6, Bytes(kIdentityAnswer.begin() + 2, kIdentityAnswer.end())}};
    DeviceIdentity id;
    EXPECT_EQ(Identify(id), CommandResult::Ok);
    EXPECT_EQ(line.PurgeCount(), 1u);
    EXPECT_EQ(id.versionMinor, 5);
}

TEST(ScriptedLineOpen, UnknownNameAndRefusedOpenFailWithTheirReason)
{
    ScriptedLine line;
    CSerialPort port;
    EXPECT_FALSE(port.OpenPort("nobody-attached", kLinkBitRate));
    EXPECT_EQ(port.LastOpenError(), PortOpenError::NotFound);
    AttachScriptedPeer("busy", &line);
    line.RefuseOpen(PortOpenError::Busy);
    EXPECT_FALSE(port.OpenPort("busy", kLinkBitRate));
    EXPECT_EQ(port.LastOpenError(), PortOpenError::Busy);
    line.RefuseOpen(PortOpenError::None);
    EXPECT_TRUE(port.OpenPort("busy", kLinkBitRate));
    port.ClosePort();
    AttachScriptedPeer("busy", nullptr);
}

} // namespace

namespace {

// A line pulled out part-way through an answer: the exchange ends as soon as
// the port is found gone, on the line clock, not at its 3000 ms time-out.
class UnpluggingLine : public ScriptedLine {
public:
    uint32_t unplugAtMs = UINT32_MAX; // on the line clock
    bool Gone() const override { return ScriptedClockMs() >= unplugAtMs; }

protected:
    void Answer(std::span<const uint8_t>) override
    {
        ScheduleIn(2, Bytes(kIdentityAnswer.begin(), kIdentityAnswer.begin() + 3));
    }
};

TEST(ScriptedLineLost, APulledLineIsLostAtOnceAndTheAnswerSoFarIsNotJudged)
{
    UnpluggingLine line;
    AttachScriptedPeer("pulled", &line);
    CSerialPort port;
    ASSERT_TRUE(port.OpenPort("pulled", kLinkBitRate));
    line.unplugAtMs = ScriptedClockMs() + 10;
    const uint32_t start = ScriptedClockMs();
    DeviceIdentity id;
    EXPECT_EQ(ReadIdentification(port, id), CommandResult::PortLost);
    EXPECT_LE(ScriptedClockMs() - start, 11u);
    EXPECT_TRUE(port.PortLost());

    // Still lost for the next command, which sends nothing.
    const size_t writes = line.Writes().size();
    EXPECT_EQ(ReadIdentification(port, id), CommandResult::PortLost);
    EXPECT_EQ(line.Writes().size(), writes);

    port.ClosePort();
    EXPECT_FALSE(port.OpenPort("pulled", kLinkBitRate));
    EXPECT_EQ(port.LastOpenError(), PortOpenError::NotFound);
    line.unplugAtMs = UINT32_MAX;
    EXPECT_TRUE(port.OpenPort("pulled", kLinkBitRate));
    EXPECT_FALSE(port.PortLost());
    port.ClosePort();
    AttachScriptedPeer("pulled", nullptr);
}

} // namespace

/*
 * Checks how one poll becomes a line of CSV or JSON: the timestamp, the status name, the 24
 * counters and the optional delta and rate columns. CSV rows are split by Fields and checked by
 * position, so the tests fix the column order as well as the values. The status column follows the
 * counters and the trend columns follow the status, which leaves the first 25 columns the same
 * whichever groups are on. A failed poll still yields a line, with blank CSV fields or with the
 * counter keys left out of the JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <vector>

#include "link/protocol.h"
#include "monitor/counter_history.h"
#include "monitor/counter_row.h"
#include "monitor/iso_timestamp.h"

namespace {

using namespace std::chrono_literals;
using SystemTime = std::chrono::system_clock::time_point;

// 2026-12-16T06:30:00.123Z
SystemTime SampleTime()
{
    using namespace std::chrono;
    return sys_days{year{2026} / 12 / 16} + 6h + 30min + 123ms;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    // The added comma closes the last field. getline returns nothing after a final separator, so
    // without it a row ending in an empty field would come out one field short, and the
    // failed-poll rows end that way.
    std::istringstream in(line + ",");
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

StatusCounters Numbered()
{
    StatusCounters counters;
    for (int k = 0; k < kCountersPerChannel; ++k) {
        counters.can0[k] = 100 + k;
        // These values lie above 2^31, so printing them as signed numbers would show -16 and
        // upwards instead of 4294967280.
        counters.can1[k] = 0xFFFFFFF0u + k;
    }
    return counters;
}

struct TimestampCase {
    SystemTime at;
    const char* text;
};

TEST(IsoTimestamp, UtcWithMilliseconds)
{
    using namespace std::chrono;
    // Times are rounded down, never towards zero or up: 1 ms before the epoch falls in 1969, and
    // 999.999 ms stays .999 instead of carrying over into March 1.
    const TimestampCase cases[] = {
        {SampleTime(), "2026-12-16T06:30:00.123Z"},
        {SystemTime{}, "1970-01-01T00:00:00.000Z"},
        {SystemTime{} - 1ms, "1969-12-31T23:59:59.999Z"},
        {sys_days{year{2024} / 2 / 29} + 23h + 59min + 59s + 999ms + 999us, "2024-02-29T23:59:59.999Z"},
    };
    for (const TimestampCase& c : cases)
        EXPECT_EQ(IsoTimestamp(c.at), c.text);
}

TEST(PollStatus, NamesOfTheResultCodes)
{
    // Two results share the name bad-answer: BadArgument has no name of its own and is reported
    // like a corrupt answer.
    const std::pair<CommandResult, const char*> cases[] = {
        {CommandResult::Ok, "ok"},
        {CommandResult::NoAnswer, "no-answer"},
        {CommandResult::BadAnswer, "bad-answer"},
        {CommandResult::BadHeader, "foreign-answer"},
        {CommandResult::BadArgument, "bad-answer"},
    };
    for (const auto& [result, name] : cases)
        EXPECT_STREQ(PollStatusName(PollStatusOf(result)), name) << ResultCode(result);
}

TEST(CounterRow, PlainHeaderIsTheStatusCsvHeader)
{
    EXPECT_EQ(CounterCsvHeader({}),
              "time,can0.txComplete,can0.rxComplete,can0.busOff,can0.txWarning,can0.rxWarning,can0.rxOverwrite,"
              "can0.errorInterrupt,can0.stuffError,can0.formError,can0.ackError,can0.bitError,can0.crcError,"
              "can1.txComplete,can1.rxComplete,can1.busOff,can1.txWarning,can1.rxWarning,can1.rxOverwrite,"
              "can1.errorInterrupt,can1.stuffError,can1.formError,can1.ackError,can1.bitError,can1.crcError");
}

// The first flag of the columns adds the status, the second the deltas and rates. The positions
// are zero-based, and -1 skips the check.
struct HeaderCase {
    CounterColumns columns;
    size_t fields;
    int statusAt; // -1: none
    int firstDeltaAt;
};

TEST(CounterRow, LaterColumnGroupsComeAfterTheCounters)
{
    // The time and 24 counters make 25 fields. The status adds 1 and the trend adds 24 deltas and
    // 24 rates, so both together give 25 + 1 + 48 = 74 and push the first delta from 25 to 26.
    const HeaderCase cases[] = {
        {{false, false}, 25, -1, -1},
        {{true, false}, 26, 25, -1},
        {{false, true}, 73, -1, 25},
        {{true, true}, 74, 25, 26},
    };
    const std::vector<std::string> plain = Fields(CounterCsvHeader({}));
    for (const HeaderCase& c : cases) {
        const std::vector<std::string> fields = Fields(CounterCsvHeader(c.columns));
        // The size has to be asserted first, since the comparison below reads as many fields from
        // this header as the plain one has.
        ASSERT_EQ(fields.size(), c.fields);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), fields.begin()));
        if (c.statusAt >= 0) {
            EXPECT_EQ(fields[c.statusAt], "status");
        }
        if (c.firstDeltaAt >= 0) {
            EXPECT_EQ(fields[c.firstDeltaAt], "can0.txComplete.delta");
            EXPECT_EQ(fields[c.firstDeltaAt + 23], "can1.crcError.delta");
            EXPECT_EQ(fields[c.firstDeltaAt + 24], "can0.txComplete.rate");
            EXPECT_EQ(fields.back(), "can1.crcError.rate");
        }
    }
}

TEST(CounterRow, AnswerRowHoldsTheUnsignedCounters)
{
    CounterRow row;
    row.at = SampleTime();
    row.counters = Numbered();
    EXPECT_EQ(CounterCsvRow(row, {}),
              "2026-12-16T06:30:00.123Z,100,101,102,103,104,105,106,107,108,109,110,111,"
              "4294967280,4294967281,4294967282,4294967283,4294967284,4294967285,4294967286,4294967287,4294967288,"
              "4294967289,4294967290,4294967291");
    // With the trend off, the status is the last field of the row.
    EXPECT_EQ(Fields(CounterCsvRow(row, {true, false})).back(), "ok");
}

struct GapCase {
    PollStatus status;
    CounterColumns columns;
    size_t fields;
};

TEST(CounterRow, FailedPollRowHasTheTimeTheStatusAndEmptyFields)
{
    const GapCase cases[] = {
        {PollStatus::NoAnswer, {true, false}, 26},
        {PollStatus::BadAnswer, {true, false}, 26},
        {PollStatus::ForeignAnswer, {true, true}, 74},
    };
    for (const GapCase& c : cases) {
        // The counters and the trend stay unset, as after a poll without a usable answer. The row
        // must still be as wide as its header, so the missing values become empty fields and not
        // fewer fields.
        CounterRow row;
        row.at = SampleTime();
        row.status = c.status;
        const std::vector<std::string> fields = Fields(CounterCsvRow(row, c.columns));
        ASSERT_EQ(fields.size(), c.fields);
        EXPECT_EQ(fields[0], "2026-12-16T06:30:00.123Z");
        EXPECT_EQ(fields[25], PollStatusName(c.status));
        for (size_t i = 1; i < fields.size(); ++i) {
            if (i != 25) {
                EXPECT_EQ(fields[i], "") << i;
            }
        }
    }
}

TEST(CounterRow, TrendColumnsCarryDeltaAndRate)
{
    CounterHistory history;
    StatusCounters counters;
    history.AddAnswer(CounterHistory::Clock::time_point{}, counters);
    // The trend is taken here, before the second answer goes in, because TrendOf reads the history
    // as it stands at the call.
    CounterRow first{SampleTime(), PollStatus::Ok, counters, TrendOf(history)};
    counters.can0[0] = 7;
    counters.can1[11] = 3;
    // 300 ms after the first answer, a rise of 7 gives 7 / 0.3 = 23.333 and a rise of 3 gives
    // 10.000. With the status at 25, deltas fill 26 to 49 and rates 50 to 73.
    history.AddAnswer(CounterHistory::Clock::time_point{} + 300ms, counters);
    CounterRow second{SampleTime() + 300ms, PollStatus::Ok, counters, TrendOf(history)};

    const std::vector<std::string> before = Fields(CounterCsvRow(first, {true, true}));
    EXPECT_EQ(before[26], "0");
    // A single answer already has a delta, 0, but no rate; CSV shows that as an empty field and
    // JSON as null.
    EXPECT_EQ(before[50], "") << "no rate from one answer";
    const std::vector<std::string> after = Fields(CounterCsvRow(second, {true, true}));
    EXPECT_EQ(after[26], "7");
    EXPECT_EQ(after[49], "3");
    EXPECT_EQ(after[50], "23.333");
    EXPECT_EQ(after[51], "0.000");
    EXPECT_EQ(after[73], "10.000");

    const auto json = nlohmann::ordered_json::parse(CounterJsonRow(second, {true, true}));
    EXPECT_EQ(json.at("delta").at("can0").at("txComplete"), 7);
    // The comparison is exact, so the JSON number must be rounded to three decimals like the CSV
    // field.
    EXPECT_EQ(json.at("rate").at("can0").at("txComplete"), 23.333);
    EXPECT_EQ(json.at("rate").at("can1").at("crcError"), 10.0);
    EXPECT_TRUE(nlohmann::json::parse(CounterJsonRow(first, {false, true})).at("rate").at("can0").at("busOff").is_null());
}

struct JsonCase {
    const char* name;
    PollStatus status;
    CounterColumns columns;
    std::vector<std::string> keys;
};

TEST(CounterRow, JsonLineCarriesTheSameTimeAsTheCsvRow)
{
    // The status key appears when its column is on or when the poll failed, so a line without
    // counters always says why.
    const JsonCase cases[] = {
        {"answer", PollStatus::Ok, {}, {"time", "can0", "can1"}},
        {"answer with status", PollStatus::Ok, {true, false}, {"time", "status", "can0", "can1"}},
        {"answer with trend", PollStatus::Ok, {true, true}, {"time", "status", "can0", "can1", "delta", "rate"}},
        {"no answer", PollStatus::NoAnswer, {true, true}, {"time", "status"}},
        {"foreign answer, status always named", PollStatus::ForeignAnswer, {}, {"time", "status"}},
    };
    for (const JsonCase& c : cases) {
        CounterRow row;
        row.at = SampleTime();
        row.status = c.status;
        if (c.status == PollStatus::Ok) {
            row.counters = Numbered();
            // An empty trend is enough for the delta and rate keys to appear when their columns
            // are on; the first two rows show that it is left out when they are off.
            row.trend = CounterTrend{};
        }
        const std::string line = CounterJsonRow(row, c.columns);
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.name;
        // The ordered variant keeps the keys as written; the default json type sorts them, and the
        // order could not be checked.
        const auto json = nlohmann::ordered_json::parse(line);
        std::vector<std::string> keys;
        for (const auto& item : json.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(json.at("time"), Fields(CounterCsvRow(row, c.columns))[0]) << c.name;
        if (json.contains("status")) {
            EXPECT_EQ(json.at("status"), PollStatusName(c.status)) << c.name;
        }
        if (row.counters) {
            EXPECT_EQ(json.at("can1").at("txComplete"), 0xFFFFFFF0u) << c.name;
        }
    }
}

} // namespace

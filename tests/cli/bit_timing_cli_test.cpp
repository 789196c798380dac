/*
 * Runs the bit-timing command in full and checks its JSON, its table and its usage errors against
 * figures worked out from the 36 MHz CAN clock. Most tests need no device, since the command only
 * calculates. The last one uses the virtual repeater to carry a printed word through settings
 * write and back through settings read. The expected words are composed with the program's own
 * ComposeBpsSetup, so these tests check that the command agrees with it, not the bit layout
 * itself.
 */
#include "support/cli_run.h"
#include "support/temp_folder.h"

#include <nlohmann/json.hpp>

#include "config/bps_setup.h"
#include "support/settings_block_words.h"

namespace {

using testsupport::CliOnDevice;
using testsupport::CliRun;
using testsupport::RunCli;
using testsupport::TempFolder;

struct TopCase {
    const char* name;
    std::vector<std::string> args; // after "bit-timing"
    // Register codes, each one less than the count it stands for. With 5, 7, 2 the clock is
    // divided by 6 and a bit has 1 + 8 + 3 = 12 quanta, so 36000000 / 72 gives 500000 bit/s,
    // sampled after 9 of 12 quanta, at 75 %.
    unsigned brp, ts1, ts2, sjw;
    // The rate really reached, not the one asked for: 33.333k asks for 33333 bit/s, but 1080
    // clocks per bit give 33333.33.
    double bitRate;
    double samplingPoint;
};

void PrintTo(const TopCase& c, std::ostream* os) { *os << c.name; }

// Every fixed rate of the CAN1 list and the odd rates, as typed on a command line.
const TopCase kTopCases[] = {
    {"can1_20K", {"20k"}, 89, 13, 4, 3, 20000, 75},
    {"can1_25K", {"25K"}, 71, 13, 4, 3, 25000, 75},
    {"can1_40K", {"40000"}, 44, 13, 4, 3, 40000, 75},
    {"can1_50K", {"50k"}, 35, 13, 4, 3, 50000, 75},
    {"can1_100K", {"100k"}, 17, 13, 4, 3, 100000, 75},
    {"can1_125K", {"125k"}, 17, 10, 3, 2, 125000, 75},
    {"can1_200K", {"0.2M"}, 8, 13, 4, 3, 200000, 75},
    {"can1_250K", {"250k"}, 8, 10, 3, 2, 250000, 75},
    {"can1_500K", {"500000"}, 5, 7, 2, 1, 500000, 75},
    {"can1_1M", {"1M"}, 2, 7, 2, 1, 1000000, 75},
    {"odd33k333", {"33.333k"}, 53, 13, 4, 3, 36000000.0 / 1080, 75},
    {"odd83k333", {"83.333k"}, 26, 10, 3, 2, 36000000.0 / 432, 75},
    {"odd95k238", {"95.238k"}, 17, 14, 4, 3, 36000000.0 / 378, 100.0 * 16 / 21},
    {"odd800k", {"800k"}, 2, 9, 3, 2, 800000, 100.0 * 11 / 15},
    {"samplePoint87p5", {"500k", "--sample-point", "87.5"}, 3, 14, 1, 0, 500000, 100.0 * 16 / 18},
    {"samplePointWithSign", {"1M", "--sample-point", "77.778%"}, 1, 12, 3, 2, 1000000, 100.0 * 14 / 18},
};

class BitTimingTop : public testing::TestWithParam<TopCase> {};

TEST_P(BitTimingTop, JsonListsTheBestFiveWithoutAPort)
{
    const TopCase& c = GetParam();
    std::vector<std::string> args{"--json", "bit-timing"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCli(args);
    // Must stop here on failure, since the output would not be the JSON parsed next.
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto result = nlohmann::json::parse(run.out);
    ASSERT_EQ(result["timings"].size(), 5u);
    const auto& best = result["timings"][0];
    EXPECT_EQ(best["rank"], 1);
    EXPECT_EQ(best["brp"], c.brp);
    EXPECT_EQ(best["ts1"], c.ts1);
    EXPECT_EQ(best["ts2"], c.ts2);
    EXPECT_EQ(best["sjw"], c.sjw);
    // Compares almost to the last bit, so the JSON has to print doubles with full precision.
    EXPECT_DOUBLE_EQ(best["bitRate"].get<double>(), c.bitRate);
    EXPECT_DOUBLE_EQ(best["samplingPoint"].get<double>(), c.samplingPoint);
    // The error is relative to the rate as the command understood it, which is why the target is
    // read from the result and not from the table.
    const double wanted = result["targetBitRate"].get<double>();
    EXPECT_NEAR(best["rateErrorPercent"].get<double>(), (c.bitRate - wanted) / wanted * 100, 1e-9);
    const UserBpsSetup word = ComposeBpsSetup(int(c.brp), int(c.ts1), int(c.ts2)) | kBpsSetFlag;
    EXPECT_EQ(best["userBpsWord"], word);
}

INSTANTIATE_TEST_SUITE_P(Rates, BitTimingTop, testing::ValuesIn(kTopCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    // Looked for anywhere in the error text, so it may be just a part of the message.
    const char* reason;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Rates go down to thousandths of a bit/s: 83.3333333k is 83333.3333 and has one decimal too many.
// In that unit 18446744074M is 290448384 above 2^64, so a wrapped value would look like a valid
// rate of about 290448 bit/s.
const BadCase kBadCases[] = {
    {"missingRate", {"bit-timing"}, "RATE is required"},
    {"rateNotANumber", {"bit-timing", "fast"}, "RATE 'fast' is not a number: give 10000 to 1000000 bit/s"},
    {"rateTooSlow", {"bit-timing", "9.999k"}, "RATE '9.999k' is out of range"},
    {"rateTooFast", {"bit-timing", "2M"}, "RATE '2M' is out of range"},
    // Few enough digits, but the scaling for M would wrap past 64 bits.
    {"rateWrapsWhenScaled", {"bit-timing", "18446744074M"}, "RATE '18446744074M' is out of range"},
    {"rateTooFine", {"bit-timing", "83.3333333k"}, "RATE '83.3333333k' has more decimals than a thousandth"},
    {"rateWithUnit", {"bit-timing", "500kbps"}, "RATE '500kbps' is not a number"},
    {"pointTooEarly",
     {"bit-timing", "500k", "--sample-point", "40"},
     "--sample-point '40' is out of range: give 50 to 100 per cent"},
    {"pointNotANumber", {"bit-timing", "500k", "--sample-point", "late"}, "--sample-point 'late' is not a number"},
};

class BitTimingBadUsage : public testing::TestWithParam<BadCase> {};

TEST_P(BitTimingBadUsage, ExitTwoWithTheReason)
{
    const CliRun run = RunCli(GetParam().args);
    EXPECT_EQ(run.exit, 2);
    // Nothing may reach standard output on a usage error, so a script reading it never takes a
    // message for a result.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BitTimingBadUsage, testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitTimingCli, TableShowsFieldsRateErrorPointAndWord)
{
    const CliRun run = RunCli({"bit-timing", "33.333k"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const UserBpsSetup word = ComposeBpsSetup(53, 13, 4) | kBpsSetFlag;
    // Searching backwards from position 0 can match only at the start, so this title has to be the
    // very first output.
    EXPECT_EQ(run.out.rfind("Bit timings for 33333 bit/s, sampling point near 75 % (36 MHz CAN clock), best first:\n", 0),
              0u)
        << run.out;
    // The row for codes 53, 13 and 4: 20 quanta per bit, and an error of 0.333 / 33333, which is
    // +0.0010 %.
    EXPECT_NE(run.out.find("  53   13    4    3   20      33333.333   +0.0010   75.00 %  " + std::to_string(word) +
                           " 0x" + [&] {
                               // Eight digits and the terminating zero.
                               char hex[9];
                               std::snprintf(hex, sizeof hex, "%08X", word);
                               return std::string(hex);
                           }() + "\n"),
              std::string::npos)
        << run.out;
    // Two heading lines and the five best rows.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2 + 5);
    // The count goes to the error stream, which keeps the table on standard output free of
    // remarks.
    EXPECT_NE(run.err.find("Showing 5 of 18365 valid combinations"), std::string::npos) << run.err;
}

TEST(BitTimingCli, ExactRateShowsAZeroError)
{
    const CliRun run = RunCli({"bit-timing", "500k"});
    ASSERT_EQ(run.exit, 0) << run.err;
    // An exact rate prints a bare 0, without sign or decimals.
    EXPECT_NE(run.out.find("     500000.000         0   75.00 %"), std::string::npos) << run.out;
}

TEST(BitTimingCli, AllListsEveryValidCombinationRanked)
{
    const CliRun run = RunCli({"--json", "bit-timing", "125k", "--all"});
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto result = nlohmann::json::parse(run.out);
    // The same count as for 33.333k above: the wanted rate orders the combinations but does not
    // filter them.
    EXPECT_EQ(result["validCombinations"], 18365);
    ASSERT_EQ(result["timings"].size(), 18365u);
    EXPECT_EQ(result["timings"].back()["rank"], 18365);
    // Best first: the rate error |36e6 / clocks - 125000| never shrinks down
    // the list, compared exactly as (|36e6 - 125000 * clocks|) / clocks.
    uint64_t previousNum = 0, previousDen = 1;
    for (const auto& timing : result["timings"]) {
        const uint64_t clocks = timing["clocksPerBit"];
        const uint64_t scaled = 125000 * clocks;
        // Unsigned numbers would wrap below zero, so the smaller is taken from the larger. At 288
        // clocks the difference is 0; at 289 it is 125000.
        const uint64_t num = scaled > 36000000 ? scaled - 36000000 : 36000000 - scaled;
        // Cross-multiplied form of num / clocks >= previousNum / previousDen, which avoids
        // rounding. The starting pair 0 / 1 lets the first entry pass, and equal errors are
        // allowed because many combinations share the same number of clocks.
        ASSERT_GE(num * previousDen, previousNum * clocks) << timing.dump();
        previousNum = num;
        previousDen = clocks;
    }
}

TEST(BitTimingCli, NeverTouchesThePort)
{
    // Opening this path would fail, so success shows that the port is left alone.
    const CliRun run = RunCli({"--port", "/dev/ttyOrvalenMissing", "bit-timing", "1M"});
    EXPECT_EQ(run.exit, 0) << run.err;
}

using BitTimingIntoSettings = CliOnDevice;

TEST_F(BitTimingIntoSettings, PrintedWordGoesStraightIntoSettingsWrite)
{
    const CliRun timing = RunCli({"--json", "bit-timing", "83.333k"});
    ASSERT_EQ(timing.exit, 0) << timing.err;
    const uint32_t word = nlohmann::json::parse(timing.out)["timings"][0]["userBpsWord"];
    const TempFolder folder;
    // The word takes the first of the six user rates, which UserBpsOf below counts from 1.
    const std::string file = folder.WriteText("bit_timing_settings.json",
                        "{\"userBps\":[" + std::to_string(word) +
                            ",0,0,0,0,0],\"txMailboxCount\":1,\"txTimeoutMs\":500,\"rxBufferCount\":50,"
                            "\"useDifferentBps\":1,\"can1BpsIndex\":10}");
    const CliRun write = Run({"settings", "write", file});
    ASSERT_EQ(write.exit, 0) << write.err;
    // Looks into the simulated device itself, so the test does not rely on the command's own
    // report of success.
    const SettingsBlock block = device.WithModel([](sim::RepeaterModel& m) { return m.Settings(); });
    EXPECT_EQ(testsupport::UserBpsOf(block, 1), word);
    const CliRun read = Run({"settings", "read"});
    // Read back, the word gives the same codes: 27 * 16 = 432 clocks per bit, or 83.333 kbit/s,
    // shown with one decimal.
    EXPECT_NE(read.out.find("User BPS 1: 83.3 Kbps,  75.0 %  (BRP 26, TS1 10, TS2 3, SJW code 2)"), std::string::npos)
        << read.out;
}

} // namespace

/*
 * Checks the bit timing search by rebuilding its ranking independently and comparing the two lists
 * entry by entry. Target texts go through the same parsers a user's input would, become
 * thousandths in a BitTimingTarget, and are passed both to RankBitTimings and to the brute-force
 * ranking here. Further tests pin the winning setting for known rates, the tie-breaking order, the
 * sign of the rate error and the completeness of the candidate list. The last group tests the
 * parsers and the thousandths formatter on their own, including range limits and excess precision.
 */
#include "config/bit_timing_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "config/bit_timing_input.h"
#include "config/repeater_config.h"
#include "res/texts_config.h"

namespace {

// An exhaustive search written apart from the one under test: every field
// value, the validity rule in its integer form, and 128-bit cross products
// on reduced fractions.
__extension__ typedef unsigned __int128 Wide;

// A non-negative ratio. The denominator must not be zero, because Compare cross-multiplies and a
// zero there would make unequal values look equal.
struct Fraction {
    uint64_t num;
    uint64_t den;
};

Fraction Reduced(uint64_t num, uint64_t den)
{
    // gcd(0, den) is den, so an exact match becomes 0/1 whatever its denominator was. The divisor
    // is zero only when both arguments are, and that case also yields 0/1 instead of dividing by
    // zero.
    const uint64_t divisor = std::gcd(num, den);
    return divisor == 0 ? Fraction{0, 1} : Fraction{num / divisor, den / divisor};
}

int Compare(const Fraction& a, const Fraction& b)
{
    // Multiplying across avoids both division and rounding, so two errors compare equal exactly
    // when they are the same rational number. The later tie-break rules depend on that. The
    // product of two 64-bit factors fits in 128 bits.
    const Wide left = Wide{a.num} * b.den;
    const Wide right = Wide{b.num} * a.den;
    return left < right ? -1 : (left > right ? 1 : 0);
}

// One register setting with its distances from the target. Both errors are magnitudes, so a
// setting that is too fast ranks level with one that is equally too slow.
struct Combination {
    unsigned brp, ts1, ts2;
    Fraction rateError;  // bit/s
    Fraction pointError; // per cent
};

uint64_t AbsDiff(uint64_t a, uint64_t b)
{
    // Subtracts the smaller from the larger, since an unsigned difference taken the other way
    // would wrap to a huge value.
    return a > b ? a - b : b - a;
}

// Builds the expected ranking for a rate in thousandths of a bit/s and a sampling point in
// thousandths of a per cent. For 500k at 77.778, BRP 3/TS1 12/TS2 3 has 18 quanta and product 72.
// The rate difference is 36000000000 − 500000000 × 72 = 0, and the point difference is |1400000 −
// 77778 × 18| = 4 over 18000, reduced to 1/4500.
std::vector<Combination> ExhaustiveRanking(uint32_t rateMilli, uint32_t pointMilli)
{
    std::vector<Combination> all;
    for (unsigned brp = 0; brp < 1024; ++brp)
        for (unsigned ts1 = 0; ts1 < 16; ++ts1)
            for (unsigned ts2 = 0; ts2 < 8; ++ts2) {
                // The fields hold segment lengths minus one, so the fixed first quantum plus TS1 +
                // 1 plus TS2 + 1 gives the 3.
                const unsigned quanta = ts1 + ts2 + 3;
                const unsigned product = (brp + 1) * quanta;
                // With the 36 MHz clock, product 36 is 1 Mbit/s and 3600 is 10 kbit/s, both
                // allowed. TS1 = 0 needs no test of its own, because TS1 must exceed a TS2 that is
                // at least 1.
                if (brp == 0 || ts2 == 0 || ts1 <= ts2 || product < 36 || product > 3600)
                    continue;
                // rate − target = (36e6 × 1000 − target × product) / (product × 1000)
                const Fraction rate = Reduced(AbsDiff(36000000000ull, uint64_t{rateMilli} * product), product * 1000ull);
                // point − target = (100000 × (ts1 + 2) − target × quanta) / (quanta × 1000)
                const Fraction point = Reduced(AbsDiff(100000ull * (ts1 + 2), uint64_t{pointMilli} * quanta), quanta * 1000ull);
                all.push_back({brp, ts1, ts2, rate, point});
            }
    // The keys form a total order: equal rate error, point error, quanta, BRP and TS1 mean the
    // same combination. No two entries tie, so std::sort being unstable cannot change the result,
    // and the comparison by position in the test is well defined.
    std::sort(all.begin(), all.end(), [](const Combination& a, const Combination& b) {
        if (const int c = Compare(a.rateError, b.rateError); c != 0)
            return c < 0;
        if (const int c = Compare(a.pointError, b.pointError); c != 0)
            return c < 0;
        // Comparing TS1 + TS2 is the same as comparing quanta, as the constant 3 cancels out. More
        // quanta per bit wins.
        if (a.ts1 + a.ts2 != b.ts1 + b.ts2)
            return a.ts1 + a.ts2 > b.ts1 + b.ts2;
        if (a.brp != b.brp)
            return a.brp < b.brp;
        return a.ts1 > b.ts1;
    });
    return all;
}

// A request written as the user would type it, so that the parsers are exercised along with the
// search.
struct Target {
    const char* name;
    const char* rate;
    const char* point; // nullptr: the default
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// Turns the texts into a target. A null point leaves the sampling point that BitTimingTarget
// starts with, which is how the default gets tested. A parse failure is recorded but does not stop
// the caller, so the search still runs with whatever the target then holds.
BitTimingTarget Parsed(const Target& t)
{
    BitTimingTarget target;
    EXPECT_EQ(ParseBitRate(t.rate, target.bitRateMilli), NumberInput::Ok) << t.rate;
    if (t.point) {
        EXPECT_EQ(ParseSamplingPoint(t.point, target.samplingPointMilli), NumberInput::Ok) << t.point;
    }
    return target;
}

// Mixes rates the 36 MHz clock divides exactly with ones it can only approach, and sampling points
// at both limits, 50 and 100. The names become test name suffixes, so they must stay unique and
// use only letters, digits and underscores.
const Target kTargets[] = {
    {"r10k", "10k", nullptr},       {"r20k", "20k", nullptr},         {"r50k", "50k", nullptr},
    {"r100k", "100k", nullptr},     {"r125k", "125k", nullptr},       {"r250k", "250k", nullptr},
    {"r500k", "500k", nullptr},     {"r800k", "800k", nullptr},       {"r1M", "1M", nullptr},
    {"r33k333", "33.333k", nullptr}, {"r83k333", "83.333k", nullptr}, {"r95k238", "95.238k", nullptr},
    {"r500kAt87p5", "500k", "87.5"}, {"r1MAtFullBit", "1M", "100"},   {"r10kAtHalfBit", "10k", "50"},
    {"r83k3333At60", "83.3333k", "60"}, {"midwayBetweenTwoRates", "999.999k", "77.777"},
    {"r10k001", "10000.001", "70.001"},
};

class AgainstExhaustiveSearch : public testing::TestWithParam<Target> {};

TEST_P(AgainstExhaustiveSearch, SameWordsInTheSameOrder)
{
    const BitTimingTarget target = Parsed(GetParam());
    const std::vector<BitTimingCandidate> ranked = RankBitTimings(target);
    const std::vector<Combination> expected = ExhaustiveRanking(target.bitRateMilli, target.samplingPointMilli);
    // Must be fatal: the loop indexes both lists with the same i, and a shorter expected list
    // would be read past its end.
    ASSERT_EQ(ranked.size(), expected.size());
    for (size_t i = 0; i < ranked.size(); ++i) {
        const UserBpsSetup word = ranked[i].word;
        // Compares just the three fields that define the timing. The jump width and the set flag
        // are left to the next assertion, which recomposes the word from these fields and compares
        // it whole.
        ASSERT_EQ(std::tie(expected[i].brp, expected[i].ts1, expected[i].ts2),
                  std::make_tuple(BpsBrp(word), BpsTs1(word), BpsTs2(word)))
            << "rank " << i;
        ASSERT_EQ(word, ComposeBpsSetup(int(BpsBrp(word)), int(BpsTs1(word)), int(BpsTs2(word))))
            << "composed with its jump-width code, set flag clear";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, AgainstExhaustiveSearch, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// Valid, free of duplicates and equal in number to the valid combinations together mean that the
// candidates are exactly the valid set. The target does not matter here, since it affects the
// order and not the membership.
TEST(BitTimingSearch, EveryValidWordIsACandidateOnce)
{
    const std::vector<BitTimingCandidate> ranked = RankBitTimings(Parsed({"any", "250k", nullptr}));
    std::vector<UserBpsSetup> words;
    for (const BitTimingCandidate& candidate : ranked) {
        EXPECT_TRUE(IsValidBpsSetup(candidate.word));
        words.push_back(candidate.word);
    }
    // adjacent_find sees only neighbouring duplicates, so the words must be sorted first.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end());
    size_t valid = 0;
    for (unsigned brp = 0; brp < 1024; ++brp)
        for (unsigned ts1 = 0; ts1 < 16; ++ts1)
            for (unsigned ts2 = 0; ts2 < 8; ++ts2)
                valid += IsValidBpsSetup(ComposeBpsSetup(int(brp), int(ts1), int(ts2))) ? 1 : 0;
    EXPECT_EQ(words.size(), valid);
}

// A target with the setting expected at rank 0 and its display texts. The name inside the nested
// target stays empty because the test is labelled by the outer name.
struct Best {
    const char* name;
    Target target;
    unsigned brp, ts1, ts2; // the field values, as the dialog's lists show them
    const char* rateText;
    const char* pointText;
};

void PrintTo(const Best& b, std::ostream* os) { *os << b.name; }

// The 36 MHz settings with 18 quanta split 1 + 13 + 4 that the repeater's own
// examples use (BRP 3/TS1 12/TS2 3 for 500 kbit/s), asked for at their
// 77.8 % sampling point; 800 kbit/s, which 18 quanta cannot divide, at the
// usual 80 % with 15 quanta. Then the default 75 % for the standard and odd
// rates.
const Best kBest[] = {
    {"ref10k", {"", "10k", "77.778"}, 199, 12, 3, "10.0 Kbps", "77.8 %"},
    {"ref20k", {"", "20k", "77.778"}, 99, 12, 3, "20.0 Kbps", "77.8 %"},
    {"ref50k", {"", "50k", "77.778"}, 39, 12, 3, "50.0 Kbps", "77.8 %"},
    {"ref100k", {"", "100k", "77.778"}, 19, 12, 3, "100.0 Kbps", "77.8 %"},
    {"ref125k", {"", "125k", "77.778"}, 15, 12, 3, "125.0 Kbps", "77.8 %"},
    {"ref250k", {"", "250k", "77.778"}, 7, 12, 3, "250.0 Kbps", "77.8 %"},
    {"ref500k", {"", "500k", "77.778"}, 3, 12, 3, "500.0 Kbps", "77.8 %"},
    {"ref800k", {"", "800k", "80"}, 2, 10, 2, "800.0 Kbps", "80.0 %"},
    {"ref1M", {"", "1M", "77.778"}, 1, 12, 3, "1000.0 Kbps", "77.8 %"},
    {"at75For10k", {"", "10k", nullptr}, 179, 13, 4, "10.0 Kbps", "75.0 %"},
    {"at75For125k", {"", "125k", nullptr}, 17, 10, 3, "125.0 Kbps", "75.0 %"},
    {"at75For500k", {"", "500k", nullptr}, 5, 7, 2, "500.0 Kbps", "75.0 %"},
    {"at75For800k", {"", "800k", nullptr}, 2, 9, 3, "800.0 Kbps", "73.3 %"},
    {"at75For1M", {"", "1M", nullptr}, 2, 7, 2, "1000.0 Kbps", "75.0 %"},
    {"at75For33k333", {"", "33.333k", nullptr}, 53, 13, 4, "33.3 Kbps", "75.0 %"},
    {"at75For83k333", {"", "83.333k", nullptr}, 26, 10, 3, "83.3 Kbps", "75.0 %"},
    {"at75For95k238", {"", "95.238k", nullptr}, 17, 14, 4, "95.2 Kbps", "76.2 %"},
};

class BestTiming : public testing::TestWithParam<Best> {};

// Looks at rank 0 only. For 10k at the default 75 %, the product must be 3600: 20 quanta with BRP
// 179 give 15/20 exactly, while 24 quanta would need TS1 = 16, beyond its 4-bit field. For 800k
// the product is 45, and no valid split reaches 75 %, so 11/15 = 73.3 % wins over 7/9 = 77.8 %.
TEST_P(BestTiming, ComesFirst)
{
    const Best& b = GetParam();
    const std::vector<BitTimingCandidate> ranked = RankBitTimings(Parsed(b.target));
    ASSERT_FALSE(ranked.empty());
    const UserBpsSetup word = ranked.front().word;
    EXPECT_EQ(std::make_tuple(BpsBrp(word), BpsTs1(word), BpsTs2(word)), std::make_tuple(b.brp, b.ts1, b.ts2));
    EXPECT_EQ(FormatCanBps(word), b.rateText);
    EXPECT_EQ(FormatSamplingPoint(word), b.pointText);
}

INSTANTIATE_TEST_SUITE_P(Rates, BestTiming, testing::ValuesIn(kBest),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitTimingSearch, EveryFixedCan1RateIsMetExactlyAtSeventyFivePerCent)
{
    for (int index = 0; index < kCan1BpsIndexFirstUser; ++index) {
        std::string text = kTextCan1BpsList[index]; // "125K BPS"
        // Leaves "125K" for the parser. Each fixed label has to contain " BPS", because erase
        // throws when find returns npos.
        text.erase(text.find(" BPS"));
        BitTimingTarget target;
        ASSERT_EQ(ParseBitRate(text, target.bitRateMilli), NumberInput::Ok) << text;
        const BitTimingCandidate best = RankBitTimings(target).front();
        // A zero numerator proves an exact hit without depending on floating-point rounding.
        EXPECT_EQ(best.rateError.numerator, 0u) << text;
        EXPECT_EQ(best.samplingPointError.numerator, 0u) << text;
        EXPECT_EQ(CandidateBitRate(best) * 1000, target.bitRateMilli) << text;
        EXPECT_EQ(CandidateSamplingPoint(best), 75.0) << text;
    }
}

// Rank 0 is the exact 75 % setting with 12 quanta. The two 18-quanta settings follow, level in
// both errors, quanta and BRP, so the larger TS1 decides. BRP 3/TS1 5/TS2 1 is also at 77.8 %, but
// its 9 quanta place it behind both.
TEST(BitTimingSearch, EqualDistancesOnBothSidesPreferTheLaterPoint)
{
    // 1 Mbit/s with 18 quanta: 77.8 % and 72.2 % are equally far from 75 %.
    const std::vector<BitTimingCandidate> ranked = RankBitTimings(Parsed({"", "1M", nullptr}));
    ASSERT_GE(ranked.size(), 3u);
    EXPECT_EQ(ranked[1].word, ComposeBpsSetup(1, 12, 3));
    EXPECT_EQ(ranked[2].word, ComposeBpsSetup(1, 11, 4));
}

// The best product for 83333 bit/s is 27 × 16 = 432, which gives 83333.33 bit/s. That is about
// 0.0004 % too fast, so the reported error must be positive even though the ranking uses its
// magnitude.
TEST(BitTimingSearch, RateErrorIsSignedAndRelative)
{
    const BitTimingTarget target = Parsed({"", "83.333k", nullptr});
    const BitTimingCandidate best = RankBitTimings(target).front();
    EXPECT_NEAR(CandidateBitRate(best), 36000000.0 / 432, 1e-9);
    EXPECT_NEAR(CandidateRateErrorPercent(best, target), (36000000.0 / 432 - 83333) / 83333 * 100, 1e-12);
    EXPECT_GT(CandidateRateErrorPercent(best, target), 0);
}

// An input text, the expected outcome and the value in thousandths. The value is compared only
// when the outcome is Ok, so the zeros in failing rows are placeholders.
struct RateText {
    const char* text;
    NumberInput outcome;
    uint32_t milli;
};

// Precision is judged after scaling by the suffix: 83.3333330k is 83333.333 bit/s and fits in
// thousandths, while 83.3333333k needs a fourth decimal and is too fine. The limits 10000 and
// 1000000 bit/s are inclusive, and "m" means mega, like "M". The twenty-digit number exceeds 64
// bits and must be reported as out of range, not wrap into a plausible rate.
const RateText kRateTexts[] = {
    {"83.333k", NumberInput::Ok, 83333000},
    {"500000", NumberInput::Ok, 500000000},
    {"1M", NumberInput::Ok, 1000000000},
    {"1m", NumberInput::Ok, 1000000000},
    {"10K", NumberInput::Ok, 10000000},
    {" 125 k ", NumberInput::Ok, 125000000},
    {"0.5M", NumberInput::Ok, 500000000},
    {"33.3333k", NumberInput::Ok, 33333300},
    {"95238.095", NumberInput::Ok, 95238095},
    {"83.3333330k", NumberInput::Ok, 83333333},
    {"83.3333333k", NumberInput::TooFine, 0},
    {"10000.0001", NumberInput::TooFine, 0},
    {"9999.999", NumberInput::OutOfRange, 0},
    {"1000000.001", NumberInput::OutOfRange, 0},
    {"2M", NumberInput::OutOfRange, 0},
    {"99999999999999999999", NumberInput::OutOfRange, 0},
    {"", NumberInput::NotANumber, 0},
    {"k", NumberInput::NotANumber, 0},
    {".", NumberInput::NotANumber, 0},
    {"1.2.3k", NumberInput::NotANumber, 0},
    {"-500k", NumberInput::NotANumber, 0},
    {"1e6", NumberInput::NotANumber, 0},
    {"500 kbps", NumberInput::NotANumber, 0},
};

TEST(BitTimingInput, RateTexts)
{
    for (const RateText& c : kRateTexts) {
        uint32_t milli = 0;
        EXPECT_EQ(ParseBitRate(c.text, milli), c.outcome) << '"' << c.text << '"';
        if (c.outcome == NumberInput::Ok) {
            EXPECT_EQ(milli, c.milli) << c.text;
        }
    }
}

// Reuses RateText with thousandths of a per cent, so 87.5 becomes 87500. The range is 50 to 100
// inclusive, and the per cent sign is optional but cannot stand alone.
const RateText kPointTexts[] = {
    {"75", NumberInput::Ok, 75000},      {"87.5%", NumberInput::Ok, 87500},
    {" 87.5 % ", NumberInput::Ok, 87500}, {"50", NumberInput::Ok, 50000},
    {"100", NumberInput::Ok, 100000},    {"77.7777", NumberInput::TooFine, 0},
    {"49.999", NumberInput::OutOfRange, 0}, {"100.001", NumberInput::OutOfRange, 0},
    {"%", NumberInput::NotANumber, 0},   {"0.875x", NumberInput::NotANumber, 0},
};

TEST(BitTimingInput, SamplingPointTexts)
{
    for (const RateText& c : kPointTexts) {
        uint32_t milli = 0;
        EXPECT_EQ(ParseSamplingPoint(c.text, milli), c.outcome) << '"' << c.text << '"';
        if (c.outcome == NumberInput::Ok) {
            EXPECT_EQ(milli, c.milli) << c.text;
        }
    }
}

// Only zeros at the end of the fraction go, and the point goes with them when nothing follows it:
// 75000 prints as "75", while 1005 keeps its inner zeros as "1.005".
TEST(BitTimingInput, ThousandthsPrintWithoutTrailingZeros)
{
    EXPECT_EQ(FormatMilli(83333000), "83333");
    EXPECT_EQ(FormatMilli(83333300), "83333.3");
    EXPECT_EQ(FormatMilli(1005), "1.005");
    EXPECT_EQ(FormatMilli(75000), "75");
}

} // namespace

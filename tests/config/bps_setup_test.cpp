/*
 * Pins down the packed bit timing word: how its fields are composed, which values count as valid,
 * and how rate and sampling point are shown as text. Hand-picked cases cover the limits and the
 * rounding ties. Two sweeps then run through all 17 bits of BRP, TS1 and TS2 and compare the
 * functions with integer arithmetic written here. Formatting is tested on invalid words too, as it
 * must give a text whether or not the word is valid.
 */
#include "config/bps_setup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Field values with the expected verdict and texts. The verdict and the texts are independent: an
// invalid setting still has a rate and a sampling point to show.
struct BpsCase {
    const char* name;
    int brp, ts1, ts2;
    bool valid;
    const char* rateText;
    const char* pointText;
};

void PrintTo(const BpsCase& c, std::ostream* os) { *os << c.name; }

const BpsCase kBpsCases[] = {
    {"500k", 3, 12, 3, true, "500.0 Kbps", "77.8 %"},
    {"125k", 15, 12, 3, true, "125.0 Kbps", "77.8 %"},
    {"exactly1M", 1, 12, 3, true, "1000.0 Kbps", "77.8 %"},
    {"product35TooFast", 4, 3, 1, false, "1028.6 Kbps", "71.4 %"},
    {"exactly10k", 199, 12, 3, true, "10.0 Kbps", "77.8 %"},
    {"justBelow10kReadsAs10", 200, 12, 3, false, "10.0 Kbps", "77.8 %"},
    {"segmentsEqual", 3, 5, 5, false, "692.3 Kbps", "53.8 %"},
    {"emptyDialogDefaults", 1, 1, 1, false, "3600.0 Kbps", "60.0 %"},
    {"brpZero", 0, 12, 3, false, "2000.0 Kbps", "77.8 %"},
    {"ts1Zero", 3, 0, 3, false, "1500.0 Kbps", "33.3 %"},
    {"ts2Zero", 3, 12, 0, false, "600.0 Kbps", "93.3 %"},
    {"slowestHalfway", 127, 15, 7, true, "11.3 Kbps", "68.0 %"},
    {"samplingHalfway", 8, 7, 6, true, "250.0 Kbps", "56.3 %"},
};

class BpsSetupCases : public testing::TestWithParam<BpsCase> {};

TEST_P(BpsSetupCases, ValidityAndTexts)
{
    const BpsCase& c = GetParam();
    const UserBpsSetup word = ComposeBpsSetup(c.brp, c.ts1, c.ts2);
    EXPECT_EQ(IsValidBpsSetup(word), c.valid);
    EXPECT_EQ(FormatCanBps(word), c.rateText);
    EXPECT_EQ(FormatSamplingPoint(word), c.pointText);
    EXPECT_EQ(FormatBpsSetup(word), std::string(c.rateText) + ",  " + c.pointText);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, BpsSetupCases, testing::ValuesIn(kBpsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BpsSetup, SummaryOfTheCommon500kSetting)
{
    EXPECT_EQ(FormatBpsSetup(ComposeBpsSetup(3, 12, 3)), "500.0 Kbps,  77.8 %");
}

// The set flag marks an entry as filled in but adds nothing to its validity: with all fields zero
// the word still fails because BRP is 0.
TEST(BpsSetup, EmptyAndFlagOnlyWordsAreInvalid)
{
    EXPECT_FALSE(IsValidBpsSetup(0));
    EXPECT_FALSE(IsValidBpsSetup(kBpsSetFlag));
}

// isRate selects which of the two formatters the expected text belongs to.
struct HalfwayCase {
    int brp, ts1, ts2;
    const char* text;
    bool isRate;
};

// Every value among valid words that lies exactly between two tenths.
const HalfwayCase kHalfwayCases[] = {
    {127, 15, 7, "11.3 Kbps", true},  {79, 14, 7, "18.8 Kbps", true},  {47, 14, 7, "31.3 Kbps", true},
    {31, 10, 7, "56.3 Kbps", true},   {15, 14, 7, "93.8 Kbps", true},  {7, 7, 6, "281.3 Kbps", true},
    {2, 7, 6, "56.3 %", false},       {2, 9, 4, "68.8 %", false},      {2, 11, 2, "81.3 %", false},
};

// These ties are exact in binary, for example 36000 / (128 × 25) = 11.25 and 9/16 = 56.25 %, so
// they test the rounding direction itself and not a representation error.
TEST(BpsSetup, ExactHalvesRoundUp)
{
    for (const HalfwayCase& c : kHalfwayCases) {
        const UserBpsSetup word = ComposeBpsSetup(c.brp, c.ts1, c.ts2);
        ASSERT_TRUE(IsValidBpsSetup(word)) << c.text;
        EXPECT_EQ(c.isRate ? FormatCanBps(word) : FormatSamplingPoint(word), c.text);
    }
}

// 0.25 is a true tie and must become 0.3, where rounding ties to even would give 0.2. 99.96 checks
// that the carry runs through to a new leading digit.
TEST(FormatOneDecimal, OnlyExactHalvesRoundUp)
{
    // 0.15 and 0.35 are stored slightly below the half, so they go down.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {11.25, "11.3"}, {0.25, "0.3"}, {0.15, "0.1"}, {0.35, "0.3"}, {56.24, "56.2"},
        {99.96, "100.0"}, {0.0, "0.0"}, {1028.5714, "1028.6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatOneDecimal(c.value), c.text) << c.value;
}

// Number of 36 MHz clock periods in one bit. Dividing the clock by it gives the bit rate.
unsigned PrescaledQuanta(unsigned brp, unsigned ts1, unsigned ts2)
{
    return (brp + 1) * (ts1 + ts2 + 3);
}

// Reference in exact integers: tenths rounded half up.
std::string TenthsText(unsigned long numerator, unsigned long denominator)
{
    // Adding half a denominator before the truncating division rounds half up, and doubling both
    // sides keeps that half an integer. The numerator must already be in tenths: 360000 / 3200 is
    // 112.5, computed as 723200 / 6400 = 113, so "11.3".
    const unsigned long tenths = (2 * numerator + denominator) / (2 * denominator);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Counting to 2^17 passes through every mix of the 10-bit BRP, 4-bit TS1 and 3-bit TS2. The
// jump-width bits and the set flag stay zero throughout, so validity has to be decided without
// them.
TEST(BpsSetup, ValidityEqualsTheIntegerRuleForEveryFieldCombination)
{
    for (UserBpsSetup fields = 0; fields < (1u << 17); ++fields) {
        const unsigned brp = BpsBrp(fields), ts1 = BpsTs1(fields), ts2 = BpsTs2(fields);
        const unsigned product = PrescaledQuanta(brp, ts1, ts2);
        const bool expected = brp != 0 && ts1 != 0 && ts2 != 0 && ts1 > ts2 && product >= 36 && product <= 3600;
        ASSERT_EQ(IsValidBpsSetup(fields), expected) << "BRP " << brp << " TS1 " << ts1 << " TS2 " << ts2;
    }
}

TEST(BpsSetup, TextsEqualExactArithmeticForEveryFieldCombination)
{
    // Single-precision storage never moves a value across a rounding boundary,
    // so the texts must match the exact quotients rounded half up.
    for (UserBpsSetup fields = 0; fields < (1u << 17); ++fields) {
        const unsigned brp = BpsBrp(fields), ts1 = BpsTs1(fields), ts2 = BpsTs2(fields);
        const unsigned quanta = ts1 + ts2 + 3;
        // 360000 is the clock of 36000 kHz in tenths, so product 72 gives 5000 and "500.0".
        ASSERT_EQ(FormatCanBps(fields), TenthsText(360000, PrescaledQuanta(brp, ts1, ts2)) + " Kbps") << fields;
        // The sample is taken after the first quantum and TS1 + 1 more, hence TS1 + 2. The factor
        // 1000 expresses the share in tenths of a per cent, and quanta is at least 3, so the
        // division is defined.
        ASSERT_EQ(FormatSamplingPoint(fields), TenthsText(1000ul * (ts1 + 2), quanta) + " %") << fields;
    }
}

TEST(BpsSetup, BitsAboveTheFieldsChangeNeitherValidityNorTexts)
{
    // 0x00060000 is the jump-width pair, bits 17 and 18. The last two values fill everything above
    // the fields, without and with bit 31.
    const UserBpsSetup highBits[] = {kBpsSetFlag, 0x00060000u, 0x7FFE0000u, 0xFFFE0000u};
    for (UserBpsSetup fields : {ComposeBpsSetup(3, 12, 3), ComposeBpsSetup(4, 3, 1), ComposeBpsSetup(127, 15, 7),
                                ComposeBpsSetup(3, 5, 5)}) {
        // ComposeBpsSetup has already put a jump width in, so it is masked off to get a true
        // baseline.
        const UserBpsSetup bare = fields & 0x1FFFFu;
        for (UserBpsSetup high : highBits) {
            EXPECT_EQ(IsValidBpsSetup(bare | high), IsValidBpsSetup(bare));
            EXPECT_EQ(FormatBpsSetup(bare | high), FormatBpsSetup(bare));
        }
    }
}

// The jump-width code is TS2 − 1 held within 0 to 3, the range of its two bits. TS2 = 0 must give
// 0 and not wrap below it.
TEST(ComposeBpsSetup, JumpWidthFollowsSegmentTwo)
{
    const struct {
        int ts2;
        unsigned sjw;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(BpsSjw(ComposeBpsSetup(9, 12, c.ts2)), c.sjw) << "TS2 " << c.ts2;
    EXPECT_EQ(BpsSjw(ComposeBpsSetup(3, 12, 3)), 2u);
    EXPECT_EQ(BpsSjw(ComposeBpsSetup(9, 8, 1)), 0u);
    EXPECT_EQ(BpsSjw(ComposeBpsSetup(9, 12, 7)), 3u);
}

// Each argument is one full field range too large, so a missing mask would spill into the next
// field. The jump width must come from the masked TS2: 2 gives code 1, while the raw 10 would give
// 3.
TEST(ComposeBpsSetup, MasksEachFieldAndLeavesTheFlagClear)
{
    const UserBpsSetup word = ComposeBpsSetup(1024 + 5, 16 + 3, 8 + 2);
    EXPECT_EQ(BpsBrp(word), 5u);
    EXPECT_EQ(BpsTs1(word), 3u);
    EXPECT_EQ(BpsTs2(word), 2u);
    EXPECT_EQ(BpsSjw(word), 1u);
    EXPECT_EQ(word & 0xFFF80000u, 0u);
    // Fixes the layout: BRP from bit 0, TS1 from bit 10, TS2 from bit 14, jump width from bit 17.
    EXPECT_EQ(ComposeBpsSetup(3, 12, 3), 3u | (12u << 10) | (3u << 14) | (2u << 17));
}

} // namespace

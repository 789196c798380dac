/*
 * Tests how numbers from a stored profile and from dialog controls are forced into the ranges a
 * RepeaterConfig may hold. In both paths a number is first cut to 16 bits where its field is that
 * narrow and then clamped, and several cases exist to fix that order. CAN1's rate index is tied to
 * the user entries: an index from 10 up selects one of six words, which must be set and valid if
 * CAN1 is to use a rate of its own. The remaining tests cover the check for a missing entry, the
 * mapping of list positions and the list texts.
 */
#include "config/repeater_config.h"

#include <gtest/gtest.h>

#include <cstring>

#include "res/texts_config.h"

namespace {

// A valid word with its set flag, which is what loading requires to keep an entry. It is declared
// above the case table because the lambdas there read it while the table is being initialised.
const UserBpsSetup k500k = ComposeBpsSetup(3, 12, 3) | kBpsSetFlag;

// Profile input and the configuration expected after loading. The last two fields belong together,
// since the fallback resets both.
struct ProfileCase {
    const char* name;
    ProfileNumbers numbers;
    uint16_t txMailboxCount, txTimeoutMs, rxBufferCount;
    int32_t useDifferentBps, can1BpsIndex;
};

// Starts from the default numbers, which stand for a profile without any keys, and changes only
// what the case is about. The plain function pointer accepts lambdas without captures.
ProfileNumbers With(void (*change)(ProfileNumbers&))
{
    ProfileNumbers numbers;
    change(numbers);
    return numbers;
}

// The order of steps shows in the results. 65736 is 65536 + 200, so the cut gives 200 and the
// clamp has nothing to do; clamping first would give 1000. Index 40 is first clamped to 15, and
// only then is the sixth user entry found empty, so the flag returns to 0 and the index to 5. A
// negative index goes to the default 5, not to the nearest limit.
const ProfileCase kProfileCases[] = {
    {"missingKeysGiveDefaults", ProfileNumbers{}, 1, 500, 50, 0, 5},
    {"timeoutCutTo16BitsFirst", With([](ProfileNumbers& n) { n.txTimeoutMs = 65736; }), 1, 200, 50, 0, 5},
    {"timeoutRaised", With([](ProfileNumbers& n) { n.txTimeoutMs = 50; }), 1, 200, 50, 0, 5},
    {"timeoutLowered", With([](ProfileNumbers& n) { n.txTimeoutMs = 5000; }), 1, 1000, 50, 0, 5},
    {"rxBuffersRaised", With([](ProfileNumbers& n) { n.rxBufferCount = 0; }), 1, 500, 50, 0, 5},
    {"rxBuffersLowered", With([](ProfileNumbers& n) { n.rxBufferCount = 0x10000 + 501; }), 1, 500, 500, 0, 5},
    {"mailboxZero", With([](ProfileNumbers& n) { n.txMailboxCount = 0; }), 1, 500, 50, 0, 5},
    {"mailboxTwoStays", With([](ProfileNumbers& n) { n.txMailboxCount = 2; }), 2, 500, 50, 0, 5},
    {"mailboxSeven", With([](ProfileNumbers& n) { n.txMailboxCount = 7; }), 3, 500, 50, 0, 5},
    {"indexTwenty", With([](ProfileNumbers& n) { n.can1BpsIndex = 20; }), 1, 500, 50, 0, 15},
    {"indexNegative", With([](ProfileNumbers& n) { n.can1BpsIndex = static_cast<uint32_t>(-3); }), 1, 500, 50, 0, 5},
    {"flagTakenWhole", With([](ProfileNumbers& n) { n.useDifferentBps = 7; n.can1BpsIndex = 9; }), 1, 500, 50, 7, 9},
    {"can1OnEmptyEntryFallsBack",
     With([](ProfileNumbers& n) { n.useDifferentBps = 1; n.can1BpsIndex = 12; }), 1, 500, 50, 0, 5},
    {"can1OnInvalidEntryFallsBack",
     With([](ProfileNumbers& n) {
         n.useDifferentBps = 1;
         n.can1BpsIndex = 12;
         // Index 12 selects userBps[2], as user entries start at index 10. The word carries the
         // set flag, but its product of 35 makes it invalid, so it counts as empty.
         n.userBps[2] = ComposeBpsSetup(4, 3, 1) | kBpsSetFlag;
     }),
     1, 500, 50, 0, 5},
    {"can1OnSetEntryStays",
     With([](ProfileNumbers& n) { n.useDifferentBps = 1; n.can1BpsIndex = 12; n.userBps[2] = k500k; }), 1, 500, 50,
     1, 12},
    {"can1OnEntrySixBeyondClamp",
     With([](ProfileNumbers& n) { n.useDifferentBps = 1; n.can1BpsIndex = 40; }), 1, 500, 50, 0, 5},
    {"flagClearKeepsUserIndex", With([](ProfileNumbers& n) { n.can1BpsIndex = 12; }), 1, 500, 50, 0, 12},
};

class ProfileLoad : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileLoad, ClampsInOrder)
{
    const ProfileCase& c = GetParam();
    RepeaterConfig config;
    // Set beforehand to prove that applying the numbers leaves the port name alone.
    config.portName = "/dev/ttyS3";
    ApplyProfileNumbers(config, c.numbers);
    EXPECT_EQ(config.txMailboxCount, c.txMailboxCount);
    EXPECT_EQ(config.txTimeoutMs, c.txTimeoutMs);
    EXPECT_EQ(config.rxBufferCount, c.rxBufferCount);
    EXPECT_EQ(config.useDifferentBps, c.useDifferentBps);
    EXPECT_EQ(config.can1BpsIndex, c.can1BpsIndex);
    EXPECT_EQ(config.portName, "/dev/ttyS3");
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileLoad, testing::ValuesIn(kProfileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rejected words become 0 in place, so the others keep their positions and the CAN1 index still
// points to the same entry. A kept word is stored unchanged, including its jump-width bits. The
// word of all ones has its flag set but fails on its product, 1024 × 25 = 25600.
TEST(ProfileLoadUserBps, OnlySetValidWordsAreKept)
{
    ProfileNumbers numbers;
    numbers.userBps = {ComposeBpsSetup(3, 12, 3), k500k | 0x00060000u, kBpsSetFlag, 0, 0xFFFFFFFFu, k500k};
    RepeaterConfig config;
    ApplyProfileNumbers(config, numbers);
    const std::array<UserBpsSetup, kUserBpsCount> expected = {0, k500k | 0x00060000u, 0, 0, 0, k500k};
    EXPECT_EQ(config.userBps, expected);
}

TEST(Can1UserBpsCheck, NamesTheEmptyEntryCan1WouldUse)
{
    const struct {
        // setEntry and missing count entries from 1, with 0 for none. Index 12 means entry 3, so
        // filling entry 4 does not help. Any non-zero flag counts as on, as the row with 2 shows.
        int32_t flag, index, setEntry, missing;
    } cases[] = {
        {1, 10, 0, 1}, {1, 15, 0, 6}, {1, 12, 3, 0}, {1, 12, 4, 3}, {0, 12, 0, 0},
        {1, 9, 0, 0},  {1, 0, 0, 0},  {1, -1, 0, 0}, {2, 11, 0, 2},
    };
    for (const auto& c : cases) {
        RepeaterConfig config;
        config.useDifferentBps = c.flag;
        config.can1BpsIndex = c.index;
        if (c.setEntry != 0)
            config.userBps[c.setEntry - 1] = k500k;
        EXPECT_EQ(MissingCan1UserBpsEntry(config), c.missing) << c.flag << " " << c.index << " " << c.setEntry;
    }
}

// The corrected mark reports clamping only. 999.9 loses its fraction and 65736 is cut to 200, both
// without the mark, while −5 wraps to 65531 and is then lowered to 1000 with it.
TEST(CollectFromControls, EditValuesCutThenClamped)
{
    const struct {
        double value;
        bool timeout;
        uint16_t expected;
        bool corrected;
    } cases[] = {
        {150, true, 200, true},    {200, true, 200, false},  {1000, true, 1000, false}, {1001, true, 1000, true},
        {-5, true, 1000, true},    {999.9, true, 999, false}, {65736, true, 200, false}, {0, false, 50, true},
        {20, false, 50, true},     {500, false, 500, false},  {600, false, 500, true},   {-1, false, 500, true},
    };
    for (const auto& c : cases) {
        const CollectedNumber got = c.timeout ? CollectTxTimeoutMs(c.value) : CollectRxBufferCount(c.value);
        EXPECT_EQ(got.value, c.expected) << c.value;
        EXPECT_EQ(got.corrected, c.corrected) << c.value;
    }
}

// Position 0 means one mailbox, and the other positions tested, −1 included, mean three. The CAN1
// index keeps −1 as it is and is limited only at the top, to 15.
TEST(CollectFromControls, ListPositions)
{
    EXPECT_EQ(TxMailboxCountFromListPosition(0), 1);
    EXPECT_EQ(TxMailboxCountFromListPosition(1), 3);
    EXPECT_EQ(TxMailboxCountFromListPosition(-1), 3);
    EXPECT_EQ(Can1BpsIndexFromListPosition(-1), -1);
    EXPECT_EQ(Can1BpsIndexFromListPosition(12), 12);
    EXPECT_EQ(Can1BpsIndexFromListPosition(16), 15);
}

// The first user entry begins with a capital and the later ones do not, so the comparison is
// exact. The positions matter as well: 5 is the default rate and 10 the first user entry.
TEST(Can1ListTexts, CaseOfTheUserEntries)
{
    EXPECT_STREQ(kTextCan1BpsList[0], "20K BPS");
    EXPECT_STREQ(kTextCan1BpsList[5], "125K BPS");
    EXPECT_STREQ(kTextCan1BpsList[9], "1M BPS");
    EXPECT_STREQ(kTextCan1BpsList[10], "User BPS1");
    EXPECT_STREQ(kTextCan1BpsList[11], "user BPS2");
    EXPECT_STREQ(kTextCan1BpsList[15], "user BPS6");
}

} // namespace

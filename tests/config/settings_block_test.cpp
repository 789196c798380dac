/*
 * Pins the byte layout of the settings block and of the packed config word inside it. A record
 * goes out through BuildSettingsBlock, which puts the config word in the last four bytes, and
 * comes back through ApplySettingsBlock. The tests hold each direction to fixed numbers and then
 * run both in a row. Writing sends a bit-rate word that is not marked as set as zero; reading also
 * drops marked words whose fields are invalid and clamps the config word's numbers to their
 * ranges.
 */
#include "config/repeater_config.h"

#include <gtest/gtest.h>

#include "link/frame.h"

#include "support/settings_block_words.h"

namespace {

using testsupport::BlockOf;

const UserBpsSetup kBlock500k = ComposeBpsSetup(3, 12, 3) | kBpsSetFlag;
const UserBpsSetup k125k = ComposeBpsSetup(15, 12, 3) | kBpsSetFlag;


TEST(ConfigWord, PacksFieldsAndMarkers)
{
    // Timeout 200 is 0xC8 in bits 0-9 and 50 buffers shifted by 10 give 0xC800. Mailbox count 3
    // fills bits 20-21, useDifferentBps is bit 26 and index 12 takes the top four bits. Bits 23
    // and 27 are the markers, which the default word carries too.
    RepeaterConfig config;
    config.txTimeoutMs = 200;
    config.rxBufferCount = 50;
    config.txMailboxCount = 3;
    config.useDifferentBps = 1;
    config.can1BpsIndex = 12;
    EXPECT_EQ(EncodeConfigWord(config), 0xCCB0C8C8u);
}

TEST(ConfigWord, DefaultRecordGivesTheDefaultsWord)
{
    // The word unpacks to index 5, mailbox count 1, 50 buffers and a timeout of 500. Comparing
    // with a literal as well as the constant keeps both from drifting together.
    EXPECT_EQ(EncodeConfigWord(RepeaterConfig{}), 0x5890C9F4u);
    EXPECT_EQ(EncodeConfigWord(RepeaterConfig{}), kDefaultsConfigWord);
}

TEST(ConfigWord, NoSelectionInTheCan1ListTravelsAsItsLowBits)
{
    RepeaterConfig config;
    config.can1BpsIndex = -1;
    EXPECT_EQ(EncodeConfigWord(config) >> 28, 15u);
}

TEST(ConfigWord, ReadsOfAllZeroAndAllOnesAreClamped)
{
    RepeaterConfig zero;
    ApplyConfigWord(zero, 0x00000000u);
    EXPECT_EQ(zero.txTimeoutMs, 200);
    EXPECT_EQ(zero.rxBufferCount, 50);
    EXPECT_EQ(zero.txMailboxCount, 1);
    EXPECT_EQ(zero.useDifferentBps, 0);
    EXPECT_EQ(zero.can1BpsIndex, 0);

    // Ten one-bits read as 1023, so the timeout is cut to 1000 and the buffer count to 500.
    // Mailbox count 3 and index 15 are already in range and stay.
    RepeaterConfig ones;
    ApplyConfigWord(ones, 0xFFFFFFFFu);
    EXPECT_EQ(ones.txTimeoutMs, 1000);
    EXPECT_EQ(ones.rxBufferCount, 500);
    EXPECT_EQ(ones.txMailboxCount, 3);
    EXPECT_EQ(ones.useDifferentBps, 1);
    EXPECT_EQ(ones.can1BpsIndex, 15);
}

TEST(ConfigWord, MailboxCountTwoIsKeptAndReadFieldsInRangeStay)
{
    RepeaterConfig config;
    ApplyConfigWord(config, 0x00800000u | (2u << 20) | (321u << 10) | 777u | (9u << 28));
    EXPECT_EQ(config.txMailboxCount, 2);
    EXPECT_EQ(config.rxBufferCount, 321);
    EXPECT_EQ(config.txTimeoutMs, 777);
    EXPECT_EQ(config.can1BpsIndex, 9);
}

TEST(SettingsBlock, DefaultRecordBuildsTheDefaultsBlock)
{
    const SettingsBlock block = BuildSettingsBlock(RepeaterConfig{});
    SettingsBlock expected{};
    expected[24] = 0x58;
    expected[25] = 0x90;
    expected[26] = 0xC9;
    expected[27] = 0xF4;
    EXPECT_EQ(block, expected);
}

TEST(SettingsBlock, WordsGoBigEndianAndUnsetWordsAsZero)
{
    RepeaterConfig config;
    // The second word has valid fields but lacks the flag in bit 31, so it must go out as zero.
    // The last one shows that bits above the fields travel unchanged.
    config.userBps = {kBlock500k, ComposeBpsSetup(3, 12, 3), 0, 0, 0, k125k | 0x7FF80000u};
    const SettingsBlock block = BuildSettingsBlock(config);
    EXPECT_EQ(GetBigEndian32(block.data()), kBlock500k);
    EXPECT_EQ(block[0], 0x80);
    EXPECT_EQ(GetBigEndian32(block.data() + 4), 0u);
    EXPECT_EQ(GetBigEndian32(block.data() + 20), k125k | 0x7FF80000u);
}

TEST(SettingsBlock, ReadKeepsOnlySetValidWordsWithTheirUpperBits)
{
    const uint32_t withUpperBits = kBlock500k | 0x7FFE0000u;
    const SettingsBlock block = BlockOf(
        {
            ComposeBpsSetup(3, 12, 3),          // valid fields but not set
            kBpsSetFlag,                        // set but no fields
            withUpperBits,                      // set, valid, bits 17-30 all on
            ComposeBpsSetup(4, 3, 1) | kBpsSetFlag, // set but too fast
            k125k,
            0,
        },
        kDefaultsConfigWord);
    RepeaterConfig config;
    // Every slot starts with a valid word, so a rejected word has to overwrite its slot with 0
    // rather than leave the old rate standing.
    config.userBps.fill(kBlock500k);
    ApplySettingsBlock(config, block);
    const std::array<UserBpsSetup, kUserBpsCount> expected = {0, 0, withUpperBits, 0, k125k, 0};
    EXPECT_EQ(config.userBps, expected);
    EXPECT_EQ(config.txTimeoutMs, 500);
    EXPECT_EQ(config.can1BpsIndex, 5);
}

TEST(SettingsBlock, RecordSurvivesABuildAndRead)
{
    RepeaterConfig sent;
    // The values lie inside the read ranges, for example 999 below 1000, because clamping would
    // otherwise make the two records differ.
    sent.userBps = {0, kBlock500k | 0x00060000u, 0, k125k, 0, 0};
    sent.txMailboxCount = 3;
    sent.txTimeoutMs = 999;
    sent.rxBufferCount = 123;
    sent.useDifferentBps = 1;
    sent.can1BpsIndex = 13;

    RepeaterConfig received;
    ApplySettingsBlock(received, BuildSettingsBlock(sent));
    EXPECT_EQ(received.userBps, sent.userBps);
    EXPECT_EQ(received.txMailboxCount, sent.txMailboxCount);
    EXPECT_EQ(received.txTimeoutMs, sent.txTimeoutMs);
    EXPECT_EQ(received.rxBufferCount, sent.rxBufferCount);
    EXPECT_EQ(received.useDifferentBps, sent.useDifferentBps);
    EXPECT_EQ(received.can1BpsIndex, sent.can1BpsIndex);
}

} // namespace

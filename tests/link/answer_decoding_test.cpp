// Decoding of answer data that needs no port; built for Windows as well.
#include <gtest/gtest.h>

#include "link/identification.h"
#include "link/protocol.h"
#include "link/status_commands.h"

TEST(StatusDecoding, CountersAreBigEndianInAnswerOrder)
{
    // Each channel has twelve four-byte counters: CAN0 in bytes 0-47, CAN1 in 48-95. Bytes 00 00
    // 01 2C give 300, and byte 44 is the top byte of CAN0's counter 11, which must come out as
    // 0x80000000 without sign trouble.
    StatusData data{};
    data[0] = 0x00, data[1] = 0x00, data[2] = 0x01, data[3] = 0x2C; // CAN0 txComplete
    data[44] = 0x80;                                                  // CAN0 crcError, top bit
    data[48 + 44 + 3] = 0x07;                                         // CAN1 crcError
    const StatusCounters c = DecodeStatusCounters(data);
    EXPECT_EQ(c.can0[0], 300u);
    EXPECT_EQ(c.can0[11], 0x80000000u);
    EXPECT_EQ(c.can1[11], 7u);
    EXPECT_EQ(c.can1[0], 0u);
}

TEST(IdentityClassification, FollowsTheFirstMatchingRow)
{
    struct Case {
        CommandResult result;
        DeviceIdentity id;
        IdentityOutcome outcome;
    };
    // The result is looked at before the identity: the last row carries a matching product and
    // firmware kind, yet BadHeader makes it OtherProduct. Only silence gets an outcome of its own
    // among the failures.
    const Case cases[] = {
        {CommandResult::Ok, {1, 2, 0xC1, 0xA1}, IdentityOutcome::Application},
        {CommandResult::Ok, {1, 2, 0xC1, 0xB1}, IdentityOutcome::Boot},
        {CommandResult::Ok, {1, 2, 0xC1, 0x00}, IdentityOutcome::OtherProduct},
        {CommandResult::Ok, {1, 2, 0xC2, 0xA1}, IdentityOutcome::OtherProduct},
        {CommandResult::NoAnswer, {}, IdentityOutcome::NoAnswer},
        {CommandResult::BadAnswer, {}, IdentityOutcome::OtherProduct},
        {CommandResult::BadHeader, {1, 2, 0xC1, 0xA1}, IdentityOutcome::OtherProduct},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyIdentity(c.result, c.id), c.outcome) << "result " << ResultCode(c.result);
}

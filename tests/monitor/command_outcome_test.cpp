/*
 * Checks the JudgeStatusReply overload that also takes the length of the answer's data. A status
 * byte is believed only if the result is ResultOk and there is data to hold it: with length 0 the
 * verdict is BadAnswer, although the status passed in is 0 and would otherwise mean Done.
 */
#include <gtest/gtest.h>

#include "protocol.h"
#include "status_reply.h"

namespace {

struct StatusReplyCase {
    const char* name;
    uint16_t result;
    uint16_t dataLength;
    uint8_t status;
    StatusReply reply;
};

TEST(StatusReplyRule, OnlyStatusZeroInASoundAnswerCountsAsDone)
{
    const StatusReplyCase cases[] = {
        {"done", ResultOk, 1, 0, StatusReply::Done},
        {"status 1", ResultOk, 1, 1, StatusReply::Refused},
        {"status 5", ResultOk, 1, 5, StatusReply::Refused},
        {"status 255", ResultOk, 1, 0xFF, StatusReply::Refused},
        {"no data", ResultOk, 0, 0, StatusReply::BadAnswer},
        {"no answer", ResultNoAnswer, 0, 0, StatusReply::NoAnswer},
        {"bad answer", ResultBadAnswer, 0, 0, StatusReply::BadAnswer},
        {"bad header", ResultBadHeader, 0, 0, StatusReply::BadHeader},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeStatusReply(c.result, c.dataLength, c.status), c.reply) << c.name;
}

} // namespace

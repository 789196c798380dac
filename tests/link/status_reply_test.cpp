/*
 * Runs JudgeStatusReply over a table that pairs the outcome of an exchange with the status byte of
 * its answer. The byte counts only when the outcome is Ok: 0 is Done and 1, 5 and 255 are all
 * Refused. The failure rows carry status 0 on purpose, so a judge that looked at the byte first
 * would report them as Done.
 */
#include <gtest/gtest.h>

#include "link/protocol.h"
#include "link/status_reply.h"

namespace {

struct StatusReplyCase {
    const char* name;
    CommandResult result;
    uint8_t status;
    StatusReply reply;
};

TEST(StatusReplyRule, OnlyStatusZeroInASoundAnswerCountsAsDone)
{
    const StatusReplyCase cases[] = {
        {"done", CommandResult::Ok, 0, StatusReply::Done},
        {"status 1", CommandResult::Ok, 1, StatusReply::Refused},
        {"status 5", CommandResult::Ok, 5, StatusReply::Refused},
        {"status 255", CommandResult::Ok, 0xFF, StatusReply::Refused},
        {"no answer", CommandResult::NoAnswer, 0, StatusReply::NoAnswer},
        {"bad answer", CommandResult::BadAnswer, 0, StatusReply::BadAnswer},
        {"bad header", CommandResult::BadHeader, 0, StatusReply::BadHeader},
        {"port lost", CommandResult::PortLost, 0, StatusReply::PortLost},
        {"refused before sending", CommandResult::BadArgument, 0, StatusReply::BadAnswer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeStatusReply(c.result, c.status), c.reply) << c.name;
}

} // namespace

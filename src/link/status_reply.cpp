/*
 * Folds a transaction's result and the device's status byte into one verdict; the status counts
 * only when the result is Ok.
 */
#include "link/status_reply.h"

StatusReply JudgeStatusReply(CommandResult result, uint8_t status)
{
    switch (result) {
    case CommandResult::Ok:
        return status == 0 ? StatusReply::Done : StatusReply::Refused;
    case CommandResult::NoAnswer:
        return StatusReply::NoAnswer;
    case CommandResult::BadHeader:
        return StatusReply::BadHeader;
    case CommandResult::PortLost:
        return StatusReply::PortLost;
    case CommandResult::BadAnswer:
    case CommandResult::BadArgument:
        // A command rejected for its argument is reported like a damaged answer.
        break;
    }
    return StatusReply::BadAnswer;
}

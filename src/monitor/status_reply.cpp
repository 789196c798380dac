/*
 * Reduces a command result and the device's status byte to one StatusReply.
 */
#include "status_reply.h"

StatusReply JudgeStatusReply(CommandResult result, uint8_t status)
{
    if (result == CommandResult::NoAnswer)
        return StatusReply::NoAnswer;
    if (result == CommandResult::BadHeader)
        return StatusReply::BadHeader;
    if (result != CommandResult::Ok)
        return StatusReply::BadAnswer;
    // The byte counts only after Ok: 0 is Done, 1 is Refused.
    return status == 0 ? StatusReply::Done : StatusReply::Refused;
}

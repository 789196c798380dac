#include "status_reply.h"

#include "protocol.h"

StatusReply JudgeStatusReply(uint16_t result, uint16_t dataLength, uint8_t status)
{
    if (result == ResultNoAnswer)
        return StatusReply::NoAnswer;
    if (result == ResultBadHeader)
        return StatusReply::BadHeader;
    if (result != ResultOk || dataLength != 1)
        return StatusReply::BadAnswer;
    return status == 0 ? StatusReply::Done : StatusReply::Refused;
}

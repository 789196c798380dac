#include "poll_status.h"

#include "protocol.h"

const char* PollStatusName(PollStatus status)
{
    switch (status) {
    case PollStatus::Ok:
        return "ok";
    case PollStatus::NoAnswer:
        return "no-answer";
    case PollStatus::BadAnswer:
        return "bad-answer";
    case PollStatus::ForeignAnswer:
        return "foreign-answer";
    }
    return "bad-answer";
}

PollStatus PollStatusOf(uint16_t result)
{
    switch (result) {
    case ResultOk:
        return PollStatus::Ok;
    case ResultNoAnswer:
        return PollStatus::NoAnswer;
    case ResultBadHeader:
        return PollStatus::ForeignAnswer;
    default:
        return PollStatus::BadAnswer;
    }
}

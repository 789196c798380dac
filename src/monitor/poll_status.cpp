#include "monitor/poll_status.h"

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

PollStatus PollStatusOf(CommandResult result)
{
    switch (result) {
    case CommandResult::Ok:
        return PollStatus::Ok;
    case CommandResult::NoAnswer:
        return PollStatus::NoAnswer;
    case CommandResult::BadHeader:
        return PollStatus::ForeignAnswer;
    case CommandResult::BadAnswer:
    case CommandResult::BadArgument:
        break;
    }
    return PollStatus::BadAnswer;
}

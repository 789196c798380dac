/*
 * Turns the result of a status read into a PollStatus and that status into its fixed lower-case
 * name. Both mappings fall back to the bad-answer case.
 */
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
    case PollStatus::PortLost:
        return "port-lost";
    }
    // Each enumerator returns above, so only a value cast from outside the enum gets here.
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
    case CommandResult::PortLost:
        return PollStatus::PortLost;
    // BadArgument has no status of its own and is counted as a bad answer.
    case CommandResult::BadAnswer:
    case CommandResult::BadArgument:
        break;
    }
    return PollStatus::BadAnswer;
}

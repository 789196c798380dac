#pragma once
#include <cstdint>

#include "link/protocol.h"

// Exit status of orvalenctl; scripts depend on these numbers.
inline constexpr int kExitOk = 0;
inline constexpr int kExitPortUnavailable = 1; // the port could not be opened; nothing sent
inline constexpr int kExitUsage = 2;           // bad usage, argument or input file; nothing sent
// 3, 4 and 5 are the result code of the failed exchange.
inline constexpr int kExitNoAnswer = 3;
inline constexpr int kExitBadAnswer = 4;
inline constexpr int kExitBadHeader = 5;
inline constexpr int kExitRefused = 6; // the device answered but refused, or is not this product
// The system refused what the run needed (a thread); what had started was
// stopped after its current exchange.
inline constexpr int kExitSystem = 7;
// The port went away during the run (USB adapter pulled); the result code of
// the failed exchange, as 3, 4 and 5.
inline constexpr int kExitPortLost = 8;
// settings diff: the repeater holds other settings than the file (as diff(1)).
inline constexpr int kExitDifferent = 1;
// Stopped by Ctrl+C (128 + SIGINT, as shells report it) before the work was done.
inline constexpr int kExitInterrupted = 130;

// The exit status an exchange's result ends orvalenctl with.
constexpr int ExitStatusOf(CommandResult result)
{
    switch (result) {
    case CommandResult::Ok:
        return kExitOk;
    case CommandResult::BadArgument:
        return kExitUsage;
    case CommandResult::NoAnswer:
        return kExitNoAnswer;
    case CommandResult::BadAnswer:
        return kExitBadAnswer;
    case CommandResult::BadHeader:
        return kExitBadHeader;
    case CommandResult::PortLost:
        return kExitPortLost;
    }
    return ResultCode(result);
}

// What scripts have always seen: a failed exchange exits with its own code.
static_assert(ExitStatusOf(CommandResult::BadArgument) == ResultCode(CommandResult::BadArgument) &&
              ExitStatusOf(CommandResult::NoAnswer) == ResultCode(CommandResult::NoAnswer) &&
              ExitStatusOf(CommandResult::BadAnswer) == ResultCode(CommandResult::BadAnswer) &&
              ExitStatusOf(CommandResult::BadHeader) == ResultCode(CommandResult::BadHeader) &&
              ExitStatusOf(CommandResult::PortLost) == ResultCode(CommandResult::PortLost));

#pragma once
#include <cstdint>

#include "link/protocol.h"

// What a command whose answer is one status byte came to (the settings write,
// the CAN reset). Only a sound answer with status 0 means the device did it.
enum class StatusReply {
    Done,
    Refused, // a sound answer with any other status
    NoAnswer,
    BadAnswer, // incomplete or damaged
    BadHeader, // from another address or command
    PortLost,  // the port went away before the answer was in
};

StatusReply JudgeStatusReply(CommandResult result, uint8_t status);

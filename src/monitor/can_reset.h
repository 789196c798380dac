#pragma once
#include <cstdint>

#include "command_report.h"
#include "protocol.h"

// The device answers with a status byte; only 0 means it reset its CAN side.
CommandReport JudgeCanReset(CommandResult result, uint8_t status);

#pragma once
#include <cstdint>

#include "command_report.h"

// The device answers with a status byte; only 0 means it reset its CAN side.
CommandReport JudgeCanReset(uint16_t result, uint16_t dataLength, uint8_t status);

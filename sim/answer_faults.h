#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/repeater_model.h"

namespace sim {

// Where an answer carries its status byte, if it has one.
std::optional<size_t> StatusOffset(uint8_t functionCode);

// Faults that mean the request never reached the firmware: nothing is done.
bool FaultPreventsExecution(const FaultRule& rule, uint8_t functionCode);

// Turns a sound answer into what the fault puts on the line.
void DamageAnswer(const FaultRule& rule, Reply& reply);

// A sound answer whose status says the request was refused.
std::vector<uint8_t> RefusalAnswer(const FaultRule& rule, const std::vector<uint8_t>& request);

} // namespace sim

#pragma once
#include <optional>
#include <string>

#include "sim/repeater_model.h"

namespace sim {

// The most bytes an extra or noise fault adds to one answer; far more than
// any receive buffer on the host side, and small enough to build at once.
inline constexpr uint32_t kMaxFaultByteCount = 4096;

// "FN[/SUB]:KIND[:count[:skip[:param]]]", numbers in C notation (0x15, 21),
// kinds as FaultKindNames lists them. Nothing when the text does not parse,
// or when an extra or noise byte count exceeds kMaxFaultByteCount.
std::optional<FaultRule> ParseFaultRule(const std::string& text);

// The kind names of ParseFaultRule, in FaultKind order, separated by '|'.
std::string FaultKindNames();

// "MAJOR.MINOR", each decimal 0..255.
bool ParseVersion(const std::string& text, uint8_t& major, uint8_t& minor);

// An unsigned number no larger than `limit`; base 0 takes C notation (0x15, 21).
std::optional<uint32_t> ParseNumber(const std::string& text, uint32_t limit, int base = 0);

} // namespace sim

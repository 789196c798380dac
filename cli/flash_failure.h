#pragma once
#include <string>

#include "cli/json_outcome.h"
#include "update/update_sequence.h"

namespace orvalenctl {

// Why an update failed: the kind and the words, "<step> failed[ at block
// 0x08004400]: <cause>".
struct FlashFailure {
    ErrorKind kind = ErrorKind::Refused;
    std::string text;
};

// For the failed `outcome` of an update of the repeater on `portPath`.
FlashFailure DescribeFlashFailure(const UpdateOutcome& outcome, const std::string& portPath);

} // namespace orvalenctl

#pragma once
#include <cstdint>
#include <string>

#include "command_report.h"
#include "identification.h"

// Text of the device-status field for an identification outcome.
std::string IdentityFieldText(IdentityOutcome outcome, const DeviceIdentity& identity);

struct VersionReadReport {
    std::string fieldText;
    CommandReport line;
};

VersionReadReport JudgeVersionRead(CommandResult result, const DeviceIdentity& identity);

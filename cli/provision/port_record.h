#pragma once
#include <chrono>
#include <string>

#include "cli/exit_codes.h"
#include "cli/json_outcome.h"
#include "link/port_discovery.h"

namespace orvalenctl {

// Whether the settings a port was given are known to be in the repeater.
enum class SettingsCheck {
    NotAsked,   // no settings file
    Verified,   // read back equal to what was written
    Differs,    // read back, and not what was written
    Unverified, // asked for, but the port failed before the read-back
};

// "-", "verified", "differs", "unverified".
const char* SettingsCheckName(SettingsCheck check);

// What was done on one port, for the summary and the report.
struct PortRecord {
    std::string port;
    PortDescription adapter;
    std::string versionBefore; // "app 2.5", "boot 1.3"; empty when never identified
    std::string versionAfter;  // the firmware that answered at the end
    SettingsCheck settings = SettingsCheck::NotAsked;
    int exitCode = kExitOk;
    ErrorKind kind = ErrorKind::Usage; // why the port failed; meaningless on success
    std::string reason;                // why the port failed; empty on success
    std::chrono::system_clock::time_point finished{};
    std::chrono::duration<double> elapsed{};
};

// "ok", "failed" or "stopped".
const char* ResultName(const PortRecord& record);

} // namespace orvalenctl

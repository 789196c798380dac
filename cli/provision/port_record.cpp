/*
 * Maps a port's settings check and exit code to fixed words.
 */
#include "cli/provision/port_record.h"

namespace orvalenctl {

const char* SettingsCheckName(SettingsCheck check)
{
    switch (check) {
    case SettingsCheck::NotAsked:
        break;
    case SettingsCheck::Verified:
        return "verified";
    case SettingsCheck::Differs:
        return "differs";
    case SettingsCheck::Unverified:
        return "unverified";
    }
    // Reached by NotAsked through its break, and by a value outside the enum.
    return "-";
}

const char* ResultName(const PortRecord& record)
{
    if (record.exitCode == kExitOk)
        return "ok";
    return record.exitCode == kExitInterrupted ? "stopped" : "failed";
}

} // namespace orvalenctl

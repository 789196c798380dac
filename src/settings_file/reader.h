#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "config/repeater_config.h"
#include "settings_file/finding.h"
#include "settings_file/json_codec.h"

namespace settingsfile {

// Why a settings file was refused, for a front end to word.
enum class SettingsFileProblem {
    None,
    Unreadable,     // missing, no permission, a read error: `cause` says why when the system did
    Directory,      // a folder was given
    NotRegularFile, // a FIFO, a device: refused before it is opened
    TooLarge,       // larger than kSettingsFileCap
    NotJson,        // not one JSON text
    Unusable,       // JSON, but not settings the repeater can be given: `finding` says why
};

struct SettingsFileRefusal {
    SettingsFileProblem problem = SettingsFileProblem::None;
    std::error_code cause;
    std::optional<Finding> finding;
};

// Reads and checks a settings file (the JSON 'settings read' prints), or
// `in` for "-", before anything is sent. Refuses nothing when `config` is
// ready to send, with `clamps` listing the values it changed on the way.
SettingsFileRefusal ReadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config,
                                     std::vector<SettingsClamp>& clamps);

} // namespace settingsfile

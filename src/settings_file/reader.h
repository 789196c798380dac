#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/settings_file/json_codec.h"
#include "config/repeater_config.h"

namespace orvalenctl {

// Why a settings file was refused, for a front end that words it itself.
enum class SettingsFileProblem {
    None,
    Unreadable,     // missing, no permission, a read error: the system says why
    Directory,      // a folder was given
    NotRegularFile, // a FIFO, a device: refused before it is opened
    TooLarge,       // larger than kSettingsFileCap
    NotJson,        // not one JSON text
    Unusable,       // JSON, but not settings the repeater can be given
};

struct SettingsFileRefusal {
    SettingsFileProblem problem = SettingsFileProblem::None;
    std::string message; // the whole refusal in orvalenctl's words; empty when the file is ready
    std::string detail;  // the system's reason (Unreadable) or what is wrong inside (Unusable), else empty
};

// Reads and checks a settings file (the JSON 'settings read' prints), or
// `in` for "-", before anything is sent. Refuses nothing when `config` is
// ready to send, with `clamps` listing the values it changed on the way.
SettingsFileRefusal ReadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config,
                                     std::vector<SettingsClamp>& clamps);

// The same, returning only the refusal's words: empty when `config` is ready.
std::string LoadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config,
                             std::vector<SettingsClamp>& clamps);

} // namespace orvalenctl

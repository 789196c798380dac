#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/settings_file/json_codec.h"
#include "config/repeater_config.h"

namespace orvalenctl {

// Reads and checks a settings file (the JSON 'settings read' prints), or
// `in` for "-", before anything is sent. Returns an empty text when `config`
// is ready to send, with `clamps` listing the values it changed on the way,
// else what is wrong, in words for the user.
std::string LoadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config,
                             std::vector<SettingsClamp>& clamps);

} // namespace orvalenctl

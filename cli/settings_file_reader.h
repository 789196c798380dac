#pragma once
#include <iosfwd>
#include <string>

#include "repeater_config.h"

namespace orvalenctl {

// Reads and checks a settings file (the JSON 'settings read' prints), or
// `in` for "-", before anything is sent. Returns an empty text when `config`
// is ready to send, else what is wrong, in words for the user.
std::string LoadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config);

} // namespace orvalenctl

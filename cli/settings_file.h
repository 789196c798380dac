#pragma once
#include <string>

#include "repeater_config.h"

namespace orvalenctl {

// Reads and checks a settings file (the JSON 'settings read' prints) before
// anything is sent. Returns an empty text when `config` is ready to send,
// else what is wrong, in words for the user.
std::string LoadSettingsFile(const std::string& path, RepeaterConfig& config);

} // namespace orvalenctl

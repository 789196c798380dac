#pragma once
#include <string>

#include "config/repeater_config.h"

namespace settingsfile {

// The settings as a settings file holds them: exactly what
// 'orvalenctl --json settings read > FILE' leaves in FILE, the success
// envelope included, on one line. The window saves with it, so a file made
// by either front end is the same file.
std::string SettingsFileText(const RepeaterConfig& config);

} // namespace settingsfile

#pragma once
#include <optional>
#include <string>

#include "link/settings_commands.h"

namespace sim {

// The settings block kept between runs of orvalen-sim: its seven words as
// text, one "0x%08X" a line, so a person can read and edit it.
std::optional<SettingsBlock> LoadSettingsFile(const std::string& path);
bool SaveSettingsFile(const std::string& path, const SettingsBlock& block);

} // namespace sim

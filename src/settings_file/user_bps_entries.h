#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>

#include "config/bps_setup.h"
#include "settings_file/finding.h"

namespace settingsfile {

// "User BPS 3" for the entry numbered 3 (counted from 1, as the window does):
// the entry's name in either language, as the panel's labels show it.
std::string UserBpsName(std::size_t number);

// One User BPS word as people read it: {"set","brp","ts1","ts2","sjw",
// "bitRate" (bit/s),"samplingPoint" (%),"valid"}; an empty word has no rate.
nlohmann::ordered_json DecodeUserBps(UserBpsSetup word);

// The word a readable entry stands for. "set" is required; a set entry needs
// "brp", "ts1" and "ts2", "sjw" is optional, and "bitRate", "samplingPoint"
// and "valid", which follow from the others, must agree with them when given.
// Returns nothing, or what is wrong, found at `key`[`entry`].
std::optional<Finding> EncodeUserBps(const nlohmann::json& entry, const std::string& key, int index,
                                     UserBpsSetup& word);

} // namespace settingsfile

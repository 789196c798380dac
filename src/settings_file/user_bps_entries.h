#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "config/bps_setup.h"

namespace orvalenctl {

// One User BPS word as people read it: {"set","brp","ts1","ts2","sjw",
// "bitRate" (bit/s),"samplingPoint" (%),"valid"}; an empty word has no rate.
nlohmann::ordered_json DecodeUserBps(UserBpsSetup word);

// The word a readable entry stands for. "set" is required; a set entry needs
// "brp", "ts1" and "ts2", "sjw" is optional, and "bitRate", "samplingPoint"
// and "valid", which follow from the others, must agree with them when given.
// Returns an empty text, or what is wrong, naming the entry as `name`.
std::string EncodeUserBps(const nlohmann::json& entry, const std::string& name, UserBpsSetup& word);

} // namespace orvalenctl

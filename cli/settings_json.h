#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "repeater_config.h"

namespace orvalenctl {

// {"userBps":[six words],"txMailboxCount":N,"txTimeoutMs":N,"rxBufferCount":N,
//  "useDifferentBps":0|1,"can1BpsIndex":N}
nlohmann::ordered_json SettingsToJson(const RepeaterConfig& config);

// Takes the settings object into `config` the way the configuration panel
// collects its controls (mailboxes 1 or 3, time-out and buffers clamped, the
// CAN1 index at most 15). Returns an empty text, or what is wrong with the
// object; `config` is then unusable.
std::string SettingsFromJson(const nlohmann::json& object, RepeaterConfig& config);

} // namespace orvalenctl

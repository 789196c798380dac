#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "config/repeater_config.h"

namespace orvalenctl {

// A value of a settings file the repeater cannot take as given, and what is
// sent in its place.
struct SettingsClamp {
    std::string field;
    uint64_t given = 0;
    uint64_t sent = 0;
};

// {"userBps":[six words],"userBpsDecoded":[six entries],"txMailboxCount":N,
//  "txTimeoutMs":N,"rxBufferCount":N,"useDifferentBps":0|1,"can1BpsIndex":N,
//  "can1BpsName":"125K BPS"}
nlohmann::ordered_json SettingsToJson(const RepeaterConfig& config);

// Takes the settings object into `config` the way the configuration panel
// collects its controls (mailboxes 1 or 3, time-out and buffers clamped, the
// CAN1 index at most 15), listing in `clamps` every value that changed on the
// way. The User BPS entries come as raw words, readable entries or both, the
// CAN1 rate as index, name or both; both forms must agree. Returns an empty
// text, or what is wrong with the object; `config` is then unusable.
std::string SettingsFromJson(const nlohmann::json& object, RepeaterConfig& config, std::vector<SettingsClamp>& clamps);

// "txTimeoutMs: 150 is sent as 200, the value the repeater takes."
std::string ClampNote(const SettingsClamp& clamp);

// [{"field","given","sent"}, ...]
nlohmann::ordered_json ClampsToJson(const std::vector<SettingsClamp>& clamps);

} // namespace orvalenctl

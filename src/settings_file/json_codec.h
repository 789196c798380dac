#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "config/repeater_config.h"
#include "settings_file/difference.h"
#include "settings_file/finding.h"

namespace settingsfile {

// A value of a settings file the repeater cannot take as given, and what is
// sent in its place.
struct SettingsClamp {
    Setting setting = Setting::TxTimeoutMs;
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
// CAN1 rate as index, name or both; both forms must agree. Returns nothing,
// or what is wrong with the object; `config` is then unusable.
std::optional<Finding> SettingsFromJson(const nlohmann::json& object, RepeaterConfig& config,
                                        std::vector<SettingsClamp>& clamps);

// [{"field","given","sent"}, ...]
nlohmann::ordered_json ClampsToJson(const std::vector<SettingsClamp>& clamps);

} // namespace settingsfile

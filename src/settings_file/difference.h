#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "config/repeater_config.h"

namespace orvalenctl {

// One setting that is not the same on both sides, as the settings file names
// it, with each side's value as JSON and in words.
struct SettingsDifference {
    std::string field;
    nlohmann::ordered_json repeater;
    nlohmann::ordered_json file;
    std::string repeaterText;
    std::string fileText;
};

// What the repeater would have to change to hold `file`, field by field, in
// the settings file's order; empty when both are the same.
std::vector<SettingsDifference> CompareSettings(const RepeaterConfig& repeater, const RepeaterConfig& file);

// CompareSettings with `file` judged as the repeater would hold it after a
// write: through the wire form and back, as 'settings diff' and the window's
// comparison judge a file.
std::vector<SettingsDifference> CompareWithFile(const RepeaterConfig& repeater, const RepeaterConfig& file);

// "txTimeoutMs: repeater 200 ms, file 500 ms", as 'settings diff' prints a
// difference and the window shows it.
std::string DifferenceLine(const SettingsDifference& difference);

// [{"field","repeater","file"}, ...]
nlohmann::ordered_json DifferencesToJson(const std::vector<SettingsDifference>& differences);

} // namespace orvalenctl

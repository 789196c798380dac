#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "config/repeater_config.h"

namespace settingsfile {

// The settings a settings file sets, in its order.
enum class Setting { UserBps, TxMailboxCount, TxTimeoutMs, RxBufferCount, UseDifferentBps, Can1BpsIndex };

// The key of `setting` in a settings file.
const char* KeyOf(Setting setting);

// One setting that is not the same on both sides, with each side's value as
// the repeater holds it: a User BPS word, a count, milliseconds, 0 or 1, the
// CAN1 index.
struct SettingsDifference {
    Setting setting = Setting::UserBps;
    int entry = -1; // the User BPS entry counted from 0, else -1
    int64_t repeater = 0;
    int64_t file = 0;
};

// "userBps[2]", "txTimeoutMs": the difference's place in the file.
std::string FieldOf(const SettingsDifference& difference);

// What the repeater would have to change to hold `file`, field by field, in
// the settings file's order; empty when both are the same.
std::vector<SettingsDifference> CompareSettings(const RepeaterConfig& repeater, const RepeaterConfig& file);

// `file` as the repeater would hold it after a write: through the wire form
// and back.
RepeaterConfig AsWritten(const RepeaterConfig& file);

// CompareSettings with `file` judged AsWritten, as 'settings diff' and the
// window's comparison judge a file.
std::vector<SettingsDifference> CompareWithFile(const RepeaterConfig& repeater, const RepeaterConfig& file);

// Puts the file's side of `difference` into `config`.
void TakeFileValue(RepeaterConfig& config, const SettingsDifference& difference);

// [{"field","repeater","file"}, ...]
nlohmann::ordered_json DifferencesToJson(const std::vector<SettingsDifference>& differences);

} // namespace settingsfile

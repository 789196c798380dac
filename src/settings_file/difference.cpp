/*
 * Finds where two repeater configurations differ and carries a chosen difference back into a
 * configuration. FieldsOf flattens each side into the same fixed sequence, and CompareSettings
 * pairs the two lists by position. CompareWithFile first sends the file's side through the
 * settings block, so it is judged in the form a write would leave. The differences can then be
 * named by their place in the file, listed as JSON or applied one at a time.
 */
#include "settings_file/difference.h"

#include <nlohmann/json.hpp>

#include "settings_file/keys.h"

namespace settingsfile {

namespace {

// Every field a settings file sets, as the repeater would hold it.
std::vector<SettingsDifference> FieldsOf(const RepeaterConfig& config)
{
    // The value goes into the repeater slot whichever side is being flattened; the file slot stays
    // 0 and CompareSettings does not read it.
    std::vector<SettingsDifference> fields;
    for (int entry = 0; entry < kUserBpsCount; ++entry)
        fields.push_back({Setting::UserBps, entry, config.userBps[entry], 0});
    fields.push_back({Setting::TxMailboxCount, -1, config.txMailboxCount, 0});
    fields.push_back({Setting::TxTimeoutMs, -1, config.txTimeoutMs, 0});
    fields.push_back({Setting::RxBufferCount, -1, config.rxBufferCount, 0});
    // A flag of 5 and a flag of 1 both become 1 and so count as equal.
    fields.push_back({Setting::UseDifferentBps, -1, config.useDifferentBps != 0 ? 1 : 0, 0});
    fields.push_back({Setting::Can1BpsIndex, -1, config.can1BpsIndex, 0});
    return fields;
}

} // namespace

const char* KeyOf(Setting setting)
{
    switch (setting) {
    case Setting::UserBps:
        return kUserBpsKey;
    case Setting::TxMailboxCount:
        return kMailboxKey;
    case Setting::TxTimeoutMs:
        return kTimeoutKey;
    case Setting::RxBufferCount:
        return kRxBuffersKey;
    case Setting::UseDifferentBps:
        return kDifferentBpsKey;
    case Setting::Can1BpsIndex:
        break;
    }
    return kCan1IndexKey;
}

std::string FieldOf(const SettingsDifference& difference)
{
    const std::string key = KeyOf(difference.setting);
    return difference.entry < 0 ? key : key + "[" + std::to_string(difference.entry) + "]";
}

std::vector<SettingsDifference> CompareSettings(const RepeaterConfig& repeater, const RepeaterConfig& file)
{
    const std::vector<SettingsDifference> held = FieldsOf(repeater);
    const std::vector<SettingsDifference> wanted = FieldsOf(file);
    std::vector<SettingsDifference> differences;
    // Index i names the same setting in both lists because FieldsOf pushes a fixed sequence. A
    // push that depended on the configuration would break this pairing.
    for (size_t i = 0; i < held.size(); ++i) {
        if (held[i].repeater != wanted[i].repeater)
            differences.push_back({held[i].setting, held[i].entry, held[i].repeater, wanted[i].repeater});
    }
    return differences;
}

RepeaterConfig AsWritten(const RepeaterConfig& file)
{
    // The block is applied to a fresh configuration, so the file contributes just what the block
    // carries.
    RepeaterConfig written;
    ApplySettingsBlock(written, BuildSettingsBlock(file));
    return written;
}

std::vector<SettingsDifference> CompareWithFile(const RepeaterConfig& repeater, const RepeaterConfig& file)
{
    return CompareSettings(repeater, AsWritten(file));
}

void TakeFileValue(RepeaterConfig& config, const SettingsDifference& difference)
{
    switch (difference.setting) {
    case Setting::UserBps:
        // Needs an entry from 0 to kUserBpsCount - 1, as FieldsOf gives for this setting.
        config.userBps[difference.entry] = static_cast<UserBpsSetup>(difference.file);
        return;
    case Setting::TxMailboxCount:
        config.txMailboxCount = static_cast<uint16_t>(difference.file);
        return;
    case Setting::TxTimeoutMs:
        config.txTimeoutMs = static_cast<uint16_t>(difference.file);
        return;
    case Setting::RxBufferCount:
        config.rxBufferCount = static_cast<uint16_t>(difference.file);
        return;
    case Setting::UseDifferentBps:
        config.useDifferentBps = static_cast<int32_t>(difference.file);
        return;
    case Setting::Can1BpsIndex:
        config.can1BpsIndex = static_cast<int32_t>(difference.file);
        return;
    }
}

nlohmann::ordered_json DifferencesToJson(const std::vector<SettingsDifference>& differences)
{
    // Starting from array() makes an empty comparison come out as [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SettingsDifference& difference : differences)
        list.push_back({{"field", FieldOf(difference)}, {"repeater", difference.repeater}, {"file", difference.file}});
    return list;
}

} // namespace settingsfile

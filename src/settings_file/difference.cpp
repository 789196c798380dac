#include "cli/settings_file/difference.h"

#include "res/texts_config.h"

namespace orvalenctl {

namespace {

struct SettingsField {
    std::string field;
    nlohmann::ordered_json value;
    std::string text;
};

std::string UserBpsText(UserBpsSetup word)
{
    return word == 0 ? "empty"
                     : FormatBpsSetup(word) + " (BRP " + std::to_string(BpsBrp(word)) + ", TS1 " +
                           std::to_string(BpsTs1(word)) + ", TS2 " + std::to_string(BpsTs2(word)) + ", SJW code " +
                           std::to_string(BpsSjw(word)) + ")";
}

std::string Can1Text(int32_t index)
{
    const bool known = index >= 0 && index < kCan1BpsIndexCount;
    return std::to_string(index) + (known ? std::string(" (") + kTextCan1BpsList[index] + ")" : std::string());
}

// Every field a settings file sets, as the repeater would hold it.
std::vector<SettingsField> FieldsOf(const RepeaterConfig& config)
{
    std::vector<SettingsField> fields;
    for (int entry = 0; entry < kUserBpsCount; ++entry) {
        const UserBpsSetup word = config.userBps[entry];
        fields.push_back({"userBps[" + std::to_string(entry) + "]", word, UserBpsText(word)});
    }
    fields.push_back({"txMailboxCount", config.txMailboxCount, std::to_string(config.txMailboxCount)});
    fields.push_back({"txTimeoutMs", config.txTimeoutMs, std::to_string(config.txTimeoutMs) + " ms"});
    fields.push_back({"rxBufferCount", config.rxBufferCount, std::to_string(config.rxBufferCount)});
    const int different = config.useDifferentBps != 0 ? 1 : 0;
    fields.push_back({"useDifferentBps", different, different != 0 ? "1 (CAN1 at its own rate)" : "0 (CAN0's rate)"});
    fields.push_back({"can1BpsIndex", config.can1BpsIndex, Can1Text(config.can1BpsIndex)});
    return fields;
}

} // namespace

std::vector<SettingsDifference> CompareSettings(const RepeaterConfig& repeater, const RepeaterConfig& file)
{
    const std::vector<SettingsField> held = FieldsOf(repeater);
    const std::vector<SettingsField> wanted = FieldsOf(file);
    std::vector<SettingsDifference> differences;
    for (size_t i = 0; i < held.size(); ++i) {
        if (held[i].value != wanted[i].value)
            differences.push_back({held[i].field, held[i].value, wanted[i].value, held[i].text, wanted[i].text});
    }
    return differences;
}

std::vector<SettingsDifference> CompareWithFile(const RepeaterConfig& repeater, const RepeaterConfig& file)
{
    RepeaterConfig written;
    ApplySettingsBlock(written, BuildSettingsBlock(file));
    return CompareSettings(repeater, written);
}

std::string DifferenceLine(const SettingsDifference& difference)
{
    return difference.field + ": repeater " + difference.repeaterText + ", file " + difference.fileText;
}

nlohmann::ordered_json DifferencesToJson(const std::vector<SettingsDifference>& differences)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SettingsDifference& difference : differences)
        list.push_back({{"field", difference.field}, {"repeater", difference.repeater}, {"file", difference.file}});
    return list;
}

} // namespace orvalenctl

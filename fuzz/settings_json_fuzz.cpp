// The settings file reader both front ends use: any text, parsed as the CLI parses
// it, then taken by the same rules. Whatever it accepts must survive the way
// to the device and back unchanged: written as JSON and read again, and
// packed into the settings block and unpacked.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "settings_file/json_codec.h"
#include "settings_file/keys.h"
#include "fuzz/fuzz_input.h"

namespace {

bool SameSettings(const RepeaterConfig& a, const RepeaterConfig& b)
{
    return a.userBps == b.userBps && a.txMailboxCount == b.txMailboxCount && a.txTimeoutMs == b.txTimeoutMs &&
           a.rxBufferCount == b.rxBufferCount && (a.useDifferentBps != 0) == (b.useDifferentBps != 0) &&
           a.can1BpsIndex == b.can1BpsIndex;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded())
        return 0;
    RepeaterConfig config;
    std::vector<settingsfile::SettingsClamp> clamps;
    if (settingsfile::SettingsFromJson(object, config, clamps))
        return 0;

    // What was clamped once is within range: read back, nothing changes again.
    RepeaterConfig again;
    std::vector<settingsfile::SettingsClamp> clampsAgain;
    const std::optional<settingsfile::Finding> problem = settingsfile::SettingsFromJson(
        nlohmann::json::parse(settingsfile::SettingsToJson(config).dump()), again, clampsAgain);
    FUZZ_CHECK(!problem);
    FUZZ_CHECK(clampsAgain.empty());
    FUZZ_CHECK(SameSettings(config, again));
    // Every key written is one the reader knows.
    const nlohmann::ordered_json written = settingsfile::SettingsToJson(config);
    for (const auto& item : written.items()) {
        const auto named = [&](const char* key) { return item.key() == key; };
        FUZZ_CHECK(std::any_of(std::begin(settingsfile::kSettingsKeys), std::end(settingsfile::kSettingsKeys), named));
    }

    // The CLI refuses a CAN1 index on an empty entry before sending.
    if (MissingCan1UserBpsEntry(config) != 0)
        return 0;
    RepeaterConfig fromDevice;
    ApplySettingsBlock(fromDevice, BuildSettingsBlock(config));
    FUZZ_CHECK(SameSettings(config, fromDevice));
    return 0;
}

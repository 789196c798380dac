/*
 * Converts settings between RepeaterConfig and JSON. Taking an object checks its keys first, so
 * the later at() calls find what they ask for, then takes the bit timings, the CAN1 flag and the
 * counts, stopping at the first problem. Fields are stored along the way, so a failure can leave
 * the config partly filled. Wrong types and unusable bit timings are refused, while counts within
 * their limit are adjusted the way the panel does it.
 */
#include "settings_json.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <tuple>

namespace orvalenctl {

namespace {

using nlohmann::json;

constexpr const char* kUserBpsKey = "userBps";
constexpr const char* kMailboxKey = "txMailboxCount";
constexpr const char* kTimeoutKey = "txTimeoutMs";
constexpr const char* kRxBuffersKey = "rxBufferCount";
constexpr const char* kDifferentBpsKey = "useDifferentBps";
constexpr const char* kCan1IndexKey = "can1BpsIndex";
// All of these must be present, and apart from the envelope keys no others are accepted. A new
// setting needs its key here, in SettingsToJson and in one of the Take functions.
constexpr const char* kKeys[] = {kUserBpsKey, kMailboxKey, kTimeoutKey, kRxBuffersKey, kDifferentBpsKey, kCan1IndexKey};

// The fields every --json result of orvalenctl starts with; a file saved from
// 'settings read' carries them and is taken as it is.
constexpr const char* kEnvelopeKeys[] = {"ok", "exitCode"};

// The limit before clamping: 65535 is passed on to be clamped, 65536 is refused.
constexpr uint64_t kMaxEditNumber = 0xFFFF;

std::string HexWord(uint64_t word)
{
    // The width of 8 is a minimum. A full 64-bit value takes 16 digits, which with "0x" and the
    // terminator makes 19 bytes and still fits.
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(word));
    return text;
}

std::string CheckKeys(const json& object)
{
    if (!object.is_object())
        return "the settings must be one JSON object";
    // Unknown keys are looked for before missing ones, so a misspelt key is reported by the name
    // the user typed.
    for (const auto& item : object.items()) {
        const auto named = [&](const char* key) { return item.key() == key; };
        if (std::none_of(std::begin(kKeys), std::end(kKeys), named) &&
            std::none_of(std::begin(kEnvelopeKeys), std::end(kEnvelopeKeys), named))
            return "unknown key \"" + item.key() + "\"";
    }
    for (const char* key : kKeys) {
        if (!object.contains(key))
            return std::string("missing key \"") + key + "\"";
    }
    return {};
}

std::string TakeNumber(const json& item, const std::string& name, uint64_t max, uint64_t& value)
{
    // The parser stores whole numbers without a sign as unsigned, so -1, 5.0 and "5" all fail the
    // type test, which comes first to keep get() off other types. `value` is unchanged on a
    // problem.
    if (!item.is_number_unsigned() || item.get<uint64_t>() > max)
        return name + " must be a whole number from 0 to " + std::to_string(max);
    value = item.get<uint64_t>();
    return {};
}

std::string TakeUserBps(const json& item, RepeaterConfig& config)
{
    if (!item.is_array() || item.size() != kUserBpsCount)
        return "userBps must be an array of six numbers";
    for (int entry = 0; entry < kUserBpsCount; ++entry) {
        const std::string name = "userBps[" + std::to_string(entry) + "]";
        uint64_t word = 0;
        if (std::string problem = TakeNumber(item[entry], name, 0xFFFFFFFFu, word); !problem.empty())
            return problem;
        // A word that UserBpsOrEmpty would change is refused, so the file's timing is never
        // silently replaced. The cast loses nothing, since TakeNumber has limited the word to 32
        // bits.
        if (UserBpsOrEmpty(static_cast<uint32_t>(word)) != word)
            return name + " (User BPS " + std::to_string(entry + 1) + ") " + HexWord(word) +
                   " is not a usable bit timing: give 0 for an empty entry, or a word with bit 31 set whose BRP, TS1 "
                   "and TS2 (TS1 above TS2) give 10 to 1000 kbit/s";
        config.userBps[entry] = static_cast<UserBpsSetup>(word);
    }
    return {};
}

// Accepts true and false as well as 1 and 0. A number such as 2 gives a problem text, and the flag
// is then set to 0.
std::string TakeFlag(const json& item, int32_t& flag)
{
    if (item.is_boolean()) {
        flag = item.get<bool>() ? 1 : 0;
        return {};
    }
    uint64_t value = 0;
    std::string problem = TakeNumber(item, kDifferentBpsKey, 1, value);
    flag = static_cast<int32_t>(value);
    return problem;
}

std::string TakeCounts(const json& object, RepeaterConfig& config)
{
    uint64_t mailboxes = 0, timeout = 0, rxBuffers = 0, can1Index = 0;
    // The tuples carry pointers because the list holds const copies; through them each number
    // reaches its local variable. The config is not touched until all four numbers have passed.
    for (auto [key, max, value] : {std::tuple{kMailboxKey, kMaxEditNumber, &mailboxes},
                                   std::tuple{kTimeoutKey, kMaxEditNumber, &timeout},
                                   std::tuple{kRxBuffersKey, kMaxEditNumber, &rxBuffers},
                                   std::tuple{kCan1IndexKey, uint64_t{std::numeric_limits<int32_t>::max()}, &can1Index}}) {
        if (std::string problem = TakeNumber(object.at(key), key, max, *value); !problem.empty())
            return problem;
    }
    // The panel shows "Max Used" for any count above 1 and collects it as 3.
    config.txMailboxCount = TxMailboxCountFromListPosition(mailboxes > 1 ? 1 : 0);
    // Numbers up to 65535 are exact as double, so the collector gets just what the file gave.
    config.txTimeoutMs = CollectTxTimeoutMs(static_cast<double>(timeout)).value;
    config.rxBufferCount = CollectRxBufferCount(static_cast<double>(rxBuffers)).value;
    // The limit of the largest int32_t in the table above keeps this cast from overflowing.
    config.can1BpsIndex = Can1BpsIndexFromListPosition(static_cast<int>(can1Index));
    return {};
}

} // namespace

nlohmann::ordered_json SettingsToJson(const RepeaterConfig& config)
{
    // The ordered type keeps the keys in the sequence written here. Any non-zero flag is written
    // as 1, since TakeFlag would refuse a larger number when the output is read back.
    return nlohmann::ordered_json{
        {kUserBpsKey, config.userBps},
        {kMailboxKey, config.txMailboxCount},
        {kTimeoutKey, config.txTimeoutMs},
        {kRxBuffersKey, config.rxBufferCount},
        {kDifferentBpsKey, config.useDifferentBps != 0 ? 1 : 0},
        {kCan1IndexKey, config.can1BpsIndex},
    };
}

std::string SettingsFromJson(const json& object, RepeaterConfig& config)
{
    if (std::string problem = CheckKeys(object); !problem.empty())
        return problem;
    if (std::string problem = TakeUserBps(object.at(kUserBpsKey), config); !problem.empty())
        return problem;
    if (std::string problem = TakeFlag(object.at(kDifferentBpsKey), config.useDifferentBps); !problem.empty())
        return problem;
    return TakeCounts(object, config);
}

} // namespace orvalenctl

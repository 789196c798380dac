#include "cli/settings_file/json_codec.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <strings.h>
#include <tuple>

#include "cli/settings_file/keys.h"
#include "cli/settings_file/user_bps_entries.h"
#include "cli/words.h"
#include "res/texts_config.h"

namespace orvalenctl {

namespace {

using nlohmann::json;

// The fields every --json result of orvalenctl starts with; a file saved from
// 'settings read' carries them and is taken as it is.
constexpr const char* kEnvelopeKeys[] = {"ok", "exitCode"};

constexpr uint64_t kMaxEditNumber = 0xFFFF;

using UserBpsWords = std::array<UserBpsSetup, kUserBpsCount>;

std::string HexWord(uint64_t word)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(word));
    return text;
}

std::string CheckKeys(const json& object)
{
    if (!object.is_object())
        return "the settings must be one JSON object";
    for (const auto& item : object.items()) {
        const auto named = [&](const char* key) { return item.key() == key; };
        if (std::none_of(std::begin(kSettingsKeys), std::end(kSettingsKeys), named) &&
            std::none_of(std::begin(kEnvelopeKeys), std::end(kEnvelopeKeys), named))
            return "unknown key \"" + item.key() + "\"";
    }
    for (const char* key : kRequiredSettingsKeys) {
        if (!object.contains(key))
            return std::string("missing key \"") + key + "\"";
    }
    for (auto [one, other] : {std::pair{kUserBpsKey, kDecodedKey}, std::pair{kCan1IndexKey, kCan1NameKey}}) {
        if (!object.contains(one) && !object.contains(other))
            return std::string("missing key \"") + one + "\" (or \"" + other + "\")";
    }
    return {};
}

std::string TakeNumber(const json& item, const std::string& name, uint64_t max, uint64_t& value)
{
    if (!item.is_number_unsigned() || item.get<uint64_t>() > max)
        return name + " must be a whole number from 0 to " + std::to_string(max);
    value = item.get<uint64_t>();
    return {};
}

std::string UnusableWord(const std::string& name, int entry, uint64_t word)
{
    return name + " (" + UserBpsName(entry + 1) + ") " + HexWord(word) +
           " is not a usable bit timing: give 0 for an empty entry, or a word with bit 31 set whose BRP, TS1 "
           "and TS2 (TS1 above TS2) give 10 to 1000 kbit/s";
}

std::string TakeRawUserBps(const json& item, UserBpsWords& words)
{
    if (!item.is_array() || item.size() != kUserBpsCount)
        return "userBps must be an array of six numbers";
    for (int entry = 0; entry < kUserBpsCount; ++entry) {
        const std::string name = "userBps[" + std::to_string(entry) + "]";
        uint64_t word = 0;
        if (std::string problem = TakeNumber(item[entry], name, 0xFFFFFFFFu, word); !problem.empty())
            return problem;
        if (UserBpsOrEmpty(static_cast<uint32_t>(word)) != word)
            return UnusableWord(name, entry, word);
        words[entry] = static_cast<UserBpsSetup>(word);
    }
    return {};
}

std::string TakeDecodedUserBps(const json& item, UserBpsWords& words)
{
    if (!item.is_array() || item.size() != kUserBpsCount)
        return "userBpsDecoded must be an array of six entries";
    for (int entry = 0; entry < kUserBpsCount; ++entry) {
        const std::string name = "userBpsDecoded[" + std::to_string(entry) + "]";
        if (std::string problem = EncodeUserBps(item[entry], name, words[entry]); !problem.empty())
            return problem;
        if (UserBpsOrEmpty(words[entry]) != words[entry])
            return UnusableWord(name, entry, words[entry]);
    }
    return {};
}

// Raw words, readable entries, or both when they say the same.
std::string TakeUserBps(const json& object, RepeaterConfig& config)
{
    UserBpsWords raw{}, decoded{};
    const bool hasRaw = object.contains(kUserBpsKey), hasDecoded = object.contains(kDecodedKey);
    if (hasRaw) {
        if (std::string problem = TakeRawUserBps(object.at(kUserBpsKey), raw); !problem.empty())
            return problem;
    }
    if (hasDecoded) {
        if (std::string problem = TakeDecodedUserBps(object.at(kDecodedKey), decoded); !problem.empty())
            return problem;
    }
    // The readable form names no bits 19-30: the raw word, which keeps them,
    // agrees when the named fields do.
    for (int entry = 0; hasRaw && hasDecoded && entry < kUserBpsCount; ++entry) {
        if ((raw[entry] & kBpsFieldBits) != decoded[entry])
            return "userBps[" + std::to_string(entry) + "] " + HexWord(raw[entry]) + " and userBpsDecoded[" +
                   std::to_string(entry) + "] (" + HexWord(decoded[entry]) +
                   ") disagree; edit one of them and remove the other";
    }
    config.userBps = hasRaw ? raw : decoded;
    return {};
}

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

// The list position of a CAN1 rate name, as the panel's list spells it
// (either case); -1 when there is none.
int Can1IndexOfName(const std::string& name)
{
    for (int index = 0; index < kCan1BpsIndexCount; ++index) {
        if (strcasecmp(name.c_str(), kTextCan1BpsList[index]) == 0)
            return index;
    }
    return -1;
}

std::string Can1NameChoices()
{
    std::string names;
    for (const char* name : kTextCan1BpsList)
        names += std::string(names.empty() ? "" : ", ") + "\"" + name + "\"";
    return names;
}

// The CAN1 index as given, by number, name or both when they say the same.
std::string TakeCan1Index(const json& object, uint64_t& index)
{
    if (object.contains(kCan1IndexKey)) {
        const uint64_t max = std::numeric_limits<int32_t>::max();
        if (std::string problem = TakeNumber(object.at(kCan1IndexKey), kCan1IndexKey, max, index); !problem.empty())
            return problem;
    }
    if (!object.contains(kCan1NameKey))
        return {};
    const json& name = object.at(kCan1NameKey);
    const int named = name.is_string() ? Can1IndexOfName(name.get<std::string>()) : -1;
    if (named < 0)
        return std::string(kCan1NameKey) + " must be one of " + Can1NameChoices();
    if (object.contains(kCan1IndexKey) && index != static_cast<uint64_t>(named))
        return std::string(kCan1IndexKey) + " " + std::to_string(index) + " and " + kCan1NameKey + " " + name.dump() +
               " disagree; edit one of them and remove the other";
    index = static_cast<uint64_t>(named);
    return {};
}

void NoteClamp(std::vector<SettingsClamp>& clamps, const char* field, uint64_t given, uint64_t sent)
{
    if (given != sent)
        clamps.push_back({field, given, sent});
}

std::string TakeCounts(const json& object, RepeaterConfig& config, std::vector<SettingsClamp>& clamps)
{
    uint64_t mailboxes = 0, timeout = 0, rxBuffers = 0, can1Index = 0;
    for (auto [key, value] : {std::tuple{kMailboxKey, &mailboxes}, std::tuple{kTimeoutKey, &timeout},
                              std::tuple{kRxBuffersKey, &rxBuffers}}) {
        if (std::string problem = TakeNumber(object.at(key), key, kMaxEditNumber, *value); !problem.empty())
            return problem;
    }
    if (std::string problem = TakeCan1Index(object, can1Index); !problem.empty())
        return problem;
    // The panel shows "Max Used" for any count above 1 and collects it as 3.
    config.txMailboxCount = TxMailboxCountFromListPosition(mailboxes > 1 ? 1 : 0);
    config.txTimeoutMs = CollectTxTimeoutMs(static_cast<double>(timeout)).value;
    config.rxBufferCount = CollectRxBufferCount(static_cast<double>(rxBuffers)).value;
    config.can1BpsIndex = Can1BpsIndexFromListPosition(static_cast<int>(can1Index));
    NoteClamp(clamps, kMailboxKey, mailboxes, config.txMailboxCount);
    NoteClamp(clamps, kTimeoutKey, timeout, config.txTimeoutMs);
    NoteClamp(clamps, kRxBuffersKey, rxBuffers, config.rxBufferCount);
    NoteClamp(clamps, kCan1IndexKey, can1Index, static_cast<uint64_t>(config.can1BpsIndex));
    return {};
}

} // namespace

nlohmann::ordered_json SettingsToJson(const RepeaterConfig& config)
{
    nlohmann::ordered_json decoded = nlohmann::ordered_json::array();
    for (const UserBpsSetup word : config.userBps)
        decoded.push_back(DecodeUserBps(word));
    const bool knownIndex = config.can1BpsIndex >= 0 && config.can1BpsIndex < kCan1BpsIndexCount;
    return nlohmann::ordered_json{
        {kUserBpsKey, config.userBps},
        {kDecodedKey, decoded},
        {kMailboxKey, config.txMailboxCount},
        {kTimeoutKey, config.txTimeoutMs},
        {kRxBuffersKey, config.rxBufferCount},
        {kDifferentBpsKey, config.useDifferentBps != 0 ? 1 : 0},
        {kCan1IndexKey, config.can1BpsIndex},
        {kCan1NameKey, knownIndex ? json(kTextCan1BpsList[config.can1BpsIndex]) : json()},
    };
}

std::string SettingsFromJson(const json& object, RepeaterConfig& config, std::vector<SettingsClamp>& clamps)
{
    clamps.clear();
    if (std::string problem = CheckKeys(object); !problem.empty())
        return problem;
    if (std::string problem = TakeUserBps(object, config); !problem.empty())
        return problem;
    if (std::string problem = TakeFlag(object.at(kDifferentBpsKey), config.useDifferentBps); !problem.empty())
        return problem;
    return TakeCounts(object, config, clamps);
}

std::string ClampNote(const SettingsClamp& clamp)
{
    return clamp.field + ": " + std::to_string(clamp.given) + " is sent as " + std::to_string(clamp.sent) +
           ", the value the repeater takes.";
}

nlohmann::ordered_json ClampsToJson(const std::vector<SettingsClamp>& clamps)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SettingsClamp& clamp : clamps)
        list.push_back({{"field", clamp.field}, {"given", clamp.given}, {"sent", clamp.sent}});
    return list;
}

} // namespace orvalenctl

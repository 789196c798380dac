/*
 * Converts a repeater configuration to the settings file's JSON and back. Reading goes in stages,
 * keys first, then the User BPS table, the flag and the counts, and stops at the first finding.
 * The table and the CAN1 rate can each be given in two forms, which must agree when both are
 * there. A count that passes its number check may still be adjusted, which is recorded as a clamp
 * and not refused. The configuration is filled as the stages pass, so a finding can leave it
 * partly changed.
 */
#include "settings_file/json_codec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <strings.h>
#include <tuple>

#include "res/texts_config.h"
#include "settings_file/keys.h"
#include "settings_file/user_bps_entries.h"

namespace settingsfile {

namespace {

using nlohmann::json;

// The fields every --json result of orvalenctl starts with; a file saved from
// 'settings read' carries them and is taken as it is.
constexpr const char* kEnvelopeKeys[] = {"ok", "exitCode"};

// The panel's numeric edits hold at most this.
constexpr uint64_t kMaxEditNumber = 0xFFFF;
constexpr uint64_t kMaxWord = 0xFFFFFFFFu;

using UserBpsWords = std::array<UserBpsSetup, kUserBpsCount>;

Finding Found(Fault fault, const std::string& key = {}, int entry = -1)
{
    Finding finding;
    finding.fault = fault;
    finding.key = key;
    finding.entry = entry;
    return finding;
}

std::optional<Finding> CheckKeys(const json& object)
{
    // items() would also walk an array, with its indices as keys, so anything but an object stops
    // here.
    if (!object.is_object())
        return Found(Fault::NotAnObject);
    for (const auto& item : object.items()) {
        const auto named = [&](const char* key) { return item.key() == key; };
        if (std::none_of(std::begin(kSettingsKeys), std::end(kSettingsKeys), named) &&
            std::none_of(std::begin(kEnvelopeKeys), std::end(kEnvelopeKeys), named))
            return Found(Fault::UnknownKey, item.key());
    }
    // A key that the later stages read with object.at without testing for it has to be in this
    // list, because at throws when the key is missing.
    for (const char* key : kRequiredSettingsKeys) {
        if (!object.contains(key))
            return Found(Fault::MissingKey, key);
    }
    // One form of each pair is enough. When both are missing, the finding carries both keys so
    // that the message can offer either.
    for (auto [one, other] : {std::pair{kUserBpsKey, kDecodedKey}, std::pair{kCan1IndexKey, kCan1NameKey}}) {
        if (!object.contains(one) && !object.contains(other)) {
            Finding finding = Found(Fault::MissingEitherKey, one);
            finding.otherKey = other;
            return finding;
        }
    }
    return std::nullopt;
}

std::optional<Finding> TakeNumber(const json& item, const std::string& key, int entry, uint64_t max, uint64_t& value)
{
    // The parser stores a whole number without a sign as unsigned, so -1, 3.0 and a quoted "3" all
    // fail the type test before get is reached. The limit itself is still accepted. On a finding,
    // value is left as the caller set it.
    if (!item.is_number_unsigned() || item.get<uint64_t>() > max) {
        Finding finding = Found(Fault::OutOfRange, key, entry);
        finding.limit = max;
        return finding;
    }
    value = item.get<uint64_t>();
    return std::nullopt;
}

Finding UnusableWord(const std::string& key, int entry, uint64_t word)
{
    Finding finding = Found(Fault::UnusableWord, key, entry);
    finding.value = word;
    return finding;
}

std::optional<Finding> TakeRawUserBps(const json& item, UserBpsWords& words)
{
    // The exact size is required because the loop below indexes the array without a further check.
    if (!item.is_array() || item.size() != kUserBpsCount)
        return Found(Fault::NotSixWords, kUserBpsKey);
    for (int entry = 0; entry < kUserBpsCount; ++entry) {
        uint64_t word = 0;
        if (auto finding = TakeNumber(item[entry], kUserBpsKey, entry, kMaxWord, word))
            return finding;
        // TakeNumber has already held the word to 32 bits, so the cast loses nothing. A word that
        // UserBpsOrEmpty would change is refused here, not silently replaced.
        if (UserBpsOrEmpty(static_cast<uint32_t>(word)) != word)
            return UnusableWord(kUserBpsKey, entry, word);
        words[entry] = static_cast<UserBpsSetup>(word);
    }
    return std::nullopt;
}

std::optional<Finding> TakeDecodedUserBps(const json& item, UserBpsWords& words)
{
    if (!item.is_array() || item.size() != kUserBpsCount)
        return Found(Fault::NotSixEntries, kDecodedKey);
    for (int entry = 0; entry < kUserBpsCount; ++entry) {
        // The key and entry are handed on so that a finding from inside the entry can say where it
        // is.
        if (auto finding = EncodeUserBps(item[entry], kDecodedKey, entry, words[entry]))
            return finding;
        if (UserBpsOrEmpty(words[entry]) != words[entry])
            return UnusableWord(kDecodedKey, entry, words[entry]);
    }
    return std::nullopt;
}

// Raw words, readable entries, or both when they say the same.
std::optional<Finding> TakeUserBps(const json& object, RepeaterConfig& config)
{
    UserBpsWords raw{}, decoded{};
    const bool hasRaw = object.contains(kUserBpsKey), hasDecoded = object.contains(kDecodedKey);
    if (hasRaw) {
        if (auto finding = TakeRawUserBps(object.at(kUserBpsKey), raw))
            return finding;
    }
    if (hasDecoded) {
        if (auto finding = TakeDecodedUserBps(object.at(kDecodedKey), decoded))
            return finding;
    }
    // The readable form names no bits 19-30: the raw word, which keeps them,
    // agrees when the named fields do.
    for (int entry = 0; hasRaw && hasDecoded && entry < kUserBpsCount; ++entry) {
        // Just the raw side needs the mask. A raw 0x8014F00F differs from a decoded 0x8004F00F in
        // bit 20 alone, so the two agree.
        if ((raw[entry] & kBpsFieldBits) != decoded[entry]) {
            Finding finding = Found(Fault::WordsDisagree, kUserBpsKey, entry);
            finding.otherKey = kDecodedKey;
            finding.value = raw[entry];
            finding.other = decoded[entry];
            return finding;
        }
    }
    // The raw words win when both forms are there, which keeps the bits that the readable form
    // cannot express.
    config.userBps = hasRaw ? raw : decoded;
    return std::nullopt;
}

std::optional<Finding> TakeFlag(const json& item, int32_t& flag)
{
    // Both true/false and the numbers 0 and 1 are taken; SettingsToJson itself writes the number.
    if (item.is_boolean()) {
        flag = item.get<bool>() ? 1 : 0;
        return std::nullopt;
    }
    uint64_t value = 0;
    std::optional<Finding> finding = TakeNumber(item, kDifferentBpsKey, -1, 1, value);
    // After a finding, value is still 0, so the flag is set to 0 even though the input was
    // refused.
    flag = static_cast<int32_t>(value);
    return finding;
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

// The CAN1 index as given, by number, name or both when they say the same.
std::optional<Finding> TakeCan1Index(const json& object, uint64_t& index)
{
    if (object.contains(kCan1IndexKey)) {
        // The limit is only what the later cast to int can hold. A number past the end of the rate
        // list is not refused here; it goes on to Can1BpsIndexFromListPosition, and any change
        // made there is noted as a clamp.
        const uint64_t max = std::numeric_limits<int32_t>::max();
        if (auto finding = TakeNumber(object.at(kCan1IndexKey), kCan1IndexKey, -1, max, index))
            return finding;
    }
    if (!object.contains(kCan1NameKey))
        return std::nullopt;
    const json& name = object.at(kCan1NameKey);
    // Anything but a string counts as an unknown name, including the null that SettingsToJson
    // writes for an index outside the list.
    const int named = name.is_string() ? Can1IndexOfName(name.get<std::string>()) : -1;
    if (named < 0)
        return Found(Fault::UnknownCan1Name, kCan1NameKey);
    if (object.contains(kCan1IndexKey) && index != static_cast<uint64_t>(named)) {
        Finding finding = Found(Fault::Can1FormsDisagree, kCan1IndexKey);
        finding.otherKey = kCan1NameKey;
        finding.value = index;
        finding.given = name.dump();
        return finding;
    }
    // With both forms present this changes nothing, since they were just found equal; with the
    // name alone it supplies the index.
    index = static_cast<uint64_t>(named);
    return std::nullopt;
}

void NoteClamp(std::vector<SettingsClamp>& clamps, Setting setting, uint64_t given, uint64_t sent)
{
    if (given != sent)
        clamps.push_back({setting, given, sent});
}

std::optional<Finding> TakeCounts(const json& object, RepeaterConfig& config, std::vector<SettingsClamp>& clamps)
{
    // All four numbers are read into locals before any is stored, so a finding in this stage
    // leaves the counts and the CAN1 index in config untouched.
    uint64_t mailboxes = 0, timeout = 0, rxBuffers = 0, can1Index = 0;
    for (auto [key, value] : {std::tuple{kMailboxKey, &mailboxes}, std::tuple{kTimeoutKey, &timeout},
                              std::tuple{kRxBuffersKey, &rxBuffers}}) {
        if (auto finding = TakeNumber(object.at(key), key, -1, kMaxEditNumber, *value))
            return finding;
    }
    if (auto finding = TakeCan1Index(object, can1Index))
        return finding;
    // The panel shows "Max Used" for any count above 1 and collects it as 3.
    config.txMailboxCount = TxMailboxCountFromListPosition(mailboxes > 1 ? 1 : 0);
    config.txTimeoutMs = CollectTxTimeoutMs(static_cast<double>(timeout)).value;
    config.rxBufferCount = CollectRxBufferCount(static_cast<double>(rxBuffers)).value;
    config.can1BpsIndex = Can1BpsIndexFromListPosition(static_cast<int>(can1Index));
    // Each note compares the number as given with the one stored. A mailbox count of 2 is stored
    // as 3 and noted as given 2, sent 3, while a given 3 leaves no note.
    NoteClamp(clamps, Setting::TxMailboxCount, mailboxes, config.txMailboxCount);
    NoteClamp(clamps, Setting::TxTimeoutMs, timeout, config.txTimeoutMs);
    NoteClamp(clamps, Setting::RxBufferCount, rxBuffers, config.rxBufferCount);
    NoteClamp(clamps, Setting::Can1BpsIndex, can1Index, static_cast<uint64_t>(config.can1BpsIndex));
    return std::nullopt;
}

} // namespace

nlohmann::ordered_json SettingsToJson(const RepeaterConfig& config)
{
    nlohmann::ordered_json decoded = nlohmann::ordered_json::array();
    for (const UserBpsSetup word : config.userBps)
        decoded.push_back(DecodeUserBps(word));
    // Guards the lookup in the name list. An index outside it is still written as a number, with
    // null for its name.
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

std::optional<Finding> SettingsFromJson(const json& object, RepeaterConfig& config, std::vector<SettingsClamp>& clamps)
{
    // Emptied before the first check, so a refused file does not leave clamps from an earlier call
    // behind.
    clamps.clear();
    if (auto finding = CheckKeys(object))
        return finding;
    if (auto finding = TakeUserBps(object, config))
        return finding;
    if (auto finding = TakeFlag(object.at(kDifferentBpsKey), config.useDifferentBps))
        return finding;
    return TakeCounts(object, config, clamps);
}

nlohmann::ordered_json ClampsToJson(const std::vector<SettingsClamp>& clamps)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The bare key is enough to name the field, because clamps are noted just for settings outside
    // the User BPS table.
    for (const SettingsClamp& clamp : clamps)
        list.push_back({{"field", KeyOf(clamp.setting)}, {"given", clamp.given}, {"sent", clamp.sent}});
    return list;
}

} // namespace settingsfile

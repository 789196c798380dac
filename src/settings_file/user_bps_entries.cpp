/*
 * Converts one User BPS word to its readable JSON entry and back. Decoding derives every member
 * from the word. Encoding checks the keys, composes the word from its fields, then decodes that
 * word again and compares the result with the derived members the entry gives, so both directions
 * share one set of formulas. The first fault ends the work and is returned with its place.
 */
#include "settings_file/user_bps_entries.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "settings_file/keys.h"

namespace settingsfile {

namespace {

using nlohmann::json;

// To one decimal, as the panel shows them; dividing last gives the double
// that reads back as that decimal, so a file saved from 'settings read'
// compares equal to what it decodes to.
double RoundedToTenths(double value)
{
    // For example, 87.46 becomes 874.6, rounds to 875 and gives 87.5.
    return std::round(value * 10.0) / 10.0;
}

// The place of a finding in entry `index` of `key`.
Finding At(Fault fault, const std::string& key, int index, const std::string& member = {})
{
    Finding finding;
    finding.fault = fault;
    finding.key = key;
    finding.entry = index;
    finding.member = member;
    return finding;
}

// Has to run before the entry is read any further: it establishes that the entry is an object with
// a boolean "set", which EncodeUserBps then fetches without a test of its own.
std::optional<Finding> CheckEntryKeys(const json& entry, const std::string& key, int index)
{
    if (!entry.is_object())
        return At(Fault::EntryNotObject, key, index);
    // An unknown key is refused rather than skipped, since a misspelt optional member such as
    // "sjw" would otherwise be dropped without a word.
    for (const auto& item : entry.items()) {
        const auto named = [&](const char* known) { return item.key() == known; };
        if (item.key() != kSetKey && std::none_of(std::begin(kEntryFieldKeys), std::end(kEntryFieldKeys), named) &&
            std::none_of(std::begin(kEntryDerivedKeys), std::end(kEntryDerivedKeys), named))
            return At(Fault::EntryUnknownKey, key, index, item.key());
    }
    if (!entry.contains(kSetKey) || !entry.at(kSetKey).is_boolean())
        return At(Fault::EntryFlagNotBool, key, index, kSetKey);
    return std::nullopt;
}

std::optional<Finding> TakeField(const json& entry, const std::string& key, int index, const char* member, unsigned max,
                                 unsigned& value)
{
    const json& item = entry.at(member);
    // Negative numbers, fractions and even 3.0 fail the first test, because the parser stores only
    // plain non-negative integers as unsigned. The limit is compared in 64 bits before narrowing,
    // so 4294967297 is refused instead of wrapping to 1.
    if (!item.is_number_unsigned() || item.get<uint64_t>() > max) {
        Finding finding = At(Fault::OutOfRange, key, index, member);
        finding.limit = max;
        return finding;
    }
    value = item.get<unsigned>();
    return std::nullopt;
}

// The largest value of each field of the word.
constexpr unsigned kMaxBrp = 0x3FF, kMaxTs1 = 0xF, kMaxTs2 = 0x7, kMaxSjw = 3;
constexpr unsigned kSjwShift = 17;

std::optional<Finding> ComposeWord(const json& entry, const std::string& key, int index, UserBpsSetup& word)
{
    unsigned brp = 0, ts1 = 0, ts2 = 0;
    for (auto [member, max, value] :
         {std::tuple{kBrpKey, kMaxBrp, &brp}, std::tuple{kTs1Key, kMaxTs1, &ts1}, std::tuple{kTs2Key, kMaxTs2, &ts2}}) {
        if (!entry.contains(member))
            return At(Fault::EntryFieldMissing, key, index, member);
        if (auto finding = TakeField(entry, key, index, member, max, *value))
            return finding;
    }
    word = ComposeBpsSetup(static_cast<int>(brp), static_cast<int>(ts1), static_cast<int>(ts2)) | kBpsSetFlag;
    if (entry.contains(kSjwKey)) {
        unsigned sjw = 0;
        if (auto finding = TakeField(entry, key, index, kSjwKey, kMaxSjw, sjw))
            return finding;
        // Clears bits 17 and 18 (mask 0x60000) before inserting the given value, so an sjw of 2
        // leaves exactly 0x40000 there. Without "sjw" the bits stay as ComposeBpsSetup made them.
        word = (word & ~(kMaxSjw << kSjwShift)) | (sjw << kSjwShift);
    }
    return std::nullopt;
}

std::optional<Finding> CheckDerived(const json& entry, const std::string& key, int index, UserBpsSetup word)
{
    const nlohmann::ordered_json decoded = DecodeUserBps(word);
    for (const char* member : kEntryDerivedKeys) {
        // Numbers compare by value, so an integer 500000 agrees with a decoded 500000.0. The
        // decoded member is converted first because ordered_json and json are different types.
        if (entry.contains(member) && entry.at(member) != json(decoded.at(member))) {
            Finding finding = At(Fault::EntryDerivedDisagrees, key, index, member);
            finding.given = entry.at(member).dump();
            finding.expected = decoded.at(member).dump();
            return finding;
        }
    }
    return std::nullopt;
}

} // namespace

std::string UserBpsName(std::size_t number)
{
    return "User BPS " + std::to_string(number);
}

nlohmann::ordered_json DecodeUserBps(UserBpsSetup word)
{
    // An empty word gets null for rate and sampling point, and the formulas for them are not run
    // on it.
    const bool empty = word == 0;
    return nlohmann::ordered_json{
        {kSetKey, IsBpsSet(word)},
        {kBrpKey, BpsBrp(word)},
        {kTs1Key, BpsTs1(word)},
        {kTs2Key, BpsTs2(word)},
        {kSjwKey, BpsSjw(word)},
        {kBitRateKey, empty ? json() : json(RoundedToTenths(BpsBitRate(word)))},
        {kSamplingPointKey, empty ? json() : json(RoundedToTenths(BpsSamplingPoint(word)))},
        {kValidKey, IsValidBpsSetup(word)},
    };
}

std::optional<Finding> EncodeUserBps(const json& entry, const std::string& key, int index, UserBpsSetup& word)
{
    if (auto finding = CheckEntryKeys(entry, key, index))
        return finding;
    word = 0;
    // An entry that is not set stands for word 0; the names of its other members were checked, but
    // their values are not read.
    if (!entry.at(kSetKey).get<bool>())
        return std::nullopt;
    // A finding from here on can leave `word` partly composed, so it counts only when nothing is
    // returned.
    if (auto finding = ComposeWord(entry, key, index, word))
        return finding;
    return CheckDerived(entry, key, index, word);
}

} // namespace settingsfile

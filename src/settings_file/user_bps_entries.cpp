#include "cli/settings_file/user_bps_entries.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orvalenctl {

namespace {

using nlohmann::json;

constexpr const char* kFieldKeys[] = {"brp", "ts1", "ts2", "sjw"};
constexpr const char* kDerivedKeys[] = {"bitRate", "samplingPoint", "valid"};

// To one decimal, as the panel shows them; dividing last gives the double
// that reads back as that decimal, so a file saved from 'settings read'
// compares equal to what it decodes to.
double RoundedToTenths(double value)
{
    return std::round(value * 10.0) / 10.0;
}

std::string CheckEntryKeys(const json& entry, const std::string& name)
{
    if (!entry.is_object())
        return name + " must be an object with \"set\", \"brp\", \"ts1\", \"ts2\"";
    for (const auto& item : entry.items()) {
        const auto named = [&](const char* key) { return item.key() == key; };
        if (item.key() != "set" && std::none_of(std::begin(kFieldKeys), std::end(kFieldKeys), named) &&
            std::none_of(std::begin(kDerivedKeys), std::end(kDerivedKeys), named))
            return name + " has an unknown key \"" + item.key() + "\"";
    }
    if (!entry.contains("set") || !entry.at("set").is_boolean())
        return name + ".set must be true or false";
    return {};
}

std::string TakeField(const json& entry, const std::string& name, const char* key, unsigned max, unsigned& value)
{
    const json& item = entry.at(key);
    if (!item.is_number_unsigned() || item.get<uint64_t>() > max)
        return name + "." + key + " must be a whole number from 0 to " + std::to_string(max);
    value = item.get<unsigned>();
    return {};
}

std::string ComposeWord(const json& entry, const std::string& name, UserBpsSetup& word)
{
    unsigned brp = 0, ts1 = 0, ts2 = 0;
    for (auto [key, max, value] :
         {std::tuple{"brp", 0x3FFu, &brp}, std::tuple{"ts1", 0xFu, &ts1}, std::tuple{"ts2", 0x7u, &ts2}}) {
        if (!entry.contains(key))
            return name + " is set but has no \"" + key + "\"";
        if (std::string problem = TakeField(entry, name, key, max, *value); !problem.empty())
            return problem;
    }
    word = ComposeBpsSetup(static_cast<int>(brp), static_cast<int>(ts1), static_cast<int>(ts2)) | kBpsSetFlag;
    if (entry.contains("sjw")) {
        unsigned sjw = 0;
        if (std::string problem = TakeField(entry, name, "sjw", 3, sjw); !problem.empty())
            return problem;
        word = (word & ~(3u << 17)) | (sjw << 17);
    }
    return {};
}

std::string CheckDerived(const json& entry, const std::string& name, UserBpsSetup word)
{
    const nlohmann::ordered_json decoded = DecodeUserBps(word);
    for (const char* key : kDerivedKeys) {
        if (entry.contains(key) && entry.at(key) != json(decoded.at(key)))
            return name + "." + key + " is " + entry.at(key).dump() + " but BRP, TS1 and TS2 give " +
                   decoded.at(key).dump() + "; change brp, ts1 and ts2, the rest follows from them";
    }
    return {};
}

} // namespace

nlohmann::ordered_json DecodeUserBps(UserBpsSetup word)
{
    const bool empty = word == 0;
    return nlohmann::ordered_json{
        {"set", IsBpsSet(word)},
        {"brp", BpsBrp(word)},
        {"ts1", BpsTs1(word)},
        {"ts2", BpsTs2(word)},
        {"sjw", BpsSjw(word)},
        {"bitRate", empty ? json() : json(RoundedToTenths(BpsBitRate(word)))},
        {"samplingPoint", empty ? json() : json(RoundedToTenths(BpsSamplingPoint(word)))},
        {"valid", IsValidBpsSetup(word)},
    };
}

std::string EncodeUserBps(const json& entry, const std::string& name, UserBpsSetup& word)
{
    if (std::string problem = CheckEntryKeys(entry, name); !problem.empty())
        return problem;
    word = 0;
    if (!entry.at("set").get<bool>())
        return {};
    if (std::string problem = ComposeWord(entry, name, word); !problem.empty())
        return problem;
    return CheckDerived(entry, name, word);
}

} // namespace orvalenctl

#include "cli/json_text.h"

#include <cstdio>

namespace orvalenctl {

namespace {

constexpr auto kReplaceBadUtf8 = nlohmann::json::error_handler_t::replace;

// `text` with U+FFFD for every byte that is not part of valid UTF-8.
std::string Shown(const std::string& text)
{
    return nlohmann::json::parse(nlohmann::json(text).dump(-1, ' ', false, kReplaceBadUtf8)).get<std::string>();
}

std::string Hex(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    for (const char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(byte));
        hex += pair;
    }
    return hex;
}

} // namespace

nlohmann::ordered_json JsonSafe(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return Shown(value.get<std::string>());
    if (value.is_array()) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const auto& item : value)
            items.push_back(JsonSafe(item));
        return items;
    }
    if (!value.is_object())
        return value;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [key, field] : value.items()) {
        fields[key] = JsonSafe(field);
        if (field.is_string() && fields[key] != field)
            fields[key + "Hex"] = Hex(field.get<std::string>());
    }
    return fields;
}

std::string JsonLine(const nlohmann::ordered_json& value)
{
    // Replacing again costs nothing and keeps a missed text from ending the run.
    return JsonSafe(value).dump(-1, ' ', false, kReplaceBadUtf8);
}

} // namespace orvalenctl

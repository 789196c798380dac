#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace orvalenctl {

// A path or a device's text is bytes; JSON text is UTF-8. In `value` every
// text that is not valid UTF-8 is shown with U+FFFD for the bad bytes and,
// when it is an object's field, given whole as hex beside it under its name
// with "Hex" added ("path" and "pathHex", "port" and "portHex").
nlohmann::ordered_json JsonSafe(const nlohmann::ordered_json& value);

// JsonSafe(value) on one line, as every JSON line of orvalenctl is printed.
std::string JsonLine(const nlohmann::ordered_json& value);

} // namespace orvalenctl

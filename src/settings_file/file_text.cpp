#include "cli/settings_file/file_text.h"

#include <nlohmann/json.hpp>

#include "cli/settings_file/json_codec.h"

namespace orvalenctl {

std::string SettingsFileText(const RepeaterConfig& config)
{
    nlohmann::ordered_json object{{"ok", true}, {"exitCode", 0}};
    object.update(SettingsToJson(config));
    return object.dump() + '\n';
}

} // namespace orvalenctl

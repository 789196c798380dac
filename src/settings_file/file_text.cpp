/*
 * Serialises a configuration as one line of JSON, with the success envelope's two fields ahead of
 * the settings.
 */
#include "settings_file/file_text.h"

#include <nlohmann/json.hpp>

#include "settings_file/json_codec.h"

namespace settingsfile {

std::string SettingsFileText(const RepeaterConfig& config)
{
    nlohmann::ordered_json object{{"ok", true}, {"exitCode", 0}};
    object.update(SettingsToJson(config));
    return object.dump() + '\n';
}

} // namespace settingsfile

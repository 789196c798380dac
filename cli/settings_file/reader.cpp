/*
 * Turns a settings file into a RepeaterConfig in stages: bounded read, JSON parse, field checks
 * with clamps, then a check across fields. The first problem ends it with a sentence for the user,
 * and an empty text means that all stages passed.
 */
#include "cli/settings_file/reader.h"

#include <nlohmann/json.hpp>

#include "cli/settings_file/bounded_input.h"
#include "cli/words.h"

namespace orvalenctl {

std::string LoadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config,
                             std::vector<SettingsClamp>& clamps)
{
    std::string text;
    if (std::string problem = ReadBoundedInput(path, in, kSettingsFileCap, "the settings file", text); !problem.empty())
        return problem + ".";
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded())
        return "The settings file " + path +
               " is not valid JSON. Start from the output of 'orvalenctl --json settings read'.";
    if (std::string problem = SettingsFromJson(object, config, clamps); !problem.empty())
        return "The settings file " + path + " cannot be used: " + problem + ".";
    // Entries count from 1 here and 0 means none is missing, so entry 3 is userBps[2] in the file.
    if (const int entry = MissingCan1UserBpsEntry(config); entry != 0)
        return "CAN1 is set to run on " + UserBpsName(entry) + ", but that entry is empty. Fill userBps[" +
               std::to_string(entry - 1) + "] or choose another can1BpsIndex.";
    return {};
}

} // namespace orvalenctl

#include "cli/settings_file/reader.h"

#include <nlohmann/json.hpp>

#include "cli/settings_file/bounded_input.h"
#include "cli/words.h"

namespace orvalenctl {

namespace {

SettingsFileProblem ProblemOf(InputProblem problem)
{
    switch (problem) {
    case InputProblem::None:
        return SettingsFileProblem::None;
    case InputProblem::Unreadable:
        return SettingsFileProblem::Unreadable;
    case InputProblem::Directory:
        return SettingsFileProblem::Directory;
    case InputProblem::NotRegularFile:
        return SettingsFileProblem::NotRegularFile;
    case InputProblem::TooLarge:
        return SettingsFileProblem::TooLarge;
    }
    return SettingsFileProblem::Unreadable;
}

SettingsFileRefusal Unusable(const std::string& message, const std::string& detail)
{
    return {SettingsFileProblem::Unusable, message, detail};
}

} // namespace

SettingsFileRefusal ReadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config,
                                     std::vector<SettingsClamp>& clamps)
{
    std::string text;
    if (InputRefusal refusal = ReadBoundedInput(path, in, kSettingsFileCap, "the settings file", text);
        refusal.problem != InputProblem::None)
        return {ProblemOf(refusal.problem), refusal.message + ".", refusal.reason};
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded())
        return {SettingsFileProblem::NotJson,
                "The settings file " + path +
                    " is not valid JSON. Start from the output of 'orvalenctl --json settings read'.",
                {}};
    if (std::string problem = SettingsFromJson(object, config, clamps); !problem.empty())
        return Unusable("The settings file " + path + " cannot be used: " + problem + ".", problem);
    if (const int entry = MissingCan1UserBpsEntry(config); entry != 0) {
        const std::string problem = "CAN1 is set to run on " + UserBpsName(entry) +
                                    ", but that entry is empty. Fill userBps[" + std::to_string(entry - 1) +
                                    "] or choose another can1BpsIndex.";
        return Unusable(problem, problem);
    }
    return {};
}

std::string LoadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config,
                             std::vector<SettingsClamp>& clamps)
{
    return ReadSettingsFile(path, in, config, clamps).message;
}

} // namespace orvalenctl

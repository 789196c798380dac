/*
 * Turns the text of a settings file into a configuration in stages, each of which can refuse: a
 * bounded read, a JSON parse, the transfer into the config, and a last check of the CAN1 entry.
 * The first stage that fails decides the refusal and the later ones do not run. A default refusal,
 * whose problem is None, means success.
 */
#include "settings_file/reader.h"

#include <nlohmann/json.hpp>

#include "settings_file/bounded_input.h"
#include "settings_file/keys.h"

namespace settingsfile {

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

SettingsFileRefusal Unusable(const Finding& finding)
{
    return {SettingsFileProblem::Unusable, {}, finding};
}

} // namespace

SettingsFileRefusal ReadSettingsFile(const std::string& path, std::istream& in, RepeaterConfig& config,
                                     std::vector<SettingsClamp>& clamps)
{
    std::string text;
    if (InputRefusal refusal = ReadBoundedInput(path, in, kSettingsFileCap, text);
        refusal.problem != InputProblem::None)
        return {ProblemOf(refusal.problem), refusal.cause, std::nullopt};
    // The false turns parse exceptions off, so broken text comes back as a discarded value to test
    // for.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded())
        return {SettingsFileProblem::NotJson, {}, std::nullopt};
    if (std::optional<Finding> finding = SettingsFromJson(object, config, clamps))
        return Unusable(*finding);
    if (const int entry = MissingCan1UserBpsEntry(config); entry != 0) {
        Finding finding;
        finding.fault = Fault::Can1EntryEmpty;
        finding.key = kCan1IndexKey;
        // The check counts entries from 1 and keeps 0 for nothing missing, while a finding counts
        // from 0, so a result of 3 becomes entry 2.
        finding.entry = entry - 1;
        return Unusable(finding);
    }
    return {};
}

} // namespace settingsfile

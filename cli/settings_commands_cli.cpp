/*
 * Implements the settings verb with its read, write, diff and defaults actions. Parsing only
 * stores a runnable in `chosen`, which is run later with the context. A read goes from the port
 * through a settings block into a RepeaterConfig and out as text or JSON; a write goes the other
 * way, from file to RepeaterConfig to block. Diff loads its file first and reads the device
 * second, so a refused file ends it before the port is opened. The steps return kExitOk or another
 * exit status, which their callers pass on unchanged.
 */
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>

#include "cli/device_port.h"
#include "cli/exit_codes.h"
#include "cli/json_outcome.h"
#include "cli/json_text.h"
#include "cli/stoppable_run.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "cli/words.h"
#include "link/settings_commands.h"
#include "res/texts_config.h"
#include "settings_file/difference.h"
#include "settings_file/json_codec.h"
#include "settings_file/reader.h"
#include "settings_file/user_bps_entries.h"

namespace orvalenctl {

namespace {

using namespace settingsfile;

// Expects a config whose can1BpsIndex lies within kTextCan1BpsList, since the index is used below
// without a check.
void PrintSettingsText(const CliContext& context, const RepeaterConfig& config)
{
    std::ostream& out = context.out;
    for (int entry = 0; entry < kUserBpsCount; ++entry) {
        // The array counts from 0 and the printed names from 1, so userBps[0] is shown under the
        // name of entry 1. A word of 0 marks an unused entry and has no timing fields to print.
        const UserBpsSetup word = config.userBps[entry];
        out << UserBpsName(entry + 1) << ": ";
        if (word == 0)
            out << "empty\n";
        else
            out << FormatBpsSetup(word) << "  (BRP " << BpsBrp(word) << ", TS1 " << BpsTs1(word) << ", TS2 "
                << BpsTs2(word) << ", SJW code " << BpsSjw(word) << ")\n";
    }
    // The note depends only on whether the count is above 1: a count of 3 prints "3 (Max Used)", a
    // count of 1 prints "1 (Min Used)".
    out << "CAN transmit mailboxes: " << config.txMailboxCount << (config.txMailboxCount > 1 ? " (Max Used)\n" : " (Min Used)\n");
    out << "CAN transmit time-out: " << config.txTimeoutMs << " ms\n";
    out << "CAN receive buffers: " << config.rxBufferCount << '\n';
    // The stored CAN1 rate is printed even while the flag is 0; the note then tells that it has no
    // effect.
    out << "CAN1 bit rate: " << kTextCan1BpsList[config.can1BpsIndex]
        << (config.useDifferentBps != 0 ? " (own rate)\n" : " (not used: CAN1 runs at CAN0's rate)\n");
}

// The settings the repeater holds, after the read's clamps; kExitOk, or the
// exit status once the failure has been told.
int ReadHeldSettings(CliContext& context, RepeaterConfig& config)
{
    DevicePort device;
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;

    SettingsBlock block{};
    const CommandResult result = ReadSettings(device.Port(), block);
    if (result != CommandResult::Ok)
        return ReportExchangeFailure(context, Command::ReadSettings, result, "the settings read");
    // Reached only after an Ok read, so a failed open or exchange leaves the caller's config as it
    // was.
    ApplySettingsBlock(config, block);
    return kExitOk;
}

int RunSettingsRead(CliContext& context)
{
    RepeaterConfig config;
    if (const int read = ReadHeldSettings(context, config); read != kExitOk)
        return read;
    // The JSON form has the keys that write and diff expect in their FILE, so this output can be
    // saved and sent back.
    if (context.json)
        PrintSuccess(context, SettingsToJson(config));
    else
        PrintSettingsText(context, config);
    return kExitOk;
}

// The shared last step of write and defaults. `what` names the action and `doneText` is the
// success message; `fields` carries extra JSON members, the clamp list for a write and an empty
// object for the defaults.
int SendSettingsBlock(CliContext& context, const SettingsBlock& block, std::string_view what, std::string_view doneText,
                      const nlohmann::ordered_json& fields = nlohmann::ordered_json::object())
{
    DevicePort device;
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;

    uint8_t status = 0;
    // The exchange result and the device's status byte are separate answers, so both go to
    // ConcludeStatusExchange.
    const CommandResult result = WriteSettings(device.Port(), block, status);
    return ConcludeStatusExchange(context, Command::WriteSettings, result, status, what, doneText, fields);
}

// The file's settings as they would be sent; a problem, or a clamp under
// --strict, is reported and its exit status returned.
int LoadSettingsToSend(CliContext& context, const std::string& path, bool strict, RepeaterConfig& config,
                       std::vector<SettingsClamp>& clamps)
{
    // An empty refusal text means the file was accepted. Both callers load before they open the
    // port, so "Nothing was sent." holds for diff as well as for write.
    if (std::string problem = SettingsFileRefusalText(path, ReadSettingsFile(path, context.in, config, clamps));
        !problem.empty())
        return ReportFailure(context, ErrorKind::File, problem + " Nothing was sent.");
    // One clamp is enough to refuse under --strict. The message names all of them, and the JSON
    // field repeats them for scripts.
    if (strict && !clamps.empty()) {
        std::string message = "The settings file " + path + " holds values the repeater does not take as given:";
        for (const SettingsClamp& clamp : clamps)
            message += " " + ClampNote(clamp);
        return ReportFailure(context, ErrorKind::File, message + " --strict refuses them. Nothing was sent.",
                             {{"clamped", ClampsToJson(clamps)}});
    }
    // Without --strict the clamps are only notes. They go to `err`, so that `out` carries nothing
    // but the result and stays parseable under --json.
    for (const SettingsClamp& clamp : clamps)
        context.err << ClampNote(clamp) << '\n';
    return kExitOk;
}

int RunSettingsWrite(CliContext& context, const std::string& path, bool strict)
{
    RepeaterConfig config;
    std::vector<SettingsClamp> clamps;
    if (const int loaded = LoadSettingsToSend(context, path, strict, config, clamps); loaded != kExitOk)
        return loaded;
    // The block is built from the clamped config, and the clamp list goes along so that a JSON
    // result can tell which file values were changed.
    return SendSettingsBlock(context, BuildSettingsBlock(config), "the settings", "Settings written.",
                             {{"clamped", ClampsToJson(clamps)}});
}

void PrintDifferences(const CliContext& context, const std::string& path,
                      const std::vector<SettingsDifference>& differences)
{
    // No differences still prints a line, so that a match is not mistaken for a command that did
    // nothing.
    if (differences.empty()) {
        context.out << "The repeater holds the settings of " << path << ".\n";
        return;
    }
    for (const SettingsDifference& difference : differences)
        context.out << DifferenceLine(difference) << '\n';
}

// Like diff(1): 0 when the repeater holds what the file would write, 1 when
// not, so a script can check a line's repeaters without writing them.
int RunSettingsDiff(CliContext& context, const std::string& path)
{
    RepeaterConfig wanted;
    std::vector<SettingsClamp> clamps;
    // Strict is off here: a value that would be clamped is compared in its clamped form, because
    // that is what a write would send. Its note still appears on `err`.
    if (const int loaded = LoadSettingsToSend(context, path, false, wanted, clamps); loaded != kExitOk)
        return loaded;

    RepeaterConfig held;
    if (const int read = ReadHeldSettings(context, held); read != kExitOk)
        return read;
    const std::vector<SettingsDifference> differences = CompareWithFile(held, wanted);
    // A difference is a finished comparison, not a failure, so it has its own exit status beside
    // kExitOk.
    const int exit = differences.empty() ? kExitOk : kExitDifferent;
    if (context.json) {
        nlohmann::ordered_json object = SuccessObject({{"same", differences.empty()},
                                                       {"differences", DifferencesToJson(differences)},
                                                       {"clamped", ClampsToJson(clamps)}});
        // Set from the same variable that is returned below, so the JSON and the process exit
        // status agree when differences were found.
        object["exitCode"] = exit;
        context.out << JsonLine(object) << '\n';
    } else {
        PrintDifferences(context, path, differences);
    }
    return exit;
}

// Needs no file and so has no clamps to report; the block comes ready from DefaultsSettingsBlock.
int RunSettingsDefaults(CliContext& context)
{
    return SendSettingsBlock(context, DefaultsSettingsBlock(), "the default settings", "Default settings written.");
}

} // namespace

// The callbacks hold `chosen` by reference, so it must outlive the parse of `app`.
void RegisterSettingsCommands(CLI::App& app, VerbRun& chosen)
{
    CLI::App* group = app.add_subcommand("settings", "read, write or reset the repeater's operating settings");
    // Checked here rather than by CLI11, which would report a mistyped action
    // as a missing one.
    group->require_subcommand(0, 1);
    DescribeVerb(*group, {"orvalenctl -p /dev/ttyUSB0 --json settings read > settings.json",
                          "orvalenctl -p /dev/ttyUSB0 settings write settings.json", "orvalenctl settings defaults"});
    // This callback also runs when an action was given. The usage failure is therefore chosen only
    // if no action was parsed; otherwise `chosen` is left to the action's own callback.
    group->callback([&chosen, group] {
        if (group->get_subcommands().empty())
            chosen = [](CliContext& context) {
                return ReportFailure(
                    context, ErrorKind::Usage,
                    "settings needs one of: read, write FILE, diff FILE, defaults. Run 'orvalenctl settings --help'.");
            };
    });

    CLI::App* read = group->add_subcommand("read", "print the settings the repeater holds");
    DescribeVerb(*read, {"orvalenctl -p /dev/ttyUSB0 settings read",
                         "orvalenctl -p /dev/ttyUSB0 --json settings read > settings.json"});
    read->callback([&chosen] { chosen = Stoppable("the settings read", RunSettingsRead); });

    // CLI11 writes into these during the parse, and the runnables read them after this function
    // has returned, so the callbacks share ownership. Write and diff can use the same `path`
    // because at most one action is accepted per call.
    auto path = std::make_shared<std::string>();
    auto strict = std::make_shared<bool>(false);
    CLI::App* write = group->add_subcommand("write", "send the settings of a JSON file (as 'settings read' prints)");
    write->add_option("FILE", *path, "settings file, or - to read it from standard input")->required();
    write->add_flag("--strict", *strict, "refuse a file with values the repeater would not take as given");
    DescribeVerb(*write, {"orvalenctl -p /dev/ttyUSB0 settings write settings.json",
                          "orvalenctl settings write --strict - < settings.json"});
    write->callback([&chosen, path, strict] {
        // The inner lambda copies the pointers and reads the values only when the verb runs, after
        // the parse has filled them in.
        chosen = Stoppable("the settings write",
                           [path, strict](CliContext& context) { return RunSettingsWrite(context, *path, *strict); });
    });

    CLI::App* diff = group->add_subcommand(
        "diff", "compare the repeater's settings with a settings file (exit 0 same, 1 different)");
    diff->add_option("FILE", *path, "settings file, or - to read it from standard input")->required();
    DescribeVerb(*diff,
                 {"orvalenctl -p /dev/ttyUSB0 settings diff line.json", "orvalenctl --json settings diff line.json"});
    // Captures no strict flag, since diff accepts clamped files.
    diff->callback([&chosen, path] {
        chosen =
            Stoppable("the settings diff", [path](CliContext& context) { return RunSettingsDiff(context, *path); });
    });

    CLI::App* defaults = group->add_subcommand("defaults", "send the default settings");
    DescribeVerb(*defaults, {"orvalenctl -p /dev/ttyUSB0 settings defaults", "orvalenctl --json settings defaults"});
    defaults->callback([&chosen] { chosen = Stoppable("the write of the default settings", RunSettingsDefaults); });
}

} // namespace orvalenctl

/*
 * Defines the "provision" verb: its options, the checks made before any port is touched, and the
 * hand-over to the multi-port run. Registering only binds the options and stores a function in
 * `chosen`; the work starts when that function is called with a context. RunProvision then builds
 * the plan, opens the report, resolves the ports and runs the jobs, and the first step that fails
 * ends the run with its exit status.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "cli/exit_codes.h"
#include "cli/image_problem.h"
#include "cli/json_outcome.h"
#include "cli/provision/run.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "cli/words.h"
#include "settings_file/reader.h"
#include "update/image_file.h"

namespace orvalenctl {

namespace {

using namespace settingsfile;

// The texts as given on the command line; an empty one means that the option was left out and its
// step is skipped.
struct ProvisionOptions {
    std::string imagePath;
    std::string settingsPath;
    std::string reportPath;
    std::string expectedVersion;
};

// "MAJOR.MINOR", each decimal 0..255.
std::optional<FirmwareVersion> ParseFirmwareVersion(const std::string& text)
{
    unsigned major = 0, minor = 0;
    char dot = 0;
    int used = 0;
    // %3u reads at most three digits, so the numbers cannot overflow, and %n, which is not counted
    // in the result, stores how many characters were used. "2.5" uses 3 of 3 and passes; "2.5x"
    // uses 3 of 4 and fails; in "1000.1" the separator read is '0', not a dot. Signs and blanks
    // are refused separately, since %u would accept them.
    if (std::sscanf(text.c_str(), "%3u%c%3u%n", &major, &dot, &minor, &used) != 3 || dot != '.' ||
        static_cast<size_t>(used) != text.size() || major > 255 || minor > 255 || text.find_first_of("+- ") != std::string::npos)
        return std::nullopt;
    return FirmwareVersion{static_cast<uint8_t>(major), static_cast<uint8_t>(minor)};
}

// Everything read and checked before the first port is touched; a problem is
// told here and ends the run with kExitUsage.
int PreparePlan(const CliContext& context, const ProvisionOptions& options, ProvisionPlan& plan)
{
    if (!options.imagePath.empty()) {
        // The status is passed on as it is, without a second message.
        if (const int loaded = LoadImageToFlash(context, options.imagePath, plan.image); loaded != kExitOk)
            return loaded;
    }
    if (!options.settingsPath.empty()) {
        RepeaterConfig config;
        std::vector<SettingsClamp> clamps;
        if (std::string problem = SettingsFileRefusalText(
                options.settingsPath, ReadSettingsFile(options.settingsPath, context.in, config, clamps));
            !problem.empty())
            return ReportFailure(context, ErrorKind::File, problem + " Nothing was sent.");
        // Values that were clamped do not end the run; they are noted on the error stream and the
        // clamped configuration is what gets sent.
        for (const SettingsClamp& clamp : clamps)
            context.err << ClampNote(clamp) << '\n';
        plan.settings = BuildSettingsBlock(config);
    }
    if (!options.expectedVersion.empty()) {
        plan.expectedVersion = ParseFirmwareVersion(options.expectedVersion);
        // Without this check a version that cannot be parsed would leave the plan's field empty,
        // just as if no version had been asked for.
        if (!plan.expectedVersion)
            return ReportFailure(context, ErrorKind::Usage,
                                 "--expect-version wants MAJOR.MINOR, each 0..255, e.g. 2.5. Nothing was sent.");
    }
    return kExitOk;
}

int RunProvision(CliContext& context, const ProvisionOptions& options)
{
    ProvisionPlan plan;
    plan.trace = context.trace;
    if (const int prepared = PreparePlan(context, options, plan); prepared != kExitOk)
        return prepared;
    const RunInputs inputs{options.imagePath, options.settingsPath};
    ProvisionReport report;
    // Opened before the ports are resolved, because "--port auto" already sends requests to find
    // the repeaters and the message here says that nothing was sent. A run that then fails to
    // resolve its ports can leave a new CSV file holding just the header.
    if (!options.reportPath.empty()) {
        if (std::string problem = report.Open(options.reportPath, inputs); !problem.empty())
            return ReportFailure(context, ErrorKind::File, problem + " Nothing was sent.");
    }
    std::vector<std::string> ports;
    if (const int resolved = ResolvePorts(context, ports); resolved != kExitOk)
        return resolved;
    return RunOnPorts(context, ports, plan, inputs, options.reportPath.empty() ? nullptr : &report);
}

} // namespace

void RegisterProvisionCommand(CLI::App& app, VerbRun& chosen)
{
    // Shared, because the parser writes into these strings after this function has returned, and
    // the stored function reads them later still.
    auto options = std::make_shared<ProvisionOptions>();
    CLI::App* verb = app.add_subcommand(
        "provision", "on every --port at once: identify, flash --image, write --settings, then check that the "
                     "application runs and the settings read back as written");
    verb->add_option("--image", options->imagePath,
                     "application image to flash first (raw, Intel HEX, S-record or ELF), as for 'flash'");
    verb->add_option("--settings", options->settingsPath, "settings file to write, as for 'settings write'");
    verb->add_option("--report", options->reportPath,
                     "append one record per port to FILE as it finishes: CSV, or JSON lines when FILE ends in .jsonl");
    verb->add_option("--expect-version", options->expectedVersion,
                     "MAJOR.MINOR the application must report at the end (the image does not carry its version)");
    DescribeVerb(*verb, {"orvalenctl -p /dev/ttyUSB0 -p /dev/ttyUSB1 provision --image app.bin --settings line.json",
                         "orvalenctl --port auto provision --image app.bin --expect-version 2.5 --report line.csv",
                         "orvalenctl --port auto --json provision --settings line.json"});
    // Runs during parsing and merely notes the choice. `chosen` is held by reference and has to
    // outlive the parse, while the copied pointer keeps the options alive inside the stored
    // function.
    verb->callback([&chosen, options] {
        chosen = [options](CliContext& context) { return RunProvision(context, *options); };
    });
}

} // namespace orvalenctl

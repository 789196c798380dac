#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "cli/device_port.h"
#include "cli/exit_codes.h"
#include "cli/flash_failure.h"
#include "cli/flash_progress.h"
#include "cli/image_problem.h"
#include "cli/image_words.h"
#include "cli/interrupt_watch.h"
#include "cli/json_outcome.h"
#include "cli/port_choice.h"
#include "cli/provision/run.h"
#include "cli/shell_word.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "update/image_file.h"
#include "update/update_progress.h"
#include "update/update_sequence.h"
#include "update/update_step_words.h"

namespace orvalenctl {

namespace {

struct FlashOptions {
    std::string imagePath;
    bool quiet = false;
};

// Time and speed of a whole update, from its start to the new application's
// answer; milliseconds so that the speed follows from the shown figures.
struct FlashTiming {
    int64_t milliseconds = 1;
    int64_t bytesPerSecond = 0;
};

FlashTiming TimingOf(std::chrono::steady_clock::duration elapsed, uint32_t imageLength)
{
    FlashTiming timing;
    timing.milliseconds = std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    timing.bytesPerSecond = int64_t{imageLength} * 1000 / timing.milliseconds;
    return timing;
}

std::string CrcText(uint16_t crc)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", unsigned{crc});
    return text;
}

void PrintFlashed(const CliContext& context, const UpdateOutcome& outcome, const FlashTiming& timing,
                  const ImageSummary& summary, uint32_t imageLength)
{
    if (context.json) {
        PrintSuccess(context, {{"result", outcome.result},
                               {"imageLength", imageLength},
                               {"imageCrc", outcome.imageCrc},
                               {"imageCrcChecked", true},
                               {"seconds", static_cast<double>(timing.milliseconds) / 1000.0},
                               {"bytesPerSecond", timing.bytesPerSecond},
                               {"versionMajor", outcome.versionMajor},
                               {"versionMinor", outcome.versionMinor},
                               {"image", ImageSummaryJson(summary)}});
        return;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f s", static_cast<double>(timing.milliseconds) / 1000.0);
    context.out << "Firmware updated: the repeater runs application firmware V" << unsigned{outcome.versionMajor} << '.'
                << unsigned{outcome.versionMinor} << '\n'
                << "Image: " << imageLength << " bytes, CRC " << CrcText(outcome.imageCrc)
                << ", checked by the repeater\n"
                << "Time: " << seconds << ", " << timing.bytesPerSecond << " bytes/s\n";
}

// Where a stopped update left the repeater, by the latest step begun: before
// the boot firmware was called nothing changed; once the finish step went
// through the new application starts; in between the boot firmware waits.
// A step begins only after the stop was looked for, so the latest one begun
// has had its exchange.
struct StopState {
    const char* leftIn;
    std::string text;
};

StopState StateAfterStop(std::optional<UpdateStep> latestStep, const std::string& again)
{
    if (!latestStep || *latestStep == UpdateStep::CheckRunning)
        return {"unchanged", "Nothing was changed on the repeater."};
    if (*latestStep == UpdateStep::Finish || *latestStep == UpdateStep::CheckApp)
        return {"application", "The image was written and checked; the repeater starts its new application "
                               "('orvalenctl identify' shows its version)."};
    return {"boot", "The repeater is left in its boot firmware; the same command recovers it: " + again};
}

// "orvalenctl --port /dev/ttyUSB0 flash app.bin", the command that runs the
// update again on the same port.
std::string SameCommand(const CliContext& context, const std::string& imagePath)
{
    return "orvalenctl --port " + ShellWord(context.portPath) + " flash " + ShellWord(imagePath);
}

int ReportStopped(const CliContext& context, const std::string& imagePath, uint32_t imageLength,
                  const UpdateOutcome& outcome)
{
    const StopState state = StateAfterStop(outcome.step, SameCommand(context, imagePath));
    // A stop seen before the first step leaves both step fields empty.
    const std::string name = outcome.step ? UpdateStepName(*outcome.step) : "";
    const std::string words = outcome.step ? StepText(kUpdateTextsEnglish, *outcome.step) : "";
    const std::string during = words.empty() ? "" : " (during: " + words + ")";
    return ReportFailure(context, ErrorKind::Interrupted,
                         "Stopped by Ctrl+C after the current exchange" + during + ". " + state.text,
                         {{"result", kUpdateFailed},
                          {"imageLength", imageLength},
                          {"step", name},
                          {"stepText", words},
                          {"leftIn", state.leftIn}});
}

// The update's own code stays in "result"; how the failing exchange ended is
// in "exchangeResult", the step's name in "step", its words in "stepText" and,
// while writing, the block in "blockAddress".
int ReportUpdateFailure(const CliContext& context, uint32_t imageLength, const UpdateOutcome& outcome)
{
    const FlashFailure failure = DescribeFlashFailure(outcome, context.portPath);
    const UpdateStep step = outcome.step.value_or(UpdateStep::CheckRunning);
    nlohmann::ordered_json fields{{"result", outcome.result},
                                  {"imageLength", imageLength},
                                  {"exchangeResult", ResultCode(outcome.failedExchange)},
                                  {"step", UpdateStepName(step)},
                                  {"stepText", StepFailedText(kUpdateTextsEnglish, step)}};
    if (outcome.failedWriting)
        fields["blockAddress"] = outcome.failedBlockAddress;
    return ReportFailure(context, failure.kind,
                         failure.text + ". The update did not complete. A repeater left in its boot firmware takes "
                                        "the same command again.",
                         fields);
}

// The provisioning engine with nothing but the image: every port at once,
// a live line each, the summary table at the end.
int FlashSeveral(const CliContext& context, const std::string& imagePath, std::span<const uint8_t> image)
{
    std::vector<std::string> ports;
    if (const int resolved = ResolvePorts(context, ports); resolved != kExitOk)
        return resolved;
    ProvisionPlan plan;
    plan.image = image;
    return RunOnPorts(context, ports, plan, RunInputs{imagePath, {}}, nullptr);
}

ProgressStyle StyleFor(const CliContext& context, const FlashOptions& options)
{
    if (options.quiet)
        return ProgressStyle::Quiet;
    return context.errIsTerminal ? ProgressStyle::Bar : ProgressStyle::Lines;
}

// One port: Ctrl+C lets the exchange under way finish, then the update stops.
int FlashOne(CliContext& context, const FlashOptions& options, std::span<const uint8_t> image,
             const ImageSummary& summary)
{
    InterruptWatch interrupts;
    DevicePort device;
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;

    UpdateOptions update;
    update.stopRequested = &interrupts.Flag();
    FlashProgress progress(context.err, StyleFor(context, options));
    UpdateOutcome outcome;
    const auto started = std::chrono::steady_clock::now();
    RunUpdateSequence(device.Port(), image, progress, outcome, update);
    // The image is never longer than the flash it goes to.
    const auto imageLength = static_cast<uint32_t>(image.size());

    if (outcome.end == UpdateEnd::Stopped)
        return ReportStopped(context, options.imagePath, imageLength, outcome);
    if (outcome.result != kUpdateSucceeded)
        return ReportUpdateFailure(context, imageLength, outcome);
    progress.FinishProgress(outcome.end, UpdateStep::CheckApp);
    PrintFlashed(context, outcome, TimingOf(std::chrono::steady_clock::now() - started, imageLength), summary,
                 imageLength);
    return kExitOk;
}

int RunFlash(CliContext& context, const FlashOptions& options)
{
    context.quiet = options.quiet;
    std::span<const uint8_t> image;
    ImageSummary summary;
    if (const int loaded = LoadImageToFlash(context, options.imagePath, image, &summary); loaded != kExitOk)
        return loaded;
    if (context.portPaths.size() > 1 || context.portPath == kAutoPort)
        return FlashSeveral(context, options.imagePath, image);
    return FlashOne(context, options, image, summary);
}

} // namespace

void RegisterFlashCommand(CLI::App& app, VerbRun& chosen)
{
    CLI::App* verb =
        app.add_subcommand("flash", "replace the repeater's application firmware with an image (raw .bin, Intel HEX, "
                                    "S-record or ELF); "
                                    "with several --port (or --port auto) on every repeater at once");
    auto options = std::make_shared<FlashOptions>();
    verb->add_option("IMAGE", options->imagePath,
                     "application image for flash address 0x08004000: raw binary, Intel HEX, "
                     "S-record or ARM ELF, told apart by content")
        ->required();
    verb->add_flag("-q,--quiet", options->quiet, "show no progress, only the result and any failure");
    DescribeVerb(*verb, {"orvalenctl -p /dev/ttyUSB0 flash application.bin",
                         "orvalenctl flash application.bin 2> flash.log   (finds the one repeater; plain lines)",
                         "orvalenctl --port auto --json flash application.bin   (every repeater at once)"});
    verb->callback(
        [&chosen, options] { chosen = [options](CliContext& context) { return RunFlash(context, *options); }; });
}

} // namespace orvalenctl

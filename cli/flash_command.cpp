#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "device_port.h"
#include "exit_codes.h"
#include "flash_failure.h"
#include "image_file.h"
#include "image_problem.h"
#include "json_outcome.h"
#include "provision_run.h"
#include "update_progress.h"
#include "update_sequence.h"
#include "verbs.h"

namespace orvalenctl {

namespace {

// Step texts on their own lines, the flash progress as one line redrawn in
// place: bar, percentage, bytes and time since the update began.
class ConsoleProgress : public IUpdateProgress {
public:
    explicit ConsoleProgress(std::ostream& err) : err_(err), started_(std::chrono::steady_clock::now()) {}

    void ResetProgress(uint32_t upper) override
    {
        EndBarLine();
        range_ = upper;
        lastPercent_ = -1;
    }

    void SetProgressText(const char* text) override
    {
        EndBarLine();
        err_ << text << " ..." << std::endl;
    }

    void ReportFlashProgress(uint32_t position) override
    {
        const int percent = FlashPercent(position, range_);
        if (percent == lastPercent_ && position < range_)
            return;
        lastPercent_ = percent;
        DrawBar(percent, std::min(position, range_));
    }

    void FinishProgress(const char* text) override
    {
        EndBarLine();
        err_ << text << " (" << ElapsedText() << ")" << std::endl;
    }

private:
    static constexpr int kBarWidth = 40;

    std::string ElapsedText() const
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", elapsed.count());
        return text;
    }

    void DrawBar(int percent, uint32_t position)
    {
        const int filled = percent * kBarWidth / 100;
        char percentText[8];
        std::snprintf(percentText, sizeof percentText, "%3d %%", percent);
        err_ << "\r[" << std::string(static_cast<size_t>(filled), '#')
             << std::string(static_cast<size_t>(kBarWidth - filled), '.') << "] " << percentText << "  " << position
             << " / " << range_ << " bytes  " << ElapsedText() << std::flush;
        barShown_ = true;
    }

    void EndBarLine()
    {
        if (!barShown_)
            return;
        err_ << std::endl;
        barShown_ = false;
    }

    std::ostream& err_;
    std::chrono::steady_clock::time_point started_;
    uint32_t range_ = 0;
    int lastPercent_ = -1;
    bool barShown_ = false;
};

void PrintFlashed(const CliContext& context, const UpdateOutcome& outcome)
{
    if (context.json)
        PrintSuccess(context, {{"result", outcome.result},
                               {"imageLength", g_imageLength},
                               {"versionMajor", outcome.versionMajor},
                               {"versionMinor", outcome.versionMinor}});
    else
        context.out << "Firmware updated: the repeater runs application firmware V" << unsigned{outcome.versionMajor}
                    << '.' << unsigned{outcome.versionMinor} << '\n';
}

// The update's own code stays in "result"; how the failing exchange ended is
// in "exchangeResult", the step in "step" and, while writing, the block in
// "blockAddress".
int ReportUpdateFailure(const CliContext& context, const UpdateOutcome& outcome)
{
    const FlashFailure failure = DescribeFlashFailure(outcome, context.portPath);
    nlohmann::ordered_json fields{{"result", outcome.result},
                                  {"imageLength", g_imageLength},
                                  {"exchangeResult", ResultCode(outcome.failedExchange)},
                                  {"step", failure.step}};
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

int RunFlash(CliContext& context, const std::string& imagePath)
{
    ClearImageBuffer();
    const ImageLoadResult loaded = LoadFirmwareImage(imagePath);
    if (loaded.code != ImageOk)
        return ReportFailure(context, ImageLoadKind(loaded.code),
                             ImageLoadProblem(loaded.code, imagePath) + " Nothing was sent.");
    g_imageLength = loaded.paddedLength;
    const std::span<const uint8_t> image(g_imageBuffer.data(), g_imageLength);
    if (context.portPaths.size() > 1 || context.portPath == "auto")
        return FlashSeveral(context, imagePath, image);

    DevicePort device;
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;

    UpdateOptions options;
    options.texts = &kUpdateTextsEnglish;
    ConsoleProgress progress(context.err);
    UpdateOutcome outcome;
    updateRunning = true;
    UpdateThreadProc(device.Port(), image, progress, options,
                     [&outcome](const UpdateOutcome& result) { outcome = result; });

    if (outcome.result != kUpdateSucceeded)
        return ReportUpdateFailure(context, outcome);
    PrintFlashed(context, outcome);
    return kExitOk;
}

} // namespace

void RegisterFlashCommand(CLI::App& app, VerbRun& chosen)
{
    CLI::App* verb = app.add_subcommand("flash", "replace the repeater's application firmware with a raw .bin image; "
                                                 "with several --port (or --port auto) on every repeater at once");
    auto imagePath = std::make_shared<std::string>();
    verb->add_option("IMAGE", *imagePath, "raw binary application image for flash address 0x08004000")->required();
    verb->callback([&chosen, imagePath] {
        chosen = [imagePath](CliContext& context) { return RunFlash(context, *imagePath); };
    });
}

} // namespace orvalenctl

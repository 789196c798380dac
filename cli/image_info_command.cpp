/*
 * Adds the image-info subcommand, which loads a firmware image, checks it and prints what flashing
 * it would write. Parsing stores a closure in the caller's VerbRun; the work happens when that
 * closure is later called with a context. The load fills the shared g_imageBuffer, and the summary
 * is taken from there. A failed load ends through ReportFailure, a good one prints a JSON object
 * or five text lines.
 */
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "cli/exit_codes.h"
#include "cli/image_problem.h"
#include "cli/image_words.h"
#include "cli/json_outcome.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "update/image_file.h"
#include "update/image_summary.h"

namespace orvalenctl {

namespace {

// The same loading and checks as 'flash', with no port: what would be
// written, or why nothing would be.
int RunImageInfo(CliContext& context, const std::string& path)
{
    ClearImageBuffer();
    const ImageLoadResult loaded = LoadFirmwareImage(path);
    if (loaded.code != ImageOk)
        return ReportFailure(context, ImageLoadKind(loaded.code), ImageLoadProblem(loaded, path),
                             {{"file", path}, {"imageLoadCode", static_cast<int>(loaded.code)}});
    // The span covers paddedLength bytes, the same range LoadImageToFlash hands on for writing, so
    // both describe the same image.
    const ImageSummary summary =
        SummarizeImage(loaded.format, std::span<const uint8_t>(g_imageBuffer.data(), loaded.paddedLength));
    if (context.json) {
        nlohmann::ordered_json fields{{"file", path}};
        fields.update(ImageSummaryJson(summary));
        PrintSuccess(context, fields);
        return kExitOk;
    }
    // A 16-bit CRC takes 7 of the 8 bytes: "0x", four digits and the ending zero.
    char crc[8];
    std::snprintf(crc, sizeof crc, "0x%04X", unsigned{summary.crc});
    context.out << "File:   " << path << '\n'
                << "Format: " << ImageFormatName(summary.format) << '\n'
                << "Size:   " << summary.length << " bytes\n"
                << "Flash:  " << AddressText(summary.firstAddress) << '-' << AddressText(summary.lastAddress) << '\n'
                << "CRC:    " << crc << " (CRC-16/MODBUS of the image, which the repeater checks after writing)\n";
    return kExitOk;
}

} // namespace

void RegisterImageInfoCommand(CLI::App& app, VerbRun& chosen)
{
    CLI::App* verb = app.add_subcommand("image-info", "check a firmware image as 'flash' does and show what it would "
                                                      "write (format, size, flash addresses, CRC); no port is used");
    // Shared, because this function returns before parsing fills the string: CLI11 keeps a
    // reference to it, and the closures below hold the pointer that keeps it alive.
    auto path = std::make_shared<std::string>();
    verb->add_option("IMAGE", *path, "raw binary, Intel HEX, S-record or ARM ELF file")->required();
    DescribeVerb(*verb,
                 {"orvalenctl image-info build/application.hex", "orvalenctl --json image-info application.elf"});
    verb->callback([&chosen, path] { chosen = [path](CliContext& context) { return RunImageInfo(context, *path); }; });
}

} // namespace orvalenctl

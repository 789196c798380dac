#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "cli/cli_context.h"

#include "cli/json_outcome.h"
#include "update/image_file.h"
#include "update/image_summary.h"

namespace orvalenctl {

// Why an image file cannot be flashed, in words for the user; empty for ImageOk.
std::string ImageLoadProblem(const ImageLoadResult& loaded, const std::string& path);

// "file" when the file could not be read, "image" when what it holds cannot
// be flashed.
ErrorKind ImageLoadKind(ImageLoadCode code);

// Loads the image at `path` into the program's image buffer and sets `image`
// to it, and `summary` when given; kExitOk (having shown what will be
// written, unless quiet), or the exit status once the user has been told why
// it cannot be flashed.
int LoadImageToFlash(const CliContext& context, const std::string& path, std::span<const uint8_t>& image,
                     ImageSummary* summary = nullptr);

} // namespace orvalenctl

#pragma once
#include <string>

#include "image_file.h"
#include "json_outcome.h"

namespace orvalenctl {

// Why an image file cannot be flashed, in words for the user; empty for ImageOk.
std::string ImageLoadProblem(ImageLoadCode code, const std::string& path);

// "file" when the file could not be read, "image" when what it holds cannot
// be flashed.
ErrorKind ImageLoadKind(ImageLoadCode code);

} // namespace orvalenctl

#pragma once
#include <string>

#include "image_file.h"

namespace orvalenctl {

// Why an image file cannot be flashed, in words for the user; empty for ImageOk.
std::string ImageLoadProblem(ImageLoadCode code, const std::string& path);

} // namespace orvalenctl

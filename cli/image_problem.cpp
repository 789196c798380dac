#include "cli/image_problem.h"

#include "cli/exit_codes.h"

namespace orvalenctl {

std::string ImageLoadProblem(ImageLoadCode code, const std::string& path)
{
    switch (code) {
    case ImageOk:
        break;
    case ImageOpenFailed:
        return "Cannot open " + path + " for reading. It must be an existing, readable regular file.";
    case ImageEmpty:
        return path + " is empty.";
    case ImageTooLarge:
        return path + " is larger than the application area: at most 239616 bytes fit.";
    case ImageTooSmall:
        return path + " is too small for an application image: it must be larger than 16384 bytes.";
    case ImageReadShort:
        return path + " could not be read to its end. Check the file and try again.";
    case ImageBadFormat:
        return path +
               " is not a raw application binary: its first word is no stack pointer in RAM. Convert Intel HEX or "
               "S-record files to .bin first.";
    }
    return {};
}

ErrorKind ImageLoadKind(ImageLoadCode code)
{
    return code == ImageOpenFailed || code == ImageReadShort ? ErrorKind::File : ErrorKind::Image;
}

int LoadImageToFlash(const CliContext& context, const std::string& path, std::span<const uint8_t>& image)
{
    ClearImageBuffer();
    const ImageLoadResult loaded = LoadFirmwareImage(path);
    if (loaded.code != ImageOk)
        return ReportFailure(context, ImageLoadKind(loaded.code),
                             ImageLoadProblem(loaded.code, path) + " Nothing was sent.");
    g_imageLength = loaded.paddedLength;
    image = std::span<const uint8_t>(g_imageBuffer.data(), g_imageLength);
    return kExitOk;
}

} // namespace orvalenctl

#include "cli/image_problem.h"

#include "cli/exit_codes.h"

namespace orvalenctl {

namespace {

std::string OpenProblem(ImageOpenCause cause, const std::string& path)
{
    const std::string cannot = "Cannot open " + path + " for reading: ";
    switch (cause) {
    case ImageOpenCause::Missing:
        return cannot + "no such file.";
    case ImageOpenCause::NoPermission:
        return cannot + "no permission to read it.";
    case ImageOpenCause::NotAFile:
        return cannot + "it is not a regular file (a folder, device or pipe). Give the image file itself.";
    case ImageOpenCause::HeldByWriter:
        return cannot + "another program has it open for writing. Let that program finish writing it, then try "
                        "again.";
    case ImageOpenCause::PathLoops:
        return cannot + "its path loops through symbolic links (or nests them too deep). Give the file's own path.";
    case ImageOpenCause::NameTooLong:
        return "Cannot open " + path.substr(0, 60) + (path.size() > 60 ? "..." : "") +
               " for reading: its name is longer than this system allows.";
    case ImageOpenCause::Changed:
        return cannot + "it changed while it was read. Try again once it is written.";
    case ImageOpenCause::None:
    case ImageOpenCause::Other:
        break;
    }
    return "Cannot open " + path + " for reading. It must be an existing, readable regular file.";
}

} // namespace

std::string ImageLoadProblem(const ImageLoadResult& loaded, const std::string& path)
{
    switch (loaded.code) {
    case ImageOk:
        break;
    case ImageOpenFailed:
        return OpenProblem(loaded.cause, path);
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
                             ImageLoadProblem(loaded, path) + " Nothing was sent.");
    g_imageLength = loaded.paddedLength;
    image = std::span<const uint8_t>(g_imageBuffer.data(), g_imageLength);
    return kExitOk;
}

} // namespace orvalenctl

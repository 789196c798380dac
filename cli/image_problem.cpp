/*
 * Turns the result of loading a firmware image into a sentence and an error kind for the user, and
 * loads images for flashing. LoadImageToFlash clears the shared buffer, loads the file, then
 * either reports the failure or leaves the length in g_imageLength and a span over g_imageBuffer
 * with the caller. That span owns nothing: another load into the buffer changes the bytes under
 * it. ImageLoadProblem picks the sentence by load code and leaves open and format failures to two
 * helpers, which look at the cause or the fault.
 */
#include "cli/image_problem.h"

#include "cli/exit_codes.h"
#include "cli/image_words.h"
#include "link/flash_commands.h"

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
        // Cut to 60 bytes so an overlong name does not swamp the message: a path of 300 bytes
        // shows its first 60 and "...", one of 60 is shown whole.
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

// Tells three cases apart, in this order: no known format was recognised (Raw), a known format was
// read without a fault but its image does not start with a stack pointer, or the file itself is
// broken at loaded.fault.
std::string BadFormatProblem(const ImageLoadResult& loaded, const std::string& path, const std::string& named)
{
    if (loaded.format == ImageFormat::Raw)
        return path + " is not a raw application binary (its first word is no stack pointer in RAM) nor an Intel "
                      "HEX, S-record or ELF file.";
    if (loaded.fault.fault == ImageFault::None)
        return named + " has no stack pointer in RAM at 0x08004000, where the application's vector table begins.";
    return named + " cannot be read: " + ImageFaultPhrase(loaded.format, loaded.fault) + ".";
}

} // namespace

std::string ImageLoadProblem(const ImageLoadResult& loaded, const std::string& path)
{
    const bool raw = loaded.format == ImageFormat::Raw;
    // A recognised format is named after the path, as in "app.hex (Intel HEX)", so the user sees
    // how the file was read; for a raw file the path stands alone.
    const std::string named = raw ? path : path + " (" + ImageFormatName(loaded.format) + ")";
    switch (loaded.code) {
    case ImageOk:
        break;
    case ImageOpenFailed:
        return OpenProblem(loaded.cause, path);
    case ImageEmpty:
        return path + " is empty.";
    case ImageTooLarge:
        // One code, two limits: for a toolchain format the message speaks of the file's own size,
        // for a raw binary of the application area, since there the file is the image.
        if (!raw)
            return named + " is larger than any firmware file read here (64 MiB).";
        return path + " is larger than the application area: at most 239616 bytes fit.";
    case ImageTooSmall:
        // What counts is how far the image reaches, not how many bytes it holds: 16384 is 0x4000,
        // so it must go beyond 0x08008000.
        if (!raw)
            return named + " holds too small an application image: it must reach more than 16384 bytes past "
                           "0x08004000.";
        return path + " is too small for an application image: it must be larger than 16384 bytes.";
    case ImageReadShort:
        return path + " could not be read to its end. Check the file and try again.";
    case ImageBadFormat:
        return BadFormatProblem(loaded, path, named);
    case ImageMisplaced:
        // The region's end is printed as its last byte, hence the minus 1: 0x1000 bytes from
        // 0x08004000 would read 0x08004000-0x08004FFF.
        return named + " puts data at " + AddressText(loaded.fault.address) + " (" +
               ImageFaultWhere(loaded.format, loaded.fault) + "), outside the application region " +
               AddressText(kFlashApplicationStart) + "-" + AddressText(kFlashApplicationStart + kImageLengthMax - 1) +
               ". Link the application for 0x08004000; the boot firmware lives below it.";
    // A Thumb code address has its lowest bit set, so an even value such as 0x08004100 is none,
    // even when it lies inside the image.
    case ImageBadResetHandler:
        return named + ": the reset handler (the vector table's second word, " + AddressText(loaded.fault.address) +
               ") is no Thumb address inside the image from 0x08004000 on. The application was linked for another "
               "address (typically 0x08000000): set its flash origin to 0x08004000 in the linker script and build "
               "it again.";
    }
    return {};
}

// Both kinds give the same exit status in ExitStatusOfKind; the difference shows in the "kind" of
// the JSON error.
ErrorKind ImageLoadKind(ImageLoadCode code)
{
    return code == ImageOpenFailed || code == ImageReadShort ? ErrorKind::File : ErrorKind::Image;
}

int LoadImageToFlash(const CliContext& context, const std::string& path, std::span<const uint8_t>& image,
                     ImageSummary* summary)
{
    ClearImageBuffer();
    const ImageLoadResult loaded = LoadFirmwareImage(path);
    if (loaded.code != ImageOk)
        return ReportFailure(context, ImageLoadKind(loaded.code),
                             ImageLoadProblem(loaded, path) + " Nothing was sent.");
    // Reached after a good load only, so on failure the caller's `image` and `summary` keep what
    // they held.
    g_imageLength = loaded.paddedLength;
    image = std::span<const uint8_t>(g_imageBuffer.data(), g_imageLength);
    // What will be written, before anything is: a wrong file is seen here.
    const ImageSummary written = SummarizeImage(loaded.format, image);
    if (summary != nullptr)
        *summary = written;
    // Goes to err, so that the standard output of a --json run holds nothing but JSON.
    if (!context.quiet)
        context.err << "Image: " << ImageSummaryLine(written) << '\n';
    return kExitOk;
}

} // namespace orvalenctl

#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "update/image_fault.h"
#include "update/image_format.h"

// The application image as it will stand in flash from the application's first
// address on; shared by the loader (UI thread) and the update worker, which
// only reads it after the loader has finished.
inline constexpr uint32_t kImageBufferSize = 0x40000;
extern std::array<uint8_t, kImageBufferSize> g_imageBuffer;
extern uint32_t g_imageLength;

enum ImageLoadCode : int {
    ImageOk = 0,
    ImageOpenFailed = 1,
    ImageEmpty = 2,
    ImageTooLarge = 3,
    ImageTooSmall = 4,
    ImageReadShort = 5,
    ImageBadFormat = 6,
    ImageMisplaced = 7,       // a toolchain image with bytes outside the application region
    ImageBadResetHandler = 8, // the reset handler does not point into the image (linked for another address)
};

// Why an image could not be opened, for words that name the cause.
enum class ImageOpenCause {
    None,         // it opened
    Missing,      // no file by that name
    NoPermission, // the user may not read it
    NotAFile,     // a folder, a device, a pipe: only a regular file is read
    HeldByWriter, // another program has it open for writing
    PathLoops,    // its path loops through symbolic links, or nests them too deep
    NameTooLong,  // its name or path is longer than the system allows
    Changed,      // it changed while it was read
    Other,
};

struct ImageLoadResult {
    ImageLoadCode code = ImageOpenFailed;
    uint32_t paddedLength = 0;                   // set only with ImageOk
    ImageOpenCause cause = ImageOpenCause::None; // set with ImageOpenFailed
    ImageFormat format = ImageFormat::Raw;       // what the file was read as, once it could be read
    ImageFaultPlace fault;                       // where a toolchain image is broken or misplaced
};

// Whole buffer 0xFF, length 0.
void ClearImageBuffer();

// Reads the file into g_imageBuffer from offset 0 and checks it: a raw image
// as it stands, a toolchain's image file (Intel HEX, S-record, ELF) placed at
// its addresses. Leaves
// g_imageLength alone: the caller sets it from the padded length on success.
ImageLoadResult LoadFirmwareImage(const std::string& path);

// The folder a file dialog should open in for `path`, or empty to leave the
// choice to the dialog.
std::string FolderOfPath(const std::string& path);

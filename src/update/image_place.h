#pragma once
#include <cstdint>
#include <span>

#include "update/image_file.h"

// The largest toolchain image file read: far above any ELF file with debug
// information for an application of this flash size.
inline constexpr uint64_t kImageFileMax = uint64_t{64} << 20;

// Places a toolchain image file's bytes into `buffer` (already 0xFF, offset 0
// at the application region's first address) and checks the image they make
// as a raw one is checked. Never called with ImageFormat::Raw.
ImageLoadResult PlaceImageFile(ImageFormat format, std::span<const uint8_t> file, std::span<uint8_t> buffer);

// The vector table at the head of a placed image of `length` bytes: its
// first word a stack pointer in RAM (ImageBadFormat otherwise), its second
// the reset handler, a Thumb address inside the image (ImageBadResetHandler
// otherwise). An image linked for the boot firmware's address passes the
// first and fails the second.
ImageLoadCode CheckVectorTable(std::span<const uint8_t> buffer, uint32_t length);

// The fault that names the reset handler of an image refused with
// ImageBadResetHandler.
ImageFaultPlace ResetHandlerFault(std::span<const uint8_t> buffer);

// The image length a placed image's end gives: rounded up to a whole word.
inline uint32_t PaddedLength(uint64_t end)
{
    return static_cast<uint32_t>((end + 3) & ~uint64_t{3});
}

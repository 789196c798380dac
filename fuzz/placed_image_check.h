#pragma once
// What must hold for any toolchain image file, however broken: it is
// refused with a place inside the file, or it gives an image that the raw
// rules would take, padded with erased flash and nothing written past it.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/flash_commands.h"
#include "update/image_file.h"
#include "update/image_format.h"
#include "update/image_place.h"

inline void CheckPlacedImage(ImageFormat format, std::span<const uint8_t> file)
{
    static std::vector<uint8_t> buffer(kImageBufferSize);
    std::fill(buffer.begin(), buffer.end(), 0xFF);
    const ImageLoadResult result = PlaceImageFile(format, file, buffer);
    FUZZ_CHECK(result.format == format);
    if (result.code != ImageOk) {
        FUZZ_CHECK(result.paddedLength == 0);
        FUZZ_CHECK(result.code == ImageBadFormat || result.code == ImageMisplaced || result.code == ImageTooSmall ||
                   result.code == ImageBadResetHandler);
        FUZZ_CHECK((result.code == ImageMisplaced) == (result.fault.fault == ImageFault::OutsideRegion));
        if (result.code == ImageMisplaced)
            FUZZ_CHECK(result.fault.address < kFlashApplicationStart ||
                       result.fault.address >= kFlashApplicationStart + kImageLengthMax);
        // A line is counted from 1 and cannot lie past the file's end.
        if (format != ImageFormat::Elf && result.fault.fault != ImageFault::None &&
            result.fault.fault != ImageFault::NoData && result.fault.fault != ImageFault::ResetHandlerOutside)
            FUZZ_CHECK(result.fault.where >= 1 && result.fault.where <= file.size() + 1);
        return;
    }
    FUZZ_CHECK(result.fault.fault == ImageFault::None);
    FUZZ_CHECK(result.paddedLength >= kImageLengthMin && result.paddedLength <= kImageLengthMax);
    FUZZ_CHECK(result.paddedLength % 4 == 0);
    FUZZ_CHECK(CheckVectorTable(buffer, result.paddedLength) == ImageOk);
    FUZZ_CHECK(std::all_of(buffer.begin() + result.paddedLength, buffer.end(), [](uint8_t b) { return b == 0xFF; }));
}

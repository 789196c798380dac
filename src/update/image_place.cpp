/*
 * Turns a toolchain file into a flash image in the caller's buffer and judges it by its vector
 * table. PlaceImageFile hands an ImagePlacer to the parser for the format; the parser puts bytes
 * at their addresses and the placer remembers the highest end. Only when placement reports no
 * fault are the padded length and then the vector table checked, and a length is returned only
 * when both pass.
 */
#include "update/image_place.h"

#include "link/flash_commands.h"
#include "update/elf_image.h"
#include "update/intel_hex.h"
#include "update/s_record.h"

namespace {

constexpr uint32_t kThumbBit = 1;

ImageFaultPlace PlaceByFormat(ImageFormat format, std::span<const uint8_t> file, ImagePlacer& placer)
{
    switch (format) {
    case ImageFormat::IntelHex:
        return PlaceIntelHex(file, placer);
    case ImageFormat::SRecord:
        return PlaceSRecord(file, placer);
    case ImageFormat::Elf:
        return PlaceElf(file, placer);
    case ImageFormat::Raw:
        break;
    }
    return {ImageFault::NoData, 0, false, 0};
}

} // namespace

ImageFaultPlace ResetHandlerFault(std::span<const uint8_t> buffer)
{
    return {ImageFault::ResetHandlerOutside, 0, true, LittleEndian32(buffer.data() + 4)};
}

ImageLoadCode CheckVectorTable(std::span<const uint8_t> buffer, uint32_t length)
{
    if (!IsStackPointerInRam(LittleEndian32(buffer.data())))
        return ImageBadFormat;
    const uint32_t reset = LittleEndian32(buffer.data() + 4);
    // Bit 0 marks Thumb code and is no part of the address. The lower bound is tested before the
    // subtraction, which would wrap for an address below the region.
    const uint32_t target = reset & ~kThumbBit;
    if ((reset & kThumbBit) == 0 || target < kFlashApplicationStart || target - kFlashApplicationStart >= length)
        return ImageBadResetHandler;
    return ImageOk;
}

ImageLoadResult PlaceImageFile(ImageFormat format, std::span<const uint8_t> file, std::span<uint8_t> buffer)
{
    ImageLoadResult result;
    result.code = ImageBadFormat;
    result.format = format;
    ImagePlacer placer(buffer);
    result.fault = PlaceByFormat(format, file, placer);
    if (result.fault.fault == ImageFault::OutsideRegion)
        result.code = ImageMisplaced;
    if (result.fault.fault != ImageFault::None)
        return result;
    // A file can parse without placing a byte; it stays ImageBadFormat, with NoData as its fault.
    if (placer.End() == 0) {
        result.fault.fault = ImageFault::NoData;
        return result;
    }
    const uint32_t length = PaddedLength(placer.End());
    if (length < kImageLengthMin) {
        result.code = ImageTooSmall;
        return result;
    }
    result.code = CheckVectorTable(buffer, length);
    if (result.code == ImageBadResetHandler)
        result.fault = ResetHandlerFault(buffer);
    if (result.code == ImageOk)
        result.paddedLength = length;
    return result;
}

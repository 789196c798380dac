/*
 * Copies each run of bytes to its flash offset only after checking the whole run, so a refused run
 * changes neither the buffer nor the marks.
 */
#include "update/image_placer.h"

#include <algorithm>

#include "link/flash_commands.h"

ImagePlacer::ImagePlacer(std::span<uint8_t> buffer) : buffer_(buffer), placed_(kImageLengthMax, false)
{
}

ImageFaultPlace ImagePlacer::Put(uint32_t address, std::span<const uint8_t> bytes, uint32_t where)
{
    // The HEX reader passes an empty second part whenever a record does not wrap, so an empty run
    // is accepted at any address.
    if (bytes.empty())
        return {};
    // 64-bit so that a segment near the top of the address space cannot wrap.
    const uint64_t last = uint64_t{address} + bytes.size() - 1;
    if (address < kFlashApplicationStart)
        return {ImageFault::OutsideRegion, where, true, address};
    // A run that starts inside the region and ends past it is reported at the first address
    // outside.
    if (last >= uint64_t{kFlashApplicationStart} + kImageLengthMax)
        return {ImageFault::OutsideRegion, where, true, std::max(address, kFlashApplicationStart + kImageLengthMax)};
    const uint32_t offset = address - kFlashApplicationStart;
    const auto marks = placed_.begin() + offset;
    const auto twice = std::find(marks, marks + static_cast<std::ptrdiff_t>(bytes.size()), uint8_t{1});
    if (twice != marks + static_cast<std::ptrdiff_t>(bytes.size()))
        return {ImageFault::Overlap, where, true, address + static_cast<uint32_t>(twice - marks)};
    std::fill_n(marks, bytes.size(), uint8_t{1});
    std::copy(bytes.begin(), bytes.end(), buffer_.begin() + offset);
    // Runs may come in any order, so a lower one must not pull the end back.
    end_ = std::max<uint32_t>(end_, offset + static_cast<uint32_t>(bytes.size()));
    return {};
}
